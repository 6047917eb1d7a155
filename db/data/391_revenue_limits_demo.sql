-- DEMO DATA (P-1 of 2002-03, the invented demo county 99 of
-- db/data/900_demo_county.sql and the small schools of
-- db/data/380_small_schools_demo.sql). The necessary small school revenue
-- limit of Willowbend Unified (99203): one school of each type, the
-- continuation high school with its date of approval. The basic aid form of
-- Ridgecrest Union High (99202, the basic aid district) for two districts of
-- residence. The figures are made up; the database builder works out each
-- row's CERT_KEY and the forms' status rows.
INSERT INTO DistSchlLimitK12 (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, TYPE, SCHOOLNAME,
                              NumberOfTeacher, DaterApproved)
VALUES
    (99, 99203, 2002, 1, 9900031, 1, 'Fernhill Elementary', 2, NULL),
    (99, 99203, 2002, 1, 9900033, 2, 'Stony Ford High', 4, NULL),
    (99, 99203, 2002, 1, 9900017, 3, 'Willowbend Continuation High', 1, '2001-09-04 00:00:00');

INSERT INTO BasicAid (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                      RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName, ADA)
VALUES
    (2002, 1, 99, 99202, 0, 99, 99201, 'Demo County', 'Maple Run Elementary School District', 4512.37),
    (2002, 1, 99, 99202, 0, 99, 99203, 'Demo County', 'Willowbend Unified School District', 5120.05);
