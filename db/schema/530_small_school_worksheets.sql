-- Computed worksheets of necessary small schools (one row per school).
-- Every worksheet row is keyed by fiscal year, period, county, district and school
-- (0 for a district or county office worksheet); a calculation fills its
-- columns, which stand in the order it computes them. CERT_KEY is the row's
-- certificate key.

-- Necessary small elementary school allowance worksheet: one row per small
-- school of a district. CurrentYearData keeps the answer the ADA for funding
-- was chosen by ('Yes': the current year's, 'No': the prior year's), so that
-- the district's allowance follows the answer when an ADA changes later.
CREATE TABLE BrlSdNses (
    FISCAL_YEAR          LONG NOT NULL,
    PERIOD_ID            LONG NOT NULL,
    COUNTY_ID            LONG NOT NULL,
    SCHOOL_DISTRICT_ID   LONG NOT NULL,
    SCHOOL_ID            LONG NOT NULL DEFAULT 0,
    PYAnnSsADA           DOUBLE,
    PYAnnCerTech         DOUBLE,
    SsADA                DOUBLE,
    SsCerTeach           DOUBLE,
    ADAforFunding        DOUBLE,
    SsAllow              DOUBLE,
    PYSsAnnADA           DOUBLE,
    COLA                 DOUBLE,
    AddOnProration       DOUBLE,
    SsAlloAddOn          DOUBLE,
    SsElemAllow          DOUBLE,
    SCHOOL_NAME          TEXT(255) COLLATE NOCASE,
    CERT_KEY             LONG,
    -- After the key: where an older file gets it, it stands there too.
    CurrentYearData      TEXT(3) COLLATE NOCASE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Necessary small high school allowance worksheet: one row per small school of
-- a district; CurrentYearData as above.
CREATE TABLE BrlSdNshs (
    FISCAL_YEAR          LONG NOT NULL,
    PERIOD_ID            LONG NOT NULL,
    COUNTY_ID            LONG NOT NULL,
    SCHOOL_DISTRICT_ID   LONG NOT NULL,
    SCHOOL_ID            LONG NOT NULL DEFAULT 0,
    PYAnnSsHADA          DOUBLE,
    PYAnnCerTechH        DOUBLE,
    SsADA                DOUBLE,
    SsCerTeach           DOUBLE,
    ADAforFunding        DOUBLE,
    SsAllow              DOUBLE,
    PYSsAnnADAH          DOUBLE,
    COLA                 DOUBLE,
    AddOnProration       DOUBLE,
    SsAlloAddOn          DOUBLE,
    SsHighAllow          DOUBLE,
    SCHOOL_NAME          TEXT(255) COLLATE NOCASE,
    CERT_KEY             LONG,
    -- After the key: where an older file gets it, it stands there too.
    CurrentYearData      TEXT(3) COLLATE NOCASE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- New necessary small continuation high school revenue worksheet: one row per
-- school of a district.
CREATE TABLE BrlSdNschs (
    FISCAL_YEAR          LONG NOT NULL,
    PERIOD_ID            LONG NOT NULL,
    COUNTY_ID            LONG NOT NULL,
    SCHOOL_DISTRICT_ID   LONG NOT NULL,
    SCHOOL_ID            LONG NOT NULL DEFAULT 0,
    DateApp              DATETIME,
    ADAContHighSchl      DOUBLE,
    FTECertified         DOUBLE,
    ContFoundPgmAmt      DOUBLE,
    FoundFactor          DOUBLE,
    ContFound            DOUBLE,
    NewContFound         DOUBLE,
    CumCOLA              DOUBLE,
    TotNSCHSRev          DOUBLE,
    SCHOOL_NAME          TEXT(255) COLLATE NOCASE,
    CERT_KEY             LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
