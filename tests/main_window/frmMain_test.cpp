/*
 * Drives the program's main window offscreen and checks its menus, logon-dependent states, period
 * display, help, logout and exit. The fixture opens a session on a temporary database and seeds a
 * few LEAs and forms, all marked as selected. A test then sets the global parameters with logOnAs,
 * builds a TestMain and shows it; that order matters, because the window takes its states from
 * those globals as it loads. Marks are read back through separate connections to the database
 * file, so they can still be checked after an exit has dropped the shared one.
 */
#include "../session/StartupFixture.h"
#include "TestSupport.h"
#include "ending_main.h"

#include "foundation/HelpAccess.h"
#include "foundation/Utilities.h"
#include "main_window/frmMain.h"
#include "session/modMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <map>
#include <set>

using namespace pd;

namespace {

using TestMain = test::EndingMain;

// One seeded directory row. The key letter is what stillSelected() reports, so expected sets can
// be written as letters. The types 2 to 5 are the same numbers as the logon groups for county
// office, district, charter school and SELPA.
struct LeaRow {
    const char* key;
    // A school of 0 stands for the office or district itself; only the charter C has a number
    // here, and it shares county and district with B.
    int county, district, school, leaType;
    const char* region;
    const char* districtType;
};

// A: county office; B: district with C, its charter; D: district of another
// SELPA region; E: district of another county; F: the SELPA.
const LeaRow kLeas[] = {
    {"A", 10, 100, 0, 2, "R1", "UNIFIED"},    {"B", 10, 200, 0, 3, "R1", "UNIFIED"},
    {"C", 10, 200, 2001, 4, "R1", "UNIFIED"}, {"D", 10, 300, 0, 3, "R2", "ELEMENTARY"},
    {"E", 20, 400, 0, 3, "R1", "HIGH"},       {"F", 10, 500, 0, 5, "R1", "SELPA AU"},
};

// Starts a test with six LEAs and three forms, every one marked 'Yes', so that a mark missing
// afterwards was cleared by the window under test.
class MainWindowTest : public test::StartupTest {
protected:
    // The base fixture comes first, and the session must be open before gAdoUtil() is asked for a
    // connection to seed through.
    void SetUp() override {
        test::StartupTest::SetUp();
        gVersionText = versionText();
        test::openProgramSession(dir.path(), false);
        db::Connection& c = gAdoUtil().Conn();
        // The region is bound twice, once for the AU region and once for the district region, so a
        // SELPA scope finds the same rows whichever of the two columns it compares.
        for (const LeaRow& r : kLeas)
            c.execute(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                     "SCHOOL_ID, LEA_TYPE, STAT_TYPE, SELPA_AU_REGION, SELPA_DISTRICTREGION, "
                                     "DISTRICT_TYPE, SELECTED) VALUES (2002, ?, ?, ?, ?, 'OPEN', ?, ?, ?, 'Yes')"),
                      {Variant(r.county), Variant(r.district), Variant(r.school), Variant(r.leaType),
                       Variant(QString::fromLatin1(r.region)), Variant(QString::fromLatin1(r.region)),
                       Variant(QString::fromLatin1(r.districtType))});
        // Adds FORM1 to FORM3, so formsStillSelected() starts at 3 and a result of 0 means that
        // the marks were really cleared.
        for (int form = 1; form <= 3; ++form)
            c.execute(QStringLiteral("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, SELECTED) VALUES (?, ?, 'Yes')"),
                      {Variant(form), Variant(QStringLiteral("FORM%1").arg(form))});
    }
    void TearDown() override {
        test::StartupTest::TearDown();
    }

    // Fills the globals as a logon would. Call it before the window is shown; a window that is
    // already loaded is not told of the change.
    void logOnAs(int group, int county, int district, int school, const QString& region = QString()) {
        clsGlobalParam& p = gParam();
        // Both group fields get the same value, so no test here covers a user working under a
        // group other than the logon's.
        p.UserGroup = p.LogonUserGroup = group;
        p.CountyID = county;
        p.DistrictID = district;
        p.SchoolId = school;
        p.AURegion = region;
        p.Username = QStringLiteral("Pat Doe");
        p.ReportYear = 2002;
        // Only a period of 0 is replaced, by 1 (P-1); a period that is already set survives
        // another logon.
        if (p.ReportPeriod == 0) p.ReportPeriod = 1;
    }

