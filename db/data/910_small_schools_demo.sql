-- DEMO DATA. The necessary small schools of the invented unified district
-- Willowbend (99203): a small elementary and a small high school (both
-- flagged for the small-school exception) beside its continuation school
-- (9900017), so that the three small-school forms and the class size penalty
-- form can be tried out at once. Names are made up.
INSERT INTO OVM_LEAS (
    FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE,
    STAT_TYPE, DISTRICT_TYPE, SCHL_TYPE, LOWEST_GRADE, HIGHEST_GRADE, CHARTER_ID, EXCEPTION_SD_SCH_2501)
VALUES
    (2002, 99, 99203, 9900031, 'Demo County', 'Willowbend Unified School District', 'Fernhill Elementary', 4,
     'OPEN', 'UNIFIED', 'ELEMENTARY', 0, 8, 'N', -1),
    (2002, 99, 99203, 9900032, 'Demo County', 'Willowbend Unified School District', 'Lark Meadow Elementary', 4,
     'OPEN', 'UNIFIED', 'MIDDLE', 0, 8, 'N', -1),
    (2002, 99, 99203, 9900033, 'Demo County', 'Willowbend Unified School District', 'Stony Ford High', 4,
     'OPEN', 'UNIFIED', 'HIGH SCHOOL', 9, 12, 'N', -1);

-- The district takes part in the necessary small school exception.
UPDATE OVM_LEAS SET EXCEPTION_SD_2501 = -1 WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0;

-- Their prior-year values: none that concern these schools.
INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP)
VALUES (2002, 1, 99, 99203, 9900031, 0), (2002, 1, 99, 99203, 9900032, 0), (2002, 1, 99, 99203, 9900033, 0);

