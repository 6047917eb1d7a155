-- DEMO DATA for the revenue-limit and AB 602 batches: the cells and a few
-- formulas of the AB 602 worksheet of the demo SELPA AU (99301), and the
-- county's extraordinary cost pool claims of 2002 P-1. The figures are invented.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('AB602', 'A13', 87, 13, 'A', 'A-13', 'Local special education property taxes', NULL, 13),
    ('AB602', 'A14', 87, 14, 'A', 'A-14', 'K-12 Part B, Federal IDEA local assistance grants', NULL, 14),
    ('AB602', 'A15', 87, 15, 'A', 'A-15', 'Excess ERAF', NULL, 15),
    ('AB602', 'A16', 87, 16, 'A', 'A-16', 'Total local and federal revenue', '87:13:A + 87:14:A + 87:15:A', 16),
    ('AB602', 'A18', 87, 18, 'A', 'A-18', 'Base proration factor', NULL, 18),
    ('AB602', 'A27', 87, 27, 'A', 'A-27', 'AB 602 ADA', NULL, 27),
    ('AB602', 'A28', 87, 28, 'A', 'A-28', 'AB 602 ADA at the base proration factor', '87:27:A * 87:18:A', 28),
    ('AB602', 'A40', 87, 40, 'A', 'A-40', 'Growth proration factor', NULL, 40);

INSERT INTO SeCostPool (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SelpaLocation,
    LicenseNumber, Name, TotalNonPubSinglePlace)
VALUES
    (99201, 99, 0, 2002, 1, 99301, 'LCI-4410', 'Oak Grove Residential School', 84250),
    (99203, 99, 0, 2002, 1, 99301, 'LCI-5102', 'Bayview Children''s Home', 61800);
