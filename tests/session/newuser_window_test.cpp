// The user window in its modes, its checks and its saves, and the two Tools
// commands that open it.
#include "logon_test_fixture.h"

#include "foundation/ErrHandler.h"
#include "session/LogonService.h"
#include "session/frmNewUser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace pd;
using pd::test::LogonTest;

// Drives the user window through its own widgets and then looks at what it left behind: rows in
// CONTACTS, fields of gParam(), recorded message boxes and open windows. UserWindowMode is a
// global that picks the mode, so it has to be set before a window is built. Each test fills or
// spoils the fields, clicks a button and reads the result back with column() or contactCount().
// Saving or cancelling can close and delete the window, which is why tests hold it in a QPointer.
// The last two tests reach it through the Tools commands, with the modal show replaced by a
// lambda.
class NewUserTest : public LogonTest {
protected:
    // The mode goes in through the global because the constructor takes no argument, so the
    // assignment must come first. With WA_DeleteOnClose the window frees itself after closing;
    // hold the result in a QPointer if it is used after a click that may close it.
    frmNewUser* openUserWindow(const QString& mode) {
        UserWindowMode = mode;
        auto* w = new frmNewUser;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

    static void choose(QComboBox* box, const QString& text) {
        const int index = box->findText(text);
        // A failed ASSERT leaves only this helper, not the calling test, so the test runs on with
        // the box unchanged.
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to run the handlers a real click would run.
        emit box->activated(index);
    }

    // The next widget of the focus chain that Tab can reach.
    static QWidget* nextTabStop(QWidget* w) {
        // The walk ends at w itself when no other widget takes Tab. It looks only at the focus
        // policy, so hidden and disabled widgets count as stops too; the tab order test relies on
        // this for cmdOK and the disabled lists.
        QWidget* n = w->nextInFocusChain();
        while (n != w && !(n->focusPolicy() & Qt::TabFocus)) n = n->nextInFocusChain();
        return n;
    }

    static QStringList items(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }

    // A New User window filled so that every check passes.
    frmNewUser* filledNewUser(const QString& group = "School District",
                              const QString& district = "Maple Run Elementary School District") {
        // The order matters: the county list stays disabled until a group is chosen, and the
        // district list is filled by the choice of a county. With "Charter School" the caller
        // still has to choose a school before a save can pass. Fax, email and both passwords stay
        // empty, which the checks accept.
        frmNewUser* w = openUserWindow("New User");
        w->txtContact->setText("Nadia Newcomb");
        choose(w->cboUserGroup, group);
        choose(w->cboCounty, "Demo County");
        // For the county groups the window fills in the district itself and keeps the list
        // disabled, so there is nothing to choose.
        if (w->cboSDistId->isEnabled()) choose(w->cboSDistId, district);
        setMaskedDigits(w->txtPhone, "8005550190");
        return w;
    }

    // Logs on as a contact through the service, as the logon window would.
    void logOnAs(const QString& name) {
        auto rs = getRS_Contacts();
        ASSERT_TRUE(rs->find("CONTACT = '" + name + "'"));
        ASSERT_TRUE(LogonAs(LogonContact::fromRow(*rs), conn(), gParam(), PeriodSetting).ok);
    }

    int contactCount() { return scalar("SELECT COUNT(*) FROM CONTACTS").toLong(); }
    QString column(const QString& col, const QString& name) {
        // The column name is joined into the text because SQL cannot bind an identifier; the
        // contact name is bound as a value.
        return vb::strOrEmpty(scalar("SELECT " + col + " FROM CONTACTS WHERE CONTACT = ?", {Variant(name)}));
    }
};

TEST_F(NewUserTest, NewUserStartsWithTheGroupsAndCountiesAndTheListsDisabled) {
    // A value other than 0 is set first, so that the 0 expected below proves the window reset it.
    gParam().FormNo = 25;
    QPointer<frmNewUser> w = openUserWindow("New User");
    EXPECT_EQ(w->windowTitle(), "New User");
    EXPECT_EQ(CurrentWindowName, "New User");
    EXPECT_EQ(gParam().FormNo, 0);
    EXPECT_EQ(items(w->cboUserGroup),
              QStringList({"County Office", "County Auditor", "School District", "Charter School"}));
    EXPECT_EQ(w->cboUserGroup->currentIndex(), -1);
    EXPECT_EQ(items(w->cboCounty), QStringList({"Demo County"}));
    // The item data carries the county ID that belongs to the name shown.
    EXPECT_EQ(w->cboCounty->itemData(0).toLongLong(), 99);
    EXPECT_FALSE(w->cboCounty->isEnabled());
    EXPECT_FALSE(w->cboSDistId->isEnabled());
    EXPECT_FALSE(w->cboSchool->isEnabled());
    EXPECT_TRUE(w->cmdSave->isVisible());
    EXPECT_TRUE(w->cmdCancel->isVisible());
    EXPECT_FALSE(w->cmdOK->isVisible());
    EXPECT_TRUE(w->txtPassword->isVisible());
    EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->txtConfirmPassword->echoMode(), QLineEdit::Password);
    // Tab order of the rows and the buttons.
    QWidget* order[] = {w->txtContact, w->cboUserGroup, w->cboCounty, w->cboSDistId, w->cboSchool,
                        w->txtPhone, w->txtFax, w->txtEmail, w->txtPassword, w->txtConfirmPassword,
                        w->cmdSave, w->cmdOK, w->cmdCancel};
    // Comparing neighbours gives 12 checks for the 13 widgets; i + 1 in the condition keeps
    // order[i + 1] inside the array. The trailing i names the pair that failed.
    for (size_t i = 0; i + 1 < std::size(order); ++i) EXPECT_EQ(nextTabStop(order[i]), order[i + 1]) << i;
}

