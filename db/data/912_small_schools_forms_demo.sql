-- DEMO DATA. P-2 of 2002-03 for the necessary small schools of Willowbend
-- Unified (99203, db/data/910_small_schools_demo.sql): one school on each of
-- the three small-school forms and a class size penalty row set (kindergarten
-- and grades 1-3 rows, the grades 4-8 row, Fernhill Elementary excluded as a
-- necessary small school). Each form has its status row as a save leaves it
-- (no findings; the database builder works out each row's CERT_KEY and the
-- form's certificate number and record count), so the forms grid and the status report count them.
-- The figures are made up. The district attendance form of P-2 stays empty:
-- its Check/Save, which the small-school forms' Check/Save wait for, is the
-- user's to make.
INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    NumberOfTeacher, ELEM_ADA_GRADEK8, FundingModel, CERT_KEY)
VALUES (2002, 2, 99, 99203, 9900031, 3, 74.35, 0, NULL);

INSERT INTO BRL_SD_NSHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    NumberOfTeacher, HIGH_ADA_GRADE9TO12, FundingModel, CERT_KEY)
VALUES (2002, 2, 99, 99203, 9900033, 11, 212.6, 0, NULL);

INSERT INTO BRL_SD_NSCHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    DATERAPPROVED, NumberOfTeacher, HIGH_ADA, CERT_KEY)
VALUES (2002, 2, 99, 99203, 9900017, '10/15/2002', 4, 41.5, NULL);

-- GRADE K kindergarten, O grades 1-3 (FULL_PERIOD 1: in session for less than
-- the full period, with its fraction), F the grades 4-8 row (pupils enrolled in
-- AVG_CLASS_ENROLL_SIZE, full-time teachers in FRACTION_IN_SESSION), S an
-- excluded necessary small school.
INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION, CERT_KEY)
VALUES
    (2002, 2, 99, 99203, 0, 'K', 0, 28, 6, 1, NULL),
    (2002, 2, 99, 99203, 0, 'K', 0, 31, 2, 1, NULL),
    (2002, 2, 99, 99203, 0, 'O', 0, 29, 14, 1, NULL),
    (2002, 2, 99, 99203, 0, 'O', 1, 30, 3, 0.5, NULL),
    (2002, 2, 99, 99203, 0, 'F', 0, 1840, 0, 62.5, NULL),
    (2002, 2, 99, 99203, 9900031, 'S', 0, 0, 0, 0, NULL);

INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID,
    CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE,
    PY_FORMS_CORRECTED, PY_REASON_CODE)
VALUES
    (111, 99, 99203, 0, 2002, 2, NULL, 1, 0, 0, NULL, '2003-02-10 09:12:40', 'No', 0),
    (112, 99, 99203, 0, 2002, 2, NULL, 1, 0, 0, NULL, '2003-02-10 09:20:05', 'No', 0),
    (110, 99, 99203, 0, 2002, 2, NULL, 1, 0, 0, NULL, '2003-02-10 09:31:17', 'No', 0),
    (24, 99, 99203, 0, 2002, 2, NULL, 6, 0, 0, '2003-02-10 10:02:51', '2003-02-10 10:02:51', 'No', 0);
