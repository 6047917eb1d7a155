// The county office, ROC/P, GATE, high-risk youth, community day school and
// adult education worksheets on figures with digits below the cent on every
// line. Each expected figure is worked by hand from the worksheet's steps: an
// amount held in cents (a half away from zero), an ADA, count, rate or factor
// kept as computed, a stated rounding to its places. A line held in another
// kind than its own moves a figure checked here.

#include "ws_fixture.h"

#include <gtest/gtest.h>

#include <array>

using namespace pd;
using namespace pd::test;

namespace {

// A line's figure as worked by hand, and the working.
struct Figure {
    // The worksheet column to read from the current row.
    const char* column;
    // The expected value, written with as many digits as the line keeps: two decimals for an
    // amount in cents, up to fifteen significant digits for a quotient that does not end.
    double figure;
    // Text for the failure message. Nothing evaluates it, so a changed input means updating both
    // the figure and this string by hand.
    const char* working;
};

// Common ground for the tests below, which follow one order: store the parameters and source rows,
// open the worksheet's rows, calculate, then compare the current row with a list of hand-worked
// figures. Each derived class names the tables its worksheet works with in cleared().
class WorksheetFiguresTest : public WorksheetCalcTest {
protected:
    // The current row holds each figure (within binary noise, far below a
    // cent's thousandth).
    void expectFigures(std::initializer_list<Figure> figures) const {
        // EXPECT rather than ASSERT lets the loop run on, so one run reports each line that is
        // off; with later lines built on earlier ones, the first mismatch is usually the one to
        // look at. Because number() reads the current row, a test with several rows must move the
        // cursor before each call.
        for (const Figure& f : figures)
            EXPECT_NEAR(number(f.column), f.figure, 1e-7) << f.column << " = " << f.working;
    }
    // The rows of a table as the caller inserted them, in school order.
    void openRows(const char* table, const char* order = "School_ID") {
        // A new recordset replaces the one rows held before, so the caller must have inserted its
        // rows by now.
        rows = std::make_unique<db::Recordset>();
        // Table and column names cannot be bound as ? values, so they go into the text, and the
        // callers pass literals. There is no WHERE, so each row of the table is opened. The ORDER
        // BY is what lets a test step with moveNext() and know which row it is on, as SQL promises
        // no order without it.
        rows->open(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table), QLatin1String(order)), conn);
        rows->moveFirst();
    }
};

class CtySpClassFiguresTest : public WorksheetFiguresTest {
protected:
    // The worksheet's own table is listed beside its sources because openRows() reads it whole: a
    // stray row would be calculated too and could shift the three positions that the test walks
    // through.
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "AttCoe", "CountyRevenueLimitFormO", "CtySpClass"};
    }
};

// Three rows: a jail county's office (7) with a positive and a negative
// community school ADA (A-13 prices only the second), and a county of the
// handicapped adults' line (11) with no form rows.
// Each row is worked from its own attendance row and its own revenue limit
// form row (AttCoe and CountyRevenueLimitFormO of the row's school), which
// departs from the words of the steps, which read them once with the first
// row's keys for every row: every row after the first would be priced on
// another school's ADA and classes, and the third row, which has no form rows,
// would be priced on the first row's ADA.
TEST_F(CtySpClassFiguresTest, EveryLineAsItsStepsGiveIt) {
    // COLA is a factor here and multiplies the base limits (6012.3456 x 1.0437), while in other
    // worksheets below a similar figure is an amount that is added. The four funding rates differ,
    // so a rate used on the wrong line changes its product.
    param({{"COLA", Variant(1.0437)}, {"JuvStateAvg", Variant(5123.4567)}, {"FundRatePerElem", Variant(1234.5678)},
           {"FundRateperElemADA", Variant(123.4567)}, {"FundRateHigh", Variant(234.5678)}});
    // This one preload row, stored for county 7, also supplies the 7777.777 expected on the county
    // 11 row.
    insert("Preload", {{"County_ID", Variant(7)}, {"JuvPYBaseRevLtADA", Variant(6012.3456)},
                       {"PYBaseRevLtADA12", Variant(5012.3456)}, {"PYBaseRevLtADA3", Variant(4012.3456)},
                       {"PYrevLt", Variant(7777.777)}});
    // The two schools differ in the first pair of community school columns alone, 20.111 + 3.222 =
    // 23.333 for school 0 and -1.234 + 0.111 = -1.123 for school 1. Any difference between their
    // totals therefore comes from the lines that price that ADA.
    for (const auto& [school, community] : {std::pair{0, 20.111}, std::pair{1, -1.234}}) {
        insert("AttCoe", {{"County_ID", Variant(7)}, {"School_ID", Variant(school)},
                          {"JuvenileHallsHomesCampsElementary", Variant(10.123)},
                          {"JuvenileHallsHomesCampsHigh", Variant(5.432)},
                          {"CommunitySchoolsPupilsElementary1", Variant(community)},
                          {"CommunitySchoolsPupilsHigh1", Variant(school == 0 ? 3.222 : 0.111)},
                          {"CommunitySchoolsPupilsElementary2", Variant(4.333)},
                          {"CommunitySchoolsPupilsHigh2", Variant(1.004)},
                          {"CommunitySchoolsPupilsElementary3", Variant(2.005)},
                          {"CommunitySchoolsPupilsHigh3", Variant(1.111)},
                          {"OpportunitySchoolsElementary", Variant(7.777)}, {"OpportunitySchoolsHigh", Variant(6.666)},
                          {"TechAGNationalResourceElementary", Variant(3.141)},
                          {"TechAGNationalResourceHigh", Variant(2.718)},
                          {"AdultsCorrectionalFacilitiesElementary", Variant(1.234)},
                          {"AdultsCorrectionalFacilitiesHigh", Variant(8.765)}});
        // The number of classes (2.346) is priced against the elementary opportunity ADA in B-3 to
        // B-7, and the jail expense (45.678) is low enough to be the lesser amount in C-5.
        insert("CountyRevenueLimitFormO", {{"County_ID", Variant(7)}, {"School_ID", Variant(school)},
                                           {"NumberOfElementaryClass", Variant(2.346)},
                                           {"ActualCurrentExpenseEducatingAdultsCountyJail", Variant(45.678)}});
        insert("CtySpClass", {{"County_ID", Variant(7)}, {"School_ID", Variant(school)}});
    }
    // School 2 gets no AttCoe and no CountyRevenueLimitFormO row, so its attendance and class
    // lines have to come out as 0 rather than repeat those of school 0.
    insert("CtySpClass", {{"County_ID", Variant(11)}, {"School_ID", Variant(2)}});
    openRows("CtySpClass");
    // One call calculates all three rows; the blocks below then read them one after another.
    ASSERT_TRUE(calculate("CtySpClass")) << server.LastFailure().toStdString();

    // The expectations depend on the cursor, so it is set explicitly instead of relying on where
    // the calculation leaves it.
    rows->moveFirst();
    // Rates such as A-3 keep all their digits, products such as A-15 are held in cents, and A-5
    // and B-12 are rounded to whole units. A-22 adds the lines as held, 97609 + 119545.62 +
    // 22349.68 = 239504.30, whereas B-12 adds the products before they are put in cents. That
    // choice decides between 243998 and 243999, so the two totals must not be made to share their
    // terms.
    expectFigures({
        {"JuvPYBaseRevLtADA", 6012.3456, "A-1, the preload row's"},
        {"JuvCola", 1.0437, "A-2, COLA"},
        {"JuvBaseRevLtADA", 6275.08510272, "A-3 = 6012.3456 x 1.0437"},
        {"JuvCourtSchlADA", 15.555, "A-4 = 10.123 + 5.432"},
        {"EstAnnADA", 23.333, "A-10 = 20.111 + 3.222"},
        {"CommAnnADA", 5.337, "A-20 = 4.333 + 1.004"},
        {"RevHomeless", 3.116, "A-23 = 2.005 + 1.111"},
        {"ElemADA", 7.777, "B-4"},
        {"HighSchlADA", 6.666, "B-8"},
        {"VocADA", 5.859, "B-15 = 3.141 + 2.718"},
        {"AdainProg", 9.999, "C-1 = 1.234 + 8.765"},
        {"JuvResult", 97609, "A-5 = 6275.08510272 x 15.555 = 97609.448... rounded"},
        {"PYBaseRevLtADA12", 5012.3456, "A-6"},
        {"Cola", 1.0437, "A-7"},
        {"BaseRevLt", 5231.38510272, "A-8 = 5012.3456 x 1.0437"},
        {"EstStateAvg", 5123.4567, "A-9, JuvStateAvg"},
        {"ADADiff", 23.333, "A-12 = 23.333 - 0"},
        {"Result1", 0, "A-13: A-10 above A-11"},
        {"Result3", 119545.62, "A-15 = 23.333 x 5123.4567 = 119545.6191... in cents"},
        {"SumPrev", 119545.62, "A-16 = 0 + 0 + 119545.62"},
        {"PYBaseRevLimitADA", 4012.3456, "A-17, PYBaseRevLtADA3"},
        {"Cola2", 1.0437, "A-18"},
        {"BaseRevLtADA2", 4187.68510272, "A-19 = 4012.3456 x 1.0437"},
        {"MultiplyBaserevLt", 22349.68, "A-21 = 4187.68510272 x 5.337 = 22349.675... in cents"},
        {"SumValue", 239504.30, "A-22 = 97609 + 119545.62 + 22349.68"},
        {"HomeLessBaseRevLimit", 34.28, "A-25 = 3.116 x 11 = 34.276 in cents"},
        {"ElemClass", 2.346, "B-1"},
        {"CurrExp", 45.678, "C-4"},
        {"FundRateperElem", 1234.5678, "B-2"},
        {"MultiplyFundRate", 2896.30, "B-3 = 2.346 x 1234.5678 = 2896.2960... in cents"},
        {"FundRatePerElemADA", 123.4567, "B-5"},
        {"MultFundRatePerElemADA", 960.12, "B-6 = 7.777 x 123.4567 = 960.1227... in cents"},
        {"DiffValue", 2896.30, "B-7, the greater of B-3 and B-6"},
        {"FundRateHigh", 234.5678, "B-9"},
        {"MUltiplyPrevTwo", 1563.63, "B-10 = 6.666 x 234.5678 = 1563.6289... in cents"},
        {"OppSchlFund", 4459.93, "B-11 = 2896.30 + 1563.63"},
        // The lines held would give 243998.51 and 243999.
        {"TotPrevSect", 243998,
         "B-12 = 97609 + 119545.6191... + 22349.6753... + 34.276 + 2896.2960... + 1563.6289... = 243998.4915..., "
         "rounded"},
        {"PYBaseRevLtADA3", 4012.3456, "B-13"},
        {"VocBaseRevLtADA", 4187.68510272, "B-14 = 4012.3456 x 1.0437"},
        {"VocMultiplyres", 24535.65, "B-16 = 4187.68510272 x 5.859 = 24535.6470... in cents"},
        {"MultADaProgFac", 10.4359563, "C-2 = 9.999 x 1.0437"},
        {"RevLtJail", 104.35, "C-3 = 9.999 x 10.4359563 = 104.3491... in cents"},
        {"DiffPrevTwo", 45.678, "C-5, the lesser of C-3 and C-4"},
        {"AdCtyJail", 45.678, "C-6 = C-4"},
        {"PYrevLt", 0, "C-7: not county 11, 14 or 44"},
        {"SumOfPreTwo", 45.678, "C-8 = 45.678 + 0"},
    });
    rows->moveNext();
    // Just the lines that the community ADA reaches are listed, the rest having the same inputs as
    // the first row. An ADA of -1.123 is not above 0, so A-15 is 0 and A-13 prices it at the
    // county's own limit, 5231.38510272. The result is negative and lowers both totals.
    expectFigures({
        {"EstAnnADA", -1.123, "A-10 = -1.234 + 0.111"},
        {"ADADiff", -1.123, "A-12"},
        {"Result1", -5874.85, "A-13 = -1.123 x 5231.38510272 = -5874.8454... in cents"},
        {"Result3", 0, "A-15: A-12 not above 0"},
        {"SumPrev", -5874.85, "A-16"},
        {"SumValue", 114083.83, "A-22 = 97609 - 5874.85 + 22349.68"},
        {"TotPrevSect", 118578,
         "B-12 = 97609 - 5874.8454... + 22349.6753... + 34.276 + 2896.2960... + 1563.6289... = 118578.0309..., "
         "rounded"},
    });
    rows->moveNext();
    // For county 11, C-7 takes the preload amount that was 0 for county 7, and the jail lines are
    // 0, so C-8 is 0 + 7777.777. A value left over from an earlier row would show in AdainProg
    // (9.999) or ElemClass (2.346).
    expectFigures({
        {"AdainProg", 0, "C-1: not a jail county"},
        {"JuvResult", 0, "A-5 = 0.000001 rounded"},
        {"ElemClass", 0, "B-1: no revenue limit form row of its own"},
        {"MultiplyFundRate", 0, "B-3 = 0 x 1234.5678"},
        {"PYrevLt", 7777.777, "C-7, the preload row's"},
        {"SumOfPreTwo", 7777.777, "C-8 = 0 + 7777.777"},
    });
}

class RocpAllFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "RocpAll"}; }
};

// A ROC/P whose estimated ADA is above its prior-year funded ADA: a growth
// ADA, a CalWORKs ADA and excess local income.
TEST_F(RocpAllFiguresTest, EveryLineAsItsStepsGiveIt) {
    // Two different proration factors are stored, 0.9123 for the growth limit and 0.8765 for the
    // CalWORKs limit, so swapping them changes A-29 and A-38.
    param({{"StatewideAverageRevenueLimitGrowth", Variant(3456.789)}, {"EstStateRocp", Variant(3123.4567)},
           {"ROCPRevLtFactor", Variant(87.6543)}, {"GMinGrthADARocp", Variant(12.345)},
           {"FundedGrowthROCPFactor", Variant(0.0234)}, {"ProFactor", Variant(0.9123)},
           {"CalWorkProFactor", Variant(0.8765)}});
    // The prior-year amounts carry three decimals and are copied into the worksheet as they are,
    // without being put in cents.
    insert("Preload", {{"PriorYearBaseADA", Variant(456.789)}, {"PriorYearGrowthFunding", Variant(34567.891)},
                       {"PriorYearExcessGrowthFunding", Variant(4321.987)},
                       {"TotalROCPRevenueReceivedCalWORKSRevenue", Variant(1876543.219)},
                       {"PriorYearP2Grades9to12ServedByROCP", Variant(5432.109)}, {"PyAmountRocp", Variant(765.432)}});
    // These columns are inputs entered on the worksheet row itself. The estimated ADA of 500.123
    // lies above the prior-year funded ADA of about 468.039, which leaves a growth ADA of about
    // 32.084.
    insert("RocpAll", {{"ROP", Variant(1)}, {"EstimatedAnnualADA", Variant(500.123)},
                       {"CalWORKSAllocation", Variant(3.217)}, {"ExcessLocalIncome", Variant(123.456)},
                       {"EstimatedAmountOfExcessLocalIncomePerADA", Variant(1.2345)}});
    // The rows are ordered by ROP here, in place of the default School_ID.
    openRows("RocpAll", "ROP");
    ASSERT_TRUE(calculate("RocpAll")) << server.LastFailure().toStdString();
    // The funded ADA is built in steps: (34567.891 + 4321.987) / 3456.789 = 11.2503 growth ADA,
    // added to 456.789 gives 468.0393, and the quotients are carried on unrounded. The COLA is an
    // amount per ADA, added to the limit: 4009.3711 + 87.6543 = 4097.0254. A-49 mixes both kinds
    // of figure, 3121481.3823 + 765.432 + 123.456 + 621.37 = 3122991.6403. It keeps its four
    // decimals because a sum is not rounded again.
    expectFigures({
        {"StatewideAverageRevenueLimitGrowth", 3456.789, "A-5"},
        {"EstimatedStatewideAverageRevenueLimitGrowthPerADA", 3123.4567, "A-12"},
        {"COLAPerADA", 87.6543, "A-10"},
        {"GuaranteedMinimumGrowthADA", 12.345, "A-16"},
        {"FundedGrowthROCPFactor", 0.0234, "A-18"},
        {"ProFactor", 0.9123, "A-28"},
        {"CalWorkProFactor", 0.8765, "A-37"},
        {"PriorYearBaseADA", 456.789, "A-1"},
        {"PriorYearGrowthFunding", 34567.891, "A-2"},
        {"PriorYearExcessGrowthFunding", 4321.987, "A-3"},
        {"TotalROCPRevenueReceivedCalWORKSRevenue", 1876543.219, "A-8"},
        {"PriorYearP2Grades9to12ServedByROCP", 5432.109, "A-17"},
        {"PyAmountRocp", 765.432, "A-45"},
        {"TotalPriorYearGrowthFunding", 38889.878, "A-4 = A-2 + A-3"},
        {"PriorYearFundedGrowthADA", 11.2502897920585, "A-6 = A-4 / A-5"},
        {"PriorYearFundedADA", 468.039289792058, "A-7 = A-1 + A-6"},
        {"PriorYearWeightedAverageBaseRevenueLimitPerADA", 4009.37113598671, "A-9 = A-8 / A-7"},
        {"BaseRevenueLimit1", 4097.02543598671, "A-11 = A-9 + A-10"},
        {"ROCPBaseADA", 468.039289792058, "A-14"},
        {"ROCPGrowthADA", 32.0837102079415, "A-15 = A-13 - A-14"},
        {"TotalPriorYearP2Grades9to12ServedByROCP", 127.1113506, "A-19 = A-17 x A-18"},
        {"FundedGrowthAllocation", 5432.109, "A-20 = A-19 / A-18"},
        {"FundDiff", 5432.109, "A-21"},
        {"ActualFundedADA", 468.039289792058, "A-22 = A-7"},
        {"ActualFundedADALessThePriorYearFundedADA", 0, "A-23"},
        {"TotGrowthADA", 5432.109, "A-24 = A-23 + A-21"},
        {"AllowedGrowthADA", 32.0837102079415, "A-25"},
        {"BaseRevenueLimit2", 1917568.88, "A-26 = A-11 x A-14, in cents"},
        {"FundedGrowthRevenueLimit", 16966957.25, "A-27 = A-12 x A-24, in cents"},
        {"ProRevLt", 15478955.10, "A-29 = A-27 x A-28, in cents"},
        {"ExcessGrowthRevenueLimit", 100212.08, "A-30 = A-12 x A-25, in cents"},
        {"TotalROCPRevenueLimit1", 1917569.7923, "A-31 = A-26 + A-28"},
        {"RevLtCalWorkADA", 13180.13, "A-36 = A-34 x A-11, in cents"},
        {"ProRevLtCal", 11552.38, "A-38 = A-36 x A-37, in cents"},
        {"EligExcessADA", 103.213295738948, "A-39 = A-34 x A-25"},
        {"ExcessGrowthADA", 1192359.21, "A-41 = A-39 x A-38, in cents"},
        {"TotalROCPRevenueLimit2", 3121481.3823, "A-35 = A-31 + A-38 + A-41"},
        {"Amount", 0, "A-42"},
        {"GreaterOfSmallROCPOrTotalROCPRevenueLimit", 3121481.3823, "A-44"},
        {"EntitlementOfExcessLocalIncome", 621.37, "A-48 = (A-13 + A-34) x A-47, in cents"},
        {"ROCPRevenueLimit", 3122991.6403, "A-49 = A-44 + A-45 + A-46 + A-48"},
        {"AmountPerADA", 903.437160989577, "A-50 = A-49 / A-5"},
    });
}

class CdsSdFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "ATT_SD", "DistrictLimitK12", "BrlSdRlada", "OVM_LEAS", "CdsSd"};
    }
};

// A unified district at P-1, its other pupils' funding below the cap.
TEST_F(CdsSdFiguresTest, EveryLineAsItsStepsGiveIt) {
    // Each of the three caps has its own value, so the district type decides the result visibly:
    // 234.567 x 0.0345 = 8.0925615 for a unified district, while HighCap's 0.5 would give
    // 117.2835. InflIncrease is an amount added to the base limit, 4567.891 + 123.4567 =
    // 4691.3477, not a factor.
    param({{"FundingRate1", Variant(1234.5678)}, {"UnifCap", Variant(0.0345)}, {"HighCap", Variant(0.5)},
           {"ElemCap", Variant(0.25)}, {"FundingRate2", Variant(2345.6789)}, {"DayOpFactor", Variant(12.3456)},
           {"IncentiveRate", Variant(3.4567)}, {"InflIncrease", Variant(123.4567)}});
    insert("Preload", {{"PYADA", Variant(234.567)}, {"PYBaseRevLtADA", Variant(4567.891)}});
    // The directory row carries the district type 'Unified', and with it the choice of UnifCap.
    // The year, county and district are bound in the order of the first three columns, so a column
    // moved in the list needs its value moved too.
    conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, STAT_TYPE, "
                 "DISTRICT_TYPE) VALUES (?, ?, ?, 0, 3, 'OPEN', 'Unified')",
                 {Variant(kYear), Variant(kCounty), Variant(kDistrict)});
    // Each attendance line of the worksheet is an elementary plus a high school figure. The two
    // parts differ in each pair, so dropping one or counting it twice cannot give the expected
    // sum.
    insert("ATT_SD", {{"ELEM_COMM_MAND_5TH_HR_ADA", Variant(1.234)}, {"HIGH_COMM_MAND_5TH_HR_ADA", Variant(2.345)},
                      {"ELEM_COMM_MAND_6TH_HR_ADA", Variant(0.456)}, {"HIGH_COMM_MAND_6TH_HR_ADA", Variant(0.789)},
                      {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", Variant(5.111)}, {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", Variant(2.222)},
                      {"ELEM_COMM_ALL_OTHR_6TH_HR_ADA", Variant(1.999)}, {"HIGH_COMM_ALL_OTHR_6TH_HR_ADA", Variant(3.002)},
                      {"ELEM_COMM_AFTER_7TH_HR", Variant(10.111)}, {"HIGH_COMM_AFTER_7TH_HR", Variant(20.222)},
                      {"ELEM_COMM_AFTER_8TH_HR", Variant(5.555)}, {"HIGH_COMM_AFTER_8TH_HR", Variant(4.444)},
                      {"ELEM_COMM_DAYSCHL", Variant(2.345)}, {"HIGH_COMM_DAYSCHL", Variant(1.234)}});
    insert("DistrictLimitK12", {{"ApprovedWaiverAmount", Variant(23456.789)}, {"SumOfDaysOfOperation", Variant(180.125)}});
    // The source rows are all in place before the worksheet row is opened and calculated.
    worksheet("CdsSd");
    ASSERT_TRUE(calculate("CdsSd")) << server.LastFailure().toStdString();
    // The cap is worth 18982.55 and the other pupils' funding 15227.16, so A-15 takes the latter.
    // Later lines use the held amounts: A-23 is 23456.789 - 16790.33 = 6666.459. A-29 is then
    // 5955.56 + 15227.16 + 6666.459 + 139.42 = 27988.599, whose third decimal comes from the
    // waiver amount, which is copied and not put in cents.
    expectFigures({
        {"ADAQual5thHour", 3.579, "A-1 = 1.234 + 2.345"},
        {"ADAQual6thHour", 1.245, "A-2 = 0.456 + 0.789"},
        {"ADA5thHour", 7.333, "A-11 = 5.111 + 2.222"},
        {"ADA6thHour", 5.001, "A-12 = 1.999 + 3.002"},
        {"Hr7thHr", 30.333, "A-24 = 10.111 + 20.222"},
        {"Hr8thHr", 9.999, "A-25 = 5.555 + 4.444"},
        {"CoSchlAnnFund", 3.579, "A-20 = 2.345 + 1.234"},
        {"AppWaiverAmt", 23456.789, "A-16"},
        {"SumDayOp", 180.125, "A-17"},
        {"BaseRevLtADA", 4691.3477, "A-21 = 4567.891 + 123.4567, the base revenue limit per ADA"},
        {"ADATotalr5th6thHour", 4.824, "A-3 = A-1 + A-2"},
        {"FundingRate1", 1234.5678, "A-4"},
        {"ADATotalCDS", 5955.56, "A-5 = A-3 x A-4 = 5955.5550672 in cents"},
        {"PYADA", 234.567, "A-6"},
        {"CommDaySchCapFactor", 0.0345, "A-7, UnifCap of a unified district"},
        {"CommDaySchCap", 8.0925615, "A-8 = A-6 x A-7"},
        {"FundingRate2", 2345.6789, "A-9"},
        {"CommCapFundRate", 18982.55, "A-10 = A-8 x A-9 = 18982.55075750235 in cents"},
        {"Total5th6thHour", 12.334, "A-13 = A-11 + A-12"},
        {"ADAFundingRate", 15227.16, "A-14 = A-13 x A-4 = 15227.1592452 in cents"},
        {"DiffAmt", 15227.16, "A-15, the lesser of A-10 and A-14"},
        {"DayOpFactor", 12.3456, "A-18"},
        {"WaiveEnDayOp", 2223.75, "A-19 = A-17 x A-18 = 2223.7512000 in cents"},
        {"RevLtCommDayADA", 16790.33, "A-22 = A-20 x A-21 = 16790.3334183 in cents"},
        {"COmmDayWaiver", 6666.459, "A-23 = A-16 - A-22 at P-1"},
        {"Tot78ADA", 40.332, "A-26 = A-24 + A-25"},
        {"IncentiveRate", 3.4567, "A-27"},
        {"AftSchlSupAtt", 139.42, "A-28 = A-26 x A-27 = 139.4156244 in cents"},
        {"TotCommDayAdlFund", 27988.599, "A-29 = A-5 + A-15 + A-23 + A-28"},
    });
}

class CtyPersSftyFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "CountyRevenueLimitFormO", "CtyPersSfty"}; }
};

TEST_F(CtyPersSftyFiguresTest, EveryLineAsItsStepsGiveIt) {
    // Three contribution rates are stored and the county decides which one applies. The test
    // county gets 0.1234, a change of 0.1234 - 0.0567 = 0.0667; with the PersRateLA value the
    // change would be 0.4433.
    param({{"PersRate", Variant(0.1234)}, {"PersRateLA", Variant(0.5)}, {"PersRateSanDiego", Variant(0.25)},
           {"PersCurrentRate", Variant(0.0567)}});
    // TotalSalary is the base, and the other three columns are exclusions taken off it: 1234.567 +
    // 234.561 + 345.673 = 1814.801.
    insert("CountyRevenueLimitFormO", {{"TotalSalary", Variant(123456.789)},
                                       {"PositionsSupportedFederalFund", Variant(1234.567)},
                                       {"PositionsSupportedFundReceived", Variant(234.561)},
                                       {"PositionsSupportedExtentOfEmployer", Variant(345.673)}});
    worksheet("CtyPersSfty");
    ASSERT_TRUE(calculate("CtyPersSfty")) << server.LastFailure().toStdString();
    // The salary lines are copied, added and subtracted with their three decimals. The product at
    // the end, 0.0667 x 121641.988, is the one figure put in cents.
    expectFigures({
        {"PersTotSal", 123456.789, "form O TotalSalary"},
        {"PersFedFund", 1234.567, "form O"},
        {"PersChildNut", 234.561, "form O"},
        {"PersTotSalExcl", 345.673, "form O"},
        {"PersExclusion", 1814.801, "1234.567 + 234.561 + 345.673"},
        {"PersTotAdj", 121641.988, "123456.789 - 1814.801"},
        {"PersRate", 0.1234, "PersRate of county 99"},
        {"PersCurrentRate", 0.0567, ""},
        {"PersChange", 0.0667, "0.1234 - 0.0567"},
        {"PersTotPersAdj", 8113.52, "0.0667 x 121641.988 = 8113.5205996 in cents"},
    });
}

class GateProcessFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "GateProcess"}; }
};

// Under 1500 ADA, the minimum guarantee the greatest amount.
TEST_F(GateProcessFiguresTest, EveryLineAsItsStepsGiveIt) {
    // The guarantee of 23456.789 is set above both amounts per ADA (13717.33 and 5075.33), so that
    // it is the one chosen.
    param({{"GATEStateWidePerADAAmt", Variant(4.5678)}, {"GATEMinFundGuarantee", Variant(23456.789)}});
    // District and charter ADA are added before either price is applied and before the size test:
    // 987.654 + 123.457 = 1111.111, under 1500.
    insert("Preload", {{"GATE1999_00PerADA", Variant(12.3456)}, {"GATE_PYP2ADA_District", Variant(987.654)},
                       {"GATE_PYP2ADA_Charter", Variant(123.457)}});
    worksheet("GateProcess");
    ASSERT_TRUE(calculate("GateProcess")) << server.LastFailure().toStdString();
    // A-5 and A-7 are products and held in cents, but the guarantee is a given amount and keeps
    // its third decimal. DistFunding takes it over unchanged, so rounding the final figure to
    // cents would give 23456.79 and fail here.
    expectFigures({
        {"PerADAAmt1999_00", 12.3456, "A-1"},
        {"PYP2ADA_District", 987.654, "A-2"},
        {"PYP2ADA_Charter", 123.457, "A-3"},
        {"TotalPYP2ADA", 1111.111, "A-4 = 987.654 + 123.457"},
        {"PerADAAmt1999_00_times_TotalPYP2ADA", 13717.33, "A-5 = 12.3456 x 1111.111 = 13717.3319616 in cents"},
        {"StateWidePerADAAmt", 4.5678, "A-6"},
        {"TotalPYP2ADA_times_StateWidePerADAAmt", 5075.33, "A-7 = 1111.111 x 4.5678 = 5075.3328258 in cents"},
        {"MinFundGuarantee", 23456.789, "A-8"},
        {"DistFunding", 23456.789, "A-9: under 1500 ADA, the greatest of A-5, A-7 and A-8"},
    });
}

class HighRiskYouthBPFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "HighRiskYouth", "HighRiskYouthBP"}; }
};

// A district's program, both sections capped by their grant award (A-11 of
// the second section a decimal half, to the even neighbour).
TEST_F(HighRiskYouthBPFiguresTest, EveryLineAsItsStepsGiveIt) {
    // The FT and TY columns are two sections of one row with the same steps. Each has its own
    // prices and enrollment cap, so a line that reads the other section's parameter is caught.
    param({{"HRiskAcaPerHrFT", Variant(12.3456)}, {"HRiskNonAcaPerHrFT", Variant(4.5678)},
           {"HRiskEnrCapFT", Variant(3456.789)}, {"HRiskAcaPerHrTY", Variant(11.1111)},
           {"HRiskNonAcaPerHrTY", Variant(3.3333)}, {"HRiskEnrCapTY", Variant(2345.678)}});
    inHighRiskYouthProgram();
    // The first award rounds to 15000 under either rule. The second, 9876.5, tells them apart: a
    // half to even gives 9876, a half away from zero 9877.
    insert("Preload", {{"GrantAwardCapFT", Variant(15000.4)}, {"GrantAwardCapTY", Variant(9876.5)}});
    // The enrollment days are chosen to divide by 365 into decimal halves: 4571.625 / 365 = 12.525
    // and 3330.625 / 365 = 9.125. Both go to the even digit, 12.52 and 9.12, where a half away
    // from zero would give 12.53 and 9.13. The first quotient has no exact binary form, so the
    // half must be recognised as a decimal one.
    insert("HighRiskYouth", {{"NumberOfSchDaysFT", Variant(180.125)}, {"SuppAcademicHoursFT", Variant(1234.567)},
                             {"NonAcademicHoursInsDaysFT", Variant(345.678)},
                             {"NonAcademicHoursNonInsDaysFT", Variant(123.456)}, {"DaysOfEnrollmentFT", Variant(4571.625)},
                             {"NumberOfSchDaysTY", Variant(175.375)}, {"SuppAcademicHoursTY", Variant(2222.333)},
                             {"NonAcademicHoursInsDaysTY", Variant(111.222)},
                             {"NonAcademicHoursNonInsDaysTY", Variant(99.999)}, {"DaysOfEnrollmentTY", Variant(3330.625)}});
    worksheet("HighRiskYouthBP");
    ASSERT_TRUE(calculate("HighRiskYouthBP")) << server.LastFailure().toStdString();
    // In each section three amounts compete and the award is the least: 17384.38, 15000 and
    // 43279.00 in the first, 25396.62, 9876 and 21392.58 in the second. The program cap is priced
    // on the rounded student years, so an error in A-11 shows in A-12 even though the total is set
    // by the award.
    expectFigures({
        {"NumberOfSchDaysFT", 180.125, "A-1"},
        {"SuppAcademicHoursFT", 1234.567, "A-2"},
        {"FundingSuppAcademicHoursFT", 15241.47, "A-3 = 1234.567 x 12.3456 = 15241.4703552 in cents"},
        {"NonAcademicHoursInsDaysFT", 345.678, "A-4"},
        {"NonAcademicHoursNonInsDaysFT", 123.456, "A-5"},
        {"TotNonAcademicSuppHoursFT", 469.134, "A-6 = 345.678 + 123.456"},
        {"FundingNonAcademicSuppHoursFT", 2142.91, "A-7 = A-6 x 4.5678 = 2142.9102852 in cents"},
        {"TotalFundingonHoursFT", 17384.38, "A-8 = A-3 + A-7"},
        {"GrantAwardCapFT", 15000, "A-9 = 15000.4 rounded, a half to even"},
        {"DaysOfEnrollmentFT", 4571.625, "A-10"},
        {"StudentYearsFT", 12.52, "A-11 = 4571.625 / 365 = 12.52500000 to 2 decimals"},
        {"ProgramCapFT", 43279.00, "A-12 = A-11 x 3456.789 = 43278.99828 in cents"},
        {"TotalFundingFT", 15000, "A-13, the least of A-8, A-9, A-12"},
        {"NumberOfSchDaysTY", 175.375, "A-1"},
        {"SuppAcademicHoursTY", 2222.333, "A-2"},
        {"FundingSuppAcademicHoursTY", 24692.56, "A-3 = 2222.333 x 11.1111 = 24692.5641963 in cents"},
        {"NonAcademicHoursInsDaysTY", 111.222, "A-4"},
        {"NonAcademicHoursNonInsDaysTY", 99.999, "A-5"},
        {"TotNonAcademicSuppHoursTY", 211.221, "A-6 = 111.222 + 99.999"},
        {"FundingNonAcademicSuppHoursTY", 704.06, "A-7 = A-6 x 3.3333 = 704.0629593 in cents"},
        {"TotalFundingonHoursTY", 25396.62, "A-8 = A-3 + A-7"},
        {"GrantAwardCapTY", 9876, "A-9 = 9876.5 rounded, a half to even"},
        {"DaysOfEnrollmentTY", 3330.625, "A-10"},
        {"StudentYearsTY", 9.12, "A-11 = 3330.625 / 365 = 9.12500000 to 2 decimals"},
        {"ProgramCapTY", 21392.58, "A-12 = A-11 x 2345.678 = 21392.58336 in cents"},
        {"TotalFundingTY", 9876, "A-13, the least of A-8, A-9, A-12"},
    });
}

class AeSdFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "ATT_SD", "AeSd"}; }
};

