-- The sources of the forms status report. CHECKLIST: every open LEA of the
-- directory (the county office, districts, schools, SELPAs and ROC/Ps) with
-- each of its form status rows (FORM_NO and the record count NUM_RECORD), and
-- for every LEA one more row whose PERIOD_ID, FORM_NO and NUM_RECORD are Null,
-- so that the LEA has its line in every period, with or without status rows.
-- SCHOOL_DISTRICT_NAME is the name of the LEA's district as its district row
-- gives it, so that a school (a county-operated charter too) is listed under
-- its district. cs_ba_charter_fill_by_dist is the LEA's flag that its district
-- fills its charter basic aid form (0 when not set).
-- STATUS: the form status rows.
CREATE VIEW CHECKLIST AS
SELECT l.FISCAL_YEAR, s.PERIOD_ID, l.COUNTY_ID, l.SCHOOL_DISTRICT_ID, l.SCHOOL_ID,
       COALESCE(d.SCHOOL_DISTRICT_NAME, l.SCHOOL_DISTRICT_NAME) AS SCHOOL_DISTRICT_NAME,
       COALESCE(l.SCHOOL_NAME, l.SCHOOL_DISTRICT_NAME) AS SCHOOL_NAME, s.FORM_NO, s.NUM_RECORD,
       IFNULL(l.CS_BA_CHARTER_FILL_BY_DIST, 0) AS cs_ba_charter_fill_by_dist
FROM OVM_LEAS l
LEFT JOIN OVM_LEAS d ON d.FISCAL_YEAR = l.FISCAL_YEAR AND d.COUNTY_ID = l.COUNTY_ID
    AND d.SCHOOL_DISTRICT_ID = l.SCHOOL_DISTRICT_ID AND d.SCHOOL_ID = 0
JOIN (SELECT FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PERIOD_ID, FORM_NO, NUM_RECORD
      FROM LEA_FORMS_STATUS
      UNION ALL
      SELECT FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, NULL, NULL, NULL
      FROM OVM_LEAS) s
    ON s.FISCAL_YEAR = l.FISCAL_YEAR AND s.COUNTY_ID = l.COUNTY_ID
    AND s.SCHOOL_DISTRICT_ID = l.SCHOOL_DISTRICT_ID AND s.SCHOOL_ID = l.SCHOOL_ID
WHERE l.STAT_TYPE = 'OPEN';

CREATE VIEW STATUS AS
SELECT s.FORM_NO, s.county_id, s.SCHOOL_DISTRICT_ID, s.school_id, s.fiscal_year, s.period_id,
       s.NUM_RECORD, s.NUM_ERROR, s.NUM_WARNING, s.CERTIFICATE_NUMBER, s.LAST_MODIFIED_DATE
FROM LEA_FORMS_STATUS s;
