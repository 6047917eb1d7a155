// Each district, county office revenue limit, charter and small school
// worksheet, computed on inputs that carry digits below the cent on every
// line, every line checked against the
// figure worked by hand from the worksheet's steps (the working beside each
// expected figure): an amount in cents, a half away from zero; an ADA, count,
// rate or factor as computed; a rounding of the worksheet's own to its digits.
// A line held in the wrong kind moves a figure checked here.
//
// Lines worked otherwise than the words of their step, each because the words
// would make the figure plainly wrong; the line's printed caption says what it
// is, and the figure below follows the caption:
// - the revenue limit ADA worksheet's A-18 (TotADAExl) adds all nine lines it
//   excludes, A-9 to A-17: the words leave out the extended-year special day
//   class and NPS/LCI ADA, which would then stay in the regular
//   ADA and come back once more with B-8, which adds them again;
// - its A-19 (RegularADA) is the P-2 ADA less the excluded ADA, A-8 - A-18:
//   the words add them, which counts the ADA to be excluded a second time in
//   place of taking it out;
// - its A-23 (ADABgURes) takes only the resident rows of the unified
//   district's block grant form (form 45, type 1): the words take every block
//   grant row of the district, so the rows of would count twice
//   in A-26;
// - its A-27 (RegChartADA) adds A-24, the non-resident block grant ADA
//   (A-20 + A-21 + A-24), as its caption names it: the words add A-23, the
//   resident ADA, which the caption leaves out, and with A-23 as its words
//   take it, the ADA of as well;
// - the beginning teacher salary worksheet's B-8 (TotRocpIncFund2) is held
//   to a whole number: the words keep the product as it comes, but the
//   caption says it is rounded to a whole number and prints no cents, so B-9
//   would not add the B-8 printed above it.

#include "ws_fixture.h"

#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace pd::test {
namespace {

// A line and the figure worked for it.
struct Worked {
    const char* column;
    double figure;
};

// Inputs of a table's row: columns and values.
using Inputs = std::vector<std::pair<const char*, double>>;

class WorkedFiguresTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param",      "Preload",     "DistrictLimitK12", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA",
                "BRL_SD_NSCHS_ADA", "OVM_LEAS", "ATT_SD",     "BrlSdRlada",       "DistMeals",
                "PersSfty",   "FundsTr",     "DistBTS",          "OneTime",         "BAidGAdj",
                "RevLtAdj",   "DistLoRev",   "RevCalc",          "DistRevLt",       "BrlSdNses",
                "BrlSdNshs",  "BrlSdNschs",  "CtySpClass",       "CtyPersSfty",     "CtyLocRev",
                "CtyCds",     "CtyBts",      "CtySuppIns",       "AttCoe",          "CountyRevenueLimitFormO",
                "CtyRevLmt",  "EDS_CS",      "ATT_CS_RL",        "ATT_CS_BG_U",     "AttCsBgCoe",
                "HighRiskYouth", "CharterRevenueLimitK12", "Tax", "TaxMisc"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        ui::MsgBoxScript::clear();
    }
    void TearDown() override {
        ui::MsgBoxScript::clear();
        WorksheetCalcTest::TearDown();
    }
    // A keyed row of table holding the inputs.
    void insertRow(const char* table, const Inputs& inputs) {
        QStringList names;
        db::Params values;
        for (const auto& [column, v] : inputs) {
            names << QLatin1String(column);
            values.push_back(Variant(v));
        }
        insert(table, {});
        conn.execute(QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(table), names.join(QStringLiteral(" = ?, ")) +
                                                                                      QStringLiteral(" = ?")),
                     values);
    }

    // Every worked line as the current row holds it, but for the noise of
    // binary arithmetic (a part in 10^13, far below a cent).
    void expectWorked(std::initializer_list<Worked> lines) { expectWorked(std::vector<Worked>(lines)); }
    void expectWorked(const std::vector<Worked>& lines) {
        for (const Worked& w : lines) {
            const Variant v = value(w.column);
            ASSERT_FALSE(v.isNull() || v.isEmpty()) << w.column << " is empty";
            EXPECT_NEAR(v.toDouble(), w.figure, std::max(1e-9, 1e-13 * std::fabs(w.figure)))
                << w.column << " holds " << std::setprecision(17) << v.toDouble();
        }
    }
};

// The two small school allowances, elementary and high school: the ADA used
// for funding is this year's (Yes), the staff count picks the band, the
// add-on per ADA is a rate kept as computed, the add-on an
// amount.
TEST_F(WorkedFiguresTest, SmallSchoolAllowances) {
    struct Sheet {
        const char *table, *form, *formAda, *priorAda, *priorStaff, *priorAddOn, *total;
        double ada, staff, band, priorAddOnPerAda, addOnPerAda, addOn, allowance;
    } sheets[] = {
        // A-9 = 512.3456 x 1.04567 = 535.744423552; A-10 = 47.8912 x A-9 = 25,657.443337...;
        // A-11 = 204,800 (two teachers, 25 to 48 ADA) + 25,657.44.
        {"BrlSdNses", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", "PYAnnSsADA", "PYAnnCerTech", "PYSsAnnADA",
         "SsElemAllow", 47.8912, 2, 204800, 512.3456, 535.744423552, 25657.44, 230457.44},
        // A-9 = 612.3456 x 1.04567 = 640.311423552; A-10 = 93.4567 x A-9 = 59,841.392617...;
        // A-11 = 785,420 (eight employees, 87 to 100 ADA) + 59,841.39.
        {"BrlSdNshs", "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", "PYAnnSsHADA", "PYAnnCerTechH", "PYSsAnnADAH",
         "SsHighAllow", 93.4567, 8, 785420, 612.3456, 640.311423552, 59841.39, 845261.39},
    };
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.table);
        SetUp();
        conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, "
                     "LEA_TYPE, STAT_TYPE, CHARTER_ID) VALUES (2002, 99, 99201, 0, 'Small School', 4, 'OPEN', 'N')");
        param({{"COLA", Variant(1.04567)}});
        insert("Preload", {{s.priorAda, Variant(23.4567)}, {s.priorStaff, Variant(1.125)},
                           {s.priorAddOn, Variant(s.priorAddOnPerAda)}});
        insert(s.form, {{s.formAda, Variant(s.ada)}, {"NumberOfTeacher", Variant(s.staff)}});
        worksheet(s.table);
        ui::MsgBoxScript::pushMany({ui::Answer::Yes});
        ASSERT_TRUE(calculate(s.table)) << server.LastFailure().toStdString();
        expectWorked({{s.priorAda, 23.4567},
                      {s.priorStaff, 1.125},
                      {"SsADA", s.ada},
                      {"SsCerTeach", s.staff},
                      {"ADAforFunding", s.ada},         // A-5 = A-3
                      {"SsAllow", s.band},
                      {s.priorAddOn, s.priorAddOnPerAda},
                      {"COLA", 1.04567},
                      {"AddOnProration", s.addOnPerAda},
                      {"SsAlloAddOn", s.addOn},
                      {s.total, s.allowance}});
        // A staff count in fractions of a post matches no band.
        conn.execute(QStringLiteral("UPDATE %1 SET NumberOfTeacher = 2.125").arg(QLatin1String(s.form)));
        ui::MsgBoxScript::pushMany({ui::Answer::Yes});
        ASSERT_TRUE(calculate(s.table)) << server.LastFailure().toStdString();
        expectWorked({{"SsCerTeach", 2.125}, {"SsAllow", 0}, {s.total, s.addOn}});
        TearDown();
    }
}

// The continuation school: A-6, an ADA priced by a factor, kept as computed;
// amounts.
TEST_F(WorkedFiguresTest, ContinuationSchoolRevenue) {
    param({{"FoundFactor", Variant(4.2531)}, {"CumCOLA", Variant(1.123456)}});
    insert("BRL_SD_NSCHS_ADA", {{"HIGH_ADA", Variant(41.5567)}, {"NumberOfTeacher", Variant(5)}});
    worksheet("BrlSdNschs");
    ASSERT_TRUE(calculate("BrlSdNschs")) << server.LastFailure().toStdString();
    expectWorked({{"ADAContHighSchl", 41.5567},
                  {"FTECertified", 5},
                  {"ContFoundPgmAmt", 156500},         // five employees, 39 to 57 ADA
                  {"FoundFactor", 4.2531},
                  {"ContFound", 176.74480077},         // A-6 = 41.5567 x 4.2531
                  {"NewContFound", 27660561.32},       // A-7 = A-6 x 156,500 = 27,660,561.320505
                  {"CumCOLA", 1.123456},
                  {"TotNSCHSRev", 31075423.58}});      // A-9 = 27,660,561.32 x 1.123456 = 31,075,423.578...
    // Employees in fractions of a post match no band.
    conn.execute("UPDATE BRL_SD_NSCHS_ADA SET NumberOfTeacher = 4.125");
    ASSERT_TRUE(calculate("BrlSdNschs")) << server.LastFailure().toStdString();
    expectWorked({{"FTECertified", 4.125}, {"ContFoundPgmAmt", 0}, {"NewContFound", 0}, {"TotNSCHSRev", 0}});
}

