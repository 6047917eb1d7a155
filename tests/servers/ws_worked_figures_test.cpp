// Each district, charter and small school worksheet computed on inputs that
// carry digits below the cent on every line, every line checked against the
// figure worked by hand from the worksheet's steps (the working beside each
// expected figure): an amount in cents, a half away from zero; an ADA, count,
// rate or factor as computed; a rounding of the worksheet's own to its digits.
// A line held in the wrong kind moves a figure checked here.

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

class WorkedFiguresTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param",           "Preload",          "DistrictLimitK12", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA",
                "BRL_SD_NSCHS_ADA", "OVM_LEAS",        "ATT_SD"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        ui::MsgBoxScript::clear();
    }
    void TearDown() override {
        ui::MsgBoxScript::clear();
        WorksheetCalcTest::TearDown();
    }

    // Every worked line as the current row holds it, but for the noise of
    // binary arithmetic (a part in 10^13, far below a cent).
    void expectWorked(std::initializer_list<Worked> lines) {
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

}  // namespace
}  // namespace pd::test
