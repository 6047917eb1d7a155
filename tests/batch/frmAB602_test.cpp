// The AB 602 window offscreen as the demo SELPA's user: the inputs stored in
// their columns, the formulas of the cell map computed in line order, the
// boxes filled from the stored row on reopening, and the A-8 rule.

#include "TestSupport.h"
#include "batch/BusyQuestion.h"

#include "batch/frmAB602.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace pd;
using namespace pd::test;

namespace {

class frmAB602Test : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        openProgramSession(dir.path(), true);
        clsGlobalParam& g = gParam();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.CountyID = 99;
        g.DistrictID = 99301;
        g.SchoolId = 0;
        g.LogonUserGroup = 5;
        g.formname = QStringLiteral("ATT_SD");
    }
    void TearDown() override {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }
    double column(const char* c) {
        return gAdoUtil()
            .Conn()
            .scalar(QStringLiteral("SELECT %1 FROM AB602 WHERE SCHOOL_DISTRICT_ID = 99301").arg(QLatin1String(c)))
            .toDouble();
    }
    TempDir dir;
};

TEST_F(frmAB602Test, StartStoresInputsAndComputesFormulasAndReopeningShowsThem) {
    {
        frmAB602 w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("AB602 Reporting"));
        EXPECT_EQ(w.dcoSelpa->currentText(), QStringLiteral("Demo County SELPA"));
        ASSERT_EQ(w.STab->count(), 3);
        const double values[16] = {100, 20, 5, 1.5, 126.5, 1000, 2000, 300, 0.95, 1, 1, 1, 1, 1, 1, 0.5};
        for (int i = 0; i < 16; ++i) w.txtA[i]->setText(QString::number(values[i]));
        w.cmdStart_Click();
        EXPECT_TRUE(frmStatus::lastShown() &&
                    frmStatus::lastShown()->txtStatus->toPlainText().contains("Operation Completed."));
    }
    EXPECT_DOUBLE_EQ(column("A27"), 126.5);
    EXPECT_DOUBLE_EQ(column("A14"), 1000);   // box A-6
    EXPECT_DOUBLE_EQ(column("A13"), 2000);   // box A-7
    EXPECT_DOUBLE_EQ(column("A74"), 0.5);
    EXPECT_DOUBLE_EQ(column("A16"), 3300);
    // Only lines whose caption names their arithmetic are computed: the prior
    // year ADA has no formula and stays empty.
    EXPECT_TRUE(gAdoUtil().Conn().scalar("SELECT A28 FROM AB602 WHERE SCHOOL_DISTRICT_ID = 99301").isNull());
    // The session context is left as it was.
    EXPECT_EQ(gParam().formname, QStringLiteral("ATT_SD"));

    // Reopened, the boxes show the stored inputs; a second Start keeps them.
    frmAB602 again;
    EXPECT_EQ(again.txtA[5]->text(), QStringLiteral("1,000.00"));
    again.cmdStart_Click();
    EXPECT_DOUBLE_EQ(column("A14"), 1000);
    EXPECT_DOUBLE_EQ(column("A27"), 126.5);
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT count(*) FROM AB602").toLong(), 1);
}

