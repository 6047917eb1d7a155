// The NPS/LCI estimate on the demo county, run headless as the county office
// and as the SELPA: the LEAs of the scope, the sums, attendance, revenue
// limit and derived columns of the rows it writes, the stale row it removes,
// the log, the window's progress and the logons without a SELPA.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "forms/nps_lci/NpsLciEstimate.h"
#include "forms/nps_lci/frmNpsLciEstimate.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace pd;

namespace {

class NpsLciEstimateTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        db::Connection& c = conn();
        c.execute("DELETE FROM SeNpsLci");
        c.execute("DELETE FROM FundsTr WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2");
        c.execute("DELETE FROM ATT_SD WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2");
        c.execute("DELETE FROM AttCoeCcSe WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2");
        c.execute("DELETE FROM SeNpsLciEstimateReport");
        // Maple Run: two placements; the county office: one.
        const char* insert = "INSERT INTO SeNpsLci (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, PERIOD_ID, FISCAL_YEAR, "
                             "NpsNpaTypeID, SelpaLocation, Code, LCILicenseNumber, ADA, TuitionCosts, RelatedCosts) "
                             "VALUES (?, 99, 0, 2, 2002, ?, 99, ?, '990000301', ?, ?, ?)";
        c.execute(insert, {Variant(99201), Variant(0), Variant("990000101"), Variant(1.0), Variant(1000.0), Variant(200.0)});
        c.execute(insert, {Variant(99201), Variant(1), Variant("990000201"), Variant(0.5), Variant(500.0), Variant(0.0)});
        c.execute(insert, {Variant(10991), Variant(0), Variant("990000102"), Variant(2.0), Variant(3000.0), Variant(100.0)});
        c.execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                  "ELEM_SP_EDU_NONPUB_56836, HIGH_SP_EDU_NONPUB_56836, ELEM_EXT_YEAR_NONPUB_56836, "
                  "HIGH_EXT_YEAR_NONPUB_56836) VALUES (2002, 2, 99, 99201, 0, 1, 0, 0.5, 0)");
        for (const auto& [district, perAda] : {std::pair{99201, 100.0}, std::pair{10991, 50.0}, std::pair{99202, 30.0}})
            c.execute("INSERT INTO FundsTr (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                      "RevLtPerADA) VALUES (2002, 2, 99, ?, 0, ?)",
                      {Variant(district), Variant(perAda)});
        // An estimate of Willowbend from a run when it still had placements.
        c.execute("INSERT INTO SeNpsLciEstimateReport (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                  "PERIOD_ID, Total) VALUES (99, 99203, 0, 2002, 2, 777)");
    }
    void TearDown() override {
        frmNpsLciEstimate::setHeadlessHook({});
        test::ProgramFolderTest::TearDown();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // "ADA|Tuition|Related|TotAda|RevenueLimit|Deduction|SubTot|Total" of an LEA's row ("none").
    QString estimate(int district) {
        db::Recordset rs;
        rs.open("SELECT * FROM SeNpsLciEstimateReport WHERE SCHOOL_DISTRICT_ID = ? AND PERIOD_ID = 2", conn(),
                {Variant(district)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"ADA", "TuitionCosts", "RelatedCosts", "TotNPSLCIAda", "RevenueLimit", "Deduction",
                              "NPSTuitionCostSubTot", "Total"})
            parts << vb::strOrEmpty(rs.value(c));
        return parts.join('|');
    }

};