// A P-1 row and an annual row of a district whose adult ADA is above its cap.
TEST_F(AeSdFiguresTest, EveryLineAsItsStepsGiveIt) {
    // COLAPerADA (0.0345) is a divisor and AdultEdCOLAFactor (123.4567) an amount; the revenue
    // adjustment passes through both before it is added to the prior-year limit.
    // MaxAdltRevLtFactor is compared with that limit as a ratio.
    param({{"MaxAdltRevLtFactor", Variant(2345.6789)}, {"COLAPerADA", Variant(0.0345)},
           {"AdultEdCOLAFactor", Variant(123.4567)}, {"EstCOLAAdjFactor", Variant(0.9876)},
           {"AllowGthFactor", Variant(0.0254)}, {"QTVApproveGthADA", Variant(3.456)}, {"ProrationFactor", Variant(0.9123)}});
    insert("Preload", {{"PYAdltBaseRevLt", Variant(2012.3456)}, {"PYAdultCapADA", Variant(456.789)}});
    // Both periods share the adult attendance and differ in their CalWORKs figures, listed as
    // elementary 1, high school 1 and high school 2. The P-1 sum of 12.345 is halved. The annual
    // sum of 3.125 is used whole and falls on a decimal half.
    for (const auto& [period, calworks] : {std::pair{1, std::array{4.111, 5.222, 3.012}},
                                           std::pair{3, std::array{1.0, 1.0, 1.125}}}) {
        insert("ATT_SD", {{"Period_ID", Variant(period)}, {"HIGH_ADULT_EDU_CONCURR", Variant(300.123)},
                          {"HIGH_ADULT_EDU_NOT_CONCURR", Variant(150.456)},
                          {"HIGH_ADULT_STU_18TH_FULL_STUDY", Variant(23.789)},
                          {"ELEM_ADA_CALWORK1", Variant(calworks[0])}, {"HIGH_ADA_CALWORK1", Variant(calworks[1])},
                          {"HIGH_ADA_CALWORK2", Variant(calworks[2])}});
        // The worksheet row gets a period and no figures; its period ties it to the attendance row
        // inserted just above.
        insert("AeSd", {{"Period_ID", Variant(period)}});
    }
    // Ordered by Period_ID, the P-1 row comes first and the annual row second, which is the order
    // the two blocks below expect.
    openRows("AeSd", "Period_ID");
    ASSERT_TRUE(calculate("AeSd")) << server.LastFailure().toStdString();
    // The ratio 1.1656 is limited to 1.10, and the remaining 0.10 runs through A-7 to A-11 to a
    // COLA of 353.4082 per ADA, kept unrounded. The adult ADA of 474.368 exceeds the cap of
    // 471.8474406 by 2.5205594, and that excess is all the CalWORKs ADA may use: it is less than
    // the 6.17 approved. The total is then 1018377.58 + 5963.02 = 1024340.60.
    expectFigures({
        {"PYAdltBaseRevLt", 2012.3456, "A-1"},
        {"MaxAdltRevLt", 2345.6789, "A-2"},
        {"RatioPYRevLt", 1.1656, "A-3 = 2345.6789 / 2012.3456 + 0.0000001 = 1.1656442617 to 4 decimals"},
        {"RevAdj", 1.10, "A-4: A-3 above 1.10"},
        {"DiffRatio", 0.10, "A-5 = A-4 - 1"},
        {"COLAPerADA", 0.0345, "A-6"},
        {"COLAMultiplier", 2.89855072463768, "A-7 = A-5 / A-6"},
        {"AdultEdCOLAFactor", 123.4567, "A-8"},
        {"FullCOLA", 357.845507246377, "A-9 = A-7 x A-8"},
        {"EstCOLAAdjFactor", 0.9876, "A-10"},
        {"AdltCOLA", 353.408222956522, "A-11 = A-9 x A-10"},
        {"AdultBaseRevLt", 2365.75382295652, "A-12 = A-1 + A-11"},
        {"PYAdultCapADA", 456.789, "A-13"},
        {"AllowGthFactor", 0.0254, "A-14"},
        {"AllowGthADA", 11.6024406, "A-15 = 456.789 x 0.0254"},
        {"QTVApproveGthADA", 3.456, "A-16"},
        {"TotalCAPADA", 471.8474406, "A-17 = A-13 + A-15 + A-16"},
        {"ActAnnAdultPgmADA", 474.368, "A-18 = 300.123 + 150.456 + 23.789"},
        {"AdultEdBlkEntit", 471.8474406, "A-19, the lesser of A-17 and A-18"},
        {"AdltblkEntit", 1116274.89, "A-20 = A-19 x A-12 = 1116274.88645170 in cents"},
        {"ProrationFactor", 0.9123, "A-21"},
        {"AdjAdultBlkEntit", 1018377.58, "A-22 = A-20 x A-21 = 1018377.58214700 in cents"},
        {"ApproveCalWORKS", 6.17, "A-23 = (4.111 + 5.222 + 3.012) / 2 + 0.0000001 to 2 decimals"},
        {"ActualCalWORKSADA", 0, "A-24: 0 at P-1"},
        {"AllowedCalWORKSADA", 2.5205594, "A-25, the lesser of A-23 and A-18 - A-19 (2.5205594)"},
        {"CalWORKSEntitlement", 5963.02, "A-26 = A-25 x A-12 = 5963.02303654 in cents"},
        {"TotalAdEdBlkEntit", 1024340.60, "A-27 = A-22 + A-26"},
    });
    rows->moveNext();
    // On the annual row the actual CalWORKs ADA counts as a further limit, and 1.125 is less than
    // the excess of 2.5205594. The block grant part has the same inputs as at P-1, so the total
    // changes by the CalWORKs entitlement alone: 1018377.58 + 2661.47 = 1021039.05.
    expectFigures({
        {"ApproveCalWORKS", 3.12, "A-23 = 1.000 + 1.000 + 1.125 = 3.125 to 2 decimals, a half to even"},
        {"ActualCalWORKSADA", 1.125, "A-24, HIGH_ADA_CALWORK2"},
        {"AllowedCalWORKSADA", 1.125, "A-25, the lesser of A-18 - A-19 and A-24 (2.5205594)"},
        {"CalWORKSEntitlement", 2661.47, "A-26 = A-25 x A-12 = 2661.47305083 in cents"},
        {"TotalAdEdBlkEntit", 1021039.05, "A-27 = A-22 + A-26"},
    });
}

class CtyBtsFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "AttCoe", "ATTCOECCSE", "CtyBts"}; }
};

// The option one rate above the prior-year rate; A-3 and the second ROC/P
// funding each a decimal half, to the even neighbour.
TEST_F(CtyBtsFiguresTest, EveryLineAsItsStepsGiveIt) {
    // The first two values are chosen for their product, 19.752 x 0.625 = 12.345 exactly. A half
    // to even holds it as 12.34; a half away from zero would give 12.35 and move both increases
    // built on it.
    param({{"FundRateADA", Variant(19.752)}, {"InflIncrease", Variant(0.625)}, {"OptionOneRate", Variant(4567.891)},
           {"COLA", Variant(1.0435)}});
    // The prior-year figure of 1234.567 is far below the option one rate of 4567.891, so the
    // greater of the two is the option one rate.
    insert("Preload", {{"PYTotBts2", Variant(1234.567)}, {"P2ROCPADA", Variant(123.457)}});
    insert("AttCoe", {{"CountySchoolTuitionFundElementary", Variant(2.001)}, {"JuvenileHallsHomesCampsHigh", Variant(28.75)},
                      {"ROCPElementary", Variant(5.555)}, {"ROCPHigh", Variant(6.660)}});
    // The community school ADA of this row, 3.333 + 4.444 = 7.777, joins the 2.001 and 28.75 from
    // AttCoe to make the 38.528 of ADAP22. The row is tied to the county by RES_COUNTY_ID.
    insert("ATTCOECCSE", {{"RES_COUNTY_ID", Variant(kCounty)}, {"RES_SCHOOL_DISTRICT_ID", Variant(99202)},
                          {"TotalADAElementary", Variant(3.333)}, {"TotalADAHigh", Variant(4.444)}});
    worksheet("CtyBts");
    ASSERT_TRUE(calculate("CtyBts")) << server.LastFailure().toStdString();
    // Rounding differs from line to line. The rate is rounded to a whole 4767 before it is
    // multiplied, the county funding is rounded to a whole 183663, and the ROC/P funding keeps two
    // decimals, 58228.905 going to the even 58228.90. The sums add the held lines: 15235 + 1523 =
    // 16758, 183663 + 58228.90 = 241891.90, and together 258649.90.
    expectFigures({
        {"FundRateADA", 19.752, "A-1"},
        {"InflIncrease", 0.625, "A-2"},
        {"IncFund", 12.34, "A-3 = 19.752 x 0.625 = 12.345 to 2 decimals, a half to even"},
        {"ADAP21", 1234.567, "PYTotBts2"},
        {"TotCtyIncFund", 15235, "12.34 x 1234.567 = 15234.55678 rounded"},
        {"RocpP2ADA", 123.457, "P2ROCPADA"},
        {"TotRocpIncFund", 1523, "12.34 x 123.457 = 1523.45938 rounded"},
        {"TotBts1", 16758, "sum"},
        {"OptionOneRate", 4567.891, "Param"},
        {"PYTotBts2", 1234.567, "Preload"},
        {"COLA", 1.0435, "Param"},
        {"IncFund2", 4767, "the greater rate, 4567.891 x 1.0435 = 4766.5942585 rounded"},
        {"ADAP22", 38.528, "2.001 + 28.75 + the county community school ADA 3.333 + 4.444"},
        {"TotCtyIncFund2", 183663, "4767 x 38.528 = 183662.976 rounded"},
        {"RocpP2ADA2", 12.215, "5.555 + 6.660"},
        {"TotRocpIncFund2", 58228.90, "4767 x 12.215 = 58228.905 to 2 decimals, a half to even"},
        {"TotBts2", 241891.90, "sum"},
        {"TotBTS", 258649.90, "sum"},
    });
}

class CtyCdsFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "AttCoe", "CountyRevenueLimitFormO", "CdsSd", "OVM_LEAS", "CtyCds"};
    }
};

