-- DEMO DATA. The county office attendance row (form 26, P-1 of 2002-03) of
-- the invented demo county office 10991 (db/data/900_demo_county.sql) and its
-- adult education allocation to two districts of residence of the demo
-- county. Line B-4 High School (AdultsHigh) equals the allocation's total.
-- The figures are made up; the database builder works out each
-- row's CERT_KEY and the form's status row.
INSERT INTO AttCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    CountySchoolTuitionFundElementary, JuvenileHallsHomesCampsElementary, CountyGroupHomeInstitutionPupilsElementary,
    CommunitySchoolsPupilsElementary1, CommunitySchoolsPupilsElementary2, CommunitySchoolsPupilsElementary3,
    OpportunitySchoolsElementary, SpecializedSchoolsElementary, TechAGNationalResourceElementary,
    ADAStudentsCalSafeElementary, MandatoryExpelledPupilsElementary, AllOtherPupilsElementary,
    Th5hourADAElementary1, Th6hourADAElementary1, Th5hourADAElementary2, Th6hourADAElementary2,
    Th7hourADAElementary, Th8hourADAElementary,
    CountySchoolTuitionFundHigh, JuvenileHallsHomesCampsHigh, CountyGroupHomeInstitutionPupilsHigh,
    CommunitySchoolsPupilsHigh1, CommunitySchoolsPupilsHigh2, CommunitySchoolsPupilsHigh3,
    OpportunitySchoolsHigh, SpecializedSchoolsHigh, TechAGNationalResourceHigh,
    ADAStudentsCalSafeHigh, MandatoryExpelledPupilsHigh, AllOtherPupilsHigh,
    Th5hourADAHigh1, Th6hourADAHigh1, Th5hourADAHigh2, Th6hourADAHigh2, Th7hourADAHigh, Th8hourADAHigh,
    ROCPElementary, AdultsCorrectionalFacilitiesElementary, HandicappedAdultsElementary, AdultsElementary,
    ADAIncludedROCPElementary, ADAIncludedAdultsElementary,
    ROCPHigh, AdultsCorrectionalFacilitiesHigh, HandicappedAdultsHigh, AdultsHigh, ADAIncludedROCPHigh,
    ADAIncludedAdultsHigh,
    GradesKto12CoreInstructionElementary, Grades712RemedialInstructionElementary, GradesK4ElemIntensiveElementary,
    ApprenticeHoursPursuantElementary, ADAStudentsonFulltimeIndependentStudyElementary,
    GradesKto12CoreInstructionHigh, Grades712RemedialInstructionHigh, GradesK4ElemIntensiveHigh,
    ApprenticeHoursPursuantHigh, ADAStudentsonFulltimeIndependentStudyHigh,
    CERT_KEY)
VALUES
    (2002, 1, 99, 10991, 0,
     14.5, 38.2, 6.75, 22.4, 9.3, 3.1, 12.6, 0, 0, 1.2, 18.4, 27.9, 10.2, 6.5, 15.3, 9.8, 2150, 880,
     21.3, 64.8, 11.25, 41.7, 17.6, 4.4, 19.2, 8.5, 3.75, 2.6, 25.1, 39.4, 14.8, 9.1, 20.6, 12.3, 3120, 1240,
     0, 0, 0, 0, 0, 0,
     45.6, 12.4, 3.2, 30.75, 4.1, 2.5,
     1820, 640, 410, 0, 5.5,
     2460, 915, 0, 1380, 8.25,
     NULL);

INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID,
    RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName, ADA, CERT_KEY)
VALUES
    (99, 10991, 2002, 1, 0, 99, 99201, 'Demo County', 'Maple Run Elementary School District', 12.5, NULL),
    (99, 10991, 2002, 1, 0, 99, 99203, 'Demo County', 'Willowbend Unified School District', 18.25, NULL);
