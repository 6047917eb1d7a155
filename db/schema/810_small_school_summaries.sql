-- The necessary small school summaries: the saved schools of a district's
-- form with the school's name, the district's county name and district type,
-- ordered by school name.

-- Necessary small elementary schools.
CREATE VIEW BRL_SD_NSES_ADA_Summary AS
SELECT f.FISCAL_YEAR,
       f.PERIOD_ID,
       f.COUNTY_ID,
       f.SCHOOL_DISTRICT_ID,
       f.SCHOOL_ID,
       l.COUNTY_NAME AS county_name,
       l.SCHOOL_DISTRICT_NAME AS SCHOOL_DISTRICT_NAME,
       l.SCHOOL_NAME AS SCHOOL_NAME,
       l.DISTRICT_TYPE AS DISTRICT_TYPE,
       f.NumberOfTeacher,
       f.ELEM_ADA_GRADEK8,
       f.FundingModel
FROM BRL_SD_NSES_ADA f
LEFT JOIN OVM_LEAS l ON l.FISCAL_YEAR = f.FISCAL_YEAR AND l.COUNTY_ID = f.COUNTY_ID
    AND l.SCHOOL_DISTRICT_ID = f.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = f.SCHOOL_ID
ORDER BY SCHOOL_NAME;

-- Necessary small high schools.
CREATE VIEW BRL_SD_NSHS_ADA_Summary AS
SELECT f.FISCAL_YEAR,
       f.PERIOD_ID,
       f.COUNTY_ID,
       f.SCHOOL_DISTRICT_ID,
       f.SCHOOL_ID,
       l.COUNTY_NAME AS county_name,
       l.SCHOOL_DISTRICT_NAME AS SCHOOL_DISTRICT_NAME,
       l.SCHOOL_NAME AS SCHOOL_NAME,
       l.DISTRICT_TYPE AS DISTRICT_TYPE,
       f.NumberOfTeacher,
       f.HIGH_ADA_GRADE9TO12,
       f.FundingModel
FROM BRL_SD_NSHS_ADA f
LEFT JOIN OVM_LEAS l ON l.FISCAL_YEAR = f.FISCAL_YEAR AND l.COUNTY_ID = f.COUNTY_ID
    AND l.SCHOOL_DISTRICT_ID = f.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = f.SCHOOL_ID
ORDER BY SCHOOL_NAME;

-- Necessary small continuation high schools.
CREATE VIEW BRL_SD_NSCHS_ADA_Summary AS
SELECT f.FISCAL_YEAR,
       f.PERIOD_ID,
       f.COUNTY_ID,
       f.SCHOOL_DISTRICT_ID,
       f.SCHOOL_ID,
       l.COUNTY_NAME AS county_name,
       l.SCHOOL_DISTRICT_NAME AS SCHOOL_DISTRICT_NAME,
       l.SCHOOL_NAME AS SCHOOL_NAME,
       l.DISTRICT_TYPE AS DISTRICT_TYPE,
       f.DATERAPPROVED,
       f.NumberOfTeacher,
       f.HIGH_ADA
FROM BRL_SD_NSCHS_ADA f
LEFT JOIN OVM_LEAS l ON l.FISCAL_YEAR = f.FISCAL_YEAR AND l.COUNTY_ID = f.COUNTY_ID
    AND l.SCHOOL_DISTRICT_ID = f.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = f.SCHOOL_ID
ORDER BY SCHOOL_NAME;
