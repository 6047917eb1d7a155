-- Placements of pupils with disabilities in nonpublic schools or agencies and
-- licensed children's institutions (form 101): one row per LEA, period, fiscal year, type
-- (NpsNpaTypeID 0 NPS, 1 NPA), SELPA location, NPS/NPA code and LCI license
-- number. The names and addresses are copied from the directories when the row
-- is added (UserAdded... -1 when typed instead). ADA, TuitionCosts, PupilCount
-- and RelatedCosts are the page's lines A-9 to A-12.
CREATE TABLE SeNpsLci (
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    PERIOD_ID                                LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    NpsNpaTypeID                             SHORT NOT NULL,
    SelpaLocation                            LONG NOT NULL,
    Code                                     TEXT(50) COLLATE NOCASE NOT NULL,
    LCILicenseNumber                         TEXT(50) COLLATE NOCASE NOT NULL,
    Name                                     TEXT(100) COLLATE NOCASE,
    UserAddedNpsNpa                          SHORT,
    LCIName                                  TEXT(100) COLLATE NOCASE,
    LCIAddress                               TEXT(100) COLLATE NOCASE,
    LCICity                                  TEXT(50) COLLATE NOCASE,
    LCIState                                 TEXT(2) COLLATE NOCASE,
    LCIZip                                   TEXT(10) COLLATE NOCASE,
    UserAddedLci                             SHORT,
    ADA                                      DOUBLE,
    TuitionCosts                             DOUBLE,
    PupilCount                               DOUBLE,
    RelatedCosts                             DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, PERIOD_ID, FISCAL_YEAR, NpsNpaTypeID, SelpaLocation, Code, LCILicenseNumber)
);

-- Extraordinary cost pool for pupils with disabilities (form 100): one claim row per
-- SELPA, fiscal year, period, SELPA location and NPS certification code
-- (LicenseNumber). The NPS name and address are copied from the NPS directory
-- (UserAdded -1 when typed instead); the student's dates are stored as the page
-- shows them, as M/d/yyyy. The county batch fills the worksheet columns:
-- the two thresholds from Param, the larger of them (Thre) and the claim's
-- cost less it (ExcessCost).
CREATE TABLE SeCostPool (
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SelpaLocation                            LONG NOT NULL,
    LicenseNumber                            TEXT(50) COLLATE NOCASE NOT NULL,
    Name                                     TEXT(100) COLLATE NOCASE,
    Address                                  TEXT(100) COLLATE NOCASE,
    City                                     TEXT(50) COLLATE NOCASE,
    State                                    TEXT(2) COLLATE NOCASE,
    Zip                                      TEXT(10) COLLATE NOCASE,
    UserAdded                                SHORT,
    StudentBirthDate                         TEXT(10) COLLATE NOCASE,
    StudentPlacementDate                     TEXT(10) COLLATE NOCASE,
    CASEMISStudentID                         DOUBLE,
    TotalNonPubSinglePlace                   DOUBLE,
    ThreSmallSELPA                           DOUBLE,
    ThreSmallOtherSELPA                      DOUBLE,
    Thre                                     DOUBLE,
    ExcessCost                               DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SelpaLocation, LicenseNumber)
);

-- Handicapped ROC/P attendance and expenditures: one row per district or
-- county office, fiscal year and period (SCHOOL_ID 0). ADA_TOT and EXP_TOT are
-- the sums of the three lines, filled by the calculation on save.
CREATE TABLE SE_SDCOE_ROCPH (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    ADA_HADICAPPED_PERSONS                   DOUBLE,
    ADA_DEAF_PERSONS                         DOUBLE,
    ADA_ORTHO_HANDICAP                       DOUBLE,
    ADA_TOT                                  DOUBLE,
    EXP_HADICAPPED_PERSONS                   DOUBLE,
    EXP_DEAF_PERSONS                         DOUBLE,
    EXP_ORTHO_HANDICAP                       DOUBLE,
    EXP_TOT                                  DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID)
);

