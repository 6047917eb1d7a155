-- DEMO DATA. A few invented nonpublic schools, nonpublic agencies and licensed
-- children's institutions: schools of the home state, one of another state and
-- one without a state; none added by a user.
INSERT INTO OvmNps (NpsCode, NpsName, NpsAddress, NpsCity, NpsState, NpsZip, UserAdded) VALUES
    ('990000101', 'Lakeshore Learning Center', '100 Harbor Way', 'Demo City', 'CA', '99501', 0),
    ('990000102', 'Oakridge Academy for Exceptional Children', '42 Quarry Road', 'Maple Run', 'CA', '99502', 0),
    ('990000103', 'High Desert Therapeutic School', '7 Mesa Drive', 'Sagebrush', 'NV', '89999', 0),
    ('990000104', 'Bayside Day School', '15 Pier Street', 'Demo City', NULL, '99503', 0);
INSERT INTO OvmNpa (NpaCode, NpaName, UserAdded) VALUES
    ('990000201', 'Clearwater Speech and Language Services', 0),
    ('990000202', 'Summit Behavioral Associates', 0),
    ('990000203', 'Northwind Occupational Therapy Group', 0);
INSERT INTO OvmLci (LciLicenseNumber, LciName, LciAddress, LciCity, LciState, LciZip, UserAdded) VALUES
    ('990000301', 'Willow Creek Group Home', '310 Creek Lane', 'Willowbend', 'CA', '99504', 0),
    ('990000302', 'Hillside Children''s Residence', '88 Hillside Avenue', 'Ridgecrest', 'CA', '99505', 0),
    ('990000303', 'Cedar House Foster Family Agency', '5 Cedar Court', 'Demo City', 'CA', '99501', 0);
