-- DEMO DATA. Revenue-limit rows (P-1 of 2002-03) of the invented demo county 99
-- (db/data/900_demo_county.sql): the district form for Maple Run Elementary
-- (99201), Ridgecrest Union High (99202) and Willowbend Unified (99203, the one
-- district with the special revenue-limit adjustment exception, so only its
-- row carries line B-5), and Form O for the county office (10991, which has no
-- ERAF exception in the directory, so its B-1 stays closed and 0). Line D-2 and
-- Form O's B-5 are Annual lines and stay 0 in P-1. The figures are made up; the database builder works out
-- each row's CERT_KEY and the form's status row.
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
    (2002, 1, 99, 99201, 0,
     12.5, 3.25, 0, 0, 0, 2468.4, 6.1, 2.35, 1.2, 0.8, 0.15,
     0, 0, 18500, 0, 0, 0, 0,
     1240, 8450000, 310000, 42000, 18000, 265000, 12000, 0, 0, 0.125,
     61000, 1, 0, NULL),
    (2002, 1, 99, 99202, 0,
     0, 0, 1.5, 0, 0, 2190.75, 18.4, 3.1, 2.05, 1.1, 0.2,
     12000, 0, 0, 4500, 0, 2500, 1800,
     860, 9120000, 280000, 35000, 21000, 412000, 15000, 0, 0, 0.1075,
     74000, 0, 0, NULL),
    (2002, 1, 99, 99203, 0,
     8.75, 0, 0, 14.2, -2.5, 3702.9, 24.6, 5.45, 3.3, 1.9, 0.35,
     0, 3200, 41000, 0, 56000, 0, 2400,
     2110, 16240000, 590000, 77000, 25000, 588000, 22000, 0, 0, 0.1135,
     129000, 1, 0, NULL);

INSERT INTO CountyRevenueLimitFormO (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    NumberOfElementaryClass, CBEDSCOE, ExcessEducationRevenueAugmentationFund, ReceiptsCountyBoardSupervisors,
    FederalCategoricalAidOtherThanSpecialEducation, ApprovedWaiverAmount, DaysofOperation, AppPgmCapHrs,
    ActualCurrentExpenseEducatingAdultsCountyJail, UnemploymentInsurance, TotalSalary, PositionsSupportedFederalFund,
    PositionsSupportedFundReceived, PositionsSupportedExtentOfEmployer, EndingBalance, Expenditure, PaymentsRequired,
    CERT_KEY)
VALUES
    (2002, 1, 99, 10991, 0,
     14, 212, 0, 38000, 96000, 1, 0, 600,
     84000, 52000, 11850000, 640000, 48000, 25000, 131000, 0, 0,
     NULL);
