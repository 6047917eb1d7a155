// County office worksheets of the revenue-limit batch through Calculate.

#include "ws_fixture.h"
#include "foundation/PreloadReader.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::test;

namespace {

class CtyPersSftyTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "CountyRevenueLimitFormO"}; }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"PersRate", Variant(0.1)}, {"PersRateLA", Variant(0.2)}, {"PersRateSanDiego", Variant(0.3)},
               {"PersCurrentRate", Variant(0.05)}});
    }
};

TEST_F(CtyPersSftyTest, RateByCountyAndEachRowFromItsOwnForm) {
    insert("CountyRevenueLimitFormO", {{"School_District_ID", Variant(10991)}, {"TotalSalary", Variant(1000.0)},
                                       {"PositionsSupportedFederalFund", Variant(100.0)},
                                       {"PositionsSupportedFundReceived", Variant(0.0)},
                                       {"PositionsSupportedExtentOfEmployer", Variant(0.0)}});
    conn.execute("DELETE FROM CtyPersSfty");
    for (const auto& [county, district] : {std::pair{99, 10991}, std::pair{19, 10991}, std::pair{37, 10991}})
        insert("CtyPersSfty", {{"County_ID", Variant(county)}, {"School_District_ID", Variant(district)}});
    rows = std::make_unique<db::Recordset>();
    rows->open("SELECT * FROM CtyPersSfty ORDER BY County_ID DESC", conn);
    ASSERT_TRUE(calculate("CtyPersSfty"));
    rows->moveFirst();   // county 99: its form row
    EXPECT_DOUBLE_EQ(number("PersTotAdj"), 900.0);
    EXPECT_NEAR(number("PersTotPersAdj"), 45.0, 1e-9);
    rows->moveNext();    // county 37: San Diego's rate, no form row of its own
    EXPECT_DOUBLE_EQ(number("PersRate"), 0.3);
    EXPECT_DOUBLE_EQ(number("PersTotSal"), 0.0);
    rows->moveNext();    // county 19
    EXPECT_DOUBLE_EQ(number("PersRate"), 0.2);
}

TEST_F(CtyPersSftyTest, EmptyExclusionCountsZeroAndAMissingParameterIsReported) {
    insert("CountyRevenueLimitFormO", {{"TotalSalary", Variant(1000.0)},
                                       {"PositionsSupportedFundReceived", Variant::null()}});
    worksheet("CtyPersSfty");
    ASSERT_TRUE(calculate("CtyPersSfty"));
    EXPECT_DOUBLE_EQ(number("PersTotSal"), 1000.0);
    EXPECT_DOUBLE_EQ(number("PersTotAdj"), 1000.0);
    EXPECT_NEAR(number("PersTotPersAdj"), 50.0, 1e-9);   // (0.1 - 0.05) x 1000
    conn.execute("UPDATE Param SET PersCurrentRate = NULL");
    worksheet("CtyPersSfty");
    expectMissingParameter("CtyPersSfty", "PersCurrentRate");
    conn.execute("DELETE FROM Param");
    worksheet("CtyPersSfty");
    expectMissingParameter("CtyPersSfty", "PersRate");
    EXPECT_DOUBLE_EQ(number("PersTotSal"), 1000.0);
    EXPECT_TRUE(value("PersRate").isNull());
}

class CtyLocRevTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "Tax", "TaxMisc"}; }
    void factors(const Variant& proration, const Variant& spEd) {
        param({{"ProrationFactor", proration}});
        insert("Preload", {{"SpEdRatio", spEd}});
    }
    void tax(double secured, int residence, int type = 0) {
        insert("Tax", {{"Res_County_ID", Variant(kCounty)}, {"Res_School_District_ID", Variant(residence)},
                       {"TaxType", Variant(type)}, {"Secured", Variant(secured)}, {"Unsecured", Variant(0.0)}});
    }
};

TEST_F(CtyLocRevTest, ErafAllowanceBySignOfTheFactor) {
    struct Case {
        double proration, spEd, eraf;
    } cases[] = {{1, 0.5, 2500}, {4.5, 0.5, 312}, {0.25, 0.75, -625}, {0.5, 0.5, 0},
                 // Decimal arithmetic: -0.622 x 1250 = -777.5 and 1250 / 0.16 = 7812.5, each
                 // rounded half to even (in binary -777.4999... and 7812.500...1).
                 {1.1, 1.722, -778}, {0.41, 0.25, 7812}};
    for (const Case& c : cases) {
        SetUp();
        factors(Variant(c.proration), Variant(c.spEd));
        worksheet("CtyLocRev");
        ASSERT_TRUE(calculate("CtyLocRev"));
        EXPECT_DOUBLE_EQ(number("TotErafRevLt"), c.eraf) << c.proration;
        EXPECT_DOUBLE_EQ(number("TotPropTax"), 0.0);
        TearDown();
    }
    // The special education share too: 45 x 0.7 = 31.5 gives 32 (in binary 31.4999...).
    SetUp();
    factors(Variant(1.0), Variant(0.7));
    tax(45, 99201);
    worksheet("CtyLocRev");
    ASSERT_TRUE(calculate("CtyLocRev"));
    EXPECT_DOUBLE_EQ(number("TotSpEdPropTax"), 32.0);
    EXPECT_DOUBLE_EQ(number("TotPropOtherSpEd"), 13.0);
}

