-- DEMO DATA. The charter basic aid form (form 50, table CS_BA) and the charter
-- meal and English-learner counts (form 42, table EDS_CS) of Brightpath
-- Charter Academy (99203/9900011, the charter school of Willowbend Unified in
-- the invented demo county 99 of db/data/900_demo_county.sql), P-1 of
-- 2002-03. Its pupils reside in Maple Run Elementary (99201), the one open
-- district of the demo county that is neither basic aid nor the school's own
-- (the only district the add-record dialog offers); its classroom-based ADA
-- lies within its ADA total. P-2 is left empty, for adding the row with Add
-- New. Every figure is made up; the database builder works
-- out each row's CERT_KEY and the forms' status rows.
INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
    RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, ADA_TOT, ClassADA, CERT_KEY)
VALUES
    (2002, 1, 99, 99203, 9900011, 99, 99201, 'Demo County', 'Maple Run Elementary School District', 12.5, 10.25, NULL);

INSERT INTO EDS_CS (FISCAL_YEAR, SCHOOL_DISTRICT_ID, COUNTY_ID, PERIOD_ID, SCHOOL_ID, PUPIL_FREE_MEAL,
    ENGLISH_LEARNERS, CERT_KEY)
VALUES
    (2002, 99203, 99, 1, 9900011, 142, 37, NULL);
