// District worksheets of the revenue-limit batch, computed through the
// server's Calculate on rows of the real tables.

#include "ws_fixture.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>

using namespace pd;
using namespace pd::test;

namespace {

class DistMealsTest : public WorksheetCalcTest {};

// A-3 rounds to four places; A-5 says it is rounded to a whole number and is
// stored so (12,345 x 0.2196 = 2,710.962).
TEST_F(DistMealsTest, RoundsAmountPerMealAndTheIncreaseToAWholeNumber) {
    param({{"MealsFactor", Variant(1.0177)}});
    insert("Preload", {{"PyAmtMeal", Variant(0.2158)}});
    insert("DistrictLimitK12", {{"PupilParticipationMealsForNeedy", Variant(12345.0)}});
    worksheet("DistMeals", 2);
    ASSERT_TRUE(calculate("distmeals"));
    for (rows->moveFirst(); !rows->EOF(); rows->moveNext()) {
        EXPECT_DOUBLE_EQ(number("AmtPupil"), 0.2196);
        EXPECT_DOUBLE_EQ(number("PupilPart"), 12345.0);
        EXPECT_DOUBLE_EQ(number("MealsNedy"), 2711.0);
    }
}

TEST_F(DistMealsTest, MissingFormRowGivesZeroAndAnEmptyPreloadValueIsReported) {
    param({{"MealsFactor", Variant(1.0)}});
    insert("Preload", {{"PyAmtMeal", Variant(0.5)}});
    worksheet("DistMeals");
    ASSERT_TRUE(calculate("DISTMEALS"));
    EXPECT_DOUBLE_EQ(number("AmtPupil"), 0.5);
    EXPECT_DOUBLE_EQ(number("PupilPart"), 0.0);
    EXPECT_DOUBLE_EQ(number("MealsNedy"), 0.0);
    // The prior year's amount per meal is a parameter of the LEA, not a box:
    // left empty, it is reported and nothing is computed from it.
    conn.execute("UPDATE Preload SET PyAmtMeal = NULL");
    expectMissingPreload("DISTMEALS", "PyAmtMeal");
}

TEST_F(DistMealsTest, MissingParamFailsAfterFirstColumnAndRestoresPosition) {
    insert("Preload", {{"PyAmtMeal", Variant(0.5)}});
    worksheet("DistMeals", 3);
    rows->moveLast();
    expectMissingParameter("DistMeals", "MealsFactor");
    EXPECT_EQ(rows->absolutePosition(), 3);
    rows->moveFirst();
    EXPECT_DOUBLE_EQ(number("PyAmtMeal"), 0.5);
    EXPECT_TRUE(value("MealsFactor").isNull());
}

// What the server read is kept while a write transaction of the program (a
// batch storing its rows) holds the file, and read again once that
// transaction has ended in any way: a figure committed since is never
// answered from what was read before.
TEST_F(DistMealsTest, ReadsAreKeptOnlyWhileTheSameWriteTransactionHoldsTheFile) {
    param({{"MealsFactor", Variant(1.0)}});
    insert("Preload", {{"PyAmtMeal", Variant(0.5)}});
    insert("DistrictLimitK12", {{"PupilParticipationMealsForNeedy", Variant(100.0)}});
    worksheet("DistMeals");
    double pupils = 100;
    const auto computes = [&](double expected, const char* when) {
        ASSERT_TRUE(calculate("DistMeals")) << when;
        EXPECT_DOUBLE_EQ(number("PupilPart"), expected) << when;
    };
    const auto change = [&](db::Connection& c) {
        pupils += 100;
        c.execute("UPDATE DistrictLimitK12 SET PupilParticipationMealsForNeedy = ?", {Variant(pupils)});
    };
    struct Ending {
        const char* name;
        bool changes;   // the writer's own change is committed
        std::function<void(db::Connection&)> end;
    };
    const Ending endings[] = {
        {"commit", true, [](db::Connection& c) { c.commitTrans(); }},
        {"a COMMIT statement", true, [](db::Connection& c) { c.execute("COMMIT"); }},
        {"rollback", false, [](db::Connection& c) { c.rollbackTrans(); }},
        {"closing", false, [](db::Connection& c) { c.close(); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        db::Connection writer;
        writer.open(connectionStringFor(s_path));
        writer.beginTrans();
        const double before = pupils;
        computes(before, "read under the transaction");
        change(writer);
        computes(before, "its change is not committed yet");
        e.end(writer);
        if (!e.changes) {
            // Another connection commits once the file is free.
            pupils = before;
            change(conn);
        }
        // The next transaction, begun before any calculation: what was read
        // under the one that ended is read again.
        db::Connection next;
        next.open(connectionStringFor(s_path));
        next.beginTrans();
        computes(pupils, "under the next transaction");
        next.rollbackTrans();
    }
}

// Another district's row is never read, nor a ROC/P's row kept under the
// district's id: only the district's own row serves.
TEST_F(DistMealsTest, PreloadOfAnotherDistrictOrOfARocpIsNotRead) {
    param({{"MealsFactor", Variant(1.0)}});
    insert("Preload", {{"School_District_ID", Variant(99202)}, {"PyAmtMeal", Variant(9.0)}});
    worksheet("DistMeals");
    expectNoPreloadRow("DistMeals");
    insert("Preload", {{"ROP", Variant(99601)}, {"PyAmtMeal", Variant(8.0)}});
    expectNoPreloadRow("DistMeals");
    insert("Preload", {{"Period_ID", Variant(3)}, {"PyAmtMeal", Variant(0.25)}});
    ASSERT_TRUE(calculate("DistMeals"));
    EXPECT_DOUBLE_EQ(number("AmtPupil"), 0.25);
}

// The LEAs of a county computed one after another, as a batch computes them:
// each reads its own Preload row (school 0), never a school's.
class CountyPreloadTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "DistrictLimitK12", "DistMeals", "HighRiskYouth", "HighRiskYouthBP", "ATT_SD",
                "ATT_SD_BS", "ATT_SD_SUPP", "ATT_CS_RL", "DistBTS", "OVM_LEAS"};
    }
    void preload(int district, int period, int school, const char* column, double v, int rop = 0) {
        insert("Preload", {{"School_District_ID", Variant(district)}, {"Period_ID", Variant(period)},
                           {"School_ID", Variant(school)}, {"ROP", Variant(rop)}, {column, Variant(v)}});
    }
    std::unique_ptr<db::Recordset> rowsOf(const char* table, const QString& where = QString()) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open(QStringLiteral("SELECT * FROM %1%2 ORDER BY School_District_ID").arg(QLatin1String(table), where), conn);
        rs->moveFirst();
        return rs;
    }
};

TEST_F(CountyPreloadTest, EachDistrictReadsItsOwnFirstRowAndSeesRowsStoredSince) {
    param({{"MealsFactor", Variant(1.0)}});
    preload(99201, 2, 0, "PyAmtMeal", 1.0);
    preload(99201, 1, 7, "PyAmtMeal", 3.0);
    preload(99201, 1, 5, "PyAmtMeal", 2.0);   // a school's row of the period is not the district's
    preload(99202, 1, 0, "PyAmtMeal", 8.0, 99601);   // nor a ROP's
    preload(99202, 3, 1, "PyAmtMeal", 4.0);
    preload(99202, 3, 0, "PyAmtMeal", 5.0);
    insert("Preload", {{"County_ID", Variant(98)}, {"School_District_ID", Variant(99203)}, {"PyAmtMeal", Variant(9.0)}});
    // Own rows of two later periods only: the nearest of them.
    preload(99204, 3, 0, "PyAmtMeal", 9.0);
    preload(99204, 2, 0, "PyAmtMeal", 7.0);
    for (int d : {99201, 99202, 99203, 99204}) insert("DistMeals", {{"School_District_ID", Variant(d)}});
    auto amount = [&](int district) -> std::optional<double> {
        auto rs = rowsOf("DistMeals", QStringLiteral(" WHERE School_District_ID = %1").arg(district));
        if (!calculateOn("DistMeals", *rs)) return std::nullopt;
        return rs->value("AmtPupil").toDouble();
    };
    // Twice over: the second time every district is answered from the county's rows.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(amount(99201), 1.0);            // its own row of another period
        EXPECT_EQ(amount(99202), 5.0);
        EXPECT_EQ(amount(99203), std::nullopt);   // only another county's row
        EXPECT_EQ(amount(99204), 7.0);
    }
    preload(99203, 1, 0, "PyAmtMeal", 6.0);
    conn.execute("UPDATE Preload SET PyAmtMeal = 2.5 WHERE School_District_ID = 99201 AND School_ID = 0");
    EXPECT_EQ(amount(99203), 6.0);
    EXPECT_EQ(amount(99201), 2.5);
}

// The Preload row: the period takes no part in the match. The row of the
// period computed where the LEA has one, else its row of the nearest earlier
// period, else of the nearest later one; another LEA's row is never taken, and
// an LEA without a row in the year is named.
TEST_F(CountyPreloadTest, RowOfTheLeaAndYearThePeriodPreferred) {
    param({{"MealsFactor", Variant(1.0)}, {"FundRateADA", Variant(1.0)}, {"InflIncrease", Variant(1.0)},
           {"OptionOneRate", Variant(1.0)}, {"COLA", Variant(1.0)}});
    insert("Preload", {{"Period_ID", Variant(2)}, {"PyAmtMeal", Variant(5.0)}});
    insert("Preload", {{"Period_ID", Variant(1)}, {"PyAmtMeal", Variant(3.0)}});
    // A district's row of the county; the county office 10991 has none.
    insert("Preload", {{"School_District_ID", Variant(99202)}, {"PYTotBts2", Variant(7.0)}, {"P2ROCPADA", Variant(0.0)}});
    struct Case {
        int period;
        const char* table;
        int lea;
        std::optional<double> figure;   // DistMeals AmtPupil; none: the failure below
        const char* failure;
    } cases[] = {
        {2, "DistMeals", kDistrict, 5.0, nullptr},   // the P-2 row, though the P-1 row comes first
        {1, "DistMeals", kDistrict, 3.0, nullptr},
        {3, "DistMeals", kDistrict, 5.0, nullptr},   // no Annual row: the P-2 row
        {1, "CtyBts", 10991, std::nullopt, "The preload values (Preload) have no row for 10991 in fiscal year 2002."},
        {3, "CtyBts", 10991, std::nullopt, "The preload values (Preload) have no row for 10991 in fiscal year 2002."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " P" << c.period);
        conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        insert(c.table, {{"Period_ID", Variant(c.period)}, {"School_District_ID", Variant(c.lea)}});
        auto rs = rowsOf(c.table);
        const bool computed = calculateOn(c.table, *rs);
        EXPECT_EQ(computed, c.figure.has_value());
        if (c.figure) { EXPECT_DOUBLE_EQ(rs->value("AmtPupil").toDouble(), *c.figure); }
        if (c.failure) { EXPECT_EQ(server.LastFailure(), QLatin1String(c.failure)); }
    }
}