TEST_F(CtyLocRevTest, CountyTaxRowsAndSpecialEducationShare) {
    factors(Variant(1.0), Variant(0.125));
    tax(1000, 99201);
    tax(4, 99202);
    tax(5000, 99203, 1);   // a district's tax row: not the county's own
    insert("TaxMisc", {{"Res_County_ID", Variant(kCounty)}, {"Res_School_District_ID", Variant(99203)},
                       {"Total", Variant(0.0)}});
    worksheet("CtyLocRev");
    ASSERT_TRUE(calculate("CtyLocRev"));
    EXPECT_DOUBLE_EQ(number("CtySecTax"), 1004.0);
    EXPECT_DOUBLE_EQ(number("TotPropTax"), 1004.0);
    EXPECT_DOUBLE_EQ(number("TotSpEdPropTax"), 126.0);
    EXPECT_DOUBLE_EQ(number("TotPropOtherSpEd"), 878.0);
    EXPECT_DOUBLE_EQ(number("TotErafRevLt"), 1429.0);   // 1250 / 0.875
    EXPECT_DOUBLE_EQ(number("TotCtyLocRev"), 1004.0 + 1429.0 + 878.0);
}

TEST_F(CtyLocRevTest, AnEmptyRatioIsAMissingPreloadValue) {
    factors(Variant(1.0), Variant::null());
    worksheet("CtyLocRev");
    EXPECT_FALSE(calculate("CtyLocRev"));
    EXPECT_EQ(server.LastFailure(), preload::missingRatioText(preload::Keys{Variant(kYear), Variant(kPeriod),
                                                                            Variant(kCounty), Variant(kDistrict),
                                                                            Variant(0)}));
    EXPECT_DOUBLE_EQ(number("AdjRevLt"), 1250.0);
    EXPECT_TRUE(value("TotErafRevLt").isNull());
}

class CtyCdsTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "AttCoe", "CountyRevenueLimitFormO", "CdsSd"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"JuvStateAvg", Variant(1.0)}, {"AppWaiverFactor", Variant(1.0)}, {"AddFudnRate", Variant(2.0)},
               {"CommDaySchlFact", Variant(1.0)}, {"IncentiveRate", Variant(3.0)}});
    }
};

TEST_F(CtyCdsTest, WithoutAttendanceOrWaiverOrDistrictRowsEveryLineIsComputed) {
    worksheet("CtyCds");
    // No attendance row: its first six lines are 0 and the lines up to A-12
    // computed, then the calculation fails at the lines that need the row.
    EXPECT_FALSE(calculate("CtyCds"));
    EXPECT_EQ(server.LastFailure(),
              QStringLiteral("The county office attendance form (AttCoe) has no row for 99201, P-1."));
    EXPECT_DOUBLE_EQ(number("ManExpCDS"), 0.0);
    EXPECT_DOUBLE_EQ(number("NumPup8thHr"), 0.0);
    EXPECT_DOUBLE_EQ(number("MultTotMandExpADA"), 0.0);
    EXPECT_TRUE(value("AllADA5thHr").isNull());
    EXPECT_TRUE(value("TotCommDaySchlAddln").isNull());
    // A row with every box empty: each counts 0.
    insert("AttCoe", {});
    ASSERT_TRUE(calculate("CtyCds"));
    EXPECT_DOUBLE_EQ(number("TotCDSADA"), 0.0);
    EXPECT_DOUBLE_EQ(number("AppWai"), 0.0);
    EXPECT_DOUBLE_EQ(number("CtyADAFundCap"), -80.8);
    EXPECT_NEAR(number("MaxAddlnFund"), -161.6, 1e-9);
    EXPECT_NEAR(number("TotAddlnFund5th6th"), -161.6, 1e-9);   // the negative cap is below AddlnFund 0
    EXPECT_DOUBLE_EQ(number("AllADA5thHr"), 0.0);
    EXPECT_NEAR(number("TotCommDaySchlAddln"), -161.6, 1e-9);
}

