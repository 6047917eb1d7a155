// The revenue-limit worksheets through Calculate, on fixture rows: the
// district revenue limit with its basic aid floor, its calculation,
// adjustment, one-time and basic aid guarantee adjustment worksheets, and the
// county office revenue limit. A missing source row leaves the worksheet as
// it was.

#include "ws_fixture.h"

#include "foundation/SmallSchoolAllowance.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace pd;
using namespace pd::test;

namespace {

QString shown(const Variant& v) { return v.isNull() ? QStringLiteral("Null") : QString::number(v.toDouble()); }

class RevenueLimitWorksheetTest : public WorksheetCalcTest {
protected:
    static constexpr double kTotalRevenueLimit = 401120;
    std::vector<const char*> cleared() const override {
        return {"Param",     "Preload",  "DistrictLimitK12", "BrlSdRlada", "DistMeals",  "PersSfty",
                "FundsTr",   "DistBTS",  "OneTime",          "BAidGAdj",   "RevLtAdj",   "DistLoRev",
                "RevCalc",   "DistRevLt", "BrlSdNses",       "BrlSdNshs",  "BrlSdNschs", "CtySpClass",
                "CtyPersSfty", "CtyLocRev", "CtyCds",         "CtyBts",     "CtySuppIns", "AttCoe",
                "CountyRevenueLimitFormO", "CtyRevLmt"};
    }

