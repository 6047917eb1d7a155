-- DEMO DATA. The district revenue-limit form (DistrictLimitK12) of the three
-- demo districts in P-2 and Annual of 2002-03, beside their P-1 rows of
-- db/data/230_revenue_limit_demo.sql: the district revenue-limit batch reads
-- each period's P-2 ADA from it. The ADA moves a little from period to period
-- and the dollar lines stay as in P-1 (line D-2 stays 0, as there). The
-- figures are made up; the database builder works out each row's
-- CERT_KEY and the form's status rows.
INSERT INTO DistrictLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    PriorYearADANonCharterSchlool, PriorYearADAResidentPupilNonCharterSchlool, ADAAdjustment,
    AverageDailyAttendanceADA, AdjustmentsOfADANecessarySmallSchool, SecondPrincipalADA,
    SecondPrincipalCountyOfficeSchool, SecondPrincipalCountyOfficeSpecialEd, CountyOfficeSplClass,
    CountyOfficeNPSLCI, CountyOfficeNPSLCIExt,
    RevenueLimitAdjustmentpursuantLongerDay, RevenueLimitAdjustmentpursuantExcessRocp, CommunityRedevelopmentFund,
    InterdistrictAttendanceAgreementsGainOrLoss, Amount, OtherRevenueLimitAdjustment, AppPgmCapHrs,
    PupilParticipationMealsForNeedy, TotalSalariesEmployeesPERS, PositionsSupportedFederalFund,
    PositionsSupportedFund, PositionsSupportedExtenOfEmployer, TotalSalariesSchoolSafetyPersonnel,
    PositionsSupportedFederalFund1, PositionsSupportedFund1, PositionsSupportedExtenOfEmployer1, PERSssp,
    UnemploymentInsurance, ApprovedWaiverAmount, SumOfDaysOfOperation, CERT_KEY)
VALUES
    (2002, 2, 99, 99201, 0,
     12.5, 3.25, 0, 0, 0, 2452.85, 6.4, 2.5, 1.2, 0.85, 0.15,
     0, 0, 18500, 0, 0, 0, 0,
     1255, 8450000, 310000, 42000, 18000, 265000, 12000, 0, 0, 0.125,
     61000, 1, 0, NULL),
    (2002, 2, 99, 99202, 0,
     0, 0, 0, 0, 0, 2176.3, 18.9, 3.1, 2.05, 1.15, 0.2,
     0, 0, 0, 4500, 0, 2500, 1800,
     872, 9120000, 280000, 35000, 21000, 412000, 15000, 0, 0, 0.1075,
     74000, 0, 0, NULL),
    (2002, 2, 99, 99203, 0,
     8.75, 0, 0, 14.2, -2.5, 3688.6, 25.1, 5.6, 3.3, 1.95, 0.35,
     0, 3200, 41000, 0, 56000, 0, 2400,
     2135, 16240000, 590000, 77000, 25000, 588000, 22000, 0, 0, 0.1135,
     129000, 1, 0, NULL),
    (2002, 3, 99, 99201, 0,
     12.5, 3.25, 0, 0, 0, 2459.1, 6.55, 2.6, 1.25, 0.9, 0.15,
     0, 0, 18500, 0, 0, 0, 0,
     1262, 8450000, 310000, 42000, 18000, 265000, 12000, 0, 0, 0.125,
     61000, 1, 0, NULL),
    (2002, 3, 99, 99202, 0,
     0, 0, 0, 0, 0, 2181.45, 19.2, 3.15, 2.1, 1.2, 0.2,
     0, 0, 0, 4500, 0, 2500, 1800,
     880, 9120000, 280000, 35000, 21000, 412000, 15000, 0, 0, 0.1075,
     74000, 0, 0, NULL),
    (2002, 3, 99, 99203, 0,
     8.75, 0, 0, 14.2, -2.5, 3695.35, 25.4, 5.7, 3.35, 2.0, 0.35,
     0, 3200, 41000, 0, 56000, 0, 2400,
     2148, 16240000, 590000, 77000, 25000, 588000, 22000, 0, 0, 0.1135,
     129000, 1, 0, NULL);