TEST_F(CtyCdsTest, RevenueLimitFundRoundsHalfToEvenAndEmptyHoursCountZero) {
    insert("AttCoe", {{"MandatoryExpelledPupilsElementary", Variant(10.0)},
                      {"MandatoryExpelledPupilsHigh", Variant(0.5)}, {"AllOtherPupilsElementary", Variant(0.0)},
                      {"AllOtherPupilsHigh", Variant(0.0)}, {"Th7hourADAElementary", Variant(1.0)},
                      {"Th7hourADAHigh", Variant::null()}});
    worksheet("CtyCds");
    ASSERT_TRUE(calculate("CtyCds"));
    EXPECT_DOUBLE_EQ(number("TotCDSRevLtFund"), 10.0);   // 10.5
    EXPECT_DOUBLE_EQ(number("CDSRevLtFund"), -10.0);
    // A decimal product: 0.7 x 45 = 31.5 gives 32 (in binary 31.4999...).
    conn.execute("UPDATE Param SET JuvStateAvg = 0.7");
    conn.execute("UPDATE AttCoe SET MandatoryExpelledPupilsElementary = 45, MandatoryExpelledPupilsHigh = 0");
    ASSERT_TRUE(calculate("CtyCds"));
    EXPECT_DOUBLE_EQ(number("TotCDSRevLtFund"), 32.0);
    // Restore the figures the lines below are checked with.
    conn.execute("UPDATE Param SET JuvStateAvg = 1");
    conn.execute("UPDATE AttCoe SET MandatoryExpelledPupilsElementary = 10, MandatoryExpelledPupilsHigh = 0.5");
    ASSERT_TRUE(calculate("CtyCds"));
    EXPECT_DOUBLE_EQ(number("NumPup7thHr"), 1.0);
    // -10 + the capped -161.6 + one seventh-hour ADA at 3.
    EXPECT_NEAR(number("TotCommDaySchlAddln"), -168.6, 1e-9);
}

// The printed totals add their printed lines: B-2 is B-1 less A-5 rounded to
// a whole number (a half to even), and D-10 the all other pupils' 5th and 6th hour ADA of D-8
// and D-9 (not the form's ROC/P and correctional facility ADA).
TEST_F(CtyCdsTest, TheWaiverAndAllOtherTotalsAddTheirLines) {
    insert("AttCoe", {{"MandatoryExpelledPupilsElementary", Variant(10.0)},
                      {"Th5hourADAElementary2", Variant(1.25)}, {"Th5hourADAHigh2", Variant(0.5)},
                      {"Th6hourADAElementary2", Variant(0.25)}, {"Th6hourADAHigh2", Variant(0.0)},
                      {"ROCPHigh", Variant(40.0)}, {"AdultsCorrectionalFacilitiesHigh", Variant(7.0)}});
    insert("CountyRevenueLimitFormO", {{"ApprovedWaiverAmount", Variant(100.75)}});
    worksheet("CtyCds");
    ASSERT_TRUE(calculate("CtyCds")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotCDSRevLtFund"), 10.0);
    EXPECT_DOUBLE_EQ(number("AppWai"), 100.75);
    EXPECT_DOUBLE_EQ(number("CDSRevLtFund"), 91.0);
    EXPECT_DOUBLE_EQ(number("AllADA5thHr"), 1.75);
    EXPECT_DOUBLE_EQ(number("AllADA6thHr"), 0.25);
    EXPECT_DOUBLE_EQ(number("TotAllOtADA"), 2.0);
    EXPECT_DOUBLE_EQ(number("MultTotAllOthADAByFact"), 4.0);   // at the rate of 2
}

// C-1 sums the districts' computed totals of the county and period: a district
// row whose total was never computed fails by name, it does not count 0.
TEST_F(CtyCdsTest, DistrictTotalsAreSummedAndAnUncomputedOneFailsByName) {
    const Variant empty = Variant::null();
    struct Case {
        const char* name;
        std::vector<std::pair<int, Variant>> districts;   // CdsSd rows of the county: district, total
        double sum;                                        // C-1, or
        const char* failure;                               // the failure
    } cases[] = {
        {"no district rows", {}, 0, nullptr},
        {"two districts", {{99201, Variant(100.0)}, {99202, Variant(-30.5)}}, 69.5, nullptr},
        {"a district not computed", {{99201, Variant(100.0)}, {99203, empty}, {99202, empty}}, 0,
         "The district community day school worksheet (CdsSd) has not been computed for 99202, P-1: "
         "TotCommDayAdlFund has no value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        insert("AttCoe", {});
        for (const auto& [district, total] : c.districts)
            insert("CdsSd", {{"School_District_ID", Variant(district)}, {"TotCommDayAdlFund", total}});
        // Another county's and another period's rows are not summed.
        insert("CdsSd", {{"County_ID", Variant(7)}, {"TotCommDayAdlFund", empty}});
        insert("CdsSd", {{"Period_ID", Variant(2)}, {"School_District_ID", Variant(99204)},
                         {"TotCommDayAdlFund", Variant(1000.0)}});
        worksheet("CtyCds");
        if (c.failure) {
            EXPECT_FALSE(calculate("CtyCds"));
            EXPECT_EQ(server.LastFailure(), QLatin1String(c.failure));
            EXPECT_TRUE(value("TotElemHighUnif").isNull());
        } else {
            ASSERT_TRUE(calculate("CtyCds")) << server.LastFailure().toStdString();
            EXPECT_DOUBLE_EQ(number("TotElemHighUnif"), c.sum);
            EXPECT_NEAR(number("CtyADAFundCap"), c.sum - 80.8, 1e-9);
        }
        TearDown();
    }
}

// Open districts of the county without a row of the period: up to three are
// named; of more, the failure says how many and names the first three (the
// batch's log lists each one).
TEST_F(CtyCdsTest, DistrictsWithoutRowsAreNamedUpToThreeAndCountedBeyond) {
    const struct {
        int districts;
        const char* failure;
    } cases[] = {
        {1, "The district community day school worksheet (CdsSd) has not been computed for Lea 01 (99001), P-1."},
        {3, "The district community day school worksheet (CdsSd) has not been computed for Lea 01 (99001), Lea 02 "
            "(99002), Lea 03 (99003), P-1."},
        {5, "The district community day school worksheet (CdsSd) has not been computed for 5 districts: Lea 01 "
            "(99001), Lea 02 (99002), Lea 03 (99003) and 2 more, P-1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.districts);
        SetUp();
        insert("AttCoe", {});
        conn.execute("DELETE FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID BETWEEN 99001 AND 99099");
        for (int d = 1; d <= c.districts; ++d)
            conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                         "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE) VALUES (?, ?, ?, 0, ?, 3, 'OPEN')",
                         {Variant(kYear), Variant(kCounty), Variant(99000 + d),
                          Variant(QStringLiteral("Lea %1").arg(d, 2, 10, QLatin1Char('0')))});
        worksheet("CtyCds");
        EXPECT_FALSE(calculate("CtyCds"));
        EXPECT_EQ(server.LastFailure(), QLatin1String(c.failure));
        conn.execute("DELETE FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID BETWEEN 99001 AND 99099");
        TearDown();
    }
}

class CtyBtsTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "AttCoe", "ATTCOECCSE"}; }
};

