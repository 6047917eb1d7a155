-- Computed worksheets of categorical programs: GATE, high-risk youth and ROC/P.
-- Every worksheet row is keyed by fiscal year, period, county, district and school
-- (0 for a district or county office worksheet); a calculation fills its
-- columns, which stand in the order it computes them. CERT_KEY is the row's
-- certificate key.

-- Gifted and talented education funding worksheet of a district or county
-- office.
CREATE TABLE GateProcess (
    FISCAL_YEAR                             LONG NOT NULL,
    PERIOD_ID                               LONG NOT NULL,
    COUNTY_ID                               LONG NOT NULL,
    SCHOOL_DISTRICT_ID                      LONG NOT NULL,
    SCHOOL_ID                               LONG NOT NULL DEFAULT 0,
    PerADAAmt1999_00                        DOUBLE,
    PYP2ADA_District                        DOUBLE,
    PYP2ADA_Charter                         DOUBLE,
    TotalPYP2ADA                            DOUBLE,
    PerADAAmt1999_00_times_TotalPYP2ADA     DOUBLE,
    StateWidePerADAAmt                      DOUBLE,
    TotalPYP2ADA_times_StateWidePerADAAmt   DOUBLE,
    MinFundGuarantee                        DOUBLE,
    DistFunding                             DOUBLE,
    CERT_KEY                                LONG
);
CREATE UNIQUE INDEX UX_GateProcess ON GateProcess (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID);

-- High-risk youth education and public safety program funding worksheet:
-- section A (first-time students) then section B (returning students).
CREATE TABLE HighRiskYouthBP (
    FISCAL_YEAR                     LONG NOT NULL,
    PERIOD_ID                       LONG NOT NULL,
    COUNTY_ID                       LONG NOT NULL,
    SCHOOL_DISTRICT_ID              LONG NOT NULL,
    SCHOOL_ID                       LONG NOT NULL DEFAULT 0,
    NumberOfSchDaysFT               DOUBLE,
    SuppAcademicHoursFT             DOUBLE,
    FundingSuppAcademicHoursFT      DOUBLE,
    NonAcademicHoursInsDaysFT       DOUBLE,
    NonAcademicHoursNonInsDaysFT    DOUBLE,
    TotNonAcademicSuppHoursFT       DOUBLE,
    FundingNonAcademicSuppHoursFT   DOUBLE,
    TotalFundingonHoursFT           DOUBLE,
    GrantAwardCapFT                 DOUBLE,
    DaysOfEnrollmentFT              DOUBLE,
    StudentYearsFT                  DOUBLE,
    ProgramCapFT                    DOUBLE,
    TotalFundingFT                  DOUBLE,
    NumberOfSchDaysTY               DOUBLE,
    SuppAcademicHoursTY             DOUBLE,
    FundingSuppAcademicHoursTY      DOUBLE,
    NonAcademicHoursInsDaysTY       DOUBLE,
    NonAcademicHoursNonInsDaysTY    DOUBLE,
    TotNonAcademicSuppHoursTY       DOUBLE,
    FundingNonAcademicSuppHoursTY   DOUBLE,
    TotalFundingonHoursTY           DOUBLE,
    GrantAwardCapTY                 DOUBLE,
    DaysOfEnrollmentTY              DOUBLE,
    StudentYearsTY                  DOUBLE,
    ProgramCapTY                    DOUBLE,
    TotalFundingTY                  DOUBLE,
    CERT_KEY                        LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- ROC/P revenue limit worksheet: one row per ROC/P of a county office or joint
-- powers agreement. EstimatedAnnualADA, CalWORKSAllocation, ExcessLocalIncome
-- and EstimatedAmountOfExcessLocalIncomePerADA are filled before the
-- calculation runs.
CREATE TABLE RocpAll (
    FISCAL_YEAR                                         LONG NOT NULL,
    PERIOD_ID                                           LONG NOT NULL,
    COUNTY_ID                                           LONG NOT NULL,
    SCHOOL_DISTRICT_ID                                  LONG NOT NULL,
    SCHOOL_ID                                           LONG NOT NULL DEFAULT 0,
    ROP                                                 LONG NOT NULL,
    ROPNAME                                             TEXT(255) COLLATE NOCASE,
    PriorYearBaseADA                                    DOUBLE,
    PriorYearGrowthFunding                              DOUBLE,
    PriorYearExcessGrowthFunding                        DOUBLE,
    TotalPriorYearGrowthFunding                         DOUBLE,
    StatewideAverageRevenueLimitGrowth                  DOUBLE,
    PriorYearFundedGrowthADA                            DOUBLE,
    PriorYearFundedADA                                  DOUBLE,
    TotalROCPRevenueReceivedCalWORKSRevenue             DOUBLE,
    PriorYearWeightedAverageBaseRevenueLimitPerADA      DOUBLE,
    COLAPerADA                                          DOUBLE,
    BaseRevenueLimit1                                   DOUBLE,
    EstimatedStatewideAverageRevenueLimitGrowthPerADA   DOUBLE,
    EstimatedAnnualADA                                  DOUBLE,
    ROCPBaseADA                                         DOUBLE,
    ROCPGrowthADA                                       DOUBLE,
    GuaranteedMinimumGrowthADA                          DOUBLE,
    PriorYearP2Grades9to12ServedByROCP                  DOUBLE,
    FundedGrowthROCPFactor                              DOUBLE,
    TotalPriorYearP2Grades9to12ServedByROCP             DOUBLE,
    FundedGrowthAllocation                              DOUBLE,
    FundDiff                                            DOUBLE,
    ActualFundedADA                                     DOUBLE,
    ActualFundedADALessThePriorYearFundedADA            DOUBLE,
    TotGrowthADA                                        DOUBLE,
    AllowedGrowthADA                                    DOUBLE,
    BaseRevenueLimit2                                   DOUBLE,
    FundedGrowthRevenueLimit                            DOUBLE,
    ProFactor                                           DOUBLE,
    ProRevLt                                            DOUBLE,
    ExcessGrowthRevenueLimit                            DOUBLE,
    TotalROCPRevenueLimit1                              DOUBLE,
    ApprovedCalWORKSADA                                 DOUBLE,
    EstiCalWorks                                        DOUBLE,
    CalWORKSAllocation                                  DOUBLE,
    TotalROCPRevenueLimit2                              DOUBLE,
    RevLtCalWorkADA                                     DOUBLE,
    CalWorkProFactor                                    DOUBLE,
    ProRevLtCal                                         DOUBLE,
    EligExcessADA                                       DOUBLE,
    RevLtperExcessADA                                   DOUBLE,
    ExcessGrowthADA                                     DOUBLE,
    Amount                                              DOUBLE,
    EstimatedTotalADAForSmallROCP                       DOUBLE,
    GreaterOfSmallROCPOrTotalROCPRevenueLimit           DOUBLE,
    PyAmountRocp                                        DOUBLE,
    ExcessLocalIncome                                   DOUBLE,
    EstimatedAmountOfExcessLocalIncomePerADA            DOUBLE,
    EntitlementOfExcessLocalIncome                      DOUBLE,
    ROCPRevenueLimit                                    DOUBLE,
    AmountPerADA                                        DOUBLE,
    CERT_KEY                                            LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP)
);

