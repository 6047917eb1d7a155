// A county office session of the demo database switched to forecasting
// 2002-2003 by the main window's own handler, opening both parameter windows
// through their menu handlers and using them as a user would: keys, buttons
// and the stored rows.
#include "../main_window/navperiods_test_fixture.h"
#include "params_fixture.h"

#include "foundation/HelpAccess.h"
#include "main_window/RegisterFormWindows.h"
#include "parameters/frmLeaSelpaParams.h"
#include "parameters/frmParam.h"
#include "parameters/frmPreload.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace pd;
using namespace pd::test;

namespace {

// Adds to the startup fixture a county office session with the form windows registered, so that a
// test can open the parameter windows from the main window's menu. The inherited SetUp runs first
// and the inherited TearDown last, so the parts added here never outlive what they stand on.
class ParamsWalkTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        gVersionText = versionText();
        openProgramSession(dir.path(), true);
        // The help pages, as the build lays them out beside the program.
        const QDir help(sourceDir() + "/help");
        // QFile::copy creates no folder and overwrites no file, so Help must already exist below
        // the session folder at this point.
        for (const QString& f : help.entryList(QDir::Files)) QFile::copy(help.filePath(f), dir.path() + "/Help/" + f);
        gParam().FiscalYearText = QStringLiteral("FY 2002-03");
        // A plain widget takes the place of the logon window, so no one has to fill one in when
        // the program asks for a logon.
        logonHooks().makeLogonWindow = [] { return new QWidget; };
        registerFormWindows();
        clsGlobalParam& p = gParam();
        // The logon's own group and county are set to the same values as the current ones, so the
        // session acts as the office that logged on.
        p.UserGroup = p.LogonUserGroup = 2;
        p.CountyID = p.LogonCountyID = 99;
        p.DistrictID = 10991;
        p.SchoolId = 0;
        p.CountyName = QStringLiteral("Demo County");
        p.Username = QStringLiteral("Marla Quenby");
        // A period already chosen while the session was opened is kept; only an unset one becomes
        // 1.
        if (p.ReportPeriod == 0) p.ReportPeriod = 1;
    }
    void TearDown() override {
        // The hooks set by the tests capture their locals by reference, so the hook is emptied
        // before anything else is taken down.
        params::ValuePairWindow::setOpenHook({});
        unregisterToolWindow(toolwin::Param);
        unregisterToolWindow(toolwin::Preload);
        StartupTest::TearDown();
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }
    static double stored(const QString& sql) { return conn().scalar(sql).toDouble(); }

    // A window's picture for a person to look at, when asked for.
    static void snapshot(QWidget& w, const QString& name) {
        // With the variable unset the folder is empty and no picture is taken, so an ordinary run
        // writes no files.
        const QString folder = qEnvironmentVariable("PD_SCREENSHOT_DIR");
        if (!folder.isEmpty()) w.grab().save(QDir(folder).filePath(name));
    }

    static void activate(QWidget& w) {
        w.activateWindow();
        // Key presses and focus checks need the active window. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Types a value into a box as a user does: focus, select all, keys.
    static void type(ui::NumericBox* b, const QString& text) {
        b->setFocus(Qt::TabFocusReason);
        // Pending focus events are handled before the selection is made, so that they cannot undo
        // it.
        pump();
        b->selectAll();
        QTest::keyClicks(b, text);
        // Tab leaves the box, so the checks that follow see the state after the edit is finished,
        // not while it is under way.
        QTest::keyClick(b, Qt::Key_Tab);
        pump();
    }

    TempDir dir;
};

// The names of the boxes that Tab visits from the first open box until the
// focus comes back to it, each checked to stand fully in view.
QStringList tabWalk(params::ValuePairWindow& w) {
    EntryPage& page = *w.page();
    QWidget* first = page.firstOpenBox();
    first->setFocus(Qt::TabFocusReason);
    pump();
    QStringList visited;
    // The limit ends the walk if focus never returns to the first box. It leaves ample room for
    // the 91 open boxes of the largest page and for stops outside the boxes.
    for (int presses = 0; presses < 400; ++presses) {
        QWidget* f = QApplication::focusWidget();
        // Stops on buttons and on the txtDUMMY boxes are passed through without being recorded.
        if (f && f->objectName().startsWith("txt") && !f->objectName().startsWith("txtDUMMY")) {
            // The walk begins on the first box, so meeting it ends the walk only once something
            // has been recorded.
            if (!visited.isEmpty() && f == first) break;
            visited << f->objectName();
            // The box's position is mapped into the scroll area's viewport and its whole rectangle
            // must lie inside. A box that took the focus without being scrolled into view fails
            // here.
            const QRect r(f->mapTo(page.picParent->viewport(), QPoint(0, 0)), f->size());
            EXPECT_TRUE(page.picParent->viewport()->rect().contains(r)) << f->objectName().toStdString();
        }
        // When nothing holds the focus, the key goes to the window itself so that the walk can go
        // on.
        QTest::keyClick(f ? f : &w, Qt::Key_Tab);
        pump();
    }
    return visited;
}

}  // namespace