TEST_F(CtyBtsTest, RoundingOfTheTwoHalvesAndMissingAttendance) {
    param({{"FundRateADA", Variant(100.0)}, {"InflIncrease", Variant(0.0125)}, {"OptionOneRate", Variant(5000.0)},
           {"COLA", Variant(1.02)}});
    insert("Preload", {{"PYTotBts2", Variant(10.0)}, {"P2ROCPADA", Variant(0.0)}});
    worksheet("CtyBts");
    // No attendance row: the lines up to IncFund2 are written, then the
    // calculation fails, naming the form.
    EXPECT_FALSE(calculate("CtyBts"));
    EXPECT_EQ(server.LastFailure(),
              QStringLiteral("The county office attendance form (AttCoe) has no row for 99201, P-1."));
    EXPECT_DOUBLE_EQ(number("IncFund"), 1.25);
    EXPECT_DOUBLE_EQ(number("TotCtyIncFund"), 12.0);   // 12.5
    EXPECT_DOUBLE_EQ(number("IncFund2"), 5100.0);
    EXPECT_TRUE(value("ADAP22").isNull());
    EXPECT_TRUE(value("TotBTS").isNull());
    // With the row (its boxes empty, each counting 0) the worksheet is complete.
    insert("AttCoe", {});
    ASSERT_TRUE(calculate("CtyBts"));
    EXPECT_DOUBLE_EQ(number("ADAP22"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotBTS"), 12.0);
}

TEST_F(CtyBtsTest, GreaterRateAndAYearWithoutAnOptionOneRate) {
    struct Case {
        Variant optionOne;
        double incFund2;
    } cases[] = {{Variant(5000.0), 5100}, {Variant(3000.0), 4080}, {Variant(4000.0), 4080}, {Variant::null(), 4080}};
    for (const Case& c : cases) {
        SetUp();
        param({{"FundRateADA", Variant(100.0)}, {"InflIncrease", Variant(0.0125)}, {"OptionOneRate", c.optionOne},
               {"COLA", Variant(1.02)}});
        insert("Preload", {{"PYTotBts2", Variant(4000.0)}, {"P2ROCPADA", Variant(0.0)}});
        insert("AttCoe", {});
        worksheet("CtyBts");
        ASSERT_TRUE(calculate("CtyBts")) << server.LastFailure().toStdString();
        EXPECT_EQ(value("OptionOneRate").isNull(), c.optionOne.isNull());
        EXPECT_DOUBLE_EQ(number("IncFund2"), c.incFund2) << c.optionOne.toDouble();
        TearDown();
    }
}

}  // namespace

namespace {

class CtySuppInsTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "AttCoe"}; }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"SuppInsFactor1", Variant(0.1)}, {"SuppInsFactor1a", Variant(0.05)}, {"SuppInsFactor2", Variant(10.0)},
               {"SuppInsFactor3", Variant(2000.0)}, {"SuppInsFactor4", Variant(500.0)},
               {"SuppInsFactor5", Variant(10.0)}, {"SuppInsFactor6", Variant(5.0)}, {"SuppInsFactor7", Variant(1000.0)},
               {"SuppInsFactor8", Variant(9000.0)}, {"SuppInsFactor8a", Variant(400.0)}});
    }
    // The county office's enrollments and its hours in the three programs.
    void office(double k12Core, double k12Reading, const Variant& k4) {
        conn.execute("DELETE FROM Preload");
        insert("Preload", {{"PYCBEDSK121", Variant(k12Core)}, {"PYCBEDSK122", Variant(k12Reading)}, {"PYCBEDSK4", k4}});
    }
    void hours(const Variant& core, double reading, double remedial, int school = 0) {
        insert("AttCoe", {{"School_ID", Variant(school)}, {"GradesKto12CoreInstructionElementary", core},
                          {"GradesKto12CoreInstructionHigh", Variant(0.0)},
                          {"ApprenticeHoursPursuantElementary", Variant(reading)},
                          {"ApprenticeHoursPursuantHigh", Variant(0.0)},
                          {"Grades712RemedialInstructionElementary", Variant(remedial)},
                          {"Grades712RemedialInstructionHigh", Variant(0.0)}});
    }
};

