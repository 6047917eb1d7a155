-- Directories of nonpublic schools (OvmNps), nonpublic agencies (OvmNpa) and
-- licensed children's institutions (OvmLci). Rows are reference data; users
-- may append an entry that is not listed, marked UserAdded -1 (0 otherwise).
-- No row is changed or deleted by the program. An entry is listed when a row
-- has both its code (license number) and its name, so a code alone is not a
-- key. Text lengths are the most the entry boxes take.
CREATE TABLE OvmNps (
    NpsCode     TEXT(9) COLLATE NOCASE,
    NpsName     TEXT(200) COLLATE NOCASE,
    NpsAddress  TEXT(75) COLLATE NOCASE,
    NpsCity     TEXT(75) COLLATE NOCASE,
    NpsState    TEXT(2) COLLATE NOCASE,
    NpsZip      TEXT(10) COLLATE NOCASE,
    UserAdded   SHORT DEFAULT 0
);
CREATE INDEX IX_OvmNps_CODE ON OvmNps (NpsCode, NpsName);

CREATE TABLE OvmNpa (
    NpaCode    TEXT(9) COLLATE NOCASE,
    NpaName    TEXT(200) COLLATE NOCASE,
    UserAdded  SHORT DEFAULT 0
);
CREATE INDEX IX_OvmNpa_CODE ON OvmNpa (NpaCode, NpaName);

CREATE TABLE OvmLci (
    LciLicenseNumber  TEXT(20) COLLATE NOCASE,
    LciName           TEXT(200) COLLATE NOCASE,
    LciAddress        TEXT(75) COLLATE NOCASE,
    LciCity           TEXT(75) COLLATE NOCASE,
    LciState          TEXT(2) COLLATE NOCASE,
    LciZip            TEXT(10) COLLATE NOCASE,
    UserAdded         SHORT DEFAULT 0
);
CREATE INDEX IX_OvmLci_LICENSE ON OvmLci (LciLicenseNumber, LciName);