// Form rows and sums of the year and period: an LEA without rows reads none,
// whatever the other LEAs of the county hold.
TEST_F(CountyPreloadTest, FormRowsAndSumsOfEachDistrictOnly) {
    param({{"MealsFactor", Variant(1.0)}, {"FundRateADA", Variant(1.0)}, {"InflIncrease", Variant(1.0)},
           {"OptionOneRate", Variant(1.0)}, {"COLA", Variant(1.0)}});
    for (int d : {99201, 99202, 99203}) {
        preload(d, 1, 0, "PyAmtMeal", 1.0);
        insert("DistMeals", {{"School_District_ID", Variant(d)}});
        insert("DistBTS", {{"School_District_ID", Variant(d)}});
    }
    conn.execute("UPDATE Preload SET PYTotBts2 = 1, P2ROCPADA = 0");
    insert("DistrictLimitK12", {{"School_District_ID", Variant(99201)}, {"PupilParticipationMealsForNeedy", Variant(100.0)}});
    insert("DistrictLimitK12", {{"School_District_ID", Variant(99202)}, {"Period_ID", Variant(2)},
                                {"PupilParticipationMealsForNeedy", Variant(999.0)}});
    insert("DistrictLimitK12", {{"School_District_ID", Variant(99203)}, {"PupilParticipationMealsForNeedy", Variant(300.0)}});
    auto charter = [&](int d, int school, double ada, int period = kPeriod) {
        openInDirectory(d, school);
        insert("ATT_CS_RL", {{"School_District_ID", Variant(d)}, {"School_ID", Variant(school)}, {"Period_ID", Variant(period)},
                             {"Elem_ADA_Tot", Variant(ada)}, {"High_ADA_Tot", Variant(0.0)}});
    };
    charter(99201, 7001, 2.0);
    charter(99203, 7002, 5.0);
    charter(99202, 7003, 40.0, 2);
    auto computed = [&](const char* table, const char* column) {
        std::vector<double> out;
        for (int d : {99201, 99202, 99203}) {
            auto rs = rowsOf(table, QStringLiteral(" WHERE School_District_ID = %1").arg(d));
            EXPECT_TRUE(calculateOn(table, *rs)) << d;
            out.push_back(rs->value(QLatin1String(column)).toDouble());
        }
        return out;
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(computed("DistMeals", "PupilPart"), (std::vector<double>{100.0, 0.0, 300.0}));
        EXPECT_EQ(computed("DistBTS", "ADAP22"), (std::vector<double>{2.0, 0.0, 5.0}));
    }
    charter(99202, 7004, 1.5);
    insert("DistrictLimitK12", {{"School_District_ID", Variant(99202)}, {"PupilParticipationMealsForNeedy", Variant(200.0)}});
    EXPECT_EQ(computed("DistBTS", "ADAP22"), (std::vector<double>{2.0, 1.5, 5.0}));
    EXPECT_EQ(computed("DistMeals", "PupilPart"), (std::vector<double>{100.0, 200.0, 300.0}));
}

// The county form computes each row from its own LEA's row; an LEA without a
// row of the year has no cap, whatever the other LEAs of the county hold.
TEST_F(CountyPreloadTest, CountyFormTakesEachLeasOwnRow) {
    param({{"HRiskAcaPerHrFT", Variant(10.0)}, {"HRiskNonAcaPerHrFT", Variant(5.0)},
           {"HRiskEnrCapFT", Variant(8000.0)}, {"HRiskAcaPerHrTY", Variant(10.0)},
           {"HRiskNonAcaPerHrTY", Variant(5.0)}, {"HRiskEnrCapTY", Variant(4000.0)}});
    preload(99202, 1, 0, "GrantAwardCapFT", 20.0);
    preload(99201, 2, 0, "GrantAwardCapFT", 10.0);
    preload(99201, 3, 0, "GrantAwardCapFT", 11.0);
    for (int d : {99201, 99202, 99203}) {
        inHighRiskYouthProgram(d);
        insert("HighRiskYouth", {{"School_District_ID", Variant(d)}});
        insert("HighRiskYouthBP", {{"School_District_ID", Variant(d)}});
    }
    srv::ParamCollection county;
    county.insert(QStringLiteral("UserGroup"), Variant(QStringLiteral("County")));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        auto rs = rowsOf("HighRiskYouthBP");
        ASSERT_TRUE(server.Calculate(QStringLiteral("HighRiskYouthBP"), *rs, &county)) << server.LastFailure().toStdString();
        std::vector<double> caps;
        for (rs->moveFirst(); !rs->EOF(); rs->moveNext()) caps.push_back(rs->value("GrantAwardCapFT").toDouble());
        EXPECT_EQ(caps, (std::vector<double>{10.0, 20.0, 0.0}));
    }
}

class PersSftyTest : public WorksheetCalcTest {
protected:
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"PersRate", Variant(0.13)}, {"PersCurrentRate", Variant(0.09)}, {"SftyRate", Variant(0.2)}});
    }
};

TEST_F(PersSftyTest, BothSectionsFromTheirOwnInputs) {
    insert("DistrictLimitK12", {{"TotalSalariesEmployeesPERS", Variant(100000.0)},
                                {"PositionsSupportedFederalFund", Variant(10000.0)},
                                {"PositionsSupportedFund", Variant(5000.0)},
                                {"PositionsSupportedExtenOfEmployer", Variant(5000.0)},
                                {"TotalSalariesSchoolSafetyPersonnel", Variant(20000.0)},
                                {"PositionsSupportedFederalFund1", Variant(30000.0)},
                                {"PositionsSupportedFund1", Variant(0.0)},
                                {"PositionsSupportedExtenOfEmployer1", Variant(0.0)},
                                {"PERSssp", Variant(0.15)}});
    worksheet("PersSfty");
    ASSERT_TRUE(calculate("PersSfty"));
    EXPECT_DOUBLE_EQ(number("PersExclusion"), 20000.0);
    EXPECT_DOUBLE_EQ(number("PersTotAdj"), 80000.0);
    EXPECT_NEAR(number("PersChange"), 0.04, 1e-12);
    EXPECT_NEAR(number("PersTotPersAdj"), 3200.0, 1e-6);
    // Exclusions above the salaries: a negative adjusted salary and adjustment.
    EXPECT_DOUBLE_EQ(number("SftyTotAdj"), -10000.0);
    EXPECT_DOUBLE_EQ(number("SftyCurrentRate"), 0.15);
    EXPECT_NEAR(number("SftyTotPersAdj"), -500.0, 1e-6);
}

TEST_F(PersSftyTest, WithoutFormRowSalariesAreZeroAndRatesStillCopied) {
    worksheet("PersSfty");
    ASSERT_TRUE(calculate("PersSfty"));
    EXPECT_DOUBLE_EQ(number("PersTotAdj"), 0.0);
    EXPECT_DOUBLE_EQ(number("PersTotPersAdj"), 0.0);
    EXPECT_DOUBLE_EQ(number("PersRate"), 0.13);
    EXPECT_DOUBLE_EQ(number("SftyCurrentRate"), 0.0);
    EXPECT_DOUBLE_EQ(number("SftyChange"), 0.2);
}

TEST_F(PersSftyTest, EmptyExclusionCountsZeroInItsSection) {
    insert("DistrictLimitK12", {{"TotalSalariesEmployeesPERS", Variant(1000.0)},
                                {"PositionsSupportedFederalFund", Variant::null()},
                                {"TotalSalariesSchoolSafetyPersonnel", Variant(1000.0)},
                                {"PositionsSupportedFederalFund1", Variant(0.0)},
                                {"PositionsSupportedFund1", Variant(0.0)},
                                {"PositionsSupportedExtenOfEmployer1", Variant(0.0)},
                                {"PERSssp", Variant(0.1)}});
    worksheet("PersSfty");
    ASSERT_TRUE(calculate("PersSfty"));
    EXPECT_DOUBLE_EQ(number("PersTotAdj"), 1000.0);
    EXPECT_NEAR(number("PersTotPersAdj"), 40.0, 1e-9);
    EXPECT_NEAR(number("SftyTotPersAdj"), 100.0, 1e-9);
}

class GateProcessTest : public WorksheetCalcTest {
protected:
    void inputs(const Variant& district, const Variant& charter, const Variant& per1999, const Variant& statewide,
                const Variant& guarantee) {
        param({{"GATEStateWidePerADAAmt", statewide}, {"GATEMinFundGuarantee", guarantee}});
        insert("Preload", {{"GATE1999_00PerADA", per1999},
                           {"GATE_PYP2ADA_District", district},
                           {"GATE_PYP2ADA_Charter", charter}});
        worksheet("GateProcess");
    }
    void gate(const Variant& district, const Variant& charter, const Variant& per1999, const Variant& statewide,
              const Variant& guarantee) {
        inputs(district, charter, per1999, statewide, guarantee);
        ASSERT_TRUE(calculate("GateProcess"));
    }
};

TEST_F(GateProcessTest, FundingByThresholdAndTies) {
    struct Case {
        double district, per1999, statewide, guarantee, funding;
    } cases[] = {
        {1499.99, 2.0, 3.0, 50000.0, 50000.0},      // under 1500: the guarantee when greatest
        {1500.0, 2.0, 3.0, 50000.0, 4500.0},        // 1500: the greater per-ADA amount, no guarantee
        {1000.0, 4.0, 4.0, 100.0, 4000.0},          // under 1500, per-ADA amounts tied above it
        {2000.0, 4.0, 4.0, 100.0, 8000.0},          // 1500 or more, tied: the 1999-00 amount
        {2000.0, 5.0, 4.0, 100.0, 10000.0},         // the 1999-00 amount greater
    };
    for (const Case& c : cases) {
        SetUp();
        gate(Variant(c.district), Variant(0.0), Variant(c.per1999), Variant(c.statewide), Variant(c.guarantee));
        EXPECT_NEAR(number("DistFunding"), c.funding, 1e-6) << c.district << " " << c.per1999;
        TearDown();
    }
}