TEST_F(CtySuppInsTest, ThreeProgramsOfAnOfficeThatIsNotSmall) {
    office(600, 600, Variant(100.0));
    hours(Variant(1800.0), 1700, 0.25);
    worksheet("CtySuppIns");
    ASSERT_TRUE(calculate("CtySuppIns"));
    EXPECT_DOUBLE_EQ(number("SuppInsFactor1"), 0.1);
    EXPECT_DOUBLE_EQ(number("MaxFundHrs"), 1500.0);        // 50 hours raised to the floor
    // The hours served are the greater of the cap and the minimum cap hours,
    // and the fundable hours the lesser of those and the pupil hours.
    EXPECT_DOUBLE_EQ(number("ActualHourCORE"), 2000.0);
    EXPECT_DOUBLE_EQ(number("FundHrs"), 1800.0);
    EXPECT_DOUBLE_EQ(number("TotCoreFund"), 18000.0);
    EXPECT_DOUBLE_EQ(number("TotCoreFundAdj"), 18000.0);
    EXPECT_DOUBLE_EQ(number("ActualHourIntensiveReading"), 2000.0);
    EXPECT_DOUBLE_EQ(number("MaxFundHrsC"), 2000.0);       // 100 x 0.1 x 10 below the minimum
    EXPECT_DOUBLE_EQ(number("FundHrsC"), 1700.0);
    EXPECT_DOUBLE_EQ(number("TotCoreFundC"), 17000.0);
    EXPECT_DOUBLE_EQ(number("TotCoreFundAdjC"), 17000.0);
    EXPECT_DOUBLE_EQ(number("TotRetnFund"), 2.0);          // 2.5 to the even neighbour
    EXPECT_DOUBLE_EQ(number("TotSupp"), 35002.0);
    for (const char* c : {"TotCoreFundAdj1", "TotCoreFundAdj2", "TotCoreFundAdj3", "TotCoreFundAdjC1"})
        EXPECT_DOUBLE_EQ(number(c), 0.0) << c;
}

TEST_F(CtySuppInsTest, HourCapIsADecimalProductWithAFloor) {
    // K-4 enrollment x 0.05 x 10: 15000.5 and 15001.5 in decimals (the binary
    // products lie just above), 1999 and 2000 against the minimum of 2000.
    struct Case {
        double k4, cap, readingCap;
    } cases[] = {{100, 1500, 2000}, {30001, 15000, 0}, {30003, 15002, 0}, {1999, 1500, 2000}, {2000, 1500, 0}};
    for (const Case& c : cases) {
        office(600, 600, Variant(c.k4));
        worksheet("CtySuppIns");
        ASSERT_TRUE(calculate("CtySuppIns"));
        EXPECT_DOUBLE_EQ(number("MaxFundHrs"), c.cap) << c.k4;
        EXPECT_DOUBLE_EQ(number("MaxFundHrsC"), c.readingCap) << c.k4;
    }
}

