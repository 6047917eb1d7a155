-- District revenue-limit form: one row per school district, fiscal year and
-- period (SCHOOL_ID 0). One column per entry box of its four pages: ADA
-- adjustments (A-1 to A-11), revenue-limit adjustments (B-1 to B-7, dollars and
-- the apprenticeship cap hours), expenditures (C-1 to C-11; PERSssp is a rate)
-- and the community day school waiver (D-1, D-2). CERT_KEY is the row's
-- certificate key.
CREATE TABLE DistrictLimitK12 (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    PriorYearADANonCharterSchlool            DOUBLE,
    PriorYearADAResidentPupilNonCharterSchlool DOUBLE,
    ADAAdjustment                            DOUBLE,
    AverageDailyAttendanceADA                DOUBLE,
    AdjustmentsOfADANecessarySmallSchool     DOUBLE,
    SecondPrincipalADA                       DOUBLE,
    SecondPrincipalCountyOfficeSpecialEd     DOUBLE,
    SecondPrincipalCountyOfficeSchool        DOUBLE,
    CountyOfficeNPSLCI                       DOUBLE,
    CountyOfficeSplClass                     DOUBLE,
    CountyOfficeNPSLCIExt                    DOUBLE,
    RevenueLimitAdjustmentpursuantLongerDay  DOUBLE,
    RevenueLimitAdjustmentpursuantExcessRocp DOUBLE,
    CommunityRedevelopmentFund               DOUBLE,
    InterdistrictAttendanceAgreementsGainOrLoss DOUBLE,
    Amount                                   DOUBLE,
    OtherRevenueLimitAdjustment              DOUBLE,
    AppPgmCapHrs                             DOUBLE,
    PupilParticipationMealsForNeedy          DOUBLE,
    TotalSalariesEmployeesPERS               DOUBLE,
    PositionsSupportedFederalFund            DOUBLE,
    PositionsSupportedFund                   DOUBLE,
    PositionsSupportedExtenOfEmployer        DOUBLE,
    TotalSalariesSchoolSafetyPersonnel       DOUBLE,
    UnemploymentInsurance                    DOUBLE,
    PositionsSupportedFederalFund1           DOUBLE,
    PositionsSupportedFund1                  DOUBLE,
    PositionsSupportedExtenOfEmployer1       DOUBLE,
    PERSssp                                  DOUBLE,
    ApprovedWaiverAmount                     DOUBLE,
    SumOfDaysOfOperation                     DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- County office revenue-limit form (Form O): one row per county office, fiscal
-- year and period (SCHOOL_ID 0). One column per entry box of its three pages:
-- Additional Funding (A-1, A-2 counts), Revenues (B-1 to B-3 dollars, B-4 to B-6
-- the community day school waiver and apprenticeship cap hours) and
-- Expenditures (C-1 to C-9 dollars). CERT_KEY is the row's certificate key.
CREATE TABLE CountyRevenueLimitFormO (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    NumberOfElementaryClass                  DOUBLE,
    CBEDSCOE                                 DOUBLE,
    ExcessEducationRevenueAugmentationFund   DOUBLE,
    ReceiptsCountyBoardSupervisors           DOUBLE,
    FederalCategoricalAidOtherThanSpecialEducation DOUBLE,
    ApprovedWaiverAmount                     DOUBLE,
    DaysofOperation                          DOUBLE,
    AppPgmCapHrs                             DOUBLE,
    ActualCurrentExpenseEducatingAdultsCountyJail DOUBLE,
    UnemploymentInsurance                    DOUBLE,
    TotalSalary                              DOUBLE,
    PositionsSupportedFederalFund            DOUBLE,
    PositionsSupportedFundReceived           DOUBLE,
    PositionsSupportedExtentOfEmployer       DOUBLE,
    EndingBalance                            DOUBLE,
    Expenditure                              DOUBLE,
    PaymentsRequired                         DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Charter revenue-limit form: one row per LEA, fiscal year and period
-- (SCHOOL_ID 0) with its two lines of non-resident ADA. CERT_KEY is the row's
-- certificate key.
CREATE TABLE CharterRevenueLimitK12 (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    TotalNonResidentADA                      DOUBLE,
    NonResidentClassrommBasedADA             DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Necessary small school revenue-limit form: one row per district, fiscal
-- year, period, necessary small school and school type (TYPE 1 elementary, 2
-- high, 3 new continuation high). SCHOOLNAME is copied from the LEA directory
-- when the row is added; NumberOfTeacher is line A-1, DaterApproved line A-2.
-- The key list orders rows by year, period, county, district and school; the
-- unique index adds TYPE, since a school may have a row of each type.
CREATE TABLE DistSchlLimitK12 (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    TYPE                                     SHORT NOT NULL,
    SCHOOLNAME                               TEXT(100) COLLATE NOCASE,
    NumberOfTeacher                          DOUBLE,
    DaterApproved                            DATETIME,
    CERT_KEY                                 LONG
);
CREATE UNIQUE INDEX DistSchlLimitK12_Key ON DistSchlLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE);

-- Basic aid form: one row per LEA, fiscal year, period and district of
-- residence. ADA holds line A-1, the base revenue limit in dollars of the
-- district of residence; the two names are copied from the LEA directory when
-- the row is added. CERT_KEY is the row's certificate key.
CREATE TABLE BasicAid (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    RES_COUNTY_ID                            LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    ResCountyName                            TEXT(100) COLLATE NOCASE,
    ResSchoolDistName                        TEXT(100) COLLATE NOCASE,
    ADA                                      DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID)
);
