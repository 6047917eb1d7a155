-- DEMO DATA for the revenue-limit and AB 602 batches: the cells of the AB 602
-- worksheet of the demo SELPA AU (99301), and the county's extraordinary cost
-- pool claims of 2002 P-1. The figures are invented.
-- The worksheet's cells: the inputs the AB 602 window writes, and formulas only
-- where the printed caption names a total of listed lines (A-8 the total of the
-- prior year state estimates A-1 to A-7, A-16 the total of the deductions A-13
-- to A-15, A-66 the NSS and the other PS/RS apportionment, A-80 the subtotal of
-- A-76 to A-79, A-85 that subtotal with A-81 to A-84). No other line's
-- arithmetic is known, so no other line is computed.
INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No, line_name, caption, CT_Fields, LINE_ORDER)
VALUES
    ('AB602', 'A1', 87, 1, 'A', 'A-1', 'Base', NULL, 1),
    ('AB602', 'A2', 87, 2, 'A', 'A-2', 'Mandate', NULL, 2),
    ('AB602', 'A3', 87, 3, 'A', 'A-3', 'COLA', NULL, 3),
    ('AB602', 'A4', 87, 4, 'A', 'A-4', 'Equalization Apportionment', NULL, 4),
    ('AB602', 'A5', 87, 5, 'A', 'A-5', 'Growth or Declining ADA Adjustment', NULL, 5),
    ('AB602', 'A6', 87, 6, 'A', 'A-6', 'Vivoveduvo to Base Rate', NULL, 6),
    ('AB602', 'A7', 87, 7, 'A', 'A-7', 'Supplementary Equalization', NULL, 7),
    ('AB602', 'A61', 87, 61, 'A', 'A-61', 'NSS PS/RS Apportionment', NULL, 61),
    ('AB602', 'A65', 87, 65, 'A', 'A-65', 'PS/RS Apportionment', NULL, 65),
    ('AB602', 'A76', 87, 76, 'A', 'A-76', 'Base', NULL, 76),
    ('AB602', 'A77', 87, 77, 'A', 'A-77', 'COLA', NULL, 77),
    ('AB602', 'A78', 87, 78, 'A', 'A-78', 'Growth or Declining', NULL, 78),
    ('AB602', 'A79', 87, 79, 'A', 'A-79', 'SDA', NULL, 79),
    ('AB602', 'A81', 87, 81, 'A', 'A-81', 'Total PS/RS', NULL, 81),
    ('AB602', 'A82', 87, 82, 'A', 'A-82', 'Low Incidence Materials and Equipment', NULL, 82),
    ('AB602', 'A83', 87, 83, 'A', 'A-83', 'NPS/LCI', NULL, 83),
    ('AB602', 'A84', 87, 84, 'A', 'A-84', 'NPS ECP', NULL, 84),
    ('AB602', 'A8', 87, 8, 'A', 'A-8', 'Total',
     '87:1:A + 87:2:A + 87:3:A + 87:4:A + 87:5:A + 87:6:A + 87:7:A', 8),
    ('AB602', 'A13', 87, 13, 'A', 'A-13', 'Local Special Education Property Taxes', NULL, 13),
    ('AB602', 'A14', 87, 14, 'A', 'A-14', 'K-12 Part B, Federal IDEA, PL 94-142, Local Assistance Grants', NULL, 14),
    ('AB602', 'A15', 87, 15, 'A', 'A-15', 'Excess ERAF', NULL, 15),
    ('AB602', 'A16', 87, 16, 'A', 'A-16', 'Total Deductions', '87:13:A + 87:14:A + 87:15:A', 16),
    ('AB602', 'A18', 87, 18, 'A', 'A-18', 'Base Proration Factor', NULL, 18),
    ('AB602', 'A27', 87, 27, 'A', 'A-27', 'ADA', NULL, 27),
    ('AB602', 'A40', 87, 40, 'A', 'A-40', 'Growth Proration Factor', NULL, 40),
    ('AB602', 'A66', 87, 66, 'A', 'A-66', 'Total PS/RS Apportionment', '87:61:A + 87:65:A', 66),
    ('AB602', 'A80', 87, 80, 'A', 'A-80', 'SubTotal', '87:76:A + 87:77:A + 87:78:A + 87:79:A', 80),
    ('AB602', 'A85', 87, 85, 'A', 'A-85', 'Total Apportionment',
     '87:80:A + 87:81:A + 87:82:A + 87:83:A + 87:84:A', 85);

-- The claims, as the cost pool window stores them for Maple Run and Willowbend
-- (both listed under the demo SELPA): the school as the NPS directory holds it
-- (db/data/650_demo_nps_directories.sql), not added by a user, the SELPA
-- location the district's AU_COUNTY (99), both dates as the date boxes store
-- them (M/d/yyyy). The thresholds and the excess are the county batch's.
INSERT INTO SeCostPool (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SelpaLocation,
    LicenseNumber, Name, Address, City, State, Zip, UserAdded, StudentBirthDate, StudentPlacementDate,
    CASEMISStudentID, TotalNonPubSinglePlace)
VALUES
    (99201, 99, 0, 2002, 1, 99, '990000103', 'High Desert Therapeutic School', '7 Mesa Drive', 'Sagebrush', 'NV',
     '89999', 0, '3/14/1991', '9/3/2001', 4410217, 84250),
    (99203, 99, 0, 2002, 1, 99, '990000104', 'Bayside Day School', '15 Pier Street', 'Demo City', NULL,
     '99503', 0, '11/2/1993', '1/15/2002', 5102384, 61800);
