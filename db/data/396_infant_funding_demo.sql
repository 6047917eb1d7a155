-- DEMO DATA. The SELPA parameters of the demo SELPA (99301) for 2002: the
-- infant units it has available, the sums of its members' allocations. A new
-- infant funding row of the SELPA starts from them.
INSERT OR IGNORE INTO LeaSelpaParams (AU_county, county_id, school_district_id, school_id, fiscal_year,
    SchoolDistrictName, SELPA_DistrictRegion, SELPA_AURegion,
    InAllocSDC1, InAllocSDC2, InAllocRs, InAllocDIS, InAllocTotal)
VALUES
    (99, 99, 99301, 0, 2002, 'Demo County SELPA', '9901', '9901', 8.5, 6.0, 2.0, 9.0, 25.5);
