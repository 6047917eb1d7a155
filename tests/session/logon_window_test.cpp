// The logon window: its load, the pick check, the logon with and without a
// password, New User, Get Latest and Exit.
#include "logon_test_fixture.h"

#include "session/LogonService.h"
#include "session/frmNewUser.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace pd;
using pd::test::LogonTest;

class LogonWindowTest : public LogonTest {
protected:
    // The window deletes itself once closed, so callers keep it in a QPointer, which turns null at
    // that moment, and not in a plain pointer.
    frmLogon* openLogon() {
        auto* w = new frmLogon;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
};

TEST_F(LogonWindowTest, LoadsTheContactsAndTheFixedTexts) {
    gVersionText = "2.05";
    QPointer<frmLogon> w = openLogon();
    EXPECT_EQ(w->objectName(), "frmLogon");
    EXPECT_EQ(w->windowTitle(), "Logon");
    EXPECT_EQ(w->Label7->text(), "Pellucine--Velmora Vivoveduvo");
    EXPECT_EQ(w->Label7->font().pointSize(), 24);
    EXPECT_EQ(w->lblFiscalYear->text(), "2002 - 03");
    EXPECT_EQ(w->Label6->text(), "Dravonne");
    EXPECT_EQ(w->lblVersion->text(), "Version 2002-2.05");
    EXPECT_EQ(w->Label2->text(), "Please Select User:");
    EXPECT_EQ(w->cmdLogon->text(), "&Logon");
    EXPECT_EQ(w->cmdNewUser->text(), "&New User");
    EXPECT_EQ(w->cmdGetLatest->text(), "&Get Latest");
    EXPECT_EQ(w->cmdExit->text(), "E&xit");
    EXPECT_EQ(w->dcmUser->count(), 15);
    EXPECT_EQ(w->dcmUser->itemText(0), "Ansel Marrowby");
    // Each entry carries its contact's county id as data, not the contact's own id.
    EXPECT_EQ(w->dcmUser->itemData(0).toString(), "99");
    EXPECT_EQ(w->dcmUser->currentIndex(), -1);
    // Tab order.
    EXPECT_EQ(w->dcmUser->nextInFocusChain(), w->cmdLogon);
    EXPECT_EQ(w->cmdLogon->nextInFocusChain(), w->cmdNewUser);
    EXPECT_EQ(w->cmdNewUser->nextInFocusChain(), w->cmdGetLatest);
    EXPECT_EQ(w->cmdGetLatest->nextInFocusChain(), w->cmdExit);
}

TEST_F(LogonWindowTest, LogonWithNothingChosenAsksForAUser) {
    // A copy to compare with afterwards: a click with nothing chosen must leave the whole context
    // as it was, not just the user's name.
    clsGlobalParam before;
    gParam().CopyTo(before);
    QPointer<frmLogon> w = openLogon();
    w->cmdLogon->click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].text, "Please select Username");
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style, ui::mb::Information | ui::mb::OKOnly);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, ui::programTitle());
    EXPECT_TRUE(gParam() == before);
    EXPECT_EQ(mainWindowShown, 0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(LogonWindowTest, LogonFillsTheContextClosesTheWindowAndShowsTheMainWindow) {
    QPointer<frmLogon> w = openLogon();
    ASSERT_TRUE(w->chooseContact("Ansel Marrowby"));
    w->cmdLogon->click();
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(mainWindowShown, 1);
    // Deletion on close is deferred, so after processEvents the window may be gone or merely
    // hidden; both count as closed.
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(gParam().Username, "Ansel Marrowby");
    EXPECT_EQ(gParam().SchoolId, 9900011);
    EXPECT_EQ(gParam().EditSchoolName, "Brightpath Charter Academy");
    EXPECT_TRUE(promptedFor.isEmpty());   // no password set
}

TEST_F(LogonWindowTest, ARefusedLogonSaysWhyAndKeepsTheWindowOpen) {
    // County 99 is in the directory, so this contact appears in the list and can be chosen. Only
    // the lookup of district 99888 during the logon fails.
    exec("INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, FISCAL_YEAR) "
         "VALUES ('Ghost District', 3, 99, 99888, 0, '8005550100', 2002)");
    QPointer<frmLogon> w = openLogon();
    ASSERT_TRUE(w->chooseContact("Ghost District"));
    w->cmdLogon->click();
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith("Cannot log on as Ghost District."));
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style, ui::mb::Critical | ui::mb::OKOnly);
    EXPECT_EQ(mainWindowShown, 0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gParam().Username, "");
}

TEST_F(LogonWindowTest, AContactWithAPasswordIsAskedForIt) {
    exec("UPDATE CONTACTS SET PASSWORD_HASH = ? WHERE CONTACT = 'Marla Quenby'",
         {Variant(hashContactPassword("open sesame"))});
    QPointer<frmLogon> w = openLogon();
    ASSERT_TRUE(w->chooseContact("Marla Quenby"));

    // Cancelled: nothing happens.
    typedPasswords = {std::nullopt};
    // The window stays open after a cancelled or wrong password, so the same window and choice
    // serve all three clicks.
    w->cmdLogon->click();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(mainWindowShown, 0);

    // Wrong: told so, no logon.
    typedPasswords = {QString("open sesame!")};
    w->cmdLogon->click();
    EXPECT_EQ(shownTexts(), QStringList({"The password is not correct."}));
    EXPECT_EQ(mainWindowShown, 0);
    EXPECT_EQ(gParam().Username, "");

    // Right: logged on.
    typedPasswords = {QString("open sesame")};
    w->cmdLogon->click();
    QApplication::processEvents();
    EXPECT_EQ(mainWindowShown, 1);
    EXPECT_EQ(gParam().Username, "Marla Quenby");
    // One prompt for each click: cancelled, wrong and right.
    EXPECT_EQ(promptedFor.size(), 3);
    // The word is part of both the wrong and the right password, so no message may repeat what was
    // typed.
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) EXPECT_FALSE(b.text.contains("sesame"));
}

