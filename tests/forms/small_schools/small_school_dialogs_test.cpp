// The small-school dialogs: the two print choices (what each leaves in its
// program-wide value, the caption by user group, Print with no choice) and
// the add-school dialog of the small-school revenue-limit window (the school
// list, the edit-check test, the duplicate test by type).
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/small_schools/PrintChoiceDialogs.h"
#include "forms/small_schools/frmAddSchool.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintState.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace pd;

namespace {

// ---- Print choices -------------------------------------------------------------

class PrintChoiceTest : public ::testing::Test {
protected:
    // The script is emptied before the case as well as after it, so that the lists compared below
    // hold only the boxes this case raised. The parameter object has to exist first because the
    // caption test writes to gParam() directly.
    void SetUp() override {
        ui::MsgBoxScript::clear();
        createGlobalParam();
    }
    void TearDown() override {
        // The hook is a static setting that outlives the fixture, and the lambdas installed below
        // refer to loop variables of their test. It has to be emptied before another test opens a
        // print choice.
        PrintChoiceDialog::setHeadlessHook({});
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }
};

// The caption is read straight after construction, without showing the dialog, so the group must
// be set before each frmTaxSummary is built. Groups 2 and 7 have texts of their own, while 3 and 0
// share the plain "Tax".
TEST_F(PrintChoiceTest, TaxSummaryCaptionFollowsTheUserGroup) {
    const std::pair<int, const char*> cases[] = {
        {2, "Taxes (not applicable to miscellaneous funds)"}, {7, "Taxes"}, {3, "Tax"}, {0, "Tax"}};
    for (auto [group, caption] : cases) {
        gParam().LogonUserGroup = group;
        frmTaxSummary dlg;
        EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(caption)) << group;
    }
}

TEST_F(PrintChoiceTest, TaxSummaryLeavesTheChosenTaxType) {
    // (option clicked, value afterwards); nothing chosen and Cancel keep 999.
    struct Case { int option; bool print; int expected; };
    // The option numbers are not the results: optDistrict with Print gives 1, optCOE with Print
    // gives 0. Case{1, false, 999} shows that an option clicked before Cancel is dropped.
    for (const Case c : {Case{1, true, 1}, Case{2, true, 0}, Case{0, true, 999}, Case{1, false, 999}}) {
        ui::MsgBoxScript::clear();
        PrintChoiceDialog::setHeadlessHook([&](PrintChoiceDialog& d) {
            // The hook is handed the base class and the cast is unchecked, so it is right only
            // while this hook serves askTaxSummaryType.
            auto& tax = static_cast<frmTaxSummary&>(d);
            if (c.option == 1) tax.optDistrict->click();
            if (c.option == 2) tax.optCOE->click();
            if (c.print) tax.cmdView->click();
            else tax.cmdClose->click();
            // True just for Case{0, true, 999}: Print without a choice raises the message and
            // leaves the dialog up. Print with a choice and Cancel have both hidden it by this
            // point.
            EXPECT_EQ(tax.isVisible(), c.expected == 999 && c.print);
        });
        EXPECT_EQ(askTaxSummaryType(), c.expected);
        EXPECT_EQ(test::shownBoxTexts(),
                  c.option == 0 ? QStringList{"Please make a selection"} : QStringList{});
    }
}

TEST_F(PrintChoiceTest, BlockGrantChoiceIsStoredWhenAnOptionIsClicked) {
    struct Case { int option; bool showClose; int expected; };
    // Here the stored value equals the option number, 1 for optBG and 2 for optADA. The second
    // case also passes false for showClose, to check that the close button is then hidden.
    for (const Case c : {Case{1, true, 1}, Case{2, false, 2}, Case{0, true, 999}}) {
        ui::MsgBoxScript::clear();
        PrintChoiceDialog::setHeadlessHook([&](PrintChoiceDialog& d) {
            auto& bg = static_cast<frmCharterBlockGrantPrint&>(d);
            EXPECT_EQ(bg.windowTitle(), "Block Grant COE");
            // isVisibleTo tells whether the button would show together with its dialog, so the
            // answer does not depend on the dialog being on the screen.
            EXPECT_EQ(bg.cmdClose->isVisibleTo(&bg), c.showClose);
            EXPECT_FALSE(bg.optBG->isChecked() || bg.optADA->isChecked());
            if (c.option == 1) bg.optBG->click();
            if (c.option == 2) bg.optADA->click();
            // Read before Print is clicked, because this dialog stores the choice at the option's
            // click. The third case follows one that left 2 and still expects 999, so opening the
            // dialog must reset the value before the hook runs.
            EXPECT_EQ(BlockGrantPrintChoice, c.option ? c.expected : 999);
            bg.cmdView->click();
        });
        askBlockGrantPrintChoice(c.showClose);
        EXPECT_EQ(BlockGrantPrintChoice, c.expected);
        EXPECT_EQ(test::shownBoxTexts(),
                  c.option == 0 ? QStringList{"Please make a selection"} : QStringList{});
    }
    // The value is program-wide. When every check passes, the last case has left 999 already; this
    // covers a failed one, since EXPECT_EQ lets the test go on.
    BlockGrantPrintChoice = 999;
}