TEST_F(NewUserTest, CountyOfficeAndAuditorGetTheCountyOfficeAsDistrict) {
    for (const QString group : {"County Office", "County Auditor"}) {
        SCOPED_TRACE(group.toStdString());
        QPointer<frmNewUser> w = openUserWindow("New User");
        choose(w->cboUserGroup, group);
        EXPECT_TRUE(w->cboCounty->isEnabled());
        choose(w->cboCounty, "Demo County");
        EXPECT_EQ(w->cboSDistId->currentText(), "Demo County Office of Education");
        EXPECT_FALSE(w->cboSDistId->isEnabled());
        EXPECT_FALSE(w->cboSchool->isEnabled());
        // remove() changes the string in place, so it works on a copy of the const group. The two
        // passes save "Office CountyOffice" and "Office CountyAuditor"; with one shared name the
        // second save would be refused as a duplicate.
        w->txtContact->setText("Office " + QString(group).remove(' '));
        setMaskedDigits(w->txtPhone, "8005550190");
        w->cmdSave->click();
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join("|").toStdString();
        const QString name = "Office " + QString(group).remove(' ');
        EXPECT_EQ(column("SCHOOL_DISTRICT_ID", name), "10991");
        // A contact without a school is stored with school 0, not with an empty value.
        EXPECT_EQ(column("SCHOOL_ID", name), "0");
        EXPECT_EQ(column("USER_GROUP", name), QString::number(userGroupCode(group)));
        EXPECT_EQ(column("FISCAL_YEAR", name), "2002");
        ui::MsgBoxScript::clear();
    }
}

TEST_F(NewUserTest, SchoolDistrictListsOpenDistrictsAndKeepsTheSchoolListDisabled) {
    QPointer<frmNewUser> w = openUserWindow("New User");
    choose(w->cboUserGroup, "School District");
    choose(w->cboCounty, "Demo County");
    // The county office is absent here, while the same county offers it to the group "Charter
    // School".
    EXPECT_EQ(items(w->cboSDistId),
              QStringList({"Maple Run Elementary School District", "Ridgecrest Union High School District",
                           "Willowbend Unified School District"}));
    EXPECT_TRUE(w->cboSDistId->isEnabled());
    choose(w->cboSDistId, "Willowbend Unified School District");
    // The school list is filled although it stays disabled and without a choice, so its contents
    // alone do not show whether a school is required.
    EXPECT_EQ(items(w->cboSchool), QStringList({"Brightpath Charter Academy", "Northstar Independent Charter"}));
    EXPECT_FALSE(w->cboSchool->isEnabled());
    EXPECT_EQ(w->cboSchool->currentIndex(), -1);

    // Clicking the county again, even the same one, empties the district.
    choose(w->cboCounty, "Demo County");
    EXPECT_EQ(w->cboSDistId->currentText(), "");
    EXPECT_FALSE(w->cboSchool->isEnabled());
}

