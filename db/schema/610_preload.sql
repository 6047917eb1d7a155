-- Preload values: the prior-year values of an LEA (county office, district,
-- school) or of a ROC/P that the calculation server copies into its revenue
-- worksheets, one row per fiscal year, period and LEA or ROC/P. ROP is 0 for an
-- LEA's row and holds the ROC/P's id (its SCHOOL_DISTRICT_ID in OVM_LEAS, LEA
-- type 6) for a ROC/P's row; ROP_DISTRICT completes a ROC/P row's key and is
-- 0 on an LEA's row. The value columns follow the preload page's lines A-1 to A-46
-- (each column is named like the page's box without "txt"), then the three
-- GATE values that only the GATE worksheet reads. PreloadActual, the
-- forecasting copy, is made at run time from this table.
CREATE TABLE Preload (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    ROP                                      LONG NOT NULL DEFAULT 0,
    ROP_DISTRICT                             LONG NOT NULL DEFAULT 0,
    -- lines A-1 to A-46
    PyAmtMeal                                DOUBLE,
    PYP2ADAStudent                           DOUBLE,
    PYP2ADAAtt                               DOUBLE,
    PYAnnSsHADA                              DOUBLE,
    PYAnnCerTechH                            DOUBLE,
    PYSsAnnADAH                              DOUBLE,
    PYAnnSsADA                               DOUBLE,
    PYAnnCerTech                             DOUBLE,
    PYSsAnnADA                               DOUBLE,
    PYADAP22                                 DOUBLE,
    PYTotBts2                                DOUBLE,
    P2ROCPADA                                DOUBLE,
    PYAdltBaseRevLt                          DOUBLE,
    PYAdultCapADA                            DOUBLE,
    PYCBEDSK4                                DOUBLE,
    PYCBEDSK121                              DOUBLE,
    PYCBEDSK122                              DOUBLE,
    PYCBEDSK12                               DOUBLE,
    PYCBEDSK12L                              DOUBLE,
    PYCBEDS26                                DOUBLE,
    PYCBEDS78                                DOUBLE,
    JuvPYBaseRevLtADA                        DOUBLE,
    PYBaseRevLtADA12                         DOUBLE,
    PYBaseRevLimitADA                        DOUBLE,
    PYBaseRevLtADA3                          DOUBLE,
    PYrevLt                                  DOUBLE,
    JUVCOLA                                  DOUBLE,
    PYBaseRevLtADA11                         DOUBLE,
    PYAnnADA                                 DOUBLE,
    PYBaseRevLtADAOt                         DOUBLE,
    PYAmt                                    DOUBLE,
    PYAmt1                                   DOUBLE,
    PriorYearBaseADA                         DOUBLE,
    PriorYearGrowthFunding                   DOUBLE,
    PriorYearExcessGrowthFunding             DOUBLE,
    TotalROCPRevenueReceivedCalWORKSRevenue  DOUBLE,
    PriorYearP2Grades9to12ServedByROCP       DOUBLE,
    PyAmountRocp                             DOUBLE,
    ADAResCHD                                DOUBLE,
    ADANResCHD                               DOUBLE,
    PYADA                                    DOUBLE,
    PYTotADA                                 DOUBLE,
    PYBaseRevLtADA                           DOUBLE,
    SpEdRatio                                DOUBLE,
    GrantAwardCapFT                          DOUBLE,
    GrantAwardCapTY                          DOUBLE,
    -- GATE worksheet inputs
    GATE1999_00PerADA                        DOUBLE,
    GATE_PYP2ADA_District                    DOUBLE,
    GATE_PYP2ADA_Charter                     DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT)
);

-- The worksheets read an LEA's rows by fiscal year, county and district.
CREATE INDEX IX_Preload_LEA ON Preload (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID);