    // The LEA rows still marked, by their letters.
    std::set<std::string> stillSelected() {
        std::set<std::string> out;
        // A connection of its own, because the exit tests call this after the shared connection
        // has been closed and dropped.
        db::Connection c;
        c.open(test::connectionStringFor(dir.path() + "/Data/OVMLEA.db"));
        for (const LeaRow& r : kLeas) {
            // The school belongs in the key: county 10 and district 200 alone would match both B
            // and C, and scalar() gives back a single value.
            const Variant v = c.scalar(QStringLiteral("SELECT SELECTED FROM OVM_LEAS WHERE COUNTY_ID = ? AND "
                                                      "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                                       {Variant(r.county), Variant(r.district), Variant(r.school)});
            // Only the exact text 'Yes' counts as marked; any other value leaves the letter out of
            // the set.
            if (v.toString() == QLatin1String("Yes")) out.insert(r.key);
        }
        return out;
    }

    int formsStillSelected() {
        db::Connection c;
        c.open(test::connectionStringFor(dir.path() + "/Data/OVMLEA.db"));
        // Counts what is not 'No' instead of what is 'Yes', so a form left with some other text
        // still counts. A NULL would not, since comparing NULL with <> is not true in SQL.
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE SELECTED <> 'No'")).toLong();
    }

    // As a member it outlives TearDown(), so the database directory is still there while the base
    // fixture closes the session.
    test::TempDir dir;
};

}  // namespace

TEST_F(MainWindowTest, MenuTreeHasEveryItemWithItsCaptionInOrder) {
    logOnAs(3, 10, 200, 0);
    TestMain w;
    w.show();
    // Pairs of item name and caption in the order menuItemNames() gives: a menu is followed
    // directly by its own items. An empty caption marks a separator. When a menu item is added,
    // moved or renamed, change this table with it.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"mnuFile", "&File"}, {"mnuNew_Import", "&Import"}, {"mnuNew_ImportASCII", "&ASCII File"},
        {"mnuNew_ImportCertified", "&Certified Data"}, {"mnuNew_Export", "&Export"},
        {"mnuNew_ExportASCII", "&ASCII File"}, {"mnuNew_ExportCertified", "&Certified Data"},
        {"mnu_Export_Selected", "&Selected"}, {"mnu_ALL_Export", "&All"}, {"mnuNew_Sep1", ""},
        {"mnuNew_Print", "&Print"}, {"mnuNew_Reports", "&Reports"}, {"mnuNew_BlankReports", "&Blank Reports"},
        {"mnuNew_Certification", "&Certification"}, {"mnunew_BlankCert", "B&lank Certification"},
        {"mnu_Coe_Certification", "COE C&ertification"}, {"mnuNew_SummaryPrint", "&Summary"},
        {"mnuStatus", "&Status "}, {"mnuPrintCertException", "Certification &Exception"},
        {"mnuNew_Sep1s", ""}, {"mnu_CtyLimits", "&County Revenue Limits"},
        {"mnu_DstLimits", "&District Revenue Limits"}, {"Seperation", ""}, {"mnuAB602Report", "&AB602 Report"},
        {"mnuNPSLCIEstimateReport", "&NPS/LCI Estimate"}, {"mnuNew_PrinterSetup", "Printer Set&up"},
        {"mnuNew_Sep2", ""}, {"mnuNew_Logout", "&Logout"}, {"mnuNew_Exit", "E&xit"},
        {"mnuPeriod", "&Period"}, {"mnuPeriod_P1", "P-&1"}, {"mnuPeriod_P2", "P-&2"},
        {"mnuPeriod_Annual", "&Annual"}, {"mnu_PY_sep", ""}, {"mnu_PY_Corrected", "&Corrected"},
        {"mnu_PY_P2", "&P-2"}, {"mnu_PY_Annual", "&Annual"}, {"mnuLEA", "&LEA"}, {"mnuLEA_COE", "&COE"},
        {"mnuLEA_COE_Attendance", "&Attendance"}, {"mnuLEA_COE_Revenue", "&Revenue Limit"},
        {"mnuLEA_SD", "&School District"}, {"mnuLEA_SD_Attendance", "Attendance"},
        {"mnuLEA_SD_Revenue", "&Revenue Limit"}, {"mnuLEA_Charter", "C&harter School"},
        {"mnuLEA_Charter_Attendance", "Attendance"}, {"mnuLEA_COE_Auditor", "County &Auditor"},
        {"mnuTAX_SD", "&Taxes"}, {"mnuSelpa", "SELPA"}, {"mnuTool", "&Tools"}, {"mnuTools_Sep1", ""},
        {"mnuTools_UserInfo", "&User Information"}, {"mnuTools_ContactInfo", "Contact &Information"},
        {"mnuTools_Sep2", ""}, {"mnuSchoolFundingModel", "Small School Funding Model"},
        {"mnuBatchProcess", "&Calculate Revenue Limit"}, {"AB602", "Calculate &AB 602"},
        {"mnu_NPSLCIEstimate", "Calculate NPS/LCI Estimate"}, {"mnusepRecon", ""},
        {"mnuReconciliation", "&Reconciliation"}, {"mnusepForeca", ""}, {"mnuTools_Forecasting", "&Forecasting"},
        {"mnuFY0", "FY 2002-2003"}, {"mnuFY1", "FY 2003-2004"}, {"mnuFY2", "FY 2004-2005"},
        {"mnuFY3", "FY 2005-2006"}, {"mnuTools_Forecasting_Param", "Forecasting &Parameters"},
        {"mnuParam", "&State Parameters"}, {"mnuPreload", "&Preload data"},
        {"mnuSelpaParams", "&SELPA Parameters"}, {"mnuUploadCertifiedData", "&Upload Certified Data"},
        {"mnuHelp", "&Help"}, {"mnuHelp_Help", "&Help"}, {"mnuHelp_About", "&About"},
    };
    QStringList names;
    for (const auto& [name, caption] : expected) {
        names << QString::fromLatin1(name);
        QAction* a = w.menuItem(QString::fromLatin1(name));
        // Stops the test here, since the next lines use the pointer.
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), QString::fromLatin1(caption)) << name;
        EXPECT_EQ(a->isSeparator(), caption[0] == '\0') << name;
    }
    // The loop finds only missing or altered items. Comparing the whole lists also catches an
    // extra item or a wrong order.
    EXPECT_EQ(w.menuItemNames(), names);
    EXPECT_EQ(w.menuItem("mnuHelp_Help")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(w.menuItem("mnu_NPSLCIEstimate")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(w.subMenu("mnuNew_Print")->objectName(), QStringLiteral("mnuNew_Print"));
}

namespace {

// Whether anything but its menu answers an item's click.
struct SignalPeek : QObject {
    // receivers() is a protected member of QObject. Naming it through a derived class gives a
    // pointer to a QObject member, which can then be applied to an action that is no SignalPeek.
    static int receiversOf(const QAction* a) { return (a->*(&SignalPeek::receivers))(SIGNAL(triggered(bool))); }
    // A menu connects itself to the actions it holds, so a plain count is never proof of a
    // handler. The probe action gives the count that a menu alone causes: if that is 1, an item
    // with 1 receiver is silent and one with 2 is answered.
    static bool answered(const QAction* a) {
        QMenu menu;
        return receiversOf(a) > receiversOf(menu.addAction("probe"));
    }
};

}  // namespace

// No menu item is silent: every command item of the menus has a handler, and
// the items whose work other parts of the program bring later say that it is
// not available yet. Option items (with a check mark) show their own state.
TEST_F(MainWindowTest, EveryMenuItemDoesSomething) {
    logOnAs(2, 10, 100, 0);
    TestMain w;
    w.show();
    int commands = 0;
    for (const QString& name : w.menuItemNames()) {
        QAction* a = w.menuItem(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        // Separators and items that only open a submenu have no work of their own and are not
        // counted as commands.
        if (a->isSeparator() || a->menu()) continue;
        ++commands;
        EXPECT_TRUE(a->isCheckable() || SignalPeek::answered(a)) << name.toStdString() << " does nothing";
    }
    // Keeps the loop above from passing on an empty or mostly missing menu: at least 41 command
    // items must have been looked at.
    EXPECT_GT(commands, 40);

    // Items whose windows are not built yet, each saying so when clicked.
    const std::vector<std::pair<const char*, const char*>> notYet = {};
    for (const auto& [name, path] : notYet) {
        ui::MsgBoxScript::clear();
        w.menuItem(name)->trigger();
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u) << name;
        EXPECT_EQ(ui::MsgBoxScript::shown()[0].text, "\"" + QString::fromLatin1(path) + "\" is not available yet.");
        EXPECT_EQ(ui::MsgBoxScript::shown()[0].style & 0x70, ui::mb::Information);
    }
    w.hide();
}

// Help > Help (F1) opens the main window's own help page.
TEST_F(MainWindowTest, HelpOpensTheMainWindowsOwnPage) {
    logOnAs(2, 10, 100, 0);
    const QDir source(test::sourceDir() + "/help");
    QDir(dir.path()).mkpath("Help");
    // The pages are copied below the temporary directory and BasePath is pointed there, so the
    // test shows the source tree's help without depending on an installed copy.
    for (const QString& f : source.entryList(QDir::Files)) QFile::copy(source.filePath(f), dir.file("Help/" + f));
    gParam().BasePath = dir.path();
    TestMain w;
    w.show();
    w.menuItem("mnuHelp_Help")->trigger();
    HelpWindow* help = findHelpWindow("");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(QFileInfo(help->currentPage()).fileName(), "main-window.html");
    // If the note is showing, its text is printed with the failure and tells what the help window
    // had to say.
    EXPECT_FALSE(help->lblNote->isVisible()) << help->lblNote->text().toStdString();
    delete help;
}

TEST_F(MainWindowTest, InitialMenuStatesFollowTheLogonGroup) {
    // Items hidden for every group, and those whose state the group decides.
    const QStringList alwaysHidden = {"mnuNew_Sep1", "mnuNew_Sep1s", "mnu_CtyLimits", "mnu_DstLimits",
                                      "mnuTools_Sep1", "mnuTools_Sep2", "mnuBatchProcess"};
    // The LEA buttons follow the list the load shows: off and hidden without
    // rows, on but hidden with one row, on and shown with several.
    enum Buttons { NoRows, OneRow, Several };
    // The county is 10 in all cases. leaButtons follows from kLeas: group 5 with R1 takes the rows
    // of that region in any county except the charter C, which leaves four, hence Several. Group 3
    // with district 200 gets B alone, as C is not listed with it, hence OneRow.
    struct Case {
        int group, district;
        const char* region;
        bool coeCertification, status, ab602;
        Buttons leaButtons;
    } cases[] = {{2, 100, "", true, true, false, OneRow},        // A
                 {3, 200, "", false, false, false, OneRow},      // B
                 {3, 900, "", false, false, false, NoRows},      // no such district
                 {4, 200, "", false, false, false, NoRows},      // C is no charter school
                 {5, 500, "R1", false, false, true, Several},    // A, B, E and F
                 {7, 100, "", false, false, false, OneRow}};     // A
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.district);
        logOnAs(c.group, 10, c.district, 0, QString::fromLatin1(c.region));
        // A new window for each case, so no state set for one logon group can carry over to the
        // next.
        TestMain w;
        w.show();
        for (const QString& name : alwaysHidden) EXPECT_FALSE(w.menuItem(name)->isVisible()) << name.toStdString();
        EXPECT_EQ(w.menuItem("mnu_Coe_Certification")->isVisible(), c.coeCertification);
        EXPECT_EQ(w.menuItem("mnuStatus")->isVisible(), c.status);
        for (const char* name : {"mnuAB602Report", "Seperation", "AB602"})
            EXPECT_EQ(w.menuItem(name)->isVisible(), c.ab602) << name;
        EXPECT_FALSE(w.menuItem("mnuTools_Forecasting_Param")->isEnabled());
        // The menus of the load offer forecasting to no logon group.
        EXPECT_FALSE(w.menuItem("mnuTools_Forecasting")->isVisible());
        // Until an LEA is chosen the forms grid and its two buttons are off.
        EXPECT_FALSE(w.dgForms->isEnabled());
        EXPECT_FALSE(w.cmdSelection(0)->isEnabled());
        EXPECT_FALSE(w.cmdSelection(1)->isEnabled());
        for (int i : {2, 3}) {
            EXPECT_EQ(w.cmdSelection(i)->isEnabled(), c.leaButtons != NoRows) << i;
            // isVisibleTo() asks whether the button or a parent below the window was hidden, so a
            // single row is seen as a button that is on but hidden.
            EXPECT_EQ(w.cmdSelection(i)->isVisibleTo(&w), c.leaButtons == Several) << i;
        }
        EXPECT_EQ(w.GParam.LogonUserGroup, c.group);
        EXPECT_EQ(CurrentWindowName, QStringLiteral("frmMain"));
        w.hide();
    }
}

