-- The sources of the forms status report. CHECKLIST: every open district and
-- school of the directory with each of its form status rows (FORM_NO and the
-- record count NUM_RECORD); an LEA without status rows has one row whose
-- PERIOD_ID, FORM_NO and NUM_RECORD are Null. cs_ba_charter_fill_by_dist is the
-- LEA's flag that its district fills its charter basic aid form (0 when not set).
-- STATUS: the form status rows.
CREATE VIEW CHECKLIST AS
SELECT l.FISCAL_YEAR, s.PERIOD_ID, l.COUNTY_ID, l.SCHOOL_DISTRICT_ID, l.SCHOOL_ID,
       l.SCHOOL_DISTRICT_NAME, l.SCHOOL_NAME, s.FORM_NO, s.NUM_RECORD,
       IFNULL(l.CS_BA_CHARTER_FILL_BY_DIST, 0) AS cs_ba_charter_fill_by_dist
FROM OVM_LEAS l
LEFT JOIN LEA_FORMS_STATUS s ON s.FISCAL_YEAR = l.FISCAL_YEAR AND s.COUNTY_ID = l.COUNTY_ID
    AND s.SCHOOL_DISTRICT_ID = l.SCHOOL_DISTRICT_ID AND s.SCHOOL_ID = l.SCHOOL_ID
WHERE l.STAT_TYPE = 'OPEN' AND l.LEA_TYPE IN (3, 4)
ORDER BY l.SCHOOL_DISTRICT_NAME, l.SCHOOL_ID, l.SCHOOL_NAME, s.PERIOD_ID, s.FORM_NO;

CREATE VIEW STATUS AS
SELECT s.FORM_NO, s.county_id, s.SCHOOL_DISTRICT_ID, s.school_id, s.fiscal_year, s.period_id,
       s.NUM_RECORD, s.NUM_ERROR, s.NUM_WARNING, s.CERTIFICATE_NUMBER, s.LAST_MODIFIED_DATE
FROM LEA_FORMS_STATUS s;
