// The Tools menu handlers that open the tool windows through the registry.

#include "navperiods_test_fixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace pd;
using pd::test::NavPeriodsTest;
using pd::test::PeriodsTestMain;
using pd::test::ToolWindowProbe;

namespace {
const QString kCountyGuard = QStringLiteral("Keep your Highlighted County to Logon County and try again.");
const QString kNoParams = QStringLiteral("No matching SELPA parameters available for this login. Cannot continue..");
const QString kNoPreload = QStringLiteral("No matching Preload data available for this login. Cannot continue..");
const QString kUnavailable = QStringLiteral("is not available in this build");
}  // namespace

TEST_F(NavPeriodsTest, BatchWindowsOpenOnlyForAnLeaOfTheLogonCounty) {
    logOnAs(5, 99301);
    PeriodsTestMain w;
    w.show();
    struct Case {
        void (frmMain::*handler)();
        QString window;
    };
    for (const Case& c : {Case{&frmMain::AB602_Click, toolwin::AB602},
                          Case{&frmMain::mnuBatchProcess_Click, toolwin::Batch}}) {
        SCOPED_TRACE(c.window.toStdString());
        ToolWindowProbe probe;
        ui::MsgBoxScript::clear();
        // Nothing registered yet.
        (w.*c.handler)();
        EXPECT_EQ(boxesWith(kUnavailable), 1);

        test::registerProbe(c.window, probe);
        gParam().CountyID = 12;   // the highlighted LEA lies in another county
        (w.*c.handler)();
        EXPECT_EQ(probe.created, 0);
        ASSERT_EQ(boxesWith(kCountyGuard), 1);
        EXPECT_EQ(ui::MsgBoxScript::shown().back().style & 0x70, ui::mb::Critical);

        gParam().CountyID = 99;
        (w.*c.handler)();
        EXPECT_EQ(probe.shown, 1);
        EXPECT_EQ(probe.context, nullptr);   // these windows read the session context themselves
        unregisterToolWindow(c.window);
    }
}

TEST_F(NavPeriodsTest, EstimateAndFundingModelWorkOnTheMainWindowsOwnContext) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();

    ToolWindowProbe estimate;
    estimate.onShow = [&] { estimate.context->DistrictName = QStringLiteral("written by the window"); };
    test::registerProbe(toolwin::NpsLciEstimate, estimate);
    w.mnu_NPSLCIEstimate_Click();
    EXPECT_EQ(estimate.shown, 1);
    EXPECT_EQ(estimate.context, &w.GParam);
    EXPECT_EQ(w.GParam.DistrictName, QStringLiteral("written by the window"));

    ToolWindowProbe model;
    bool disabledWhileOpen = false;
    model.onShow = [&] { disabledWhileOpen = !w.isEnabled(); };
    test::registerProbe(toolwin::FundingModel, model);
    w.mnuSchoolFundingModel_Click();
    EXPECT_EQ(model.shown, 1);
    EXPECT_EQ(model.context, &w.GParam);
    EXPECT_FALSE(disabledWhileOpen);   // the modal window blocks it; disabled, it would disable the window
    EXPECT_TRUE(w.isEnabled());

    // Without a window in this build: the box, and the main window usable again.
    unregisterToolWindow(toolwin::FundingModel);
    ui::MsgBoxScript::clear();
    w.mnuSchoolFundingModel_Click();
    EXPECT_EQ(boxesWith(kUnavailable), 1);
    EXPECT_TRUE(w.isEnabled());

    ToolWindowProbe upload;
    test::registerProbe(toolwin::Transfer, upload);
    w.mnuUploadCertifiedData_Click();
    EXPECT_EQ(upload.shown, 1);
}