TEST_F(MainWindowTest, PeriodCheckMarkTextAndCaption) {
    // The period number alone does not decide the display. Period 2 with the setting "PY_P2"
    // checks the correction item and adds "Correction" to the caption, while period 2 with "2"
    // checks the ordinary P-2 item; the period text is "P-2" in both.
    struct Case {
        int period;
        const char* setting;
        const char* checked;
        const char* text;
        const char* caption;
    } cases[] = {
        {1, "", "mnuPeriod_P1", "P-1", "Pellucine--Velmora Vivoveduvo MAIN MENU \\ FY 2002-03 \\ P-1"},
        {2, "PY_P2", "mnu_PY_P2", "P-2", "Pellucine--Velmora Vivoveduvo MAIN MENU \\ FY 2002-03 \\ P-2 Correction"},
        {2, "2", "mnuPeriod_P2", "P-2", "Pellucine--Velmora Vivoveduvo MAIN MENU \\ FY 2002-03 \\ P-2"},
        {3, "3", "mnuPeriod_Annual", "Annual", "Pellucine--Velmora Vivoveduvo MAIN MENU \\ FY 2002-03 \\ Annual"},
        {3, "PY_ANNUAL", "mnu_PY_Annual", "Annual",
         "Pellucine--Velmora Vivoveduvo MAIN MENU \\ FY 2002-03 \\ Annual Correction"},
    };
    const QStringList periodItems = {"mnuPeriod_P1", "mnuPeriod_P2", "mnuPeriod_Annual", "mnu_PY_P2",
                                     "mnu_PY_Annual"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked);
        logOnAs(3, 10, 200, 0);
        gParam().ReportPeriod = c.period;
        // Must be set before the window is shown, like the report period above it, because the
        // check mark and the caption are worked out from the two together.
        PeriodSetting = QString::fromLatin1(c.setting);
        TestMain w;
        w.show();
        // Goes through all five items, so a second check mark left on beside the right one fails
        // too.
        for (const QString& item : periodItems)
            EXPECT_EQ(w.menuItem(item)->isChecked(), item == QLatin1String(c.checked)) << item.toStdString();
        // logOnAs() does not set PeriodText, so this value was written to the globals by the
        // window.
        EXPECT_EQ(gParam().PeriodText, QString::fromLatin1(c.text));
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Pellucine--Velmora Vivoveduvo  -  Version  2.05"));
        EXPECT_EQ(w.statusPanel(2)->text(), QStringLiteral("Pat Doe"));
        w.hide();
    }
}

