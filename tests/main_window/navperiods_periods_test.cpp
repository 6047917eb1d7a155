// The Period menu: switches, check marks, the saved setting, corrections mode
// and the server component check before a switch.

#include "navperiods_test_fixture.h"

#include "platform/system/Settings.h"
#include "session/modMain.h"

using namespace pd;
using pd::test::NavPeriodsTest;
using pd::test::PeriodsTestMain;

namespace {

// The five items act as one group in which exactly one is checked. checkedAmong is compared with a
// one-item list, so a second mark or none at all fails.
const QStringList kPeriodItems = {"mnuPeriod_P1", "mnuPeriod_P2", "mnuPeriod_Annual", "mnu_PY_P2",
                                  "mnu_PY_Annual"};

struct CheckCall {
    std::int32_t year;
    std::int32_t period;
};
// The check is installed as a plain function pointer and can capture nothing, so its calls are
// kept in a static. That list outlives a test and has to be cleared before use.
std::vector<CheckCall>& checkCalls() {
    static std::vector<CheckCall> calls;
    return calls;
}
// Period 3 is both Annual and Corrected Annual, so both are refused while periods 1 and 2 pass.
bool refuseAnnual(std::int32_t year, std::int32_t period) {
    checkCalls().push_back({year, period});
    return period != 3;
}

}  // namespace

TEST_F(NavPeriodsTest, EachPeriodItemSetsContextMarksAndSavedSetting) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();

    struct Case {
        // A member pointer lets the loop call the click handlers directly, without the mark
        // flipping that a triggered menu item adds.
        void (frmMain::*handler)();
        const char* item;
        int period;
        const char* text;
        const char* setting;
        bool correction;
    };
    // In an order that leaves every item from another one, Corrected P-2 to
    // P-2 among them (same period number, corrections mode off).
    const Case cases[] = {
        {&frmMain::mnuPeriod_Annual_Click, "mnuPeriod_Annual", 3, "Annual", "3", false},
        {&frmMain::mnu_PY_P2_Click, "mnu_PY_P2", 2, "P-2", "PY_P2", true},
        {&frmMain::mnuPeriod_P2_Click, "mnuPeriod_P2", 2, "P-2", "2", false},
        {&frmMain::mnu_PY_Annual_Click, "mnu_PY_Annual", 3, "Annual", "PY_ANNUAL", true},
        {&frmMain::mnuPeriod_P1_Click, "mnuPeriod_P1", 1, "P-1", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        (w.*c.handler)();
        EXPECT_EQ(checkedAmong(w, kPeriodItems), QStringList{QString::fromLatin1(c.item)});
        EXPECT_EQ(gParam().ReportPeriod, c.period);
        EXPECT_EQ(gParam().PeriodText, QString::fromLatin1(c.text));
        // The window has a context of its own beside the global one, and a switch must update
        // both.
        EXPECT_EQ(w.GParam.ReportPeriod, c.period);
        EXPECT_EQ(w.GParam.PeriodText, QString::fromLatin1(c.text));
        // The number alone cannot tell a correction from the normal period: P-2 and Corrected P-2
        // are both 2, and only the settings "2" and "PY_P2" differ.
        EXPECT_EQ(PeriodSetting, QString::fromLatin1(c.setting));
        EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QString::fromLatin1(c.setting));
        EXPECT_EQ(w.windowTitle().endsWith(QStringLiteral(" Correction")), c.correction) << w.windowTitle().toStdString();
        EXPECT_TRUE(w.isEnabled());
    }
    // Corrections change the period's setting but not the report year.
    EXPECT_EQ(gParam().ReportYear, 2002);
    EXPECT_EQ(pd::test::NavPeriodsTest::exceptionBoxes(), 0);
}

TEST_F(NavPeriodsTest, MenuClicksRunTheSwitchAndKeepOneMarkEvenOnTheCheckedItem) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();
    // Through the menu items, which flip their own marks when triggered.
    w.menuItem("mnuPeriod_P2")->trigger();
    EXPECT_EQ(checkedAmong(w, kPeriodItems), QStringList{"mnuPeriod_P2"});
    EXPECT_EQ(gParam().ReportPeriod, 2);
    // The checked item chosen again runs the switch again and stays checked.
    sys::Settings::remove(QStringLiteral("Period"));
    w.menuItem("mnuPeriod_P2")->trigger();
    EXPECT_EQ(checkedAmong(w, kPeriodItems), QStringList{"mnuPeriod_P2"});
    EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QStringLiteral("2"));
}

