-- Property taxes a county office reports (form 29): one row per fiscal year,
-- period, county or district of residence and tax type (TaxType 0 County, 1
-- District). A-1 to A-10 and A-12, A-13 are entered; Total (A-11) is the sum of
-- A-1 to A-10, rewritten by the calculation on save. The residence names and
-- district type are copied from the LEA directory when the row is added. The key
-- list orders the rows; the unique index adds TaxType, since a residence may have
-- a County and a District row.
CREATE TABLE Tax (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SCHOOL_ID                                SHORT NOT NULL DEFAULT 0,
    RES_COUNTY_ID                            LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    TaxType                                  SHORT NOT NULL,
    Secured                                  DOUBLE,
    Unsecured                                DOUBLE,
    HOX                                      DOUBLE,
    Subventions                              DOUBLE,
    DistributionTimberYieldTax               DOUBLE,
    DistributionPriorYearTax                 DOUBLE,
    ReleasePriorYearTaxImpound               DOUBLE,
    SupplementalTax                          DOUBLE,
    EducationalRevenueAugmentationFund       DOUBLE,
    PriorYearRestrictedMonie                 DOUBLE,
    Total                                    DOUBLE,
    CollegeERAF                              DOUBLE,
    EstExcessERAF                            DOUBLE,
    ResCountyName                            TEXT(100) COLLATE NOCASE,
    ResSchoolDistName                        TEXT(100) COLLATE NOCASE,
    ResDistrictType                          TEXT(20) COLLATE NOCASE,
    CERT_KEY                                 LONG
);
CREATE UNIQUE INDEX Tax_Key ON Tax (SCHOOL_DISTRICT_ID, FISCAL_YEAR, COUNTY_ID, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TaxType);

-- Miscellaneous funds a county office reports: one row per fiscal year,
-- period and district of residence (a residence occurs once). Total (A-3) is
-- RoyaltiesBonuses + FederalStateCountyLieuofTaxe, recomputed on save. The
-- residence names and district type are copied when the row is added.
CREATE TABLE TaxMisc (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SCHOOL_ID                                SHORT NOT NULL DEFAULT 0,
    RES_COUNTY_ID                            LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    RoyaltiesBonuses                         DOUBLE,
    FederalStateCountyLieuofTaxe             DOUBLE,
    Total                                    DOUBLE,
    ResCountyName                            TEXT(100) COLLATE NOCASE,
    ResSchoolDistName                        TEXT(100) COLLATE NOCASE,
    ResDistrictType                          TEXT(20) COLLATE NOCASE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, FISCAL_YEAR, COUNTY_ID, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID)
);

-- Special education tax allocation (form 89): one row per county office,
-- fiscal year, period and SELPA (RES_SCHOOL_DISTRICT_ID and SCHOOL_ID are the
-- SELPA's directory ids). TaxPer is the typed percentage, TaxAmount the
-- allocated amount computed on every save; ResSchoolDistName is copied when the
-- row is created.
CREATE TABLE SpEdTaxAlloc (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    TaxPer                                   DOUBLE,
    TaxAmount                                DOUBLE,
    ResSchoolDistName                        TEXT(100) COLLATE NOCASE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, FISCAL_YEAR, COUNTY_ID, PERIOD_ID, RES_SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- SELPA ADA allocation: one row per county office, fiscal year, period and
-- SELPA. AttCOE and AttCOEOP are drawn from the county office attendance forms
-- on save, DistADA and ADAAdjust are typed, Total is their sum computed on save.
CREATE TABLE SelpaADAAlloc (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    ResSchoolDistName                        TEXT(100) COLLATE NOCASE,
    AttCOE                                   DOUBLE,
    AttCOEOP                                 DOUBLE,
    DistADA                                  DOUBLE,
    ADAAdjust                                DOUBLE,
    Total                                    DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, FISCAL_YEAR, COUNTY_ID, PERIOD_ID, RES_SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