// Filled from the stored row, every box shows what it holds and a Start
// without typing writes back exactly what was stored: proration factors with
// more decimals than two, and the ADA sum, which the row keeps for the four
// ADA boxes together: A-1 shows it, what is typed into the others adds to it,
// and the total A-5 shows the sum.
TEST_F(frmAB602Test, ReopenedBoxesShowTheStoredValuesInFullAndWriteThemBackExactly) {
    const double ada[4] = {1000.125, 200.5, 30, -5};   // 1,225.625
    {
        frmAB602 w;
        for (int i = 0; i < 4; ++i) w.txtA[i]->setText(QString::number(ada[i], 'f', 3));
        w.txtA[8]->setText(QStringLiteral("0.987654"));
        w.txtA[9]->setText(QStringLiteral("1.0123456789"));
        w.txtA[5]->setText(QStringLiteral("(1,250.5)"));
        w.cmdStart_Click();
    }
    const double sum = ada[0] + ada[1] + ada[2] + ada[3];
    EXPECT_EQ(column("A18"), 0.987654);
    EXPECT_EQ(column("A25"), 1.0123456789);
    EXPECT_EQ(column("A27"), sum);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        frmAB602 again;
        EXPECT_EQ(again.txtA[8]->text(), QStringLiteral("0.987654"));
        EXPECT_EQ(again.txtA[9]->text(), QStringLiteral("1.0123456789"));
        EXPECT_EQ(again.txtA[5]->text(), QStringLiteral("(1,250.50)"));
        EXPECT_EQ(again.txtA[10]->text(), QStringLiteral("0.00"));
        // The four ADA boxes add up to the stored sum as they show.
        EXPECT_EQ(again.txtA[0]->text(), QStringLiteral("1,225.625"));
        for (int i = 1; i < 4; ++i) EXPECT_EQ(again.txtA[i]->text(), QStringLiteral("0.00")) << i;
        EXPECT_EQ(again.txtA[4]->text(), QStringLiteral("1,225.625"));   // A-5, the total
        ui::MsgBoxScript::clear();
        again.cmdStart_Click();
        EXPECT_EQ(column("A18"), 0.987654);
        EXPECT_EQ(column("A25"), 1.0123456789);
        EXPECT_EQ(column("A14"), -1250.5);
        EXPECT_EQ(column("A27"), sum);
    }
    // A value finer than the box shows is written back as it is stored.
    gAdoUtil().Conn().execute("UPDATE AB602 SET A74 = 1.0 / 3 WHERE SCHOOL_DISTRICT_ID = 99301");
    {
        frmAB602 finer;
        EXPECT_EQ(finer.txtA[15]->text(), QStringLiteral("0.3333333333"));
        finer.cmdStart_Click();
    }
    EXPECT_EQ(column("A74"), 1.0 / 3);
    // Typing into one ADA box adds it to the stored sum that A-1 shows.
    {
        frmAB602 typed;
        typed.txtA[1]->setText(QStringLiteral("200.75"));
        EXPECT_EQ(typed.txtA[4]->text(), QStringLiteral("1,426.375")) << "the total A-5 follows the four boxes";
        typed.txtA[8]->setText(QStringLiteral("0.5"));
        typed.cmdStart_Click();
    }
    EXPECT_EQ(column("A27"), sum + 200.75);
    EXPECT_EQ(column("A18"), 0.5);
    EXPECT_EQ(column("A25"), 1.0123456789);
    // Replacing the sum in A-1 makes A27 what the four boxes show.
    frmAB602 replaced;
    EXPECT_EQ(replaced.txtA[0]->text(), QStringLiteral("1,426.375"));
    replaced.txtA[0]->setText(QStringLiteral("10.25"));
    replaced.cmdStart_Click();
    EXPECT_EQ(column("A27"), 10.25);
}

TEST_F(frmAB602Test, ExcessEerafBoxNeedsTheCountyExceptionAndAnEmptyListRefuses) {
    {
        frmAB602 w;
        EXPECT_FALSE(w.txtA[7]->isEnabled());
    }
    gAdoUtil().Conn().execute("UPDATE OVM_LEAS SET ExceptionERAF = -1 WHERE SCHOOL_DISTRICT_ID = 10991");
    {
        frmAB602 w;
        EXPECT_TRUE(w.txtA[7]->isEnabled());
    }
    gParam().DistrictID = 99201;   // not a SELPA AU
    frmAB602 w;
    EXPECT_EQ(w.dcoSelpa->count(), 0);
    ui::MsgBoxScript::push(ui::Answer::OK);
    w.cmdStart_Click();
    ASSERT_FALSE(ui::MsgBoxScript::shown().empty());
    EXPECT_EQ(ui::MsgBoxScript::shown().back().text, QStringLiteral("Select a SELPA AU"));
}

}  // namespace

