-- Form status: one row per form, LEA, fiscal year and period. The main window
-- creates a form's row with the key, PY_FORMS_CORRECTED 'No' and
-- PY_REASON_CODE 0; saving the form fills the certificate number (a signed
-- 32-bit group key), the counts and the dates; the exports and imports write
-- their dates; the correction window writes the PY_ columns.
CREATE TABLE LEA_FORMS_STATUS (
    FORM_NO               LONG NOT NULL,
    COUNTY_ID             LONG NOT NULL,
    SCHOOL_DISTRICT_ID    LONG NOT NULL,
    SCHOOL_ID             LONG NOT NULL DEFAULT 0,
    FISCAL_YEAR           LONG NOT NULL,
    PERIOD_ID             LONG NOT NULL,
    CERTIFICATE_NUMBER    LONG,
    NUM_RECORD            SHORT,
    NUM_ERROR             SHORT,
    NUM_WARNING           SHORT,
    LAST_EDIT_CHECK_DATE  DATETIME,
    LAST_MODIFIED_DATE    DATETIME,
    LAST_EXPORT_DATE      DATETIME,
    LAST_IMPORT_DATE      DATETIME,
    PY_FORMS_CORRECTED    TEXT(3) COLLATE NOCASE DEFAULT 'No',
    PY_REASON_CODE        LONG DEFAULT 0,
    PY_CORRECTION_NOTE    TEXT(255),
    PRIMARY KEY (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID)
);

-- The forms grid and the correction recount read one LEA's rows of a year and period.
CREATE INDEX IX_LEA_FORMS_STATUS_LEA ON LEA_FORMS_STATUS
    (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID);
