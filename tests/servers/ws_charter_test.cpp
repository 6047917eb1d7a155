// Charter school block grant worksheet through Calculate.

#include "ws_fixture.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::test;

namespace {

// Each grade span is priced at 2 per ADA, so an expected entitlement can be read as twice the ADA
// a test enters. A test that wants another price updates Param after SetUp and calculates again.
class BlkFundTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param"}; }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"BGPADAKto3", Variant(2.0)}, {"BGPADAG4to6", Variant(2.0)}, {"BGPADA7to8", Variant(2.0)},
               {"BGPADA9to12", Variant(2.0)}});
    }
    // The K-3 figure is a Variant so that a test can leave that box null, while the other three
    // spans share one number. Call it before calculate(), since worksheet() comes first and the
    // boxes are then written through rows.
    void inputs(const Variant& k3, double others) {
        worksheet("BlkFund");
        rows->setValue("GKto3", k3);
        for (const char* c : {"G4to6ADA", "G7to8", "G9to12"}) rows->setValue(c, Variant(others));
    }
};

// Ten ADA at 2 give an entitlement of 20 against a total ADA of 10. The lesser, 10, is the in-lieu
// tax, and state aid is the remaining 20 - 10 = 10.
TEST_F(BlkFundTest, InLieuTaxesAreTheLesserOfEntitlementAndTotalAda) {
    inputs(Variant(10.0), 0.0);
    ASSERT_TRUE(calculate("BlkFund"));
    EXPECT_DOUBLE_EQ(number("TotCatADAFund"), 20.0);
    EXPECT_DOUBLE_EQ(number("PrilmPropTax"), 10.0);
    EXPECT_DOUBLE_EQ(number("ActinLieuPropTax"), 10.0);
    EXPECT_DOUBLE_EQ(number("TotStAidBG"), 10.0);
    // Nothing per ADA: the entitlement 0 is below the total ADA.
    conn.execute("UPDATE Param SET BGPADAKto3 = 0");
    // The same row is calculated again with its 10 ADA still in place, so the changed price alone
    // moves the result: the lesser of 0 and 10 is 0, and 0 - 0 leaves no aid.
    ASSERT_TRUE(calculate("BlkFund"));
    EXPECT_DOUBLE_EQ(number("ActinLieuPropTax"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotStAidBG"), 0.0);
}

TEST_F(BlkFundTest, EmptyAdaCountsZeroAndAMissingParameterIsReported) {
    // The empty K-3 box counts 0: three spans of 1 ADA at 2 each.
    inputs(Variant::null(), 1.0);
    ASSERT_TRUE(calculate("BlkFund"));
    // (0 + 1 + 1 + 1) x 2 = 6, and the total ADA is 3, so the in-lieu tax is 3 and the aid 6 - 3 =
    // 3.
    EXPECT_DOUBLE_EQ(number("TotCatADAFund"), 6.0);
    EXPECT_DOUBLE_EQ(number("ActinLieuPropTax"), 3.0);
    EXPECT_DOUBLE_EQ(number("TotStAidBG"), 3.0);
    // The K-3 price is still set here, so the failure has to name the second span. Once the whole
    // row is deleted below, the name reported is the K-3 one.
    conn.execute("UPDATE Param SET BGPADAG4to6 = NULL");
    expectMissingParameter("BlkFund", "BGPADAG4to6");
    conn.execute("DELETE FROM Param");
    expectMissingParameter("BlkFund", "BGPADAKto3");
}

class CatBlkFundTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "EDS_CS", "OVM_LEAS"}; }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        // The school of the rows (the worksheet's LEA) is one the directory holds open.
        openInDirectory(kDistrict);
        param({{"GPADAKto3", Variant(10.0)}, {"GPADAG4to6", Variant(10.0)}, {"GPADA7to8", Variant(10.0)},
               {"GPADA9to12", Variant(10.0)}, {"AmtPerDisAdvStu", Variant(5.0)}});
    }
    // With one ADA in each span at 10, the span funding stays at 40 and the minimum grant is what
    // varies. A test that needs another ADA sets it after this call, which would otherwise
    // overwrite it.
    void inputs(double minGrant) {
        worksheet("CatBlkFund");
        for (const char* c : {"GKto3", "G4to6ADA", "G7to8", "G9to12"}) rows->setValue(c, Variant(1.0));
        rows->setValue("MinBlkGrant", Variant(minGrant));
    }
};

// (10 + 10) pupils at 5 each fund 100. A minimum of 150 leaves 100, a minimum of 50 cuts it to 50,
// and equal amounts give 100, so the totals are 140, 90 and 140.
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