TEST_F(GateProcessTest, MissingParametersAreReportedAndNothingIsComputed) {
    // The prior year's charter ADA and the state's guarantee are parameters of
    // the year: left empty, each is reported by name and no funding is set.
    inputs(Variant(1000.0), Variant::null(), Variant(2.0), Variant(3.0), Variant(50.0));
    expectMissingPreload("GateProcess", "GATE_PYP2ADA_Charter");
    EXPECT_TRUE(value("DistFunding").isNull());
    TearDown();
    SetUp();
    inputs(Variant(100.0), Variant(0.0), Variant(2.0), Variant(3.0), Variant::null());
    expectMissingParameter("GateProcess", "GATEMinFundGuarantee");
    EXPECT_TRUE(value("DistFunding").isNull());
}

TEST_F(GateProcessTest, NoPreloadFailsWithoutChangingTheRow) {
    param({{"GATEStateWidePerADAAmt", Variant(3.0)}, {"GATEMinFundGuarantee", Variant(1.0)}});
    worksheet("GateProcess");
    EXPECT_FALSE(calculate("GateProcess"));
    EXPECT_TRUE(value("PerADAAmt1999_00").isNull());
    EXPECT_TRUE(value("DistFunding").isNull());
}

class DistBtsTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "ATT_SD", "ATT_SD_BS", "ATT_SD_SUPP", "ATT_CS_RL", "OVM_LEAS"};
    }
    void inputs(double fundRate, double infl, const Variant& optionOne, const Variant& pyTot, double cola,
                double rocp = 0) {
        param({{"FundRateADA", Variant(fundRate)}, {"InflIncrease", Variant(infl)},
               {"OptionOneRate", optionOne}, {"COLA", Variant(cola)}});
        insert("Preload", {{"PYTotBts2", pyTot}, {"P2ROCPADA", Variant(rocp)}});
    }
};

TEST_F(DistBtsTest, IncentiveRoundsHalfToEvenAndMinimumTakesTheGreaterRate) {
    struct Case {
        double pyTot;
        Variant optionOne;
        double distInc, incFund2;
    } cases[] = {
        {1667, Variant(2000.0), 2500, 2040},  // 1.5 x 1667 = 2500.5; option one greater
        {1669, Variant::null(), 2504, 1702.38},  // 2503.5; no option one rate: the prior-year rate
        {1669, Variant(0.0), 2504, 1702.38},  // option one rate below: the prior-year rate
        {250, Variant(300.0), 375, 306},      // option one greater
        {300, Variant(250.0), 450, 306},      // the prior-year rate greater
    };
    for (const Case& c : cases) {
        SetUp();
        inputs(1.5, 1.0, c.optionOne, Variant(c.pyTot), 1.02);
        worksheet("DistBTS");
        ASSERT_TRUE(calculate("DistBts"));
        EXPECT_DOUBLE_EQ(number("TotDistIncFund"), c.distInc) << c.pyTot;
        EXPECT_NEAR(number("IncFund2"), c.incFund2, 1e-9) << c.pyTot;
        TearDown();
    }
}

TEST_F(DistBtsTest, AttendanceAndOtherTotals) {
    inputs(1.0, 1.0, Variant(300.0), Variant(250.0), 1.02);
    // Without an ATT_SD row: the three other totals alone, no ROC/P ADA.
    openInDirectory(kDistrict);
    openInDirectory(kDistrict, 7001);
    const Variant res(1), resDistrict(2);
    insert("ATT_SD_BS", {{"Res_County_ID", res}, {"Res_School_District_ID", resDistrict},
                         {"Elem_ADA_Tot", Variant(6.0)}, {"High_ADA_Tot", Variant(4.0)}});
    insert("ATT_SD_BS", {{"Res_County_ID", res}, {"Res_School_District_ID", Variant(3)},
                         {"Elem_ADA_Tot", Variant::null()}, {"High_ADA_Tot", Variant(4.0)}});
    insert("ATT_SD_SUPP", {{"Res_County_ID", res}, {"Res_School_District_ID", resDistrict},
                           {"Elem_ADA_Tot", Variant(5.0)}, {"High_ADA_Tot", Variant(0.0)}});
    worksheet("DistBTS");
    ASSERT_TRUE(calculate("DistBts"));
    EXPECT_DOUBLE_EQ(number("ADAP22"), 19.0);   // the empty elementary ADA counts 0, its row's 4 stays
    EXPECT_DOUBLE_EQ(number("TotRocpIncFund2"), 0.0);
    // The charter schools of the district count, whatever their school id.
    insert("ATT_CS_RL", {{"School_ID", Variant(7001)}, {"Elem_ADA_Tot", Variant(2.0)}, {"High_ADA_Tot", Variant(0.0)}});
    // With an ATT_SD row: its 24 lines plus the totals; the ROC/P funding B-8
    // rounded to a whole number as its caption says (306 x 12.345 = 3,777.57).
    insert("ATT_SD", {{"ELEM_REGSCHL_KINDER", Variant(100.0)}, {"HIGH_REGSCHL_GRADE9TO12", Variant(50.0)},
                      {"ELEM_REG_OCCU_ADA", Variant(12.0)}, {"HIGH_REG_OCCU_ADA", Variant(0.345)}});
    conn.execute("UPDATE ATT_SD SET " 
                 "ELEM_REGSCHL_GRADE1TO3=0, ELEM_REGSCHL_GRADE4TO6=0, ELEM_REGSCHL_GRADE7TO8=0, HIGH_REGSCHL_CONT=0, "
                 "ELEM_REGSCHL_OPP=0, HIGH_REGSCHL_OPP=0, ELEM_REGSCHL_HOME=0, HIGH_REGSCHL_HOME=0, "
                 "ELEM_SP_EDU_SP_DAY_CLASS=0, HIGH_SP_EDU_SP_DAY_CLASS=0, ELEM_SP_EDU_NONPUB_56366=0, "
                 "HIGH_SP_EDU_NONPUB_56366=0, ELEM_SP_EDU_NONPUB_56836=0, HIGH_SP_EDU_NONPUB_56836=0, "
                 "ELEM_COMM_DAYSCHL=0, HIGH_COMM_DAYSCHL=0, ELEM_EXT_YEAR_SP_EDU_DAY_CLASS=0, "
                 "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS=0, ELEM_EXT_YEAR_NONPUB_56366=0, HIGH_EXT_YEAR_NONPUB_56366=0, "
                 "ELEM_EXT_YEAR_NONPUB_56836=0, HIGH_EXT_YEAR_NONPUB_56836=0");
    ASSERT_TRUE(calculate("DistBts"));
    EXPECT_DOUBLE_EQ(number("ADAP22"), 171.0);
    EXPECT_DOUBLE_EQ(number("TotRocpIncFund2"), 3778.0);
    // B-9 adds B-6 and B-8 as they print.
    EXPECT_DOUBLE_EQ(number("TotBts2"), number("TotDistIncFund2") + 3778.0);
    const double total = number("TotBTS");
    // One empty attendance line counts 0: the totals stand.
    conn.execute("UPDATE ATT_SD SET HIGH_REGSCHL_CONT = NULL");
    ASSERT_TRUE(calculate("DistBts"));
    EXPECT_DOUBLE_EQ(number("ADAP22"), 171.0);
    EXPECT_DOUBLE_EQ(number("TotBTS"), total);
}

TEST_F(DistBtsTest, MissingPreloadFailsAfterTheParamLines) {
    param({{"FundRateADA", Variant(2.0)}, {"InflIncrease", Variant(1.5)}});
    worksheet("DistBTS");
    EXPECT_FALSE(calculate("DistBts"));
    EXPECT_DOUBLE_EQ(number("IncFund"), 3.0);
    EXPECT_TRUE(value("ADAP21").isNull());
}

class DistLoRevTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Tax", "TaxMisc", "DistrictLimitK12"}; }
    void tax(const char* table, int enteredBy, int residence, const Variant& total, int type = 1) {
        if (QLatin1String(table) == QLatin1String("Tax"))
            insert("Tax", {{"School_District_ID", Variant(enteredBy)}, {"Res_County_ID", Variant(kCounty)},
                           {"Res_School_District_ID", Variant(residence)}, {"TaxType", Variant(type)},
                           {"Total", total}});
        else
            insert("TaxMisc", {{"School_District_ID", Variant(enteredBy)}, {"Res_County_ID", Variant(kCounty)},
                               {"Res_School_District_ID", Variant(residence)}, {"Total", total}});
    }
};