TEST_F(NewUserTest, CharterSchoolNeedsOneOfTheDistrictsCharterSchools) {
    // Maple Run's charter school is made an ordinary school for this case.
    exec("UPDATE OVM_LEAS SET CHARTER_ID = 'N', CHARTER_TYPE = 0 WHERE SCHOOL_ID = 9900013");
    QPointer<frmNewUser> w = filledNewUser("Charter School", "Maple Run Elementary School District");
    EXPECT_EQ(items(w->cboSDistId),
              QStringList({"Demo County Office of Education", "Maple Run Elementary School District",
                           "Ridgecrest Union High School District", "Willowbend Unified School District"}));
    // Maple Run's schools are no charter schools.
    EXPECT_EQ(w->cboSchool->count(), 0);
    w->cmdSave->click();
    // The blank at the end of the message is part of the expected text, as in several messages of
    // the next test.
    EXPECT_EQ(shownTexts(), QStringList({"School name cannot be blank "}));

    // The refused save left the window open with its entries, so the same window is put right and
    // saved again.
    choose(w->cboSDistId, "Willowbend Unified School District");
    EXPECT_TRUE(w->cboSchool->isEnabled());
    choose(w->cboSchool, "Brightpath Charter Academy");
    w->cmdSave->click();
    EXPECT_EQ(column("SCHOOL_ID", "Nadia Newcomb"), "9900011");
    EXPECT_EQ(column("SCHOOL_DISTRICT_ID", "Nadia Newcomb"), "99203");
}

TEST_F(NewUserTest, EachCheckStopsTheSaveWithItsMessage) {
    // Each case spoils one thing in a window that would otherwise save, so the message seen can be
    // traced to that one check.
    struct Case {
        const char* message;
        int icon;
        std::function<void(frmNewUser*)> spoil;
    };
    // Three blanks count as no name, and "800555019" has nine digits, one short of a full number.
    // The passwords "alpha" and "alphA" differ only in case, so the comparison must respect it.
    const Case cases[] = {
        {"Contact Name cannot be blank", ui::mb::Information, [](frmNewUser* w) { w->txtContact->setText("   "); }},
        {"The first letter in the Contact Name field must be a character", ui::mb::Critical,
         [](frmNewUser* w) { w->txtContact->setText("  9 Lives "); }},
        {"User Group cannot be blank ", ui::mb::Information,
         [](frmNewUser* w) { w->cboUserGroup->setCurrentIndex(-1); }},
        {"County name cannot be blank ", ui::mb::Information, [](frmNewUser* w) { w->cboCounty->setCurrentIndex(-1); }},
        {"District name cannot be blank ", ui::mb::Information,
         [](frmNewUser* w) { w->cboSDistId->setCurrentIndex(-1); }},
        {"Phone field cannot be blank ", ui::mb::Information, [](frmNewUser* w) { w->txtPhone->clear(); }},
        {"Incomplete phone number", ui::mb::Information,
         [](frmNewUser* w) { setMaskedDigits(w->txtPhone, "800555019"); }},
        {"Incomplete FAX number", ui::mb::Information, [](frmNewUser* w) { setMaskedDigits(w->txtFax, "800555019"); }},
        {"Invalid data entry", ui::mb::Information, [](frmNewUser* w) { w->txtContact->setText("Nadia O'Newcomb"); }},
        {"Invalid data entry", ui::mb::Information, [](frmNewUser* w) { w->txtContact->setText("Nadia-Newcomb"); }},
        {"Password and Confirm Password do not match", ui::mb::Information, [](frmNewUser* w) {
             w->txtPassword->setText("alpha");
             w->txtConfirmPassword->setText("alphA");
         }},
        // A pasted password one character over the limit is said, not cut.
        {"A password may be at most 128 characters long.", ui::mb::Information, [](frmNewUser* w) {
             // 129 is one more than the limit of 128. Both boxes get the same text, so that the
             // mismatch check has no reason to answer instead.
             w->txtPassword->setText(QString(129, 'p'));
             w->txtConfirmPassword->setText(QString(129, 'p'));
         }},
    };
    const int before = contactCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ui::MsgBoxScript::clear();
        QPointer<frmNewUser> w = filledNewUser();
        c.spoil(w);
        w->cmdSave->click();
        // Exactly one message means that the save stops at the first check that fails.
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown()[0].text, c.message);
        EXPECT_EQ(ui::MsgBoxScript::shown()[0].style, c.icon | ui::mb::OKOnly);
        EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, ui::programTitle());
        // The QPointer turns null if the window was deleted, so this must hold before w is used
        // below.
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(contactCount(), before);
        if (QString(c.message).startsWith("The first letter")) {
            // The name box is left trimmed, "  9 Lives " becoming "9 Lives", with all of it
            // selected so that typing replaces it.
            EXPECT_EQ(w->txtContact->text(), "9 Lives");
            EXPECT_EQ(w->txtContact->selectedText(), "9 Lives");
        }
        // A refused save leaves the window open and the QPointer does not own it, so each pass
        // closes its own.
        w->close();
    }
    // A pasted underscore passes the checks.
    ui::MsgBoxScript::clear();
    QPointer<frmNewUser> w = filledNewUser();
    // setText goes past the filter on typed keys, which drops an underscore. The check at saving
    // lets it through, unlike the apostrophe and the hyphen in the cases above.
    w->txtContact->setText("Nadia_Newcomb");
    w->cmdSave->click();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(contactCount(), before + 1);
}

