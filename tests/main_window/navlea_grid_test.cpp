// The LEA grid: the list of each logon group's scope, the context that follows
// the current row, the refresh of both grids and the LEA-kind menus.

#include "navlea_fixture.h"

#include "foundation/clsMyAdoUtils.h"
#include "session/modMain.h"

#include <QLabel>
#include <QPushButton>

using namespace pd;
using namespace pd::test;

namespace {
using Rows = std::set<std::string>;
}

TEST_F(NavLeaTest, EachLogonGroupListsExactlyItsScope) {
    struct Case {
        int group, district, school;
        const char* region;
        bool selpaAu;
        const char* menu;   // LEA-kind item chosen after the load, or null
        Rows expected;
    } cases[] = {
        {2, 10991, 0, "", false, nullptr, {"10991/0"}},
        {2, 10991, 0, "", false, "mnuLEA_SD_Attendance", {"99201/0", "99202/0", "99203/0"}},
        {2, 10991, 0, "", false, "mnuLEA_Charter_Attendance",
         {"10991/9900021", "10991/9900022", "99201/9900013", "99203/9900011", "99203/9900015"}},
        {2, 10991, 0, "", false, "mnuTAX_SD", {"10991/0"}},
        {2, 10991, 0, "", false, "mnuSelpa", {"10991/0", "99201/0", "99202/0", "99203/0", "99301/0"}},
        {3, 99203, 0, "9901", false, nullptr, {"99203/0"}},
        {3, 99203, 0, "9901", false, "mnuLEA_Charter_Attendance", {"99203/9900011", "99203/9900015"}},
        {3, 99203, 0, "9901", false, "mnuSelpa", {"99203/0"}},
        {3, 99203, 0, "9901", true, "mnuSelpa", {"10991/0", "99201/0", "99202/0", "99203/0", "99301/0", "98202/0"}},
        {4, 99203, 9900011, "", false, nullptr, {"99203/9900011"}},
        {5, 99301, 0, "9901", true, nullptr, {"10991/0", "99201/0", "99202/0", "99203/0", "99301/0", "98202/0"}},
        {7, 10991, 0, "", false, nullptr, {"10991/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << (c.menu ? c.menu : "load") << " au " << c.selpaAu);
        logOnAs(c.group, 99, c.district, c.school, QString::fromLatin1(c.region), c.selpaAu);
        LeaTestMain w;
        w.show();
        if (c.menu) w.menuItem(QString::fromLatin1(c.menu))->trigger();
        EXPECT_EQ(listed(w), c.expected);
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
        w.hide();
    }
}

TEST_F(NavLeaTest, PairsNoCaseNamesListNothingAndTheFocusDoesNotWidenAList) {
    // A charter-school logon asking for districts, an auditor asking for SELPAs.
    for (auto [group, kind] : {std::pair{4, 3}, std::pair{7, 3}, std::pair{7, 5}, std::pair{5, 3}}) {
        SCOPED_TRACE(testing::Message() << group << "/" << kind);
        logOnAs(group, 99, group == 4 ? 99203 : 10991, group == 4 ? 9900011 : 0, QStringLiteral("9901"));
        LeaTestMain w;
        w.show();
        gParam().UserGroup = kind;
        w.refresh_LEA();
        EXPECT_EQ(listed(w), Rows{});
        EXPECT_FALSE(w.cmdSelection(2)->isEnabled());
        EXPECT_FALSE(w.cmdSelection(2)->isVisible());
        w.hide();
    }

    // A district that is no administrative unit, while the LEA with the focus is
    // a SELPA whose district type is "SELPA AU": still only its own rows.
    logOnAs(3, 99, 99201, 0, QStringLiteral("9901"));
    LeaTestMain w;
    w.show();
    gParam().DistrictType = QStringLiteral("SELPA AU");
    gParam().UserGroup = 5;
    w.refresh_LEA();
    EXPECT_EQ(listed(w), Rows{"99201/0"});
}

TEST_F(NavLeaTest, ListsComeFromTheLogonEvenWhenAReportRunMovedTheContext) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    // A report run leaves the window's copy and the context on another county.
    w.GParam.CountyID = 98;
    w.GParam.DistrictID = 98201;
    gParam().CountyID = 98;
    gParam().DistrictID = 98201;

    w.mnuLEA_SD_Attendance_Click();

    EXPECT_EQ(listed(w), (Rows{"99201/0", "99202/0", "99203/0"}));
    EXPECT_EQ(gParam().CountyID, 99);
    EXPECT_EQ(w.lblLeaList->text(), QStringLiteral("District(s)"));
}

TEST_F(NavLeaTest, TheContextFollowsTheCurrentRow) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    ASSERT_EQ(w.dgLEAModel->rowCount(), 3);
    // The list is ordered by district name: Maple Run, Ridgecrest, Willowbend.
    EXPECT_EQ(gParam().DistrictID, 99201);
    EXPECT_EQ(gParam().DistrictType, QStringLiteral("ELEM"));

    w.dgLEA->selectRow(1);
    QApplication::processEvents();

    clsGlobalParam& p = gParam();
    EXPECT_EQ(w.rsDist->absolutePosition(), 2);
    EXPECT_EQ(p.CountyID, 99);
    EXPECT_EQ(p.DistrictID, 99202);
    EXPECT_EQ(p.SchoolId, 0);
    EXPECT_EQ(p.DistrictType, QStringLiteral("HIGH"));
    EXPECT_EQ(p.DistrictName, QStringLiteral("Ridgecrest Union High School District"));
    EXPECT_EQ(p.LocCountyID, 99);
    // The forms grid followed: the district now has its form status rows.
    const long status = gAdoUtil()
                            .Conn()
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = 99202"))
                            .toLong();
    EXPECT_GT(status, 0);

    // A charter list keeps the whole district type (the first row is a charter
    // school of the county office).
    w.mnuLEA_Charter_Attendance_Click();
    EXPECT_EQ(p.SchoolId, 9900021);
    EXPECT_EQ(p.DistrictType, QStringLiteral("UNIFIED"));

    // While every row is walked to mark it, the row change does nothing.
    w.mblnLEABathMode = -1;
    p.DistrictID = 1;
    w.rsDist_MoveComplete();
    EXPECT_EQ(p.DistrictID, 1);
    w.mblnLEABathMode = 0;
}