// The community day school worksheet of a unified district at P-1: the cap
// ADA an ADA kept as computed; the fundings (A-5, A-10, A-14, A-19,
// ) amounts; the lines chosen, taken or added from them (A-15,
// ) as they come.
TEST_F(WorkedFiguresTest, CommunityDaySchool) {
    conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, STAT_TYPE, "
                 "DISTRICT_TYPE) VALUES (2002, 99, 99201, 0, 3, 'OPEN', 'Unified')");
    param({{"FundingRate1", Variant(1234.5678)}, {"UnifCap", Variant(0.0345)}, {"HighCap", Variant(0.5)},
           {"ElemCap", Variant(0.75)}, {"FundingRate2", Variant(2345.6789)}, {"DayOpFactor", Variant(12.3456)},
           {"IncentiveRate", Variant(3.4567)}, {"InflIncrease", Variant(118.5432)}});
    insert("Preload", {{"PYADA", Variant(210.5432)}, {"PYBaseRevLtADA", Variant(4718.2233)}});
    insert("ATT_SD", {{"ELEM_COMM_MAND_5TH_HR_ADA", Variant(1.2345)}, {"HIGH_COMM_MAND_5TH_HR_ADA", Variant(0.5678)},
                      {"ELEM_COMM_MAND_6TH_HR_ADA", Variant(2.3456)}, {"HIGH_COMM_MAND_6TH_HR_ADA", Variant(0.1234)},
                      {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", Variant(3.4567)},
                      {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", Variant(1.1111)},
                      {"ELEM_COMM_ALL_OTHR_6TH_HR_ADA", Variant(2.2222)},
                      {"HIGH_COMM_ALL_OTHR_6TH_HR_ADA", Variant(0.3333)}, {"ELEM_COMM_AFTER_7TH_HR", Variant(10.125)},
                      {"HIGH_COMM_AFTER_7TH_HR", Variant(5.0625)}, {"ELEM_COMM_AFTER_8TH_HR", Variant(8.0125)},
                      {"HIGH_COMM_AFTER_8TH_HR", Variant(2.00125)}, {"ELEM_COMM_DAYSCHL", Variant(1.2345)},
                      {"HIGH_COMM_DAYSCHL", Variant(0.4321)}});
    insert("DistrictLimitK12", {{"ApprovedWaiverAmount", Variant(98765.4321)}, {"SumOfDaysOfOperation", Variant(180.125)}});
    worksheet("CdsSd");
    ASSERT_TRUE(calculate("CdsSd")) << server.LastFailure().toStdString();
    expectWorked({{"ADAQual5thHour", 1.8023},          // A-1 = 1.2345 + 0.5678
                  {"ADAQual6thHour", 2.469},           // A-2 = 2.3456 + 0.1234
                  {"ADATotalr5th6thHour", 4.2713},
                  {"FundingRate1", 1234.5678},
                  {"ADATotalCDS", 5273.21},            // A-5 = 4.2713 x 1,234.5678 = 5,273.20944414
                  {"PYADA", 210.5432},
                  {"CommDaySchCapFactor", 0.0345},     // A-7, unified
                  {"CommDaySchCap", 7.2637404},        // A-8 = 210.5432 x 0.0345
                  {"FundingRate2", 2345.6789},
                  {"CommCapFundRate", 17038.40},       // A-10 = A-8 x A-9 = 17,038.40259...
                  {"ADA5thHour", 4.5678},              // A-11 = 3.4567 + 1.1111
                  {"ADA6thHour", 2.5555},              // A-12 = 2.2222 + 0.3333
                  {"Total5th6thHour", 7.1233},
                  {"ADAFundingRate", 8794.20},         // A-14 = 7.1233 x A-4 = 8,794.19680974
                  {"DiffAmt", 8794.20},                // A-15, the lesser of
                  {"AppWaiverAmt", 98765.4321},
                  {"SumDayOp", 180.125},
                  {"DayOpFactor", 12.3456},
                  {"WaiveEnDayOp", 2223.75},           // A-19 = 180.125 x 12.3456 = 2,223.7512
                  {"CoSchlAnnFund", 1.6666},           // A-20 = 1.2345 + 0.4321
                  {"BaseRevLtADA", 4836.7665},         // A-21 = 4,718.2233 + 118.5432
                  {"RevLtCommDayADA", 8060.96},        // A-22 = A-20 x A-21 = 8,060.95504890
                  {"COmmDayWaiver", 90704.4721},       // A-23 = A-16 - A-22 (P-1)
                  {"Hr7thHr", 15.1875},                // A-24 = 10.125 + 5.0625
                  {"Hr8thHr", 10.01375},               // A-25 = 8.0125 + 2.00125
                  {"Tot78ADA", 25.20125},
                  {"IncentiveRate", 3.4567},
                  {"AftSchlSupAtt", 87.11},            // A-28 = A-26 x A-27 = 87.113160875
                  {"TotCommDayAdlFund", 104858.9921}});   // A-29 = A-5 + A-15 + A-23 + A-28
}

// The supplemental instruction worksheet, one district at or above every
// threshold and small districts in each of the three small-district rules.
// Worked from the steps: a cap is enrollment x cap factor x hours per pupil
// (the core cap in whole hours, a half to even; the intensive reading cap
// and the retention cap rounded to whole hours as their captions say); the
// hours counted the greater of the cap and the minimum 1,000.375; the fundable
// hours the lesser of those and the pupil hours; a full amount fundable hours
// x 3.4567 (the core one in whole dollars, a half to even; the intensive
// reading one in whole dollars as its caption says, its enrollment in a small
// district); the small-district amounts fundable hours x 2.3456 up to
// 2,000.375 hours, 12,345.675 up to 5,000.875 hours, fundable hours x 3.4567
// above (in cents; in whole dollars for intensive reading); the retention,
// at-risk and remedial amounts hours x 3.4567 in whole dollars, the
// low-test-score amount in cents; every total adds or chooses what its lines
// hold.
TEST_F(WorkedFiguresTest, SupplementalInstruction) {
    struct Case {
        const char* name;
        Inputs preload, attendance;
        std::vector<Worked> lines;
    } cases[] = {
        {"every program at or above its threshold",
         {{"PYCBEDSK12", 1500.625}, {"PYCBEDSK12L", 1100.375}, {"PYCBEDSK4", 1200.875}, {"PYCBEDS78", 900.125},
          {"PYCBEDS26", 650.375}},
         {{"ELEM_SUMMERSCHL_GRADEK12_CORE", 7000.125}, {"HIGH_SUMMERSCHL_GRADEK12_CORE", 1234.0625},
          {"ELEM_SUMMERSCHL_INT_K4", 3000.375}, {"HIGH_SUMMERSCHL_INT_K4", 450.0625},
          {"ELEM_SUMMERSCHL_GRADE7TO8_INT", 2500.25}, {"HIGH_SUMMERSCHL_GRADE7TO8_INT", 1200.0625},
          {"ELEM_SUMMERSCHL_RISK_7TO9", 100.125}, {"HIGH_SUMMERSCHL_RISK_7TO9", 20.0625},
          {"ELEM_SUMMERSCHL_RISK_2TO6", 50.375}, {"HIGH_SUMMERSCHL_RISK_2TO6", 10.0625},
          {"ELEM_SUMMERSCHL_RISK_2TO6_1", 300.125}, {"ELEM_SUMMERSCHL_STAR_2TO6_1", 400.0625},
          {"ELEM_SUMMERSCHL_GRADE7TO12", 75.125}, {"HIGH_SUMMERSCHL_GRADE7TO12", 5.0625}},
         {{"PYCBEDSK12C", 1500.625}, {"MaxFundHrs", 9464}, {"ActualHourCORE", 9464}, {"NumPupHrs", 8234.1875},
          {"NumPupHrsC", 3450.4375}, {"NumPupHrsD", 3700.3125}, {"NumPupHrsE1", 120.1875}, {"NumPupHrsE2", 60.4375},
          {"NumPupHrsE3", 700.1875}, {"RiskofReten", 300.125}, {"LowStarPupil", 400.0625},
          {"RemedialHours", 80.1875}, {"FundHrs", 8234.1875}, {"TotCoreFund", 28463}, {"TotCoreFundAdj1", 0},
          {"TotCoreFundAdj2", 0}, {"TotCoreFundAdj3", 0}, {"TotCoreFundAdj", 28463}, {"PYCBEDSK12E", 1100.375},
          {"PYCBEDSK4", 1200.875}, {"MaxFundHrsC", 6852}, {"ActualHourIntensiveReading", 6852},
          {"FundHrsC", 3450.4375}, {"TotCoreFundC", 11927}, {"TotCoreFundAdjC1", 0}, {"TotCoreFundAdjC2", 0},
          {"TotCoreFundAdjC3", 11927}, {"TotCoreFundAdjC", 11927}, {"PYCBEDS78", 900.125},
          {"MaxFundHrsD", 6649.8422109375}, {"ActualHourIntensiveAlgebra", 6649.8422109375}, {"FundHrsD", 3700.3125},
          {"TotCoreFundD", 12790.87}, {"TotCoreFundAdjD1", 0}, {"TotCoreFundAdjD2", 0}, {"TotCoreFundAdjD3", 0},
          {"TotCoreFundAdjD", 12790.87}, {"TotRetnFund", 415}, {"TotRisk", 209}, {"PYCBEDS26", 650.375},
          {"MaxFundHrsE", 2602}, {"FundHrsE", 700.1875}, {"TotStarFund", 2420.34}, {"TotE", 3044.34},
          {"TotalRemedialFund", 277}, {"TotSupp", 56225.21}}},
        {"small districts, few hours: the reduced rate on the minimum cap",
         {{"PYCBEDSK12", 150.625}, {"PYCBEDSK12L", 300.375}, {"PYCBEDSK4", 150.875}, {"PYCBEDS78", 130.625},
          {"PYCBEDS26", 650.375}},
         {{"ELEM_SUMMERSCHL_GRADEK12_CORE", 1500.125}, {"HIGH_SUMMERSCHL_GRADEK12_CORE", 0.0625},
          {"ELEM_SUMMERSCHL_INT_K4", 1200.375}, {"HIGH_SUMMERSCHL_INT_K4", 100.0625},
          {"ELEM_SUMMERSCHL_GRADE7TO8_INT", 1200.375}, {"HIGH_SUMMERSCHL_GRADE7TO8_INT", 0.0625},
          {"ELEM_SUMMERSCHL_RISK_7TO9", 100.125}, {"HIGH_SUMMERSCHL_RISK_7TO9", 20.0625},
          {"ELEM_SUMMERSCHL_RISK_2TO6", 50.375}, {"HIGH_SUMMERSCHL_RISK_2TO6", 10.0625},
          {"ELEM_SUMMERSCHL_RISK_2TO6_1", 1000.125}, {"ELEM_SUMMERSCHL_STAR_2TO6_1", 1500.0625},
          {"ELEM_SUMMERSCHL_GRADE7TO12", 75.125}, {"HIGH_SUMMERSCHL_GRADE7TO12", 5.0625}},
         {{"PYCBEDSK12C", 150.625}, {"MaxFundHrs", 950}, {"ActualHourCORE", 1000.375}, {"NumPupHrs", 1500.1875},
          {"NumPupHrsC", 1300.4375}, {"NumPupHrsD", 1200.4375}, {"NumPupHrsE1", 120.1875}, {"NumPupHrsE2", 60.4375},
          {"NumPupHrsE3", 2500.1875}, {"RiskofReten", 1000.125}, {"LowStarPupil", 1500.0625},
          {"RemedialHours", 80.1875}, {"FundHrs", 1000.375}, {"TotCoreFund", 0}, {"TotCoreFundAdj1", 2346.48},
          {"TotCoreFundAdj2", 0}, {"TotCoreFundAdj3", 0}, {"TotCoreFundAdj", 2346.48}, {"PYCBEDSK12E", 300.375},
          {"PYCBEDSK4", 150.875}, {"MaxFundHrsC", 861}, {"ActualHourIntensiveReading", 1000.375},
          {"FundHrsC", 1000.375}, {"TotCoreFundC", 300}, {"TotCoreFundAdjC1", 2346}, {"TotCoreFundAdjC2", 0},
          {"TotCoreFundAdjC3", 0}, {"TotCoreFundAdjC", 2346}, {"PYCBEDS78", 130.625},
          {"MaxFundHrsD", 965.0166796875}, {"ActualHourIntensiveAlgebra", 1000.375}, {"FundHrsD", 1000.375},
          {"TotCoreFundD", 0}, {"TotCoreFundAdjD1", 2346.48}, {"TotCoreFundAdjD2", 0}, {"TotCoreFundAdjD3", 0},
          {"TotCoreFundAdjD", 2346.48}, {"TotRetnFund", 415}, {"TotRisk", 209}, {"PYCBEDS26", 650.375},
          {"MaxFundHrsE", 2602}, {"FundHrsE", 2500.1875}, {"TotStarFund", 8642.4}, {"TotE", 9266.4},
          {"TotalRemedialFund", 277}, {"TotSupp", 16305.36}}},
        {"small districts, middling hours: the minimum amount",
         {{"PYCBEDSK12", 400.625}, {"PYCBEDSK12L", 300.375}, {"PYCBEDSK4", 700.625}, {"PYCBEDS78", 500.625},
          {"PYCBEDS26", 650.375}},
         {{"ELEM_SUMMERSCHL_GRADEK12_CORE", 3000.125}, {"HIGH_SUMMERSCHL_GRADEK12_CORE", 0.0625},
          {"ELEM_SUMMERSCHL_INT_K4", 3000.375}, {"HIGH_SUMMERSCHL_INT_K4", 100.0625},
          {"ELEM_SUMMERSCHL_GRADE7TO8_INT", 3000.375}, {"HIGH_SUMMERSCHL_GRADE7TO8_INT", 0.0625},
          {"ELEM_SUMMERSCHL_RISK_7TO9", 100.125}, {"HIGH_SUMMERSCHL_RISK_7TO9", 20.0625},
          {"ELEM_SUMMERSCHL_RISK_2TO6", 50.375}, {"HIGH_SUMMERSCHL_RISK_2TO6", 10.0625},
          {"ELEM_SUMMERSCHL_RISK_2TO6_1", 1000.125}, {"ELEM_SUMMERSCHL_STAR_2TO6_1", 1500.0625},
          {"ELEM_SUMMERSCHL_GRADE7TO12", 75.125}, {"HIGH_SUMMERSCHL_GRADE7TO12", 5.0625}},
         {{"PYCBEDSK12C", 400.625}, {"MaxFundHrs", 2527}, {"ActualHourCORE", 2527}, {"NumPupHrs", 3000.1875},
          {"NumPupHrsC", 3100.4375}, {"NumPupHrsD", 3000.4375}, {"NumPupHrsE1", 120.1875}, {"NumPupHrsE2", 60.4375},
          {"NumPupHrsE3", 2500.1875}, {"RiskofReten", 1000.125}, {"LowStarPupil", 1500.0625},
          {"RemedialHours", 80.1875}, {"FundHrs", 2527}, {"TotCoreFund", 0}, {"TotCoreFundAdj1", 0},
          {"TotCoreFundAdj2", 12345.68}, {"TotCoreFundAdj3", 0}, {"TotCoreFundAdj", 12345.68},
          {"PYCBEDSK12E", 300.375}, {"PYCBEDSK4", 700.625}, {"MaxFundHrsC", 3998},
          {"ActualHourIntensiveReading", 3998}, {"FundHrsC", 3100.4375}, {"TotCoreFundC", 300},
          {"TotCoreFundAdjC1", 0}, {"TotCoreFundAdjC2", 12346}, {"TotCoreFundAdjC3", 0}, {"TotCoreFundAdjC", 12346},
          {"PYCBEDS78", 500.625}, {"MaxFundHrsD", 3698.4610546875}, {"ActualHourIntensiveAlgebra", 3698.4610546875},
          {"FundHrsD", 3000.4375}, {"TotCoreFundD", 0}, {"TotCoreFundAdjD1", 0}, {"TotCoreFundAdjD2", 12345.68},
          {"TotCoreFundAdjD3", 0}, {"TotCoreFundAdjD", 12345.68}, {"TotRetnFund", 415}, {"TotRisk", 209},
          {"PYCBEDS26", 650.375}, {"MaxFundHrsE", 2602}, {"FundHrsE", 2500.1875}, {"TotStarFund", 8642.4},
          {"TotE", 9266.4}, {"TotalRemedialFund", 277}, {"TotSupp", 46303.76}}},
        {"small districts, many hours: the regular rate",
         {{"PYCBEDSK12", 900.375}, {"PYCBEDSK12L", 300.375}, {"PYCBEDSK4", 1500.375}, {"PYCBEDS78", 780.625},
          {"PYCBEDS26", 650.375}},
         {{"ELEM_SUMMERSCHL_GRADEK12_CORE", 6000.5}, {"HIGH_SUMMERSCHL_GRADEK12_CORE", 0.0625},
          {"ELEM_SUMMERSCHL_INT_K4", 6000.5}, {"HIGH_SUMMERSCHL_INT_K4", 0.125},
          {"ELEM_SUMMERSCHL_GRADE7TO8_INT", 6000.5}, {"HIGH_SUMMERSCHL_GRADE7TO8_INT", 0.0625},
          {"ELEM_SUMMERSCHL_RISK_7TO9", 100.125}, {"HIGH_SUMMERSCHL_RISK_7TO9", 20.0625},
          {"ELEM_SUMMERSCHL_RISK_2TO6", 50.375}, {"HIGH_SUMMERSCHL_RISK_2TO6", 10.0625},
          {"ELEM_SUMMERSCHL_RISK_2TO6_1", 1000.125}, {"ELEM_SUMMERSCHL_STAR_2TO6_1", 1500.0625},
          {"ELEM_SUMMERSCHL_GRADE7TO12", 75.125}, {"HIGH_SUMMERSCHL_GRADE7TO12", 5.0625}},
         {{"PYCBEDSK12C", 900.375}, {"MaxFundHrs", 5678}, {"ActualHourCORE", 5678}, {"NumPupHrs", 6000.5625},
          {"NumPupHrsC", 6000.625}, {"NumPupHrsD", 6000.5625}, {"NumPupHrsE1", 120.1875}, {"NumPupHrsE2", 60.4375},
          {"NumPupHrsE3", 2500.1875}, {"RiskofReten", 1000.125}, {"LowStarPupil", 1500.0625},
          {"RemedialHours", 80.1875}, {"FundHrs", 5678}, {"TotCoreFund", 0}, {"TotCoreFundAdj1", 0},
          {"TotCoreFundAdj2", 0}, {"TotCoreFundAdj3", 19627.14}, {"TotCoreFundAdj", 19627.14},
          {"PYCBEDSK12E", 300.375}, {"PYCBEDSK4", 1500.375}, {"MaxFundHrsC", 8561},
          {"ActualHourIntensiveReading", 8561}, {"FundHrsC", 6000.625}, {"TotCoreFundC", 300},
          {"TotCoreFundAdjC1", 0}, {"TotCoreFundAdjC2", 0}, {"TotCoreFundAdjC3", 20742}, {"TotCoreFundAdjC", 20742},
          {"PYCBEDS78", 780.625}, {"MaxFundHrsD", 5767.0135546875}, {"ActualHourIntensiveAlgebra", 5767.0135546875},
          {"FundHrsD", 5767.0135546875}, {"TotCoreFundD", 0}, {"TotCoreFundAdjD1", 0}, {"TotCoreFundAdjD2", 0},
          {"TotCoreFundAdjD3", 19934.84}, {"TotCoreFundAdjD", 19934.84}, {"TotRetnFund", 415}, {"TotRisk", 209},
          {"PYCBEDS26", 650.375}, {"MaxFundHrsE", 2602}, {"FundHrsE", 2500.1875}, {"TotStarFund", 8642.4},
          {"TotE", 9266.4}, {"TotalRemedialFund", 277}, {"TotSupp", 69570.38}}},

    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        param({{"SuppInsFactor1", Variant(0.0525)}, {"SuppInsFactor1a", Variant(0.0475)},
               {"SuppInsFactor1b", Variant(0.0615)}, {"SuppInsFactor1c", Variant(0.0333)},
               {"SuppInsFactor2", Variant(120.125)}, {"SuppInsFactor3", Variant(1000.375)},
               {"SuppInsFactor4", Variant(1000.625)}, {"SuppInsFactor4a", Variant(800.375)},
               {"SuppInsFactor5", Variant(3.4567)}, {"SuppInsFactor6", Variant(2.3456)},
               {"SuppInsFactor7", Variant(5000.875)}, {"SuppInsFactor8", Variant(12345.675)},
               {"SuppInsFactor8a", Variant(2000.375)}});
        insertRow("Preload", c.preload);
        insertRow("ATT_SD", c.attendance);
        worksheet("SuppIns");
        ASSERT_TRUE(calculate("SuppIns")) << server.LastFailure().toStdString();
        expectWorked({{"SuppInsFactor1", 0.0525}, {"SuppInsFactor1a", 0.0475}, {"SuppInsFactor1b", 0.0615},
                      {"SuppInsFactor1c", 0.0333}, {"SuppInsFactor2", 120.125}, {"SuppInsFactor3", 1000.375},
                      {"SuppInsFactor4", 1000.625}, {"SuppInsFactor4a", 800.375}, {"SuppInsFactor5", 3.4567},
                      {"SuppInsFactor6", 2.3456}, {"SuppInsFactor7", 5000.875}, {"SuppInsFactor8", 12345.675},
                      {"SuppInsFactor8a", 2000.375}});
        expectWorked(c.lines);
        TearDown();
    }
}

// The county office revenue limit: the lines it copies from the county
// worksheets and forms as they hold them, the rates per ADA as
// computed, the amounts priced by them and by the factors (A-5, A-9, A-12,
// A-15, D-4, D-10) in cents, every total as it adds.
TEST_F(WorkedFiguresTest, CountyOfficeRevenueLimit) {
    const std::pair<const char*, Variant> office{"School_District_ID", Variant(10991)};
    param({{"COLA", Variant(1.0234)}, {"AppPgmFactor", Variant(3.1234)},
           {"StatewideAverageRevenueLimitGrowth", Variant(5123.4567)}});
    insert("Preload", {office, {"PYBaseRevLtADA11", Variant(4567.891)}, {"PYAnnADA", Variant(12.3456)},
                       {"PYBaseRevLtADAOt", Variant(3456.789)}, {"PYAmt", Variant(7.6543)},
                       {"PYAmt1", Variant(2345.6789)}});
    insert("CtySpClass", {office, {"TotPrevSect", Variant(1234.5678)}, {"VocMultiplyres", Variant(234.5678)},
                          {"SumOfPreTwo", Variant(345.6789)}});
    insert("CtyPersSfty", {office, {"PersTotPersAdj", Variant(-30.125)}});
    insert("CtyLocRev", {office, {"TotCtyLocRev", Variant(400.125)}});
    insert("CtyCds", {office, {"TotCDSRevLtFund", Variant(10.125)}, {"AddlnFund", Variant(20.375)},
                      {"TotCommDaySchlAddln", Variant(30.625)}});
    insert("CtyBts", {office, {"TotBTS", Variant(40.875)}});
    insert("CtySuppIns", {office, {"TotCoreFundAdj", Variant(50.125)}, {"TotRetnFund", Variant(60.375)}});
    insert("AttCoe", {office, {"ADAStudentsonFulltimeIndependentStudyElementary", Variant(2.125)},
                      {"ADAStudentsonFulltimeIndependentStudyHigh", Variant(3.0625)},
                      {"SpecializedSchoolsElementary", Variant(1.125)}, {"SpecializedSchoolsHigh", Variant(1.0625)}});
    insert("CountyRevenueLimitFormO",
           {office, {"ExcessEducationRevenueAugmentationFund", Variant(100.125)},
            {"ReceiptsCountyBoardSupervisors", Variant(38000.375)},
            {"FederalCategoricalAidOtherThanSpecialEducation", Variant(96000.625)}, {"Expenditure", Variant(500.125)},
            {"PaymentsRequired", Variant(600.375)}});
    insert("RevCalc", {office, {"TotUnEmpRev", Variant(1500.125)}});
    insert("CtyRevLmt", {office, {"OtPurpADA", Variant(4.5678)}, {"MinTeachSal", Variant(12.3456)},
                         {"UnEmpIns7576", Variant(1000.0625)}, {"AdultEdRev", Variant(700.125)},
                         {"CommSchlAccc", Variant(800.375)}});
    rows = std::make_unique<db::Recordset>();
    rows->open("SELECT * FROM CtyRevLmt", conn);
    rows->moveFirst();
    ASSERT_TRUE(calculate("CtyRevLmt")) << server.LastFailure().toStdString();
    // A-1 adds the special classes' three section totals; A-18 = A-5 + A-9 +
    // A-17; B-3 = B-1 - B-2; B-5 = A-18 + B-3 + B-4; C-5 = C-2 + C-3 + C-4;
    // C-6 = B-5 - C-5; D-14 adds the money lines of D-1 to D-13; E-1 = C-6 + D-14.
    expectWorked({
                  {"TotSpSchlClass", 1814.8145},
                  {"PYBaseRevLtADA11", 4567.891},
                  {"BaseRevLtAADA", 4674.7796494},
                  {"PYAnnADA", 12.3456},
                  {"DistSerrevLt", 57712.96},  // A-5  = 57712.95963963264
                  {"PYBaseRevLtADAOt", 3456.789},
                  {"OtBaseRevLTADA", 3537.6778626},
                  {"OtPurpADA", 4.5678},
                  {"OtMultresult", 16159.4},  // A-9  = 16159.40494078428
                  {"PYAmt", 7.6543},
                  {"MinTeachSal", 12.3456},
                  {"MinAmtEst", 94.5},  // A-12  = 94.49692608
                  {"PYAmt1", 2345.6789},
                  {"ColaFact", 1.0234},
                  {"AmtRep", 2400.57},  // A-15  = 2400.56778626
                  {"RevLtFund", 10.125},
                  {"IncFundTot", 40.875},
                  {"AdjrevLt", 73913.235},
                  {"UnEmpIns", 1500.125},  // B-1
                  {"UnEmpIns7576", 1000.0625},  // B-2
                  {"AddlnCost", 500.0625},  // B-3
                  {"AmtsRep", -30.125},  // B-4
                  {"TotRevLt", 74383.1725},  // B-5
                  {"StateAidPort", 400.125},  // C-1
                  {"ExEraf", 100.125},  // C-2
                  {"RecptCtyBrd", 38000.375},  // C-3
                  {"FedCatAid", 96000.625},  // C-4
                  {"TotSourrev", 134101.125},  // C-5
                  {"TotStateAid", -59717.9525},  // C-6
                  {"Bills", 500.125},  // D-1
                  {"Payreq", 600.375},  // D-2
                  {"AppClockHr", 5.1875},  // D-3
                  {"AppPgmAid", 16.2},  // D-4  = 16.2026375
                  {"AdultEdRev", 700.125},  // D-5
                  {"AddlnFund", 20.375},  // D-6
                  {"CorePgmFund", 50.125},  // D-7
                  {"RemPgmFund", 60.375},  // D-8
                  {"EstAnnADA", 2.1875},  // D-9
                  {"StateWideBaserevLt", 11207.56},  // D-10  = 11207.56153125
                  {"CommSchlAccc", 800.375},  // D-11
                  {"TransEdCalssRevLt", 345.6789},  // D-12
                  {"AdjAmtCty", 30.625},  // D-13
                  {"TotOtheCtyInc", 14331.9389},  // D-14
                  {"GrandTotal", -45386.0136},  // E-1
    });
}

// The district revenue limit: A-3 (the ADA at the base revenue limit per
// ADA) an amount; every other line a copy, a sum or the basic aid floor of
// what its sources hold. A-12 = A-6 + A-7 + A-8 + A-9 + A-11; A-20 = A-12 +
// A-13 + A-14 + A-15 to A-19; A-23 = A-20 - A-21 + A-22; A-27 the greater of
// over 2,400; A-29 = A-27 + A-28; A-31 = A-29 + A-30.
TEST_F(WorkedFiguresTest, DistrictRevenueLimit) {
    param({{"BasicAidFactor", Variant(120.125)}, {"TotStAidPortrevLt", Variant(0.5125)}});
    insert("RevCalc", {{"TotBaseRevLt", Variant(4567.8912)}, {"TotClassSizeAdj", Variant(-12.3456)},
                       {"TotUnEmpRev", Variant(1500.125)}});
    insert("BrlSdRlada", {{"RegChartADA", Variant(1234.5678)}});
    insert("BrlSdNschs", {{"School_ID", Variant(1)}, {"TotNSCHSRev", Variant(100.125)}});
    insert("BrlSdNschs", {{"School_ID", Variant(2)}, {"TotNSCHSRev", Variant(200.0625)}});
    insert("DistMeals", {{"MealsNedy", Variant(50.125)}});
    insert("OneTime", {{"ProOneTimeAdj", Variant(30.375)}});
    insert("RevLtAdj", {{"Total", Variant(40.0625)}});
    insert("DistBTS", {{"IncFund2", Variant(9.125)}});
    insert("DistrictLimitK12", {{"RevenueLimitAdjustmentpursuantLongerDay", Variant(-100.125)},
                                {"RevenueLimitAdjustmentpursuantExcessRocp", Variant(-10.0625)}});
    insert("PersSfty", {{"PersTotPersAdj", Variant(-20.125)}, {"SftyTotPersAdj", Variant(-5.0625)}});
    insert("FundsTr", {{"TotCoeTrans", Variant(-75.125)}});
    insert("DistLoRev", {{"TotLocRev", Variant(400.375)}});
    insert("BAidGAdj", {{"BaAidGuarantee", Variant(2500.375)}, {"TotBAGAdj", Variant(7.125)}});
    worksheet("DistRevLt");
    rows->setValue("TotChartBGFund", Variant(2400.125));
    rows->setValue("BasicAidChoRev", Variant(11.0625));
    ASSERT_TRUE(calculate("DistRevLt")) << server.LastFailure().toStdString();
    expectWorked({
                  {"BaseRevLt", 4567.8912},
                  {"RevLtADA", 1234.5678},
                  {"TotBaseRevLt", 5639371.39},  // A-3  = 5639371.38942336
                  {"AllNSES", 0},
                  {"AllNSHS", 0},
                  {"NSCHSRev", 300.1875},
                  {"TotBaseRevLtNss", 5639371.39},
                  {"Meals", 50.125},
                  {"OneTimeRevAdj", 30.375},
                  {"RevLtAdj", 40.0625},
                  {"BTSIncFund", 9.125},
                  {"ClassSizePen", -12.3456},
                  {"RevLt", 5639479.6069},
                  {"UnEmpRev", 1500.125},
                  {"LongDayYrPen", -100.125},
                  {"ExcROCPRes", -10.0625},
                  {"PERSAdj", -20.125},
                  {"PERSSchlSaf", -5.0625},
                  {"TotCtyTrans", -75.125},
                  {"TotRevLt", 5641069.4194},
                  {"LocRev", 400.375},
                  {"TotChartBGFund", 2400.125},
                  {"StPortRevLt", 5643069.1694},
                  {"BasicAidFactor", 120.125},
                  {"BasicAidGuarant", 2500.375},
                  {"StAidBfAdjFactor", 0.5125},
                  {"StAidRevLtBfAdj", 5643069.1694},
                  {"BasicAdiGuarAdj", 7.125},
                  {"TotStAidPortrevLt", 5643076.2944},
                  {"BasicAidChoRev", 11.0625},
                  {"TotStateAid", 5643087.3569},
    });
}

// The charter general purpose funding, district and county office forms:
// the amounts per ADA copied as they are, every grant (an ADA at its amount)
// and the in-lieu local revenue in cents, the totals as they add.
TEST_F(WorkedFiguresTest, CharterGeneralPurposeFunding) {
    param({{"GKto3", Variant(5123.4567)}, {"G4to6", Variant(5234.5678)}, {"G7to8", Variant(5345.6789)},
           {"G9to12", Variant(6123.4567)}, {"TaxPerADA", Variant(987.6543)}, {"SummSchlDFund", Variant(12345.6789)}});
    auto resident = [&] {
        rows->setValue("GKto3R", Variant(10.125));
        rows->setValue("G4to6R", Variant(20.0625));
        rows->setValue("G7to8R", Variant(30.375));
        rows->setValue("G9to12R", Variant(40.1875));
    };
    worksheet("WsCsBg");
    resident();
    rows->setValue("GKto3NR", Variant(1.125));
    rows->setValue("G4to6NR", Variant(2.0625));
    rows->setValue("G7to8NR", Variant(3.375));
    rows->setValue("G9to12NR", Variant(4.1875));
    ASSERT_TRUE(calculate("WsCsBg")) << server.LastFailure().toStdString();
    // C-2 prices the eight ADA lines, 111.5 in all.
    expectWorked({
                  {"GKto3ADA", 5123.4567},
                  {"G4to6ADA", 5234.5678},
                  {"G7to8ADA", 5345.6789},
                  {"G9to12ADA", 6123.4567},
                  {"GKto3BGR", 51875},  // A-7 = 5123.4567 x 10.125 = 51874.9990875
                  {"G4to6BGR", 105018.52},  // A-9 = 5234.5678 x 20.0625 = 105018.5164875
                  {"G7to8BGR", 162375},  // A-11 = 5345.6789 x 30.375 = 162374.9965875
                  {"G9to12BGR", 246086.42},  // A-13 = 6123.4567 x 40.1875 = 246086.41613125
                  {"TotBGR", 565354.94},
                  {"GKto3BGNR", 5763.89},  // B-2 = 5123.4567 x 1.125 = 5763.8887875
                  {"G4to6BGNR", 10796.3},  // B-4 = 5234.5678 x 2.0625 = 10796.2960875
                  {"G7to8BGNR", 18041.67},  // B-6 = 5345.6789 x 3.375 = 18041.6662875
                  {"G9to12BGNR", 25641.97},  // B-8 = 6123.4567 x 4.1875 = 25641.97493125
                  {"TotBGNR", 60243.83},  // B-9
                  {"TotBG", 625598.77},  // B-10
                  {"TaxPerADA", 987.6543},  // C-1
                  {"TotTax", 110123.45},  // C-2 = C-1 x 111.5 = 110123.45445
                  {"StAdiPortionBG", 515475.32},  // C-3 = B-10 - C-2
                  {"SummSchlDFund", 12345.6789},  // C-4
                  {"TotStAid", 527820.9989},  // C-5 = C-3 + C-4
    });
    worksheet("WsCsBgCoe");
    resident();
    rows->setValue("TotTax", Variant(100000.125));
    ASSERT_TRUE(calculate("WsCsBgCoe")) << server.LastFailure().toStdString();
    expectWorked({
                  {"GKto3ADA", 5123.4567},
                  {"G4to6ADA", 5234.5678},
                  {"G7to8ADA", 5345.6789},
                  {"G9to12ADA", 6123.4567},
                  {"GKto3BGR", 51875},  // A-7 = 5123.4567 x 10.125 = 51874.9990875
                  {"G4to6BGR", 105018.52},  // A-9 = 5234.5678 x 20.0625 = 105018.5164875
                  {"G7to8BGR", 162375},  // A-11 = 5345.6789 x 30.375 = 162374.9965875
                  {"G9to12BGR", 246086.42},  // A-13 = 6123.4567 x 40.1875 = 246086.41613125
                  {"TotBGR", 565354.94},
                  {"TotStAid", 465354.815},  // B-2 = A-14 - 100,000.125
    });
}

// The charter block grant and categorical block grant: the amounts per ADA
// and per disadvantaged student copied as they are, each span's funding, the
// in-lieu property taxes and the disadvantaged students' funding in cents,
// the lesser of two lines and the totals as they come.
TEST_F(WorkedFiguresTest, CharterBlockGrants) {
    param({{"BGPADAKto3", Variant(5123.4567)}, {"BGPADAG4to6", Variant(5234.5678)}, {"BGPADA7to8", Variant(5345.6789)},
           {"BGPADA9to12", Variant(6123.4567)}, {"GPADAKto3", Variant(5123.4567)}, {"GPADAG4to6", Variant(5234.5678)},
           {"GPADA7to8", Variant(5345.6789)}, {"GPADA9to12", Variant(6123.4567)},
           {"AmtPerDisAdvStu", Variant(123.4567)}});
    auto ada = [&] {
        rows->setValue("GKto3", Variant(10.125));
        rows->setValue("G4to6ADA", Variant(20.0625));
        rows->setValue("G7to8", Variant(30.375));
        rows->setValue("G9to12", Variant(40.1865));
    };
    worksheet("BlkFund");
    ada();
    ASSERT_TRUE(calculate("BlkFund")) << server.LastFailure().toStdString();
    expectWorked({
                  {"BGPADAKto3", 5123.4567},
                  {"TotGKto3Fund", 51875},  // A-3 = 10.125 x 5123.4567 = 51874.9990875
                  {"BGPADAG4to6", 5234.5678},
                  {"TotG4to6", 105018.52},  // A-6 = 20.0625 x 5234.5678 = 105018.5164875
                  {"BGPADA7to8", 5345.6789},
                  {"TotG7to8", 162375},  // A-9 = 30.375 x 5345.6789 = 162374.9965875
                  {"BGPADA9to12", 6123.4567},
                  {"TotG9to12", 246080.29},  // A-12 = 40.1865 x 6123.4567 = 246080.29267455
                  {"TotCatADAFund", 565348.81},
                  {"PerADATax", 1},  // B-2
                  {"TotCSBGADA", 100.749},  // B-3
                  {"PrilmPropTax", 100.75},  // B-4 = B-2 x B-3 = 100.749
                  {"ActinLieuPropTax", 100.75},  // B-5, the lesser of A-13 and B-4
                  {"TotStAidBG", 565248.06},  // B-6 = A-13 - B-5
    });
    openInDirectory(kDistrict);   // the school of the worksheet and of the form's row
    insert("EDS_CS", {{"Pupil_Free_Meal", Variant(12.125)}, {"English_Learners", Variant(7.0625)}});
    worksheet("CatBlkFund");
    ada();
    rows->setValue("MinBlkGrant", Variant(2000.125));
    ASSERT_TRUE(calculate("CatBlkFund")) << server.LastFailure().toStdString();
    expectWorked({
                  {"GPADAKto3", 5123.4567},
                  {"TotGKto3Fund", 51875},  // A-3 = 10.125 x 5123.4567 = 51874.9990875
                  {"GPADAG4to6", 5234.5678},
                  {"TotG4to6", 105018.52},  // A-6 = 20.0625 x 5234.5678 = 105018.5164875
                  {"GPADA7to8", 5345.6789},
                  {"TotG7to8", 162375},  // A-9 = 30.375 x 5345.6789 = 162374.9965875
                  {"GPADA9to12", 6123.4567},
                  {"TotG9to12", 246080.29},  // A-12 = 40.1865 x 6123.4567 = 246080.29267455
                  {"TotCatADAFund", 565348.81},
                  {"FreeMeal", 12.125},  // B-1
                  {"EnglangLearn", 7.0625},  // B-2
                  {"TotDisAdvSty", 19.1875},  // B-3
                  {"AmtPerDisAdvStu", 123.4567},  // B-4
                  {"FundPerDis", 2368.83},  // B-5 = B-3 x B-4 = 2368.82543125
                  {"TotEduDisBlkGrant", 2000.125},  // B-7, the lesser of B-5 and B-6 (2,000.125)
                  {"TotCatBlkFund", 567348.935},  // B-8 = A-13 + B-7
    });
}

// The district revenue limit ADA: every line an ADA, copied, added or
// chosen as computed, none in cents.
TEST_F(WorkedFiguresTest, DistrictRevenueLimitAda) {
    insert("Preload", {{"PYP2ADAStudent", Variant(5000.1234)}});
    insert("DistrictLimitK12", {{"PriorYearADANonCharterSchlool", Variant(12.3456)},
                                {"AdjustmentsOfADANecessarySmallSchool", Variant(1.2345)},
                                {"CountyOfficeNPSLCIExt", Variant(0.5678)}, {"ADAAdjustment", Variant(2.3456)},
                                {"AverageDailyAttendanceADA", Variant(-3.4567)}, {"SecondPrincipalADA", Variant(5100.5678)},
                                {"SecondPrincipalCountyOfficeSpecialEd", Variant(4.5678)},
                                {"CountyOfficeSplClass", Variant(1.1111)},
                                {"SecondPrincipalCountyOfficeSchool", Variant(2.2222)},
                                {"CountyOfficeNPSLCI", Variant(3.3333)}});
    insert("ATT_SD", {{"ELEM_EXT_YEAR_NONPUB_56366", Variant(0.1234)}, {"HIGH_EXT_YEAR_NONPUB_56366", Variant(0.2345)},
                      {"ELEM_EXT_YEAR_NONPUB_56836", Variant(0.3456)}, {"HIGH_EXT_YEAR_NONPUB_56836", Variant(0.4567)},
                      {"ELEM_COMM_DAYSCHL", Variant(5.6789)}, {"HIGH_COMM_DAYSCHL", Variant(1.2345)}});
    insert("BRL_SD_NSES_ADA", {{"School_ID", Variant(7)}, {"ELEM_ADA_GRADEK8", Variant(20.1234)}});
    insert("BRL_SD_NSHS_ADA", {{"School_ID", Variant(8)}, {"HIGH_ADA_GRADE9TO12", Variant(30.4321)}});
    // Charter schools the directory holds open: rows the certified export carries.
    openInDirectory(kDistrict, 9900013);
    insert("ATT_CS_RL", {{"School_ID", Variant(9900013)}, {"ELEM_ADA_TOT", Variant(10.1111)},
                         {"HIGH_ADA_TOT", Variant(5.2222)}});
    auto blockGrant = [&](int form, int type, double elementary, double high) {
        openInDirectory(kDistrict, 9900000 + form * 100 + type);
        insert("ATT_CS_BG_U", {{"School_ID", Variant(9900000 + form * 100 + type)}, {"FORM_NO", Variant(form)},
                               {"TYPE", Variant(type)}, {"RES_COUNTY_ID", Variant(kCounty)},
                               {"RES_SCHOOL_DISTRICT_ID", Variant(type)}, {"RES_ELEM_ADA_TOT", Variant(elementary)},
                               {"RES_HIGH_ADA_TOT", Variant(high)}});
    };
    blockGrant(43, 1, 7.1234, 1.0001);
    blockGrant(45, 1, 8.2345, 2.0002);
    blockGrant(45, 11, 9.3456, 3.0003);
    // A county office charter school of the directory: a row the certified export carries.
    conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, CHARTER_ID, "
                 "STAT_TYPE) VALUES (?, ?, 10991, 9900021, 4, 'Y', 'OPEN')",
                 {Variant(kYear), Variant(kCounty)});
    insert("AttCsBgCoe", {{"School_District_ID", Variant(10991)}, {"School_ID", Variant(9900021)},
                          {"ADATotalsElementary", Variant(11.1111)}, {"ADATotalshigh", Variant(4.4444)}});
    worksheet("BrlSdRlada");
    ASSERT_TRUE(calculate("BrlSdRlAda")) << server.LastFailure().toStdString();
    expectWorked({
                  {"PYP2ADA", 5000.1234},
                  {"PYP2ADAStudent", 12.3456},
                  {"PYP2ADAAtt", 12.3456},
                  {"AdjADA", 1.2345},
                  {"AnnCtyNpsLciExt", 0.5678},
                  {"ADAAdjAudit", 2.3456},
                  {"GainLoss", -3.4567},
                  {"P2ADA", 5100.5678},
                  {"P2CtySpEdADA", 4.5678},
                  {"CountyOfficeSplClass", 1.1111},
                  {"P2CtyCommADA", 2.2222},
                  {"AnnCtyNpsLci", 3.3333},
                  {"PYTotRegP2ADA", 4995.5556},  // prior-year P-2 less charter, plus attending, less audit, plus gain, plus adjustment
                  {"AnnNonPubADA", 1.1602},
                  {"AnnCommADA", 6.9134},
                  {"ElemAda", 20.1234},
                  {"HighADA", 30.4321},
                  {"TotADAExl", 70.4313},  // the nine lines it excludes
                  {"RegularADA", 5030.1365},  // P-2 ADA less the excluded
                  {"ADAPerEC", 5030.1365},  // the greater of the prior and the regular ADA
                  {"ADARl", 15.3333},
                  {"ADABgEhs", 8.1235},
                  {"ADABgURes", 10.2347},
                  {"ADABgUNRes", 12.3459},
                  {"ADABgCounty", 15.5555},
                  {"TotP2ADA", 61.5929},  // the five charter lines
                  {"RegChartADA", 5057.8157},  // the greater ADA, plus the revenue limit and the non-resident block grant charter ADA
    });
}