TEST_F(DistLoRevTest, SumsEveryTaxRowOfTheDistrictOfResidence) {
    tax("Tax", 10991, kDistrict, Variant(1000.0));
    tax("Tax", 99202, kDistrict, Variant(250.0));      // entered by another LEA of the county
    tax("Tax", 10991, 99202, Variant(7000.0));         // another district of residence
    tax("Tax", 10991, kDistrict, Variant(5.0), 2);     // another tax type
    tax("TaxMisc", 10991, kDistrict, Variant(40.0));
    insert("DistrictLimitK12", {{"CommunityRedevelopmentFund", Variant(3.5)}});
    worksheet("DistLoRev");
    ASSERT_TRUE(calculate("DistLoRev"));
    EXPECT_DOUBLE_EQ(number("LoPropTax"), 1250.0);
    EXPECT_DOUBLE_EQ(number("MiscFund"), 40.0);
    EXPECT_DOUBLE_EQ(number("LocSubTotal"), 1293.5);
    EXPECT_DOUBLE_EQ(number("Total"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotLocRev"), 1293.5);
}

TEST_F(DistLoRevTest, MissingRowsGiveZeroAndAnEmptyTotalIsNotComputed) {
    worksheet("DistLoRev");
    ASSERT_TRUE(calculate("DistLoRev"));
    EXPECT_DOUBLE_EQ(number("LoPropTax"), 0.0);
    EXPECT_DOUBLE_EQ(number("CommReFund"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotLocRev"), 0.0);
    // A row whose county of residence is another county still names the district.
    tax("Tax", 10991, kDistrict, Variant(1000.0));
    insert("Tax", {{"School_District_ID", Variant(99202)}, {"Res_County_ID", Variant(98)},
                   {"Res_School_District_ID", Variant(kDistrict)}, {"TaxType", Variant(1)}, {"Total", Variant(250.0)}});
    ASSERT_TRUE(calculate("DistLoRev"));
    EXPECT_DOUBLE_EQ(number("LoPropTax"), 1250.0);
    EXPECT_DOUBLE_EQ(number("TotLocRev"), 1250.0);
    // A form row whose total was never computed fails the worksheet by name;
    // the lines keep what they held.
    struct Case {
        const char* table;
        const char* failure;
    } cases[] = {
        {"Tax", "The property tax form (Tax) has not been computed for 99201, P-1: Total has no value."},
        {"TaxMisc", "The miscellaneous funds form (TaxMisc) has not been computed for 99201, P-1: Total has no value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        conn.execute("DELETE FROM TaxMisc");
        tax(c.table, 99203, kDistrict, Variant::null());
        worksheet("DistLoRev");
        rows->setValue("TotLocRev", Variant(77.0));
        EXPECT_FALSE(calculate("DistLoRev"));
        EXPECT_EQ(server.LastFailure(), QLatin1String(c.failure));
        EXPECT_DOUBLE_EQ(number("TotLocRev"), 77.0);
        conn.execute("DELETE FROM Tax WHERE Total IS NULL");
    }
}

class CharterRevenueAdjTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "CharterRevenueLimitK12", "RevCalc", "BrlSdRlada", "FundsTr"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        // The district's row (the base revenue limit per ADA: 4700 + the
        // inflation increase) and the charter school's.
        insert("Preload", {{"PYBaseRevLtADA", Variant(4700.0)}, {"PYTotAda", Variant(0.0)}});
        insert("Preload", {{"School_ID", Variant(kCharter)}, {"ADAResCHD", Variant::null()}, {"ADANResCHD", Variant(4.0)}});
    }
    db::Recordset& charterSheet() {
        conn.execute("DELETE FROM CharterRevenueAdj");
        insert("CharterRevenueAdj", {{"School_ID", Variant(kCharter)}});
        rows = std::make_unique<db::Recordset>();
        rows->open(QStringLiteral("SELECT * FROM CharterRevenueAdj"), conn);
        rows->moveFirst();
        return *rows;
    }
    void charterForm(double nonResident, double classroomBased) {
        insert("CharterRevenueLimitK12", {{"School_ID", Variant(kCharter)},
                                          {"TotalNonResidentADA", Variant(nonResident)},
                                          {"NonResidentClassrommBasedADA", Variant(classroomBased)}});
    }
    static constexpr int kCharter = 9900013;
};

// A-9 is the district's base revenue limit per ADA from the same figures as
// the funds transfer's C-1, never the revenue limit calculation worksheet,
// which the batch does not compute (100/40 non-resident ADA, a funding
// determination of 70 % held as 0.7, the factor A-7 multiplies by).
TEST_F(CharterRevenueAdjTest, BaseRevenueLimitAsTheFundsTransferPricesAda) {
    param({{"FundApproState", Variant(0.7)}, {"StatewideAverageRevenueLimitGrowth", Variant(1.1)},
           {"InflIncrease", Variant(136.72)}, {"COLA", Variant(1.0)}});
    charterForm(100.0, 40.0);
    insert("RevCalc", {{"TotBaseRevLt", Variant::null()}});   // stored, never computed
    charterSheet();
    ASSERT_TRUE(calculate("CharterRevenueAdj")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("BaseYrRes"), 0.0);
    EXPECT_DOUBLE_EQ(number("BaseYrNRes"), 4.0);   // the charter school's own row
    EXPECT_NEAR(number("TotAdjAda"), 42.0, 1e-9);
    EXPECT_NEAR(number("TotADA"), 102.0, 1e-9);
    EXPECT_DOUBLE_EQ(number("BaseRevLt"), 4836.72);
    EXPECT_NEAR(number("TotrevLtAdj"), 4836.72 * 102, 1e-6);
    const double charterBase = number("BaseRevLt");

    insert("BrlSdRlada", {{"AnnNonPubADA", Variant(0.0)}, {"AnnCommADA", Variant(0.0)},
                          {"P2CtySpEdADA", Variant(0.0)}, {"CountyOfficeSplClass", Variant(0.0)},
                          {"P2CtyCommADA", Variant(0.0)}, {"AnnCtyNpsLci", Variant(0.0)},
                          {"AnnCtyNpsLciExt", Variant(0.0)}, {"ElemAda", Variant(0.0)}, {"HighADA", Variant(0.0)},
                          {"RegChartADA", Variant(1.0)}});
    worksheet("FundsTr");
    ASSERT_TRUE(calculate("FundsTr")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("BaseRevLt"), charterBase);
}

// The estimated state average is only shown: left empty for the year it
// is shown empty and the adjustment is computed. Without the district's
// prior-year base revenue limit the worksheet fails by name.
TEST_F(CharterRevenueAdjTest, ShownStateAverageAndABaseRevenueLimitMissing) {
    param({{"FundApproState", Variant(0.5)}, {"StatewideAverageRevenueLimitGrowth", Variant::null()},
           {"InflIncrease", Variant(300.0)}});
    charterForm(100.0, 40.0);
    charterSheet();
    ASSERT_TRUE(calculate("CharterRevenueAdj")) << server.LastFailure().toStdString();
    EXPECT_TRUE(value("EstStAvg").isNull());
    EXPECT_DOUBLE_EQ(number("TotADA"), 90.0);
    EXPECT_DOUBLE_EQ(number("TotrevLtAdj"), 450000.0);
    conn.execute("UPDATE Preload SET PYBaseRevLtADA = NULL");
    rows->setValue("TotrevLtAdj", Variant(1.0));
    expectMissingPreload("CharterRevenueAdj", "PYBaseRevLtADA");
    EXPECT_DOUBLE_EQ(number("TotrevLtAdj"), 1.0);
}

TEST_F(CharterRevenueAdjTest, MissingFactorIsReportedAndMissingFormCountsZero) {
    param({{"FundApproState", Variant::null()}, {"StatewideAverageRevenueLimitGrowth", Variant(1.1)},
           {"InflIncrease", Variant(300.0)}});
    charterSheet();
    expectMissingParameter("CharterRevenueAdj", "FundApproState");
    conn.execute("UPDATE Param SET FundApproState = 0.5");
    ASSERT_TRUE(calculate("CharterRevenueAdj"));
    EXPECT_DOUBLE_EQ(number("TotNResADA"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotAdjAda"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotrevLtAdj"), 0.0);
}

class FundsTrTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "BrlSdRlada", "DistRevLt", "BrlSdNses", "BrlSdNshs", "BRL_SD_NSES_ADA",
                "BRL_SD_NSHS_ADA", "OVM_LEAS"};
    }
    // A necessary small school of the district on its form (elementary or
    // high school), open in the LEA directory, with its worksheet of the
    // period answered "current year" (A-5 the form's ADA).
    void smallSchool(bool elementary, int school, const Variant& teachers, const Variant& schoolAda) {
        insert(elementary ? "BRL_SD_NSES_ADA" : "BRL_SD_NSHS_ADA",
               {{"School_ID", Variant(school)}, {"NumberOfTeacher", teachers},
                {elementary ? "ELEM_ADA_GRADEK8" : "HIGH_ADA_GRADE9TO12", schoolAda}});
        conn.execute(QStringLiteral("DELETE FROM %1 WHERE School_ID = ?").arg(elementary ? "BrlSdNses" : "BrlSdNshs"),
                     {Variant(school)});
        insert(elementary ? "BrlSdNses" : "BrlSdNshs",
               {{"School_ID", Variant(school)}, {"SsADA", schoolAda}, {"ADAforFunding", schoolAda}});
        insert("OVM_LEAS", {{"County_ID", Variant(kCounty)}, {"School_District_ID", Variant(kDistrict)},
                            {"School_ID", Variant(school)}, {"School_Name", Variant(QStringLiteral("Small"))},
                            {"Stat_Type", Variant(QStringLiteral("OPEN"))}, {"Charter_ID", Variant(QStringLiteral("N"))}},
               false);
    }
    // Revenue limit ADA with the given special class, NPS/LCI and community school ADA.
    void ada(double spEd, double npsLci, double comm, const Variant& ext = Variant(0.0), double regChart = 0) {
        insert("BrlSdRlada", {{"AnnNonPubADA", Variant(0.0)}, {"AnnCommADA", Variant(0.0)},
                              {"P2CtySpEdADA", Variant(spEd)}, {"CountyOfficeSplClass", Variant(0.0)},
                              {"P2CtyCommADA", Variant(comm)}, {"AnnCtyNpsLci", Variant(npsLci)},
                              {"AnnCtyNpsLciExt", ext}, {"ElemAda", Variant(0.0)}, {"HighADA", Variant(0.0)},
                              {"RegChartADA", Variant(regChart)}});
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        // The base revenue limit per ADA: 3900 + 100; no small school add-on.
        insert("Preload", {{"PYTotAda", Variant(100.0)}, {"PYBaseRevLtADA", Variant(3900.0)},
                           {"PYSsAnnADA", Variant(0.0)}, {"PYSsAnnADAH", Variant(0.0)},
                           {"PYAnnSsADA", Variant(0.0)}, {"PYAnnSsHADA", Variant(0.0)}});
    }
};

