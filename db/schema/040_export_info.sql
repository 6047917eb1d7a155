-- Export file information: one row per exported form group and LEA for a
-- fiscal year and period, with the certifying contact. The export writes the
-- fifteen columns by position, so their number and order are fixed. The first
-- six columns identify a row; the certified import re-keys the district of
-- every row of a file, so they are indexed but not declared a primary key.
-- PHONE and FAX hold the display forms "(999)999-9999 * 9999" and "(999)999-9999".
CREATE TABLE EXPORT_FILE_INFO (
    FORM_GROUP_NAME       TEXT(64) COLLATE NOCASE,
    FISCAL_YEAR           LONG,
    PERIOD_ID             LONG,
    COUNTY_ID             LONG,
    SCHOOL_DISTRICT_ID    LONG,
    SCHOOL_ID             LONG,
    SCHOOL_NAME           TEXT(100) COLLATE NOCASE,
    SCHOOL_DISTRICT_NAME  TEXT(100) COLLATE NOCASE,
    CERTIFICATE           LONG,
    CERTIFIED_DATE        DATETIME,
    CONTACT               TEXT(100) COLLATE NOCASE,
    PHONE                 TEXT(30) COLLATE NOCASE,
    FAX                   TEXT(30) COLLATE NOCASE,
    EMAIL                 TEXT(100) COLLATE NOCASE,
    IMPORTED              TEXT(1) COLLATE NOCASE
);

CREATE INDEX IX_EXPORT_FILE_INFO_KEY ON EXPORT_FILE_INFO
    (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID);
CREATE INDEX IX_EXPORT_FILE_INFO_CONTACT ON EXPORT_FILE_INFO (CONTACT);

-- The contact details that travel with an LEA's certified data: one row per
-- LEA, fiscal year and period, copied from certified files by the import.
CREATE TABLE ImportContactInfo (
    COUNTY_ID             LONG,
    SCHOOL_DISTRICT_ID    LONG,
    SCHOOL_ID             LONG,
    FISCAL_YEAR           LONG,
    PERIOD_ID             LONG,
    SCHOOL_DISTRICT_NAME  TEXT(100) COLLATE NOCASE,
    SCHOOL_NAME           TEXT(100) COLLATE NOCASE,
    CERTIFIED_DATE        DATETIME,
    CONTACT               TEXT(100) COLLATE NOCASE,
    PHONE                 TEXT(30) COLLATE NOCASE,
    FAX                   TEXT(30) COLLATE NOCASE,
    EMAIL                 TEXT(100) COLLATE NOCASE
);

CREATE INDEX IX_ImportContactInfo_LEA ON ImportContactInfo
    (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID);
