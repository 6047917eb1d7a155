-- Charter basic aid (form 50): for one charter school (SCHOOL_ID), fiscal year
-- and period, one row per district of residence of its pupils. The residence
-- names are copied from the LEA directory when the row is added. A-1 ADA_TOT
-- the ADA total, A-2 ClassADA the classroom-based ADA included in it; both are
-- entered. CERT_KEY is the row's certificate key. The key's column order is the
-- form's sort order.
CREATE TABLE CS_BA (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    RES_COUNTY_ID                            LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    RES_COUNTY_NAME                          TEXT(100) COLLATE NOCASE,
    RES_SCHOOL_DISTRICT_NAME                 TEXT(100) COLLATE NOCASE,
    ADA_TOT                                  DOUBLE,
    ClassADA                                 DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID)
);