TEST_F(MainWindowTest, TheWindowGoesWhileItsGridsStillDeliverEvents) {
    // Taking the window down sends the grids' viewports events (hide, leave,
    // destroy) after the window's own members are gone; no mouse filter of the
    // window may still read them then. The sanitizer build checks the reads.
    logOnAs(3, 10, 200, 0);
    // Made on the heap so that the test decides when it is destroyed and can look at the viewports
    // afterwards.
    auto* w = new TestMain;
    w->show();
    ASSERT_TRUE(w->isLoaded());
    QPointer<QWidget> formsViewport = w->dgForms->viewport();
    QPointer<QWidget> leaViewport = w->dgLEA->viewport();
    // Brings the mouse over both grids first, so that the window's mouse handling has been at work
    // before the window is taken down.
    QTest::mouseMove(formsViewport, QPoint(5, 5));
    QTest::mouseMove(leaViewport, QPoint(5, 5));
    delete w;
    // A QPointer turns null when its object is destroyed, so these lines show that both viewports
    // really went with the window.
    EXPECT_FALSE(formsViewport);
    EXPECT_FALSE(leaViewport);
}

TEST_F(MainWindowTest, LogoutShowsAFreshLogonAndKeepsTheConnection) {
    logOnAs(3, 10, 200, 0);
    int made = 0;
    QPointer<QWidget> logon;
    // Puts a plain widget in place of the logon window and counts the calls. The hook holds
    // references to made and logon, so it must not run after this test has ended.
    logonHooks().makeLogonWindow = [&] {
        ++made;
        auto* l = new QWidget;
        l->setWindowTitle(QStringLiteral("Logon"));
        logon = l;
        return l;
    };
    TestMain w;
    w.show();
    ASSERT_TRUE(w.isLoaded());

    w.mnuNew_Logout_Click();

    EXPECT_EQ(made, 1);
    ASSERT_TRUE(logon);
    EXPECT_TRUE(logon->isVisible());
    EXPECT_FALSE(logon->isModal());
    EXPECT_FALSE(w.isVisible());
    // Hidden is not enough: the window must count as unloaded, or the next show() would keep the
    // states of the old logon.
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(LogOutFlag.isEmpty());
    // TestMain records exit codes, so an empty list shows that logging out did not go on to end
    // the program.
    EXPECT_TRUE(w.exitCodes.empty());
    ASSERT_TRUE(hasGlobalAdoUtil());
    EXPECT_TRUE(gAdoUtil().Conn().isOpen());
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    // The marks of the scope are cleared on the way out all the same.
    EXPECT_EQ(stillSelected(), (std::set<std::string>{"A", "D", "E", "F"}));
    EXPECT_EQ(formsStillSelected(), 0);

    // The next logon loads the window again from its design states.
    logOnAs(5, 10, 500, 0, QStringLiteral("R1"));
    // The same window object is shown again for a SELPA logon. AB602 is hidden for group 3 and
    // visible for group 5, so seeing it proves that the menu states were worked out afresh.
    w.show();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_TRUE(w.menuItem("AB602")->isVisible());
    EXPECT_EQ(w.GParam.LogonUserGroup, 5);
}

