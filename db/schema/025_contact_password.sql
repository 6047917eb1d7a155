-- A contact may protect its logon with a password. Only a salted hash is kept
-- (the modular crypt text of Argon2id, "$argon2id$v=19$m=...,t=...,p=...$salt$hash");
-- a null or empty value means the contact has no password and logs on by
-- choosing its name alone.
ALTER TABLE CONTACTS ADD COLUMN PASSWORD_HASH TEXT(255);
