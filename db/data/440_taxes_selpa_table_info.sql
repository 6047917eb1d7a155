-- The cell maps of the property tax form (form 29, table Tax, lines A-1 to
-- A-13), the miscellaneous funds form (form 30, table TaxMisc, A-1 to A-3), the
-- SELPA ADA allocation (form 88, table SelpaADAAlloc, A-1 to A-5) and the
-- special education tax allocation (form 89, table SpEdTaxAlloc, A-1), one row
-- per box, all in column A. Totals are computed on save, so no row carries a
-- formula.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('Tax', 'Secured', 29, 1, 'A', 'A-1', 'Secured', NULL, 1),
    ('Tax', 'Unsecured', 29, 2, 'A', 'A-2', 'Unsecured', NULL, 2),
    ('Tax', 'HOX', 29, 3, 'A', 'A-3', 'HOX Subventions', NULL, 3),
    ('Tax', 'Subventions', 29, 4, 'A', 'A-4', 'Misc. Taxes/Other Appropriate Local Revenues or Subventions', NULL, 4),
    ('Tax', 'DistributionTimberYieldTax', 29, 5, 'A', 'A-5', 'Distribution of Timber Yield Taxes', NULL, 5),
    ('Tax', 'DistributionPriorYearTax', 29, 6, 'A', 'A-6', 'Distribution of Prior Year Taxes', NULL, 6),
    ('Tax', 'ReleasePriorYearTaxImpound', 29, 7, 'A', 'A-7', 'Release of Prior Year Tax Impounds [E.C.14240]', NULL, 7),
    ('Tax', 'SupplementalTax', 29, 8, 'A', 'A-8', 'Supplemental Taxes from Increased Assessment Revenue and Tax Code 75.70-75.72', NULL, 8),
    ('Tax', 'EducationalRevenueAugmentationFund', 29, 9, 'A', 'A-9', 'Educational Revenue Augmentation Fund', NULL, 9),
    ('Tax', 'PriorYearRestrictedMonie', 29, 10, 'A', 'A-10', 'Prior Year Restricted Monies [E.C.2558 (e)]', NULL, 10),
    ('Tax', 'Total', 29, 11, 'A', 'A-11', 'Total', NULL, 11),
    ('Tax', 'CollegeERAF', 29, 12, 'A', 'A-12', 'College Districts ERAF', NULL, 12),
    ('Tax', 'EstExcessERAF', 29, 13, 'A', 'A-13', 'Estimated Excess ERAF', NULL, 13),
    ('TaxMisc', 'RoyaltiesBonuses', 30, 1, 'A', 'A-1', 'Royalties and Bonuses', NULL, 1),
    ('TaxMisc', 'FederalStateCountyLieuofTaxe', 30, 2, 'A', 'A-2', 'Federal, State, County, or Local Payments in Lieu of Taxes', NULL, 2),
    ('TaxMisc', 'Total', 30, 3, 'A', 'A-3', 'Total', NULL, 3),
    ('SelpaADAAlloc', 'AttCOE', 88, 1, 'A', 'A-1', 'Attendance COE', NULL, 1),
    ('SelpaADAAlloc', 'AttCOEOP', 88, 2, 'A', 'A-2', 'Attendance County Operated Programs COE', NULL, 2),
    ('SelpaADAAlloc', 'DistADA', 88, 3, 'A', 'A-3', 'Attendance COE allocated to this SELPA', NULL, 3),
    ('SelpaADAAlloc', 'ADAAdjust', 88, 4, 'A', 'A-4', 'Attendance County Operated COE allocated to this SELPA', NULL, 4),
    ('SelpaADAAlloc', 'Total', 88, 5, 'A', 'A-5', 'Total', NULL, 5),
    ('SpEdTaxAlloc', 'TaxPer', 89, 1, 'A', 'A-1', 'Percentage of Tax Allocation', NULL, 1);