TEST_F(LogonWindowTest, NewContactNameIsPreselectedOnce) {
    // The spaces around the name must be trimmed, or it would match no entry. Opening the window
    // uses the name up, so the second window starts with nothing chosen.
    NewContactName = "  Ines Brathwick ";
    QPointer<frmLogon> first = openLogon();
    EXPECT_EQ(first->dcmUser->currentText(), "Ines Brathwick");
    EXPECT_EQ(NewContactName, "");
    QPointer<frmLogon> second = openLogon();
    EXPECT_EQ(second->dcmUser->currentIndex(), -1);
}

TEST_F(LogonWindowTest, ModeTitleInReconciliationAndForecastingOnly) {
    ModeTitle = "Reconciliation";
    gParam().ReconciliationMode = -1;
    NewContactName = "Ines Brathwick";
    QPointer<frmLogon> w = openLogon();
    EXPECT_EQ(w->Label7->text(), "Pellucine--Velmora Vivoveduvo - Reconciliation");
    // In reconciliation mode the waiting new contact is not preselected, unlike in the test above.
    EXPECT_EQ(w->dcmUser->currentIndex(), -1);
    EXPECT_EQ(ModeTitle, "Reconciliation");
    w->close();

    // The mode flags decide whether ModeTitle is shown, so each step sets them before a window is
    // opened; the title is read as the window loads.
    gParam().ReconciliationMode = 0;
    gParam().ForecastingMode = -1;
    ModeTitle = "Forecasting 2003-2004";
    w = openLogon();
    EXPECT_EQ(w->Label7->text(), "Pellucine--Velmora Vivoveduvo - Forecasting 2003-2004");
    w->close();

    gParam().ForecastingMode = 0;
    w = openLogon();
    EXPECT_EQ(w->Label7->text(), "Pellucine--Velmora Vivoveduvo");
    // With neither mode on, the leftover forecasting title is not only left out of the caption but
    // also cleared.
    EXPECT_EQ(ModeTitle, "");
}

TEST_F(LogonWindowTest, GetDistrictNameOfZeroAndOfAMissingDistrict) {
    QPointer<frmLogon> w = openLogon();
    // getDistrictName takes only a district id; the county comes from the context, which no logon
    // has filled here.
    gParam().CountyID = 99;
    EXPECT_EQ(w->getDistrictName(0), "");
    EXPECT_EQ(w->getDistrictName(99202), "Ridgecrest Union High School District");
    // The answer is queued before the call, because the missing district brings up an "Exception"
    // box during it. Ignore lets the call go on and return an empty name.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_EQ(w->getDistrictName(99888), "");
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, "Exception");
}

TEST_F(LogonWindowTest, NewUserOpensTheUserWindowInItsMode) {
    QPointer<frmLogon> w = openLogon();
    w->cmdNewUser->click();
    QApplication::processEvents();
    EXPECT_EQ(UserWindowMode, "New User");
    EXPECT_TRUE(!w || !w->isVisible());
    // The user window is created by the click and no pointer to it is handed out, so it is looked
    // up by class among the visible windows.
    const auto users = openWindows<frmNewUser>();
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0]->windowTitle(), "New User");
}

TEST_F(LogonWindowTest, GetLatestShowsTheUpdateWindowOrSaysItIsMissing) {
    QPointer<frmLogon> w = openLogon();
    w->cmdGetLatest->click();
    // No update window has been registered at this point, so the button can only show the message.
    EXPECT_EQ(shownTexts(), QStringList({referenceUpdateUnavailableText()}));

    int made = 0;
    logonWindowHooks().makeReferenceUpdateWindow = [&] {
        ++made;
        auto* u = new QWidget;
        u->setWindowTitle("Importing data for Get Latest");
        // The timer fires once events are processed after the window is made, so the update window
        // closes itself without a user. Naming the window as context drops the call if it is
        // destroyed first.
        QTimer::singleShot(0, u, &QWidget::close);
        return u;
    };
    w->cmdGetLatest->click();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // The logon window is still usable after the update, and its list holds each contact once, not
    // a second set added to the first.
    EXPECT_EQ(w->dcmUser->count(), 15);
}

TEST_F(LogonWindowTest, ExitClosesTheWindowsAndTheConnectionAndEnds) {
    QPointer<frmLogon> w = openLogon();
    // A window unrelated to the logon, to show that Exit closes the others as well as its own.
    QPointer<QWidget> other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    db::Connection& shared = gAdoUtil().Conn();
    ASSERT_TRUE(shared.isOpen());
    w->cmdExit->click();
    QApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_TRUE(!other || !other->isVisible());
    // The fixture's endProgram hook only records the code, so the test goes on running after Exit.
    // A value of 0 also proves the hook was called, since endedWith starts out empty.
    EXPECT_EQ(endedWith, 0);
    EXPECT_FALSE(shared.isOpen());
}
