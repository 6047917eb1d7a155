// The main window wired to the services below it: the window-open bookkeeping,
// the hooks the form-window services call back through, the add-record
// dialog's SELPA region and the Tools commands.

#include "navlea_fixture.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/FormOpenClose.h"
#include "session/UserTools.h"
#include "session/frmNewUser.h"

#include <QLineEdit>
#include <QPushButton>

using namespace pd;
using namespace pd::test;

namespace {

class WiringTest : public NavLeaTest {
protected:
    void TearDown() override {
        userWindowModalShow() = nullptr;
        NavLeaTest::TearDown();
    }

    // The user windows the Tools commands show, by the mode they open in.
    QStringList userWindows;
    void recordUserWindows() {
        userWindowModalShow() = [this](QWidget* w) {
            userWindows << UserWindowMode;
            delete w;
        };
    }

    QStringList shownTexts() {
        QStringList out;
        for (const auto& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }
};

TEST_F(WiringTest, LoadReadsTheContextsFormStatusAndArmsTheWindow) {
    logOnAs(3, 99, 99203, 0);
    gParam().FormNo = 27;
    gParam().formname = QStringLiteral("GATE");
    gAdoUtil().Conn().execute(QStringLiteral(
        "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID,"
        " NUM_RECORD, NUM_ERROR, NUM_WARNING) VALUES (27, 99, 99203, 0, 2002, 1, 4, 1, 2)"));
    LeaTestMain w;
    w.show();

    EXPECT_EQ(w.GParam.NumRecord, 4);
    EXPECT_EQ(w.GParam.NumError, 1);
    EXPECT_EQ(w.GParam.NumWarning, 2);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.dgForms->isEnabled());
    EXPECT_FALSE(w.cmdSelection(0)->isEnabled());
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(WiringTest, ServicesReachTheLoadedWindowThroughTheirHooks) {
    logOnAs(5, 99, 99301, 0, QStringLiteral("9901"));
    LeaTestMain w;
    w.show();
    ASSERT_GT(w.dgLEAModel->rowCount(), 1);

    // Another window's opening disables the main window; the close enables it.
    const QString before = CurrentWindowName;
    CurrentWindowName = QStringLiteral("GATE");
    clsGlobalParam ctx;
    OnFormOpen(ctx);
    EXPECT_FALSE(w.isEnabled());
    formWindowHooks().setMainWindowEnabled(true);
    EXPECT_TRUE(w.isEnabled());
    CurrentWindowName = before;

    // The grid's current row answers the school and the SELPA region.
    w.dgLEAModel->setCurrentRow(1);
    const QString region = w.dgLEAModel->text(1, QStringLiteral("SELPA_REGION"));
    EXPECT_FALSE(region.isEmpty());
    EXPECT_EQ(chosenLeaSelpaRegion(), region);
    EXPECT_EQ(formWindowHooks().currentLeaSchoolId(), w.dgLEAModel->text(1, QStringLiteral("SCHOOL_ID")));
    EXPECT_TRUE(formWindowHooks().refreshLEAs);

    // A window that goes away takes its hooks with it.
    {
        LeaTestMain other;
    }
    EXPECT_FALSE(formWindowHooks().armMainWindow);
    EXPECT_TRUE(chosenLeaSelpaRegion().isEmpty());
}

TEST_F(WiringTest, ToolsCommandsKeepToTheLogonCountyAndReadTheGridsRow) {
    logOnAs(2, 99, 10991, 0);
    gParam().UserGroup = 3;
    LeaTestMain w;
    w.show();
    recordUserWindows();
    ASSERT_GT(w.dgLEAModel->rowCount(), 0);
    w.dgLEAModel->setCurrentRow(0);
    const QString district = w.dgLEAModel->text(0, QStringLiteral("DISTRICT_ID"));

    // No imported contact for the row: said so, no window.
    w.menuItem(QStringLiteral("mnuTools_ContactInfo"))->trigger();
    EXPECT_EQ(shownTexts(), QStringList{contactInfoNotAvailableText()});
    EXPECT_TRUE(userWindows.isEmpty());

    // With one for the row's LEA, year and period: the read-only window.
    gAdoUtil().Conn().execute(
        QStringLiteral("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR,"
                       " PERIOD_ID, CONTACT, PHONE) VALUES (99, ?, 0, 2002, 1, 'Imported Person', '8005550100')"),
        {Variant(district.toInt())});
    ui::MsgBoxScript::clear();
    w.menuItem(QStringLiteral("mnuTools_ContactInfo"))->trigger();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(userWindows, QStringList{"ImportContact"});

    // The highlighted LEA in another county than the logon's: refused.
    gParam().CountyID = 98;
    userWindows.clear();
    w.menuItem(QStringLiteral("mnuTools_UserInfo"))->trigger();
    w.menuItem(QStringLiteral("mnuTools_ContactInfo"))->trigger();
    EXPECT_EQ(shownTexts(), (QStringList{keepLogonCountyText(), keepLogonCountyText()}));
    EXPECT_TRUE(userWindows.isEmpty());

    // Back in the logon county, User Information opens.
    gParam().CountyID = 99;
    w.menuItem(QStringLiteral("mnuTools_UserInfo"))->trigger();
    EXPECT_EQ(userWindows, QStringList{"Edit"});
}

TEST_F(WiringTest, BlankPrintItemsCarryACheckMarkThatEveryLoadClears) {
    logOnAs(3, 99, 99203, 0);
    LeaTestMain w;
    w.show();
    for (const char* name : {"mnunew_BlankCert", "mnuNew_BlankReports"}) {
        QAction* a = w.menuItem(QString::fromLatin1(name));
        ASSERT_TRUE(a->isCheckable()) << name;
        a->setChecked(true);
    }
    w.Form_Load();
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnunew_BlankCert"))->isChecked());
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuNew_BlankReports"))->isChecked());
}

TEST_F(WiringTest, CharterListKeepsTheWholeDistrictTypeSoTheUnifiedBlockGrantFormApplies) {
    // A charter school of a unified district with a district-funded block grant.
    gAdoUtil().Conn().execute(
        QStringLiteral("UPDATE OVM_LEAS SET CHARTER_TYPE = 2, CharterFundingType = 'D' WHERE SCHOOL_ID = 9900011"));
    logOnAs(4, 99, 99203, 9900011);
    LeaTestMain w;
    w.show();
    ASSERT_EQ(w.dgLEAModel->rowCount(), 1);
    EXPECT_EQ(gParam().DistrictType, QStringLiteral("UNIFIED"));
    EXPECT_TRUE(w.IsCharterFormApplicable(QStringLiteral("ATT_CS_BG_U")));
    // The shortened form of the district list is no district type of that form.
    gParam().DistrictType = QStringLiteral("UNIF");
    EXPECT_FALSE(w.IsCharterFormApplicable(QStringLiteral("ATT_CS_BG_U")));
}

}  // namespace
