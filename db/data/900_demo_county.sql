-- DEMO DATA. An invented county so that a fresh build can be logged on to and
-- tried out at once. Every name, code, phone number and address below is made
-- up; none stands for a real county, agency or person. A real installation
-- replaces these rows through the reference update.
--
-- The ids follow the state's conventions that the program tests: a county
-- office's district id begins with "10" (no other district's does), district
-- ids have five digits, school ids seven.
--
-- County 99 "Demo County", fiscal year 2002 (2002-03):
--   10991          Demo County Office of Education       county office (LEA type 2)
--   99201          Maple Run Elementary SD               elementary district (type 3)
--   99202          Ridgecrest Union High SD              high school district, basic aid; a
--                                                        basic-aid district of choice that
--                                                        also reports supplemental attendance
--   99203          Willowbend Unified SD                 unified district; takes part in the
--                                                        county office's adult education
--   99204          Old Quarry Elementary SD              closed (STAT_TYPE 'CLOSED')
--   99301          Demo County SELPA                     SELPA administrative unit (type 5);
--                                                        its region 9901 ties the county
--                                                        office and the open districts to it
--   99601          Tri-Valley Regional Occupational Program   ROC/P (type 6) of the county
--                                                        office; Ridgecrest, Willowbend and
--                                                        Pine Flat High are served by it
--   Schools (type 4), by district:
--   99203/9900011  Brightpath Charter Academy            charter type 2, direct funded (D)
--   99201/9900013  Harbor Lights Charter School          charter type 3, locally funded (L)
--   99202/9900014  Summit Ridge Charter High             charter type 4, direct funded; the
--                                                        district fills its basic aid form
--   99203/9900015  Northstar Independent Charter         charter type 6, not direct funded (N)
--   10991/9900021  Demo County Community Charter         county-operated charter, type 1
--   10991/9900022  Riverbend Court Charter               county-operated charter, type 5
--   99201/9900012  Cedar Hollow Elementary               necessary small elementary school
--   99202/9900016  Pine Flat High                        necessary small high school
--   99203/9900017  Willowbend Continuation High          continuation school
--
-- The SELPA's infant allocations go to the county office, Maple Run and
-- Willowbend (AllocationProgram -1); Ridgecrest takes no part.

INSERT INTO OVM_LEAS (
    FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE,
    STAT_TYPE, DISTRICT_TYPE, SCHL_TYPE, LOWEST_GRADE, HIGHEST_GRADE, CHARTER_ID, CHARTER_TYPE, CharterFundingType,
    CS_BA_CHARTER_FILL_BY_DIST, IS_BASIC_AID, is_basic_aid_CHOICE, SMALL_DISTRICT, AllCharterDistrict, ROCP, ROCP_TYPE, ROCP_SMALL,
    ExceptionAttCoe, EXCEPTION_ATT_SUPP, EXCEPTION_ATT_SUPP_LIST, EXCEPTION_SD_2501, EXCEPTION_SD_SCH_2501, ExceptionERAF, ExceptionSplRLAdj, AdultEdCOEParticipation,
    HighRiskYouth, selpaTax, selpaada, taxSlpExp, InfantProgram, NSSelpa, SELPA_AU_REGION, SELPA_DISTRICTREGION,
    AU_COUNTY, SELECTED, PY_LEA_CORRECTED, AllocationProgram)