TEST_F(NewUserTest, SavedNewUserIsTrimmedNormalisedAndChosenByTheNextLogon) {
    QPointer<frmNewUser> w = filledNewUser();
    w->txtContact->setText("   Nadia Newcomb  ");
    // Fourteen digits are a ten-digit number followed by a four-digit extension; they are stored
    // as one run without the mask's signs.
    setMaskedDigits(w->txtPhone, "80055501901234");
    setMaskedDigits(w->txtFax, "8005550191");
    w->txtEmail->setText("  nadia@demo.example  ");
    w->cmdSave->click();
    // Work posted to the event loop, such as the deletion of the closed window, runs only when
    // events are processed.
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(column("CONTACT", "Nadia Newcomb"), "Nadia Newcomb");
    EXPECT_EQ(column("PHONE", "Nadia Newcomb"), "80055501901234");
    EXPECT_EQ(column("FAX", "Nadia Newcomb"), "8005550191");
    EXPECT_EQ(column("EMAIL", "Nadia Newcomb"), "nadia@demo.example");
    EXPECT_EQ(column("SCHOOL_ID", "Nadia Newcomb"), "0");
    EXPECT_EQ(column("PASSWORD_HASH", "Nadia Newcomb"), "");
    // The window may be deleted already or only hidden; both count as closed.
    EXPECT_TRUE(!w || !w->isVisible());

    // The window's closing brought back one logon window, with the new contact chosen.
    const auto logons = openWindows<frmLogon>();
    ASSERT_EQ(logons.size(), 1);
    EXPECT_EQ(logons[0]->dcmUser->currentText(), "Nadia Newcomb");
    // The name must not linger once the logon window has shown it, or it could be chosen again
    // later.
    EXPECT_EQ(NewContactName, "");

    // A phone of ten digits is stored as those ten digits; an empty fax is empty.
    QPointer<frmNewUser> w2 = filledNewUser();
    w2->txtContact->setText("Otto Tendigit");
    setMaskedDigits(w2->txtPhone, "8005550192");
    w2->cmdSave->click();
    EXPECT_EQ(column("PHONE", "Otto Tendigit"), "8005550192");
    EXPECT_EQ(column("FAX", "Otto Tendigit"), "");
}