TEST_F(NavPeriodsTest, ParameterWindowsOpenOnlyInForecastingModeAndWithRowsOfTheScope) {
    ToolWindowProbe param, preload, selpa;
    test::registerProbe(toolwin::Param, param);
    test::registerProbe(toolwin::Preload, preload);
    test::registerProbe(toolwin::LeaSelpaParams, selpa);

    logOnAs(3, 99201);
    PeriodsTestMain w;
    w.show();
    ui::MsgBoxScript::clear();
    // Outside forecasting mode the three items do nothing and show nothing.
    w.mnuParam_Click();
    w.mnuPreload_Click();
    w.mnuSelpaParams_Click();
    EXPECT_EQ(param.created + preload.created + selpa.created, 0);
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());

    gParam().ForecastingMode = -1;
    w.mnuParam_Click();
    EXPECT_EQ(param.shown, 1);
    EXPECT_EQ(param.context, &w.GParam);

    // The district of the logon has a row in both tables.
    w.mnuPreload_Click();
    w.mnuSelpaParams_Click();
    EXPECT_EQ(preload.shown, 1);
    EXPECT_EQ(selpa.shown, 1);
    EXPECT_EQ(selpa.context, &w.GParam);
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());

    // Another district of the county has none.
    w.GParam.DistrictID = 99202;
    w.mnuPreload_Click();
    w.mnuSelpaParams_Click();
    EXPECT_EQ(preload.shown, 1);
    EXPECT_EQ(selpa.shown, 1);
    // Each item names what it did not find.
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 2u);
    EXPECT_EQ(ui::MsgBoxScript::shown().at(0).text, kNoPreload);
    EXPECT_EQ(ui::MsgBoxScript::shown().at(1).text, kNoParams);
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(NavPeriodsTest, ParameterQueriesFollowTheLogonGroupAndBindTheirValues) {
    ToolWindowProbe preload, selpa;
    test::registerProbe(toolwin::Preload, preload);
    test::registerProbe(toolwin::LeaSelpaParams, selpa);
    gAdoUtil().Conn().executeScript(QStringLiteral(
        "INSERT INTO LeaSelpaParams (AU_county, school_district_id, SELPA_AURegion, fiscal_year, "
        "  SELPA_DistrictRegion) VALUES (99, 99202, 'R''7', 2002, '99012');"
        "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PyAmtMeal) "
        "  VALUES (2002, 1, 99, 99203, 9900011, 5);"));

    struct Case {
        int group, district, school;
        const char* region;
        int preloadShown, selpaShown;
    };
    const Case cases[] = {
        {2, 10991, 0, "9901", 1, 1},       // the county: rows of any district
        {4, 99203, 9900011, "9901", 1, 0}, // the charter school's own preload row; no SELPA query
        {5, 99301, 0, "R'7", 0, 1},        // a region with a quote in it; no preload query
        {5, 99301, 0, "9999", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        preload.shown = selpa.shown = 0;
        ui::MsgBoxScript::clear();
        logOnAs(c.group, c.district, c.school, QString::fromLatin1(c.region));
        PeriodsTestMain w;
        w.show();
        gParam().ForecastingMode = -1;
        w.mnuPreload_Click();
        w.mnuSelpaParams_Click();
        EXPECT_EQ(preload.shown, c.preloadShown);
        EXPECT_EQ(selpa.shown, c.selpaShown);
        EXPECT_EQ(boxesWith(kNoPreload), 1 - c.preloadShown);
        EXPECT_EQ(boxesWith(kNoParams), 1 - c.selpaShown);
        EXPECT_EQ(exceptionBoxes(), 0);
        gParam().ForecastingMode = 0;
        w.mnuNew_Logout_Click();
    }
}

TEST_F(NavPeriodsTest, CertifiedImportWorksOverTheMainWindowWithItsOwnContext) {
    logOnAs(2, 99101);
    PeriodsTestMain w;
    w.show();
    ToolWindowProbe import;
    bool disabledWhileOpen = false;
    import.onShow = [&] { disabledWhileOpen = !w.isEnabled(); };
    test::registerProbe(toolwin::Import, import);
    w.menuItem("mnuNew_ImportCertified")->trigger();
    EXPECT_EQ(import.shown, 1);
    EXPECT_EQ(import.context, &w.GParam);
    EXPECT_FALSE(disabledWhileOpen);   // the modal window blocks it; disabled, it would disable the window
    EXPECT_TRUE(w.isEnabled());
    // An LEA must be chosen again.
    EXPECT_FALSE(w.dgForms->isEnabled());
    EXPECT_FALSE(w.cmdSelection(0)->isEnabled());
    unregisterToolWindow(toolwin::Import);
}

// Closing either import window brings the main window back as it was: the LEA
// row chosen by its record selector stays chosen, and the forms grid with its
// Select All / Deselect All stays usable.
TEST_F(NavPeriodsTest, AfterAnImportWindowTheChosenLeaAndItsFormsGridAreUsable) {
    logOnAs(2, 99101);
    PeriodsTestMain w;
    w.show();
    w.menuItem("mnuLEA_SD_Attendance")->trigger();
    ASSERT_GT(w.dgLEA->model()->rowCount(), 1);
    const int row = 1;
    QHeaderView* h = w.dgLEA->verticalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
    QApplication::processEvents();
    ASSERT_TRUE(w.dgForms->isEnabled());
    ASSERT_EQ(w.dgLEA->currentIndex().row(), row);
    for (const char* item : {"mnuNew_ImportCertified", "mnuNew_ImportASCII"}) {
        SCOPED_TRACE(item);
        ToolWindowProbe import;
        test::registerProbe(QLatin1String(item) == QLatin1String("mnuNew_ImportASCII") ? toolwin::ImportAscii
                                                                                       : toolwin::Import,
                            import);
        w.menuItem(QLatin1String(item))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(import.shown, 1);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.dgForms->isEnabled());
        EXPECT_TRUE(w.cmdSelection(0)->isEnabled());
        EXPECT_TRUE(w.cmdSelection(1)->isEnabled());
        EXPECT_EQ(w.dgLEA->currentIndex().row(), row);
        EXPECT_TRUE(w.dgLEA->selectionModel()->isRowSelected(row, QModelIndex()));
    }
    unregisterToolWindow(toolwin::Import);
    unregisterToolWindow(toolwin::ImportAscii);
}
