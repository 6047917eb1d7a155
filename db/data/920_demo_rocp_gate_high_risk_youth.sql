-- DEMO DATA. The ROC/P, GATE and high-risk youth forms of the invented demo
-- county 99 (db/data/900_demo_county.sql). The figures are made up.
--
-- Ridgecrest Union High (99202) takes part in the small high school ROC/P
-- allowance of the Tri-Valley ROC/P (99601) as a district of ROC/P type 3: its
-- district user opens "ROC/P Small High Schools". Its row for Pine Flat High
-- stands in P-2, so P-1 starts empty for a first Add New.
UPDATE OVM_LEAS SET ROCP_SMALL = 1, ROCP_TYPE = 3
 WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99202 AND SCHOOL_ID = 0;

INSERT INTO RocpSchool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT, ROCPTYPE,
    ROPNAME, ROPDISTNAME, HIGHSCHOOL, PriorYearConcurrentlyEnrolledAnnualROCP, TotalGrades9to12ADASmallHighSchool,
    ConcurrentlyEnrolledAnnualROCPADASmallHighSchool, NumberROCPCertifiedEmployeesSmallHighSchool, CERT_KEY)
VALUES
    (2002, 2, 99, 99202, 9900016, 99601, 99202, 1, 'Tri-Valley Regional Occupational Program',
     'Ridgecrest Union High School District', 'Pine Flat High', 12.5, 286.4, 18.75, 1.5, NULL);

-- The county office's allocation of the ROC/P's ADA to a district it serves.
INSERT INTO RocpDistrict (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT,
    ROPNAME, ROPDISTNAME, AllocatedADA, EstimatedAnnualADA, CERT_KEY)
VALUES
    (2002, 1, 99, 10991, 0, 99601, 99202, 'Tri-Valley Regional Occupational Program',
     'Ridgecrest Union High School District', 40.25, NULL, NULL);

-- The county office's high-risk youth row (P-2).
INSERT INTO HighRiskYouth (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    NumberOfSchDaysFT, SuppAcademicHoursFT, NonAcademicHoursInsDaysFT, NonAcademicHoursNonInsDaysFT, DaysOfEnrollmentFT,
    NumberOfSchDaysTY, SuppAcademicHoursTY, NonAcademicHoursInsDaysTY, NonAcademicHoursNonInsDaysTY, DaysOfEnrollmentTY,
    CERT_KEY)
VALUES
    (2002, 2, 99, 10991, 0, 180, 420, 160, 40, 2150, 175, 310, 120, 25, 1640, NULL);

-- GATE (P-1): the county office's own row, which certifies its approved plan,
-- and a charter school of the county, Riverbend Court Charter, funded through
-- revenue limits. The build works out each row's CERT_KEY.
INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, GateParticipation, CERT_KEY)
VALUES
    (99, 10991, 2002, 1, 0, 1, NULL),
    (99, 10991, 2002, 1, 9900022, 0, NULL);
