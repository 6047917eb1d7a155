-- Computed worksheets of charter school funding.
-- Every worksheet row is keyed by fiscal year, period, county, district and school
-- (0 for a district or county office worksheet); a calculation fills its
-- columns, which stand in the order it computes them. CERT_KEY is the row's
-- certificate key.

-- Charter school general purpose funding worksheet: the block grant on
-- resident and non-resident ADA, in-lieu taxes and state aid. Input columns
-- are filled before the calculation runs.
CREATE TABLE WsCsBg (
    FISCAL_YEAR          LONG NOT NULL,
    PERIOD_ID            LONG NOT NULL,
    COUNTY_ID            LONG NOT NULL,
    SCHOOL_DISTRICT_ID   LONG NOT NULL,
    SCHOOL_ID            LONG NOT NULL DEFAULT 0,
    GKto3ADA             DOUBLE,
    G4to6ADA             DOUBLE,
    G7to8ADA             DOUBLE,
    G9to12ADA            DOUBLE,
    GKto3R               DOUBLE,
    GKto3BGR             DOUBLE,
    G4to6R               DOUBLE,
    G4to6BGR             DOUBLE,
    G7to8R               DOUBLE,
    G7to8BGR             DOUBLE,
    G9to12R              DOUBLE,
    G9to12BGR            DOUBLE,
    TotBGR               DOUBLE,
    GKto3NR              DOUBLE,
    GKto3BGNR            DOUBLE,
    G4to6NR              DOUBLE,
    G4to6BGNR            DOUBLE,
    G7to8NR              DOUBLE,
    G7to8BGNR            DOUBLE,
    G9to12NR             DOUBLE,
    G9to12BGNR           DOUBLE,
    TotBGNR              DOUBLE,
    TotBG                DOUBLE,
    TaxPerADA            DOUBLE,
    TotTax               DOUBLE,
    StAdiPortionBG       DOUBLE,
    SummSchlDFund        DOUBLE,
    TotStAid             DOUBLE,
    SCHOOL_NAME          TEXT(255) COLLATE NOCASE,
    CERT_KEY             LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- County office charter school general purpose funding worksheet: the block
-- grant on resident ADA, in-lieu taxes and state aid.
CREATE TABLE WsCsBgCoe (
    FISCAL_YEAR          LONG NOT NULL,
    PERIOD_ID            LONG NOT NULL,
    COUNTY_ID            LONG NOT NULL,
    SCHOOL_DISTRICT_ID   LONG NOT NULL,
    SCHOOL_ID            LONG NOT NULL DEFAULT 0,
    GKto3ADA             DOUBLE,
    G4to6ADA             DOUBLE,
    G7to8ADA             DOUBLE,
    G9to12ADA            DOUBLE,
    GKto3R               DOUBLE,
    GKto3BGR             DOUBLE,
    G4to6R               DOUBLE,
    G4to6BGR             DOUBLE,
    G7to8R               DOUBLE,
    G7to8BGR             DOUBLE,
    G9to12R              DOUBLE,
    G9to12BGR            DOUBLE,
    TotBGR               DOUBLE,
    TotTax               DOUBLE,
    TotStAid             DOUBLE,
    SCHOOL_NAME          TEXT(255) COLLATE NOCASE,
    CERT_KEY             LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Charter school categorical block grant worksheet: ADA by grade span and the
-- educationally disadvantaged pupils' grant.
CREATE TABLE CatBlkFund (
    FISCAL_YEAR          LONG NOT NULL,
    PERIOD_ID            LONG NOT NULL,
    COUNTY_ID            LONG NOT NULL,
    SCHOOL_DISTRICT_ID   LONG NOT NULL,
    SCHOOL_ID            LONG NOT NULL DEFAULT 0,
    GKto3                DOUBLE,
    GPADAKto3            DOUBLE,
    TotGKto3Fund         DOUBLE,
    G4to6ADA             DOUBLE,
    GPADAG4to6           DOUBLE,
    TotG4to6             DOUBLE,
    G7to8                DOUBLE,
    GPADA7to8            DOUBLE,
    TotG7to8             DOUBLE,
    G9to12               DOUBLE,
    GPADA9to12           DOUBLE,
    TotG9to12            DOUBLE,
    TotCatADAFund        DOUBLE,
    FreeMeal             DOUBLE,
    EnglangLearn         DOUBLE,
    TotDisAdvSty         DOUBLE,
    AmtPerDisAdvStu      DOUBLE,
    FundPerDis           DOUBLE,
    MinBlkGrant          DOUBLE,
    TotEduDisBlkGrant    DOUBLE,
    TotCatBlkFund        DOUBLE,
    SCHOOL_NAME          TEXT(255) COLLATE NOCASE,
    CERT_KEY             LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Charter school block grant worksheet: general purpose entitlement by grade
-- span, in-lieu property taxes and state aid.
CREATE TABLE BlkFund (
    FISCAL_YEAR          LONG NOT NULL,
    PERIOD_ID            LONG NOT NULL,
    COUNTY_ID            LONG NOT NULL,
    SCHOOL_DISTRICT_ID   LONG NOT NULL,
    SCHOOL_ID            LONG NOT NULL DEFAULT 0,
    GKto3                DOUBLE,
    BGPADAKto3           DOUBLE,
    TotGKto3Fund         DOUBLE,
    G4to6ADA             DOUBLE,
    BGPADAG4to6          DOUBLE,
    TotG4to6             DOUBLE,
    G7to8                DOUBLE,
    BGPADA7to8           DOUBLE,
    TotG7to8             DOUBLE,
    G9to12               DOUBLE,
    BGPADA9to12          DOUBLE,
    TotG9to12            DOUBLE,
    TotCatADAFund        DOUBLE,
    LocPropTax           DOUBLE,
    PerADATax            DOUBLE,
    TotCSBGADA           DOUBLE,
    PrilmPropTax         DOUBLE,
    ActinLieuPropTax     DOUBLE,
    TotStAidBG           DOUBLE,
    SCHOOL_NAME          TEXT(255) COLLATE NOCASE,
    CERT_KEY             LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Charter school revenue limit adjustment worksheet of a school district.
CREATE TABLE CharterRevenueAdj (
    FISCAL_YEAR                    LONG NOT NULL,
    PERIOD_ID                      LONG NOT NULL,
    COUNTY_ID                      LONG NOT NULL,
    SCHOOL_DISTRICT_ID             LONG NOT NULL,
    SCHOOL_ID                      LONG NOT NULL DEFAULT 0,
    BaseYrRes                      DOUBLE,
    BaseYrNRes                     DOUBLE,
    TotalNonResidentADA            DOUBLE,
    NonResidentClassrommBasedADA   DOUBLE,
    TotNResADA                     DOUBLE,
    FundApproveByState             DOUBLE,
    TotAdjAda                      DOUBLE,
    TotADA                         DOUBLE,
    BaseRevLt                      DOUBLE,
    EstStAvg                       DOUBLE,
    TotrevLtAdj                    DOUBLE,
    CERT_KEY                       LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
