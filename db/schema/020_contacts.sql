-- The program's users: one row per contact. The logon lists them by name;
-- names are unique without regard to case (the user window refuses a second
-- one, and look-ups by name ignore case). Phone and fax are stored as bare
-- digits: area code, exchange and number, the phone followed by up to four
-- digits of extension.
CREATE TABLE CONTACTS (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    CONTACT             TEXT(100) COLLATE NOCASE,
    USER_GROUP          SHORT,
    COUNTY_ID           LONG,
    SCHOOL_DISTRICT_ID  LONG,
    SCHOOL_ID           LONG DEFAULT 0,
    PHONE               TEXT(20) COLLATE NOCASE,
    FAX                 TEXT(20) COLLATE NOCASE,
    EMAIL               TEXT(100) COLLATE NOCASE,
    FISCAL_YEAR         SHORT
);

CREATE INDEX IX_CONTACTS_CONTACT ON CONTACTS (CONTACT);
CREATE INDEX IX_CONTACTS_COUNTY ON CONTACTS (COUNTY_ID);
