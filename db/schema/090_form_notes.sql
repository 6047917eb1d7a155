-- Form notes: one free-text note per form, LEA, fiscal year and period, kept by
-- the note window of the entry screens. The note is stored with its leading and
-- trailing blanks removed and may be empty; its length is not limited.
CREATE TABLE TRUV_FORM_NOTES (
    COUNTY_ID           LONG NOT NULL,
    SCHOOL_DISTRICT_ID  LONG NOT NULL,
    SCHOOL_ID           LONG NOT NULL DEFAULT 0,
    FISCAL_YEAR         LONG NOT NULL,
    PERIOD_ID           LONG NOT NULL,
    FORM_NAME           TEXT(50) COLLATE NOCASE NOT NULL,
    FORM_NOTE           MEMO,
    PRIMARY KEY (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME)
);
