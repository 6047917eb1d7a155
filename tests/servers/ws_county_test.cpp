// County office worksheets of the revenue-limit batch through Calculate.

#include "ws_fixture.h"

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

TEST_F(CtyPersSftyTest, NullExclusionAndMissingParam) {
    insert("CountyRevenueLimitFormO", {{"TotalSalary", Variant(1000.0)},
                                       {"PositionsSupportedFundReceived", Variant::null()}});
    worksheet("CtyPersSfty");
    ASSERT_TRUE(calculate("CtyPersSfty"));
    EXPECT_DOUBLE_EQ(number("PersTotSal"), 1000.0);
    EXPECT_TRUE(value("PersTotAdj").isNull());
    EXPECT_TRUE(value("PersTotPersAdj").isNull());
    conn.execute("DELETE FROM Param");
    worksheet("CtyPersSfty");
    EXPECT_FALSE(calculate("CtyPersSfty"));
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
    } cases[] = {{1, 0.5, 2500}, {4.5, 0.5, 312}, {0.25, 0.75, -625}, {0.5, 0.5, 0}};
    for (const Case& c : cases) {
        SetUp();
        factors(Variant(c.proration), Variant(c.spEd));
        worksheet("CtyLocRev");
        ASSERT_TRUE(calculate("CtyLocRev"));
        EXPECT_DOUBLE_EQ(number("TotErafRevLt"), c.eraf) << c.proration;
        EXPECT_DOUBLE_EQ(number("TotPropTax"), 0.0);
        TearDown();
    }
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

TEST_F(CtyLocRevTest, NullRatioFailsAtTheAllowance) {
    factors(Variant(1.0), Variant::null());
    worksheet("CtyLocRev");
    EXPECT_FALSE(calculate("CtyLocRev"));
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
    ASSERT_TRUE(calculate("CtyCds"));
    EXPECT_DOUBLE_EQ(number("TotCDSADA"), 0.0);
    EXPECT_DOUBLE_EQ(number("AppWai"), 0.0);
    EXPECT_DOUBLE_EQ(number("CtyADAFundCap"), -80.8);
    EXPECT_NEAR(number("MaxAddlnFund"), -161.6, 1e-9);
    EXPECT_NEAR(number("TotAddlnFund5th6th"), -161.6, 1e-9);   // the negative cap is below AddlnFund 0
    EXPECT_DOUBLE_EQ(number("AllADA5thHr"), 0.0);
    EXPECT_NEAR(number("TotCommDaySchlAddln"), -161.6, 1e-9);
}

TEST_F(CtyCdsTest, RevenueLimitFundRoundsHalfToEvenAndNullHoursPropagate) {
    insert("AttCoe", {{"MandatoryExpelledPupilsElementary", Variant(10.0)},
                      {"MandatoryExpelledPupilsHigh", Variant(0.5)}, {"AllOtherPupilsElementary", Variant(0.0)},
                      {"AllOtherPupilsHigh", Variant(0.0)}, {"Th7hourADAElementary", Variant(1.0)},
                      {"Th7hourADAHigh", Variant::null()}});
    worksheet("CtyCds");
    ASSERT_TRUE(calculate("CtyCds"));
    EXPECT_DOUBLE_EQ(number("TotCDSRevLtFund"), 10.0);   // 10.5
    EXPECT_DOUBLE_EQ(number("CDSRevLtFund"), -10.0);
    EXPECT_TRUE(value("NumPup7thHr").isNull());
    EXPECT_TRUE(value("TotCommDaySchlAddln").isNull());
}

class CtyBtsTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "AttCoe", "ATTCOECCSE"}; }
};

TEST_F(CtyBtsTest, RoundingOfTheTwoHalvesAndMissingAttendance) {
    param({{"FundRateADA", Variant(100.0)}, {"InflIncrease", Variant(0.0125)}, {"OptionOneRate", Variant(5000.0)},
           {"COLA", Variant(1.02)}});
    insert("Preload", {{"School_District_ID", Variant(10991)}, {"PYTotBts2", Variant(10.0)},
                       {"P2ROCPADA", Variant(0.0)}});
    worksheet("CtyBts");
    ASSERT_TRUE(calculate("CtyBts"));
    EXPECT_DOUBLE_EQ(number("IncFund"), 1.25);
    EXPECT_DOUBLE_EQ(number("TotCtyIncFund"), 12.0);   // 12.5
    EXPECT_DOUBLE_EQ(number("IncFund2"), 5100.0);
    // No attendance row: its lines are 0 and the worksheet is complete.
    EXPECT_DOUBLE_EQ(number("ADAP22"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotBTS"), 12.0);
}

}  // namespace