TEST_F(NewUserTest, ANameUsedInAnyLetterCaseIsRefused) {
    QPointer<frmNewUser> w = filledNewUser();
    // The name differs from the existing contact "Ines Brathwick" in case alone.
    w->txtContact->setText("ines BRATHWICK");
    const int before = contactCount();
    w->cmdSave->click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].text, "Contact name already used. Please enter a different name.");
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style, ui::mb::Critical | ui::mb::OKOnly);
    EXPECT_EQ(contactCount(), before);
    EXPECT_TRUE(w && w->isVisible());
}

TEST_F(NewUserTest, CancelInNewUserReturnsToTheLogon) {
    QPointer<frmNewUser> w = openUserWindow("New User");
    w->cmdCancel->click();
    QApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());
    const auto logons = openWindows<frmLogon>();
    ASSERT_EQ(logons.size(), 1);
    // No contact is preselected after a cancel, in contrast to the logon after a save.
    EXPECT_EQ(logons[0]->dcmUser->currentIndex(), -1);
}

TEST_F(NewUserTest, ANewUsersPasswordIsStoredAsAHashAndAskedAtLogon) {
    QPointer<frmNewUser> w = filledNewUser();
    w->txtPassword->setText("correct horse");
    w->txtConfirmPassword->setText("correct horse");
    w->cmdSave->click();
    QApplication::processEvents();
    const QString hash = column("PASSWORD_HASH", "Nadia Newcomb");
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("correct horse"));

    const auto logons = openWindows<frmLogon>();
    ASSERT_EQ(logons.size(), 1);
    // The entries are used up in order, one for each click on cmdLogon. The first differs only in
    // its capital C and must fail.
    typedPasswords = {QString("Correct horse"), QString("correct horse")};
    logons[0]->cmdLogon->click();
    EXPECT_EQ(shownTexts(), QStringList({wrongPasswordText()}));
    logons[0]->cmdLogon->click();
    EXPECT_EQ(mainWindowShown, 1);
    EXPECT_EQ(gParam().Username, "Nadia Newcomb");
}

// One limit in both places: a password of the longest length is kept whole
// and logs on; a longer one typed at the logon is said to be too long.
TEST_F(NewUserTest, APasswordOfTheLongestLengthIsKeptWholeAndTheLogonSaysWhenOneIsLonger) {
    // 127 letters and one "!" make 128 characters. The last one differs from the rest, so a
    // password cut by one would no longer verify.
    const QString longest = QString(127, 'k') + "!";
    QPointer<frmNewUser> w = filledNewUser();
    w->txtPassword->setText(longest);
    w->txtConfirmPassword->setText(longest);
    EXPECT_EQ(w->txtPassword->text().size(), 128);
    w->cmdSave->click();
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(verifyContactPassword(column("PASSWORD_HASH", "Nadia Newcomb"), longest));

    const auto logons = openWindows<frmLogon>();
    ASSERT_EQ(logons.size(), 1);
    // The first entry has 129 characters. Cut to 128 it would equal the right password and log on,
    // so the message and the main window count of 0 show that it is refused, not shortened.
    typedPasswords = {longest + "!", longest};
    logons[0]->cmdLogon->click();
    EXPECT_EQ(shownTexts(), QStringList({passwordTooLongText()}));
    EXPECT_EQ(mainWindowShown, 0);
    logons[0]->cmdLogon->click();
    EXPECT_EQ(mainWindowShown, 1);
}