// The adult education worksheet at P-1 and at the annual period: the ratio
// and the approved CalWORKs ADA rounded as the worksheet states,
// the entitlements in cents, the rates, factors and ADA as
// computed.
TEST_F(WorkedFiguresTest, AdultEducation) {
    param({{"MaxAdltRevLtFactor", Variant(2815.1234)}, {"COLAPerADA", Variant(0.0456)},
           {"AdultEdCOLAFactor", Variant(123.4567)}, {"EstCOLAAdjFactor", Variant(0.9123)},
           {"AllowGthFactor", Variant(0.0251)}, {"QTVApproveGthADA", Variant(2.3456)},
           {"ProrationFactor", Variant(0.9876)}});
    insert("Preload", {{"PYAdltBaseRevLt", Variant(2345.6789)}, {"PYAdultCapADA", Variant(150.1234)}});
    for (int period : {1, 3})
        insert("ATT_SD", {{"Period_ID", Variant(period)}, {"HIGH_ADULT_EDU_CONCURR", Variant(100.1234)},
                          {"HIGH_ADULT_EDU_NOT_CONCURR", Variant(60.2345)},
                          {"HIGH_ADULT_STU_18TH_FULL_STUDY", Variant(5.3456)}, {"ELEM_ADA_CALWORK1", Variant(3.1234)},
                          {"HIGH_ADA_CALWORK1", Variant(2.2345)}, {"HIGH_ADA_CALWORK2", Variant(1.3456)}});
    worksheet("AeSd");
    ASSERT_TRUE(calculate("AeSd")) << server.LastFailure().toStdString();
    expectWorked({
                  {"PYAdltBaseRevLt", 2345.6789},
                  {"MaxAdltRevLt", 2815.1234},
                  {"RatioPYRevLt", 1.2001},  // A-2 / A-1 + 0.0000001 = 1.200131712217, to 4 places
                  {"RevAdj", 1.1},
                  {"DiffRatio", 0.1},
                  {"COLAPerADA", 0.0456},
                  {"COLAMultiplier", 2.1929824561403509},
                  {"AdultEdCOLAFactor", 123.4567},
                  {"FullCOLA", 270.7383771929824561},  // A-7 x A-8
                  {"EstCOLAAdjFactor", 0.9123},
                  {"AdltCOLA", 246.9946215131578947},  // A-9 x A-10
                  {"AdultBaseRevLt", 2592.6735215131578947},  // A-1 + A-11
                  {"PYAdultCapADA", 150.1234},
                  {"AllowGthFactor", 0.0251},
                  {"AllowGthADA", 3.76809734},  // A-13 x A-14
                  {"QTVApproveGthADA", 2.3456},
                  {"TotalCAPADA", 156.23709734},
                  {"ActAnnAdultPgmADA", 165.7035},
                  {"AdultEdBlkEntit", 156.23709734},  // the lesser of
                  {"AdltblkEntit", 405071.79},  // A-19 x A-12 = 405071.7853514918
                  {"ProrationFactor", 0.9876},
                  {"AdjAdultBlkEntit", 400048.9},  // A-20 x A-21 = 400048.899804
                  {"ApproveCalWORKS", 3.35},  // 6.7035 / 2 + 0.0000001, to 2 places
                  {"ActualCalWORKSADA", 0},
                  {"AllowedCalWORKSADA", 3.35},  // the lesser of A-23 and A-18 - A-19 = 9.46640266
                  {"CalWORKSEntitlement", 8685.46},  // A-25 x A-12 = 8685.4562970691
                  {"TotalAdEdBlkEntit", 408734.36},  // A-22 + A-26
    });
    // The annual period: the approved CalWORKs ADA without halving, the
    // actual CalWORKs ADA the least of the three.
    conn.execute("UPDATE AeSd SET Period_ID = 3");
    rows = std::make_unique<db::Recordset>();
    rows->open("SELECT * FROM AeSd", conn);
    rows->moveFirst();
    ASSERT_TRUE(calculate("AeSd")) << server.LastFailure().toStdString();
    expectWorked({
                  {"ApproveCalWORKS", 6.7},  // 6.7035, to 2 places
                  {"ActualCalWORKSADA", 1.3456},
                  {"AllowedCalWORKSADA", 1.3456},  // the least of and A-18 - A-19 = 9.46640266
                  {"CalWORKSEntitlement", 3488.7},  // A-25 x A-12 = 3488.7014905481
                  {"TotalAdEdBlkEntit", 403537.6},  // A-22 + A-26
    });
}