// Walks one session through three openings: State Parameters edited and saved, State Parameters
// again with a cancel and a restore, and Preload edited and restored. Each opening depends on the
// rows the one before it stored, so their order matters.
TEST_F(ParamsWalkTest, ForecastingSessionEditsStateParametersAndPreloadValues) {
    {
        // This main window exists only to make the switch, and the inner scope destroys it before
        // the next one is built.
        PeriodsTestMain w;
        w.show();
        w.mnuFY0_Click();
    }
    // Nothing below makes sense outside forecasting, so the test stops here if the switch did not
    // take.
    ASSERT_EQ(gParam().ForecastingMode, -1);
    // Boxes shown during the switch are dropped; the check for exceptions at the end covers only
    // what the parameter windows showed.
    ui::MsgBoxScript::clear();
    PeriodsTestMain w;   // the logon after the switch
    w.show();
    pump();

    // ---- State Parameters ----
    int opened = 0;
    // The hook does the user's part on the window that the menu handler opens further down.
    // Nothing in it runs before that click.
    params::ValuePairWindow::setOpenHook([&](params::ValuePairWindow& win) {
        ++opened;
        // A cast to a reference throws if the menu opened another kind of window, so the steps
        // below cannot run on the wrong one.
        auto& f = dynamic_cast<frmParam&>(win);
        activate(f);
        EXPECT_EQ(f.windowTitle(), "State Parameters");
        ui::NumericBox* cola = qobject_cast<ui::NumericBox*>(f.page()->box("COLA"));
        ui::NumericBox* colaActual = qobject_cast<ui::NumericBox*>(f.page()->box("COLAActual"));
        EXPECT_EQ(cola->formattedText(), "1.0202");   // every decimal it holds
        EXPECT_EQ(colaActual->formattedText(), "1.0202");
        EXPECT_FALSE(colaActual->isEnabled());
        // The funding determination percent, held as the fraction the charter
        // revenue adjustment multiplies by, is shown as held.
        EXPECT_EQ(qobject_cast<ui::NumericBox*>(f.page()->box("FundApproState"))->formattedText(), "0.7");
        snapshot(f, "frmParam.png");

        const QStringList walked = tabWalk(f);
        // The lambda is left at once if the count is wrong, because the positions read next need
        // all 91 names.
        ASSERT_EQ(walked.size(), 91);
        EXPECT_EQ(walked.first(), "txtMealsFactor");
        EXPECT_EQ(walked.at(29), "txtProOneTimeFactor");
        EXPECT_EQ(walked.at(30), "txtBasicAidFactor");
        EXPECT_EQ(walked.at(62), "txtSuppInsFactor1a");
        EXPECT_EQ(walked.last(), "txtThreSELPa");
        for (const QString& name : walked) EXPECT_FALSE(name.endsWith("Actual"));
        f.page()->box("ThreSELPa")->setFocus(Qt::TabFocusReason);
        pump();
        snapshot(f, "frmParam-end.png");
        // Enter moves on as Tab does.
        f.page()->box("ProOneTimeFactor")->setFocus(Qt::TabFocusReason);
        pump();
        // The key goes to whichever widget holds the focus. ProOneTimeFactor and BasicAidFactor
        // are neighbours in the walk above, at positions 29 and 30, so Enter must make the same
        // step as Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        pump();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtBasicAidFactor");
        // F1 opens the window's own help page.
        f.action("mnuHelp_Help")->trigger();
        HelpWindow* help = findHelpWindow(QStringLiteral("Second"));
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->currentPage().endsWith("topic-601.html")) << help->currentPage().toStdString();
        help->close();
        // The help window had taken over, so the form is made active again before more keys are
        // sent.
        activate(f);

        type(cola, "1.75");
        EXPECT_TRUE(f.dataChanged());
        // Recalculate also saves: the change mark is gone afterwards and the stored row is checked
        // once the window has closed.
        QTest::mouseClick(f.cmdRecalculate, Qt::LeftButton);
        EXPECT_FALSE(f.dataChanged());
        QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    });
    w.mnuParam_Click();
    // Without this count, a hook that never ran would skip every check inside it and the test
    // would still pass.
    EXPECT_EQ(opened, 1);
    EXPECT_DOUBLE_EQ(stored("SELECT COLA FROM Param WHERE FISCAL_YEAR = 2002"), 1.75);
    // The save writes the working table only. The original keeps 1.0202, which the restore in the
    // next opening relies on.
    EXPECT_DOUBLE_EQ(stored("SELECT COLA FROM ParamActual WHERE FISCAL_YEAR = 2002"), 1.0202);

    params::ValuePairWindow::setOpenHook([&](params::ValuePairWindow& win) {
        ++opened;
        activate(win);
        ui::NumericBox* cola = qobject_cast<ui::NumericBox*>(win.page()->box("COLA"));
        EXPECT_DOUBLE_EQ(cola->value(), 1.75);   // kept after reopening
        type(cola, "5");
        // Cancel goes back to the last saved value, 1.75, and not to the original 1.0202.
        QTest::mouseClick(win.cmdCancel, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(cola->value(), 1.75);
        // The answer must be queued before the click, because Restore asks its question while the
        // click is being handled.
        ui::MsgBoxScript::push(ui::Answer::Yes);
        QTest::mouseClick(win.cmdRestore, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(cola->value(), 1.0202);
        QTest::mouseClick(win.cmdClose, Qt::LeftButton);
        EXPECT_FALSE(win.isVisible());
    });
    w.mnuParam_Click();
    EXPECT_EQ(opened, 2);
    EXPECT_DOUBLE_EQ(stored("SELECT COLA FROM Param WHERE FISCAL_YEAR = 2002"), 1.0202);

    // ---- Preload values ----
    params::ValuePairWindow::setOpenHook([&](params::ValuePairWindow& win) {
        ++opened;
        auto& f = dynamic_cast<frmPreload&>(win);
        activate(f);
        ctlPreload_1& p = *f.ctlPreload_11;
        // The number of rows is read once and used for every position text below, so the restore
        // must leave it unchanged too.
        const long count = f.scopeRows()->recordCount();
        EXPECT_EQ(f.Text2->text(), QStringLiteral("1 of %1").arg(count));
        EXPECT_EQ(p.lblCtyId->text(), "99");
        EXPECT_TRUE(p.lblDistName->isHidden());   // the county office
        snapshot(f, "frmPreload.png");

        QTest::mouseClick(f.cmdMoveNext, Qt::LeftButton);
        EXPECT_EQ(f.Text2->text(), QStringLiteral("2 of %1").arg(count));
        EXPECT_FALSE(p.lblDistName->isHidden());
        // The district is taken from the heading so that the stored row can be looked up by its
        // key after the save.
        const QString district = p.lblDistId->text();
        ui::NumericBox* meal = qobject_cast<ui::NumericBox*>(p.box("PyAmtMeal"));
        type(meal, "0.9");
        // An unsaved edit closes the way to the next row. Recalculate saves it and opens the way
        // again.
        EXPECT_FALSE(f.cmdMoveNext->isEnabled());
        QTest::mouseClick(f.cmdRecalculate, Qt::LeftButton);
        EXPECT_TRUE(f.cmdMoveNext->isEnabled());
        EXPECT_DOUBLE_EQ(conn().scalar("SELECT PyAmtMeal FROM Preload WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0",
                                       {Variant(district.toInt())})
                             .toDouble(),
                         0.9);

        QTest::mouseClick(f.cmdMoveLast, Qt::LeftButton);
        EXPECT_EQ(f.Text2->text(), QStringLiteral("%1 of %1").arg(count));
        snapshot(f, "frmPreload-last.png");
        ui::MsgBoxScript::push(ui::Answer::Yes);
        QTest::mouseClick(f.cmdRestore, Qt::LeftButton);
        // Restore was pressed on the last row, and the window comes back on the first.
        EXPECT_EQ(f.Text2->text(), QStringLiteral("1 of %1").arg(count));
        QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    });
    w.mnuPreload_Click();
    EXPECT_EQ(opened, 3);
    // Counts the rows whose meal amount differs from the original with the same keys. The 0.9
    // saved above would make it 1 if the restore had missed that row. A row found in only one of
    // the tables is not counted by this join.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Preload p JOIN PreloadActual a USING (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                     "SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT) WHERE p.PyAmtMeal <> a.PyAmtMeal"),
              0);
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) EXPECT_NE(b.title, "Exception") << b.text.toStdString();
}