// One district of the county with its computed community day school funding;
// the additional funding below its cap.
TEST_F(CtyCdsFiguresTest, EveryLineAsItsStepsGiveIt) {
    // AddFudnRate is used twice below, as the price of the cap (12264.88 x 12.3456) and as the
    // price of the other pupils' ADA (4.242 x 12.3456), so changing it moves both sides of the
    // comparison.
    param({{"JuvStateAvg", Variant(4567.8912)}, {"AppWaiverFactor", Variant(0.8765)}, {"AddFudnRate", Variant(12.3456)},
           {"CommDaySchlFact", Variant(345.6789)}, {"IncentiveRate", Variant(7.8912)}});
    // The fifth and sixth hour columns come in two sets: those ending in 1 feed the mandatory
    // expelled lines, those ending in 2 the lines for all other pupils. The seventh and eighth
    // hours have a single set.
    insert("AttCoe", {{"MandatoryExpelledPupilsElementary", Variant(12.345)}, {"MandatoryExpelledPupilsHigh", Variant(6.789)},
                      {"AllOtherPupilsElementary", Variant(3.456)}, {"AllOtherPupilsHigh", Variant(1.235)},
                      {"Th5hourADAElementary1", Variant(1.111)}, {"Th5hourADAHigh1", Variant(2.222)},
                      {"Th6hourADAElementary1", Variant(0.444)}, {"Th6hourADAHigh1", Variant(0.555)},
                      {"Th7hourADAElementary", Variant(1.357)}, {"Th7hourADAHigh", Variant(2.468)},
                      {"Th8hourADAElementary", Variant(0.123)}, {"Th8hourADAHigh", Variant(0.456)},
                      {"Th5hourADAElementary2", Variant(2.345)}, {"Th5hourADAHigh2", Variant(1.006)},
                      {"Th6hourADAElementary2", Variant(0.789)}, {"Th6hourADAHigh2", Variant(0.102)}});
    insert("CountyRevenueLimitFormO", {{"ApprovedWaiverAmount", Variant(123456.789)}});
    // The directory row and the CdsSd row below share district 99202, and through it the
    // district's funding is counted for the county.
    insert("OVM_LEAS", {{"County_ID", Variant(kCounty)}, {"School_District_ID", Variant(99202)}, {"School_ID", Variant(0)},
                        {"LEA_TYPE", Variant(3)}, {"Stat_Type", Variant(QStringLiteral("OPEN"))}},
           false);
    // The district's funding is stored directly as a finished figure, so this test does not depend
    // on the CdsSd calculation. Its third decimal shows that the county line puts the districts'
    // sum in cents: 12345.678 becomes 12345.68.
    insert("CdsSd", {{"School_District_ID", Variant(99202)}, {"TotCommDayAdlFund", Variant(12345.678)}});
    worksheet("CtyCds");
    ASSERT_TRUE(calculate("CtyCds")) << server.LastFailure().toStdString();
    // The waiver amount is less than the revenue limit funding, so CDSRevLtFund is negative, with
    // no floor at 0, and it is rounded from the unrounded product: 108209.8755585 - 108830 gives
    // -620. The additional funding, 1497 + 52.37 = 1549.37, is far under the cap of 151417.30 and
    // is taken whole. The final sum is -620 + 1549.37 + 34.75 = 964.12.
    expectFigures({
        {"ManExpCDS", 19.134, "12.345 + 6.789"},
        {"AllOthCDS", 4.691, "3.456 + 1.235"},
        {"MandExp5thHr", 3.333, "1.111 + 2.222"},
        {"MandExp6thHr", 0.999, "0.444 + 0.555"},
        {"NumPup7thHr", 3.825, "1.357 + 2.468"},
        {"NumPup8thHr", 0.579, "0.123 + 0.456"},
        {"TotCDSADA", 23.825, "A-1 + A-2"},
        {"JuvStateAvg", 4567.8912, "Param"},
        {"TotCDSRevLtFund", 108830, "4567.8912 x 23.825 = 108830.0078400 rounded"},
        {"AppWai", 108209.88, "0.8765 x 123456.789 = 108209.8755585 in cents"},
        {"RevLtFund", 108830, "B-1"},
        {"CDSRevLtFund", -620, "108209.8755585 - 108830 = -620.1244415 rounded"},
        {"TotElemHighUnif", 12345.68, "the districts' 12345.678 in cents"},
        {"CDSADAGenDist", 80.8, "80.8"},
        {"CtyADAFundCap", 12264.88, "C-1 - 80.8"},
        {"AddFudnRate", 12.3456, "Param"},
        {"MaxAddlnFund", 151417.30, "12264.88 x 12.3456 = 151417.302528 in cents"},
        {"TotMandExpADA", 4.332, "3.333 + 0.999"},
        {"CommDaySchlFact", 345.6789, "Param"},
        {"MultTotMandExpADA", 1497, "4.332 x 345.6789 = 1497.4809948 rounded"},
        {"AllADA5thHr", 3.351, "2.345 + 1.006"},
        {"AllADA6thHr", 0.891, "0.789 + 0.102"},
        {"TotAllOtADA", 4.242, "D-8 + D-9"},
        {"CommDaySchlAddlnFund", 12.3456, "AddFudnRate"},
        {"MultTotAllOthADAByFact", 52.37, "4.242 x 12.3456 = 52.3700352 in cents"},
        {"AddlnFund", 1549.37, "sum"},
        {"TotAddlnFund5th6th", 1549.37, "the lesser"},
        {"Tot6thHrInstDay", 4.404, "3.825 + 0.579"},
        {"AftFull6thHrFundFact", 7.8912, "IncentiveRate"},
        {"TotAftFull6thHourInstDay", 34.75, "4.404 x 7.8912 = 34.7528448 in cents"},
        {"TotCommDaySchlAddln", 964.12, "sum"},
    });
}

class CtyLocRevFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "Tax", "TaxMisc", "CtyLocRev"}; }
};

// A positive ERAF allowance factor.
TEST_F(CtyLocRevFiguresTest, EveryLineAsItsStepsGiveIt) {
    // The special education ratio is subtracted from this factor and the difference is a divisor,
    // so the two values are chosen to leave a positive 1.2345 - 0.4567 = 0.7778.
    param({{"ProrationFactor", Variant(1.2345)}});
    insert("Preload", {{"SpEdRatio", Variant(0.4567)}});
    // Ten tax columns feed ten separate lines. The amounts all differ, because two columns read in
    // each other's place would leave the sum unchanged and be caught just by their own lines.
    insert("Tax", {{"Res_County_ID", Variant(kCounty)}, {"Res_School_District_ID", Variant(99202)}, {"TaxType", Variant(0)},
                   {"Secured", Variant(1000.111)}, {"Unsecured", Variant(200.222)}, {"HOX", Variant(30.333)},
                   {"Subventions", Variant(4.444)}, {"DistributionTimberYieldTax", Variant(5.555)},
                   {"DistributionPriorYearTax", Variant(6.666)}, {"ReleasePriorYearTaxImpound", Variant(7.777)},
                   {"PriorYearRestrictedMonie", Variant(8.888)}, {"SupplementalTax", Variant(9.999)},
                   {"EducationalRevenueAugmentationFund", Variant(10.101)}});
    // The Total of TaxMisc is the eleventh amount of the property tax sum; without it the sum
    // would be 1284.096 and not 1295.107.
    insert("TaxMisc", {{"Res_County_ID", Variant(kCounty)}, {"Res_School_District_ID", Variant(99202)},
                       {"Total", Variant(11.011)}});
    worksheet("CtyLocRev");
    ASSERT_TRUE(calculate("CtyLocRev")) << server.LastFailure().toStdString();
    // The ERAF limit and the special education share are rounded to whole units before they are
    // used again: 1250 / 0.7778 becomes 1607, and 1295.107 x 0.4567 becomes 591. The differences
    // and the total keep the three decimals of the taxes: 1607 - 1295.107 = 311.893, 1295.107 -
    // 591 = 704.107, and 1295.107 + 1607 + 704.107 = 3606.214.
    expectFigures({
        {"CtySecTax", 1000.111, "the county's tax row"},
        {"CtyUnsecTax", 200.222, "the county's tax row"},
        {"CtyHOX", 30.333, "the county's tax row"},
        {"CtyOther", 4.444, "the county's tax row"},
        {"CtyDistTimber", 5.555, "the county's tax row"},
        {"CtyDistPY", 6.666, "the county's tax row"},
        {"CtyReleasePYImp", 7.777, "the county's tax row"},
        {"CtyPYMon", 8.888, "the county's tax row"},
        {"CtySuppIncAss", 9.999, "the county's tax row"},
        {"Eraf", 10.101, "the county's tax row"},
        {"MiscFunds", 11.011, "TaxMisc"},
        {"TotPropTax", 1295.107, "the sum of the eleven lines above"},
        {"AdjRevLt", 1250, "1250"},
        {"SpEdRatio", 0.4567, "Preload"},
        {"ProFactor", 1.2345, "Param ProrationFactor"},
        {"ErafAllowFac", 0.7778, "1.2345 - 0.4567"},
        {"TotErafRevLt", 1607, "1250 / 0.7778 = 1607.096940 rounded"},
        {"TotAllowERAF", 311.893, "TotErafRevLt - TotPropTax"},
        {"TotSpEdPropTax", 591, "1295.107 x 0.4567 = 591.4753669 rounded"},
        {"TotPropOtherSpEd", 704.107, "TotPropTax - TotSpEdPropTax"},
        {"TotCtyLocRev", 3606.214, "TotPropTax + TotErafRevLt + TotPropOtherSpEd"},
    });
}

class CtySuppInsFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override { return {"Param", "Preload", "AttCoe", "CtySuppIns"}; }
    // The core, intensive reading and remedial hours (elementary, high) of a row.
    void attendance(int school, std::array<double, 6> hours) {
        // The order of the six numbers carries the meaning: core, intensive reading, then remedial
        // hours, each elementary before high school. They are all doubles, so a swapped pair
        // compiles and shows up only in the figures. The intensive reading hours go into the
        // ApprenticeHours columns.
        insert("AttCoe", {{"School_ID", Variant(school)}, {"GradesKto12CoreInstructionElementary", Variant(hours[0])},
                          {"GradesKto12CoreInstructionHigh", Variant(hours[1])},
                          {"ApprenticeHoursPursuantElementary", Variant(hours[2])},
                          {"ApprenticeHoursPursuantHigh", Variant(hours[3])},
                          {"Grades712RemedialInstructionElementary", Variant(hours[4])},
                          {"Grades712RemedialInstructionHigh", Variant(hours[5])}});
    }
};

// An office above the enrollment threshold, then a small office's three
// rows, one in each range of fundable hours.
TEST_F(CtySuppInsFiguresTest, EveryLineAsItsStepsGiveIt) {
    // The factors stay in place for both halves of the test. SuppInsFactor5 (3.4567) and
    // SuppInsFactor6 (2.3456) are prices per hour, while SuppInsFactor8 (4321.987) is paid as a
    // fixed amount.
    param({{"SuppInsFactor1", Variant(0.1234)}, {"SuppInsFactor1a", Variant(0.0567)}, {"SuppInsFactor2", Variant(12.345)},
           {"SuppInsFactor3", Variant(1600.125)}, {"SuppInsFactor4", Variant(1000.625)}, {"SuppInsFactor5", Variant(3.4567)},
           {"SuppInsFactor6", Variant(2.3456)}, {"SuppInsFactor7", Variant(1200.125)}, {"SuppInsFactor8", Variant(4321.987)},
           {"SuppInsFactor8a", Variant(300.333)}});
    insert("Preload", {{"PYCBEDSK121", Variant(5000.625)}, {"PYCBEDSK122", Variant(6000.125)}, {"PYCBEDSK4", Variant(4000.125)}});
    attendance(0, {1234.567, 111.111, 222.222, 333.334, 10.101, 20.202});
    worksheet("CtySuppIns");
    ASSERT_TRUE(calculate("CtySuppIns")) << server.LastFailure().toStdString();
    // The maximum of 2800 hours is above both the 1500 floor and the 1600.125 of SuppInsFactor3,
    // so it becomes the limit, and the actual hours lie below it. This office is above the
    // enrollment threshold, so the amounts are priced directly and the three small-office
    // adjustments are 0. The total is 4651.61 + 1920.39 + 105 = 6677.00.
    expectFigures({
        {"SuppInsFactor1", 0.1234, "Param"},
        {"SuppInsFactor1a", 0.0567, "Param"},
        {"SuppInsFactor2", 12.345, "Param"},
        {"SuppInsFactor3", 1600.125, "Param"},
        {"SuppInsFactor4", 1000.625, "Param"},
        {"SuppInsFactor5", 3.4567, "Param"},
        {"SuppInsFactor6", 2.3456, "Param"},
        {"SuppInsFactor7", 1200.125, "Param"},
        {"SuppInsFactor8", 4321.987, "Param"},
        {"SuppInsFactor8a", 300.333, "Param"},
        {"PYCBEDSK1", 5000.625, "PYCBEDSK121"},
        {"PYCBEDSK2", 6000.125, "PYCBEDSK122"},
        {"PYCBEDSK4", 4000.125, "PYCBEDSK4"},
        {"NumPupHrs", 1345.678, "1234.567 + 111.111"},
        {"NumPupHrsC", 555.556, "222.222 + 333.334"},
        {"NumPupHrsE1", 30.303, "10.101 + 20.202"},
        {"MaxFundHrs", 2800, "4000.125 x 0.0567 x 12.345 = 2799.9334951875 rounded, at least 1500"},
        {"ActualHourCORE", 2800, "the greater of MaxFundHrs and SuppInsFactor3"},
        {"FundHrs", 1345.678, "the lesser of ActualHourCORE and NumPupHrs"},
        {"TotCoreFund", 4651.61, "FundHrs x 3.4567 = 4651.6051426 in cents"},
        {"TotCoreFundAdj1", 0, "0"},
        {"TotCoreFundAdj2", 0, "0"},
        {"TotCoreFundAdj3", 0, "0"},
        {"TotCoreFundAdj", 4651.61, "the amount funded"},
        {"ActualHourIntensiveReading", 2800, "the greater of MaxFundHrs and SuppInsFactor3"},
        {"MaxFundHrsC", 0, "4000.125 x 0.1 x 12.345 = 4938.1543125 against SuppInsFactor3"},
        {"FundHrsC", 555.556, "the lesser of ActualHourIntensiveReading and NumPupHrsC"},
        {"TotCoreFundC", 1920.39, "FundHrsC x 3.4567 = 1920.3904252 in cents"},
        {"TotCoreFundAdjC1", 0, "0"},
        {"TotCoreFundAdjC2", 0, "0"},
        {"TotCoreFundAdjC3", 0, "0"},
        {"TotCoreFundAdjC", 1920.39, "the greatest of the four"},
        {"TotRetnFund", 105, "NumPupHrsE1 x 3.4567 = 104.7483801 rounded"},
        {"TotSupp", 6677.00, "TotCoreFundAdj + TotCoreFundAdjC + TotRetnFund"},
    });

    // The large office's enrollment and attendance are removed before the small office's are
    // stored, so the second calculation finds one preload row and one attendance row for each
    // school.
    conn.execute("DELETE FROM Preload");
    conn.execute("DELETE FROM AttCoe");
    insert("Preload", {{"PYCBEDSK121", Variant(900.375)}, {"PYCBEDSK122", Variant(800.125)}, {"PYCBEDSK4", Variant(1000.125)}});
    // The core and intensive hours rise together over the three schools, so both programs of a row
    // fall in the same range. The remedial hours stay the same, adding 105 to each row's total.
    attendance(0, {250.125, 0, 280.111, 0, 10.101, 20.202});
    attendance(1, {1000.111, 0, 900.777, 0, 10.101, 20.202});
    attendance(2, {1500.555, 0, 1300.999, 0, 10.101, 20.202});
    // Three worksheet rows are opened, to be matched with the three attendance rows of schools 0,
    // 1 and 2.
    worksheet("CtySuppIns", 3);
    ASSERT_TRUE(calculate("CtySuppIns")) << server.LastFailure().toStdString();
    rows->moveFirst();
    // In the lowest range the hours are priced at 2.3456 and the result stands in the first
    // adjustment column. The hour limit is 1600.125 because the computed 700 is raised to 1500 and
    // SuppInsFactor3 is still greater. The total, 586.69 + 657.03 + 105 = 1348.72, includes the
    // remedial funding, which is not listed here.
    expectFigures({
        {"PYCBEDSK1", 900.375, "PYCBEDSK121"},
        {"PYCBEDSK2", 800.125, "PYCBEDSK122"},
        {"PYCBEDSK4", 1000.125, "PYCBEDSK4"},
        {"NumPupHrs", 250.125, "250.125 + 0"},
        {"NumPupHrsC", 280.111, "280.111 + 0"},
        {"MaxFundHrs", 1500, "1000.125 x 0.0567 x 12.345 = 700.0489951875 rounded, at least 1500"},
        {"ActualHourCORE", 1600.125, "the greater of MaxFundHrs and SuppInsFactor3"},
        {"FundHrs", 250.125, "the lesser of ActualHourCORE and NumPupHrs"},
        {"TotCoreFund", 0, "small: 0"},
        {"TotCoreFundAdj1", 586.69, "FundHrs x 2.3456 = 586.6932000 in cents"},
        {"TotCoreFundAdj2", 0, "0"},
        {"TotCoreFundAdj3", 0, "0"},
        {"TotCoreFundAdj", 586.69, "the amount funded"},
        {"ActualHourIntensiveReading", 1600.125, "the greater of MaxFundHrs and SuppInsFactor3"},
        {"MaxFundHrsC", 1600.125, "1000.125 x 0.1 x 12.345 = 1234.6543125 against SuppInsFactor3"},
        {"FundHrsC", 280.111, "the lesser of ActualHourIntensiveReading and NumPupHrsC"},
        {"TotCoreFundC", 0, "small: 0"},
        {"TotCoreFundAdjC1", 657.03, "FundHrsC x 2.3456 = 657.0283616 in cents"},
        {"TotCoreFundAdjC2", 0, "0"},
        {"TotCoreFundAdjC3", 0, "0"},
        {"TotCoreFundAdjC", 657.03, "the greatest of the four"},
        {"TotSupp", 1348.72, "TotCoreFundAdj + TotCoreFundAdjC + TotRetnFund"},
    });
    rows->moveNext();
    // In the middle range each program receives the fixed 4321.987 whatever its hours, 1000.111 or
    // 900.777. It is a parameter and not a product, so it keeps its third decimal, and so does the
    // total: 4321.987 + 4321.987 + 105 = 8748.974.
    expectFigures({
        {"PYCBEDSK1", 900.375, "PYCBEDSK121"},
        {"PYCBEDSK2", 800.125, "PYCBEDSK122"},
        {"PYCBEDSK4", 1000.125, "PYCBEDSK4"},
        {"NumPupHrs", 1000.111, "1000.111 + 0"},
        {"NumPupHrsC", 900.777, "900.777 + 0"},
        {"MaxFundHrs", 1500, "1000.125 x 0.0567 x 12.345 = 700.0489951875 rounded, at least 1500"},
        {"ActualHourCORE", 1600.125, "the greater of MaxFundHrs and SuppInsFactor3"},
        {"FundHrs", 1000.111, "the lesser of ActualHourCORE and NumPupHrs"},
        {"TotCoreFund", 0, "small: 0"},
        {"TotCoreFundAdj1", 0, "0"},
        {"TotCoreFundAdj2", 4321.987, "SuppInsFactor8"},
        {"TotCoreFundAdj3", 0, "0"},
        {"TotCoreFundAdj", 4321.987, "the amount funded"},
        {"ActualHourIntensiveReading", 1600.125, "the greater of MaxFundHrs and SuppInsFactor3"},
        {"MaxFundHrsC", 1600.125, "1000.125 x 0.1 x 12.345 = 1234.6543125 against SuppInsFactor3"},
        {"FundHrsC", 900.777, "the lesser of ActualHourIntensiveReading and NumPupHrsC"},
        {"TotCoreFundC", 0, "small: 0"},
        {"TotCoreFundAdjC1", 0, "0"},
        {"TotCoreFundAdjC2", 4321.987, "SuppInsFactor8"},
        {"TotCoreFundAdjC3", 0, "0"},
        {"TotCoreFundAdjC", 4321.987, "the greatest of the four"},
        {"TotSupp", 8748.974, "TotCoreFundAdj + TotCoreFundAdjC + TotRetnFund"},
    });
    rows->moveNext();
    // In the highest range the hours are priced at 3.4567, the rate of the large office, but the
    // amount stands in the third adjustment column while TotCoreFund remains 0. The total is
    // 5186.97 + 4497.16 + 105 = 9789.13.
    expectFigures({
        {"PYCBEDSK1", 900.375, "PYCBEDSK121"},
        {"PYCBEDSK2", 800.125, "PYCBEDSK122"},
        {"PYCBEDSK4", 1000.125, "PYCBEDSK4"},
        {"NumPupHrs", 1500.555, "1500.555 + 0"},
        {"NumPupHrsC", 1300.999, "1300.999 + 0"},
        {"MaxFundHrs", 1500, "1000.125 x 0.0567 x 12.345 = 700.0489951875 rounded, at least 1500"},
        {"ActualHourCORE", 1600.125, "the greater of MaxFundHrs and SuppInsFactor3"},
        {"FundHrs", 1500.555, "the lesser of ActualHourCORE and NumPupHrs"},
        {"TotCoreFund", 0, "small: 0"},
        {"TotCoreFundAdj1", 0, "0"},
        {"TotCoreFundAdj2", 0, "0"},
        {"TotCoreFundAdj3", 5186.97, "FundHrs x 3.4567 = 5186.9684685 in cents"},
        {"TotCoreFundAdj", 5186.97, "the amount funded"},
        {"ActualHourIntensiveReading", 1600.125, "the greater of MaxFundHrs and SuppInsFactor3"},
        {"MaxFundHrsC", 1600.125, "1000.125 x 0.1 x 12.345 = 1234.6543125 against SuppInsFactor3"},
        {"FundHrsC", 1300.999, "the lesser of ActualHourIntensiveReading and NumPupHrsC"},
        {"TotCoreFundC", 0, "small: 0"},
        {"TotCoreFundAdjC1", 0, "0"},
        {"TotCoreFundAdjC2", 0, "0"},
        {"TotCoreFundAdjC3", 4497.16, "FundHrsC x 3.4567 = 4497.1632433 in cents"},
        {"TotCoreFundAdjC", 4497.16, "the greatest of the four"},
        {"TotSupp", 9789.13, "TotCoreFundAdj + TotCoreFundAdjC + TotRetnFund"},
    });
}