TEST_F(NavLeaTest, LayoutCaptionsAndButtonsFollowTheLeaKind) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    RecordsetModel& m = *w.dgLEAModel;
    // One county office: the LEA buttons are enabled but hidden.
    EXPECT_TRUE(w.cmdSelection(2)->isEnabled());
    EXPECT_FALSE(w.cmdSelection(2)->isVisible());
    EXPECT_EQ(w.lblLeaList->text(), QStringLiteral("County Offices of Education"));
    for (const char* hidden : {"FISCAL_YEAR", "LOCATION_COUNTY_ID", "LEA_TYPE", "CORRECTED", "SELPA_AU_REGION",
                               "SELPA_REGION"})
        EXPECT_FALSE(m.isColumnVisible(m.columnIndex(QString::fromLatin1(hidden)))) << hidden;
    EXPECT_EQ(m.width(QStringLiteral("SCHOOL_ID")), 1000);
    EXPECT_EQ(m.text(0, QStringLiteral("COUNTY_ID")), QStringLiteral("99"));
    EXPECT_EQ(m.text(0, QStringLiteral("SCHOOL_ID")), QStringLiteral("0000000"));
    EXPECT_EQ(m.columnIndex(QStringLiteral("SELPA_LOCATION")), -1);

    w.mnuSelpa_Click();
    EXPECT_TRUE(w.cmdSelection(2)->isVisible());
    EXPECT_EQ(w.lblLeaList->text(), QStringLiteral("SELPA(s)"));
    EXPECT_EQ(m.width(QStringLiteral("SELPA_REGION")), 2100);
    EXPECT_EQ(m.width(QStringLiteral("SELPA_LOCATION")), 1500);
    for (const char* hidden : {"SCHOOL_ID", "SCHOOL_NAME", "DISTRICT_TYPE", "LOWEST_GRADE", "HIGHEST_GRADE"})
        EXPECT_FALSE(m.isColumnVisible(m.columnIndex(QString::fromLatin1(hidden)))) << hidden;
    EXPECT_EQ(m.text(0, QStringLiteral("SELPA_LOCATION")), QStringLiteral("99"));

    // Corrections mode shows the CORRECTED column.
    w.menuItem(QStringLiteral("mnu_PY_Annual"))->setChecked(true);
    w.refresh_LEA();
    EXPECT_EQ(m.width(QStringLiteral("CORRECTED")), 1100);
}