// ---- Add school ----------------------------------------------------------------

class AddSchoolTest : public test::ProgramFolderTest {
protected:
    // The base set-up runs first because the program folder and the database are used right after
    // it.
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99203;
        // The cases build the schools' P-2 rows themselves.
        test::removeSmallSchoolDemoRows(gAdoUtil().Conn());
        // Two elementary schools on form 111 (one without a directory row),
        // none on form 112.
        for (int school : {9900031, 9900099})
            exec("INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "NumberOfTeacher, ELEM_ADA_GRADEK8) VALUES (2002, 2, 99, 99203, ?, 2, 40)",
                 {Variant(school)});
        // With no status rows left, a form counts as passed only if the case writes a row with
        // status(). Forms 110 and 112 never get one here.
        exec("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO IN (110, 111, 112) AND SCHOOL_DISTRICT_ID = 99203");
        // Type 1 belongs to form 111, whose rows were inserted above. The last part of the first
        // test switches to types 2 and 3.
        gSmallSchoolType = 1;
        gCurrentTable = "DistSchlLimitK12";
        // Both start at 0, so a school number or the -1 found afterwards must have been written by
        // the dialog.
        gChosenSchoolId = 0;
        gReminderShown = 0;
    }
    // run() leaves its hook installed, and that lambda refers to locals of a call that has ended,
    // so the hook must go before another test shows the dialog.
    void TearDown() override {
        frmAddSchool::setHeadlessHook({});
        gCurrentTable.clear();
        gSmallSchoolType = 0;
        test::ProgramFolderTest::TearDown();
    }
    static void exec(const QString& sql, const db::Params& p = {}) { gAdoUtil().Conn().execute(sql, p); }
    // Inserts one district-level row and replaces nothing, so a caller that repeats a form must
    // delete the old row first. The warning count is fixed at 3, which shows that warnings do not
    // hold a form back. The dates are Variants so that null can stand for a form never checked.
    static void status(int formNo, const Variant& records, const Variant& errors, const Variant& checked,
                       const Variant& modified) {
        exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
             "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
             "VALUES (?, 99, 99203, 0, 2002, 2, ?, ?, 3, ?, ?)",
             {Variant(formNo), records, errors, checked, modified});
    }
    // Opens the dialog; hook plays the user when the dialog is shown.
    void run(std::function<void(frmAddSchool&)> hook = {}) {
        // The flag stays false when showModal turns the user away, because the hook then never
        // runs. Without a hook of the case's own, Cancel closes the dialog.
        bool shown = false;
        frmAddSchool::setHeadlessHook([&](frmAddSchool& d) {
            shown = true;
            if (hook) hook(d);
            else d.cmdCancel->click();
        });
        frmAddSchool dlg;
        // The dialog has a GParam member besides the global gParam(). It gets the same district,
        // county, year and period before showModal, so that the two agree.
        dlg.GParam.DistrictID = 99203;
        dlg.GParam.CountyID = 99;
        dlg.GParam.ReportYear = 2002;
        dlg.GParam.ReportPeriod = 2;
        dlg.showModal();
        wasShown = shown;
    }
    bool wasShown = false;
};

