-- LEA directory: one row per local educational agency and fiscal year.
-- The program itself writes only SELECTED and PY_LEA_CORRECTED; every other
-- value ships with the database or comes from a reference update.
-- Flags hold -1 (true) or 0 (false). Text compares ignore letter case.
CREATE TABLE OVM_LEAS (
    FISCAL_YEAR                 LONG NOT NULL,
    COUNTY_ID                   LONG NOT NULL,
    SCHOOL_DISTRICT_ID          LONG NOT NULL,
    SCHOOL_ID                   LONG NOT NULL DEFAULT 0,
    COUNTY_NAME                 TEXT(100) COLLATE NOCASE,
    SCHOOL_DISTRICT_NAME        TEXT(100) COLLATE NOCASE,
    SCHOOL_NAME                 TEXT(100) COLLATE NOCASE,
    LEA_TYPE                    SHORT,
    STAT_TYPE                   TEXT(10) COLLATE NOCASE,
    DISTRICT_TYPE               TEXT(20) COLLATE NOCASE,
    SCHL_TYPE                   TEXT(30) COLLATE NOCASE,
    LOWEST_GRADE                SHORT,
    HIGHEST_GRADE               SHORT,
    CHARTER_ID                  TEXT(1) COLLATE NOCASE DEFAULT 'N',
    CHARTER_TYPE                SHORT DEFAULT 0,
    CharterFundingType          TEXT(1) COLLATE NOCASE,
    CS_BA_CHARTER_FILL_BY_DIST  SHORT DEFAULT 0,
    IS_BASIC_AID                SHORT DEFAULT 0,
    is_basic_aid_CHOICE         SHORT DEFAULT 0,
    SMALL_DISTRICT              SHORT DEFAULT 0,
    AllCharterDistrict          SHORT DEFAULT 0,
    ROCP                        LONG DEFAULT 0,
    ROCP_TYPE                   SHORT DEFAULT 0,
    ROCP_SMALL                  SHORT DEFAULT 0,
    ExceptionAttCoe             SHORT DEFAULT 0,
    EXCEPTION_ATT_SUPP          SHORT DEFAULT 0,
    EXCEPTION_ATT_SUPP_LIST     SHORT DEFAULT 0,
    EXCEPTION_SD_2501           SHORT DEFAULT 0,
    EXCEPTION_SD_SCH_2501       SHORT DEFAULT 0,
    ExceptionERAF               SHORT DEFAULT 0,
    ExceptionSplRLAdj           SHORT DEFAULT 0,
    AdultEdCOEParticipation     SHORT DEFAULT 0,
    HighRiskYouth               SHORT DEFAULT 0,
    selpaTax                    SHORT DEFAULT 0,
    selpaada                    SHORT DEFAULT 0,
    taxSlpExp                   SHORT DEFAULT 0,
    InfantProgram               SHORT DEFAULT 0,
    NSSelpa                     SHORT DEFAULT 0,
    SELPA_AU_REGION             TEXT(10) COLLATE NOCASE,
    SELPA_DISTRICTREGION        TEXT(10) COLLATE NOCASE,
    AU_COUNTY                   LONG,
    SELECTED                    TEXT(3) COLLATE NOCASE DEFAULT 'No',
    PY_LEA_CORRECTED            TEXT(3) COLLATE NOCASE DEFAULT 'No',
    AllocationProgram           SHORT DEFAULT 0,
    PRIMARY KEY (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- The LEA lists select by year, county and kind; the logon and the pick lists
-- look rows up by district or by school alone.
CREATE INDEX IX_OVM_LEAS_KIND ON OVM_LEAS (FISCAL_YEAR, COUNTY_ID, LEA_TYPE, STAT_TYPE);
CREATE INDEX IX_OVM_LEAS_DISTRICT ON OVM_LEAS (SCHOOL_DISTRICT_ID, LEA_TYPE);
CREATE INDEX IX_OVM_LEAS_SCHOOL ON OVM_LEAS (SCHOOL_ID);
CREATE INDEX IX_OVM_LEAS_SELPA ON OVM_LEAS (SELPA_AU_REGION, SELPA_DISTRICTREGION);
