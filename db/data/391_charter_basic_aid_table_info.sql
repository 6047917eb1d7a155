-- The cell maps of the charter basic aid form (form 50, table CS_BA: A-1 the
-- ADA total, A-2 the classroom-based ADA included in it) and of the charter
-- meal and English-learner counts (form 42, table EDS_CS), one row per box in
-- column A. Both forms are entered; no cell carries a formula.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('CS_BA', 'ADA_TOT', 50, 1, 'A', 'A-1', 'ADA Total', NULL, 1),
    ('CS_BA', 'ClassADA', 50, 2, 'A', 'A-2', 'Classroom-based ADA included in line A-1', NULL, 2),
    ('EDS_CS', 'PUPIL_FREE_MEAL', 42, 1, 'A', 'A-1',
     'Pupils who are eligible for free and reduced price meals pursuant to federal eligibility criteria', NULL, 1),
    ('EDS_CS', 'ENGLISH_LEARNERS', 42, 2, 'A', 'A-2',
     'English Language Learners. Children who do not speak English or whose natural language is not English and who are not able to perform ordinary classroom work in English',
     NULL, 2);