TEST_F(NewUserTest, UserInformationShowsTheUserAndRenamesInOnePiece) {
    logOnAs("Ines Brathwick");
    // Two records belong to the user being renamed and one to another contact, so the counts below
    // show both that all of the user's records follow the rename and that the other's stays.
    exec("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, CONTACT) VALUES ('ATT', 2002, 2, 99, 99201, 0, 'Ines Brathwick'), "
         "('RL', 2002, 2, 99, 99201, 0, 'Ines Brathwick'), ('RL', 2002, 2, 99, 99202, 0, 'Dorian Pellham')");
    // The wrong phone shows that opening the window reloads gParam() from the contact's row.
    gParam().UserPhone = "stale";

    QPointer<frmNewUser> w = openUserWindow("Edit");
    EXPECT_EQ(w->windowTitle(), "User Information");
    EXPECT_EQ(w->txtContact->text(), "Ines Brathwick");
    EXPECT_EQ(w->mOriginalContact, "Ines Brathwick");
    EXPECT_EQ(items(w->cboUserGroup), QStringList({"School District"}));
    EXPECT_FALSE(w->cboUserGroup->isEnabled());
    EXPECT_FALSE(w->cboCounty->isVisible());
    EXPECT_TRUE(w->Combo1->isVisible());
    EXPECT_EQ(w->Combo1->currentText(), "Demo County");
    EXPECT_EQ(w->Combo2->currentText(), "Maple Run Elementary School District");
    EXPECT_EQ(w->Combo3->currentText(), "");
    // The stored number has ten digits, so the four places of the extension show as blanks of the
    // mask.
    EXPECT_EQ(w->txtPhone->displayText(), "(800) 555-0111 x ____");
    EXPECT_EQ(w->txtFax->displayText(), "(800) 555-0118");
    EXPECT_EQ(gParam().UserPhone, "8005550111");

    w->txtContact->setText("Ines Brathwick Smith");
    // Twelve digits give an extension of two, "77"; a partly filled extension is accepted, a
    // partly filled number is not.
    setMaskedDigits(w->txtPhone, "800555011277");
    setMaskedDigits(w->txtFax, "");
    w->txtEmail->setText(" ines@new.example ");
    w->cmdSave->click();
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CONTACT = 'Ines Brathwick Smith'").toLong(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CONTACT = 'Dorian Pellham'").toLong(), 1);
    EXPECT_EQ(column("PHONE", "Ines Brathwick Smith"), "800555011277");
    EXPECT_EQ(column("FAX", "Ines Brathwick Smith"), "");
    EXPECT_EQ(column("EMAIL", "Ines Brathwick Smith"), "ines@new.example");
    EXPECT_EQ(column("USER_GROUP", "Ines Brathwick Smith"), "3");
    // The session's copy of the user has to follow the save, since the logged-on name is what
    // finds the contact's row the next time.
    EXPECT_EQ(gParam().Username, "Ines Brathwick Smith");
    EXPECT_EQ(gParam().UserPhone, "800555011277");
    EXPECT_EQ(gParam().UserFax, "");
    EXPECT_EQ(gParam().UserEMail, "ines@new.example");
    EXPECT_TRUE(!w || !w->isVisible());
    // Closing after an edit opens no logon window, because the user is still logged on.
    EXPECT_TRUE(openWindows<frmLogon>().isEmpty());
}

TEST_F(NewUserTest, UserInformationAcceptsACaseChangeButNotAnotherUsersName) {
    logOnAs("Ines Brathwick");
    QPointer<frmNewUser> w = openUserWindow("Edit");
    w->txtContact->setText("Dorian PELLHAM");
    w->cmdSave->click();
    EXPECT_EQ(shownTexts(), QStringList({"Contact name already used. Please enter a different name."}));
    EXPECT_EQ(column("CONTACT", "Ines Brathwick"), "Ines Brathwick");

    // The same window is still open after the refusal. A name that matches the user's own row
    // apart from case and outer blanks is not a duplicate.
    w->txtContact->setText("  INES brathwick ");
    w->cmdSave->click();
    EXPECT_EQ(shownTexts().size(), 1);
    // The old spelling still finds the row because the lookup ignores case; the value returned
    // shows the new spelling.
    EXPECT_EQ(column("CONTACT", "Ines Brathwick"), "INES brathwick");
}

TEST_F(NewUserTest, AFailedRenameLeavesTheExportRecordsAsTheyWere) {
    logOnAs("Ines Brathwick");
    exec("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, CONTACT) VALUES ('ATT', 2002, 2, 99, 99201, 0, 'Ines Brathwick')");
    // The trigger lets changes to EXPORT_FILE_INFO through and fails the one to CONTACTS. In
    // SQLite, ABORT undoes only the failing statement and leaves the transaction open, so the
    // earlier changes vanish only if the save rolls back.
    conn().executeScript("CREATE TRIGGER no_contact_update BEFORE UPDATE ON CONTACTS "
                         "BEGIN SELECT RAISE(ABORT, 'forced failure'); END;");
    QPointer<frmNewUser> w = openUserWindow("Edit");
    w->txtContact->setText("Ines Renamed");
    // The answer must be queued before the click, as the message box is answered while the click
    // is still running.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    w->cmdSave->click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, "Exception");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CONTACT = 'Ines Brathwick'").toLong(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CONTACT = 'Ines Renamed'").toLong(), 0);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(gParam().Username, "Ines Brathwick");
    EXPECT_TRUE(w && w->isVisible());
}