TEST_F(MainWindowTest, ExitClearsTheMarksOfEachGroupsScopeAndEndsWithCodeZero) {
    // remaining holds the letters that keep their mark, that is, the LEAs outside the logon's
    // scope. County 10 covers A, B, C, D and F, so only E in county 20 remains; region R1 for the
    // SELPA leaves the charter C and D, which belongs to R2.
    struct Case {
        int group, county, district, school;
        const char* region;
        std::set<std::string> remaining;
    } cases[] = {
        {3, 10, 200, 0, "", {"A", "D", "E", "F"}},               // its district and the district's charter
        {4, 10, 200, 2001, "", {"A", "B", "D", "E", "F"}},      // its school
        {2, 10, 100, 0, "", {"E"}},                              // its county
        {7, 10, 100, 0, "", {"E"}},                              // county auditor: its county
        // SELPA: exactly what its LEA list shows: the region's county offices,
        // districts and SELPAs in any county; no charter school.
        {5, 10, 500, 0, "R1", {"C", "D"}},
        {5, 10, 500, 0, "R1' OR 'a'='a", {"A", "B", "C", "D", "E", "F"}},   // a region is only a value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.region);
        // The exit of the previous case dropped the shared connection, so from the second case on
        // it has to be made and opened again.
        if (!hasGlobalAdoUtil()) {
            createGlobalAdoUtil();
            gAdoUtil().OpenConn();
        }
        // The previous case also cleared marks in the same database; without setting them all
        // again, its cleared rows would be missing from this case's result.
        gAdoUtil().Conn().execute(QStringLiteral("UPDATE OVM_LEAS SET SELECTED = 'Yes'"));
        gAdoUtil().Conn().execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET SELECTED = 'Yes'"));
        logOnAs(c.group, c.county, c.district, c.school, QString::fromLatin1(c.region));
        TestMain w;
        w.show();

        w.mnuNew_Exit_Click();

        EXPECT_EQ(stillSelected(), c.remaining);
        // The form marks go for every group, whatever part of the LEAs its scope covers.
        EXPECT_EQ(formsStillSelected(), 0);
        // Comparing the whole list requires exactly one exit, with code 0; a second one during the
        // same shutdown would fail here.
        EXPECT_EQ(w.exitCodes, std::vector<int>{0});
        EXPECT_FALSE(hasGlobalAdoUtil());   // the shared connection is closed and dropped
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    }
}

TEST_F(MainWindowTest, ClosingTheWindowClosesTheOtherWindowsAndExits) {
    logOnAs(2, 10, 100, 0);
    TestMain w;
    w.show();
    // Has no parent, so hiding the main window would not hide it; it disappears only if the main
    // window closes the other top-level windows itself.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Status"));
    other.show();

    w.close();

    EXPECT_FALSE(other.isVisible());
    // Closing the window must end the program in the same way as the Exit item: once, with code 0.
    EXPECT_EQ(w.exitCodes, std::vector<int>{0});
}

TEST_F(MainWindowTest, ShrinkingTheWindowRaisesNoErrorBox) {
    logOnAs(3, 10, 200, 0);
    TestMain w;
    w.show();
    // Far smaller than the grids and buttons need, so sizes worked out from the window's height or
    // width may reach zero or below.
    w.resize(40, 30);
    // Lets pending resize and layout events run at the small size, before the next resize replaces
    // it.
    QApplication::processEvents();
    w.resize(1200, 900);
    QApplication::processEvents();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    // After growing again the forms grid must be more than half as high as the LEA grid, which
    // fails if it stays collapsed from the small size.
    EXPECT_GT(w.dgForms->height(), w.dgLEA->height() / 2);
}
