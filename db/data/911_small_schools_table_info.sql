-- The cell maps of the three necessary small school forms (one row per
-- school: the page holds one school's lines) and of the class size penalty
-- form (form 24: lines A-1 to A-3 of a class size row, B-1 and B-2 of the
-- grades 4-8 row). Nothing on these forms is computed, so no row carries a
-- formula.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('BRL_SD_NSES_ADA', 'NumberOfTeacher', 111, 1, 'A', 'A-1', 'Number of FTE Certificated Teachers', NULL, 1),
    ('BRL_SD_NSES_ADA', 'ELEM_ADA_GRADEK8', 111, 2, 'A', 'A-2', 'Elementary ADA', NULL, 2),
    ('BRL_SD_NSHS_ADA', 'NumberOfTeacher', 112, 1, 'A', 'A-1', 'Number of FTE Certificated Employees', NULL, 1),
    ('BRL_SD_NSHS_ADA', 'HIGH_ADA_GRADE9TO12', 112, 2, 'A', 'A-2', 'High School ADA', NULL, 2),
    ('BRL_SD_NSCHS_ADA', 'DATERAPPROVED', 110, 1, 'A', 'A-1', 'Date Approved', NULL, 1),
    ('BRL_SD_NSCHS_ADA', 'NumberOfTeacher', 110, 2, 'A', 'A-2', 'Number of FTE Certificated Employees', NULL, 2),
    ('BRL_SD_NSCHS_ADA', 'HIGH_ADA', 110, 3, 'A', 'A-3', 'High School Continuation Education ADA', NULL, 3),
    ('BRL_SD_CSP_NEW', 'AVG_CLASS_ENROLL_SIZE', 24, 1, 'A', 'A-1', 'Average Class Enrollment Size', NULL, 1),
    ('BRL_SD_CSP_NEW', 'NO_CLASSES_SIZE', 24, 2, 'A', 'A-2', 'Number of Classes of this Size', NULL, 2),
    ('BRL_SD_CSP_NEW', 'FRACTION_IN_SESSION', 24, 3, 'A', 'A-3', 'Fraction of period in session', NULL, 3),
    ('BRL_SD_CSP_NEW', 'AVG_CLASS_ENROLL_SIZE', 24, 4, 'B', 'B-1', 'Total number of pupils enrolled', NULL, 4),
    ('BRL_SD_CSP_NEW', 'FRACTION_IN_SESSION', 24, 5, 'B', 'B-2', 'Total number of full-time equivalent classroom teachers', NULL, 5);