// Two worksheets share these tables: RocpAllSmall, which takes its rates from Param, and
// RocpAllSmallSchl, which reads the school's figures from RocpSchool.
class RocpSmallFiguresTest : public WorksheetFiguresTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "RocpAllSmall", "RocpAllSmallSchl", "RocpSchool"};
    }
};

// The necessary small ROC/P allowance: its ADA and prior-year lines are 0,
// so only the state figures and the rates taken from them are priced.
TEST_F(RocpSmallFiguresTest, EveryLineOfTheSmallRocpAllowanceAsItsStepsGiveIt) {
    param({{"EstStateRocp", Variant(3123.4567)}, {"COLADIS", Variant(1.0456)}});
    // The limit per excess ADA is entered on the worksheet row itself. It is not 0, so the
    // expected 0 for the excess amount has to come from the excess ADA.
    insert("RocpAllSmall", {{"ROP", Variant(1)}, {"ROP_DISTRICT", Variant(99202)}, {"RLperExcessADA", Variant(12.345)}});
    openRows("RocpAllSmall", "ROP");
    ASSERT_TRUE(calculate("RocpAllSmall")) << server.LastFailure().toStdString();
    // With each ADA at 0 the amounts are 0 whatever the rates are, so the rate lines are the ones
    // that can reveal a mistake: 0 + 1.0456 against 3123.4567, of which the greater is taken.
    expectFigures({
        {"EstAnnADA", 0, "0"},
        {"BaseADA", 0, "0 - 0"},
        {"CYBaseADA", 0, "0 - 0"},
        {"ExcessADA", 0, "0"},
        {"StateAvgRLADA", 3123.4567, "EstStateRocp"},
        {"COLA", 1.0456, "COLADIS"},
        {"ROCPRLperADA", 1.0456, "0 + 1.0456, the second base revenue limit not above the first"},
        {"RLperBaseADA", 3123.4567, "the greater of 3123.4567 and 1.0456"},
        {"RLforBaseADA", 0, "0 x 3123.4567"},
        {"RLforExcessADA", 0, "12.345 x 0"},
        {"ROCPRL", 0, "0 + 0"},
        {"SmallROCPRL", 0, "0 + 0"},
    });
}

// A small high school in the second band (51 to 100 ADA: 0.83 employees,
// 48,664) with fewer employees than the band requires.
TEST_F(RocpSmallFiguresTest, EveryLineOfTheSmallSchoolAllocationAsItsStepsGiveIt) {
    // The three keys hold the same values here and on the worksheet row below, which has no
    // figures of its own. The ADA of 75.125 falls between 51 and 100, and 0.605 employees is less
    // than the 0.83 required, so the allocation is prorated.
    insert("RocpSchool", {{"School_ID", Variant(9900016)}, {"ROP", Variant(99601)}, {"ROP_DISTRICT", Variant(99202)},
                          {"TotalGrades9to12ADASmallHighSchool", Variant(75.125)},
                          {"PriorYearConcurrentlyEnrolledAnnualROCP", Variant(12.345)},
                          {"ConcurrentlyEnrolledAnnualROCPADASmallHighSchool", Variant(23.456)},
                          {"NumberROCPCertifiedEmployeesSmallHighSchool", Variant(0.605)}});
    insert("RocpAllSmallSchl", {{"School_ID", Variant(9900016)}, {"ROP", Variant(99601)}, {"ROP_DISTRICT", Variant(99202)}});
    openRows("RocpAllSmallSchl", "ROP");
    ASSERT_TRUE(calculate("RocpAllSmallSchl")) << server.LastFailure().toStdString();
    // Take care with the two concurrent ADA columns: the prior-year 12.345 goes to
    // ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool and the 23.456 to the Estimated column,
    // although the source names suggest otherwise. The proration is kept unrounded until the
    // amount is put in cents; rounded to 0.73 first, it would give 35524.72 instead of 35471.95.
    expectFigures({
        {"ActualEstimatedADAGrades9to12InTheSchool", 75.125, "the school's ADA"},
        {"ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool", 12.345, "the school's prior-year ADA"},
        {"EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool", 23.456, "the school's ADA"},
        {"FullTimeEquivalentCertifiedROPEmployeesAtSchool", 0.605, "the school's employees"},
        {"FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund", 0.83, "the band's employees"},
        {"EmployeeProration", 0.728915662650602, "0.605 / 0.83"},
        {"SmallSchoolROPServiceAllocation", 48664, "the band's allocation"},
        {"ProratedSmallROPServiceAllocation", 35471.95, "0.7289156626506... x 48664 = 35471.9518... in cents"},
    });
}

}  // namespace
