-- DEMO DATA. County community school and special education ADA by district of
-- residence (db/data/900_demo_county.sql has the LEAs):
--   the demo county office 10991, P-2 of 2002-03 (form 46, table AttCoeCcSe):
--   Maple Run (an elementary district: its High School column stays empty) and
--   Willowbend; P-1 is left empty for a first try of the form;
--   the county-operated charter school 9900021, P-1 of 2002-03 (form 47, table
--   AttCoeCHCcSe): Maple Run and Ridgecrest, every classroom-based line within
--   its line.
-- The figures are made up; the totals are what the calculation gives, and the
-- database builder works out each row's CERT_KEY and the form's status row.
INSERT INTO AttCoeCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
    RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName,
    CountyCommunitySchoolsElemantary, SpecialDayClassElementary, SpecialDayClassExtendedYearElementary,
    NonPublicSchoolsLicensedChildrenInstitutionElementary,
    NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended, TotalADAElementary,
    CountyCommunitySchoolsHigh, SpecialDayClassHigh, SpecialDayClassExtendedYearHigh,
    NonPublicSchoolsLicensedChildrenInstitutionHigh, NonPublicSchoolsLicensedChildrenInstitutionHighExtended,
    TotalADAHigh, CERT_KEY)
VALUES
    (2002, 2, 99, 10991, 0, 99, 99201, 'Demo County', 'Maple Run Elementary School District',
     12.5, 3.25, 0.5, 1.75, 0.25, 18.25, 0, 0, 0, 0, 0, 0, NULL),
    (2002, 2, 99, 10991, 0, 99, 99203, 'Demo County', 'Willowbend Unified School District',
     8.5, 2.25, 0.5, 1.25, 0.25, 12.75, 15.5, 4.75, 0.75, 2.5, 0.5, 24, NULL);

INSERT INTO AttCoeCHCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
    RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName,
    CountyCommunitySchoolsElemantary, ClassCountyCommunitySchoolsElemantary, SpecialDayClassElementary,
    ClassSpecialDayClassElementary, SpecialDayClassExtendedYearElementary, ClassSpecialDayClassExtendedYearElementary,
    NonPublicSchoolsLicensedChildrenInstitutionElementary, ClassNonPublicSchoolsLicensedChildrenInstitutionElementary,
    NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended, ClassNPSLCIElementaryExtended,
    TotalADAElementary, ClassTotalADAElementary,
    CountyCommunitySchoolsHigh, ClassCountyCommunitySchoolsHigh, SpecialDayClassHigh, ClassSpecialDayClassHigh,
    SpecialDayClassExtendedYearHigh, ClassSpecialDayClassExtendedYearHigh,
    NonPublicSchoolsLicensedChildrenInstitutionHigh, ClassNonPublicSchoolsLicensedChildrenInstitutionHigh,
    NonPublicSchoolsLicensedChildrenInstitutionHighExtended, ClassNPSLCIHighExtended,
    TotalADAHigh, ClassTotalADAHigh, CERT_KEY)
VALUES
    (2002, 1, 99, 10991, 9900021, 99, 99201, 'Demo County', 'Maple Run Elementary School District',
     6.5, 4, 2.25, 2, 0.5, 0.5, 1, 0.75, 0.25, 0, 10.5, 7.25,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL),
    (2002, 1, 99, 10991, 9900021, 99, 99202, 'Demo County', 'Ridgecrest Union High School District',
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     9.75, 6.5, 3.5, 3, 1.25, 1, 2, 1.5, 0.5, 0.25, 17, 12.25, NULL);
