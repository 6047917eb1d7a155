-- The form catalog: one row per form. FORM_NAME is also the name of the
-- form's table and window family. CATEGORY groups the forms of the main
-- window's lists: 'A' attendance, 'CA' charter attendance, 'R' revenue limit,
-- 'S' SELPA, 'T' taxes. COE, SCHD, CHARTER and SELPA hold 'Y' where the form is
-- an entry screen for that kind of LEA (the county auditor's forms and those of
-- the county office's charter schools are marked in COE; 'S' marks a computed
-- worksheet, which no list shows); FY_<year> holds 'Y' where the form is in use
-- in that fiscal year; REPORTING_PERIOD names the periods ("P-1", "P-2",
-- "Annual") in which it is reported. SELECTED is the main window's program
-- mark; program_type the program group of the certified export, the kind of
-- LEA whose form it is (LEA_TYPE), which the program works out from the marks
-- as it opens the database (upgradeCatalog).
CREATE TABLE QTV_TRUV_FORMS (
    FORM_NO            LONG NOT NULL PRIMARY KEY,
    FORM_NAME          TEXT(64) COLLATE NOCASE,
    FORM_DISPLAY_NAME  TEXT(255) COLLATE NOCASE,
    FORM_TITLE1        TEXT(255) COLLATE NOCASE,
    CATEGORY           TEXT(5) COLLATE NOCASE,
    COE                TEXT(1) COLLATE NOCASE,
    SCHD               TEXT(1) COLLATE NOCASE,
    CHARTER            TEXT(1) COLLATE NOCASE,
    SELPA              TEXT(3) COLLATE NOCASE,
    FY_2002            TEXT(1) COLLATE NOCASE,
    FY_2003            TEXT(1) COLLATE NOCASE,
    FY_2004            TEXT(1) COLLATE NOCASE,
    FY_2005            TEXT(1) COLLATE NOCASE,
    REPORTING_PERIOD   TEXT(50) COLLATE NOCASE,
    SELECTED           TEXT(3) COLLATE NOCASE DEFAULT 'No',
    program_type       SHORT
);

CREATE INDEX IX_QTV_TRUV_FORMS_NAME ON QTV_TRUV_FORMS (FORM_NAME);
CREATE INDEX IX_QTV_TRUV_FORMS_CATEGORY ON QTV_TRUV_FORMS (CATEGORY);