TEST_F(NewUserTest, UserInformationChangesThePasswordOnlyWhenOneIsTyped) {
    logOnAs("Marla Quenby");
    const QString oldHash = hashContactPassword("first");
    exec("UPDATE CONTACTS SET PASSWORD_HASH = ? WHERE CONTACT = 'Marla Quenby'", {Variant(oldHash)});

    QPointer<frmNewUser> w = openUserWindow("Edit");
    w->cmdSave->click();
    // Empty password boxes mean "keep the old one", not "remove the password".
    EXPECT_EQ(column("PASSWORD_HASH", "Marla Quenby"), oldHash);

    w = openUserWindow("Edit");
    w->txtPassword->setText("second");
    w->txtConfirmPassword->setText("second");
    w->cmdSave->click();
    const QString newHash = column("PASSWORD_HASH", "Marla Quenby");
    EXPECT_NE(newHash, oldHash);
    EXPECT_TRUE(verifyContactPassword(newHash, "second"));
    EXPECT_FALSE(verifyContactPassword(newHash, "first"));
}

TEST_F(NewUserTest, UserInformationForAMissingUserFallsBackToUpdateUser) {
    logOnAs("Ines Brathwick");
    // The row is removed after the logon, so gParam() still names a user whom the window can no
    // longer find.
    exec("DELETE FROM CONTACTS WHERE CONTACT = 'Ines Brathwick'");
    QPointer<frmNewUser> w = openUserWindow("Edit");
    EXPECT_EQ(w->windowTitle(), "Update User");
    EXPECT_EQ(CurrentWindowName, "Update User");
    EXPECT_EQ(items(w->cboUserGroup).size(), 4);
    EXPECT_FALSE(w->cboCounty->isEnabled());
    w->txtContact->setText("Ines Again");
    choose(w->cboUserGroup, "School District");
    setMaskedDigits(w->txtPhone, "8005550111");
    // Counted after the deletion, so an equal count below means that the save put no row back.
    const int before = contactCount();
    w->cmdSave->click();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(contactCount(), before);
    EXPECT_TRUE(w && w->isVisible());
}

TEST_F(NewUserTest, UserInformationOfASelpaUserLabelsTheDistrictRowSelpaAu) {
    logOnAs("Corwin Ashdale");
    QPointer<frmNewUser> w = openUserWindow("Edit");
    // SELPA is not among the four groups offered to a new user; here the box shows the contact's
    // own group.
    EXPECT_EQ(w->cboUserGroup->currentText(), "SELPA");
    EXPECT_EQ(w->Label3->text(), "Selpa AU");
}

TEST_F(NewUserTest, NameBoxTakesLettersDigitsAndBlanksOnly) {
    QPointer<frmNewUser> w = openUserWindow("New User");
    w->txtContact->setFocus();
    // Real key events are needed to reach the filter. The apostrophe, the hyphen and the
    // underscore are dropped, and the blank stays.
    QTest::keyClicks(w->txtContact, "Ann O'Hara-Lee_2");
    EXPECT_EQ(w->txtContact->text(), "Ann OHaraLee2");
    // Backspace is no letter, digit or blank, yet the filter must let it through; it removes the
    // final 2.
    QTest::keyClick(w->txtContact, Qt::Key_Backspace);
    EXPECT_EQ(w->txtContact->text(), "Ann OHaraLee");
    // QApplication::focusWidget() reports a widget only in the active window, so the window is
    // activated before focus is compared.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    w->txtContact->setFocus();
    QTest::keyClick(w->txtContact, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->cboUserGroup);
    w->txtPhone->setFocus();
    QTest::keyClick(w->txtPhone, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txtFax);
}

