-- The cell maps of the charter school (form 96), necessary small school
-- (form 93) and basic aid (form 91) revenue-limit forms: one row per box, all
-- in column A, lines numbered as on the form. None has a computed cell.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('CharterRevenueLimitK12', 'TotalNonResidentADA', 96, 1, 'A', 'A-1', 'Total Non-Resident ADA', NULL, 1),
    ('CharterRevenueLimitK12', 'NonResidentClassrommBasedADA', 96, 2, 'A', 'A-2', 'Non-Resident classroom based ADA', NULL, 2),
    ('DistSchlLimitK12', 'NumberOfTeacher', 93, 1, 'A', 'A-1', 'Number of FTE Certificated Employees', NULL, 1),
    ('DistSchlLimitK12', 'DaterApproved', 93, 2, 'A', 'A-2', 'Date Approved', NULL, 2),
    ('BasicAid', 'ADA', 91, 1, 'A', 'A-1', 'School District''s of Residence Base Revenue Limit', NULL, 1);

-- The edit check of the necessary small school form: its schools against the
-- three necessary small school ADA forms of the district, year and period.
-- <@S_93_1_A> holds when the ADA forms together have as many school rows as
-- this form; <@S_93_2_A> when every school of the ADA forms has a row here.
-- Either failing is an error on line A-1.
INSERT INTO TABLE_EC (Table_Name, Field_Name, page_no, line_no, column_no, Check_Order, Error_Check,
                      Param1, Param2, Param3, Param4, Param5, Param6, Param7, Param8, Error_Msg_No)
VALUES
    ('DistSchlLimitK12', 'NumberOfTeacher', 93, 1, 'A', 1, 'Boolean_Formula_True_Special_Error', NULL, NULL, NULL, NULL, NULL, '<@S_93_2_A>', NULL, NULL, 9301),
    ('DistSchlLimitK12', 'NumberOfTeacher', 93, 1, 'A', 2, 'Boolean_Formula_True_Special_Error', NULL, NULL, NULL, NULL, NULL, '<@S_93_1_A>', NULL, NULL, 9302);

INSERT INTO ERROR_MSGS (Error_Msg_No, ERROR_MSG, Remedy)
VALUES
    (9301, 'School list should not be different', NULL),
    (9302, 'Same number of schools should be added again', NULL);
