-- DEMO DATA. The county office charter block grant attendance form (form 49) of
-- the demo county-operated charter school Riverbend Court Charter (10991/9900022,
-- charter type 5; db/data/900_demo_county.sql): its P-2 row of 2002-03, single
-- track with 180 days, and its ADA allocation over two districts of residence,
-- which adds up to section A. The figures are made up; the totals are those the
-- calculation gives; the database builder works out each row's
-- CERT_KEY and the form's status row.
INSERT INTO AttCsBgCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID, OptionDay, Dater,
    KindergartenElementary, KClassRoomADAElem, Grades1to3High, G1to3ClassRoomADAElem, Grades4to6Elementary,
    G4to6ClassRoomADAElem, Grades7to8Elementary, G7to8ClassRoomADAElem, Grades9to12High, G9to12ClassRoomADAElem,
    KindergartenHigh, KClassRoomADAHigh, Grades1to3Elementary, G1to3ClassRoomADAHigh, Grades4to6High,
    G4to6ClassRoomADAHigh, Grades7to8High, G7to8ClassRoomADAHigh, Grades9to12Elementary, G9to12ClassRoomADAHigh,
    ADATotalsElementary, ADATotalshigh, ClassTotElem, ClassTotHigh,
    GradesK12CoreInstructionElementary, GradesK12CoreInstructionHigh, TotalSupplementalInstructionalHoursHigh,
    TotalSupplementalInstructionalHoursElementary, NumberOfSchDayST, CHECKSBEAppWa, CERT_KEY)
VALUES
    (99, 10991, 2, 2002, 9900022, 0, NULL,
     12.5, 10, 30, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 40.25, 20,
     42.5, 40.25, 10, 20,
     1200, 800, 1200, 800, 180, 0, NULL);

INSERT INTO AttCsBgCoeAda (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID, RES_COUNTY_ID,
    RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, KindergartenElementary, KClassRoomADAElem,
    Grades1to3Elementary, G1to3ClassRoomADAElem, Grades4to6Elementary, G4to6ClassRoomADAElem, Grades7to8Elementary,
    G7to8ClassRoomADAElem, Grades9to12High, G9to12ClassRoomADAHigh, CERT_KEY)
VALUES
    (99, 10991, 2, 2002, 9900022, 99, 99201, 'Demo County', 'Maple Run Elementary School District',
     7.5, 6, 20, 0, 0, 0, 0, 0, 0, 0, NULL),
    (99, 10991, 2, 2002, 9900022, 99, 99202, 'Demo County', 'Ridgecrest Union High School District',
     5, 4, 10, 0, 0, 0, 0, 0, 40.25, 20, NULL);