// A-1 adds the allowances of the district's small schools as their worksheets
// compute them from the small school forms (here answered with the current
// year's ADA), never the allowances stored with the small school worksheets,
// which the batch does not compute. 1,000 revenue limit ADA at 5,000 and 10
// special class ADA.
TEST_F(FundsTrTest, SmallSchoolAllowancesFromTheSmallSchoolForms) {
    struct Case {
        const char* label;
        std::function<void()> schools;
        double allowances;    // A-1 less 1,000 x 5,000
        double transfers;     // TotCoeTrans
    } cases[] = {
        {"no small school", [] {}, 0, 49505},
        {"one small elementary school, 1 teacher, 20 ADA", [this] { smallSchool(true, 7, Variant(1.0), Variant(20.0)); },
         102400, 50519},
        {"with the prior year's add-on, 10 per ADA",
         [this] {
             smallSchool(true, 7, Variant(1.0), Variant(20.0));
             conn.execute("UPDATE Preload SET PYSsAnnADA = 10");
         },
         102600, 50521},
        {"and a small high school, 3 teachers, 15 ADA",
         [this] {
             smallSchool(true, 7, Variant(1.0), Variant(20.0));
             smallSchool(false, 8, Variant(3.0), Variant(15.0));
         },
         102400 + 369720, 54179},
        {"an empty ADA counts 0", [this] { smallSchool(true, 7, Variant(1.0), Variant::null()); }, 0, 49505},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        param({{"COLA", Variant(1.0)}, {"InflIncrease", Variant(100.0)}});
        conn.execute("UPDATE Preload SET PYTotAda = 0, PYBaseRevLtADA = 4900");
        ada(10.0, 0, 0, Variant(0.0), 1000.0);
        c.schools();
        // The allowances stored with the small school worksheets are not read.
        conn.execute("UPDATE BrlSdNses SET SsElemAllow = 1e6");
        conn.execute("UPDATE BrlSdNshs SET SsHighAllow = NULL");
        worksheet("FundsTr");
        ASSERT_TRUE(calculate("FundsTr")) << server.LastFailure().toStdString();
        EXPECT_DOUBLE_EQ(number("TotBaseRevLt"), 5000000.0 + c.allowances);
        EXPECT_DOUBLE_EQ(number("TotADA"), 1010.0);
        EXPECT_DOUBLE_EQ(number("TotCoeTrans"), c.transfers);
        TearDown();
    }
}

