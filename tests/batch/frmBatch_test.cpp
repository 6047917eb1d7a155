// The revenue-limit batch window offscreen: the types by logon group, the
// refusals, a district and a county run with progress and log, Abort, Delete,
// and closing during a run.

#include "TestSupport.h"
#include "batch/BusyQuestion.h"

#include "batch/frmBatch.h"
#include "calculation_server/clsCalculate.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace pd;
using namespace pd::test;

namespace {

// Each test drives a real window against a database of its own in a temporary directory and then
// judges the run by the rows stored, the labels, the log and the boxes shown. The program's
// globals supply the session and the logged-on user, so a test changes them before it builds the
// window. Answers to questions are queued in the box script before the click that raises the
// question, because the click returns only when the run is over. The calculation is handed to the
// window as a function, which lets a test count the steps or act in the middle of one.
class frmBatchTest : public ::testing::Test {
protected:
    // The session is opened before the parameters are set, and the tests start from group 2 and
    // district 10991. A test that needs a district user overrides both before creating its window.
    void SetUp() override {
        ui::MsgBoxScript::clear();
        openProgramSession(dir.path(), true);
        clsGlobalParam& g = gParam();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.CountyID = 99;
        g.DistrictID = 10991;
        g.LogonUserGroup = 2;
        path = dir.path() + QStringLiteral("/Data/OVMLEA.db");
    }
    // The box script and the two globals outlive a fixture object, so they are dropped here to
    // keep one test's answers and session out of the next.
    void TearDown() override {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }
    // Gives the window the real calculation. The connection string is captured by value because
    // the function is called long after this method has returned. A new calculator is made for
    // each call, so steps can share results only through the database.
    void useServer(frmBatch& w) {
        const QString cs = connectionStringFor(path);
        w.setCalculator([cs](const QString& t, db::Recordset& rows, const srv::ParamCollection* p) {
            srv::calculation::clsCalculate calc;
            calc.setConnectionString(cs);
            return calc.Calculate(t, rows, p);
        });
    }
    // Reads the first value of any query as a whole number, so it also serves for a single column
    // such as LoPropTax.
    long count(const char* sql) { return gAdoUtil().Conn().scalar(QString::fromLatin1(sql)).toLong(); }
    static QString statusText() {
        frmStatus* s = frmStatus::lastShown();
        return s ? s->txtStatus->toPlainText() : QString();
    }

    // Text of the newest box since the script was last cleared, or an empty string if there was
    // none. Without a clear in between, it can still be the box of an earlier step.
    static QString lastBox() {
        const auto& shown = ui::MsgBoxScript::shown();
        return shown.empty() ? QString() : shown.back().text;
    }

