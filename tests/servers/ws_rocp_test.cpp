// The ROC/P worksheets (revenue limit, necessary small ROC/P allowance, small
// high school service allocation) and the GATE totals.

#include "BandEdgeCases.h"
#include "ws_fixture.h"

#include "calculation_server/CalculatePrograms.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::test;

namespace {

// Runs the calculation server over worksheet rows kept in a test database and compares the columns
// it fills with figures worked out from the inputs. A case stores its inputs, loads the worksheet
// table through open into the shared rows, hands that recordset to Calculate, and reads the
// results back from the current row. Order matters: the inputs must be stored before Calculate
// runs, and the cursor must stand on the row being checked. The one case outside the fixture works
// on a recordset built in memory instead.
class RocpWorksheetTest : public WorksheetCalcTest {
protected:
    // Covers each table the cases of this fixture insert into, so a new case that fills another
    // table needs it added here.
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "RocpAll", "RocpAllSmall", "RocpAllSmallSchl", "RocpSchool"};
    }
    // Replaces the shared recordset, so a reference returned by an earlier call dangles after the
    // next one. The table name goes into the SQL text because an identifier cannot be bound as a
    // parameter; pass literal names only. Ordering by ROP fixes which row comes first, which
    // matters to a case that walks several rows by position.
    db::Recordset& open(const char* table) {
        rows = std::make_unique<db::Recordset>();
        rows->open(QStringLiteral("SELECT * FROM %1 ORDER BY ROP").arg(QLatin1String(table)), conn);
        rows->moveFirst();
        return *rows;
    }
};