TEST_F(NavPeriodsTest, CorrectedP2IsRefusedForSelpaAndAuditorListsButCorrectedAnnualIsNot) {
    for (int group : {5, 7}) {
        SCOPED_TRACE(group);
        ui::MsgBoxScript::clear();
        PeriodSetting = QStringLiteral("1");
        sys::Settings::set(QStringLiteral("Period"), QStringLiteral("1"));
        // Each pass starts from a new global context, so nothing is carried over from the group
        // before. The base path has to be set again for it.
        createGlobalParam();
        gParam().BasePath = dir.path();
        logOnAs(2, 10991);
        gParam().ReportPeriod = 1;
        PeriodsTestMain w;
        w.show();
        gParam().UserGroup = group;   // the LEA kind shown, not the logon's group

        // trigger flips the item's own mark, so the refusal has to clear it and put the mark back
        // on P-1, besides leaving the period and the saved setting alone.
        w.menuItem("mnu_PY_P2")->trigger();
        EXPECT_EQ(boxesWith(QStringLiteral("Corrections not applicable for this Period")), 1);
        EXPECT_EQ(checkedAmong(w, kPeriodItems), QStringList{"mnuPeriod_P1"});
        EXPECT_EQ(gParam().ReportPeriod, 1);
        EXPECT_EQ(gParam().PeriodText, QStringLiteral("P-1"));
        EXPECT_EQ(PeriodSetting, QStringLiteral("1"));
        EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QStringLiteral("1"));

        w.mnu_PY_Annual_Click();
        gParam().UserGroup = group;
        EXPECT_EQ(checkedAmong(w, kPeriodItems), QStringList{"mnu_PY_Annual"});
        EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QStringLiteral("PY_ANNUAL"));
        // The logout unloads the window, so the next group begins with a new logon.
        w.mnuNew_Logout_Click();
    }
}

TEST_F(NavPeriodsTest, FailedComponentCheckKeepsTheOldPeriodAndSaysWhy) {
    logOnAs(2, 10991);
    gParam().ReportPeriod = 2;
    // Period 2 together with "PY_P2" makes Corrected P-2 the starting point, so the old state to
    // be kept includes the corrections mode and not just the number.
    PeriodSetting = QStringLiteral("PY_P2");
    sys::Settings::set(QStringLiteral("Period"), QStringLiteral("PY_P2"));
    PeriodsTestMain w;
    w.show();
    checkCalls().clear();
    frmMain::setPeriodComponentCheck(&refuseAnnual);

    for (void (frmMain::*handler)() : {&frmMain::mnuPeriod_Annual_Click, &frmMain::mnu_PY_Annual_Click}) {
        ui::MsgBoxScript::clear();
        (w.*handler)();
        // A refused switch must leave no half-made change: mark, both contexts, setting and title
        // still say Corrected P-2, and the window is enabled again.
        EXPECT_EQ(checkedAmong(w, kPeriodItems), QStringList{"mnu_PY_P2"});
        EXPECT_EQ(gParam().ReportPeriod, 2);
        EXPECT_EQ(gParam().PeriodText, QStringLiteral("P-2"));
        EXPECT_EQ(w.GParam.ReportPeriod, 2);
        EXPECT_EQ(PeriodSetting, QStringLiteral("PY_P2"));
        EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QStringLiteral("PY_P2"));
        EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("P-2 Correction"))) << w.windowTitle().toStdString();
        EXPECT_TRUE(w.isEnabled());
        ASSERT_EQ(boxesWith(QStringLiteral("are not available")), 1);
        EXPECT_EQ(boxesWith(QStringLiteral("The period remains Corrected P-2.")), 1);
    }
    // One call for each of the two handlers. Corrected Annual is checked with the plain period
    // number 3, like Annual.
    ASSERT_EQ(checkCalls().size(), 2u);
    EXPECT_EQ(checkCalls()[0].year, 2002);
    EXPECT_EQ(checkCalls()[0].period, 3);

    // A period whose components are there is switched to.
    w.mnuPeriod_P1_Click();
    // The same check is still installed and lets period 1 through, so the earlier refusals have
    // not blocked later switches.
    EXPECT_EQ(checkedAmong(w, kPeriodItems), QStringList{"mnuPeriod_P1"});
    EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QStringLiteral("1"));
}

// Loading picks the item from the number and the setting together: 2 with "2" checks mnuPeriod_P2,
// 2 with "PY_P2" checks mnu_PY_P2. The period text is "P-2" for both.
TEST_F(NavPeriodsTest, LoadChecksThePeriodOfTheSettings) {
    struct Case {
        int period;
        const char* setting;
        const char* item;
        const char* text;
    };
    const Case cases[] = {
        {1, "1", "mnuPeriod_P1", "P-1"},         {2, "2", "mnuPeriod_P2", "P-2"},
        {2, "PY_P2", "mnu_PY_P2", "P-2"},        {3, "3", "mnuPeriod_Annual", "Annual"},
        {3, "PY_ANNUAL", "mnu_PY_Annual", "Annual"},
    };
    logOnAs(3, 99201);
    PeriodsTestMain w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        gParam().ReportPeriod = c.period;
        PeriodSetting = QString::fromLatin1(c.setting);
        w.show();
        EXPECT_EQ(checkedAmong(w, kPeriodItems), QStringList{QString::fromLatin1(c.item)});
        EXPECT_EQ(gParam().PeriodText, QString::fromLatin1(c.text));
        EXPECT_EQ(w.GParam.PeriodText, QString::fromLatin1(c.text));
        w.mnuNew_Logout_Click();   // the next logon loads the window again
    }
}