    TempDir dir;
    QString path;
};

TEST_F(frmBatchTest, CountyOfficeUserChoosesATypeAndRunsBothBatches) {
    frmBatch w;
    useServer(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Calculate Revenue Limit "));
    ASSERT_EQ(w.cboBatch->count(), 2);
    EXPECT_EQ(w.cboBatch->itemText(0), QStringLiteral("County Revenue Limit"));
    // With two types to choose from none is preselected, which is what lets the next Start be
    // refused.
    EXPECT_EQ(w.cboBatch->currentIndex(), -1);
    EXPECT_FALSE(w.cmdTax->isEnabled());

    ui::MsgBoxScript::push(ui::Answer::OK);
    w.cmdStart_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Please select a Batch process type!"));
    EXPECT_TRUE(w.cmdStart->isEnabled());

    w.cboBatch->setCurrentIndex(1);
    w.cmdStart_Click();
    EXPECT_EQ(w.lblBatchName->text(), QStringLiteral("Completed"));
    EXPECT_EQ(w.lblPercent->text(), QStringLiteral("100 %"));
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Willowbend Unified School District"));
    EXPECT_TRUE(statusText().contains("\tLEA - Ridgecrest Union High School District")) << statusText().toStdString();
    // CERT_KEY is filled in the rows a run has computed, so the filter leaves out rows that merely
    // exist.
    EXPECT_EQ(count("SELECT count(*) FROM DistBTS WHERE CERT_KEY IS NOT NULL"), 3);

    w.cboBatch->setCurrentIndex(0);
    // Choosing another type wipes the "Completed" of the previous run.
    EXPECT_TRUE(w.lblBatchName->text().isEmpty());
    w.cmdStart_Click();
    EXPECT_TRUE(statusText().startsWith("County Revenue Limits - Batch Process.. Date & Time:  "));
    EXPECT_EQ(count("SELECT count(*) FROM CtyPersSfty WHERE SCHOOL_DISTRICT_ID = 10991"), 1);

    // Delete of the district type, answered No then Yes: only the year's district rows go.
    ui::MsgBoxScript::push(ui::Answer::No);
    w.cboBatch->setCurrentIndex(1);
    w.cmdDelete_Click();
    EXPECT_EQ(count("SELECT count(*) FROM DistBTS"), 3);
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.cmdDelete_Click();
    EXPECT_EQ(count("SELECT count(*) FROM DistBTS"), 0);
    // The county run's row survives the district delete.
    EXPECT_EQ(count("SELECT count(*) FROM CtyPersSfty"), 1);
}

TEST_F(frmBatchTest, DistrictUserNeedsLocalTaxesAndDeletesOnlyItsOwnRows) {
    gParam().LogonUserGroup = 3;
    gParam().DistrictID = 99201;
    // Two rows a delete must spare: another district in the report year, and the user's own
    // district in the year before.
    gAdoUtil().Conn().execute(
        "INSERT INTO DistMeals (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES "
        "(2002, 1, 99, 99202, 0), (2001, 1, 99, 99201, 0)");
    frmBatch w;
    useServer(w);
    ASSERT_EQ(w.cboBatch->count(), 1);
    EXPECT_EQ(w.cboBatch->currentText(), QStringLiteral("District Revenue Limit"));
    EXPECT_TRUE(w.cmdTax->isEnabled());
    EXPECT_EQ(w.txtLocRev->text(), QStringLiteral("0"));

    ui::MsgBoxScript::push(ui::Answer::OK);
    w.cmdStart_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Local Property Taxes is required!"));
    // The one row is the 2001 row inserted above, so the refused run stored nothing.
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE SCHOOL_DISTRICT_ID = 99201"), 1);

    w.txtLocRev->setText("1000");
    w.cmdStart_Click();
    EXPECT_EQ(count("SELECT LoPropTax FROM DistLoRev WHERE SCHOOL_DISTRICT_ID = 99201"), 1000);
    // The 2001 row plus the 2002 row the run has just added.
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE SCHOOL_DISTRICT_ID = 99201"), 2);

    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.cmdDelete_Click();
    // The user's district of the report year only: the other district and the other year stay.
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals"), 2);
    // The total alone would not tell which rows were left; this shows that the deleted one was the
    // user's 2002 row.
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002"), 0);
    EXPECT_EQ(w.txtLocRev->text(), QStringLiteral("0"));
}

// Closing during a run stops it without cutting off the step under way: the close comes inside
// call 2, that call still computes and returns, and there is no call 3.
TEST_F(frmBatchTest, AbortAndCloseDuringARun) {
    frmBatch w;
    int calls = 0;
    bool closedDuringRun = false;
    const QString cs = connectionStringFor(path);
    w.setCalculator([&](const QString& t, db::Recordset& rows, const srv::ParamCollection* p) {
        if (++calls == 2) {
            // The user closes the window during the run and confirms.
            ui::MsgBoxScript::push(ui::Answer::Yes);
            w.close();
            // Read straight after close() returns, while the step is still on the stack: true
            // means the window was still visible or still counted as running at that moment.
            closedDuringRun = w.isVisible() || w.running();
        }
        srv::calculation::clsCalculate calc;
        calc.setConnectionString(cs);
        return calc.Calculate(t, rows, p);
    });
    w.show();
    w.cboBatch->setCurrentIndex(1);
    w.cmdStart_Click();
    EXPECT_TRUE(closedDuringRun);
    EXPECT_FALSE(w.running());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(count("SELECT count(*) FROM DistLoRev"), 1);
    // This worksheet belongs to the third step: it has no computed row after two calls here, and
    // one after three calls in the mouse test below.
    EXPECT_EQ(count("SELECT count(*) FROM BrlSdRlada WHERE CERT_KEY IS NOT NULL"), 0);
}

}  // namespace

namespace {

TEST_F(frmBatchTest, AbortPressedWithTheMouseStopsTheRunAfterItsStep) {
    frmBatch w;
    const QString cs = connectionStringFor(path);
    int calls = 0;
    QString shownWhileStopping;
    w.setCalculator([&](const QString& t, db::Recordset& rows, const srv::ParamCollection* p) {
        ++calls;
        if (calls == 2) {
            // The user clicks Abort; the click reaches the button when the run
            // lets the window handle its events after this step.
            ui::MsgBoxScript::push(ui::Answer::Yes);
            // Queued, because a direct click would raise the question inside the calculation
            // itself instead of between steps.
            QMetaObject::invokeMethod(
                &w, [&w] { QTest::mouseClick(w.cmdAbort, Qt::LeftButton); }, Qt::QueuedConnection);
        } else if (calls == 3) {
            shownWhileStopping = w.lblBatchName->text();
        }
        srv::calculation::clsCalculate calc;
        calc.setConnectionString(cs);
        return calc.Calculate(t, rows, p);
    });
    w.show();
    w.cboBatch->setCurrentIndex(1);
    QTest::mouseClick(w.cmdStart, Qt::LeftButton);

    // The step under way when the click came is finished, then the run stops.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(shownWhileStopping, QStringLiteral("Stopping ...Please wait"));
    EXPECT_EQ(lastBox(), QStringLiteral(" Are you sure you want abort this operation?"));
    EXPECT_FALSE(w.running());
    // Unlike closing, an abort leaves the window open and ready for another Start.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.cmdStart->isEnabled());
    EXPECT_FALSE(w.cmdAbort->isEnabled());
    // The worksheets computed before the abort are stored; nothing after them.
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE CERT_KEY IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM BrlSdRlada WHERE CERT_KEY IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM PersSfty"), 0);
}

}  // namespace

TEST_F(frmBatchTest, TaxBoxesAreReadWholeAsTheyShowTheirNumbersOrTheRunIsRefused) {
    gParam().LogonUserGroup = 3;
    gParam().DistrictID = 99201;
    frmBatch w;
    useServer(w);
    auto stored = [&](const char* column) {
        return gAdoUtil()
            .Conn()
            .scalar(QStringLiteral("SELECT %1 FROM DistLoRev WHERE SCHOOL_DISTRICT_ID = 99201").arg(QLatin1String(column)))
            .toDouble();
    };
    // The counts before the first attempt are the yardstick, so the test does not depend on which
    // rows the database starts with.
    const long loRevRows = count("SELECT count(*) FROM DistLoRev WHERE SCHOOL_DISTRICT_ID = 99201");
    const long mealsRows = count("SELECT count(*) FROM DistMeals WHERE SCHOOL_DISTRICT_ID = 99201");
    // Refused, naming the box; nothing is computed.
    struct Refusal {
        QLineEdit* box;
        const char* text;
        // Only the start of the expected text, box name and quoted input; the common ending is
        // appended when comparing.
        const char* message;
    };
    const Refusal refusals[] = {
        {w.txtLocRev, "1,25x", "Local Property Taxes: \"1,25x\""},
        {w.txtLocRev, "12 500", "Local Property Taxes: \"12 500\""},
        {w.txtLocRev, "12,50", "Local Property Taxes: \"12,50\""},   // not 1,250
        {w.txtLocRev, "1,2,3", "Local Property Taxes: \"1,2,3\""},
        {w.txtMisc, "1.000,50", "Miscellaneous Funds 50%: \"1.000,50\""},
        {w.txtMisc, "1.2.3", "Miscellaneous Funds 50%: \"1.2.3\""},
        {w.txtTotCharter, "abc", "Total Charter Schools in Lieu Taxes: \"abc\""},
    };
    const QString takes = " is not a number. The box takes a number with \".\" as its decimal point and \",\" only "
                          "between groups of three digits before it (1,234,567.50). Nothing was computed.";
    for (const Refusal& r : refusals) {
        // All three boxes get a valid number first, so the box under test is the only one that can
        // cause the refusal, and the bad text of the previous round is gone.
        for (QLineEdit* b : {w.txtLocRev, w.txtMisc, w.txtTotCharter}) b->setText(QStringLiteral("1000"));
        // Typed as a user types it: every key stays in the box.
        r.box->clear();
        QTest::keyClicks(r.box, QString::fromLatin1(r.text));
        // If the box swallowed a key, "1,25x" would become "1,25" and a different text would be
        // tested.
        EXPECT_EQ(r.box->text(), QString::fromLatin1(r.text));
        ui::MsgBoxScript::clear();
        w.cmdStart_Click();
        EXPECT_EQ(lastBox(), QString::fromLatin1(r.message) + takes) << r.text;
        EXPECT_EQ(count("SELECT count(*) FROM DistLoRev WHERE SCHOOL_DISTRICT_ID = 99201"), loRevRows) << r.text;
        EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE SCHOOL_DISTRICT_ID = 99201"), mealsRows) << r.text;
        EXPECT_TRUE(w.cmdStart->isEnabled());
    }
    // Accepted: group separators, a currency sign, parentheses for a negative.
    for (const auto& [box, typed] : {std::pair{w.txtLocRev, "1,250,000"}, {w.txtMisc, "(1,500.00)"},
                                     {w.txtTotCharter, " $2,000.50 "}}) {
        // Typing adds to what is there: without the clear, the first box would read
        // "10001,250,000".
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(typed));
    }
    ui::MsgBoxScript::clear();
    w.cmdStart_Click();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << lastBox().toStdString();
    // Separators are dropped, parentheses turn 1,500.00 into -1500, and blanks around " $2,000.50
    // " are accepted although the blank inside "12 500" was refused.
    EXPECT_DOUBLE_EQ(stored("LoPropTax"), 1250000);
    EXPECT_DOUBLE_EQ(stored("MiscFund"), -1500);
    EXPECT_DOUBLE_EQ(stored("Total"), 2000);   // a half goes to the even neighbour
}

