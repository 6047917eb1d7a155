-- DEMO DATA. Property tax partners of the demo county 99 and an invented
-- neighbouring county 98 "Fernbrook County": the demo county office disburses
-- taxes to and receives taxes from county 98, and one Fernbrook district
-- shares taxes with the demo county's districts.
INSERT INTO taxcoe (county_id, loc_county_id, county_name) VALUES
    (99, 98, 'Fernbrook County');
INSERT INTO taxcoe1 (county_id, loc_county_id, county_name) VALUES
    (98, 99, 'Fernbrook County');
INSERT INTO taxsd2 (county_id, loc_county_id, county_name) VALUES
    (98, 99, 'Fernbrook County'),
    (99, 98, 'Demo County');
INSERT INTO taxsd (county_id, loc_county_id, county_name, SCHOOL_DISTRICT_ID, SCHOOL_DISTRICT_NAME) VALUES
    (98, 99, 'Fernbrook County', 98231, 'Fernbrook Valley Unified School District');
