// Charter school block grant worksheet through Calculate.

#include "ws_fixture.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::test;

namespace {

class BlkFundTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param"}; }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"BGPADAKto3", Variant(2.0)}, {"BGPADAG4to6", Variant(2.0)}, {"BGPADA7to8", Variant(2.0)},
               {"BGPADA9to12", Variant(2.0)}});
    }
    void inputs(const Variant& k3, double others) {
        worksheet("BlkFund");
        rows->setValue("GKto3", k3);
        for (const char* c : {"G4to6ADA", "G7to8", "G9to12"}) rows->setValue(c, Variant(others));
    }
};

TEST_F(BlkFundTest, InLieuTaxesAreTheLesserOfEntitlementAndTotalAda) {
    inputs(Variant(10.0), 0.0);
    ASSERT_TRUE(calculate("BlkFund"));
    EXPECT_DOUBLE_EQ(number("TotCatADAFund"), 20.0);
    EXPECT_DOUBLE_EQ(number("PrilmPropTax"), 10.0);
    EXPECT_DOUBLE_EQ(number("ActinLieuPropTax"), 10.0);
    EXPECT_DOUBLE_EQ(number("TotStAidBG"), 10.0);
    // Nothing per ADA: the entitlement 0 is below the total ADA.
    conn.execute("UPDATE Param SET BGPADAKto3 = 0");
    ASSERT_TRUE(calculate("BlkFund"));
    EXPECT_DOUBLE_EQ(number("ActinLieuPropTax"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotStAidBG"), 0.0);
}

TEST_F(BlkFundTest, NullAdaAndMissingParam) {
    inputs(Variant::null(), 1.0);
    ASSERT_TRUE(calculate("BlkFund"));
    EXPECT_TRUE(value("TotCatADAFund").isNull());
    EXPECT_TRUE(value("ActinLieuPropTax").isNull());
    EXPECT_TRUE(value("TotStAidBG").isNull());
    conn.execute("DELETE FROM Param");
    EXPECT_FALSE(calculate("BlkFund"));
}

class CatBlkFundTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "EDS_CS"}; }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"GPADAKto3", Variant(10.0)}, {"GPADAG4to6", Variant(10.0)}, {"GPADA7to8", Variant(10.0)},
               {"GPADA9to12", Variant(10.0)}, {"AmtPerDisAdvStu", Variant(5.0)}});
    }
    void inputs(double minGrant) {
        worksheet("CatBlkFund");
        for (const char* c : {"GKto3", "G4to6ADA", "G7to8", "G9to12"}) rows->setValue(c, Variant(1.0));
        rows->setValue("MinBlkGrant", Variant(minGrant));
    }
};

TEST_F(CatBlkFundTest, DisadvantagedGrantIsTheLesserOfFundingAndMinimum) {
    insert("EDS_CS", {{"Pupil_Free_Meal", Variant(10.0)}, {"English_Learners", Variant(10.0)}});
    struct Case {
        double minGrant, grant;
    } cases[] = {{150, 100}, {50, 50}, {100, 100}};
    for (const Case& c : cases) {
        inputs(c.minGrant);
        ASSERT_TRUE(calculate("CatBlkFund"));
        EXPECT_DOUBLE_EQ(number("TotCatADAFund"), 40.0);
        EXPECT_DOUBLE_EQ(number("TotEduDisBlkGrant"), c.grant) << c.minGrant;
        EXPECT_DOUBLE_EQ(number("TotCatBlkFund"), 40.0 + c.grant);
    }
}

TEST_F(CatBlkFundTest, WithoutCountsTheGrantIsZero) {
    inputs(100);
    ASSERT_TRUE(calculate("CatBlkFund"));
    EXPECT_DOUBLE_EQ(number("TotDisAdvSty"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotEduDisBlkGrant"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotCatBlkFund"), 40.0);
}

}  // namespace