    void clearTables() {
        rows.reset();
        for (const char* t : cleared()) conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // The revenue limit sources of a district with one necessary small
    // elementary school (school 7, two teachers, its form's ADA given): the
    // regular ADA at the prior year's 4,900 per ADA and the inflation
    // increase, no other ADA on the funds transfer's lines, a COLA of 1.
    void smallSchoolDistrict(double regularAda, double inflation, double priorTotalAda, double priorSchoolAda,
                             double addOnPerAda, double formAda) {
        clearTables();
        conn.execute("DELETE FROM BRL_SD_NSES_ADA");
        conn.execute("DELETE FROM OVM_LEAS WHERE School_ID = 7");
        districtSources(Variant(2000.0), Variant(2500.0));
        conn.execute("UPDATE Param SET COLA = 1, InflIncrease = ?", {Variant(inflation)});
        conn.execute("UPDATE BrlSdRlada SET RegChartADA = ?, AnnNonPubADA = 0, AnnCommADA = 0, P2CtySpEdADA = 0, "
                     "CountyOfficeSplClass = 0, P2CtyCommADA = 0, AnnCtyNpsLci = 0, AnnCtyNpsLciExt = 0, ElemAda = 0, "
                     "HighADA = 0",
                     {Variant(regularAda)});
        insert("Preload", {{"PYTotAda", Variant(priorTotalAda)}, {"PYBaseRevLtADA", Variant(4900.0)},
                           {"PYAnnSsADA", Variant(priorSchoolAda)}, {"PYSsAnnADA", Variant(addOnPerAda)}});
        insert("BRL_SD_NSES_ADA", {{"School_ID", Variant(7)}, {"NumberOfTeacher", Variant(2)},
                                   {"ELEM_ADA_GRADEK8", Variant(formAda)}});
        insert("OVM_LEAS", {{"County_ID", Variant(kCounty)}, {"School_District_ID", Variant(kDistrict)},
                            {"School_ID", Variant(7)}, {"School_Name", Variant(QStringLiteral("Small"))},
                            {"Stat_Type", Variant(QStringLiteral("OPEN"))}, {"Charter_ID", Variant(QStringLiteral("N"))}},
               false);
    }

    // Every source of the district revenue limit worksheet, each with one
    // figure; TotRevLt comes out as kTotalRevenueLimit, StPortRevLt as that
    // less the local revenue plus the charter block grant funding.
    void districtSources(const Variant& localRevenue, const Variant& guarantee) {
        param({{"BasicAidFactor", Variant(120.0)}, {"TotStAidPortrevLt", Variant(0.5)}});
        insert("BrlSdRlada", {{"RegChartADA", Variant(100.0)}});
        insert("DistMeals", {{"MealsNedy", Variant(50.0)}});
        insert("PersSfty", {{"PersTotPersAdj", Variant(-20.0)}, {"SftyTotPersAdj", Variant(-5.0)}});
        insert("FundsTr", {{"TotCoeTrans", Variant(-75.0)}});
        insert("DistBTS", {{"IncFund2", Variant(9.0)}});
        insert("OneTime", {{"ProOneTimeAdj", Variant(30.0)}});
        insert("BAidGAdj", {{"BaAidGuarantee", guarantee}, {"TotBAGAdj", Variant(7.0)}});
        insert("DistrictLimitK12", {{"RevenueLimitAdjustmentpursuantLongerDay", Variant(-100.0)},
                                    {"RevenueLimitAdjustmentpursuantExcessRocp", Variant(0.0)}});
        insert("RevLtAdj", {{"Total", Variant(40.0)}});
        insert("DistLoRev", {{"TotLocRev", localRevenue}});
        // TotRevLt: the revenue limit 400,120 + 1200 + 0 - 100 + 0 - 20 - 5 - 75.
        insert("RevCalc", {{"TotBaseRevLt", Variant(4000.0)}, {"TotClassSizeAdj", Variant(0.0)},
                           {"TotUnEmpRev", Variant(1200.0)}});
    }
};

TEST_F(RevenueLimitWorksheetTest, DistrictRevenueLimitGathersItsSources) {
    districtSources(Variant(400.0), Variant(2500.0));
    // An allowance stored with a small school worksheet is not added: the
    // district has no school on its small school forms.
    insert("BrlSdNses", {{"School_ID", Variant(9900012)}, {"SsElemAllow", Variant(200.0)}});
    worksheet("DistRevLt");
    rows->setValue("TotChartBGFund", Variant(2400.0));
    rows->setValue("BasicAidChoRev", Variant(11.0));
    ASSERT_TRUE(calculate("DistRevLt"));
    EXPECT_DOUBLE_EQ(number("TotBaseRevLt"), 400000.0);       // 100 ADA x 4000
    // Without small schools the allowances are 0 and keep the totals.
    EXPECT_EQ(value("AllNSES").toDouble(), 0.0);
    EXPECT_EQ(value("AllNSHS").toDouble(), 0.0);
    EXPECT_FALSE(value("NSCHSRev").isNull());
    EXPECT_DOUBLE_EQ(number("TotBaseRevLtNss"), 400000.0);
    // A-9 is the adjustment worksheet's total.
    EXPECT_DOUBLE_EQ(number("RevLtAdj"), 40.0);
    EXPECT_DOUBLE_EQ(number("RevLt"), 400000.0 + 50 + 30 + 40 + 0);
    // A-20 is the revenue limit A-12 with its adjustments.
    EXPECT_DOUBLE_EQ(number("TotRevLt"), 400120.0 + 1200 + 0 - 100 + 0 - 20 - 5 - 75);
    // A-23 as its caption says: A-20 - A-21 + A-22.
    EXPECT_DOUBLE_EQ(number("StPortRevLt"), kTotalRevenueLimit - 400.0 + 2400.0);
    EXPECT_DOUBLE_EQ(number("StAidRevLtBfAdj"), kTotalRevenueLimit + 2000.0);
    EXPECT_DOUBLE_EQ(number("TotStAidPortrevLt"), kTotalRevenueLimit + 2007.0);
    EXPECT_DOUBLE_EQ(number("TotStateAid"), kTotalRevenueLimit + 2018.0);
    EXPECT_DOUBLE_EQ(number("StAidBfAdjFactor"), 0.5);
}

// The district revenue limit's A-4 and the funds transfer's A-1 take one
// small school allowance: the answer kept with the worksheet chooses the ADA
// as it stands now (a worksheet stored before answers were kept says it by its
// A-5 against its A-3), the prior year's where no worksheet of the period is
// stored. One elementary school, 2 teachers, add-on 100 per ADA, COLA 1; 1,000
// revenue limit ADA at 5,000 per ADA. The band pays 2 teachers from an ADA
// between 20 and 25: 2,000 on ADA 20, 207,300 on 25, 207,800 on 30.
TEST_F(RevenueLimitWorksheetTest, TheDistrictRevenueLimitAndTheFundsTransferTakeOneSmallSchoolAllowance) {
    struct Case {
        const char* label;
        std::optional<std::pair<int, double>> stored;   // a worksheet's period and its A-5
        double allowance;
        const char* answer = nullptr;   // kept with the worksheet; none: stored before answers were kept
        double storedAda = 30;          // the worksheet's A-3
        double formAda = 30;            // the form's ADA now
        double priorAda = 20;           // the prior year's ADA now
    } cases[] = {
        {"no worksheet of the period: the prior year's ADA", std::nullopt, 2000},
        {"answered No", std::pair(1, 20.0), 2000, "No"},
        {"answered Yes", std::pair(1, 30.0), 207800, "Yes"},
        {"answered Yes in another period only", std::pair(2, 30.0), 2000, "Yes"},
        {"stored before answers were kept, No", std::pair(1, 20.0), 2000},
        {"stored before answers were kept, Yes", std::pair(1, 30.0), 207800},
        // A tie of the two ADAs answered No: the form's ADA typed 30 afterwards
        // does not make it Yes; a corrected prior year's ADA is taken.
        {"a tie answered No, the form's ADA typed 30 since", std::pair(1, 20.0), 2000, "No", 20, 30, 20},
        {"a tie answered No, the prior year's ADA corrected to 25 since", std::pair(1, 20.0), 207300, "No", 20, 20, 25},
        {"a tie answered Yes, the form's ADA typed 30 since", std::pair(1, 20.0), 207800, "Yes", 20, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        smallSchoolDistrict(1000, 100, 0, c.priorAda, 100, c.formAda);
        if (c.stored)
            insert("BrlSdNses", {{"Period_ID", Variant(c.stored->first)}, {"School_ID", Variant(7)},
                                 {"SsADA", Variant(c.storedAda)}, {"ADAforFunding", Variant(c.stored->second)},
                                 {"SsElemAllow", Variant(1.0)},
                                 {"CurrentYearData", c.answer ? Variant(QString::fromLatin1(c.answer)) : Variant::null()}});
        worksheet("DistRevLt");
        rows->setValue("TotChartBGFund", Variant(0.0));
        rows->setValue("BasicAidChoRev", Variant(0.0));
        ASSERT_TRUE(calculate("DistRevLt")) << server.LastFailure().toStdString();
        EXPECT_DOUBLE_EQ(number("AllNSES"), c.allowance);
        worksheet("FundsTr");
        ASSERT_TRUE(calculate("FundsTr")) << server.LastFailure().toStdString();
        EXPECT_DOUBLE_EQ(number("TotBaseRevLt"), 1000 * 5000.0 + c.allowance);
    }
    conn.execute("DELETE FROM BRL_SD_NSES_ADA");
    conn.execute("DELETE FROM OVM_LEAS WHERE School_ID = 7");
}

TEST_F(RevenueLimitWorksheetTest, DistrictRevenueLimitBasicAidFloor) {
    struct Case {
        Variant port;        // StPortRevLt (kTotalRevenueLimit less the local revenue)
        Variant guarantee;   // BasicAidGuarant
        double floor;
    };
    const Case cases[] = {
        {Variant(3000.0), Variant(2500.0), 3000}, {Variant(2000.0), Variant(2500.0), 2500},
        {Variant(2000.0), Variant(1000.0), 2400}, {Variant(2400.0), Variant(0.0), 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((shown(c.port) + " / " + shown(c.guarantee)).toStdString());
        clearTables();
        districtSources(Variant(kTotalRevenueLimit - c.port.toDouble()), c.guarantee);
        worksheet("DistRevLt");
        rows->setValue("TotChartBGFund", Variant(0.0));
        ASSERT_TRUE(calculate("DistRevLt"));
        EXPECT_DOUBLE_EQ(number("StPortRevLt"), c.port.toDouble());
        EXPECT_DOUBLE_EQ(number("StAidRevLtBfAdj"), c.floor);
    }
}

TEST_F(RevenueLimitWorksheetTest, AMissingSourceRowLeavesTheWorksheetAsItWas) {
    districtSources(Variant(2000.0), Variant(2500.0));
    conn.execute("DELETE FROM OneTime");
    worksheet("DistRevLt");
    rows->setValue("TotBaseRevLt", Variant(123.0));
    EXPECT_FALSE(calculate("DistRevLt"));
    EXPECT_EQ(server.LastFailure(),
              QStringLiteral("The district one-time adjustment worksheet (OneTime) has not been computed for 99201, P-1."));
    EXPECT_DOUBLE_EQ(number("TotBaseRevLt"), 123.0);
    EXPECT_TRUE(value("BaseRevLt").isNull());
    EXPECT_TRUE(value("Meals").isNull());
}

// A value another worksheet computes, left empty or missing, is not a 0: the
// worksheet that reads it fails naming the worksheet, the LEA, the period and
// the line, and keeps what it held. A typed box of a form counts 0.
TEST_F(RevenueLimitWorksheetTest, AValueNotComputedFailsByName) {
    struct Case {
        const char* worksheet;
        const char* change;   // applied to every source in place
        const char* failure;  // empty: computed
        const char* shownEmpty = nullptr;   // a line then shown empty
        std::optional<double> keptValue = std::nullopt;   // the figure then computed
    } cases[] = {
        // The calculation worksheet stored with its keys only.
        {"DistRevLt", "UPDATE RevCalc SET TotBaseRevLt = NULL, TotClassSizeAdj = NULL, TotUnEmpRev = NULL",
         "The district revenue limit calculation worksheet (RevCalc) has not been computed for 99201, P-1: "
         "TotBaseRevLt has no value."},
        {"DistRevLt", "UPDATE BAidGAdj SET BaAidGuarantee = NULL",
         "The district basic aid guarantee adjustment worksheet (BAidGAdj) has not been computed for 99201, P-1: "
         "BaAidGuarantee has no value."},
        {"DistRevLt", "DELETE FROM DistrictLimitK12",
         "The district revenue limit form (DistrictLimitK12) has no row for 99201, P-1."},
        // Shown only: an empty basic aid factor or state aid factor fails nothing.
        {"DistRevLt", "UPDATE Param SET BasicAidFactor = NULL", "", "BasicAidFactor"},
        {"DistRevLt", "UPDATE Param SET TotStAidPortrevLt = NULL", "", "StAidBfAdjFactor"},
        // A year without state parameters is not computed, though its lines are only shown.
        {"DistRevLt", "DELETE FROM Param WHERE Fiscal_Year = 2002",
         "The state parameter BasicAidFactor has no value for fiscal year 2002."},
        // A typed box of the form left empty counts 0.
        {"DistRevLt", "UPDATE DistrictLimitK12 SET RevenueLimitAdjustmentpursuantLongerDay = NULL", "",
         "LongDayYrPen"},
        {"OneTime", "UPDATE RevCalc SET PYBaseRevLtADA = NULL",
         "The district revenue limit calculation worksheet (RevCalc) has not been computed for 99201, P-1: "
         "PYBaseRevLtADA has no value."},
        {"OneTime", "UPDATE DistRevLt SET LongDayYrPen = NULL",
         "The district revenue limit worksheet (DistRevLt) has not been computed for 99201, P-1: "
         "LongDayYrPen has no value."},
        {"OneTime", "UPDATE BrlSdRlada SET ElemAda = NULL",
         "The district revenue limit ADA worksheet (BrlSdRlada) has not been computed for 99201, P-1: "
         "ElemAda has no value."},
        {"OneTime", "DELETE FROM DistRevLt",
         "The district revenue limit worksheet (DistRevLt) has not been computed for 99201, P-1."},
        // An empty district guarantee: B-10 empty and no adjustment.
        {"BAidGAdj", "UPDATE DistRevLt SET BasicAidGuarant = NULL", "", "IBAGuarantAdj", 0.0},
        {"BAidGAdj", "DELETE FROM DistRevLt",
         "The district revenue limit worksheet (DistRevLt) has not been computed for 99201, P-1."},
        {"BAidGAdj", "UPDATE RevCalc SET BasicTot = NULL",
         "The district revenue limit calculation worksheet (RevCalc) has not been computed for 99201, P-1: "
         "BasicTot has no value."},
        {"BAidGAdj", "UPDATE BrlSdRlada SET RegChartADA = NULL",
         "The district revenue limit ADA worksheet (BrlSdRlada) has not been computed for 99201, P-1: "
         "RegChartADA has no value."},
        {"BAidGAdj", "UPDATE DistLoRev SET TotLocRev = NULL",
         "The district local revenue worksheet (DistLoRev) has not been computed for 99201, P-1: "
         "TotLocRev has no value."},
        {"RevCalc", "UPDATE DistRevLt SET TotRevLt = NULL",
         "The district revenue limit worksheet (DistRevLt) has not been computed for 99201, P-1: "
         "TotRevLt has no value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.worksheet << ": " << c.change);
        clearTables();
        districtSources(Variant(2000.0), Variant(2500.0));
        param({{"Fiscal_Year", Variant(kYear + 1)}});   // a row of another year is not read
        conn.execute("UPDATE Param SET ProOneTimeFactor = 1, PriorYearBaseADA = 120, PriorYearGrowthFunding = 1000, "
                     "InflIncrease = 100");
        conn.execute("UPDATE RevCalc SET PYBaseRevLtADA = 4500, BasicTot = 6000");
        insert("DistRevLt", {{"TotRevLt", Variant(1000.0)}, {"LongDayYrPen", Variant(0.0)},
                             {"BasicAidGuarant", Variant(2000.0)}});
        conn.execute("UPDATE BrlSdRlada SET TotP2ADA = 100, AnnNonPubADA = 0, ElemAda = 0, HighADA = 0, ADARl = 0, "
                     "ADABgEhs = 0, ADABgURes = 0, ADABgUNRes = 0, ADABgCounty = 0");
        conn.execute("UPDATE DistrictLimitK12 SET OtherRevenueLimitAdjustment = 4400, UnemploymentInsurance = 0");
        insert("Preload", {{"PYBaseRevLtADA", Variant(4500.0)}});
        insert("BrlSdNses", {{"School_ID", Variant(7)}, {"SsElemAllow", Variant(300.0)}});
        conn.execute(QLatin1String(c.change));
        db::Recordset& sheet = worksheet(c.worksheet);
        if (QLatin1String(c.worksheet) == QLatin1String("DistRevLt")) sheet.setValue("TotChartBGFund", Variant(0.0));
        const char* kept = QLatin1String(c.worksheet) == QLatin1String("OneTime")    ? "ProOneTimeAdj"
                           : QLatin1String(c.worksheet) == QLatin1String("BAidGAdj") ? "TotBAGAdj"
                           : QLatin1String(c.worksheet) == QLatin1String("RevCalc")  ? "BasicTot"
                                                                                     : "TotStateAid";
        sheet.setValue(QLatin1String(kept), Variant(123.0));
        const bool computed = calculate(c.worksheet);
        if (*c.failure) {
            EXPECT_FALSE(computed);
            EXPECT_EQ(server.LastFailure(), QLatin1String(c.failure));
            EXPECT_DOUBLE_EQ(number(kept), 123.0);
        } else {
            EXPECT_TRUE(computed) << server.LastFailure().toStdString();
            EXPECT_NE(number(kept), 123.0);
            if (c.shownEmpty) { EXPECT_TRUE(value(c.shownEmpty).isNull()); }
            if (c.keptValue) { EXPECT_DOUBLE_EQ(number(kept), *c.keptValue); }
        }
    }
}

TEST_F(RevenueLimitWorksheetTest, AdjustmentWorksheetEmptyLinesNegativesAndEveryRow) {
    insert("DistrictLimitK12", {{"InterdistrictAttendanceAgreementsGainOrLoss", Variant(-4500.0)},
                                {"Amount", Variant(56000.0)},
                                {"OtherRevenueLimitAdjustment", Variant(2500.0)}});
    worksheet("RevLtAdj", 2);
    ASSERT_TRUE(calculate("RevLtAdj"));
    for (rows->moveFirst(); !rows->EOF(); rows->moveNext()) {
        EXPECT_DOUBLE_EQ(number("GainLoss"), -4500.0);
        EXPECT_DOUBLE_EQ(number("Total"), 54000.0);
    }

    conn.execute("UPDATE DistrictLimitK12 SET Amount = NULL");
    worksheet("RevLtAdj");
    ASSERT_TRUE(calculate("RevLtAdj"));
    EXPECT_TRUE(value("AdjAmt").isNull());               // the line shows the empty box as it is
    EXPECT_DOUBLE_EQ(number("Total"), -2000.0);          // and its total counts it 0

    conn.execute("DELETE FROM DistrictLimitK12");
    worksheet("RevLtAdj");
    EXPECT_FALSE(calculate("RevLtAdj"));
    EXPECT_TRUE(value("GainLoss").isNull());
}

TEST_F(RevenueLimitWorksheetTest, CalculationWorksheetReadsTheDistrictsOwnPreloadRow) {
    param({{"InflIncrease", Variant(150.0)}});
    // Another district's row would come first in the county.
    insert("Preload", {{"School_District_ID", Variant(99100)}, {"PYBaseRevLtADA", Variant(1.0)}});
    insert("Preload", {{"PYBaseRevLtADA", Variant(4500.0)}});
    insert("DistRevLt", {{"TotRevLt", Variant(900000.0)}});
    insert("DistrictLimitK12", {{"UnemploymentInsurance", Variant(61000.0)}});
    worksheet("RevCalc", 2);
    rows->setValue("ChartGenEntit", Variant(1000.0));
    rows->setValue("ActUnEmpExp", Variant(500.0));
    ASSERT_TRUE(calculate("RevCalc"));
    EXPECT_DOUBLE_EQ(number("BasicTot"), 901000.0);
    EXPECT_DOUBLE_EQ(number("PYBaseRevLtADA"), 4500.0);
    EXPECT_DOUBLE_EQ(number("TotBaseRevLt"), 4650.0);
    EXPECT_EQ(number("TotClassSizeAdj"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotUnEmpRev"), 61500.0);
    rows->moveNext();   // the second row's own inputs are empty: they count 0
    EXPECT_DOUBLE_EQ(number("TotRevLmt"), 900000.0);
    EXPECT_DOUBLE_EQ(number("BasicTot"), 900000.0);
    EXPECT_DOUBLE_EQ(number("TotUnEmpRev"), 61000.0);
}

TEST_F(RevenueLimitWorksheetTest, OneTimeAdjustmentAndProration) {
    param({{"ProOneTimeFactor", Variant(0.0)}});
    insert("RevCalc", {{"PYBaseRevLtADA", Variant(4500.0)}});
    insert("DistRevLt", {{"LongDayYrPen", Variant(4600.0)}});
    insert("DistrictLimitK12", {{"OtherRevenueLimitAdjustment", Variant(4400.0)}});
    insert("BrlSdRlada", {{"TotP2ADA", Variant(100.0)}, {"AnnNonPubADA", Variant(2.0)}, {"ElemAda", Variant(3.0)},
                          {"HighADA", Variant(5.0)}});
    worksheet("OneTime");
    ASSERT_TRUE(calculate("OneTime"));
    EXPECT_DOUBLE_EQ(number("BaseRevLtAdj"), -100.0);   // no bound
    EXPECT_DOUBLE_EQ(number("TotAdjADA"), 4500.0);
    EXPECT_DOUBLE_EQ(number("TotADAUseOneTime"), 110.0);
    EXPECT_DOUBLE_EQ(number("Adjustment"), 495000.0);
    EXPECT_EQ(number("ProOneTimeAdj"), 0.0);
}

TEST_F(RevenueLimitWorksheetTest, BasicAidGuaranteeAdjustment) {
    struct Case {
        double basicTot;          // RevCalc BasicTot (local revenue 1000)
        Variant ada;              // RegChartADA
        Variant districtGuarant;  // DistRevLt BasicAidGuarant
        double allow;
        Variant adjustment;
    };
    const Case cases[] = {
        // 10 ADA x 120 = 1200 over the minimum 1000; state aid 5000 > 1200: 2000 - 1200.
        {6000, Variant(10.0), Variant(2000.0), 1200, Variant(800.0)},
        // Guarantee equal to the minimum: the minimum.
        {6000, Variant(1000.0 / 120), Variant(500.0), 1000, Variant(-500.0)},
        // No ADA: the minimum, and the adjustment from it.
        {6000, Variant(0.0), Variant(2000.0), 1000, Variant(1000.0)},
        // State aid equal to the allowed adjustment: 0.
        {2200, Variant(10.0), Variant(2000.0), 1200, Variant(0)},
        // State aid below it: 0 whatever the district's guarantee.
        {2000, Variant(10.0), Variant(5000.0), 1200, Variant(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.basicTot << " " << c.allow);
        clearTables();
        param({{"PriorYearBaseADA", Variant(120.0)}, {"PriorYearGrowthFunding", Variant(1000.0)}});
        insert("DistLoRev", {{"TotLocRev", Variant(1000.0)}});
        insert("RevCalc", {{"BasicTot", Variant(c.basicTot)}});
        insert("BrlSdRlada", {{"RegChartADA", c.ada}, {"ADARl", Variant(0.0)}, {"ADABgEhs", Variant(0.0)},
                              {"ADABgURes", Variant(0.0)}, {"ADABgUNRes", Variant(0.0)}, {"ADABgCounty", Variant(0.0)}});
        insert("DistRevLt", {{"BasicAidGuarant", c.districtGuarant}});
        worksheet("BAidGAdj");
        ASSERT_TRUE(calculate("BAidGAdj"));
        EXPECT_NEAR(number("AllowAdjust"), c.allow, 1e-9);
        EXPECT_NEAR(number("TotBAGAdj"), c.adjustment.toDouble(), 1e-9);
    }
}

// B-4 counts each ADA line of the revenue limit ADA worksheet once: B-1 is its
// A-27 (A-20 + A-21 + A-24), B-2 the block grant ADA of an elementary or high
// school district, B-3 the rest of the block grant ADA (A-23 + A-25),
// so B-4 is A-20 + A-26. Each line holds a figure of its own.
TEST_F(RevenueLimitWorksheetTest, TheBasicAidGuaranteeAdaCountsEachLineOnce) {
    param({{"PriorYearBaseADA", Variant(120.0)}, {"PriorYearGrowthFunding", Variant(1000.0)}});
    insert("DistLoRev", {{"TotLocRev", Variant(1000.0)}});
    insert("RevCalc", {{"BasicTot", Variant(6000.0)}});
    const double perEc = 1000, rl = 10, ehs = 20, res = 40, nonRes = 80, county = 160;
    insert("BrlSdRlada", {{"ADAPerEC", Variant(perEc)}, {"ADARl", Variant(rl)}, {"ADABgEhs", Variant(ehs)},
                          {"ADABgURes", Variant(res)}, {"ADABgUNRes", Variant(nonRes)},
                          {"ADABgCounty", Variant(county)}, {"TotP2ADA", Variant(rl + ehs + res + nonRes + county)},
                          {"RegChartADA", Variant(perEc + rl + nonRes)}});
    insert("DistRevLt", {{"BasicAidGuarant", Variant(200000.0)}});
    worksheet("BAidGAdj");
    ASSERT_TRUE(calculate("BAidGAdj"));
    EXPECT_DOUBLE_EQ(number("TotalADA"), 1090.0);
    EXPECT_DOUBLE_EQ(number("ElemHigh"), ehs);
    EXPECT_DOUBLE_EQ(number("UnifNonRes"), res + county);
    EXPECT_DOUBLE_EQ(number("TotBaAidADA"), perEc + rl + ehs + res + nonRes + county);
    EXPECT_DOUBLE_EQ(number("BaAidGuarantee"), 1310.0 * 120);
}

class CountyRevenueLimitWorksheetTest : public RevenueLimitWorksheetTest {
protected:
    static constexpr int kCountyOffice = 10991;
    void sources(const Variant& revCalcUnemployment) {
        const std::pair<const char*, Variant> office{"School_District_ID", Variant(kCountyOffice)};
        param({{"COLA", Variant(1.02)}, {"AppPgmFactor", Variant(3.0)},
               {"StatewideAverageRevenueLimitGrowth", Variant(5000.0)}});
        // The county office's own Preload row, behind a district's.
        insert("Preload", {{"School_District_ID", Variant(99201)}, {"PYBaseRevLtADA11", Variant(1.0)}});
        insert("Preload", {office, {"PYBaseRevLtADA11", Variant(100.0)}, {"PYAnnADA", Variant(10.0)},
                           {"PYBaseRevLtADAOt", Variant(50.0)}, {"PYAmt", Variant(7.0)}, {"PYAmt1", Variant(200.0)}});
        insert("CtySpClass", {office, {"JuvResult", Variant(1.0)}, {"SumPrev", Variant(1.0)}, {"SumValue", Variant(1.0)},
                              {"RevHomeless", Variant(1.0)}, {"TotPrevSect", Variant(1.0)},
                              {"VocMultiplyres", Variant(1.0)}, {"AdCtyJail", Variant(1.0)},
                              {"SumOfPreTwo", Variant(100.0)}});
        insert("CtyPersSfty", {office, {"PersTotPersAdj", Variant(-30.0)}});
        insert("CtyLocRev", {office, {"TotCtyLocRev", Variant(400.0)}});
        insert("CtyCds", {office, {"TotCDSRevLtFund", Variant(10.0)}, {"AddlnFund", Variant(20.0)},
                          {"TotCommDaySchlAddln", Variant(30.0)}});
        insert("CtyBts", {office, {"TotBTS", Variant(40.0)}});
        insert("CtySuppIns", {office, {"TotCoreFundAdj", Variant(50.0)}, {"TotRetnFund", Variant(60.0)}});
        insert("AttCoe", {office, {"ADAStudentsonFulltimeIndependentStudyElementary", Variant(2.0)},
                          {"ADAStudentsonFulltimeIndependentStudyHigh", Variant(3.0)},
                          {"SpecializedSchoolsElementary", Variant(1.0)}, {"SpecializedSchoolsHigh", Variant(1.0)}});
        insert("CountyRevenueLimitFormO",
               {office, {"ExcessEducationRevenueAugmentationFund", Variant(0.0)},
                {"ReceiptsCountyBoardSupervisors", Variant(38000.0)},
                {"FederalCategoricalAidOtherThanSpecialEducation", Variant(96000.0)}, {"Expenditure", Variant(0.0)},
                {"PaymentsRequired", Variant(0.0)}});
        if (!revCalcUnemployment.isEmpty()) insert("RevCalc", {office, {"TotUnEmpRev", revCalcUnemployment}});
        conn.execute("DELETE FROM CtyRevLmt");
        insert("CtyRevLmt", {office});
        rows = std::make_unique<db::Recordset>();
        rows->open("SELECT * FROM CtyRevLmt", conn);
        rows->moveFirst();
        rows->setValue("OtPurpADA", Variant(4.0));
        rows->setValue("MinTeachSal", Variant(12.0));
        rows->setValue("AdultEdRev", Variant(0.0));
        rows->setValue("CommSchlAccc", Variant(0.0));
    }
};

TEST_F(CountyRevenueLimitWorksheetTest, AdditionalUnemploymentCostIsNeverNegative) {
    struct Case {
        Variant unemployment, unemployment7576, cost;
    };
    const Case cases[] = {{Variant(1000.0), Variant(1500.0), Variant(0)},
                          {Variant(1500.0), Variant(1000.0), Variant(500.0)},
                          {Variant(1000.0), Variant(1000.0), Variant(0.0)},
                          {Variant(1000.0), Variant::null(), Variant(1000.0)}};   // an empty box counts 0
    for (const Case& c : cases) {
        SCOPED_TRACE((shown(c.unemployment) + " / " + shown(c.unemployment7576)).toStdString());
        clearTables();
        sources(c.unemployment);
        rows->setValue("UnEmpIns7576", c.unemployment7576);
        ASSERT_TRUE(calculate("CtyRevLmt"));
        EXPECT_EQ(value("AddlnCost").isNull(), c.cost.isNull());
        if (!c.cost.isNull()) { EXPECT_DOUBLE_EQ(number("AddlnCost"), c.cost.toDouble()); }
        EXPECT_EQ(value("GrandTotal").isNull(), c.cost.isNull());
        EXPECT_FALSE(value("TotOtheCtyInc").isNull());   // section D does not depend on it
    }
}

TEST_F(CountyRevenueLimitWorksheetTest, LinesFromTheCountyOfficesOwnRowsAndInputs) {
    sources(Variant(1500.0));
    rows->setValue("UnEmpIns7576", Variant(1000.0));
    ASSERT_TRUE(calculate("CtyRevLmt"));
    EXPECT_DOUBLE_EQ(number("BaseRevLtAADA"), 102.0);            // 100 x 1.02
    EXPECT_DOUBLE_EQ(number("DistSerrevLt"), 1020.0);
    EXPECT_DOUBLE_EQ(number("OtMultresult"), 51.0 * 4);
    EXPECT_DOUBLE_EQ(number("MinAmtEst"), 84.0);                 // A-10 x the row's A-11
    // A-1 takes each section once: B-12, B-16 and C-8.
    EXPECT_DOUBLE_EQ(number("TotSpSchlClass"), 1.0 + 1 + 100);
    EXPECT_DOUBLE_EQ(number("TransEdCalssRevLt"), 100.0);
    EXPECT_DOUBLE_EQ(number("AdjrevLt"), 1020.0 + 204 + 40);
    EXPECT_DOUBLE_EQ(number("TotRevLt"), 1264.0 + 500 - 30);
    EXPECT_DOUBLE_EQ(number("TotSourrev"), 134000.0);
    EXPECT_DOUBLE_EQ(number("AppPgmAid"), 15.0);
    EXPECT_DOUBLE_EQ(number("StateWideBaserevLt"), 10000.0);
    // The money of D-1 .. D-13, without the clock hours D-3 (5) and the ADA D-9 (2):
    // 0 + 0 + 15 + 0 + 20 + 50 + 60 + 10000 + 0 + 100 + 30
    EXPECT_DOUBLE_EQ(number("TotOtheCtyInc"), 10275.0);
    EXPECT_DOUBLE_EQ(number("GrandTotal"), 1734.0 - 134000 + 10275);
}

// are boxes of the row: typed empty, each counts 0 in its
// product as it does in the totals (5,000 prior-year other purpose revenue
// limit per ADA, COLA 1, BTS total 1,000, no ADA served).
TEST_F(CountyRevenueLimitWorksheetTest, AnEmptyOtherPurposeAdaOrMinimumSalaryCountsZero) {
    struct Case {
        Variant otherPurposeAda, minimumSalary;
        double a9, a12, a18;
    } cases[] = {
        {Variant::null(), Variant(12.0), 0, 84, 1000},
        {Variant(2.0), Variant::null(), 10000, 0, 11000},
        {Variant::null(), Variant::null(), 0, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((shown(c.otherPurposeAda) + " / " + shown(c.minimumSalary)).toStdString());
        clearTables();
        sources(Variant(1500.0));
        conn.execute("UPDATE Param SET COLA = 1");
        conn.execute("UPDATE Preload SET PYBaseRevLtADAOt = 5000, PYAnnADA = 0 WHERE School_District_ID = 10991");
        conn.execute("UPDATE CtyBts SET TotBTS = 1000");
        rows->setValue("OtPurpADA", c.otherPurposeAda);
        rows->setValue("MinTeachSal", c.minimumSalary);
        ASSERT_TRUE(calculate("CtyRevLmt")) << server.LastFailure().toStdString();
        EXPECT_DOUBLE_EQ(number("OtBaseRevLTADA"), 5000.0);
        EXPECT_FALSE(value("OtMultresult").isNull());
        EXPECT_DOUBLE_EQ(number("OtMultresult"), c.a9);
        EXPECT_FALSE(value("MinAmtEst").isNull());
        EXPECT_DOUBLE_EQ(number("MinAmtEst"), c.a12);
        EXPECT_DOUBLE_EQ(number("AdjrevLt"), c.a18);
        // The empty box itself stays empty.
        EXPECT_EQ(value("OtPurpADA").isNull(), c.otherPurposeAda.isNull());
    }
}

TEST_F(CountyRevenueLimitWorksheetTest, WithoutACalculationRowNothingIsWritten) {
    sources(Variant());
    rows->setValue("UnEmpIns7576", Variant(1000.0));
    EXPECT_FALSE(calculate("CtyRevLmt"));
    EXPECT_TRUE(value("ColaFact").isNull());
    EXPECT_TRUE(value("TotSpSchlClass").isNull());
    EXPECT_TRUE(value("GrandTotal").isNull());
}


// Each necessary small school's add-on (A-5 x A-9, the rate A-9 with its
// decimals) is held in cents as it prints, a half away from zero: the
// district revenue limit's and the funds transfer's A-1 add
// amounts in cents, and A-6 is the sum of its printed lines.
TEST_F(RevenueLimitWorksheetTest, TheSmallSchoolAllowanceIsAddedInCents) {
    smallSchoolDistrict(1000.5, 100.005, 12.345, 20, 5130.95, 25.5);
    insert("BrlSdNses", {{"School_ID", Variant(7)}, {"SsADA", Variant(25.5)}, {"ADAforFunding", Variant(25.5)},
                         {"SsElemAllow", Variant(1.0)}, {"CurrentYearData", Variant(QStringLiteral("Yes"))}});
    const double band = smallschool::bandAmount(bands::elementary(), Variant(2), Variant(25.5)).toDouble();
    worksheet("DistRevLt");
    rows->setValue("TotChartBGFund", Variant(0.0));
    rows->setValue("BasicAidChoRev", Variant(0.0));
    ASSERT_TRUE(calculate("DistRevLt")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("AllNSES"), band + 130839.23);   // 25.5 x 5,130.95 = 130,839.225
    EXPECT_DOUBLE_EQ(number("TotBaseRevLtNss"), number("TotBaseRevLt") + number("AllNSES") + number("AllNSHS"));
    worksheet("FundsTr");
    const bool transferred = calculate("FundsTr");
    conn.execute("DELETE FROM BRL_SD_NSES_ADA");
    conn.execute("DELETE FROM OVM_LEAS WHERE School_ID = 7");
    ASSERT_TRUE(transferred) << server.LastFailure().toStdString();
    // 1,000.5 x 5,000.005 = 5,002,505.0025 in cents, and the allowance.
    EXPECT_DOUBLE_EQ(number("TotBaseRevLt"), 5002505.0 + band + 130839.23);
    // A-6, the reduction per ADA, keeps its decimals (12.345 x 1).
    EXPECT_DOUBLE_EQ(number("TotRedADA"), 12.345);
    EXPECT_DOUBLE_EQ(number("RevLtPerADA"), number("TotAmtPerADA") - 12.345);
}

// The one-time adjustment and the basic aid guarantee are money, each held in
// cents as it prints, a half away from zero: 5,130.95 per ADA over 25.5 ADA
// is 130,839.225 (in binary a little below the half), held as 130,839.23.
TEST_F(RevenueLimitWorksheetTest, TheOneTimeAdjustmentAndTheGuaranteeAreHeldInCents) {
    param({{"ProOneTimeFactor", Variant(1.0)}, {"PriorYearBaseADA", Variant(5130.95)},
           {"PriorYearGrowthFunding", Variant(1000.0)}});
    insert("RevCalc", {{"PYBaseRevLtADA", Variant(0.0)}, {"BasicTot", Variant(0.0)}});
    insert("DistRevLt", {{"LongDayYrPen", Variant(0.0)}, {"BasicAidGuarant", Variant(0.0)}});
    insert("DistrictLimitK12", {{"OtherRevenueLimitAdjustment", Variant(5130.95)}});
    insert("DistLoRev", {{"TotLocRev", Variant(0.0)}});
    insert("BrlSdRlada", {{"TotP2ADA", Variant(25.5)}, {"AnnNonPubADA", Variant(0.0)}, {"ElemAda", Variant(0.0)},
                          {"HighADA", Variant(0.0)}, {"RegChartADA", Variant(25.5)}, {"ADABgEhs", Variant(0.0)},
                          {"ADABgURes", Variant(0.0)}, {"ADABgCounty", Variant(0.0)}});
    worksheet("OneTime");
    ASSERT_TRUE(calculate("OneTime")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("TotAdjADA"), 5130.95);
    EXPECT_DOUBLE_EQ(number("Adjustment"), 130839.23);
    EXPECT_DOUBLE_EQ(number("ProOneTimeAdj"), 130839.23);
    worksheet("BAidGAdj");
    ASSERT_TRUE(calculate("BAidGAdj")) << server.LastFailure().toStdString();
    EXPECT_DOUBLE_EQ(number("BaAidGuarantee"), 130839.23);
    EXPECT_DOUBLE_EQ(number("AllowAdjust"), 130839.23);
}

// The base revenue limits per ADA keep their decimals; the
// amounts priced by them are held in cents: 155.4 x 1.0202 = 158.53908 per
// ADA, times 2,310.5 ADA is 366,304.54434, not 158.54 x 2,310.5.
TEST_F(CountyRevenueLimitWorksheetTest, TheRatesPerAdaKeepTheirDecimals) {
    sources(Variant(1500.0));
    rows->setValue("UnEmpIns7576", Variant(1000.0));
    conn.execute("UPDATE Param SET COLA = 1.0202");
    conn.execute("UPDATE Preload SET PYBaseRevLtADA11 = 155.4, PYAnnADA = 2310.5, PYBaseRevLtADAOt = 48.25 "
                 "WHERE School_District_ID = 10991");
    ASSERT_TRUE(calculate("CtyRevLmt")) << server.LastFailure().toStdString();
    EXPECT_NEAR(number("BaseRevLtAADA"), 158.53908, 1e-9);
    EXPECT_DOUBLE_EQ(number("DistSerrevLt"), 366304.54);
    EXPECT_NEAR(number("OtBaseRevLTADA"), 49.22465, 1e-9);
    EXPECT_DOUBLE_EQ(number("OtMultresult"), 196.9);   // 4 x 49.22465 = 196.8986
    EXPECT_DOUBLE_EQ(number("AmtRep"), 204.04);        // 200 x 1.0202, an amount
}

// The lines of each kind over the worksheets, each case with the rows it
// needs: the figure as its kind holds it, on a half or a sub-cent figure that
// another kind would hold otherwise.
class LineKindTest : public CountyRevenueLimitWorksheetTest {
protected:
    std::vector<const char*> cleared() const override {
        std::vector<const char*> tables = CountyRevenueLimitWorksheetTest::cleared();
        for (const char* t : {"ATTCOECCSE", "ATT_SD", "RocpAll", "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA"}) tables.push_back(t);
        return tables;
    }
    struct Case {
        const char* line;
        std::function<void()> rows;   // writes the sources and opens the worksheet's rows
        const char* table;
        const char* column;
        double held;
    };
    void check(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            clearTables();
            c.rows();
            const bool computed = calculate(c.table);
            conn.execute("DELETE FROM OVM_LEAS WHERE School_ID = 7");
            ASSERT_TRUE(computed) << server.LastFailure().toStdString();
            EXPECT_DOUBLE_EQ(number(c.column), c.held);
        }
    }
    // One row of a worksheet for the county, opened as the batch opens it.
    void open(const char* table, int county = kCounty) {
        insert(table, {{"County_ID", Variant(county)}});
        rows = std::make_unique<db::Recordset>();
        rows->open(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)), conn);
        rows->moveFirst();
    }
    // The county office special classes of a jail county (7) whose adults in
    // correctional facilities are jailAda.
    void jailCounty(double jailAda) {
        const std::pair<const char*, Variant> c{"County_ID", Variant(7)};
        param({{"COLA", Variant(1.5)}, {"JuvStateAvg", Variant(4000.0)}, {"FundRatePerElem", Variant(100.0)},
               {"FundRateperElemADA", Variant(10.0)}, {"FundRateHigh", Variant(20.0)}});
        insert("Preload", {c, {"JuvPYBaseRevLtADA", Variant(1000.0)}, {"PYBaseRevLtADA12", Variant(2000.0)},
                           {"PYBaseRevLtADA3", Variant(3000.0)}, {"PYrevLt", Variant(777.0)}});
        insert("AttCoe", {c, {"AdultsCorrectionalFacilitiesElementary", Variant(jailAda)}});
        insert("CountyRevenueLimitFormO", {c, {"ActualCurrentExpenseEducatingAdultsCountyJail", Variant(5.0)}});
        open("CtySpClass", 7);
    }
    // The county office's remedial hours at the hourly rate.
    void countyRemedialHours(double hours, double rate) {
        param({{"SuppInsFactor1", Variant(0.1)}, {"SuppInsFactor1a", Variant(0.05)}, {"SuppInsFactor2", Variant(10.0)},
               {"SuppInsFactor3", Variant(2000.0)}, {"SuppInsFactor4", Variant(500.0)},
               {"SuppInsFactor5", Variant(rate)}, {"SuppInsFactor6", Variant(5.0)}, {"SuppInsFactor7", Variant(1000.0)},
               {"SuppInsFactor8", Variant(9000.0)}, {"SuppInsFactor8a", Variant(400.0)}});
        insert("Preload", {{"PYCBEDSK121", Variant(600.0)}, {"PYCBEDSK122", Variant(600.0)}, {"PYCBEDSK4", Variant(100.0)}});
        insert("AttCoe", {{"Grades712RemedialInstructionElementary", Variant(hours)}});
        open("CtySuppIns");
    }
    // The beginning teacher salary worksheets: a rate per ADA of fundRate x
    // the inflation increase, the prior year's ADA, a second rate of 5,000.
    void teacherSalary(const char* table, double fundRate, double priorAda) {
        param({{"FundRateADA", Variant(fundRate)}, {"InflIncrease", Variant(1.0)}, {"OptionOneRate", Variant(5000.0)},
               {"COLA", Variant(1.0)}});
        insert("Preload", {{"PYTotBts2", Variant(priorAda)}, {"P2ROCPADA", Variant(0.0)}});
        open(table);
    }
    // The county office revenue limit's sources with a parameter changed.
    void countyRevenueLimit(const char* paramUpdate) {
        sources(Variant(1500.0));
        rows->setValue("UnEmpIns7576", Variant(1000.0));
        conn.execute(QString::fromLatin1(paramUpdate));
    }
    void meals(double perMeal, double pupils) {
        param({{"MealsFactor", Variant(1.0)}});
        insert("Preload", {{"PyAmtMeal", Variant(perMeal)}});
        insert("DistrictLimitK12", {{"PupilParticipationMealsForNeedy", Variant(pupils)}});
        open("DistMeals");
    }
};

// Money: in cents, a half away from zero on the figure's decimal form.
TEST_F(LineKindTest, AnAmountIsHeldInCents) {
    check({
        {"county jail C-3: 0.15 x 0.225 = 0.03375", [&] { jailCounty(0.15); }, "CtySpClass", "RevLtJail", 0.03},
        {"county D-4: 5 clock hours x 3.001 = 15.005, the half up",
         [&] { countyRevenueLimit("UPDATE Param SET AppPgmFactor = 3.001"); }, "CtyRevLmt", "AppPgmAid", 15.01},
        {"county D-10: 2 ADA x 5,000.0025",
         [&] { countyRevenueLimit("UPDATE Param SET StatewideAverageRevenueLimitGrowth = 5000.0025"); }, "CtyRevLmt",
         "StateWideBaserevLt", 10000.01},
    });
}

// An ADA, a rate per ADA or a factor keeps its decimals.
TEST_F(LineKindTest, AnAdaOrARateIsKeptAsComputed) {
    check({
        {"small school A-9: an add-on of 5,130.955 per ADA prices A-10 at 25.5 ADA as 130,839.35",
         [&] {
             smallSchoolDistrict(1000.5, 100.005, 12.345, 20, 5130.955, 25.5);
             insert("BrlSdNses", {{"School_ID", Variant(7)}, {"SsADA", Variant(25.5)}, {"ADAforFunding", Variant(25.5)},
                                  {"SsElemAllow", Variant(1.0)}, {"CurrentYearData", Variant(QStringLiteral("Yes"))}});
             worksheet("DistRevLt");
             rows->setValue("TotChartBGFund", Variant(0.0));
             rows->setValue("BasicAidChoRev", Variant(0.0));
         },
         "DistRevLt", "AllNSES",
         smallschool::bandAmount(bands::elementary(), Variant(2), Variant(25.5)).toDouble() + 130839.35},
        {"ROC/P A-39: 12.35 CalWORKS ADA x 5.5 growth ADA",
         [&] {
             param({{"StatewideAverageRevenueLimitGrowth", Variant(2000.0)}, {"EstStateRocp", Variant(2100.0)},
                    {"ROCPRevLtFactor", Variant(50.0)}, {"GMinGrthADARocp", Variant(10.0)},
                    {"FundedGrowthROCPFactor", Variant(0.5)}, {"ProFactor", Variant(0.9)},
                    {"CalWorkProFactor", Variant(0.8)}});
             insert("Preload", {{"PriorYearBaseADA", Variant(100.0)}, {"PriorYearGrowthFunding", Variant(30000.0)},
                                {"PriorYearExcessGrowthFunding", Variant(10000.0)},
                                {"TotalROCPRevenueReceivedCalWORKSRevenue", Variant(240000.0)},
                                {"PriorYearP2Grades9to12ServedByROCP", Variant(400.0)}, {"PyAmountRocp", Variant(0.0)}});
             insert("RocpAll", {{"ROP", Variant(1)}, {"EstimatedAnnualADA", Variant(125.5)},
                                {"CalWORKSAllocation", Variant(12.35)}, {"ExcessLocalIncome", Variant(0.0)},
                                {"EstimatedAmountOfExcessLocalIncomePerADA", Variant(0.0)}});
             rows = std::make_unique<db::Recordset>();
             rows->open("SELECT * FROM RocpAll", conn);
             rows->moveFirst();
         },
         "RocpAll", "EligExcessADA", 67.925},
        {"continuation school A-6: 41.55 ADA x a factor of 4.25",
         [&] {
             param({{"FoundFactor", Variant(4.25)}, {"CumCOLA", Variant(1.0)}});
             insert("BRL_SD_NSCHS_ADA", {{"HIGH_ADA", Variant(41.55)}, {"NumberOfTeacher", Variant(2)}});
             open("BrlSdNschs");
         },
         "BrlSdNschs", "ContFound", 176.5875},
    });
}

// A rounding the calculation states of its own: to its places, a decimal half
// to the even neighbour.
TEST_F(LineKindTest, ARoundingOfItsOwnTakesTheEvenNeighbourOfTheDecimalHalf) {
    check({
        {"county remedial A-3: 1,450 hours x 3.57 = 5,176.5", [&] { countyRemedialHours(1450, 3.57); }, "CtySuppIns",
         "TotRetnFund", 5176},
        {"county B-8: 5,000 x 4.322025 = 21,610.125",
         [&] {
             teacherSalary("CtyBts", 100, 10);
             insert("AttCoe", {{"ROCPElementary", Variant(4.322025)}});
         },
         "CtyBts", "TotRocpIncFund2", 21610.12},
        {"district A-5: 514.18 x 775 = 398,489.5 in decimals", [&] { teacherSalary("DistBTS", 514.18, 775); }, "DistBts",
         "TotDistIncFund", 398490},
    });
}

// A line whose caption says it is rounded to a whole number: a half away
// from zero, as its mask prints it.
TEST_F(LineKindTest, ALineRoundedByItsCaptionTakesTheHalfAwayFromZero) {
    check({
        {"meals A-5: 0.5 x 5", [&] { meals(0.5, 5); }, "DistMeals", "MealsNedy", 3},
        {"meals A-5: 0.5 x 9", [&] { meals(0.5, 9); }, "DistMeals", "MealsNedy", 5},
        {"meals A-5: 0.2196 x 12,345 = 2,710.962", [&] { meals(0.2196, 12345); }, "DistMeals", "MealsNedy", 2711},
    });
}

}  // namespace