TEST_F(NavLeaTest, RefreshResetsCorrectionFlagsOnlyInsideTheLogonScope) {
    db::Connection& c = gAdoUtil().Conn();
    c.execute(QStringLiteral("UPDATE OVM_LEAS SET PY_LEA_CORRECTED = 'Yes'"));
    logOnAs(3, 99, 99201, 0, QStringLiteral("9901"));
    LeaTestMain w;
    w.show();

    w.RefreshTopandBottomGrid(true);

    EXPECT_EQ(correctedOf(2002, 99, 99201, 0), QStringLiteral("No"));
    EXPECT_EQ(correctedOf(2002, 99, 99201, 9900012), QStringLiteral("No"));
    // Other districts of the county and other counties keep their flags.
    EXPECT_EQ(correctedOf(2002, 99, 99202, 0), QStringLiteral("Yes"));
    EXPECT_EQ(correctedOf(2002, 99, 10991, 0), QStringLiteral("Yes"));
    EXPECT_EQ(correctedOf(2002, 98, 98201, 0), QStringLiteral("Yes"));

    // A corrected status row of the scope sets its LEA's flag.
    c.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Yes' WHERE SCHOOL_DISTRICT_ID = 99201 "
                             "AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?"),
              {Variant(gParam().ReportPeriod)});
    ASSERT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE PY_FORMS_CORRECTED = 'Yes'")).toLong(),
              0);
    w.RefreshTopandBottomGrid(true);
    EXPECT_EQ(correctedOf(2002, 99, 99201, 0), QStringLiteral("Yes"));
}

TEST_F(NavLeaTest, TheCorrectedMarkBelongsToTheYearNotToThePeriodWorkedIn) {
    db::Connection& c = gAdoUtil().Conn();
    // A form of the district corrected in the Annual period of 2002.
    c.execute(QStringLiteral("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
                             " FISCAL_YEAR, PERIOD_ID, PY_FORMS_CORRECTED, PY_REASON_CODE)"
                             " VALUES (999, 99, 99201, 0, 2002, 3, 'Yes', 1)"));
    logOnAs(3, 99, 99201, 0, QStringLiteral("9901"));
    LeaTestMain w;
    w.show();
    for (int period : {3, 1, 2, 3}) {
        SCOPED_TRACE(period);
        gParam().ReportPeriod = period;
        w.RefreshTopandBottomGrid(true);
        EXPECT_EQ(correctedOf(2002, 99, 99201, 0), QStringLiteral("Yes"));
        EXPECT_EQ(correctedOf(2002, 99, 99201, 9900012), QStringLiteral("No"));   // its charter is not corrected
    }
    // The correction taken back: the mark goes, in any period.
    c.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'No' WHERE FORM_NO = 999"));
    gParam().ReportPeriod = 1;
    w.RefreshTopandBottomGrid(true);
    EXPECT_EQ(correctedOf(2002, 99, 99201, 0), QStringLiteral("No"));
}

TEST_F(NavLeaTest, RefreshReturnsToTheSavedRowAndClosesTheWaitWindowEvenOnFailure) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    w.mintSavedLEAPosition = 3;
    w.RefreshTopandBottomGrid(false);
    EXPECT_EQ(w.rsDist->absolutePosition(), 3);
    EXPECT_EQ(gParam().DistrictID, 99203);
    EXPECT_FALSE(waitWindowShown());

    // The certified export keeps the wait window through its refresh.
    w.KeepWaitWindow = true;
    w.RefreshTopandBottomGrid(false);
    EXPECT_TRUE(waitWindowShown());
    w.KeepWaitWindow = false;
    ShowWaitMsg(QString());

    // A failing status query hands the error to the caller, and the wait window goes.
    gAdoUtil().Conn().execute(QStringLiteral("ALTER TABLE LEA_FORMS_STATUS RENAME TO LEA_FORMS_STATUS_GONE"));
    EXPECT_THROW(w.RefreshTopandBottomGrid(false), VbError);
    EXPECT_FALSE(waitWindowShown());
    gAdoUtil().Conn().execute(QStringLiteral("ALTER TABLE LEA_FORMS_STATUS_GONE RENAME TO LEA_FORMS_STATUS"));
}

