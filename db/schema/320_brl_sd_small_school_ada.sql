-- The three necessary small school forms, one row per school (SCHOOL_ID, the
-- 7-digit school code) of a district, fiscal year and period. One column per
-- box of the form's page, in line order. FundingModel (0 or 1, no box) says
-- whether the school is funded as a necessary small school; the funding model
-- window sets it. CERT_KEY is the row's certificate key, computed over the
-- columns in the order below. The key's column order is the form's sort order.
--
-- Necessary small elementary schools (form 111): A-1 teachers, A-2 ADA.
CREATE TABLE BRL_SD_NSES_ADA (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    NumberOfTeacher                          DOUBLE,
    ELEM_ADA_GRADEK8                         DOUBLE,
    FundingModel                             SHORT DEFAULT 0,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Necessary small high schools (form 112): A-1 certificated employees, A-2 ADA.
CREATE TABLE BRL_SD_NSHS_ADA (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    NumberOfTeacher                          DOUBLE,
    HIGH_ADA_GRADE9TO12                      DOUBLE,
    FundingModel                             SHORT DEFAULT 0,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- New necessary small continuation high schools (form 110): A-1 the approval
-- date as the page's date box shows it (month/day/year text), A-2 certificated
-- employees, A-3 continuation education ADA. No funding model here.
CREATE TABLE BRL_SD_NSCHS_ADA (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    DATERAPPROVED                            TEXT(10) COLLATE NOCASE,
    NumberOfTeacher                          DOUBLE,
    HIGH_ADA                                 DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
