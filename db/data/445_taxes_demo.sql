-- DEMO DATA. The demo county office's property taxes and miscellaneous funds of
-- P-2 2002-03 (forms 29 and 30, the LEAs of db/data/900_demo_county.sql): a
-- County row for the county office itself and District rows for Maple Run and
-- Willowbend, and miscellaneous funds for Maple Run. P-1 is left empty for trying
-- Add New, and Tools > Copy P-1 to P-2 then replaces the P-2 rows of the same
-- residence and type. The figures are made up, Total is what the calculation
-- gives and the database builder works out each row's
-- CERT_KEY and the forms' status rows.
INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID,
    RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Unsecured, HOX, Subventions, DistributionTimberYieldTax,
    DistributionPriorYearTax, ReleasePriorYearTaxImpound, SupplementalTax, EducationalRevenueAugmentationFund,
    PriorYearRestrictedMonie, Total, CollegeERAF, EstExcessERAF, ResCountyName, ResSchoolDistName,
    ResDistrictType, CERT_KEY)
VALUES
    (99, 10991, 2002, 2, 0, 99, 10991, 0, 1850000, 92000, 21500, 14000, 0, 6500, 0, 38000, 125000, 0,
     2147000, 18000, 4500, 'Demo County', 'Demo County Office of Education', 'UNIFIED', NULL),
    (99, 10991, 2002, 2, 0, 99, 99201, 1, 942000, 41000, 9800, 3200, 1500, 2100, 0, 12500, 56000, 0,
     1068100, 0, 0, 'Demo County', 'Maple Run Elementary School District', 'ELEMENTARY', NULL),
    (99, 10991, 2002, 2, 0, 99, 99203, 1, 2410000, 118000, 27400, 8800, 0, 5200, 1200, 41000, 143000, 0,
     2754600, 0, 0, 'Demo County', 'Willowbend Unified School District', 'UNIFIED', NULL);

INSERT INTO TaxMisc (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID,
    RES_SCHOOL_DISTRICT_ID, RoyaltiesBonuses, FederalStateCountyLieuofTaxe, Total, ResCountyName,
    ResSchoolDistName, ResDistrictType, CERT_KEY)
VALUES
    (99, 10991, 2002, 2, 0, 99, 99201, 4200, 1850, 6050, 'Demo County', 'Maple Run Elementary School District',
     'ELEMENTARY', NULL);

-- The demo county is its own tax partner too: its county office's County rows
-- and its districts' District rows name the demo county itself.
INSERT INTO taxcoe (county_id, loc_county_id, county_name) VALUES (99, 99, 'Demo County');
INSERT INTO taxcoe1 (county_id, loc_county_id, county_name) VALUES (99, 99, 'Demo County');
INSERT INTO taxsd2 (county_id, loc_county_id, county_name) VALUES (99, 99, 'Demo County');
