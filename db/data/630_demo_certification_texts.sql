-- DEMO DATA. Certification letter texts of every form that an LEA enters and
-- certifies (a 'Y' in the catalog's COE, SCHD, CHARTER or SELPA column): the
-- text for a county office (SNO 2) and for any other LEA (SNO 1). The wording
-- is invented; a real installation ships the state's texts.
INSERT INTO TRUV_FORM_GROUP_CERT (FORM_GROUP, SNO, FORM_TITLE1, CERT_CONTENT) VALUES
    ('ATT_SD', 1, 'Certification of School District Attendance',
     'I certify that the attendance reported on this form was taken and recorded as the law '
     || 'requires, that it is supported by the records of the district, and that the records '
     || 'will be kept for audit.'),
    ('ATT_SD', 2, 'Certification of School District Attendance by the County Office',
     'I certify that the attendance reports of the districts of this county were received, '
     || 'reviewed for completeness, and forwarded as the districts certified them.');

-- The other forms' letters say the same, naming the form's own program and
-- the local educational agency that keeps it.
INSERT INTO TRUV_FORM_GROUP_CERT (FORM_GROUP, SNO, FORM_TITLE1, CERT_CONTENT)
SELECT FORM_NAME, 1, 'Certification of ' || FORM_DISPLAY_NAME,
       'I certify that the ' || FORM_DISPLAY_NAME || ' data reported on this form were taken and '
       || 'recorded as the law requires, that they are supported by the records of the local '
       || 'educational agency, and that the records will be kept for audit.'
FROM QTV_TRUV_FORMS
WHERE FORM_NAME <> 'ATT_SD'
  AND 'Y' IN (UPPER(IFNULL(COE, '')), UPPER(IFNULL(SCHD, '')), UPPER(IFNULL(CHARTER, '')), UPPER(IFNULL(SELPA, '')))
UNION ALL
SELECT FORM_NAME, 2, 'Certification of ' || FORM_DISPLAY_NAME || ' by the County Office',
       'I certify that the ' || FORM_DISPLAY_NAME || ' reports of the local educational agencies '
       || 'of this county were received, reviewed for completeness, and forwarded as the agencies '
       || 'certified them.'
FROM QTV_TRUV_FORMS
WHERE FORM_NAME <> 'ATT_SD'
  AND 'Y' IN (UPPER(IFNULL(COE, '')), UPPER(IFNULL(SCHD, '')), UPPER(IFNULL(CHARTER, '')), UPPER(IFNULL(SELPA, '')));
