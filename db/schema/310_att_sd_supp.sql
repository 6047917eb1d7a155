-- Supplemental attendance (form 25): the ADA that a district marked for the
-- supplemental form reports, one row per district of residence (RES_COUNTY_ID,
-- RES_SCHOOL_DISTRICT_ID) for the attending district, fiscal year and period;
-- SCHOOL_ID is always 0. The residence names are copied from the LEA directory
-- when the row is added. One column per box: section A lines A-1 to A-15
-- (Elementary, then High School), section B lines B-1 to B-7 likewise.
-- ELEM_ADA_TOT and HIGH_ADA_TOT (line B-6) are filled by the calculation when
-- the form is saved. CERT_KEY is the row's certificate key, computed over the
-- columns in the order below. The key's column order is the form's sort order.
CREATE TABLE ATT_SD_SUPP (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    RES_COUNTY_ID                            LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    RES_COUNTY_NAME                          TEXT(100) COLLATE NOCASE,
    RES_SCHOOL_DISTRICT_NAME                 TEXT(100) COLLATE NOCASE,
    -- section A
    ELEM_REGSCHL_KINDER                      DOUBLE,
    ELEM_REGSCHL_GRADE1TO3                   DOUBLE,
    ELEM_REGSCHL_GRADE4TO6                   DOUBLE,
    ELEM_REGSCHL_GRADE7TO8                   DOUBLE,
    ELEM_REGSCHL_GRADE9TO12                  DOUBLE,
    ELEM_REGSCHL_CONT                        DOUBLE,
    ELEM_REGSCHL_OPP                         DOUBLE,
    ELEM_REGSCHL_HOME                        DOUBLE,
    ELEM_SP_EDU_SP_DAY_CLASS                 DOUBLE,
    ELEM_SP_EDU_NONPUB_56366                 DOUBLE,
    ELEM_SP_EDU_NONPUB_56836                 DOUBLE,
    ELEM_SP_EDU_COMM                         DOUBLE,
    ELEM_EXT_YEAR_SP_EDU_DAY_CLASS           DOUBLE,
    ELEM_EXT_YEAR_NONPUB_56366               DOUBLE,
    ELEM_EXT_YEAR_NONPUB_56836               DOUBLE,
    HIGH_REGSCHL_KINDER                      DOUBLE,
    HIGH_REGSCHL_GRADE1TO3                   DOUBLE,
    HIGH_REGSCHL_GRADE4TO6                   DOUBLE,
    HIGH_REGSCHL_GRADE7TO8                   DOUBLE,
    HIGH_REGSCHL_GRADE9TO12                  DOUBLE,
    HIGH_REGSCHL_CONT                        DOUBLE,
    HIGH_REGSCHL_OPP                         DOUBLE,
    HIGH_REGSCHL_HOME                        DOUBLE,
    HIGH_SP_EDU_SP_DAY_CLASS                 DOUBLE,
    HIGH_SP_EDU_NONPUB_56366                 DOUBLE,
    HIGH_SP_EDU_NONPUB_56836                 DOUBLE,
    HIGH_SP_EDU_COMM                         DOUBLE,
    HIGH_EXT_YEAR_SP_EDU_DAY_CLASS           DOUBLE,
    HIGH_EXT_YEAR_NONPUB_56366               DOUBLE,
    HIGH_EXT_YEAR_NONPUB_56836               DOUBLE,
    -- section B
    ELEM_REG_OCCU_ADA                        DOUBLE,
    ELEM_ADULT_EDU_CONCURR                   DOUBLE,
    ELEM_ADULT_EDU_NOT_CONCURR               DOUBLE,
    ELEM_ADULT_STU_18TH_FULL_STUDY           DOUBLE,
    ELEM_ADULT_EDU_CORRECTIONAL              DOUBLE,
    ELEM_ADA_TOT                             DOUBLE,
    ELEM_GRADE1TO12_CUM_ADA                  DOUBLE,
    HIGH_REG_OCCU_ADA                        DOUBLE,
    HIGH_ADULT_EDU_CONCURR                   DOUBLE,
    HIGH_ADULT_EDU_NOT_CONCURR               DOUBLE,
    HIGH_ADULT_STU_18TH_FULL_STUDY           DOUBLE,
    HIGH_ADULT_EDU_CORRECTIONAL              DOUBLE,
    HIGH_ADA_TOT                             DOUBLE,
    HIGH_GRADE1TO12_CUM_ADA                  DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (COUNTY_ID, FISCAL_YEAR, SCHOOL_DISTRICT_ID, PERIOD_ID, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_ID, SCHOOL_ID)
);
