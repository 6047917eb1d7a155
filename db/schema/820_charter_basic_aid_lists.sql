-- The levels of the charter basic aid summaries, from the charter basic aid
-- form's rows: the counties, the districts of the charter schools, the counties
-- of residence of a district's charter pupils, and the charter pupils' ADA by
-- district of residence (csresDist1 for the county office's summary, csresDist
-- for a district's; both deliver every row, the summaries filter them). Rows
-- come ordered by id within their level.
CREATE VIEW CS_County AS
SELECT DISTINCT b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID, l.COUNTY_NAME
FROM CS_BA b
LEFT JOIN OVM_LEAS l ON l.FISCAL_YEAR = b.FISCAL_YEAR AND l.COUNTY_ID = b.COUNTY_ID
    AND l.LEA_TYPE = 2 AND l.SCHOOL_ID = 0
ORDER BY b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID;

CREATE VIEW Cs_District AS
SELECT DISTINCT b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID, b.SCHOOL_DISTRICT_ID, l.SCHOOL_DISTRICT_NAME
FROM CS_BA b
LEFT JOIN OVM_LEAS l ON l.FISCAL_YEAR = b.FISCAL_YEAR AND l.COUNTY_ID = b.COUNTY_ID
    AND l.SCHOOL_DISTRICT_ID = b.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = 0
ORDER BY b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID, b.SCHOOL_DISTRICT_ID;

CREATE VIEW cs_ResCounty AS
SELECT b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID, b.SCHOOL_DISTRICT_ID, b.RES_COUNTY_ID,
       MAX(b.RES_COUNTY_NAME) AS RES_COUNTY_NAME
FROM CS_BA b
GROUP BY b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID, b.SCHOOL_DISTRICT_ID, b.RES_COUNTY_ID
ORDER BY b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID, b.SCHOOL_DISTRICT_ID, b.RES_COUNTY_ID;

CREATE VIEW csresDist1 AS
SELECT b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID, b.SCHOOL_DISTRICT_ID, b.RES_COUNTY_ID,
       b.RES_SCHOOL_DISTRICT_ID, b.RES_SCHOOL_DISTRICT_NAME, b.ADA_TOT, b.ClassADA, b.SCHOOL_ID
FROM CS_BA b
ORDER BY b.FISCAL_YEAR, b.PERIOD_ID, b.COUNTY_ID, b.SCHOOL_DISTRICT_ID, b.RES_COUNTY_ID,
         b.RES_SCHOOL_DISTRICT_ID, b.SCHOOL_ID;

CREATE VIEW csresDist AS
SELECT * FROM csresDist1;