// The high-risk youth worksheet, both sections: the hours' funding and the
// program cap in cents, the student years to two places and the grant award
// cap to a whole number as the worksheet rounds them, the hours and days as
// they are, the total the smallest of the three.
TEST_F(WorkedFiguresTest, HighRiskYouth) {
    param({{"HRiskAcaPerHrFT", Variant(12.3456)}, {"HRiskNonAcaPerHrFT", Variant(6.7891)},
           {"HRiskEnrCapFT", Variant(4567.8912)}, {"HRiskAcaPerHrTY", Variant(13.4567)},
           {"HRiskNonAcaPerHrTY", Variant(7.8912)}, {"HRiskEnrCapTY", Variant(5678.9123)}});
    inHighRiskYouthProgram();
    insert("HighRiskYouth", {{"NumberOfSchDaysFT", Variant(180.125)}, {"SuppAcademicHoursFT", Variant(1234.5678)},
                             {"NonAcademicHoursInsDaysFT", Variant(234.5678)},
                             {"NonAcademicHoursNonInsDaysFT", Variant(34.5678)}, {"DaysOfEnrollmentFT", Variant(1234.5678)},
                             {"NumberOfSchDaysTY", Variant(175.375)}, {"SuppAcademicHoursTY", Variant(2345.6789)},
                             {"NonAcademicHoursInsDaysTY", Variant(345.6789)},
                             {"NonAcademicHoursNonInsDaysTY", Variant(45.6789)}, {"DaysOfEnrollmentTY", Variant(2345.6789)}});
    insert("Preload", {{"GrantAwardCapFT", Variant(15000.678)}, {"GrantAwardCapTY", Variant(40000.321)}});
    worksheet("HighRiskYouthBP");
    ASSERT_TRUE(calculate("HighRiskYouthBP")) << server.LastFailure().toStdString();
    expectWorked({
                  {"NumberOfSchDaysFT", 180.125},
                  {"SuppAcademicHoursFT", 1234.5678},
                  {"FundingSuppAcademicHoursFT", 15241.48},  // A-2 x 12.3456 = 15241.48023168
                  {"NonAcademicHoursInsDaysFT", 234.5678},
                  {"NonAcademicHoursNonInsDaysFT", 34.5678},
                  {"TotNonAcademicSuppHoursFT", 269.1356},
                  {"FundingNonAcademicSuppHoursFT", 1827.19},  // A-6 x 6.7891 = 1827.18850196
                  {"TotalFundingonHoursFT", 17068.67},
                  {"GrantAwardCapFT", 15001},  // 15000.678, whole
                  {"DaysOfEnrollmentFT", 1234.5678},
                  {"StudentYearsFT", 3.38},  // A-10 / 365 = 3.3823775342, to 2 places
                  {"ProgramCapFT", 15439.47},  // A-11 x 4567.8912 = 15439.472256
                  {"TotalFundingFT", 15001},  // the smallest of
    });
    expectWorked({
                  {"NumberOfSchDaysTY", 175.375},  // B-1
                  {"SuppAcademicHoursTY", 2345.6789},  // B-2
                  {"FundingSuppAcademicHoursTY", 31565.1},  // B-3: B-2 x 13.4567 = 31565.09725363
                  {"NonAcademicHoursInsDaysTY", 345.6789},  // B-4
                  {"NonAcademicHoursNonInsDaysTY", 45.6789},  // B-5
                  {"TotNonAcademicSuppHoursTY", 391.3578},  // B-6
                  {"FundingNonAcademicSuppHoursTY", 3088.28},  // B-7: B-6 x 7.8912 = 3088.28267136
                  {"TotalFundingonHoursTY", 34653.38},  // B-8
                  {"GrantAwardCapTY", 40000},  // B-9: 40000.321, whole
                  {"DaysOfEnrollmentTY", 2345.6789},  // B-10
                  {"StudentYearsTY", 6.43},  // B-11: B-10 / 365 = 6.4265175342, to 2 places
                  {"ProgramCapTY", 36515.41},  // B-12: B-11 x 5678.9123 = 36515.406089
                  {"TotalFundingTY", 34653.38},  // B-13: the smallest of B-8, B-9 and B-12
    });
}