// A-1 and C-1 as the district revenue limit has them, from the revenue limit
// ADA worksheet, the small school worksheets and the base revenue limit per
// ADA: never from a stored district revenue limit row.
TEST_F(FundsTrTest, TransfersFromTheRevenueLimitAdaAndTheBaseRevenueLimitPerAda) {
    param({{"COLA", Variant(1.0)}, {"InflIncrease", Variant(100.0)}});
    insert("DistRevLt", {{"TotBaseRevLtNss", Variant(-288.0)}, {"BaseRevLt", Variant(0.0)}});
    // Two small schools paid only their add-ons: 1 x 0.004 and 0.5 x 0.012.
    conn.execute("UPDATE Preload SET PYTotAda = 102, PYSsAnnADA = 0.004, PYSsAnnADAH = 0.012");
    smallSchool(true, 7, Variant(0.0), Variant(1.0));
    smallSchool(false, 8, Variant(0.0), Variant(0.5));
    ada(1.0, 0.5, 0.25, Variant(0.0), 0.25);
    worksheet("FundsTr");
    ASSERT_TRUE(calculate("FundsTr")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotBaseRevLt"), 1000.01);   // 0.25 ADA x 4000 + the two allowances
    EXPECT_DOUBLE_EQ(number("BaseRevLt"), 4000.0);
    EXPECT_DOUBLE_EQ(number("TotADA"), 2.0);
    // 1000.01 / 2 = 500.005: the added millionth carries the half upwards.
    EXPECT_DOUBLE_EQ(number("TotAmtPerADA"), 500.01);
    EXPECT_NEAR(number("RevLtPerADA"), 500.01 - 102.0, 1e-9);
    EXPECT_DOUBLE_EQ(number("TotSpEdTrans"), 398.0);
    EXPECT_DOUBLE_EQ(number("TotNpsLciTrans"), 199.0);
    EXPECT_DOUBLE_EQ(number("TotCommSchlTrans"), 1000.0);
    EXPECT_DOUBLE_EQ(number("TotCoeTrans"), 1597.0);
}

TEST_F(FundsTrTest, NoAdaAndAMissingCola) {
    param({{"COLA", Variant::null()}, {"InflIncrease", Variant(100.0)}});
    ada(0, 0, 1.0);
    conn.execute("UPDATE BrlSdRlada SET P2CtyCommADA = 0");
    worksheet("FundsTr");
    expectMissingParameter("FundsTr", "COLA");
    conn.execute("UPDATE Param SET COLA = 1.02");
    ASSERT_TRUE(calculate("FundsTr"));
    EXPECT_DOUBLE_EQ(number("TotAmtPerADA"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotRedADA"), 102.0);
    EXPECT_DOUBLE_EQ(number("TotCommSchlTrans"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotCoeTrans"), 0.0);
}

// What the worksheet reads of another worksheet must have been computed: a
// missing row or an empty line fails by name and the row keeps what it held.
TEST_F(FundsTrTest, ASourceNotComputedFailsByName) {
    struct Case {
        const char* label;
        std::function<void()> change;
        const char* failure;
    } cases[] = {
        {"no ADA worksheet", [this] { conn.execute("DELETE FROM BrlSdRlada"); },
         "The district revenue limit ADA worksheet (BrlSdRlada) has not been computed for 99201, P-1."},
        {"an empty ADA line", [this] { conn.execute("UPDATE BrlSdRlada SET AnnCtyNpsLciExt = NULL"); },
         "The district revenue limit ADA worksheet (BrlSdRlada) has not been computed for 99201, P-1: "
         "AnnCtyNpsLciExt has no value."},
        {"an empty revenue limit ADA", [this] { conn.execute("UPDATE BrlSdRlada SET RegChartADA = NULL"); },
         "The district revenue limit ADA worksheet (BrlSdRlada) has not been computed for 99201, P-1: "
         "RegChartADA has no value."},
        {"a small school without the prior year's add-on",
         [this] {
             smallSchool(true, 7, Variant(1.0), Variant(20.0));
             conn.execute("UPDATE Preload SET PYSsAnnADA = NULL");
         },
         "The preload value PYSsAnnADA has no value for fiscal year 2002."},
        {"a small school not open",
         [this] {
             smallSchool(false, 8, Variant(1.0), Variant(20.0));
             conn.execute("UPDATE OVM_LEAS SET Stat_Type = 'CLOSED'");
         },
         "The school 8 has no open row in the LEA directory"},
        {"no prior-year base revenue limit",
         [this] { conn.execute("UPDATE Preload SET PYBaseRevLtADA = NULL"); },
         "The preload value PYBaseRevLtADA has no value for fiscal year 2002."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        param({{"COLA", Variant(1.0)}, {"InflIncrease", Variant(100.0)}});
        ada(1.0, 0.5, 0.25, Variant(0.0), 10.0);
        c.change();
        worksheet("FundsTr");
        rows->setValue("TotCoeTrans", Variant(55.0));
        EXPECT_FALSE(calculate("FundsTr"));
        EXPECT_EQ(server.LastFailure(), QLatin1String(c.failure));
        EXPECT_DOUBLE_EQ(number("TotCoeTrans"), 55.0);
        TearDown();
    }
}

class BrlSdRlAdaTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Preload", "ATT_SD", "DistrictLimitK12", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "ATT_CS_RL",
                "ATT_CS_BG_U", "AttCsBgCoe", "OVM_LEAS", "QTV_TRUV_FORMS"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        insert("Preload", {{"PYP2ADAStudent", Variant(1000.0)}});
    }
};

// The period's ADA comes from the district's revenue limit form: without its
// row the worksheet is not computed (the ADA is not taken as 0) and the
// failure names the form, the district and the period.
TEST_F(BrlSdRlAdaTest, WithoutTheRevenueLimitFormRowItFailsByName) {
    for (int period : {1, 2, 3}) {
        SCOPED_TRACE(period);
        conn.execute("DELETE FROM BrlSdRlada");
        insert("BrlSdRlada", {{"Period_ID", Variant(period)}, {"RegularADA", Variant(55.0)}});
        rows = std::make_unique<db::Recordset>();
        rows->open("SELECT * FROM BrlSdRlada", conn);
        EXPECT_FALSE(calculate("BrlSdRlAda"));
        EXPECT_EQ(server.LastFailure(), QStringLiteral("The district revenue limit form (DistrictLimitK12) has no row "
                                                       "for 99201, %1.")
                                            .arg(period == 1 ? "P-1" : period == 2 ? "P-2" : "Annual"));
        EXPECT_DOUBLE_EQ(number("RegularADA"), 55.0);
    }
}

// Every box the worksheet copies from the form is typed there: left empty it
// counts 0, as where it is summed, so that the worksheets that read the
// copies (the funds transfer) find them computed.
TEST_F(BrlSdRlAdaTest, EveryBoxCopiedFromTheFormCountsZeroWhenEmpty) {
    insert("DistrictLimitK12", {{"SecondPrincipalADA", Variant(1200.0)}});
    worksheet("BrlSdRlada");
    ASSERT_TRUE(calculate("BrlSdRlAda")) << server.LastFailure().toStdString();
    for (const char* c : {"PYP2ADAStudent", "PYP2ADAAtt", "AdjADA", "AnnCtyNpsLciExt", "ADAAdjAudit", "GainLoss",
                          "P2CtySpEdADA", "CountyOfficeSplClass", "P2CtyCommADA", "AnnCtyNpsLci"}) {
        EXPECT_FALSE(value(c).isNull()) << c;
        EXPECT_EQ(number(c), 0.0) << c;
    }
    EXPECT_DOUBLE_EQ(number("P2ADA"), 1200.0);
    EXPECT_DOUBLE_EQ(number("TotADAExl"), 0.0);
    EXPECT_DOUBLE_EQ(number("RegularADA"), 1200.0);
}

TEST_F(BrlSdRlAdaTest, RegularAdaIsTheP2AdaLessTheExcludedAda) {
    insert("DistrictLimitK12", {{"PriorYearADANonCharterSchlool", Variant(40.0)},
                                {"AdjustmentsOfADANecessarySmallSchool", Variant(0.0)},
                                {"CountyOfficeNPSLCIExt", Variant(0.0)}, {"ADAAdjustment", Variant(0.0)},
                                {"AverageDailyAttendanceADA", Variant(0.0)}, {"SecondPrincipalADA", Variant(1200.0)},
                                {"SecondPrincipalCountyOfficeSpecialEd", Variant(10.0)},
                                {"CountyOfficeSplClass", Variant(0.0)},
                                {"SecondPrincipalCountyOfficeSchool", Variant(5.0)},
                                {"CountyOfficeNPSLCI", Variant(5.0)}});
    insert("BRL_SD_NSES_ADA", {{"School_ID", Variant(7)}, {"ELEM_ADA_GRADEK8", Variant(80.0)}});
    worksheet("BrlSdRlada");
    ASSERT_TRUE(calculate("BrlSdRlAda"));
    EXPECT_DOUBLE_EQ(number("PYTotRegP2ADA"), 1000.0);   // the two copies of one column cancel
    EXPECT_DOUBLE_EQ(number("TotADAExl"), 100.0);
    EXPECT_DOUBLE_EQ(number("RegularADA"), 1100.0);
    EXPECT_DOUBLE_EQ(number("ADAPerEC"), 1100.0);
    // A tie takes the regular ADA; one above takes the prior year.
    conn.execute("UPDATE DistrictLimitK12 SET SecondPrincipalADA = 1101");
    conn.execute("UPDATE Preload SET PYP2ADAStudent = 1001");
    ASSERT_TRUE(calculate("BrlSdRlAda"));
    EXPECT_DOUBLE_EQ(number("ADAPerEC"), 1001.0);
    // An empty P-2 ADA counts 0: a regular ADA below 0 is no ADA to fund on,
    // and the worksheet fails by name rather than fall back to the prior year.
    conn.execute("UPDATE DistrictLimitK12 SET SecondPrincipalADA = NULL");
    EXPECT_FALSE(calculate("BrlSdRlAda"));
    EXPECT_EQ(server.LastFailure(),
              "The regular ADA (A-19) of the district revenue limit ADA worksheet (BrlSdRlada) for 99201, P-1 is "
              "below 0: -100.00, the P-2 ADA 0.00 (SecondPrincipalADA of the district revenue limit form) less the "
              "ADA excluded 100.00 (A-18).");
    // Exactly 0 is computed.
    conn.execute("UPDATE DistrictLimitK12 SET SecondPrincipalADA = 100");
    ASSERT_TRUE(calculate("BrlSdRlAda")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("RegularADA"), 0.0);
    EXPECT_DOUBLE_EQ(number("ADAPerEC"), 1001.0);
}

// The printed totals add the lines their captions name: A-18 "(A-9 + ... +
// A-17)" the two extended year lines included (B-8 adds them back), A-27
// "(A-20 + A-21 + A-24)" the unified district's non-resident block grant ADA,
// not its resident ADA; A-22 the elementary or high school district's
// charter schools (form 43), A-23 the unified district's resident rows and
// A-24 its non-resident rows, so that A-26 counts every school's ADA once.
// Each line a power of two, so a line left out or taken twice shows.
TEST_F(BrlSdRlAdaTest, TotalsAddTheLinesTheirCaptionsName) {
    insert("ATT_SD", {{"ELEM_EXT_YEAR_NONPUB_56366", Variant(1.0)}, {"HIGH_EXT_YEAR_NONPUB_56366", Variant(0.0)},
                      {"ELEM_EXT_YEAR_NONPUB_56836", Variant(0.0)}, {"HIGH_EXT_YEAR_NONPUB_56836", Variant(0.0)},
                      {"ELEM_COMM_DAYSCHL", Variant(2.0)}, {"HIGH_COMM_DAYSCHL", Variant(0.0)}});
    insert("BRL_SD_NSES_ADA", {{"School_ID", Variant(7)}, {"ELEM_ADA_GRADEK8", Variant(4.0)}});
    insert("BRL_SD_NSHS_ADA", {{"School_ID", Variant(8)}, {"HIGH_ADA_GRADE9TO12", Variant(8.0)}});
    insert("DistrictLimitK12", {{"SecondPrincipalADA", Variant(2000.0)},
                                {"SecondPrincipalCountyOfficeSchool", Variant(16.0)},
                                {"SecondPrincipalCountyOfficeSpecialEd", Variant(32.0)},
                                {"CountyOfficeSplClass", Variant(64.0)},
                                {"CountyOfficeNPSLCI", Variant(128.0)},
                                {"CountyOfficeNPSLCIExt", Variant(256.0)}});
    openInDirectory(kDistrict, 9900013);
    insert("ATT_CS_RL", {{"School_ID", Variant(9900013)}, {"ELEM_ADA_TOT", Variant(1024.0)},
                         {"HIGH_ADA_TOT", Variant(0.0)}});
    auto blockGrant = [&](int form, int type, double ada) {
        openInDirectory(kDistrict, 9900000 + form * 100 + type);
        insert("ATT_CS_BG_U", {{"School_ID", Variant(9900000 + form * 100 + type)}, {"FORM_NO", Variant(form)},
                               {"TYPE", Variant(type)},
                               {"RES_COUNTY_ID", Variant(kCounty)}, {"RES_SCHOOL_DISTRICT_ID", Variant(type)},
                               {"RES_ELEM_ADA_TOT", Variant(ada)}, {"RES_HIGH_ADA_TOT", Variant(0.0)}});
    };
    blockGrant(45, 11, 2048.0);   // non-resident: A-24
    blockGrant(45, 1, 4096.0);    // resident: A-23
    blockGrant(43, 1, 8192.0);    // an elementary district's charter school: A-22
    blockGrant(45, 2, 16384.0);   // hours and days: no ADA line
    worksheet("BrlSdRlada");
    ASSERT_TRUE(calculate("BrlSdRlAda")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotADAExl"), 511.0);
    EXPECT_DOUBLE_EQ(number("RegularADA"), 2000.0 - 511.0);
    EXPECT_DOUBLE_EQ(number("ADAPerEC"), 1489.0);                // A-20, above the prior year's 1,000
    EXPECT_DOUBLE_EQ(number("ADABgEhs"), 8192.0);
    EXPECT_DOUBLE_EQ(number("ADABgURes"), 4096.0);
    EXPECT_DOUBLE_EQ(number("ADABgUNRes"), 2048.0);
    // A-21 + A-22 + A-23 + A-24 + A-25, each row once.
    EXPECT_DOUBLE_EQ(number("TotP2ADA"), 1024.0 + 8192.0 + 4096.0 + 2048.0 + number("ADABgCounty"));
    EXPECT_DOUBLE_EQ(number("RegChartADA"), 1489.0 + 1024.0 + 2048.0);
}

// A-25 adds the county office charter block grant rows the certified export
// carries: those of the county's county office charter schools the directory
// holds in the row's own year. A row another import left under an LEA the
// directory holds without that form (the county office's own, a district, a
// district's charter school) is not theirs, and no export carries the row of
// a school the directory does not hold: neither counts, so that the sender
// and the receiver of a file add the same rows.
TEST_F(BrlSdRlAdaTest, TheCountyOfficeCharterAdaAddsOnlyTheRowsOfItsCharterSchools) {
    insert("DistrictLimitK12", {{"SecondPrincipalADA", Variant(2000.0)}});
    const struct {
        int district, school, leaType;   // leaType 0: not in the directory
        const char* charter;
        double ada;
    } rows[] = {
        {10991, 9900022, 4, "Y", 1.0},   // a county office charter school
        {10991, 0, 2, "N", 4.0},         // the county office's own
        {99201, 0, 3, "N", 8.0},         // a district's own
        {99201, 9900013, 4, "Y", 16.0},  // a district's charter school
        {12301, 9901231, 4, "Y", 64.0},  // a charter school of a district whose code begins with 1, not 10
        {10991, 9900999, 0, "Y", 32.0},  // a school the directory does not hold
    };
    // The form as the catalog ships it: kept for the county office's charter
    // schools (of charter type 1 or 5; each charter school here is of type 5).
    conn.execute("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, CATEGORY, COE) VALUES "
                 "(49, 'ATTCSBGCOE', 'County Office Charter Block Grant Attendance', 'CA', 'Y')");
    for (const auto& r : rows) {
        if (r.leaType)
            conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, CHARTER_ID, "
                         "CHARTER_TYPE, STAT_TYPE) VALUES (?, ?, ?, ?, ?, ?, ?, 'OPEN')",
                         {Variant(kYear), Variant(kCounty), Variant(r.district), Variant(r.school), Variant(r.leaType),
                          Variant(QString::fromLatin1(r.charter)), Variant(r.school != 0 ? 5 : 0)});
        insert("AttCsBgCoe", {{"School_District_ID", Variant(r.district)}, {"School_ID", Variant(r.school)},
                              {"ADATotalsElementary", Variant(r.ada)}, {"ADATotalshigh", Variant(r.ada)}});
    }
    // The county office charter school was no charter school the year
    // before: the directory's row of the row's own year decides.
    conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, CHARTER_ID, "
                 "STAT_TYPE) VALUES (?, ?, 10991, 9900022, 4, 'N', 'OPEN')",
                 {Variant(kYear - 1), Variant(kCounty)});
    worksheet("BrlSdRlada");
    ASSERT_TRUE(calculate("BrlSdRlAda")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("ADABgCounty"), 2 * 1.0);
}

TEST_F(BrlSdRlAdaTest, MissingPreloadFailsBeforeAnyColumn) {
    conn.execute("DELETE FROM Preload");
    worksheet("BrlSdRlada");
    EXPECT_FALSE(calculate("BrlSdRlAda"));
    EXPECT_TRUE(value("PYP2ADA").isNull());
}

class CdsSdTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "ATT_SD", "DistrictLimitK12", "DistRevLt", "OVM_LEAS"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        param({{"FundingRate1", Variant(10.0)}, {"UnifCap", Variant(0.1)}, {"HighCap", Variant(0.2)},
               {"ElemCap", Variant(0.3)}, {"FundingRate2", Variant(30.0)}, {"DayOpFactor", Variant(2.0)},
               {"IncentiveRate", Variant(1.0)}, {"InflIncrease", Variant(100.0)}});
        // The base revenue limit per ADA: 3900 + 100.
        insert("Preload", {{"PYADA", Variant(200.0)}, {"PYBaseRevLtADA", Variant(3900.0)}});
    }
    void districtType(const char* type) {
        conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
                     "STAT_TYPE, DISTRICT_TYPE) VALUES (?, ?, ?, 0, 3, 'OPEN', ?)",
                     {Variant(kYear), Variant(kCounty), Variant(kDistrict), Variant(type)});
    }
    void otherPupils(double fifth) {
        insert("ATT_SD", {{"ELEM_COMM_MAND_5TH_HR_ADA", Variant(0.0)}, {"HIGH_COMM_MAND_5TH_HR_ADA", Variant(0.0)},
                          {"ELEM_COMM_MAND_6TH_HR_ADA", Variant(1.5)}, {"HIGH_COMM_MAND_6TH_HR_ADA", Variant(2.25)},
                          {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", Variant(fifth)},
                          {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", Variant(0.0)},
                          {"ELEM_COMM_ALL_OTHR_6TH_HR_ADA", Variant(0.0)},
                          {"HIGH_COMM_ALL_OTHR_6TH_HR_ADA", Variant(0.0)}, {"ELEM_COMM_AFTER_7TH_HR", Variant(0.0)},
                          {"HIGH_COMM_AFTER_7TH_HR", Variant(0.0)}, {"ELEM_COMM_AFTER_8TH_HR", Variant(0.0)},
                          {"HIGH_COMM_AFTER_8TH_HR", Variant(0.0)}, {"ELEM_COMM_DAYSCHL", Variant(2.0)},
                          {"HIGH_COMM_DAYSCHL", Variant(0.0)}});
    }
};

TEST_F(CdsSdTest, CapOfOtherPupilsByDistrictType) {
    districtType("Unified");
    struct Case {
        double fifth, allowed;
    } cases[] = {{75, 600}, {50, 500}, {60, 600}};
    for (const Case& c : cases) {
        conn.execute("DELETE FROM ATT_SD");
        otherPupils(c.fifth);
        worksheet("CdsSd");
        ASSERT_TRUE(calculate("CdsSd"));
        EXPECT_DOUBLE_EQ(number("CommDaySchCap"), 20.0);
        EXPECT_DOUBLE_EQ(number("CommCapFundRate"), 600.0);
        EXPECT_DOUBLE_EQ(number("DiffAmt"), c.allowed) << c.fifth;
        EXPECT_DOUBLE_EQ(number("ADAQual6thHour"), 3.75);
    }
}

TEST_F(CdsSdTest, WaiverByPeriodAtTheBaseRevenueLimit) {
    districtType("UNIF");   // no known type: no cap
    otherPupils(10);
    insert("DistrictLimitK12", {{"ApprovedWaiverAmount", Variant(1000.0)}, {"SumOfDaysOfOperation", Variant(50.0)}});
    // A stored district revenue limit row is not what A-21 is taken from.
    insert("DistRevLt", {{"BaseRevLt", Variant(0.0)}});
    worksheet("CdsSd");
    ASSERT_TRUE(calculate("CdsSd"));
    EXPECT_DOUBLE_EQ(number("DiffAmt"), 0.0);
    EXPECT_DOUBLE_EQ(number("BaseRevLtADA"), 4000.0);
    EXPECT_DOUBLE_EQ(number("RevLtCommDayADA"), 8000.0);
    EXPECT_DOUBLE_EQ(number("COmmDayWaiver"), -7000.0);   // P-1: the approved waiver
    EXPECT_DOUBLE_EQ(number("TotCommDayAdlFund"), 37.5 - 7000.0);
}

// The waiver is reduced by the waiver ADA at the base revenue limit per ADA
// (the prior year's and the inflation increase), whatever a stored district
// revenue limit row holds; that figure not given fails by name.
TEST_F(CdsSdTest, WaiverReducedAtTheBaseRevenueLimitPerAda) {
    struct Case {
        Variant priorYear;   // Preload PYBaseRevLtADA (+ 118.5)
        double waiverAda, waiver;
        double perAda, reduction, funding;
    } cases[] = {
        {Variant(4718.22), 10, 50000, 4836.72, 48367.2, 1632.8},
        {Variant(4718.22), 0, 50000, 4836.72, 0, 50000},
        {Variant(4881.5), 12.5, 50000, 5000, 62500, -12500},   // more than the waiver: negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiverAda);
        SetUp();
        conn.execute("UPDATE Param SET InflIncrease = 118.5");
        conn.execute("UPDATE Preload SET PYBaseRevLtADA = ?", {c.priorYear});
        insert("ATT_SD", {{"ELEM_COMM_DAYSCHL", Variant(c.waiverAda)}, {"HIGH_COMM_DAYSCHL", Variant(0.0)}});
        insert("DistrictLimitK12", {{"ApprovedWaiverAmount", Variant(c.waiver)}});
        insert("DistRevLt", {{"BaseRevLt", Variant(0.0)}});
        worksheet("CdsSd");
        ASSERT_TRUE(calculate("CdsSd")) << server.LastFailure().toStdString();
        EXPECT_NEAR(number("BaseRevLtADA"), c.perAda, 1e-9);
        EXPECT_NEAR(number("RevLtCommDayADA"), c.reduction, 1e-6);
        EXPECT_NEAR(number("COmmDayWaiver"), c.funding, 1e-6);
        EXPECT_NEAR(number("TotCommDayAdlFund"), c.funding, 1e-6);
        TearDown();
    }
    SetUp();
    conn.execute("UPDATE Preload SET PYBaseRevLtADA = NULL");
    worksheet("CdsSd");
    expectMissingPreload("CdsSd", "PYBaseRevLtADA");
}

TEST_F(CdsSdTest, WithoutFormsTheLinesAreZero) {
    worksheet("CdsSd");
    ASSERT_TRUE(calculate("CdsSd"));
    EXPECT_DOUBLE_EQ(number("ADATotalCDS"), 0.0);
    EXPECT_DOUBLE_EQ(number("CommDaySchCapFactor"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotCommDayAdlFund"), 0.0);
}

class AeSdTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "ATT_SD"}; }
    void inputs(double maxRevLt, double pyRevLt, double colaPerAda) {
        param({{"MaxAdltRevLtFactor", Variant(maxRevLt)}, {"COLAPerADA", Variant(colaPerAda)},
               {"AdultEdCOLAFactor", Variant(50.0)}, {"EstCOLAAdjFactor", Variant(1.0)},
               {"AllowGthFactor", Variant(0.0)}, {"QTVApproveGthADA", Variant(0.0)},
               {"ProrationFactor", Variant(1.0)}});
        for (int period : {1, 3})
            insert("Preload", {{"Period_ID", Variant(period)}, {"PYAdltBaseRevLt", Variant(pyRevLt)},
                               {"PYAdultCapADA", Variant(100.0)}});
    }
    // An attendance row with the given adult ADA and CalWORKs ADA, for a period.
    void attendance(int period, double adult, double calworks1, double calworks2) {
        insert("ATT_SD", {{"Period_ID", Variant(period)}, {"HIGH_ADULT_EDU_CONCURR", Variant(adult)},
                          {"HIGH_ADULT_EDU_NOT_CONCURR", Variant(0.0)}, {"HIGH_ADULT_STU_18TH_FULL_STUDY", Variant(0.0)},
                          {"ELEM_ADA_CALWORK1", Variant(calworks1)}, {"HIGH_ADA_CALWORK1", Variant(0.0)},
                          {"HIGH_ADA_CALWORK2", Variant(calworks2)}});
    }
    void annualRow() {
        conn.execute("DELETE FROM AeSd");
        insert("AeSd", {{"Period_ID", Variant(3)}});
        rows = std::make_unique<db::Recordset>();
        rows->open("SELECT * FROM AeSd", conn);
    }
};

TEST_F(AeSdTest, RatioBoundAndColaMultiplier) {
    struct Case {
        double maxRevLt, revAdj;
    } cases[] = {{1100, 1.02}, {1050, 1.02}, {1250, 1.10}, {0, 1.02}};
    for (const Case& c : cases) {
        SetUp();
        inputs(c.maxRevLt, 1000, 0.5);
        worksheet("AeSd");
        ASSERT_TRUE(calculate("AeSd"));
        EXPECT_DOUBLE_EQ(number("RevAdj"), c.revAdj) << c.maxRevLt;
        EXPECT_NEAR(number("COLAMultiplier"), (c.revAdj - 1) / 0.5, 1e-12);
        TearDown();
    }
    SetUp();
    inputs(1100, 1000, 0);
    worksheet("AeSd");
    ASSERT_TRUE(calculate("AeSd"));
    EXPECT_DOUBLE_EQ(number("COLAMultiplier"), 0.0);
    EXPECT_DOUBLE_EQ(number("AdultBaseRevLt"), 1000.0);
    // No attendance row: the adult and CalWORKs lines are 0.
    EXPECT_DOUBLE_EQ(number("ActAnnAdultPgmADA"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotalAdEdBlkEntit"), 0.0);
}

TEST_F(AeSdTest, CalWorksByPeriod) {
    inputs(1100, 1000, 0);
    attendance(1, 104, 12.01, 0);   // P-1: half of 12.01, the half carried up; R = 104 - 100
    worksheet("AeSd");
    ASSERT_TRUE(calculate("AeSd"));
    EXPECT_DOUBLE_EQ(number("ApproveCalWORKS"), 6.01);
    EXPECT_DOUBLE_EQ(number("ActualCalWORKSADA"), 0.0);
    EXPECT_DOUBLE_EQ(number("AllowedCalWORKSADA"), 4.0);
    // Annual rows: the least of A, B and R.
    struct Case {
        double a, b, allowed;
    } cases[] = {{5, 3, 3}, {2, 3, 2}, {5, 6, 4}, {4, 3, 3}};
    for (const Case& c : cases) {
        conn.execute("DELETE FROM ATT_SD");
        attendance(3, 104, c.a - c.b, c.b);
        annualRow();
        ASSERT_TRUE(calculate("AeSd"));
        EXPECT_DOUBLE_EQ(number("AllowedCalWORKSADA"), c.allowed) << c.a << " " << c.b;
    }
}

class SuppInsTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "ATT_SD"}; }
    // Cap factor 0.05 and 1 hour per pupil; minimum 10 cap hours; threshold 100 pupils;
    // regular rate 2, reduced rate 1, small-district limits 50 and 20 hours, minimum 500.
    void inputs(double enrollment) {
        param({{"SuppInsFactor1", Variant(0.05)}, {"SuppInsFactor1a", Variant(0.05)},
               {"SuppInsFactor1b", Variant(0.05)}, {"SuppInsFactor1c", Variant(0.05)},
               {"SuppInsFactor2", Variant(1.0)}, {"SuppInsFactor3", Variant(10.0)}, {"SuppInsFactor4", Variant(100.0)},
               {"SuppInsFactor4a", Variant(100.0)}, {"SuppInsFactor5", Variant(2.0)}, {"SuppInsFactor6", Variant(1.0)},
               {"SuppInsFactor7", Variant(50.0)}, {"SuppInsFactor8", Variant(500.0)},
               {"SuppInsFactor8a", Variant(20.0)}});
        insert("Preload", {{"PYCBEDSK12", Variant(enrollment)}, {"PYCBEDSK12L", Variant(enrollment)},
                           {"PYCBEDSK4", Variant(enrollment)}, {"PYCBEDS78", Variant(enrollment)},
                           {"PYCBEDS26", Variant(enrollment)}});
    }
    void coreHours(double hours) {
        conn.execute("DELETE FROM ATT_SD");
        insert("ATT_SD", {{"ELEM_SUMMERSCHL_GRADEK12_CORE", Variant(hours)},
                          {"HIGH_SUMMERSCHL_GRADEK12_CORE", Variant(0.0)}});
    }
};