VALUES
    -- county office
    (2002, 99, 10991, 0,
     'Demo County', 'Demo County Office of Education', 'Demo County Office of Education', 2, 'OPEN', 'UNIFIED', NULL, 0,
     12, 'N', 0, NULL, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, -1, 0,
     0, 0, 0, 0, -1, -1, -1, 0,
     0, 0, '9901', '9910', 99, 'No', 'No', -1),
    -- elementary district
    (2002, 99, 99201, 0,
     'Demo County', 'Maple Run Elementary School District', 'Maple Run Elementary School District', 3, 'OPEN', 'ELEMENTARY', NULL, 0,
     8, 'N', 0, NULL, 0, 0, 0, -1,
     0, 0, 0, 0, 0, -1, -1, -1,
     0, 0, 0, -1, 0, 0, 0, 0,
     0, 0, '9901', '9911', 99, 'No', 'No', -1),
    -- high school district, served by the ROC/P
    (2002, 99, 99202, 0,
     'Demo County', 'Ridgecrest Union High School District', 'Ridgecrest Union High School District', 3, 'OPEN', 'HIGH', NULL, 9,
     12, 'N', 0, NULL, 0, -1, -1, 0,
     0, 99601, 0, 0, 0, -1, 0, 0,
     0, 0, 0, 0, -1, 0, 0, 0,
     0, 0, '9901', '9912', 99, 'No', 'No', 0),
    -- unified district, served by the ROC/P
    (2002, 99, 99203, 0,
     'Demo County', 'Willowbend Unified School District', 'Willowbend Unified School District', 3, 'OPEN', 'UNIFIED', NULL, 0,
     12, 'N', 0, NULL, 0, 0, 0, 0,
     0, 99601, 0, 0, 0, 0, -1, 0,
     0, 0, -1, -1, -1, 0, 0, -1,
     0, 0, '9901', '9913', 99, 'No', 'No', -1),
    -- SELPA: its own region is the administrative unit's region
    (2002, 99, 99301, 0,
     'Demo County', 'Demo County SELPA', 'Demo County SELPA', 5, 'OPEN', 'SELPA AU', NULL, 0,
     12, 'N', 0, NULL, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     -1, -1, '9901', '9901', 99, 'No', 'No', 0),
    -- ROC/P operated by the county office (a small one of type 1)
    (2002, 99, 99601, 0,
     'Demo County', 'Tri-Valley Regional Occupational Program', 'Tri-Valley Regional Occupational Program', 6, 'OPEN', 'ROCP', NULL, 9,
     12, 'N', 0, NULL, 0, 0, 0, 0,
     0, 99601, 1, 1, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- charter school of the unified district: type 2, direct funded
    (2002, 99, 99203, 9900011,
     'Demo County', 'Willowbend Unified School District', 'Brightpath Charter Academy', 4, 'OPEN', 'UNIFIED', 'HIGH SCHOOL', 6,
     12, 'Y', 2, 'D', 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- charter school of the elementary district: type 3, locally funded
    (2002, 99, 99201, 9900013,
     'Demo County', 'Maple Run Elementary School District', 'Harbor Lights Charter School', 4, 'OPEN', 'ELEMENTARY', 'ELEMENTARY', 0,
     8, 'Y', 3, 'L', 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- charter school of the high school district: type 4, direct funded; the district fills its basic aid form
    (2002, 99, 99202, 9900014,
     'Demo County', 'Ridgecrest Union High School District', 'Summit Ridge Charter High', 4, 'OPEN', 'HIGH', 'HIGH SCHOOL', 9,
     12, 'Y', 4, 'D', -1, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- charter school of the unified district: type 6, not direct funded
    (2002, 99, 99203, 9900015,
     'Demo County', 'Willowbend Unified School District', 'Northstar Independent Charter', 4, 'OPEN', 'UNIFIED', 'ELEMENTARY', 0,
     8, 'Y', 6, 'N', 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- county-operated charter school: type 1
    (2002, 99, 10991, 9900021,
     'Demo County', 'Demo County Office of Education', 'Demo County Community Charter', 4, 'OPEN', 'UNIFIED', 'HIGH SCHOOL', 7,
     12, 'Y', 1, 'D', 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- county-operated charter school: type 5
    (2002, 99, 10991, 9900022,
     'Demo County', 'Demo County Office of Education', 'Riverbend Court Charter', 4, 'OPEN', 'UNIFIED', 'JUVENILE HALL', 7,
     12, 'Y', 5, 'N', 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- ordinary school of the elementary district (a necessary small school)
    (2002, 99, 99201, 9900012,
     'Demo County', 'Maple Run Elementary School District', 'Cedar Hollow Elementary', 4, 'OPEN', 'ELEMENTARY', 'ELEMENTARY', 0,
     6, 'N', 0, NULL, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     -1, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- small high school of the high school district, served by the ROC/P
    (2002, 99, 99202, 9900016,
     'Demo County', 'Ridgecrest Union High School District', 'Pine Flat High', 4, 'OPEN', 'HIGH', 'HIGH SCHOOL', 9,
     12, 'N', 0, NULL, 0, 0, 0, 0,
     0, 99601, 0, 0, 0, 0, 0, 0,
     -1, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- continuation school of the unified district
    (2002, 99, 99203, 9900017,
     'Demo County', 'Willowbend Unified School District', 'Willowbend Continuation High', 4, 'OPEN', 'UNIFIED', 'CONTINUATION', 10,
     12, 'N', 0, NULL, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, NULL, NULL, NULL, 'No', 'No', 0),
    -- a district that has closed: lists leave it out
    (2002, 99, 99204, 0,
     'Demo County', 'Old Quarry Elementary School District', 'Old Quarry Elementary School District', 3, 'CLOSED', 'ELEMENTARY', NULL, 0,
     8, 'N', 0, NULL, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, '9901', '9914', 99, 'No', 'No', 0);

-- Demo contacts: a few of each user group (2 County Office, 3 School District,
-- 4 Charter School, 5 SELPA, 7 County Auditor). Phone and fax as bare digits,
-- from the 555-01xx range that is never assigned.
INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, FAX, EMAIL, FISCAL_YEAR)
VALUES
    ('Marla Quenby',     2, 99, 10991, 0,       '8005550101',     '8005550199', 'mquenby@coe.demo.example', 2002),
    ('Teodor Vasquel',   2, 99, 10991, 0,       '80055501021234', '8005550199', 'tvasquel@coe.demo.example', 2002),
    ('Ines Brathwick',   3, 99, 99201, 0,       '8005550111',     '8005550118', 'ibrathwick@maplerun.demo.example', 2002),
    ('Dorian Pellham',   3, 99, 99202, 0,       '8005550121',     '',           'dpellham@ridgecrest.demo.example', 2002),
    ('Sunniva Okorafor', 3, 99, 99203, 0,       '800555013112',   '8005550138', 'sokorafor@willowbend.demo.example', 2002),
    ('Ansel Marrowby',   4, 99, 99203, 9900011, '8005550141',     '8005550148', 'amarrowby@brightpath.demo.example', 2002),
    ('Petra Hallowell',  4, 99, 99203, 9900011, '8005550142',     '',           'phallowell@brightpath.demo.example', 2002),
    ('Wren Tollivar',    4, 99, 99201, 9900013, '8005550143',     '',           'wtollivar@harborlights.demo.example', 2002),
    ('Basil Okonjo',     4, 99, 99202, 9900014, '8005550144',     '8005550149', 'bokonjo@summitridge.demo.example', 2002),
    ('Greta Lindqvist',  4, 99, 99203, 9900015, '8005550145',     '',           'glindqvist@northstar.demo.example', 2002),
    ('Rafael Umberly',   4, 99, 10991, 9900021, '8005550146',     '',           'rumberly@community.demo.example', 2002),
    ('Noor Pettigrew',   4, 99, 10991, 9900022, '8005550147',     '',           'npettigrew@riverbend.demo.example', 2002),
    ('Corwin Ashdale',   5, 99, 99301, 0,       '8005550151',     '8005550158', 'cashdale@selpa.demo.example', 2002),
    ('Lucia Fennimore',  7, 99, 10991, 0,       '8005550171',     '8005550178', 'lfennimore@auditor.demo.example', 2002),
    ('Gideon Tarrow',    7, 99, 10991, 0,       '8005550172',     '',           '', 2002);