// Follows one opening of the SELPA window through moving between rows, an edit, a save and a
// restore. One extra row in the original table shows both that rows are matched by key and that
// the restore brings back rows the working table lacks.
TEST_F(ParamsWalkTest, ForecastingSessionEditsSavesAndRestoresSelpaParameters) {
    {
        PeriodsTestMain w;
        w.show();
        w.mnuFY0_Click();
    }
    ASSERT_EQ(gParam().ForecastingMode, -1);
    ui::MsgBoxScript::clear();
    PeriodsTestMain w;
    w.show();
    pump();
    // The copy holds a row the working table lacks, ahead of the others by
    // region: each original row is found by its keys, not by its position.
    conn().execute("INSERT INTO LeaSelpaParamsActual (AU_county, school_district_id, school_id, fiscal_year, "
                   "SELPA_DistrictRegion, InAllocSDC1) VALUES (99, 99999, 0, 2002, '00000', 77)");

    int opened = 0;
    params::ValuePairWindow::setOpenHook([&](params::ValuePairWindow& win) {
        ++opened;
        auto& f = dynamic_cast<frmLeaSelpaParams&>(win);
        activate(f);
        ctlLeaSelpaParams_1& p = *f.ctlLeaSelpaParams_11;
        EXPECT_EQ(f.windowTitle(), "SELPA Parameters");
        // The extra row exists only in the copy, so the window counts the five working rows.
        EXPECT_EQ(f.Text2->text(), "1 of 5");
        EXPECT_EQ(p.lblCtyId->text(), "99");
        EXPECT_EQ(p.lblCtyName->text(), "Demo County");
        // The SELPA's own units first (its region sorts ahead of its members').
        EXPECT_EQ(p.lblDistId->text(), "99301");
        EXPECT_EQ(p.lblSelpaCode->text(), "9901");
        auto box = [&](const char* name) { return qobject_cast<ui::NumericBox*>(p.box(name)); };
        // Matched by position, this first row would show the 77 of the extra row, whose region
        // 00000 sorts ahead. Matched by key, it shows its own 8.50.
        EXPECT_EQ(box("InAllocSDC1Actual")->formattedText(), "8.50");
        EXPECT_EQ(box("InAllocTotalActual")->formattedText(), "25.50");

        QTest::mouseClick(f.cmdMoveNext, Qt::LeftButton);   // the county office
        EXPECT_EQ(f.Text2->text(), "2 of 5");
        EXPECT_EQ(p.lblDistId->text(), "10991");
        EXPECT_EQ(p.lblSelpaCode->text(), "9910");
        EXPECT_EQ(box("InAllocSDC1Actual")->formattedText(), "1.50");
        EXPECT_EQ(box("SSR")->formattedText(), "0.8500");
        // The total is worked out from the other allocations, so it is closed even in the new
        // column, and the walk below leaves it out.
        EXPECT_FALSE(box("InAllocTotal")->isEnabled());
        EXPECT_FALSE(box("InAllocTotalActual")->isEnabled());
        const QStringList walked = tabWalk(f);
        EXPECT_EQ(walked, (QStringList{"txtInAllocSDC1", "txtInAllocSDC2", "txtInAllocRs", "txtInAllocDIS", "txtSSR",
                                       "txtNSSSR", "txtSSSR", "txtSDCrate", "txtRSPrate", "txtDISrate",
                                       "txtAiderate"}));
        snapshot(f, "frmLeaSelpaParams.png");

        QTest::mouseClick(f.cmdMoveNext, Qt::LeftButton);   // Maple Run
        EXPECT_EQ(p.lblDistId->text(), "99201");
        EXPECT_EQ(box("InAllocSDC1Actual")->formattedText(), "2.50");
        type(box("InAllocSDC1"), "4");
        EXPECT_FALSE(f.cmdMoveNext->isEnabled());
        QTest::mouseClick(f.cmdRecalculate, Qt::LeftButton);
        EXPECT_FALSE(f.dataChanged());
        EXPECT_TRUE(f.cmdMoveNext->isEnabled());
        EXPECT_EQ(box("InAllocTotal")->formattedText(), "9.50");   // 4 + 2 + 0.5 + 3
        // The original total stays at 8.00. The new one is higher by 1.50, the difference between
        // the 4 typed and the original 2.50.
        EXPECT_EQ(box("InAllocTotalActual")->formattedText(), "8.00");

        ui::MsgBoxScript::push(ui::Answer::Yes);
        QTest::mouseClick(f.cmdRestore, Qt::LeftButton);
        // Five rows have become six because the restore copied the extra row into the working
        // table, and it now comes first.
        EXPECT_EQ(f.Text2->text(), "1 of 6");   // the copy's extra row, first by region
        EXPECT_EQ(p.lblDistId->text(), "99999");
        EXPECT_EQ(box("InAllocSDC1Actual")->formattedText(), "77.00");
        QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    });
    w.mnuSelpaParams_Click();
    EXPECT_EQ(opened, 1);
    for (const auto& b : ui::MsgBoxScript::shown()) EXPECT_NE(b.title, "Exception") << b.text.toStdString();
    // Restore brought every row of the scope back, the copy's extra row with it.
    EXPECT_DOUBLE_EQ(stored("SELECT InAllocTotal FROM LeaSelpaParams WHERE school_district_id = 99201"), 8.0);
    // The 77 was inserted only into the original table, so finding it here proves that the restore
    // stored the row and did not merely show it.
    EXPECT_DOUBLE_EQ(stored("SELECT InAllocSDC1 FROM LeaSelpaParams WHERE school_district_id = 99999"), 77.0);
}