// No EDS_CS row is inserted. Missing counts are taken as 0 and the calculation succeeds, unlike a
// missing price, and the lesser of 0 and the minimum 100 is 0.
TEST_F(CatBlkFundTest, WithoutCountsTheGrantIsZero) {
    inputs(100);
    ASSERT_TRUE(calculate("CatBlkFund"));
    EXPECT_DOUBLE_EQ(number("TotDisAdvSty"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotEduDisBlkGrant"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotCatBlkFund"), 40.0);
}

}  // namespace

namespace {

// The four span prices differ, so a price taken from the wrong span shows in its own column, and
// one ADA in each span adds up to a round 100. Both the WsCsBg and the WsCsBgCoe worksheets are
// tested from these parameters.
class GeneralPurposeTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param"}; }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"GKto3", Variant(10.0)}, {"G4to6", Variant(20.0)}, {"G7to8", Variant(30.0)},
               {"G9to12", Variant(40.0)}, {"TaxPerADA", Variant(2.0)}, {"SummSchlDFund", Variant(100.0)}});
    }
    // One ADA in each resident span; the non-resident K-3 ADA given.
    void inputs(const char* table, double nonResidentK3 = 0) {
        worksheet(table);
        for (const char* c : {"GKto3R", "G4to6R", "G7to8R", "G9to12R"}) rows->setValue(c, Variant(1.0));
        // The wrappers compare the text; a plain == on two char pointers would compare addresses.
        // For the other table nonResidentK3 is ignored and no non-resident column is written.
        if (QLatin1String(table) == QLatin1String("WsCsBg")) {
            rows->setValue("GKto3NR", Variant(nonResidentK3));
            for (const char* c : {"G4to6NR", "G7to8NR", "G9to12NR"}) rows->setValue(c, Variant(0.0));
        }
    }
};

TEST_F(GeneralPurposeTest, ResidentAndNonResidentGrantLessLocalRevenue) {
    inputs("WsCsBg", 2);
    ASSERT_TRUE(calculate("WsCsBg"));
    // This column holds the price per ADA, 40, and not the attendance, which is 1.
    EXPECT_DOUBLE_EQ(number("G9to12ADA"), 40.0);
    EXPECT_DOUBLE_EQ(number("G7to8BGR"), 30.0);
    EXPECT_DOUBLE_EQ(number("TotBGR"), 100.0);
    EXPECT_DOUBLE_EQ(number("GKto3BGNR"), 20.0);
    EXPECT_DOUBLE_EQ(number("TotBGNR"), 20.0);
    EXPECT_DOUBLE_EQ(number("TotBG"), 120.0);
    EXPECT_DOUBLE_EQ(number("TotTax"), 12.0);   // 2 x (4 resident + 2 non-resident ADA)
    // 120 - 12 = 108, and the 100 of SummSchlDFund on top makes the 208 of total state aid.
    EXPECT_DOUBLE_EQ(number("StAdiPortionBG"), 108.0);
    EXPECT_DOUBLE_EQ(number("TotStAid"), 208.0);

    // Local revenue above the grant: negative state aid, nothing bounded.
    conn.execute("UPDATE Param SET TaxPerADA = 100");
    // Tax is now 100 x 6 ADA = 600, so 120 - 600 = -480, and adding the 100 gives -380.
    ASSERT_TRUE(calculate("WsCsBg"));
    EXPECT_DOUBLE_EQ(number("StAdiPortionBG"), -480.0);
    EXPECT_DOUBLE_EQ(number("TotStAid"), -380.0);

    // No amount per ADA of tax for the year: the calculation fails, naming it.
    conn.execute("UPDATE Param SET TaxPerADA = NULL");
    expectMissingParameter("WsCsBg", "TaxPerADA");
}

TEST_F(GeneralPurposeTest, CountyOfficeFormTakesItsLocalRevenueAsInput) {
    inputs("WsCsBgCoe");
    rows->setValue("TotTax", Variant(30.0));
    ASSERT_TRUE(calculate("WsCsBgCoe"));
    EXPECT_DOUBLE_EQ(number("TotBGR"), 100.0);
    // 100 - 30 = 70: the SummSchlDFund of 100 that SetUp stores is not added on this form.
    EXPECT_DOUBLE_EQ(number("TotStAid"), 70.0);
    // An empty local revenue box counts 0.
    rows->setValue("TotTax", Variant::null());
    ASSERT_TRUE(calculate("WsCsBgCoe"));
    EXPECT_DOUBLE_EQ(number("TotBGR"), 100.0);
    EXPECT_DOUBLE_EQ(number("TotStAid"), 100.0);
}