TEST_F(SuppInsTest, CoreCapRoundsHalfToEvenAndPaysTheFundableHours) {
    inputs(210);   // cap 10.5 -> 10
    coreHours(1000);
    worksheet("SuppIns");
    ASSERT_TRUE(calculate("SuppIns"));
    EXPECT_DOUBLE_EQ(number("MaxFundHrs"), 10.0);
    // The intensive reading cap and the retention cap say they are
    // rounded to a whole number: held as their masks print them (10.5 -> 11,
    // the half away from zero), while the core cap's own rounding takes the
    // half to even; the algebra cap keeps the product.
    EXPECT_DOUBLE_EQ(number("MaxFundHrsC"), 11.0);
    EXPECT_DOUBLE_EQ(number("MaxFundHrsE"), 11.0);
    EXPECT_DOUBLE_EQ(number("MaxFundHrsD"), 10.5);
    EXPECT_DOUBLE_EQ(number("FundHrs"), 10.0);
    EXPECT_DOUBLE_EQ(number("TotCoreFundAdj"), 20.0);
    conn.execute("UPDATE Preload SET PYCBEDSK12 = 230");   // 11.5 -> 12
    ASSERT_TRUE(calculate("SuppIns"));
    EXPECT_DOUBLE_EQ(number("MaxFundHrs"), 12.0);
}

