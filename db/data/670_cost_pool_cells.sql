-- The cell map and the edit-check rules of the special education extraordinary
-- cost pool form (form 100, table SeCostPool): one row per line of a claim, all
-- in column A. Lines A-1 to A-6 name the nonpublic school, A-7 to A-11 are the
-- claim's entries. The form computes no cell (no CT_Fields).
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('SeCostPool', 'Name', 100, 1, 'A', 'A-1', 'NPS Name', NULL, 1),
    ('SeCostPool', 'Address', 100, 2, 'A', 'A-2', 'NPS Address', NULL, 2),
    ('SeCostPool', 'City', 100, 3, 'A', 'A-3', 'NPS City', NULL, 3),
    ('SeCostPool', 'State', 100, 4, 'A', 'A-4', 'NPS State', NULL, 4),
    ('SeCostPool', 'Zip', 100, 5, 'A', 'A-5', 'NPS Zip Code', NULL, 5),
    ('SeCostPool', 'LicenseNumber', 100, 6, 'A', 'A-6', 'NPS Certification Code', NULL, 6),
    ('SeCostPool', 'StudentBirthDate', 100, 7, 'A', 'A-7', 'Student Birth Date', NULL, 7),
    ('SeCostPool', 'StudentPlacementDate', 100, 8, 'A', 'A-8', 'Student Placement Date', NULL, 8),
    ('SeCostPool', 'CASEMISStudentID', 100, 9, 'A', 'A-9', 'CASEMIS Student ID', NULL, 9),
    ('SeCostPool', 'TotalNonPubSinglePlace', 100, 10, 'A', 'A-10', 'Total Nonpublic School Costs for this Student', NULL, 10),
    ('SeCostPool', 'ThreSmallSELPA', 100, 11, 'A', 'A-11', 'Threshold for Necessary Small SELPAs [E.C.56836.21 (b)(1)]', NULL, 11);

-- A claim without nonpublic school costs is an error; a placement before
-- 1 July 1998 a warning. Either message is narrowed to the claims concerned.
INSERT INTO TABLE_EC (Table_Name, Field_Name, page_no, line_no, column_no, Check_Order, Error_Check,
                      Param1, Param2, Param3, Param4, Param5, Param6, Param7, Param8, Error_Msg_No)
VALUES
    ('SeCostPool', 'TotalNonPubSinglePlace', 100, 10, 'A', 1, 'Boolean_Formula_True', NULL, NULL, NULL, NULL, NULL, NULL, '<@S_100_1_A>', NULL, 10001),
    ('SeCostPool', 'StudentPlacementDate', 100, 8, 'A', 1, 'Boolean_Formula_True_Warning', NULL, NULL, NULL, NULL, NULL, NULL, '<@S_100_2_A>', NULL, 10002);

INSERT INTO ERROR_MSGS (Error_Msg_No, ERROR_MSG, Remedy)
VALUES
    (10001, 'Must be greater than Zero', NULL),
    (10002, 'Student Placement Date is before 07/01/1998: the claim may not qualify for the extraordinary cost pool', NULL);