TEST_F(frmAB602Test, BoxesAreReadWholeAsTheyShowTheirNumbersOrTheRunIsRefused) {
    frmAB602 w;
    for (int i = 0; i < 16; ++i) w.txtA[i]->setText(QStringLiteral("1.00"));
    // A text that is not wholly a number refuses the run, naming the box and
    // what it takes; a separator counts only between groups of three.
    for (const char* text : {"1,000x", "12,50", "1.2.3"}) {
        w.txtA[5]->setText(QString::fromLatin1(text));
        ui::MsgBoxScript::clear();
        w.cmdStart_Click();
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text,
                  QStringLiteral("A-6 K-12 Part B, Federal IDEA, PL 94-142, Local Assistance Grants: \"%1\" is not a "
                                 "number. The box takes a number with \".\" as its decimal point and \",\" only "
                                 "between groups of three digits before it (1,234,567.50). Nothing was computed.")
                      .arg(QString::fromLatin1(text)));
        EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT count(*) FROM AB602").toLong(), 0);
    }
    // As the boxes show them: grouping, parentheses for a negative; empty is 0.
    w.txtA[5]->setText(QStringLiteral("1,250,000.00"));
    w.txtA[6]->setText(QStringLiteral("(2,000.50)"));
    w.txtA[15]->setText(QString());
    ui::MsgBoxScript::clear();
    w.cmdStart_Click();
    EXPECT_DOUBLE_EQ(column("A14"), 1250000);   // box A-6
    EXPECT_DOUBLE_EQ(column("A13"), -2000.5);   // box A-7
    EXPECT_DOUBLE_EQ(column("A74"), 0);         // box A-16
}

// Another program holds the database's write lock: the SELPA's computation
// asks whether to try again. Cancel keeps the stored row and says so in the
// log; Retry once the other program is done computes and stores it.
TEST_F(frmAB602Test, ABusyDatabaseAsksToTryAgainAndCancelKeepsTheStoredRow) {
    frmAB602 w;
    for (int i = 0; i < 16; ++i) w.txtA[i]->setText(QStringLiteral("2.00"));
    OtherWriter other(gAdoUtil().Conn().filePath());
    ASSERT_TRUE(other.holding());
    gAdoUtil().OpenConn();   // with the short busy timeout

    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    w.cmdStart_Click();
    EXPECT_TRUE(onlyBusyQuestionsShown(1)) << shownBoxTexts().join(" | ").toStdString();
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT count(*) FROM AB602").toLong(), 0);
    ASSERT_TRUE(frmStatus::lastShown());
    const QString log = frmStatus::lastShown()->txtStatus->toPlainText();
    EXPECT_TRUE(log.contains("not computed, the stored row was kept. The database is in use by another program."))
        << log.toStdString();
    EXPECT_TRUE(w.isEnabled());

    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) { other.release(); });
    ui::MsgBoxScript::push(ui::Answer::Retry);
    w.cmdStart_Click();
    EXPECT_TRUE(onlyBusyQuestionsShown(1)) << shownBoxTexts().join(" | ").toStdString();
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT count(*) FROM AB602").toLong(), 1);
    EXPECT_DOUBLE_EQ(column("A14"), 2);   // box A-6
    EXPECT_FALSE(frmStatus::lastShown()->txtStatus->toPlainText().contains("not computed"));
}

// A full disk asks the full-disk question; Cancel keeps the stored row and the
// log names the full disk, not another program.
TEST_F(frmAB602Test, AFullDiskIsNamedInTheLogAfterCancel) {
    frmAB602 w;
    for (int i = 0; i < 16; ++i) w.txtA[i]->setText(QStringLiteral("2.00"));
    test::FullDisk full(gAdoUtil().Conn(), QStringLiteral("AB602"));
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    w.cmdStart_Click();
    EXPECT_TRUE(shownBoxTexts().join(" | ").contains(kDatabaseFullQuestion)) << shownBoxTexts().join(" | ").toStdString();
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT count(*) FROM AB602").toLong(), 0);
    ASSERT_TRUE(frmStatus::lastShown());
    const QString log = frmStatus::lastShown()->txtStatus->toPlainText();
    EXPECT_TRUE(log.contains("not computed, the stored row was kept. The database or disk is full.")) << log.toStdString();
    EXPECT_FALSE(log.contains("in use by another program")) << log.toStdString();
}
