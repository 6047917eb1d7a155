-- Class size penalty (one district, fiscal year and period; SCHOOL_ID is the
-- district itself, 0, except on the "S" rows). GRADE says what a row is:
-- "K" kindergarten and "O" grades 1 to 3, one row per class size line and
-- period kind (FULL_PERIOD 0 full second period, 1 less than full), with the
-- average class enrollment size, the number of classes of that size and the
-- fraction of the period in session; "F" the district's one grades 4 to 8 row,
-- which keeps the pupils enrolled in AVG_CLASS_ENROLL_SIZE and the full-time
-- equivalent teachers in FRACTION_IN_SESSION; "S" one row per necessary small
-- school excluded from the penalty, under that school's SCHOOL_ID, all measures
-- 0. The measures belong to the key: one row per size and fraction within a
-- grade group and period kind. CERT_KEY is the row's certificate key.
CREATE TABLE BRL_SD_CSP_NEW (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    GRADE                                    TEXT(1) COLLATE NOCASE NOT NULL,
    FULL_PERIOD                              SHORT NOT NULL DEFAULT 0,
    AVG_CLASS_ENROLL_SIZE                    LONG NOT NULL DEFAULT 0,
    NO_CLASSES_SIZE                          LONG,
    FRACTION_IN_SESSION                      DOUBLE NOT NULL DEFAULT 0,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION)
);
