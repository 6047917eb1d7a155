-- DEMO DATA. The county-operated charter schools attendance row (form 44,
-- table SciCs) of the demo county's county-operated charter school 9900021
-- (db/data/900_demo_county.sql) for P-2 of 2002-03: every classroom-based line
-- within its line, 6th hour ADA reported for the 7th and 8th hour pupil
-- hours, CalWORKS ADA within its ROC/P and adult lines, so the edit check
-- passes it. P-1 is left empty for a first try of the form. The figures are
-- made up; the C-10 totals are what the calculation gives, and the
-- database builder works out the row's CERT_KEY and the form's status row.
INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    CountySchoolTuitionFundElementary, CountySchoolTuitionFundHigh, ClassCountySchoolTuitionFundElementary,
    ClassCountySchoolTuitionFundHigh, JuvenileHallsHomesCampsElementary, JuvenileHallsHomesCampsHigh,
    ClassJuvenileHallsHomesCampsElementary, ClassJuvenileHallsHomesCampsHigh,
    CountyGroupHomeInstitutionPupilsElementary, CountyGroupHomeInstitutionPupilsHigh,
    ClassCountyGroupHomeInstitutionPupilsElementary, ClassCountyGroupHomeInstitutionPupilsHigh,
    CommunitySchoolsPupilsElementary1, CommunitySchoolsPupilsHigh1, ClassCommunitySchoolsPupilsElementary1,
    ClassCommunitySchoolsPupilsHigh1, CommunitySchoolsPupilsElementary2, CommunitySchoolsPupilsHigh2,
    ClassCommunitySchoolsPupilsElementary2, ClassCommunitySchoolsPupilsHigh2,
    CommunitySchoolsPupilsElementary3, CommunitySchoolsPupilsHigh3, ClassCommunitySchoolsPupilsElementary3,
    ClassCommunitySchoolsPupilsHigh3, OpportunitySchoolsElementary, OpportunitySchoolsHigh,
    ClassOpportunitySchoolsElementary, ClassOpportunitySchoolsHigh, SpecializedSchoolsElementary,
    SpecializedSchoolsHigh, ClassSpecializedSchoolsElementary, ClassSpecializedSchoolsHigh,
    TechAGNationalResourceElementary, TechAGNationalResourceHigh, ClassTechAGNationalResourceElementary,
    ClassTechAGNationalResourceHigh, ADAStudentsCalSafeElementary, ADAStudentsCalSafeHigh,
    ClassADAStudentsCalSafeElementary, ClassADAStudentsCalSafeHigh, MandatoryExpelledPupilsElementary,
    MandatoryExpelledPupilsHigh, ClassMandatoryExpelledPupilsElementary, ClassMandatoryExpelledPupilsHigh,
    AllOtherPupilsElementary, AllOtherPupilsHigh, ClassAllOtherPupilsElementary, ClassAllOtherPupilsHigh,
    Th5hourADAElementary1, Th5hourADAHigh1, ClassTh5hourADAElementary1, ClassTh5hourADAHigh1,
    Th6hourADAElementary1, Th6hourADAHigh1, ClassTh6hourADAElementary1, ClassTh6hourADAHigh1,
    Th5hourADAElementary2, Th5hourADAHigh2, ClassTh5hourADAElementary2, ClassTh5hourADAHigh2,
    Th6hourADAElementary2, Th6hourADAHigh2, ClassTh6hourADAElementary2, ClassTh6hourADAHigh2,
    Th7hourADAElementary, Th7hourADAHigh, Th8hourADAElementary, Th8hourADAHigh, ROCPElementary, ROCPHigh,
    ClassROCPElementary, ClassROCPHigh, AdultsCorrectionalFacilitiesElementary,
    AdultsCorrectionalFacilitiesHigh, ClassAdultsCorrectionalFacilitiesElementary,
    ClassAdultsCorrectionalFacilitiesHigh, HandicappedAdultsElementary, HandicappedAdultsHigh,
    ClassHandicappedAdultsElementary, ClassHandicappedAdultsHigh, AdultsElementary, AdultsHigh,
    ClassAdultsElementary, ClassAdultsHigh, ADAIncludedROCPElementary, ADAIncludedROCPHigh,
    ClassADAIncludedROCPElementary, ClassADAIncludedROCPHigh, ADAIncludedAdultsElementary,
    ADAIncludedAdultsHigh, ClassADAIncludedAdultsElementary, ClassADAIncludedAdultsHigh,
    GradesKto12CoreInstructionElementary, GradesKto12CoreInstructionHigh,
    Grades712RemedialInstructionElementary, Grades712RemedialInstructionHigh, ELEM_SUMMERSCHL_RET_7TO9,
    HIGH_SUMMERSCHL_RET_7TO9, ELEM_SUMMERSCHL_RET_2TO6, G261Elem, ELEM_SUMMERSCHL_STAR_2TO6, G26Star1Elem,
    GradesK4IntensiveReadingElementary, ELEM_SUMMERSCHL_7TO8_INT_PGM, ELEM_SUPPL_INS_HR_TOT,
    HIGH_SUPPL_INS_HR_TOT, ApprenticeHoursPursuantElementary, ApprenticeHoursPursuantHigh,
    CERT_KEY)
VALUES
    (2002, 2, 99, 10991, 9900021,
     10.5, 12.25, 8.25, 10, 4.75, 6.5, 4.75, 6, 2.5, 3.75, 2, 3.5, 3.25, 5.5, 3, 5, 1.5, 2.25, 1, 2, 0.75,
     1.25, 0.5, 1, 2, 3, 1.5, 2.5, 0, 1.5, 0, 1.25, 0, 2, 0, 1.75, 0.5, 0.75, 0.5, 0.5, 1.25, 2.5, 1, 2.25,
     2.75, 4.25, 2.5, 4, 0.5, 1, 0.5, 1, 0.25, 0.5, 0.25, 0.5, 1, 2, 0.75, 1.75, 0.5, 1.25, 0.5, 1, 120, 260,
     40, 90, 0, 6.5, 0, 5.25, 0, 2.25, 0, 2, 0, 1.5, 0, 1.25, 0, 8.75, 0, 8, 0, 1.25, 0, 1, 0, 2, 0, 1.5,
     1200, 1800, 300, 650, 240, 180, 60, 80, 40, 55, 150, 30, 2155, 2630, 0, 420,
     NULL);
