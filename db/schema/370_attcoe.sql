-- County office attendance (form 26): one row per county office, fiscal year
-- and period (SCHOOL_ID 0, the county office itself). Page A the county-
-- operated programs, community day school and after-school hours (A-1 to
-- A-18), page B ROC/P, adults and CalWORKs (B-1 to B-6), page C supplemental
-- instruction hours and independent study (C-1 to C-5); each page's Elementary
-- column first, then its High School column. CERT_KEY is the row's certificate
-- key. The key's column order is the form's sort order.
CREATE TABLE AttCoe (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    -- page A
    CountySchoolTuitionFundElementary        DOUBLE,
    JuvenileHallsHomesCampsElementary        DOUBLE,
    CountyGroupHomeInstitutionPupilsElementary DOUBLE,
    CommunitySchoolsPupilsElementary1        DOUBLE,
    CommunitySchoolsPupilsElementary2        DOUBLE,
    CommunitySchoolsPupilsElementary3        DOUBLE,
    OpportunitySchoolsElementary             DOUBLE,
    SpecializedSchoolsElementary             DOUBLE,
    TechAGNationalResourceElementary         DOUBLE,
    ADAStudentsCalSafeElementary             DOUBLE,
    MandatoryExpelledPupilsElementary        DOUBLE,
    AllOtherPupilsElementary                 DOUBLE,
    Th5hourADAElementary1                    DOUBLE,
    Th6hourADAElementary1                    DOUBLE,
    Th5hourADAElementary2                    DOUBLE,
    Th6hourADAElementary2                    DOUBLE,
    Th7hourADAElementary                     DOUBLE,
    Th8hourADAElementary                     DOUBLE,
    CountySchoolTuitionFundHigh              DOUBLE,
    JuvenileHallsHomesCampsHigh              DOUBLE,
    CountyGroupHomeInstitutionPupilsHigh     DOUBLE,
    CommunitySchoolsPupilsHigh1              DOUBLE,
    CommunitySchoolsPupilsHigh2              DOUBLE,
    CommunitySchoolsPupilsHigh3              DOUBLE,
    OpportunitySchoolsHigh                   DOUBLE,
    SpecializedSchoolsHigh                   DOUBLE,
    TechAGNationalResourceHigh               DOUBLE,
    ADAStudentsCalSafeHigh                   DOUBLE,
    MandatoryExpelledPupilsHigh              DOUBLE,
    AllOtherPupilsHigh                       DOUBLE,
    Th5hourADAHigh1                          DOUBLE,
    Th6hourADAHigh1                          DOUBLE,
    Th5hourADAHigh2                          DOUBLE,
    Th6hourADAHigh2                          DOUBLE,
    Th7hourADAHigh                           DOUBLE,
    Th8hourADAHigh                           DOUBLE,
    -- page B
    ROCPElementary                           DOUBLE,
    AdultsCorrectionalFacilitiesElementary   DOUBLE,
    HandicappedAdultsElementary              DOUBLE,
    AdultsElementary                         DOUBLE,
    ADAIncludedROCPElementary                DOUBLE,
    ADAIncludedAdultsElementary              DOUBLE,
    ROCPHigh                                 DOUBLE,
    AdultsCorrectionalFacilitiesHigh         DOUBLE,
    HandicappedAdultsHigh                    DOUBLE,
    AdultsHigh                               DOUBLE,
    ADAIncludedROCPHigh                      DOUBLE,
    ADAIncludedAdultsHigh                    DOUBLE,
    -- page C
    GradesKto12CoreInstructionElementary     DOUBLE,
    Grades712RemedialInstructionElementary   DOUBLE,
    GradesK4ElemIntensiveElementary          DOUBLE,
    ApprenticeHoursPursuantElementary        DOUBLE,
    ADAStudentsonFulltimeIndependentStudyElementary DOUBLE,
    GradesKto12CoreInstructionHigh           DOUBLE,
    Grades712RemedialInstructionHigh         DOUBLE,
    GradesK4ElemIntensiveHigh                DOUBLE,
    ApprenticeHoursPursuantHigh              DOUBLE,
    ADAStudentsonFulltimeIndependentStudyHigh DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, FISCAL_YEAR, COUNTY_ID, PERIOD_ID, SCHOOL_ID)
);

-- Adult education allocation of a county office: for the county office,
-- fiscal year and period, one row per district of residence. The residence
-- names are copied from the LEA directory when the row is added. ADA is line
-- A-1, the adult education ADA. CERT_KEY is the row's certificate key; these
-- rows enter the county office attendance form's certificate number.
CREATE TABLE AeCoe (
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    RES_COUNTY_ID                            LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    ResCountyName                            TEXT(100) COLLATE NOCASE,
    ResSchoolDistName                        TEXT(100) COLLATE NOCASE,
    ADA                                      DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID)
);