-- Infant funding (form 102), the SELPA's main row: one row per SELPA, fiscal
-- year and period. The first page's units (allocated, operated, severe and
-- non-severe, DTS), the payment recipient (InPmtType "SelpaAU" or "Districts")
-- and the justification text.
CREATE TABLE InfantFunding (
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    InAllocSDC1                              DOUBLE,
    InAllocSDC2                              DOUBLE,
    InAllocRs                                DOUBLE,
    InAllocDIS                               DOUBLE,
    InAllocTotal                             DOUBLE,
    InOpSDC1                                 DOUBLE,
    InOpSDC2                                 DOUBLE,
    InOpRs                                   DOUBLE,
    InOpDIS                                  DOUBLE,
    InOpTotal                                DOUBLE,
    InSeSDC1                                 DOUBLE,
    InSeSDC2                                 DOUBLE,
    InNSeSDC1                                DOUBLE,
    InNSeSDC2                                DOUBLE,
    InDTSCert                                DOUBLE,
    InDTSClass                               DOUBLE,
    InPmtType                                TEXT(20) COLLATE NOCASE,
    Justification                            MEMO,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID)
);

-- Infant funding units a SELPA allocates to each member district and the
-- units the district operates, P-1 and P-2: one row per SELPA, fiscal year,
-- period and SELPA district (SelpaAUDist with its directory school id).
CREATE TABLE InfantFundingAllocation (
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SelpaAUDist                              LONG NOT NULL,
    SelpaAUDistSchoolId                      LONG NOT NULL,
    P1AllocSDC1Se                            DOUBLE,
    P1AllocSDC1SeOp                          DOUBLE,
    P2AllocSDC1Se                            DOUBLE,
    P2AllocSDC1SeOp                          DOUBLE,
    P1AllocSDC2Se                            DOUBLE,
    P1AllocSDC2SeOp                          DOUBLE,
    P2AllocSDC2Se                            DOUBLE,
    P2AllocSDC2SeOp                          DOUBLE,
    P1AllocSDC1NSe                           DOUBLE,
    P1AllocSDC1NSeOp                         DOUBLE,
    P2AllocSDC1NSe                           DOUBLE,
    P2AllocSDC1NSeOp                         DOUBLE,
    P1AllocSDC2Nse                           DOUBLE,
    P1AllocSDC2NseOp                         DOUBLE,
    P2AllocSDC2Nse                           DOUBLE,
    P2AllocSDC2NseOp                         DOUBLE,
    P1AllocResSplt                           DOUBLE,
    P1AllocResSpltOp                         DOUBLE,
    P2AllocResSplt                           DOUBLE,
    P2AllocResSpltOp                         DOUBLE,
    P1AllocDIS                               DOUBLE,
    P1AllocDISOp                             DOUBLE,
    P2AllocDIS                               DOUBLE,
    P2AllocDISOp                             DOUBLE,
    InDTSCert                                DOUBLE,
    InDTSClass                               DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SelpaAUDist, SelpaAUDistSchoolId)
);

-- Infant funding units transferred in (TrType 1) or out (2) between a SELPA
-- AU and a SELPA district: one row per SELPA, fiscal year, period, AU, district
-- and transfer type. The two names are stored when the row is added.
CREATE TABLE InfantFundingTransfer (
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SelpaAU                                  LONG NOT NULL,
    SelpaAuSchoolId                          LONG NOT NULL,
    SelpaAuName                              TEXT(100) COLLATE NOCASE,
    SelpaDist                                LONG NOT NULL,
    SelpaDistSchoolId                        LONG NOT NULL,
    SelpaDistrictName                        TEXT(100) COLLATE NOCASE,
    TrType                                   SHORT NOT NULL,
    TrSDC1                                   DOUBLE,
    TrSDC2                                   DOUBLE,
    TrRs                                     DOUBLE,
    TrDIS                                    DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, TrType)
);

-- NPS/LCI estimate: one row per LEA, report year and period, rewritten by each
-- run of the estimate for the LEAs that have NPS/LCI rows. The LEA's directory
-- values, the sums of its NPS/LCI rows, its nonpublic school ADA, the revenue
-- limit per ADA and the deduction and totals derived from them.
CREATE TABLE SeNpsLciEstimateReport (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    DistrictName                             TEXT(100) COLLATE NOCASE,
    SELPA_AU_REGION                          TEXT(10) COLLATE NOCASE,
    SELPA_DISTRICTREGION                     TEXT(10) COLLATE NOCASE,
    au_COUNTY                                LONG,
    ADA                                      DOUBLE,
    TuitionCosts                             DOUBLE,
    RelatedCosts                             DOUBLE,
    ELEM1                                    DOUBLE,
    HIGH1                                    DOUBLE,
    ELEM2                                    DOUBLE,
    HIGH2                                    DOUBLE,
    TotNPSLCIAda                             DOUBLE,
    RevenueLimit                             DOUBLE,
    Deduction                                DOUBLE,
    NPSTuitionCostSubTot                     DOUBLE,
    Total                                    DOUBLE,
    PRIMARY KEY (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID)
);