TEST_F(CtySuppInsTest, SmallOfficeAmountsByFundableHours) {
    struct Case {
        double k12, hours, full, adj1, adj2, adj3, total;
    } cases[] = {
        {100, 400, 0, 2000, 0, 0, 2000},       // at SuppInsFactor8a: the reduced hourly amount
        {100, 401, 0, 0, 9000, 0, 9000},       // above it: the minimum amount
        {100, 1000, 0, 0, 9000, 0, 9000},      // at SuppInsFactor7: still the minimum amount
        {100, 1001, 0, 0, 0, 10010, 10010},    // above it: the regular rate
        {500, 400, 4000, 0, 0, 0, 4000},       // enrollment at the threshold: not small
    };
    office(0, 0, Variant(100.0));
    for (const Case& c : cases) {
        conn.execute("DELETE FROM AttCoe");
        conn.execute("UPDATE Preload SET PYCBEDSK121 = ?, PYCBEDSK122 = ?", {Variant(c.k12), Variant(c.k12)});
        hours(Variant(c.hours), c.hours, 0);
        worksheet("CtySuppIns");
        ASSERT_TRUE(calculate("CtySuppIns"));
        EXPECT_DOUBLE_EQ(number("TotCoreFund"), c.full) << c.hours;
        EXPECT_DOUBLE_EQ(number("TotCoreFundAdj1"), c.adj1) << c.hours;
        EXPECT_DOUBLE_EQ(number("TotCoreFundAdj2"), c.adj2) << c.hours;
        EXPECT_DOUBLE_EQ(number("TotCoreFundAdj3"), c.adj3) << c.hours;
        EXPECT_DOUBLE_EQ(number("TotCoreFundAdj"), c.total) << c.hours;
        // The reading program pays the same hours by the greatest amount.
        EXPECT_DOUBLE_EQ(number("TotCoreFundAdjC"), c.total) << c.hours;
    }
}

TEST_F(CtySuppInsTest, MissingAndNullInputs) {
    office(600, 100, Variant(100.0));
    worksheet("CtySuppIns", 2);
    hours(Variant(1200.0), 300, 1, 1);   // the second row's own attendance only
    rows->moveLast();
    ASSERT_TRUE(calculate("CtySuppIns"));
    EXPECT_EQ(rows->absolutePosition(), 2);
    EXPECT_DOUBLE_EQ(number("FundHrs"), 1200.0);
    EXPECT_DOUBLE_EQ(number("TotSupp"), 12000.0 + 1500.0 + 10.0);
    rows->moveFirst();   // no attendance row: no hours, no money
    for (const char* c : {"NumPupHrs", "NumPupHrsC", "NumPupHrsE1", "FundHrs", "FundHrsC", "TotCoreFundAdj",
                          "TotCoreFundAdjC", "TotRetnFund", "TotSupp"})
        EXPECT_DOUBLE_EQ(number(c), 0.0) << c;

    // Empty core hours count 0: nothing fundable, no money.
    conn.execute("DELETE FROM AttCoe");
    hours(Variant::null(), 0, 0);
    worksheet("CtySuppIns");
    ASSERT_TRUE(calculate("CtySuppIns"));
    for (const char* c : {"NumPupHrs", "FundHrs", "TotCoreFundAdj", "TotSupp"}) EXPECT_DOUBLE_EQ(number(c), 0.0) << c;

    // A K-4 enrollment the preload row leaves empty, or no Preload row at all:
    // the calculation fails, naming the value or the row.
    office(600, 600, Variant::null());
    worksheet("CtySuppIns");
    expectMissingPreload("CtySuppIns", "PYCBEDSK4");
    conn.execute("DELETE FROM Preload");
    worksheet("CtySuppIns");
    expectNoPreloadRow("CtySuppIns");
}

class CtySpClassTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "AttCoe", "CountyRevenueLimitFormO", "CtySpClass"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"COLA", Variant(1.5)}, {"JuvStateAvg", Variant(4000.0)}, {"FundRatePerElem", Variant(100.0)},
               {"FundRateperElemADA", Variant(10.0)}, {"FundRateHigh", Variant(20.0)}});
    }
    // The county office of a county with its Preload, attendance and form rows.
    void county(int id, bool forms = true) {
        for (const char* t : {"Preload", "AttCoe", "CountyRevenueLimitFormO"})
            conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const std::pair<const char*, Variant> c{"County_ID", Variant(id)};
        insert("Preload", {c, {"JuvPYBaseRevLtADA", Variant(1000.0)}, {"PYBaseRevLtADA12", Variant(2000.0)},
                           {"PYBaseRevLtADA3", Variant(3000.0)}, {"PYrevLt", Variant(777.0)}});
        if (forms) {
            insert("AttCoe", {c,
                              {"JuvenileHallsHomesCampsElementary", Variant(10.0)},
                              {"JuvenileHallsHomesCampsHigh", Variant(0.0)},
                              {"CommunitySchoolsPupilsElementary1", Variant(5.0)},
                              {"CommunitySchoolsPupilsHigh1", Variant(0.0)},
                              {"CommunitySchoolsPupilsElementary2", Variant(2.0)},
                              {"CommunitySchoolsPupilsHigh2", Variant(0.0)},
                              {"CommunitySchoolsPupilsElementary3", Variant(3.0)},
                              {"CommunitySchoolsPupilsHigh3", Variant(0.0)},
                              {"OpportunitySchoolsElementary", Variant(4.0)},
                              {"OpportunitySchoolsHigh", Variant(6.0)},
                              {"TechAGNationalResourceElementary", Variant(1.0)},
                              {"TechAGNationalResourceHigh", Variant(0.0)},
                              {"AdultsCorrectionalFacilitiesElementary", Variant(2.0)},
                              {"AdultsCorrectionalFacilitiesHigh", Variant(0.0)}});
            insert("CountyRevenueLimitFormO", {c,
                                               {"NumberOfElementaryClass", Variant(1.0)},
                                               {"ActualCurrentExpenseEducatingAdultsCountyJail", Variant(5.0)}});
        }
        conn.execute("DELETE FROM CtySpClass");
        insert("CtySpClass", {c});
        rows = std::make_unique<db::Recordset>();
        rows->open("SELECT * FROM CtySpClass", conn);
        rows->moveFirst();
    }
};

