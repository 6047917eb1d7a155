-- DEMO DATA. SELPA parameters of fiscal year 2002 for the members of the demo
-- SELPA (region 9901, administrative unit in county 99): the county office and
-- the open districts. Allocations only where the district takes part in the
-- infant program; the rates and ratios are invented.
INSERT INTO LeaSelpaParams (AU_county, county_id, school_district_id, school_id, fiscal_year,
    SchoolDistrictName, SELPA_DistrictRegion, SELPA_AURegion,
    InAllocSDC1, InAllocSDC2, InAllocRs, InAllocDIS, InAllocTotal,
    SSR, NSSSR, SSSR, SDCrate, RSPrate, DISrate, Aiderate)
VALUES
    (99, 99, 10991, 0, 2002, 'Demo County Office of Education', '9910', '9901',
     1.5, 2.0, 0.0, 3.0, 6.5, 0.85, 0.6, 0.25, 21450.5, 7920.25, 4180.0, 15620.75),
    (99, 99, 99201, 0, 2002, 'Maple Run Elementary School District', '9911', '9901',
     2.5, 2.0, 0.5, 3.0, 8.0, 0.85, 0.6, 0.25, 21550.5, 7970.25, 4205.0, 15620.75),
    (99, 99, 99202, 0, 2002, 'Ridgecrest Union High School District', '9912', '9901',
     0, 0, 0, 0, 0, 0.85, 0.6, 0.25, 21650.5, 8020.25, 4230.0, 15620.75),
    (99, 99, 99203, 0, 2002, 'Willowbend Unified School District', '9913', '9901',
     4.5, 2.0, 1.5, 3.0, 11.0, 0.85, 0.6, 0.25, 21750.5, 8070.25, 4255.0, 15620.75);
