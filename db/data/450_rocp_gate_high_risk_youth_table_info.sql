-- The cell maps of the ROC/P, GATE and high-risk youth forms: one row per box.
-- Form 94 (RocpDistrict) has its one value without a line number, form 95
-- (RocpSchool) lines A-1 to A-4, form 27 (Gate) line A-1, form 28
-- (HighRiskYouth) A-1 to A-5 and B-1 to B-5 numbered through the form as 1 to
-- 10. Nothing on these forms is computed, so no row carries a formula.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('RocpDistrict', 'AllocatedADA', 94, 1, 'A', '', 'Allocated ADA', NULL, 1),
    ('RocpSchool', 'PriorYearConcurrentlyEnrolledAnnualROCP', 95, 1, 'A', 'A-1',
     'Prior Year concurrently enrolled annual ROC/P ADA in the small high school (First Year Applicant Only)', NULL, 1),
    ('RocpSchool', 'TotalGrades9to12ADASmallHighSchool', 95, 2, 'A', 'A-2',
     'Total Grades 9 - 12  ADA in the small high school', NULL, 2),
    ('RocpSchool', 'ConcurrentlyEnrolledAnnualROCPADASmallHighSchool', 95, 3, 'A', 'A-3',
     'Concurrently enrolled ROC/P ADA in the small high school', NULL, 3),
    ('RocpSchool', 'NumberROCPCertifiedEmployeesSmallHighSchool', 95, 4, 'A', 'A-4',
     'Number of ROC/P Full-time equivalent certificated employees at the small high school', NULL, 4),
    ('Gate', 'GateParticipation', 27, 1, 'A', 'A-1',
     'By checking the box at A-1, the submitting LEA hereby certifies that its GATE plan has been approved by the State Board of Education and it is participating in the GATE program consistent with the approved plan',
     NULL, 1),
    ('HighRiskYouth', 'NumberOfSchDaysFT', 28, 1, 'A', 'A-1', 'Maximum number of instructional days/year', NULL, 1),
    ('HighRiskYouth', 'SuppAcademicHoursFT', 28, 2, 'A', 'A-2', 'Number of Supplemental Academic Hours', NULL, 2),
    ('HighRiskYouth', 'NonAcademicHoursInsDaysFT', 28, 3, 'A', 'A-3',
     'Number of Non-academic Supervised Activity Hours on instructional days', NULL, 3),
    ('HighRiskYouth', 'NonAcademicHoursNonInsDaysFT', 28, 4, 'A', 'A-4',
     'Number of Non-academic Supervised Activity Hours on non-instructional days', NULL, 4),
    ('HighRiskYouth', 'DaysOfEnrollmentFT', 28, 5, 'A', 'A-5', 'Total Student Days of Enrollment', NULL, 5),
    ('HighRiskYouth', 'NumberOfSchDaysTY', 28, 6, 'A', 'B-1', 'Maximum number of instructional days/year', NULL, 6),
    ('HighRiskYouth', 'SuppAcademicHoursTY', 28, 7, 'A', 'B-2', 'Number of Supplemental Academic Hours', NULL, 7),
    ('HighRiskYouth', 'NonAcademicHoursInsDaysTY', 28, 8, 'A', 'B-3',
     'Number of Non-academic Supervised Activity Hours on instructional days', NULL, 8),
    ('HighRiskYouth', 'NonAcademicHoursNonInsDaysTY', 28, 9, 'A', 'B-4',
     'Number of Non-academic Supervised Activity Hours on non-instructional days', NULL, 9),
    ('HighRiskYouth', 'DaysOfEnrollmentTY', 28, 10, 'A', 'B-5', 'Total Student Days of Enrollment', NULL, 10);