TEST_F(CtySpClassTest, SectionsOfAJailCounty) {
    county(7);
    ASSERT_TRUE(calculate("CtySpClass"));
    struct Line {
        const char* column;
        double value;
    } lines[] = {
        {"JuvBaseRevLtADA", 1500}, {"JuvResult", 15000},   {"BaseRevLt", 3000},       {"ADADiff", 5},
        {"Result1", 0},            {"Result2", 0},         {"Result3", 20000},        {"SumPrev", 20000},
        {"BaseRevLtADA2", 4500},   {"MultiplyBaserevLt", 9000}, {"SumValue", 44000}, {"BaseRevLimit", 11},
        {"HomeLessBaseRevLimit", 33}, {"MultiplyFundRate", 100}, {"MultFundRatePerElemADA", 40},
        {"DiffValue", 100},        {"MUltiplyPrevTwo", 120}, {"OppSchlFund", 220},    {"TotPrevSect", 44253},
        {"VocBaseRevLtADA", 4500}, {"VocMultiplyres", 4500}, {"AdainProg", 2},        {"MultADaProgFac", 3},
        {"RevLtJail", 6},          {"CurrExp", 5},
        {"DiffPrevTwo", 5},        // the lesser of the jail revenue limit and the current expense
        {"AdCtyJail", 5},          {"PYrevLt", 0},          {"SumOfPreTwo", 5},
    };
    for (const Line& l : lines) EXPECT_DOUBLE_EQ(number(l.column), l.value) << l.column;
}

TEST_F(CtySpClassTest, CountySectionsByCountyCode) {
    struct Case {
        int county;
        double adaInProgram, currentExpense, priorYear, sum;
    } cases[] = {{21, 2, 5, 0, 5}, {33, 2, 5, 0, 5}, {11, 0, 0, 777, 777}, {44, 0, 0, 777, 777}, {99, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        county(c.county);
        ASSERT_TRUE(calculate("CtySpClass"));
        EXPECT_DOUBLE_EQ(number("AdainProg"), c.adaInProgram) << c.county;
        EXPECT_DOUBLE_EQ(number("CurrExp"), c.currentExpense) << c.county;
        EXPECT_DOUBLE_EQ(number("PYrevLt"), c.priorYear) << c.county;
        EXPECT_DOUBLE_EQ(number("SumOfPreTwo"), c.sum) << c.county;
        EXPECT_DOUBLE_EQ(number("TotPrevSect"), 44253.0) << c.county;   // sections A and B everywhere
    }
}

TEST_F(CtySpClassTest, TheJuvenileCourtLineAndTheSectionsTotalRoundAHalfUpward) {
    // Only the juvenile court line and, later, the high school opportunity line count.
    county(99);
    conn.execute("UPDATE Param SET COLA = 1, FundRateHigh = 0.5");
    conn.execute("UPDATE Preload SET PYBaseRevLtADA12 = 0, PYBaseRevLtADA3 = 0");
    conn.execute("UPDATE AttCoe SET JuvenileHallsHomesCampsElementary = 1, CommunitySchoolsPupilsElementary1 = 0, "
                 "CommunitySchoolsPupilsElementary2 = 0, CommunitySchoolsPupilsElementary3 = 0, "
                 "OpportunitySchoolsElementary = 0, OpportunitySchoolsHigh = 0");
    conn.execute("UPDATE CountyRevenueLimitFormO SET NumberOfElementaryClass = 0");
    struct Case {
        double juvenileRate, juvResult;
    } cases[] = {{2.5, 3}, {2.4999995, 3}, {2.494, 2}, {3.5, 4}};   // the rate per ADA in cents
    for (const Case& c : cases) {
        conn.execute("UPDATE Preload SET JuvPYBaseRevLtADA = ?", {Variant(c.juvenileRate)});
        ASSERT_TRUE(calculate("CtySpClass"));
        EXPECT_DOUBLE_EQ(number("JuvResult"), c.juvResult) << c.juvenileRate;
        EXPECT_DOUBLE_EQ(number("Result3"), 0.0);   // no community school ADA
        EXPECT_DOUBLE_EQ(number("TotPrevSect"), c.juvResult) << c.juvenileRate;
    }
    // 1000 + 0.5 of opportunity funding: B-12 is rounded to a whole number, a
    // half upwards.
    conn.execute("UPDATE Preload SET JuvPYBaseRevLtADA = 1000");
    conn.execute("UPDATE AttCoe SET OpportunitySchoolsHigh = 1");
    ASSERT_TRUE(calculate("CtySpClass"));
    EXPECT_DOUBLE_EQ(number("OppSchlFund"), 0.5);
    EXPECT_DOUBLE_EQ(number("TotPrevSect"), 1001.0);
}

TEST_F(CtySpClassTest, WithoutFormRowsTheirLinesAreZeroAndWithoutPreloadItFails) {
    county(7, false);
    ASSERT_TRUE(calculate("CtySpClass"));
    for (const char* c : {"JuvCourtSchlADA", "EstAnnADA", "CommAnnADA", "RevHomeless", "ElemADA", "HighSchlADA",
                          "VocADA", "AdainProg", "JuvResult", "ElemClass", "CurrExp", "MultiplyFundRate",
                          "DiffPrevTwo", "SumOfPreTwo", "TotPrevSect"})
        EXPECT_DOUBLE_EQ(number(c), 0.0) << c;
    conn.execute("DELETE FROM Preload");
    EXPECT_FALSE(calculate("CtySpClass"));
}

}  // namespace