// The lines whose captions say they are rounded to a whole number are
// stored rounded, and the totals over them add them so: pupil promotion A-3
// (10.3 hours x 2 = 20.6 -> 21) and A-5 (5.2 x 2 = 10.4 -> 10) under A-15, the
// remedial program's A-3 (3.3 x 2 = 6.6 -> 7).
TEST_F(SuppInsTest, LinesSaidToBeRoundedAreStoredRoundedUnderTheirTotals) {
    inputs(210);
    insert("ATT_SD", {{"ELEM_SUMMERSCHL_RISK_7TO9", Variant(10.3)}, {"HIGH_SUMMERSCHL_RISK_7TO9", Variant(0.0)},
                      {"ELEM_SUMMERSCHL_RISK_2TO6", Variant(5.2)}, {"HIGH_SUMMERSCHL_RISK_2TO6", Variant(0.0)},
                      {"ELEM_SUMMERSCHL_RISK_2TO6_1", Variant(0.0)}, {"ELEM_SUMMERSCHL_STAR_2TO6_1", Variant(0.0)},
                      {"ELEM_SUMMERSCHL_GRADE7TO12", Variant(3.3)}, {"HIGH_SUMMERSCHL_GRADE7TO12", Variant(0.0)}});
    worksheet("SuppIns");
    ASSERT_TRUE(calculate("SuppIns")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotRetnFund"), 21.0);
    EXPECT_DOUBLE_EQ(number("TotRisk"), 10.0);
    EXPECT_DOUBLE_EQ(number("TotE"), 21.0 + 10.0 + number("TotStarFund"));
    EXPECT_DOUBLE_EQ(number("TotalRemedialFund"), 7.0);
}

TEST_F(SuppInsTest, SmallDistrictRule) {
    inputs(60);   // below the threshold; the cap is the minimum 10 hours
    struct Case {
        double hours, total;
    } cases[] = {{5, 5}, {10, 10}};
    for (const Case& c : cases) {
        coreHours(c.hours);
        worksheet("SuppIns");
        ASSERT_TRUE(calculate("SuppIns"));
        EXPECT_DOUBLE_EQ(number("TotCoreFund"), 0.0);
        EXPECT_DOUBLE_EQ(number("TotCoreFundAdj1"), c.total);
        EXPECT_DOUBLE_EQ(number("TotCoreFundAdj"), c.total) << c.hours;
        // The intensive reading program of a small district: its full amount
        // is the enrollment, so it gets at least that.
        EXPECT_DOUBLE_EQ(number("TotCoreFundC"), 60.0);
        EXPECT_DOUBLE_EQ(number("TotCoreFundAdjC"), 60.0);
    }
    // No pupil hours: the core total is 0, the intensive reading total the enrollment.
    conn.execute("DELETE FROM ATT_SD");
    ASSERT_TRUE(calculate("SuppIns"));
    EXPECT_DOUBLE_EQ(number("TotCoreFundAdj"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotCoreFundAdjD"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotCoreFundAdjC"), 60.0);
}

TEST_F(SuppInsTest, WithoutAttendanceNothingIsFunded) {
    inputs(1000);
    worksheet("SuppIns");
    ASSERT_TRUE(calculate("SuppIns"));
    EXPECT_DOUBLE_EQ(number("FundHrs"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotSupp"), 0.0);
}

}  // namespace

// Money held in cents as the paper prints it, a half away from zero (25.5 x
// 5,130.95 = 130,839.225, in binary a little below the half, prints and is
// held as 130,839.23); a rate per ADA keeps its decimals.
TEST_F(CharterRevenueAdjTest, TheAdjustmentIsHeldInCentsAsItPrints) {
    param({{"FundApproState", Variant(0.0)}, {"StatewideAverageRevenueLimitGrowth", Variant(1.1)},
           {"InflIncrease", Variant(430.95)}, {"COLA", Variant(1.0)}});
    conn.execute("UPDATE Preload SET PYBaseRevLtADA = 4700 WHERE School_ID = 0");
    charterForm(25.5, 0.0);
    charterSheet();
    ASSERT_TRUE(calculate("CharterRevenueAdj")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("BaseRevLt"), 5130.95);
    EXPECT_DOUBLE_EQ(number("TotADA"), 25.5);
    EXPECT_DOUBLE_EQ(number("TotrevLtAdj"), 130839.23);
}

TEST_F(DistBtsTest, TheIncentivePerAdaKeepsItsDecimals) {
    inputs(4606.095, 1.0, Variant(0.0), Variant(1000.0), 1.0, 2.0);
    worksheet("DistBTS");
    ASSERT_TRUE(calculate("DistBts")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("IncFund"), 4606.095);
    EXPECT_DOUBLE_EQ(number("TotDistIncFund"), 4606095.0);   // not 4,606.10 x 1,000
    EXPECT_DOUBLE_EQ(number("TotRocpIncFund"), 9212.0);
}

// The days-of-operation entitlement and the waiver ADA's revenue limit
// are money, each held in cents as it prints: 25.5 x 5,130.95.
TEST_F(CdsSdTest, TheWaiverAmountsAreHeldInCentsAsTheyPrint) {
    districtType("UNIF");
    otherPupils(10);
    conn.execute("UPDATE ATT_SD SET ELEM_COMM_DAYSCHL = 25.5");
    conn.execute("UPDATE Param SET DayOpFactor = 5130.95");
    conn.execute("UPDATE Preload SET PYBaseRevLtADA = 5030.95");
    insert("DistrictLimitK12", {{"ApprovedWaiverAmount", Variant(1000.0)}, {"SumOfDaysOfOperation", Variant(25.5)}});
    worksheet("CdsSd");
    ASSERT_TRUE(calculate("CdsSd")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("BaseRevLtADA"), 5130.95);
    EXPECT_DOUBLE_EQ(number("WaiveEnDayOp"), 130839.23);
    EXPECT_DOUBLE_EQ(number("RevLtCommDayADA"), 130839.23);
    EXPECT_DOUBLE_EQ(number("COmmDayWaiver"), 1000.0 - 130839.23);
}

// The adjusted COLA per ADA keeps its decimals into the adult base
// revenue limit per ADA; the entitlements priced by it and the
// prorated one are held in cents as they print, a half away from zero.
TEST_F(AeSdTest, TheColaPerAdaKeepsItsDecimalsAndTheEntitlementsTheirCents) {
    inputs(1100, 1000, 0.5);   // A-4 1.02: a COLA multiplier of 0.04, a full COLA of 2
    conn.execute("UPDATE Param SET EstCOLAAdjFactor = 0.0002285, ProrationFactor = 0.6169045");
    attendance(1, 50, 0, 0);
    worksheet("AeSd");
    ASSERT_TRUE(calculate("AeSd")) << server.LastFailure().toStdString();
    EXPECT_NEAR(number("FullCOLA"), 2.0, 1e-12);
    EXPECT_NEAR(number("AdltCOLA"), 0.000457, 1e-15);
    EXPECT_NEAR(number("AdultBaseRevLt"), 1000.000457, 1e-9);
    EXPECT_DOUBLE_EQ(number("AdltblkEntit"), 50000.02);       // 50 x 1,000.000457
    EXPECT_DOUBLE_EQ(number("AdjAdultBlkEntit"), 30845.24);   // 50,000.02 x 0.6169045 = 30,845.2373...
    // 50,000 x 0.6169045 = 30,845.225: the half away from zero.
    conn.execute("UPDATE Param SET EstCOLAAdjFactor = 0");
    ASSERT_TRUE(calculate("AeSd")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("AdltblkEntit"), 50000.0);
    EXPECT_DOUBLE_EQ(number("AdjAdultBlkEntit"), 30845.23);
}
