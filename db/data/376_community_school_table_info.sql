-- The cell maps of the two county community school and special education ADA
-- forms kept by district of residence: the county office's (form 46, table
-- AttCoeCcSe, lines A-1 to A-6) and the charter school's (form 47, table
-- AttCoeCHCcSe, lines A-1 to A-12), one row per box. Column A is the
-- Elementary column, B the High School column. The total lines are computed by
-- the calculation server, so no row carries a formula.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('AttCoeCcSe', 'CountyCommunitySchoolsElemantary', 46, 1, 'A', 'A-1', 'County Community Schools [E.C. 1981(a) and (b); 1981 (c)(1), (2) and (3)]', NULL, 1),
    ('AttCoeCcSe', 'CountyCommunitySchoolsHigh', 46, 1, 'B', 'A-1', 'County Community Schools [E.C. 1981(a) and (b); 1981 (c)(1), (2) and (3)]', NULL, 2),
    ('AttCoeCcSe', 'SpecialDayClassElementary', 46, 2, 'A', 'A-2', 'Special Day Class', NULL, 3),
    ('AttCoeCcSe', 'SpecialDayClassHigh', 46, 2, 'B', 'A-2', 'Special Day Class', NULL, 4),
    ('AttCoeCcSe', 'SpecialDayClassExtendedYearElementary', 46, 3, 'A', 'A-3', 'Special Day Class Extended Year', NULL, 5),
    ('AttCoeCcSe', 'SpecialDayClassExtendedYearHigh', 46, 3, 'B', 'A-3', 'Special Day Class Extended Year', NULL, 6),
    ('AttCoeCcSe', 'NonPublicSchoolsLicensedChildrenInstitutionElementary', 46, 4, 'A', 'A-4', 'Non-Public Schools / Licensed Children''s Institution [E.C. 56886.16]', NULL, 7),
    ('AttCoeCcSe', 'NonPublicSchoolsLicensedChildrenInstitutionHigh', 46, 4, 'B', 'A-4', 'Non-Public Schools / Licensed Children''s Institution [E.C. 56886.16]', NULL, 8),
    ('AttCoeCcSe', 'NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended', 46, 5, 'A', 'A-5', 'Non-Public Schools / Licensed Children''s Institution Extended Year [E.C. 56836.16]', NULL, 9),
    ('AttCoeCcSe', 'NonPublicSchoolsLicensedChildrenInstitutionHighExtended', 46, 5, 'B', 'A-5', 'Non-Public Schools / Licensed Children''s Institution Extended Year [E.C. 56836.16]', NULL, 10),
    ('AttCoeCcSe', 'TotalADAElementary', 46, 6, 'A', 'A-6', 'Total ADA', NULL, 11),
    ('AttCoeCcSe', 'TotalADAHigh', 46, 6, 'B', 'A-6', 'Total ADA', NULL, 12),
    ('AttCoeCHCcSe', 'CountyCommunitySchoolsElemantary', 47, 1, 'A', 'A-1', 'County Community Schools [E.C. 1981(a); 1981(b)-SARB-referred; 1981(c)(1), (2) and (3)]', NULL, 1),
    ('AttCoeCHCcSe', 'CountyCommunitySchoolsHigh', 47, 1, 'B', 'A-1', 'County Community Schools [E.C. 1981(a); 1981(b)-SARB-referred; 1981(c)(1), (2) and (3)]', NULL, 2),
    ('AttCoeCHCcSe', 'ClassCountyCommunitySchoolsElemantary', 47, 2, 'A', 'A-2', 'Classroom-based ADA included in line A-1', NULL, 3),
    ('AttCoeCHCcSe', 'ClassCountyCommunitySchoolsHigh', 47, 2, 'B', 'A-2', 'Classroom-based ADA included in line A-1', NULL, 4),
    ('AttCoeCHCcSe', 'SpecialDayClassElementary', 47, 3, 'A', 'A-3', 'Special Day Class', NULL, 5),
    ('AttCoeCHCcSe', 'SpecialDayClassHigh', 47, 3, 'B', 'A-3', 'Special Day Class', NULL, 6),
    ('AttCoeCHCcSe', 'ClassSpecialDayClassElementary', 47, 4, 'A', 'A-4', 'Classroom-based ADA included in line A-3', NULL, 7),
    ('AttCoeCHCcSe', 'ClassSpecialDayClassHigh', 47, 4, 'B', 'A-4', 'Classroom-based ADA included in line A-3', NULL, 8),
    ('AttCoeCHCcSe', 'SpecialDayClassExtendedYearElementary', 47, 5, 'A', 'A-5', 'Special Day Class Extended Year', NULL, 9),
    ('AttCoeCHCcSe', 'SpecialDayClassExtendedYearHigh', 47, 5, 'B', 'A-5', 'Special Day Class Extended Year', NULL, 10),
    ('AttCoeCHCcSe', 'ClassSpecialDayClassExtendedYearElementary', 47, 6, 'A', 'A-6', 'Classroom-based ADA included in line A-5', NULL, 11),
    ('AttCoeCHCcSe', 'ClassSpecialDayClassExtendedYearHigh', 47, 6, 'B', 'A-6', 'Classroom-based ADA included in line A-5', NULL, 12),
    ('AttCoeCHCcSe', 'NonPublicSchoolsLicensedChildrenInstitutionElementary', 47, 7, 'A', 'A-7', 'Non-Public Schools / Licensed Children''s Institution [E.C. 56836.16]', NULL, 13),
    ('AttCoeCHCcSe', 'NonPublicSchoolsLicensedChildrenInstitutionHigh', 47, 7, 'B', 'A-7', 'Non-Public Schools / Licensed Children''s Institution [E.C. 56836.16]', NULL, 14),
    ('AttCoeCHCcSe', 'ClassNonPublicSchoolsLicensedChildrenInstitutionElementary', 47, 8, 'A', 'A-8', 'Classroom-based ADA included in line A-7', NULL, 15),
    ('AttCoeCHCcSe', 'ClassNonPublicSchoolsLicensedChildrenInstitutionHigh', 47, 8, 'B', 'A-8', 'Classroom-based ADA included in line A-7', NULL, 16),
    ('AttCoeCHCcSe', 'NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended', 47, 9, 'A', 'A-9', 'Non-Public Schools / Licensed Children''s Institution Extended Year [E.C. 56836.16]', NULL, 17),
    ('AttCoeCHCcSe', 'NonPublicSchoolsLicensedChildrenInstitutionHighExtended', 47, 9, 'B', 'A-9', 'Non-Public Schools / Licensed Children''s Institution Extended Year [E.C. 56836.16]', NULL, 18),
    ('AttCoeCHCcSe', 'ClassNPSLCIElementaryExtended', 47, 10, 'A', 'A-10', 'Classroom-based ADA included in line A-9', NULL, 19),
    ('AttCoeCHCcSe', 'ClassNPSLCIHighExtended', 47, 10, 'B', 'A-10', 'Classroom-based ADA included in line A-9', NULL, 20),
    ('AttCoeCHCcSe', 'TotalADAElementary', 47, 11, 'A', 'A-11', 'Total ADA', NULL, 21),
    ('AttCoeCHCcSe', 'TotalADAHigh', 47, 11, 'B', 'A-11', 'Total ADA', NULL, 22),
    ('AttCoeCHCcSe', 'ClassTotalADAElementary', 47, 12, 'A', 'A-12', 'Classroom-based Total ADA', NULL, 23),
    ('AttCoeCHCcSe', 'ClassTotalADAHigh', 47, 12, 'B', 'A-12', 'Classroom-based Total ADA', NULL, 24);