TEST_F(NewUserTest, ToolsUserInformationOnlyInTheLogonCounty) {
    logOnAs("Ines Brathwick");
    clsGlobalParam mainCopy;
    // The copy is taken before gParam() changes, so it keeps the county of the logon while the
    // highlighted county moves.
    gParam().CopyTo(mainCopy);
    std::vector<QString> shownModes;
    // A modal window would block the test, so this stands in for it. The title is read before
    // close(), after which the window may be deleted.
    userWindowModalShow() = [&](QWidget* w) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        shownModes.push_back(static_cast<frmNewUser*>(w)->windowTitle());
        w->close();
    };
    // 12 differs from the logon county 99, so the command must stop with its message before any
    // window is opened.
    gParam().CountyID = 12;
    mnuTools_UserInfo_Click(mainCopy);
    EXPECT_EQ(shownTexts(), QStringList({"Keep your Highlighted County to Logon County and try again."}));
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style, ui::mb::Critical | ui::mb::OKOnly);
    EXPECT_TRUE(shownModes.empty());

    gParam().CountyID = 99;
    mnuTools_UserInfo_Click(mainCopy);
    EXPECT_EQ(UserWindowMode, "Edit");
    EXPECT_EQ(shownModes, std::vector<QString>({"User Information"}));
}

TEST_F(NewUserTest, ToolsContactInformationShowsTheImportedContactReadOnly) {
    logOnAs("Marla Quenby");
    clsGlobalParam mainCopy;
    gParam().CopyTo(mainCopy);
    QPointer<frmNewUser> shown;
    int opened = 0;
    userWindowModalShow() = [&](QWidget* w) {
        ++opened;
        shown = static_cast<frmNewUser*>(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    };
    LeaGridRow row;
    row.hasCurrentRow = true;
    row.county_id = 99;
    row.district_id = 99203;
    row.school_id = 9900011;
    row.county_name = "Demo County";

    // No current row: nothing at all.
    mnuTools_ContactInfo_Click(LeaGridRow{}, mainCopy);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(opened, 0);

    // Nothing imported for the year and period.
    exec("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
         "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, CONTACT, PHONE, FAX, EMAIL) VALUES "
         "(99, 99203, 9900011, 2002, 1, 'Willowbend Unified School District', 'Brightpath Charter Academy', "
         "'Imported Person', '80055501411234', '8005550148', 'ip@demo.example')");
    mnuTools_ContactInfo_Click(row, mainCopy);
    EXPECT_EQ(shownTexts(), QStringList({"Contact Information is not available for the selected LEA."}));
    EXPECT_EQ(opened, 0);

    gParam().ReportPeriod = 1;
    gParam().UserGroup = 4;
    mnuTools_ContactInfo_Click(row, mainCopy);
    // This stops the test when no window was opened, before the pointer is used.
    ASSERT_EQ(opened, 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(UserWindowMode, "ImportContact");
    EXPECT_EQ(shown->windowTitle(), "Contact Information");
    EXPECT_EQ(shown->txtContact->text(), "Imported Person");
    EXPECT_EQ(shown->cboUserGroup->currentText(), "Charter School");
    EXPECT_EQ(shown->Combo1->currentText(), "Demo County");
    EXPECT_EQ(shown->Combo2->currentText(), "Willowbend Unified School District");
    EXPECT_EQ(shown->Combo3->currentText(), "Brightpath Charter Academy");
    EXPECT_EQ(shown->txtPhone->displayText(), "(800) 555-0141 x 1234");
    EXPECT_EQ(shown->txtEmail->text(), "ip@demo.example");
    // Disabling the frame disables every field inside it, which makes the contact read-only in one
    // step.
    EXPECT_FALSE(shown->Frame1->isEnabled());
    EXPECT_TRUE(shown->cmdOK->isVisible());
    EXPECT_FALSE(shown->cmdSave->isVisible());
    EXPECT_FALSE(shown->cmdCancel->isVisible());
    EXPECT_FALSE(shown->txtPassword->isVisible());
    // click() does nothing on a disabled button, so cmdOK must not lie inside Frame1.
    shown->cmdOK->click();
    QApplication::processEvents();
    EXPECT_TRUE(!shown || !shown->isVisible());
    EXPECT_TRUE(openWindows<frmLogon>().isEmpty());
}