TEST_F(RocpWorksheetTest, RevenueLimitLines) {
    // The growth funding of 30,000 + 10,000 divided by the 2,000 growth rate gives 20 ADA; added
    // to the base of 100 that makes the 120 prior-year funded ADA that both rows below are
    // measured against.
    param({{"StatewideAverageRevenueLimitGrowth", Variant(2000.0)}, {"EstStateRocp", Variant(2100.0)},
           {"ROCPRevLtFactor", Variant(50.0)}, {"GMinGrthADARocp", Variant(10.0)},
           {"FundedGrowthROCPFactor", Variant(0.5)}, {"ProFactor", Variant(0.9)}, {"CalWorkProFactor", Variant(0.8)}});
    insert("Preload", {{"PriorYearBaseADA", Variant(100.0)}, {"PriorYearGrowthFunding", Variant(30000.0)},
                       {"PriorYearExcessGrowthFunding", Variant(10000.0)},
                       {"TotalROCPRevenueReceivedCalWORKSRevenue", Variant(240000.0)},
                       {"PriorYearP2Grades9to12ServedByROCP", Variant(400.0)}, {"PyAmountRocp", Variant(500.0)}});
    // Two ROC/P rows: estimated ADA below and above the prior-year funded ADA (120).
    insert("RocpAll", {{"ROP", Variant(1)}, {"EstimatedAnnualADA", Variant(110.0)}, {"CalWORKSAllocation", Variant(2.0)},
                       {"ExcessLocalIncome", Variant(100.0)}, {"EstimatedAmountOfExcessLocalIncomePerADA", Variant(1.0)}});
    insert("RocpAll", {{"ROP", Variant(2)}, {"EstimatedAnnualADA", Variant(150.0)}, {"CalWORKSAllocation", Variant(0.0)},
                       {"ExcessLocalIncome", Variant(0.0)}, {"EstimatedAmountOfExcessLocalIncomePerADA", Variant(0.0)}});
    open("RocpAll");
    ASSERT_TRUE(server.Calculate("RocpAll", *rows, nullptr));
    // Back to the row with ROP 1, wherever Calculate left the cursor.
    rows->moveFirst();
    EXPECT_DOUBLE_EQ(number("TotalPriorYearGrowthFunding"), 40000);
    EXPECT_DOUBLE_EQ(number("PriorYearFundedGrowthADA"), 20);
    EXPECT_DOUBLE_EQ(number("PriorYearFundedADA"), 120);
    // 240,000 of prior-year revenue over 120 funded ADA.
    EXPECT_DOUBLE_EQ(number("PriorYearWeightedAverageBaseRevenueLimitPerADA"), 2000);
    // The 2,000 above plus the ROCPRevLtFactor of 50.
    EXPECT_DOUBLE_EQ(number("BaseRevenueLimit1"), 2050);
    // The base ADA is the lesser of the estimate and the prior-year funded ADA: 110 against 120
    // gives 110 and leaves no growth.
    EXPECT_DOUBLE_EQ(number("ROCPBaseADA"), 110);
    EXPECT_DOUBLE_EQ(number("ROCPGrowthADA"), 0);
    EXPECT_DOUBLE_EQ(number("FundedGrowthAllocation"), 400);
    // The allocation of 400 stands because it is above the guaranteed minimum of 10.
    EXPECT_DOUBLE_EQ(number("FundDiff"), 400);
    EXPECT_DOUBLE_EQ(number("ActualFundedADA"), 120);
    // A-22 - A-7, never below 0.
    EXPECT_DOUBLE_EQ(number("ActualFundedADALessThePriorYearFundedADA"), 0);
    EXPECT_DOUBLE_EQ(number("TotGrowthADA"), 400);
    // The proration factor itself is added on line A-31.
    EXPECT_DOUBLE_EQ(number("TotalROCPRevenueLimit1"), 2050 * 110 + 0.9);
    // The CalWORKs allocation of 2 at the base revenue limit of 2,050.
    EXPECT_DOUBLE_EQ(number("RevLtCalWorkADA"), 4100);
    // 110 ADA plus the CalWORKs allocation of 2, at 1.00 per ADA.
    EXPECT_DOUBLE_EQ(number("EntitlementOfExcessLocalIncome"), 112);
    // 225,500.9 from the first limit plus 4,100 x 0.8 = 3,280 gives 228,780.9.
    const double limit2 = 2050 * 110 + 0.9 + 4100 * 0.8 + 0;
    EXPECT_DOUBLE_EQ(number("TotalROCPRevenueLimit2"), limit2);
    // Adds PyAmountRocp (500), the excess local income (100) and the entitlement (112), which
    // comes to 229,492.9.
    EXPECT_DOUBLE_EQ(number("ROCPRevenueLimit"), limit2 + 500 + 100 + 112);
    EXPECT_DOUBLE_EQ(number("AmountPerADA"), (limit2 + 500 + 100 + 112) / 2000);
    rows->moveNext();
    // Here the estimate of 150 is above 120, so the base stops at 120 and the other 30 count as
    // growth.
    EXPECT_DOUBLE_EQ(number("ROCPBaseADA"), 120);
    EXPECT_DOUBLE_EQ(number("ROCPGrowthADA"), 30);
    EXPECT_DOUBLE_EQ(number("AllowedGrowthADA"), 30);
    // The same Param and Preload values on every row.
    EXPECT_DOUBLE_EQ(number("PyAmountRocp"), 500);

    // No Param row: false.
    conn.execute("DELETE FROM Param");
    open("RocpAll");
    EXPECT_FALSE(server.Calculate("RocpAll", *rows, nullptr));
}

// A ROC/P reads its own preload row, kept under its id as district and ROP, in
// every period (the demo's 99601: 655.4 prior-year base ADA, 41,200 growth
// funding, a P-1 row only).
TEST_F(RocpWorksheetTest, ARocpReadsItsOwnPreloadRowInEveryPeriod) {
    param({{"StatewideAverageRevenueLimitGrowth", Variant(2000.0)}, {"EstStateRocp", Variant(2100.0)},
           {"ROCPRevLtFactor", Variant(50.0)}, {"GMinGrthADARocp", Variant(10.0)},
           {"FundedGrowthROCPFactor", Variant(0.5)}, {"ProFactor", Variant(0.9)}, {"CalWorkProFactor", Variant(0.8)}});
    // No Period_ID is given, and the row is stored once before the loop: the same preload row has
    // to serve all three periods.
    insert("Preload", {{"School_District_ID", Variant(99601)}, {"ROP", Variant(99601)},
                       {"PriorYearBaseADA", Variant(655.4)}, {"PriorYearGrowthFunding", Variant(41200.0)},
                       {"PriorYearExcessGrowthFunding", Variant(0.0)},
                       {"TotalROCPRevenueReceivedCalWORKSRevenue", Variant(2180400.0)},
                       {"PriorYearP2Grades9to12ServedByROCP", Variant(10230.5)}, {"PyAmountRocp", Variant(0.0)}});
    for (int period : {1, 2, 3}) {
        SCOPED_TRACE(period);
        // open does not filter by period, so the row of the previous pass has to go before the
        // next one is stored.
        conn.execute("DELETE FROM RocpAll");
        insert("RocpAll", {{"Period_ID", Variant(period)}, {"School_District_ID", Variant(99601)},
                           {"ROP", Variant(99601)}, {"EstimatedAnnualADA", Variant(700.0)},
                           {"CalWORKSAllocation", Variant(0.0)}, {"ExcessLocalIncome", Variant(0.0)},
                           {"EstimatedAmountOfExcessLocalIncomePerADA", Variant(0.0)}});
        open("RocpAll");
        ASSERT_TRUE(server.Calculate("RocpAll", *rows, nullptr)) << server.LastFailure().toStdString();
        EXPECT_DOUBLE_EQ(number("PriorYearBaseADA"), 655.4);
        EXPECT_DOUBLE_EQ(number("PriorYearGrowthFunding"), 41200.0);
        // 41,200 / 2,000 = 20.6 growth ADA, which makes 676 in all.
        EXPECT_DOUBLE_EQ(number("PriorYearFundedADA"), 655.4 + 41200.0 / 2000);
    }
}