TEST_F(GeneralPurposeTest, EveryRowTakesTheFirstRowsYearAndWithoutItFails) {
    // The later year prices K-3 at 1000 so that using a row's own year would be obvious: the
    // second row would come to 2000 and not 2 x 10 = 20.
    param({{"Fiscal_Year", Variant(kYear + 1)}, {"GKto3", Variant(1000.0)}, {"G4to6", Variant(0.0)},
           {"G7to8", Variant(0.0)}, {"G9to12", Variant(0.0)}});
    conn.execute("DELETE FROM WsCsBgCoe");
    insert("WsCsBgCoe", {{"GKto3R", Variant(1.0)}, {"G4to6R", Variant(0.0)}, {"G7to8R", Variant(0.0)},
                         {"G9to12R", Variant(0.0)}, {"TotTax", Variant(0.0)}});
    insert("WsCsBgCoe", {{"Fiscal_Year", Variant(kYear + 1)}, {"GKto3R", Variant(2.0)}, {"G4to6R", Variant(0.0)},
                         {"G7to8R", Variant(0.0)}, {"G9to12R", Variant(0.0)}, {"TotTax", Variant(0.0)}});
    rows = std::make_unique<db::Recordset>();
    rows->open("SELECT * FROM WsCsBgCoe ORDER BY Fiscal_Year", conn);
    // The cursor is put on the second row before calculating. The first row's year must still be
    // the one used, and the cursor must still be at position 2 afterwards.
    rows->moveLast();
    ASSERT_TRUE(calculate("WsCsBgCoe"));
    EXPECT_EQ(rows->absolutePosition(), 2);
    EXPECT_DOUBLE_EQ(number("GKto3ADA"), 10.0);
    EXPECT_DOUBLE_EQ(number("TotStAid"), 20.0);
    // The later year's parameters remain, so the failure shows that they are not used in place of
    // the first row's year.
    conn.execute("DELETE FROM Param WHERE Fiscal_Year = ?", {Variant(kYear)});
    EXPECT_FALSE(calculate("WsCsBgCoe"));
}

// Every grant priced by an amount per ADA or per pupil is held in cents as it
// prints, a half away from zero: 25.5 x 5,130.95 = 130,839.225 is held as
// 130,839.23 (in binary it is a little below the half).
TEST_F(BlkFundTest, TheFundingIsHeldInCentsAsItPrints) {
    conn.execute("UPDATE Param SET BGPADAKto3 = 5130.95");
    inputs(Variant(25.5), 0);
    ASSERT_TRUE(calculate("BlkFund")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotGKto3Fund"), 130839.23);
    EXPECT_DOUBLE_EQ(number("TotCatADAFund"), 130839.23);
}

TEST_F(CatBlkFundTest, TheFundingIsHeldInCentsAsItPrints) {
    conn.execute("UPDATE Param SET GPADAKto3 = 5130.95, AmtPerDisAdvStu = 5130.95");
    insert("EDS_CS", {{"Pupil_Free_Meal", Variant(25.5)}, {"English_Learners", Variant(0.0)}});
    // A minimum of 1e9 keeps the cap out of play. The K-3 ADA is set after this call because
    // inputs() writes 1 there.
    inputs(1e9);
    rows->setValue("GKto3", Variant(25.5));
    ASSERT_TRUE(calculate("CatBlkFund")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotGKto3Fund"), 130839.23);
    EXPECT_DOUBLE_EQ(number("FundPerDis"), 130839.23);
}

TEST_F(GeneralPurposeTest, TheGrantsAndTheLocalRevenueAreHeldInCentsAsTheyPrint) {
    conn.execute("UPDATE Param SET GKto3 = 5130.95, G4to6 = 0, G7to8 = 0, G9to12 = 0, TaxPerADA = 5130.95");
    inputs("WsCsBg", 25.5);
    // These spans are priced at 0 but would still count for tax: with their 3 ADA, TotTax would be
    // 54 x 5,130.95 = 277,071.30.
    for (const char* c : {"G4to6R", "G7to8R", "G9to12R"}) rows->setValue(c, Variant(0.0));
    rows->setValue("GKto3R", Variant(25.5));
    ASSERT_TRUE(calculate("WsCsBg")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("GKto3BGR"), 130839.23);
    EXPECT_DOUBLE_EQ(number("GKto3BGNR"), 130839.23);
    // The total adds two amounts already held in cents, 2 x 130,839.23, while the tax below is
    // priced once on 51 ADA. The cent between them shows where the rounding takes place.
    EXPECT_DOUBLE_EQ(number("TotBG"), 261678.46);
    EXPECT_DOUBLE_EQ(number("TotTax"), 261678.45);   // 51 x 5,130.95 = 261,678.45
    inputs("WsCsBgCoe");
    for (const char* c : {"G4to6R", "G7to8R", "G9to12R"}) rows->setValue(c, Variant(0.0));
    rows->setValue("GKto3R", Variant(25.5));
    ASSERT_TRUE(calculate("WsCsBgCoe")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotBGR"), 130839.23);
}

}  // namespace
