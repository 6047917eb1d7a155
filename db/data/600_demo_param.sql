-- DEMO DATA. The state parameters of fiscal year 2002 (2002-03). The values
-- are invented, of the sizes the calculations expect; a real installation
-- replaces the row through the reference update. FundApproState, the funding
-- determination percent, is held as the fraction the charter revenue
-- adjustment multiplies its ADA by: 0.7 for 70 %.
INSERT INTO Param (
    FISCAL_YEAR, MealsFactor, COLA, FoundFactor, CumCOLA, PersRate,
    PersCurrentRate, SftyRate, FundRateADA, InflIncrease, OptionOneRate, MaxAdltRevLtFActor,
    COLAPerADA, AdultEdCOLAFactor, EstCOLAAdjFactor, AllowGthFactor, QTVApproveGthADA, ProrationFactor,
    FundingRate1, FundingRate2, DayOpFactor, IncentiveRate, SuppInsFactor1, SuppInsFactor2,
    SuppInsFactor3, SuppInsFactor4, SuppInsFactor5, SuppInsFactor6, SuppInsFactor7, SuppInsFactor8,
    ProOneTimeFactor, BasicAidFactor, BasicAidFactor1, TotStAidPortrevLt, JuvStateAvg, AddFudnRate,
    CommDaySchlFact, AppPgmFactor, ElemCap, HighCap, UnifCap, StatewideAverageRevenueLimitGrowth,
    EstStateRocp, ColaRocp, GMinGrthADARocp, FundedGrowthROCPFactor, ROCPRevLtFactor, FundApproState,
    GPADAKto3, GPADAG4to6, GPADA7to8, GPADA9to12, AmtPerDisAdvStu, BGPADAKto3,
    BGPADAG4to6, BGPADA7to8, BGPADA9to12, GKto3, G4to6, G7to8,
    G9to12, TaxPerADA, SummSchlDFund, SuppInsFactor1a, SuppInsFactor1b, SuppInsFactor1c,
    SuppInsFactor4a, CtySpecialClass1, CtySpecialClass2, CtySpecialClass3, ProFactor, CalWorkProFactor,
    ROCPCOLAperADA, COLASDC, COLARSP, COLADIS, COLAAides, ElemInflation,
    FundRateHigh, FundRateperElem, FundRateperElemADA, HighInflation, HRiskAcaPerHrFT, HRiskNonAcaPerHrFT,
    HRiskEnrCapFT, HRiskAcaPerHrTY, HRiskNonAcaPerHrTY, HRiskEnrCapTY, OtherSELPAs, StAvgRlHighFactor,
    Uniflation, ThreSELPa, SuppInsFactor8a, GATEStateWidePerADAAmt, GATEMinFundGuarantee, PriorYearBaseADA,
    PriorYearGrowthFunding, PersRateLA, PersRateSanDiego, AppWaiverFactor)
VALUES (
    2002, 1.0215, 1.0202, 4, 1.0535, 0.0725,
    0.07214, 0.1045, 38.87, 118.5, 24.36, 2188.46,
    43.77, 1, 1, 0.025, 0, 1,
    4208.12, 3897.5, 180, 1.15, 0.07, 120,
    1620, 2500, 3.57, 0.54, 7200, 25704,
    0.99870231, 120, 2400, 0.0875, 7852.41, 3.42,
    1.4, 1, 1.04212, 1.03144, 1.035, 3120.5,
    3245.87, 66.2, 5, 2.5, 1, 0.7,
    214, 216, 229, 274, 102, 3890,
    3945, 4580, 4830, 218, 221, 233,
    279, 3702, 15, 0.1, 0.05, 0.05,
    600, 9234.5, 8210.25, 9870.75, 1, 1,
    66.2, 452, 168, 94, 61, 2,
    6540.25, 5213.5, 4987.75, 2, 5, 3,
    4200, 5, 3, 4600, 15000, 4713.4,
    2, 3, 2862, 9.48, 2500, 0,
    0, 0.0701, 0.0712, 0.5);