// A funded growth factor that is 0, negative or not given for the year: the
// allocation's quotient is 0 and the guaranteed minimum growth ADA is funded.
TEST_F(RocpWorksheetTest, FundedGrowthAllocationWithoutAPositiveFactor) {
    struct Case {
        // A Variant rather than a double, so that a factor not given can be told from a factor of
        // 0.
        Variant factor;
        double allocation, fundDiff;
    } cases[] = {{Variant(0.5), 400, 400}, {Variant(0.0), 0, 10}, {Variant(-1.0), 0, 10}, {Variant::null(), 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor.isNull() ? std::string("Null") : std::to_string(c.factor.toDouble()));
        // Each pass starts from a fresh fixture. GoogleTest has already called SetUp before the
        // body and calls TearDown after it, so both must bear being called again.
        SetUp();
        param({{"StatewideAverageRevenueLimitGrowth", Variant(2000.0)}, {"EstStateRocp", Variant(2100.0)},
               {"ROCPRevLtFactor", Variant(50.0)}, {"GMinGrthADARocp", Variant(10.0)},
               {"FundedGrowthROCPFactor", c.factor}, {"ProFactor", Variant(0.9)}, {"CalWorkProFactor", Variant(0.8)}});
        insert("Preload", {{"PriorYearBaseADA", Variant(100.0)}, {"PriorYearGrowthFunding", Variant(30000.0)},
                           {"PriorYearExcessGrowthFunding", Variant(10000.0)},
                           {"TotalROCPRevenueReceivedCalWORKSRevenue", Variant(240000.0)},
                           {"PriorYearP2Grades9to12ServedByROCP", Variant(400.0)}, {"PyAmountRocp", Variant(500.0)}});
        insert("RocpAll", {{"ROP", Variant(1)}, {"EstimatedAnnualADA", Variant(110.0)}});
        open("RocpAll");
        ASSERT_TRUE(server.Calculate("RocpAll", *rows, nullptr)) << server.LastFailure().toStdString();
        // A missing factor must stay Null on the worksheet and not turn into 0, even though both
        // lead to the same funding.
        EXPECT_EQ(value("FundedGrowthROCPFactor").isNull(), c.factor.isNull());
        EXPECT_DOUBLE_EQ(number("FundedGrowthAllocation"), c.allocation);
        // The greater of the allocation and the minimum of 10: 400 with a factor of 0.5, 10 when
        // the allocation is 0.
        EXPECT_DOUBLE_EQ(number("FundDiff"), c.fundDiff);
        EXPECT_DOUBLE_EQ(number("TotGrowthADA"), c.fundDiff);
        TearDown();
    }
}