// The PERS and safety personnel worksheet: the salaries, rates and their
// differences as they come; the total adjustment to a whole number as
// its caption says, the working adjustment as computed.
TEST_F(WorkedFiguresTest, PersAndSafetyPersonnel) {
    param({{"PersRate", Variant(0.1234)}, {"PersCurrentRate", Variant(0.0456)}, {"SftyRate", Variant(0.1567)}});
    insert("DistrictLimitK12", {{"TotalSalariesEmployeesPERS", Variant(1234567.891)},
                                {"PositionsSupportedFederalFund", Variant(12345.678)},
                                {"PositionsSupportedFund", Variant(2345.6789)},
                                {"PositionsSupportedExtenOfEmployer", Variant(3456.7891)},
                                {"TotalSalariesSchoolSafetyPersonnel", Variant(234567.891)},
                                {"PositionsSupportedFederalFund1", Variant(1234.567)},
                                {"PositionsSupportedFund1", Variant(345.6789)},
                                {"PositionsSupportedExtenOfEmployer1", Variant(456.7891)}, {"PERSssp", Variant(0.0345)}});
    worksheet("PersSfty");
    ASSERT_TRUE(calculate("PersSfty")) << server.LastFailure().toStdString();
    expectWorked({
                  {"PersTotSal", 1234567.891},
                  {"PersFedFund", 12345.678},
                  {"PersChildNut", 2345.6789},
                  {"PersTotSalExcl", 3456.7891},
                  {"PersExclusion", 18148.146},  // A-2 + A-3 + A-4
                  {"PersTotAdj", 1216419.745},  // A-1 - A-5
                  {"PersRate", 0.1234},
                  {"PersCurrentRate", 0.0456},
                  {"PersChange", 0.0778},  // A-7 - A-8
                  {"PersAdj", 94637.456161},  // A-9 x A-6
                  {"PersTotPersAdj", 94637},  // 94637.456161, to a whole number as its caption says
                  {"SftyTotSal", 234567.891},
                  {"SftyFedFund", 1234.567},
                  {"SftyChildNut", 345.6789},
                  {"SftyTotSalExcl", 456.7891},
                  {"SftyExclusion", 2037.035},  // A-2 + A-3 + A-4
                  {"SftyTotAdj", 232530.856},  // A-1 - A-5
                  {"SftyRate", 0.1567},
                  {"SftyCurrentRate", 0.0345},
                  {"SftyChange", 0.1222},  // A-7 - A-8
                  {"SftyAdj", 28415.2706032},  // A-9 x A-6
                  {"SftyTotPersAdj", 28415},  // 28415.2706032, to a whole number as its caption says
    });
}