TEST_F(NavLeaTest, MenusFollowTheLogonGroup) {
    struct Case {
        int group, district, school;
        std::set<std::string> leaMenus;   // visible items of the LEA menu
        const char* checked;
        bool ab602;
    } cases[] = {
        {2, 10991, 0, {"mnuLEA_COE", "mnuLEA_SD", "mnuLEA_Charter", "mnuLEA_COE_Auditor"}, "mnuLEA_COE_Attendance", false},
        {3, 99203, 0, {"mnuLEA_SD", "mnuLEA_Charter"}, "mnuLEA_SD_Attendance", false},
        {4, 99203, 9900011, {"mnuLEA_Charter"}, "mnuLEA_Charter_Attendance", false},
        {5, 99301, 0, {"mnuSelpa"}, "mnuSelpa", true},
        {7, 10991, 0, {"mnuLEA_COE_Auditor"}, "mnuTAX_SD", false},
    };
    const QStringList leaItems = {"mnuLEA_COE", "mnuLEA_SD", "mnuLEA_Charter", "mnuLEA_COE_Auditor", "mnuSelpa"};
    const QStringList kindItems = {"mnuLEA_COE_Attendance", "mnuLEA_COE_Revenue", "mnuLEA_SD_Attendance",
                                   "mnuLEA_SD_Revenue", "mnuLEA_Charter_Attendance", "mnuTAX_SD", "mnuSelpa"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        logOnAs(c.group, 99, c.district, c.school, QStringLiteral("9901"), c.group == 5);
        LeaTestMain w;
        w.show();
        std::set<std::string> visible;
        for (const QString& n : leaItems)
            if (w.menuItem(n)->isVisible()) visible.insert(n.toStdString());
        EXPECT_EQ(visible, c.leaMenus);
        for (const QString& n : kindItems) EXPECT_EQ(w.menuItem(n)->isChecked(), n == QLatin1String(c.checked)) << n.toStdString();
        EXPECT_EQ(w.menuItem("AB602")->isVisible(), c.ab602);
        EXPECT_EQ(w.menuItem("mnuAB602Report")->isVisible(), c.ab602);
        for (const char* n : {"mnuLEA_COE_Revenue", "mnuLEA_SD_Revenue", "mnuReconciliation", "mnuTools_Forecasting",
                              "mnu_NPSLCIEstimate", "mnuSchoolFundingModel", "mnuNPSLCIEstimateReport"})
            EXPECT_FALSE(w.menuItem(n)->isVisible()) << n;
        EXPECT_EQ(w.menuItem("mnuTools_ContactInfo")->isVisible(), c.group != 7);
        EXPECT_EQ(w.statusPanel(4)->text(), QStringLiteral("Certification"));
        w.hide();
    }
}

TEST_F(NavLeaTest, LeaKindSwitchLeavesOneCheckMarkAndTheFormsGridOff) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    clickLea(w, 0, -1);   // choosing an LEA switches the forms grid on
    EXPECT_TRUE(w.dgForms->isEnabled());

    for (int i = 0; i < 2; ++i) w.mnuLEA_Charter_Attendance_Click();

    EXPECT_EQ(gParam().UserGroup, 4);
    int checked = 0;
    for (const char* n : {"mnuLEA_COE_Attendance", "mnuLEA_COE_Revenue", "mnuLEA_SD_Attendance", "mnuLEA_SD_Revenue",
                          "mnuLEA_Charter_Attendance", "mnuTAX_SD", "mnuSelpa"})
        checked += w.menuItem(n)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w.menuItem("mnuLEA_Charter_Attendance")->isChecked());
    EXPECT_FALSE(w.dgForms->isEnabled());
    EXPECT_FALSE(w.cmdSelection(0)->isEnabled());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(waitWindowShown());
    EXPECT_TRUE(w.menuItem("mnuPeriod")->isEnabled());

    // An empty list leaves the menus that need an LEA disabled.
    gAdoUtil().Conn().execute(QStringLiteral("UPDATE OVM_LEAS SET STAT_TYPE = 'CLOSED' WHERE LEA_TYPE = 3"));
    w.mnuLEA_SD_Attendance_Click();
    EXPECT_EQ(w.dgLEAModel->rowCount(), 0);
    for (const char* n : {"mnuPeriod", "mnuNew_Import", "mnuNew_Export", "mnuNew_Print", "mnuTools_ContactInfo"})
        EXPECT_FALSE(w.menuItem(n)->isEnabled()) << n;
}