TEST_F(RocpWorksheetTest, SmallRocpAllowanceZeroesItsLinesAndTakesTheStateFigures) {
    param({{"EstStateRocp", Variant(2100.0)}, {"COLADIS", Variant(75.0)}});
    // The ADA figures start above 0 so that the zeros expected below show that Calculate
    // overwrites them.
    insert("RocpAllSmall", {{"ROP", Variant(1)}, {"ROP_DISTRICT", Variant(99202)}, {"EstAnnADA", Variant(50.0)},
                            {"CYROCPADASS", Variant(5.0)}, {"RLperExcessADA", Variant(10.0)}});
    open("RocpAllSmall");
    ASSERT_TRUE(server.Calculate("RocpAllSmall", *rows, nullptr));
    EXPECT_DOUBLE_EQ(number("EstAnnADA"), 0);
    EXPECT_DOUBLE_EQ(number("CYROCPADASS"), 0);
    EXPECT_DOUBLE_EQ(number("StateAvgRLADA"), 2100);
    EXPECT_DOUBLE_EQ(number("COLA"), 75);
    EXPECT_DOUBLE_EQ(number("ROCPRLperADA"), 75);
    EXPECT_DOUBLE_EQ(number("RLperBaseADA"), 2100);
    // With the ADA lines at 0, the rates of 2,100 and 75 have nothing to price.
    EXPECT_DOUBLE_EQ(number("ROCPRL"), 0);
    EXPECT_DOUBLE_EQ(number("SmallROCPRL"), 0);
}

