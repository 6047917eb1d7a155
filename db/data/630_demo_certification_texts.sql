-- DEMO DATA. Certification letter texts of the district attendance form: the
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
