-- County, joint powers and school district ROC/P (form 94): one row per LEA,
-- fiscal year, period, ROC/P (ROP, its directory district id) and district
-- served (ROP_DISTRICT); SCHOOL_ID is 0. The two names are looked up in the LEA
-- directory when the row is added. AllocatedADA is the ROC/P ADA allocated to
-- the district; EstimatedAnnualADA is the district's estimated annual ROC/P ADA
-- that the allocation check compares the allocations with.
CREATE TABLE RocpDistrict (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    ROP                                      LONG NOT NULL,
    ROP_DISTRICT                             LONG NOT NULL,
    ROPNAME                                  TEXT(100) COLLATE NOCASE,
    ROPDISTNAME                              TEXT(100) COLLATE NOCASE,
    AllocatedADA                             DOUBLE,
    EstimatedAnnualADA                       DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT)
);

-- Small high school ROC/P ADA and service allocation (form 95): one row per
-- LEA, fiscal year, period, small high school (SCHOOL_ID), ROC/P and district
-- served. ROCPTYPE and the three names are taken when the row is added; the
-- four values are the page's lines A-1 to A-4.
CREATE TABLE RocpSchool (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    ROP                                      LONG NOT NULL,
    ROP_DISTRICT                             LONG NOT NULL,
    ROCPTYPE                                 SHORT,
    ROPNAME                                  TEXT(100) COLLATE NOCASE,
    ROPDISTNAME                              TEXT(100) COLLATE NOCASE,
    HIGHSCHOOL                               TEXT(100) COLLATE NOCASE,
    PriorYearConcurrentlyEnrolledAnnualROCP  DOUBLE,
    TotalGrades9to12ADASmallHighSchool       DOUBLE,
    ConcurrentlyEnrolledAnnualROCPADASmallHighSchool DOUBLE,
    NumberROCPCertifiedEmployeesSmallHighSchool DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT)
);

-- Gifted and Talented Education participation: one row per LEA (SCHOOL_ID 0)
-- or participating charter school, fiscal year and period. GateParticipation is
-- 1 when the LEA certifies an approved plan and takes part; charter rows carry 0.
CREATE TABLE Gate (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    GateParticipation                        SHORT,
    CERT_KEY                                 LONG,
    PRIMARY KEY (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID)
);

-- High Risk Youth Education and Public Safety Program: one row per district
-- or county office, fiscal year and period (SCHOOL_ID 0). Section A (suffix FT)
-- first-time offenders, section B (suffix TY) transitioning youth.
CREATE TABLE HighRiskYouth (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    NumberOfSchDaysFT                        DOUBLE,
    SuppAcademicHoursFT                      DOUBLE,
    NonAcademicHoursInsDaysFT                DOUBLE,
    NonAcademicHoursNonInsDaysFT             DOUBLE,
    DaysOfEnrollmentFT                       DOUBLE,
    NumberOfSchDaysTY                        DOUBLE,
    SuppAcademicHoursTY                      DOUBLE,
    NonAcademicHoursInsDaysTY                DOUBLE,
    NonAcademicHoursNonInsDaysTY             DOUBLE,
    DaysOfEnrollmentTY                       DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