// Another program holds the database's write lock: the run asks whether to
// try again. Cancel stores nothing; Retry once the other program is done
// stores the whole run.
TEST_F(frmBatchTest, ABusyDatabaseAsksToTryAgainBeforeStoringAnything) {
    frmBatch w;
    useServer(w);
    w.cboBatch->setCurrentIndex(1);   // district revenue limits
    const char* const stored[] = {"SELECT count(*) FROM DistBTS", "SELECT count(*) FROM DistLoRev",
                                  "SELECT count(*) FROM DistMeals WHERE CERT_KEY IS NOT NULL",
                                  "SELECT count(*) FROM BrlSdRlada WHERE CERT_KEY IS NOT NULL"};
    // Taken before the lock is held, as the state that Cancel has to leave untouched.
    std::vector<long> before;
    for (const char* sql : stored) before.push_back(count(sql));

    OtherWriter other(path);
    // Without the lock the run would simply succeed and the rest of the test would prove nothing.
    ASSERT_TRUE(other.holding());
    gAdoUtil().OpenConn();   // with the short busy timeout

    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    w.cmdStart_Click();
    // One question for the whole run: Cancel ends it instead of asking again at each step.
    EXPECT_TRUE(onlyBusyQuestionsShown(1)) << shownBoxTexts().join(" | ").toStdString();
    for (std::size_t i = 0; i < std::size(stored); ++i) EXPECT_EQ(count(stored[i]), before[i]) << stored[i];
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.cmdStart->isEnabled());

    // The other program finishes while the question waits; Retry runs the batch.
    ui::MsgBoxScript::clear();
    // The lock is released while the question is being shown: earlier, there would be no question;
    // later, Retry would meet the lock again.
    ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) { other.release(); });
    ui::MsgBoxScript::push(ui::Answer::Retry);
    w.cmdStart_Click();
    EXPECT_TRUE(onlyBusyQuestionsShown(1)) << shownBoxTexts().join(" | ").toStdString();
    EXPECT_EQ(w.lblBatchName->text(), QStringLiteral("Completed"));
    EXPECT_EQ(count("SELECT count(*) FROM DistBTS WHERE CERT_KEY IS NOT NULL"), 3);
    EXPECT_TRUE(statusText().contains("\tLEA - Ridgecrest Union High School District")) << statusText().toStdString();
}