// To pass, a form needs records, no errors and a check date not earlier than its last change.
// Checked t1 and modified t1 passes; checked t1 and modified t2, a day later, does not.
TEST_F(AddSchoolTest, AFormThatHasNotPassedItsCheckTurnsTheUserAway) {
    const Variant t1(QStringLiteral("1/15/2003 10:00:00 AM")), t2(QStringLiteral("1/16/2003 10:00:00 AM"));
    struct Case { const char* what; Variant records, errors, checked, modified; bool passed; };
    const Case cases[] = {
        {"checked at the change", Variant(2), Variant(0), t1, t1, true},
        {"checked after, warnings", Variant(2), Variant(0), t2, t1, true},
        {"saved after the check", Variant(2), Variant(0), t1, t2, false},
        {"errors", Variant(2), Variant(1), t2, t1, false},
        {"no records", Variant(0), Variant(0), t2, t1, false},
        {"never checked", Variant(2), Variant(0), Variant::null(), t1, false},
    };
    for (const Case& c : cases) {
        ui::MsgBoxScript::clear();
        exec("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 111 AND SCHOOL_DISTRICT_ID = 99203");
        status(111, c.records, c.errors, c.checked, c.modified);
        run();
        EXPECT_EQ(wasShown, c.passed) << c.what;
        EXPECT_EQ(test::shownBoxTexts(),
                  c.passed ? QStringList{}
                           : QStringList{"Necessary Small Elementary School - ADA has not passed the edit check "
                                         "process.\r\nRecord cannot be added.\r\n"})
            << c.what;
        // Expected after a refusal as well as after a normal opening.
        EXPECT_EQ(gReminderShown, -1);
    }
    // Types 2 and 3 put a blank before the second line; type 2 has no rows.
    ui::MsgBoxScript::clear();
    // Form 112 has neither rows nor a status row, yet the message expected is the one about
    // missing data, so that test comes before the edit-check test.
    gSmallSchoolType = 2;
    run();
    gSmallSchoolType = 3;
    // One row takes type 3 past the data test. Form 110 has no status row, and that counts as not
    // having passed.
    exec("INSERT INTO BRL_SD_NSCHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "VALUES (2002, 2, 99, 99203, 9900017)");
    run();
    EXPECT_EQ(test::shownBoxTexts(),
              (QStringList{"You must have data in Necessary Small High School - ADA\r\n",
                           "New Necessary Small Continuation High School - ADA has not passed the edit check "
                           "process.\r\n Record cannot be added.\r\n"}));
}

TEST_F(AddSchoolTest, ListsTheFormsSchoolsAndRefusesASchoolOfTheSameType) {
    status(111, Variant(2), Variant(0), Variant(QStringLiteral("1/16/2003")), Variant(QStringLiteral("1/15/2003")));
    exec("INSERT INTO DistSchlLimitK12 (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, TYPE) "
         "VALUES (99, 99203, 2002, 2, 9900031, 2)");
    // Nothing chosen, then the school (it has a row of type 2 only): accepted.
    run([](frmAddSchool& d) {
        EXPECT_EQ(d.dcoSchool_name->count(), 1);   // the school without a directory row is left out
        d.cmdAddNew->click();
        EXPECT_FALSE(d.isUnloaded());
        d.dcoSchool_name->setCurrentIndex(0);
        d.cmdAddNew->click();
        EXPECT_TRUE(d.isUnloaded());
    });
    // The dialog is destroyed when run() returns, so the choice reaches the caller through this
    // program-wide value.
    EXPECT_EQ(gChosenSchoolId, 9900031);
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Select a school"});

    // The same school and type already there: refused, the dialog stays; Cancel.
    ui::MsgBoxScript::clear();
    // The accepted run left 9900031 here; without the reset, the check for 0 below could not show
    // that a refusal stores nothing.
    gChosenSchoolId = 0;
    // Turns the existing row from type 2 into type 1, the value of gSmallSchoolType, which makes
    // the same school a duplicate.
    exec("UPDATE DistSchlLimitK12 SET TYPE = 1");
    run([](frmAddSchool& d) {
        d.dcoSchool_name->setCurrentIndex(0);
        d.cmdAddNew->click();
        EXPECT_FALSE(d.isUnloaded());
        d.cmdCancel->click();
        EXPECT_TRUE(d.isUnloaded());
    });
    EXPECT_EQ(gChosenSchoolId, 0);
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Record already exists for this selection"});
}

}  // namespace