namespace {

// B-1 is held in cents as it prints; B-2 rounds B-1 less A-5 from the waiver
// amount as priced: 0.5 x 0.99 = 0.495 less 870,047 is -870,046.505, which
// rounds to -870,047 (from B-1's 0.50 it would be the half -870,046.5).
TEST_F(CtyCdsTest, TheWaiverFundingRoundsFromTheWaiverAsPriced) {
    conn.execute("UPDATE Param SET AppWaiverFactor = 0.5");
    insert("AttCoe", {{"MandatoryExpelledPupilsElementary", Variant(870047.0)}});
    insert("CountyRevenueLimitFormO", {{"ApprovedWaiverAmount", Variant(0.99)}});
    worksheet("CtyCds");
    ASSERT_TRUE(calculate("CtyCds")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotCDSRevLtFund"), 870047.0);
    EXPECT_DOUBLE_EQ(number("AppWai"), 0.5);
    EXPECT_DOUBLE_EQ(number("CDSRevLtFund"), -870047.0);
}

// The districts' community day school funding (C-1) is money: their sum is
// held in cents as it prints (1,234.125 as 1,234.13).
TEST_F(CtyCdsTest, TheDistrictsFundingIsHeldInCents) {
    insert("AttCoe", {});
    insert("OVM_LEAS", {{"County_ID", Variant(kCounty)}, {"School_District_ID", Variant(kDistrict)},
                        {"School_ID", Variant(0)}, {"LEA_TYPE", Variant(3)}, {"Stat_Type", Variant(QStringLiteral("OPEN"))}},
           false);
    insert("CdsSd", {{"TotCommDayAdlFund", Variant(1234.125)}});
    worksheet("CtyCds");
    const bool computed = calculate("CtyCds");
    conn.execute("DELETE FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0", {Variant(kDistrict)});
    ASSERT_TRUE(computed) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotElemHighUnif"), 1234.13);
}

// The rates per ADA (A-3, A-8, A-19, B-14) keep their decimals; the amounts
// priced by them are held in cents (A-21: 2 x 450.0045 = 900.009).
TEST_F(CtySpClassTest, TheRatesPerAdaKeepTheirDecimals) {
    county(99);
    conn.execute("UPDATE Preload SET JuvPYBaseRevLtADA = 100.003, PYBaseRevLtADA12 = 200.003, PYBaseRevLtADA3 = 300.003");
    ASSERT_TRUE(calculate("CtySpClass")) << server.LastFailure().toStdString();
    EXPECT_NEAR(number("JuvBaseRevLtADA"), 150.0045, 1e-9);
    EXPECT_NEAR(number("BaseRevLt"), 300.0045, 1e-9);
    EXPECT_NEAR(number("BaseRevLtADA2"), 450.0045, 1e-9);
    EXPECT_NEAR(number("VocBaseRevLtADA"), 450.0045, 1e-9);
    EXPECT_DOUBLE_EQ(number("JuvResult"), 1500.0);   // 10 x 150.0045, rounded
    EXPECT_DOUBLE_EQ(number("MultiplyBaserevLt"), 900.01);
    EXPECT_DOUBLE_EQ(number("VocMultiplyres"), 450.0);
}

}  // namespace
