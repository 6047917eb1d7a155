// The handicapped persons ROC/P window on the demo high school district with
// the build's server libraries, driven as a user drives it: the expenditure
// boxes by period, Save with the totals, Check/Save with the Annual rules,
// the status row, Cancel, Delete and the printed form.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/CertKeys.h"
#include "forms/rocp_handicapped/RocpHandicapped.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Handling one event can post further ones, so several rounds are run before a test looks at the
// window.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The fixture owns the window, and box() reads from whichever one is current, so open() has to
// come first. The session lives in the global parameters and must be set before the window is
// opened.
class RocpHandicappedWindowTest : public test::ProgramFolderTest {
protected:
    // The base class comes first because useForm takes its folder as the base path. If the
    // component status fails, the fatal assertion ends the set-up and the test body is not run.
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        useForm(3);
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 3));
        report::setPrinterInstalledOverride(0);
        // The hook captures the fixture, so TearDown has to remove it before the fixture goes
        // away.
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
    }

    // The window is destroyed first, while the hooks, the library folder and the base fixture's
    // folder are still in place.
    void TearDown() override {
        window.reset();
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }

    // Sets the session for one period and opens nothing; a window already open is not rebuilt.
    // Periods 3 and 2 read Annual and P-2, any other P-1, and this text becomes part of the window
    // title.
    void useForm(int period) {
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = 99202;
        g.SchoolId = 0;
        g.UserGroup = 3;
        g.CountyName = "Demo County";
        g.DistrictName = "Ridgecrest Union High School District";
        g.DistrictType = "HIGH";
        g.formname = "SE_SDCOE_ROCPH";
        g.FormNo = 23;
        g.FormDisplayName = "ROC/P for Handicapped Persons";
        g.FormDisplayTitle = "Special Education ROC/P Program for Handicapped Persons";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 3 ? "Annual" : period == 2 ? "P-2" : "P-1";
    }

    // The new window is built before the assignment destroys the old one. A reference from an
    // earlier call is dead after the next.
    frmSE_SDCOE_ROCPH& open() {
        window = std::make_unique<frmSE_SDCOE_ROCPH>();
        window->show();
        pump();
        return *window;
    }

    ui::NumericBox* box(const QString& column) {
        return qobject_cast<ui::NumericBox*>(window->ctlSE_SDCOE_ROCPH_11->box(column));
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    // Reads from the row of the session's current period. A column name cannot be bound as a
    // parameter, so it is joined into the text; pass literal column names only.
    Variant stored(const QString& column) {
        return conn().scalar("SELECT " + column + " FROM SE_SDCOE_ROCPH WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = "
                                                  "99202 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                             {Variant(gParam().ReportPeriod)});
    }
    // Counts the district's rows over all years and periods, so zero also shows that nothing was
    // written under another period.
    long rowCount() {
        return conn().scalar("SELECT COUNT(*) FROM SE_SDCOE_ROCPH WHERE SCHOOL_DISTRICT_ID = 99202").toLong();
    }
    // "certificate|records|errors|warnings|checked?" of the status row.
    QString status() {
        // The result "none" means there is no status row, while "||||" means the row exists with
        // all five parts empty.
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 23 AND SCHOOL_DISTRICT_ID = 99202 AND PERIOD_ID = ?",
                conn(), {Variant(gParam().ReportPeriod)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        return parts.join('|');
    }
    // Gives the certificate number expected in the status row and on the printout. Each call also
    // checks that the stored key equals the one recomputed from the row, so a save that leaves an
    // outdated key fails here.
    std::int32_t groupKey() {
        db::Recordset rs;
        rs.open("SELECT * FROM SE_SDCOE_ROCPH WHERE SCHOOL_DISTRICT_ID = 99202 AND PERIOD_ID = ?", conn(),
                {Variant(gParam().ReportPeriod)});
        rs.disconnect();
        // The stored key is read before setKeys writes the recomputed one into the same field;
        // read afterwards, the comparison would prove nothing.
        const QString stored = vb::strOrEmpty(rs.value("CERT_KEY"));
        certkey::setKeys("SE_SDCOE_ROCPH", rs, true);
        EXPECT_EQ(stored, vb::strOrEmpty(rs.value("CERT_KEY")));
        return certkey::crc(stored);
    }

    std::unique_ptr<frmSE_SDCOE_ROCPH> window;
    int findingsShown = 0;
};

TEST_F(RocpHandicappedWindowTest, ExpenditureBoxesOpenInAnnualOnlyAndTotalsNever) {
    struct Case {
        int period;
        bool expOpen;
    };
    // Each period needs its session set and a new window opened, in that order. The ADA boxes are
    // open in all three, the expenditure boxes in period 3 only.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.period);
        useForm(c.period);
        open();
        EXPECT_EQ(window->ctlTabCombo1->pageCount(), 1);
        for (const char* col : {"ADA_HADICAPPED_PERSONS", "ADA_DEAF_PERSONS", "ADA_ORTHO_HANDICAP"})
            EXPECT_TRUE(box(col)->isEnabled()) << col;
        for (const char* col : {"EXP_HADICAPPED_PERSONS", "EXP_DEAF_PERSONS", "EXP_ORTHO_HANDICAP"})
            EXPECT_EQ(box(col)->isEnabled(), c.expOpen) << col;
        // The totals are worked out from the other boxes, so the user cannot type into them in any
        // period.
        EXPECT_FALSE(box("ADA_TOT")->isEnabled());
        EXPECT_FALSE(box("EXP_TOT")->isEnabled());
        // The order of the columns counts too: the total follows the three values it sums.
        EXPECT_EQ(window->ctlSE_SDCOE_ROCPH_11->columns().mid(0, 4),
                  QStringList({"ADA_HADICAPPED_PERSONS", "ADA_DEAF_PERSONS", "ADA_ORTHO_HANDICAP", "ADA_TOT"}));
    }
    // Help: the county office's topic, or the districts'.
    gParam().UserGroup = 2;
    // The topic is read from the declaration at the time of the call, so changing the group is
    // enough and no window has to be reopened.
    EXPECT_EQ(frmSE_SDCOE_ROCPH::declaration().helpTopics, std::vector<std::int32_t>{136});
    gParam().UserGroup = 5;
    EXPECT_EQ(frmSE_SDCOE_ROCPH::declaration().helpTopics, std::vector<std::int32_t>{92});
}

// SetUp leaves the session in period 3, the only one in which the expenditure boxes can be filled.
// The steps depend on each other, from the first save to the last delete.
TEST_F(RocpHandicappedWindowTest, AnnualSaveCheckPrintCancelAndDelete) {
    frmSE_SDCOE_ROCPH& w = open();
    EXPECT_EQ(w.windowTitle(), "ROC/P for Handicapped Persons \\ FY2002-03 \\ Annual \\ Demo County \\ Ridgecrest "
                               "Union High School District");
    // Opening the window writes no row; the page only shows zeros until the first Save.
    EXPECT_EQ(rowCount(), 0);
    EXPECT_DOUBLE_EQ(box("ADA_DEAF_PERSONS")->value(), 0);

    // A-2 with expenditures and no ADA: Save stores the totals; Check/Save lists the rule.
    box("ADA_HADICAPPED_PERSONS")->setValue(1.5);
    box("EXP_HADICAPPED_PERSONS")->setValue(1200);
    // This amount has no ADA beside it, which breaks the rule for line A-2. The totals become 1.5
    // and 1200 + 500 = 1700.
    box("EXP_DEAF_PERSONS")->setValue(500);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(stored("SCHOOL_ID").toLong(), 0);
    EXPECT_DOUBLE_EQ(stored("ADA_TOT").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(stored("EXP_TOT").toDouble(), 1700);
    EXPECT_DOUBLE_EQ(box("EXP_TOT")->value(), 1700);
    // The last part is empty because Save stores the row and its counts without running the check.
    EXPECT_EQ(status(), QString::number(groupKey()) + "|1|0|0|");

    // The call succeeds although the check finds an error: the data is saved and the finding is
    // reported separately.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    db::Recordset log;
    log.open("SELECT Field_Name, Line_Name, Error_Msg FROM Error_LOG WHERE Table_Name = 'SE_SDCOE_ROCPH'", conn());
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.value("Line_Name").toString(), "A-2");
    EXPECT_EQ(log.value("Error_Msg").toString(),
              "Line A-2 ADA must be greater than 0 if line A-2 Expenditures are greater than 0 ");
    // The key is worked out anew from the row as it now stands, since every save may change it.
    EXPECT_EQ(status(), QString::number(groupKey()) + "|1|1|0|checked");

    // Corrected: a clean check; a plain Save keeps the check's counts.
    box("ADA_DEAF_PERSONS")->setValue(0.75);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    // The message appears when the check finds nothing. The added 0.75 meets the A-2 rule and
    // brings the ADA total to 1.5 + 0.75 = 2.25.
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"The data has passed the edit check process"});
    EXPECT_DOUBLE_EQ(stored("ADA_TOT").toDouble(), 2.25);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(status(), QString::number(groupKey()) + "|1|0|0|checked");

    // Print: refused while changed; after Cancel the saved values print.
    box("ADA_ORTHO_HANDICAP")->setValue(9);
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Current record not saved and cannot be printed"});
    // Cancel puts back the stored zero and ends the unsaved state, so the next Print is no longer
    // refused.
    w.Cancel();
    EXPECT_DOUBLE_EQ(box("ADA_ORTHO_HANDICAP")->value(), 0);
    QStringList drawn;
    int pages = 0;
    // The hook writes into locals of this test, so nothing may print after the test body ends;
    // TearDown removes the hook.
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(dir.file("rocph.pdf"));
        drawn = r.layout().drawnTexts(1);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join('\n').toStdString();
    EXPECT_EQ(pages, 1);
    EXPECT_GT(QFile(dir.file("rocph.pdf")).size(), 1000);
    // ADA is drawn with two decimals, expenditures in whole numbers with a thousands separator.
    // The certificate number must match the key recomputed from the stored row.
    for (const QString& t : {QStringLiteral("Deaf Persons"), QStringLiteral("Total (Sum of A-1 through A-3)"),
                             QStringLiteral("2.25"), QStringLiteral("1,700"), QStringLiteral("[E.C. 41881 and 52315]"),
                             "Certificate Number: " + FormatCertKey(groupKey())})
        EXPECT_TRUE(drawn.contains(t)) << t.toStdString();

    // Delete: the row and the status row's certificate go; a second Delete has nothing.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowCount(), 0);
    // The status row is emptied, not removed, and the boxes fall back to zero.
    EXPECT_EQ(status(), "||||");
    EXPECT_DOUBLE_EQ(box("EXP_TOT")->value(), 0);
    ui::MsgBoxScript::clear();
    // No answer is queued this time: with no row left, the refusal is the only message and no
    // confirmation is asked.
    w.Delete();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"No record(s) to delete"});
}

}  // namespace
