-- DEMO DATA. The demo SELPA's NPS/LCI placements of 2002-03 P-1: two nonpublic
-- schools and one nonpublic agency, each with an institution of the demo
-- directories (SELPA location 99, the county of its administrative unit).
INSERT INTO SeNpsLci (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, PERIOD_ID, FISCAL_YEAR, NpsNpaTypeID, SelpaLocation,
                      Code, LCILicenseNumber, Name, UserAddedNpsNpa, LCIName, LCIAddress, LCICity, LCIState, LCIZip,
                      UserAddedLci, ADA, TuitionCosts, PupilCount, RelatedCosts)
VALUES
    (99301, 99, 0, 1, 2002, 0, 99, '990000101', '990000301', 'Lakeshore Learning Center', 0,
     'Willow Creek Group Home', '310 Creek Lane', 'Willowbend', 'CA', '99504', 0, 3.25, 48750, 2, 3100),
    (99301, 99, 0, 1, 2002, 0, 99, '990000102', '990000302', 'Oakridge Academy for Exceptional Children', 0,
     'Hillside Children''s Residence', '88 Hillside Avenue', 'Ridgecrest', 'CA', '99505', 0, 1.5, 22400, 1, 950),
    (99301, 99, 0, 1, 2002, 1, 99, '990000202', '990000303', 'Summit Behavioral Associates', 0,
     'Cedar House Foster Family Agency', '5 Cedar Court', 'Demo City', 'CA', '99501', 0, 0, 0, 4, 5200);