TEST_F(NpsLciEstimateTest, CountyOfficeAndSelpaRunOverTheirScope) {
    struct Logon {
        const char* what;
        int group;
        int district;
        const char* region;
    };
    for (const Logon& l : {Logon{"county office", 2, 10991, ""}, Logon{"SELPA", 5, 99301, "9901"}}) {
        SCOPED_TRACE(l.what);
        clsGlobalParam ctx;
        gParam().CopyTo(ctx);
        ctx.LogonUserGroup = l.group;
        ctx.DistrictID = l.district;
        ctx.AURegion = l.region;
        std::vector<nps::EstimateProgress> seen;
        const nps::EstimateRun run = nps::runNpsLciEstimate(conn(), ctx, 0, false,
                                                            [&](const nps::EstimateProgress& p) { seen.push_back(p); });
        ASSERT_TRUE(run.inScope);
        // The county office, the three districts and the SELPA (the ROC/P has no region).
        EXPECT_EQ(run.leas, 5);
        ASSERT_EQ(seen.size(), 5u);
        EXPECT_EQ(seen.front().percent, 18);
        EXPECT_EQ(seen.front().barTwips, 1548);
        EXPECT_EQ(seen.back().percent, 98);
        EXPECT_EQ(seen.back().barTwips, 7748);
        EXPECT_TRUE(run.log.startsWith("NPS/LCI Estimate Calculation.. Date & Time:  "));
        EXPECT_TRUE(run.log.contains("\tLEA - Maple Run Elementary School District\r\n"));
        EXPECT_TRUE(run.log.contains("\tLEA - Demo County SELPA\r\n"));
        EXPECT_TRUE(run.log.endsWith("\r\n\r\nOperation Completed.\r\n"));

        // Maple Run: 1.5 ADA at 100 a unit comes off the tuition.
        EXPECT_EQ(estimate(99201), "1.5|1500|200|1.5|100|150|1350|1550");
        // The county office: the county's revenue limits together; no community
        // school rows count as no NPS/LCI ADA (own office) or the county's sum.
        EXPECT_EQ(estimate(10991), "2|3000|100|0|180|0|3000|3100");
        // Willowbend has no placements any more: its old estimate is gone.
        EXPECT_EQ(estimate(99203), "none");
        EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM SeNpsLciEstimateReport").toLong(), 2);
    }
}

// The deduction is an amount, held in cents as it prints, a half away
// from zero, so the subtotal (A-2 - A-9) is the difference of the printed
// lines: 2.25 ADA at 5,073.78 a unit is 11,416.005, held as 11,416.01.
TEST_F(NpsLciEstimateTest, TheDeductionIsHeldInCentsAsItPrints) {
    conn().execute("UPDATE FundsTr SET RevLtPerADA = 5073.78 WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
    conn().execute("UPDATE ATT_SD SET HIGH_SP_EDU_NONPUB_56836 = 0.75 WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
    conn().execute("UPDATE SeNpsLci SET TuitionCosts = 70651.5 WHERE SCHOOL_DISTRICT_ID = 99201 AND Code = '990000101'");
    clsGlobalParam ctx;
    gParam().CopyTo(ctx);
    ctx.LogonUserGroup = 2;
    ctx.DistrictID = 10991;
    ASSERT_TRUE(nps::runNpsLciEstimate(conn(), ctx, 0, false, {}).inScope);
    EXPECT_EQ(estimate(99201), "1.5|71151.5|200|2.25|5073.78|11416.01|59735.49|59935.49");
}

TEST_F(NpsLciEstimateTest, TheWindowRunsAndLogonsWithoutASelpaGetTheMessage) {
    clsGlobalParam ctx;
    gParam().CopyTo(ctx);
    ctx.LogonUserGroup = 5;
    ctx.DistrictID = 99301;
    ctx.AURegion = "9901";
    frmNpsLciEstimate w;
    w.setGlobeParam(ctx);
    w.show();
    ui::MsgBoxScript::clear();
    w.cmdStart_Click();
    EXPECT_TRUE(test::shownBoxTexts().isEmpty());
    EXPECT_EQ(w.lblBatchName->text(), "Completed");
    EXPECT_EQ(w.lblPercent->text(), "100 %");
    EXPECT_EQ(w.barTwips(), 7750);
    EXPECT_EQ(w.lblStatus->text().isEmpty(), false);
    ASSERT_NE(frmStatus::lastShown(), nullptr);
    EXPECT_EQ(estimate(99201), "1.5|1500|200|1.5|100|150|1350|1550");

    for (int group : {4, 7}) {
        ctx.LogonUserGroup = group;
        ui::MsgBoxScript::clear();
        w.cmdStart_Click();
        EXPECT_EQ(test::shownBoxTexts(), QStringList{nps::kNoSelpaMessage});
    }
}

}  // namespace