-- Necessary small ROC/P allowance worksheet: one row per ROC/P and
-- participating district. RLperExcessADA is filled before the calculation
-- runs.
CREATE TABLE RocpAllSmall (
    FISCAL_YEAR           LONG NOT NULL,
    PERIOD_ID             LONG NOT NULL,
    COUNTY_ID             LONG NOT NULL,
    SCHOOL_DISTRICT_ID    LONG NOT NULL,
    SCHOOL_ID             LONG NOT NULL DEFAULT 0,
    ROP                   LONG NOT NULL,
    ROP_DISTRICT          LONG NOT NULL,
    ROPNAME               TEXT(255) COLLATE NOCASE,
    EstAnnADA             DOUBLE,
    CYROCPADASS           DOUBLE,
    BaseADA               DOUBLE,
    FundedROCPADA         DOUBLE,
    TotAnnROCPADA         DOUBLE,
    CYBaseADA             DOUBLE,
    ExcessADA             DOUBLE,
    PYFundedADA           DOUBLE,
    BaseADAPrev           DOUBLE,
    StateAvgRLADA         DOUBLE,
    ROCPRL1               DOUBLE,
    ROCPRL2               DOUBLE,
    ROCPBRL1              DOUBLE,
    ROCPBRL2              DOUBLE,
    COLA                  DOUBLE,
    ROCPRLperADA          DOUBLE,
    RLperBaseADA          DOUBLE,
    RLforBaseADA          DOUBLE,
    RLperExcessADA        DOUBLE,
    RLforExcessADA        DOUBLE,
    ROCPRL                DOUBLE,
    TotSmallHighSchlAll   DOUBLE,
    SmallROCPRL           DOUBLE,
    CERT_KEY              LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT)
);

-- Small high school ROP service allocation worksheet: one row per ROC/P,
-- participating district and small high school.
CREATE TABLE RocpAllSmallSchl (
    FISCAL_YEAR                                                  LONG NOT NULL,
    PERIOD_ID                                                    LONG NOT NULL,
    COUNTY_ID                                                    LONG NOT NULL,
    SCHOOL_DISTRICT_ID                                           LONG NOT NULL,
    SCHOOL_ID                                                    LONG NOT NULL DEFAULT 0,
    ROP                                                          LONG NOT NULL,
    ROP_DISTRICT                                                 LONG NOT NULL,
    ROPNAME                                                      TEXT(255) COLLATE NOCASE,
    ROPDISTNAME                                                  TEXT(255) COLLATE NOCASE,
    ROPSCHOOL                                                    TEXT(255) COLLATE NOCASE,
    ActualEstimatedADAGrades9to12InTheSchool                     DOUBLE,
    ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool             DOUBLE,
    EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool         DOUBLE,
    FullTimeEquivalentCertifiedROPEmployeesAtSchool              DOUBLE,
    FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund   DOUBLE,
    EmployeeProration                                            DOUBLE,
    SmallSchoolROPServiceAllocation                              DOUBLE,
    ProratedSmallROPServiceAllocation                            DOUBLE,
    CERT_KEY                                                     LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT)
);

-- Estimated annual ROC/P ADA of each ROC/P, read by the small high school
-- ROC/P form.
CREATE TABLE RocpSchoolAda (
    FISCAL_YEAR          LONG NOT NULL,
    PERIOD_ID            LONG NOT NULL,
    COUNTY_ID            LONG NOT NULL,
    SCHOOL_DISTRICT_ID   LONG NOT NULL,
    SCHOOL_ID            LONG NOT NULL DEFAULT 0,
    ROP                  LONG NOT NULL,
    EstAnnualROCPADA     DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP)
);