TEST_F(RocpWorksheetTest, ServiceAllocationBands) {
    // The proration is the employees held over the employees required: 0.25 / 0.5 = 0.5. Where
    // none are required it is 1, as in the last case, so there is no division by 0.
    struct Case {
        double ada, employees, required, proration, allocation;
    };
    const std::vector<Case> cases = {
        {50, 0.5, 0.5, 1, 48664},         {50.5, 0.25, 0.5, 0.5, 48664}, {100, 0.83, 0.83, 1, 58631},
        {100.5, 0, 0.83, 0, 58631},       {350, 1.67, 1.67, 1, 97914},   {20, 0.25, 0.5, 0.5, 29315},
        // Outside every band: no employees required, no allocation.
        {351, 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Every case uses the same school, so the rows of the case before must go from both
        // tables.
        conn.execute("DELETE FROM RocpSchool");
        conn.execute("DELETE FROM RocpAllSmallSchl");
        insert("RocpSchool", {{"School_ID", Variant(9900016)}, {"ROP", Variant(99601)}, {"ROP_DISTRICT", Variant(99202)},
                              {"TotalGrades9to12ADASmallHighSchool", Variant(c.ada)},
                              {"NumberROCPCertifiedEmployeesSmallHighSchool", Variant(c.employees)}});
        // The 777 is a stale figure that has to be replaced, also by 0 when the ADA lies outside
        // every band.
        insert("RocpAllSmallSchl", {{"School_ID", Variant(9900016)}, {"ROP", Variant(99601)},
                                    {"ROP_DISTRICT", Variant(99202)}, {"SmallSchoolROPServiceAllocation", Variant(777.0)}});
        open("RocpAllSmallSchl");
        ASSERT_TRUE(server.Calculate("RocpAllSmallSchl", *rows, nullptr)) << c.ada;
        EXPECT_DOUBLE_EQ(number("ActualEstimatedADAGrades9to12InTheSchool"), c.ada);
        EXPECT_DOUBLE_EQ(number("FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund"), c.required) << c.ada;
        EXPECT_DOUBLE_EQ(number("EmployeeProration"), c.proration) << c.ada;
        EXPECT_DOUBLE_EQ(number("SmallSchoolROPServiceAllocation"), c.allocation) << c.ada;
        EXPECT_DOUBLE_EQ(number("ProratedSmallROPServiceAllocation"), c.proration * c.allocation) << c.ada;
    }
    // The band edges the edit check's rule functions are tested with: one figure.
    for (const bandcases::RocpCase& c : bandcases::kRocpCases) {
        conn.execute("DELETE FROM RocpSchool");
        conn.execute("DELETE FROM RocpAllSmallSchl");
        insert("RocpSchool", {{"School_ID", Variant(9900016)}, {"ROP", Variant(99601)}, {"ROP_DISTRICT", Variant(99202)},
                              {"TotalGrades9to12ADASmallHighSchool", Variant(c.ada)}});
        insert("RocpAllSmallSchl",
               {{"School_ID", Variant(9900016)}, {"ROP", Variant(99601)}, {"ROP_DISTRICT", Variant(99202)}});
        open("RocpAllSmallSchl");
        ASSERT_TRUE(server.Calculate("RocpAllSmallSchl", *rows, nullptr)) << c.ada;
        // In this shared table employees is the number required, while in the local Case above it
        // is the number the school has.
        EXPECT_DOUBLE_EQ(number("FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund"), c.employees) << c.ada;
        EXPECT_DOUBLE_EQ(number("SmallSchoolROPServiceAllocation"), c.serviceAllocation) << c.ada;
    }
    // An empty ADA box counts 0: band 1, as the form's rule functions take it.
    conn.execute("UPDATE RocpSchool SET TotalGrades9to12ADASmallHighSchool = NULL");
    open("RocpAllSmallSchl");
    ASSERT_TRUE(server.Calculate("RocpAllSmallSchl", *rows, nullptr));
    // Read through value, since the line must stay Null while the band is still picked as for an
    // ADA of 0.
    EXPECT_TRUE(rows->value("ActualEstimatedADAGrades9to12InTheSchool").isNull());
    EXPECT_DOUBLE_EQ(number("FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund"), 0.5);
    EXPECT_DOUBLE_EQ(number("SmallSchoolROPServiceAllocation"), 29315);
    // No form row for the school: false.
    conn.execute("DELETE FROM RocpSchool");
    open("RocpAllSmallSchl");
    EXPECT_FALSE(server.Calculate("RocpAllSmallSchl", *rows, nullptr));
}

TEST(GateAllTotals, SumOfTheTwoSemestersAnEmptyTermCountingZero) {
    std::vector<db::FieldInfo> fields;
    // The first two columns are the inputs, the third is the total that Calculate fills.
    for (const char* n : {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER", "TotalADAElementary"}) {
        db::FieldInfo f;
        f.name = QString::fromLatin1(n);
        f.type = 5;
        fields.push_back(f);
    }
    auto rows = db::Recordset::fabricate(fields);
    rows->appendRow({Variant(12.0), Variant(30.0), Variant::null()});
    // The 9 is a stale total: the result must be 4 + 0 = 4, neither left at 9 nor added to it.
    rows->appendRow({Variant(4.0), Variant::null(), Variant(9.0)});
    // Starts on the second row so that the check after the call shows two things: every row is
    // computed, and the caller's position is kept.
    rows->setAbsolutePosition(2);
    srv::calculation::clsCalculate server;
    ASSERT_TRUE(server.Calculate("Gate_All", *rows, nullptr));
    EXPECT_EQ(rows->absolutePosition(), 2);
    EXPECT_DOUBLE_EQ(rows->value("TotalADAElementary").toDouble(), 4);
    // The first row was not current during the call, yet its total must be filled too: 12 + 30 =
    // 42.
    rows->moveFirst();
    EXPECT_DOUBLE_EQ(rows->value("TotalADAElementary").toDouble(), 42);
}

// The prorated allocation is money, held in cents as it prints: 0.333 of
// the 0.83 employees required, times 58,631, is 23,523.0397...
TEST_F(RocpWorksheetTest, TheProratedAllocationIsHeldInCents) {
    insert("RocpSchool", {{"School_ID", Variant(9900016)}, {"ROP", Variant(99601)}, {"ROP_DISTRICT", Variant(99202)},
                          {"TotalGrades9to12ADASmallHighSchool", Variant(100.5)},
                          {"NumberROCPCertifiedEmployeesSmallHighSchool", Variant(0.333)}});
    insert("RocpAllSmallSchl", {{"School_ID", Variant(9900016)}, {"ROP", Variant(99601)}, {"ROP_DISTRICT", Variant(99202)}});
    open("RocpAllSmallSchl");
    ASSERT_TRUE(server.Calculate("RocpAllSmallSchl", *rows, nullptr)) << server.LastFailure().toStdString();
    // The proration itself is not rounded. Held to two places it would be 0.40, and the allocation
    // would come to 23,452.40.
    EXPECT_NEAR(number("EmployeeProration"), 0.333 / 0.83, 1e-12);
    // The comparison allows only a few units in the last binary place, so the unrounded
    // 23,523.0397 would fail it.
    EXPECT_DOUBLE_EQ(number("ProratedSmallROPServiceAllocation"), 23523.04);
}

}  // namespace