// The beginning teacher salary worksheet: the incentive amounts of the first
// program and its total and the second program's rate (B-4)
// rounded as the worksheet states; B-6 in cents; B-8 to a whole number as its
// caption says; the rates and ADA as they are.
TEST_F(WorkedFiguresTest, BeginningTeacherSalary) {
    param({{"FundRateADA", Variant(12.3456)}, {"InflIncrease", Variant(1.0234)}, {"OptionOneRate", Variant(1100.125)},
           {"COLA", Variant(1.0456)}});
    insert("Preload", {{"PYTotBts2", Variant(1234.5678)}, {"P2ROCPADA", Variant(23.4567)}});
    insertRow("ATT_SD", {{"ELEM_REGSCHL_KINDER", 100.1234}, {"ELEM_REGSCHL_GRADE1TO3", 200.2345},
                         {"ELEM_REGSCHL_GRADE4TO6", 0}, {"ELEM_REGSCHL_GRADE7TO8", 0},
                         {"HIGH_REGSCHL_GRADE9TO12", 300.3456}, {"HIGH_REGSCHL_CONT", 0}, {"ELEM_REGSCHL_OPP", 0},
                         {"HIGH_REGSCHL_OPP", 0}, {"ELEM_REGSCHL_HOME", 0}, {"HIGH_REGSCHL_HOME", 0},
                         {"ELEM_SP_EDU_SP_DAY_CLASS", 0}, {"HIGH_SP_EDU_SP_DAY_CLASS", 0},
                         {"ELEM_SP_EDU_NONPUB_56366", 0}, {"HIGH_SP_EDU_NONPUB_56366", 0},
                         {"ELEM_SP_EDU_NONPUB_56836", 0}, {"HIGH_SP_EDU_NONPUB_56836", 0}, {"ELEM_COMM_DAYSCHL", 0},
                         {"HIGH_COMM_DAYSCHL", 0}, {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", 0},
                         {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", 0}, {"ELEM_EXT_YEAR_NONPUB_56366", 0},
                         {"HIGH_EXT_YEAR_NONPUB_56366", 0}, {"ELEM_EXT_YEAR_NONPUB_56836", 0},
                         {"HIGH_EXT_YEAR_NONPUB_56836", 0}, {"ELEM_REG_OCCU_ADA", 3.1234}, {"HIGH_REG_OCCU_ADA", 1.2345}});
    worksheet("DistBTS");
    ASSERT_TRUE(calculate("DistBTS")) << server.LastFailure().toStdString();
    expectWorked({
                  {"FundRateADA", 12.3456},
                  {"InflIncrease", 1.0234},
                  {"IncFund", 12.63448704},  // A-1 x A-2
                  {"ADAP21", 1234.5678},
                  {"TotDistIncFund", 15598},  // A-3 x A-4 = 15598.130869101312, whole
                  {"RocpP2ADA", 23.4567},
                  {"TotRocpIncFund", 296},  // A-3 x A-6 = 296.363372151168, whole
                  {"TotBts1", 15894},
                  {"OptionOneRate", 1100.125},  // B-1
                  {"PYTotBts2", 1234.5678},  // B-2
                  {"COLA", 1.0456},  // B-3
                  {"IncFund2", 1290.86},  // B-4: B-2 x B-3 = 1290.86409168, to 2 places
                  {"ADAP22", 600.7035},  // B-5
                  {"TotDistIncFund2", 775424.12},  // B-6: B-4 x B-5 = 775424.12001
                  {"RocpP2ADA2", 4.3579},  // B-7
                  {"TotRocpIncFund2", 5625},  // B-8: B-4 x B-7 = 5625.438794, to a whole number as its caption says
                  {"TotBts2", 781049.12},  // B-9
                  {"TotBTS", 796943.12},  // C-1
    });
}

// The county office funds transfer: the base revenue limit A-1 in cents;
// the amount per ADA and the transfers (A-9, B-2, C-3, D-1) rounded as
// the worksheet states, each after adding 0.000001; the ADA, the COLA and the
// reduction and revenue limit per ADA as computed.
TEST_F(WorkedFiguresTest, FundsTransfer) {
    param({{"InflIncrease", Variant(118.5432)}, {"COLA", Variant(1.0234)}});
    insert("Preload", {{"PYBaseRevLtADA", Variant(4718.2233)}, {"PYTotAda", Variant(12.3456)}});
    insert("BrlSdRlada", {{"AnnNonPubADA", Variant(1.1234)}, {"AnnCommADA", Variant(2.2345)},
                          {"P2CtySpEdADA", Variant(3.3456)}, {"CountyOfficeSplClass", Variant(0.4567)},
                          {"P2CtyCommADA", Variant(4.5678)}, {"AnnCtyNpsLci", Variant(5.6789)},
                          {"AnnCtyNpsLciExt", Variant(0.7891)}, {"ElemAda", Variant(0.0)}, {"HighADA", Variant(0.0)},
                          {"RegChartADA", Variant(1000.1234)}});
    worksheet("FundsTr");
    ASSERT_TRUE(calculate("FundsTr")) << server.LastFailure().toStdString();
    expectWorked({
                  {"TotBaseRevLt", 4837363.36},  // 1,000.1234 ADA x 4836.7665 = 4837363.3569861
                  {"TotADA", 1018.3194},  // the ten ADA lines
                  {"TotAmtPerADA", 4750.34},  // A-1 / A-2 + 0.000001 = 4750.3399827385, to 2 places
                  {"PYTotADA", 12.3456},
                  {"TrCOLA", 1.0234},
                  {"TotRedADA", 12.63448704},  // A-4 x A-5
                  {"RevLtPerADA", 4737.70551296},  // A-3 - A-6
                  {"SpEdADA", 3.3456},
                  {"TotSpEdTrans", 15850},  // A-7 x A-8 + 0.000001 = 15850.467565158976, whole
                  {"NpsLciADA", 5.6789},  // B-1
                  {"TotNpsLciTrans", 26905},  // B-2: B-1 x A-7 + 0.000001 = 26904.955838548544, whole
                  {"BaseRevLt", 4836.7665},  // C-1
                  {"CommSchlAda", 4.5678},  // C-2
                  {"TotCommSchlTrans", 22093},  // C-3: C-1 x C-2 + 0.000001 = 22093.3820197, whole
                  {"TotCoeTrans", 64848},  // D-1: the three transfers + 0.000001, whole
    });
}

// The district's revenue limit adjustment, one-time adjustment, basic aid
// guarantee and revenue limit calculation worksheets over one set of stored
// sources: the adjustments and guarantee priced on ADA (Adjustment,
// ProOneTimeAdj, B-6) in cents, every copy, difference, sum and choice as it
// comes.
TEST_F(WorkedFiguresTest, RevenueLimitAdjustmentsAndCalculation) {
    param({{"ProOneTimeFactor", Variant(0.9123)}, {"PriorYearBaseADA", Variant(120.125)},
           {"PriorYearGrowthFunding", Variant(2400.375)}, {"InflIncrease", Variant(118.5432)}});
    insert("Preload", {{"PYBaseRevLtADA", Variant(4718.2233)}});
    insert("DistrictLimitK12", {{"OtherRevenueLimitAdjustment", Variant(4800.1234)},
                                {"InterdistrictAttendanceAgreementsGainOrLoss", Variant(100.125)},
                                {"Amount", Variant(-50.0625)}, {"UnemploymentInsurance", Variant(1500.125)}});
    insert("DistRevLt", {{"TotRevLt", Variant(5641069.4194)}, {"LongDayYrPen", Variant(12.3456)},
                         {"BasicAidGuarant", Variant(700000.125)}});
    insert("BrlSdRlada", {{"TotP2ADA", Variant(61.5929)}, {"AnnNonPubADA", Variant(1.1602)},
                          {"ElemAda", Variant(20.1234)}, {"HighADA", Variant(30.4321)},
                          {"RegChartADA", Variant(5057.8157)}, {"ADABgEhs", Variant(8.1235)},
                          {"ADABgURes", Variant(10.2347)}, {"ADABgCounty", Variant(15.5555)}});
    insert("DistLoRev", {{"TotLocRev", Variant(400.375)}});
    insert("RevCalc", {{"PYBaseRevLtADA", Variant(4718.2233)}, {"BasicTot", Variant(5643469.5444)}});

    worksheet("RevLtAdj");
    ASSERT_TRUE(calculate("RevLtAdj")) << server.LastFailure().toStdString();
    expectWorked({
                  {"GainLoss", 100.125},
                  {"AdjAmt", -50.0625},
                  {"OtherAdj", 4800.1234},
                  {"Total", 4850.1859},
    });
    worksheet("OneTime");
    ASSERT_TRUE(calculate("OneTime")) << server.LastFailure().toStdString();
    expectWorked({
                  {"K12P1BaseRevLt", 4718.2233},
                  {"AmtPerAda", 12.3456},
                  {"BaseRevLtAdj", 4705.8777},  // the base revenue limit per ADA less the amount per ADA
                  {"BaseRevLtType", 4800.1234},
                  {"TotAdjADA", 94.2457},  // the other adjustment less that
                  {"RegRevLtADA", 61.5929},
                  {"AnnNonpubADA", 1.1602},
                  {"SmElemHigh", 50.5555},
                  {"TotADAUseOneTime", 113.3086},
                  {"Adjustment", 10678.85},  // 94.2457 x 113.3086 = 10678.84832302
                  {"ProOneTimeFactor", 0.9123},
                  {"ProOneTimeAdj", 9742.31},  // 10678.85 x 0.9123 = 9742.314855
    });
    worksheet("BAidGAdj");
    ASSERT_TRUE(calculate("BAidGAdj")) << server.LastFailure().toStdString();
    expectWorked({
                  {"TotLocRev", 400.375},
                  {"TotStAidPort", 5643069.1694},  // 5,643,469.5444 - A-1
                  {"TotalADA", 5057.8157},  // B-1
                  {"ElemHigh", 8.1235},  // B-2
                  {"UnifNonRes", 25.7902},  // B-3
                  {"TotBaAidADA", 5091.7294},  // B-4
                  {"BasicAidFactor", 120.125},  // B-5
                  {"BaAidGuarantee", 611643.99},  // B-6: B-4 x B-5 = 611643.994175
                  {"BAMinGuarantee", 2400.375},  // B-7
                  {"AllowAdjust", 611643.99},  // B-8: the greater of B-6 and B-7
                  {"BAGuarantee", 700000.125},  // B-9
                  {"IBAGuarantAdj", 88356.135},  // B-10: B-9 - B-8
                  {"TotBAGAdj", 88356.135},  // C-1: B-10, A-2 being above B-8
    });
    // A minimum guarantee above the ADA's: B-8 is the minimum.
    conn.execute("UPDATE Param SET PriorYearGrowthFunding = 700000.375");
    ASSERT_TRUE(calculate("BAidGAdj")) << server.LastFailure().toStdString();
    expectWorked({{"BAMinGuarantee", 700000.375}, {"AllowAdjust", 700000.375}, {"IBAGuarantAdj", -0.25},
                  {"TotBAGAdj", -0.25}});
    worksheet("RevCalc");
    rows->setValue("ChartGenEntit", Variant(2400.125));
    rows->setValue("ActUnEmpExp", Variant(300.0625));
    ASSERT_TRUE(calculate("RevCalc")) << server.LastFailure().toStdString();
    expectWorked({
                  {"TotRevLmt", 5641069.4194},
                  {"BasicTot", 5643469.5444},  // A-1 + A-2 (2,400.125)
                  {"PYBaseRevLtADA", 4718.2233},  // B-1
                  {"InflIncrease", 118.5432},  // B-2
                  {"TotBaseRevLt", 4836.7665},  // B-3: B-1 + B-2
                  {"ClassSizePen", 0},  // C-1
                  {"TotClassSizeAdj", 0},  // C-2
                  {"UnEmpIns", 1500.125},  // D-1
                  {"TotUnEmpRev", 1800.1875},  // D-3: D-1 + D-2 (300.0625)
    });
}

// The charter revenue limit adjustment: the ADA lines and the funding
// determination as they are, the adjustment in cents.
TEST_F(WorkedFiguresTest, CharterRevenueLimitAdjustment) {
    constexpr int charter = 9900013;
    param({{"FundApproState", Variant(0.7125)}, {"StatewideAverageRevenueLimitGrowth", Variant(5123.4567)},
           {"InflIncrease", Variant(118.5432)}});
    insert("Preload", {{"PYBaseRevLtADA", Variant(4718.2233)}});
    insert("Preload", {{"School_ID", Variant(charter)}, {"ADAResCHD", Variant(12.3456)}, {"ADANResCHD", Variant(4.5678)}});
    insert("CharterRevenueLimitK12", {{"School_ID", Variant(charter)}, {"TotalNonResidentADA", Variant(100.1234)},
                                      {"NonResidentClassrommBasedADA", Variant(40.5678)}});
    conn.execute("DELETE FROM CharterRevenueAdj");
    insert("CharterRevenueAdj", {{"School_ID", Variant(charter)}});
    rows = std::make_unique<db::Recordset>();
    rows->open(QStringLiteral("SELECT * FROM CharterRevenueAdj"), conn);
    rows->moveFirst();
    ASSERT_TRUE(calculate("CharterRevenueAdj")) << server.LastFailure().toStdString();
    expectWorked({
                  {"BaseYrRes", 12.3456},
                  {"BaseYrNRes", 4.5678},
                  {"TotalNonResidentADA", 100.1234},
                  {"NonResidentClassrommBasedADA", 40.5678},
                  {"TotNResADA", 59.5556},  // A-3 - A-4
                  {"FundApproveByState", 0.7125},
                  {"TotAdjAda", 42.433365},  // A-5 x A-6
                  {"TotADA", 101.988965},  // A-5 + A-7
                  {"BaseRevLt", 4836.7665},  // 4,718.2233 + 118.5432
                  {"EstStAvg", 5123.4567},
                  {"TotrevLtAdj", 493296.81},  // A-9 x A-8 = 493296.8092816725
    });
}

// The local revenue, GATE and meals worksheets: the tax totals and the ADA
// as they come; the GATE amounts in cents and the funding the greatest of
// them; the meals amount per pupil to four places as the worksheet rounds it
// and the meals line to a whole number as its caption says.
TEST_F(WorkedFiguresTest, LocalRevenueGateAndMeals) {
    // Two districts' tax rows naming the district as district of residence.
    for (const auto& [enteredBy, total] : {std::pair{kDistrict, 1234.5678}, std::pair{99202, 100.125}})
        insert("Tax", {{"School_District_ID", Variant(enteredBy)}, {"Res_County_ID", Variant(kCounty)},
                       {"Res_School_District_ID", Variant(kDistrict)}, {"TaxType", Variant(1)},
                       {"Total", Variant(total)}});
    insert("TaxMisc", {{"Res_County_ID", Variant(kCounty)}, {"Res_School_District_ID", Variant(kDistrict)},
                       {"Total", Variant(55.0625)}});
    insert("DistrictLimitK12", {{"CommunityRedevelopmentFund", Variant(77.1234)},
                                {"PupilParticipationMealsForNeedy", Variant(12345.125)}});
    worksheet("DistLoRev");
    ASSERT_TRUE(calculate("DistLoRev")) << server.LastFailure().toStdString();
    expectWorked({
                  {"LoPropTax", 1334.6928},
                  {"MiscFund", 55.0625},
                  {"CommReFund", 77.1234},
                  {"LocSubTotal", 1466.8787},
                  {"ChartBg", 0},
                  {"ChartBgUR", 0},
                  {"ChartBgUNR", 0},
                  {"ChartBgC", 0},
                  {"Total", 0},
                  {"TotLocRev", 1466.8787},  // A-4 less the charter lines
    });
    param({{"GATEStateWidePerADAAmt", Variant(10.9876)}, {"GATEMinFundGuarantee", Variant(20000.125)},
           {"MealsFactor", Variant(1.0456)}});
    insert("Preload", {{"GATE1999_00PerADA", Variant(12.3456)}, {"GATE_PYP2ADA_District", Variant(1000.1234)},
                       {"GATE_PYP2ADA_Charter", Variant(200.5678)}, {"PyAmtMeal", Variant(0.2345)}});
    worksheet("GateProcess");
    ASSERT_TRUE(calculate("GateProcess")) << server.LastFailure().toStdString();
    expectWorked({
                  {"PerADAAmt1999_00", 12.3456},
                  {"PYP2ADA_District", 1000.1234},
                  {"PYP2ADA_Charter", 200.5678},
                  {"TotalPYP2ADA", 1200.6912},
                  {"PerADAAmt1999_00_times_TotalPYP2ADA", 14823.25},  // A-1 x A-4 = 14823.25327872
                  {"StateWidePerADAAmt", 10.9876},
                  {"TotalPYP2ADA_times_StateWidePerADAAmt", 13192.71},  // A-4 x A-6 = 13192.71462912
                  {"MinFundGuarantee", 20000.125},
                  {"DistFunding", 20000.125},  // under 1,500 ADA the greatest of
    });
    worksheet("DistMeals");
    ASSERT_TRUE(calculate("DistMeals")) << server.LastFailure().toStdString();
    expectWorked({
                  {"PyAmtMeal", 0.2345},
                  {"MealsFactor", 1.0456},
                  {"AmtPupil", 0.2452},  // A-1 x A-2 = 0.2451932, to 4 places
                  {"PupilPart", 12345.125},
                  {"MealsNedy", 3027},  // A-3 x A-4 = 3027.02465, to a whole number as its caption says
    });
}

}  // namespace
}  // namespace pd::test
