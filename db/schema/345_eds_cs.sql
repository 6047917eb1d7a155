-- Charter school meal and English-learner counts: one row per charter school
-- (SCHOOL_ID), fiscal year and period. A-1 PUPIL_FREE_MEAL the pupils eligible
-- for free and reduced-price meals, A-2 ENGLISH_LEARNERS the English language
-- learners; counts, kept as doubles as the page hands them. CERT_KEY is the
-- row's certificate key. The key columns stand in the key's order.
CREATE TABLE EDS_CS (
    FISCAL_YEAR                              LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    PUPIL_FREE_MEAL                          DOUBLE,
    ENGLISH_LEARNERS                         DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, SCHOOL_DISTRICT_ID, COUNTY_ID, PERIOD_ID, SCHOOL_ID)
);
