-- DEMO DATA. The infant funding form (form 102) of the demo SELPA (99301,
-- region 9901) for 2002-03, and what it needs around it. Figures are made up.
--
-- * The SELPA's own units in the SELPA parameters: the sums of its members'
--   allocations (db/data/620_demo_lea_selpa_params.sql). A new InfantFunding
--   row starts from them.
-- * A SELPA administrative unit of another region, in a neighbouring invented
--   county 98, so that a transfer has an AU to come from or go to.
-- * P-2: the SELPA's row (payment to the SELPA AU, operated totals as the
--   cell map computes them, a justification since the units were moved by
--   transfers), the allocation to the county office, Maple Run and Willowbend,
--   one transfer in (to Maple Run) and one out (from Willowbend). The rows add
--   up as the form's rules ask (allocated 25.5 + 1 in - 0.5 out = 26 over the
--   districts, operated 26, DIS staff 2.5 and 1), so Check/Save finds nothing.
--   The form has its status row as its Check/Save left it (no findings; the
--   database builder works out each row's CERT_KEY and the form's certificate
--   number over the three tables and its six records).
-- * P-1 and Annual stay empty for trying Add New; a P-1 save empties the P-2
--   check's counts.

INSERT INTO LeaSelpaParams (AU_county, county_id, school_district_id, school_id, fiscal_year,
    SchoolDistrictName, SELPA_DistrictRegion, SELPA_AURegion,
    InAllocSDC1, InAllocSDC2, InAllocRs, InAllocDIS, InAllocTotal)
VALUES (99, 99, 99301, 0, 2002, 'Demo County SELPA', '9901', '9901', 8.5, 6.0, 2.0, 9.0, 25.5);

INSERT INTO OVM_LEAS (
    FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE,
    STAT_TYPE, DISTRICT_TYPE, SELPA_AU_REGION, SELPA_DISTRICTREGION, AU_COUNTY, SELECTED, PY_LEA_CORRECTED,
    AllocationProgram)
VALUES
    (2002, 98, 98301, 0, 'Lakeside County', 'Lakeside SELPA', 'Lakeside SELPA', 5,
     'OPEN', 'SELPA AU', '9801', '9801', 98, 'No', 'No', 0);

INSERT INTO InfantFunding (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID,
    InAllocSDC1, InAllocSDC2, InAllocRs, InAllocDIS, InAllocTotal,
    InOpSDC1, InOpSDC2, InOpRs, InOpDIS, InOpTotal,
    InSeSDC1, InSeSDC2, InNSeSDC1, InNSeSDC2, InDTSCert, InDTSClass, InPmtType, Justification, CERT_KEY)
VALUES (99301, 99, 0, 2002, 2,
    8.5, 6.0, 2.0, 9.0, 25.5,
    9.5, 6.0, 2.0, 8.5, 26.0,
    3.0, 1.0, 6.5, 5.0, 2.5, 1.0, 'SelpaAU',
    'One SDC unit transferred in from Lakeside SELPA to Maple Run; half a DIS unit transferred out from Willowbend.',
    NULL);

INSERT INTO InfantFundingAllocation (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID,
    SelpaAUDist, SelpaAUDistSchoolId,
    P1AllocSDC1Se, P1AllocSDC1SeOp, P2AllocSDC1Se, P2AllocSDC1SeOp,
    P1AllocSDC2Se, P1AllocSDC2SeOp, P2AllocSDC2Se, P2AllocSDC2SeOp,
    P1AllocSDC1NSe, P1AllocSDC1NSeOp, P2AllocSDC1NSe, P2AllocSDC1NSeOp,
    P1AllocSDC2Nse, P1AllocSDC2NseOp, P2AllocSDC2Nse, P2AllocSDC2NseOp,
    P1AllocResSplt, P1AllocResSpltOp, P2AllocResSplt, P2AllocResSpltOp,
    P1AllocDIS, P1AllocDISOp, P2AllocDIS, P2AllocDISOp,
    InDTSCert, InDTSClass, CERT_KEY)
VALUES
    -- the county office: as allocated
    (99301, 99, 0, 2002, 2, 10991, 0,
     1.5, 1.5, 1.5, 1.5,   1.0, 1.0, 1.0, 1.0,   0, 0, 0, 0,   1.0, 1.0, 1.0, 1.0,
     0, 0, 0, 0,   3.0, 3.0, 3.0, 3.0,   1.0, 0.5, NULL),
    -- Maple Run: one non-severe one-aide SDC unit more in P-2 (the transfer in)
    (99301, 99, 0, 2002, 2, 99201, 0,
     0.5, 0.5, 0.5, 0.5,   0, 0, 0, 0,   2.0, 2.0, 3.0, 3.0,   2.0, 2.0, 2.0, 2.0,
     0.5, 0.5, 0.5, 0.5,   3.0, 3.0, 3.0, 3.0,   0.5, 0, NULL),
    -- Willowbend: half a DIS unit less in P-2 (the transfer out)
    (99301, 99, 0, 2002, 2, 99203, 0,
     1.0, 1.0, 1.0, 1.0,   0, 0, 0, 0,   3.5, 3.5, 3.5, 3.5,   2.0, 2.0, 2.0, 2.0,
     1.5, 1.5, 1.5, 1.5,   3.0, 3.0, 2.5, 2.5,   1.0, 0.5, NULL);

INSERT INTO InfantFundingTransfer (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID,
    SelpaAU, SelpaAuSchoolId, SelpaAuName, SelpaDist, SelpaDistSchoolId, SelpaDistrictName, TrType,
    TrSDC1, TrSDC2, TrRs, TrDIS, CERT_KEY)
VALUES
    (99301, 99, 0, 2002, 2, 98301, 0, 'Lakeside SELPA', 99201, 0, 'Maple Run Elementary School District', 1,
     1.0, 0, 0, 0, NULL),
    (99301, 99, 0, 2002, 2, 98301, 0, 'Lakeside SELPA', 99203, 0, 'Willowbend Unified School District', 2,
     0, 0, 0, 0.5, NULL);

INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID,
    CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE,
    PY_FORMS_CORRECTED, PY_REASON_CODE)
VALUES (102, 99, 99301, 0, 2002, 2, NULL, 6, 0, 0, '2003-02-14 11:05:32', '2003-02-14 11:05:32', 'No', 0);
