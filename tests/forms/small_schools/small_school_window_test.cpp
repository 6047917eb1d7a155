// The three necessary small school windows on the demo unified district with
// the build's server libraries: adding a school through the dialog, the save
// warnings and their exact bounds, the approval date test, Check/Save behind
// the district attendance prerequisites, the validation library's finding,
// the printed summary, and Delete of the last school.
#include "ProgramFolderFixture.h"
#include "ReportLayoutCheck.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "foundation/Utilities.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "forms/small_schools/SmallSchoolPrint.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintState.h"

#include <QApplication>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

using namespace pd;

namespace {

// Handling an event can queue further ones, so a single pass may not be enough. The fixed count of
// five keeps the wait bounded.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The two texts are compared whole with the box shown. The one with the limit 4 belongs to form
// 111, the one with 15 to forms 112 and 110.
const QString kT4 = "Warning - The Number of FTE Certificated Teachers should be greater than 0 and less than or equal "
                    "to 4.  You may enter more than 4, however, it will not increase the overall funding amounts.";
const QString kT15 = "Warning - The Number of FTE Certificated Employees should be greater than 0 and less than or "
                     "equal to 15.  You may enter more than 15, however, it will not increase the overall funding "
                     "amounts.";

// Runs real windows against the demo database. The fixture owns the open window, so that it can be
// destroyed before the database goes, and findingsShown counts the error log previews raised by
// Check/Save.
class SmallSchoolWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99203;
        g.SchoolId = 0;
        g.CountyName = "Demo County";
        g.DistrictName = "Willowbend Unified School District";
        g.DistrictType = "UNIFIED";
        g.FiscalYearText = "FY 2002-03";
        g.PeriodText = "P-2";
        // Each case starts from the district without small-school rows in P-2.
        test::removeSmallSchoolDemoRows(gAdoUtil().Conn());
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        // Runs after the library folder is set, since the components are looked for there. A
        // failed ASSERT in SetUp keeps the test body from running, so a missing library is
        // reported here and not as a string of odd results later.
        ASSERT_TRUE(ComponentStatus(2002, 2));
        // The preview is counted and not shown. The lambda holds this fixture's address, so
        // TearDown has to remove it.
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
        // The flag is program-wide and other cases set it to true. It has to be false again for
        // the first test, which expects the revalidation message on opening.
        bRevalidateMsgShown = false;
    }
    void TearDown() override {
        // The window goes first, while the connection, the hooks and the libraries it was working
        // with are still in place.
        window.reset();
        frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook({});
        setSmallSchoolPreviewHook({});
        rptErrorLog::setPreviewHook({});
        test::restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // The form's number and table name go into gParam() before the window is built. formNo must be
    // 110, 111 or 112: the looked-up form is used without a null test, and whatever is not 111 or
    // 112 gets the continuation window. Opening another form destroys the previous window, so a
    // reference kept from an earlier call is then dead.
    SmallSchoolWindow& open(int formNo) {
        const SmallSchoolForm& f = *smallSchoolForm(formNo);
        gParam().FormNo = formNo;
        gParam().formname = f.table;
        gParam().FormDisplayName = f.table;
        if (formNo == 111) window = std::make_unique<frmBRL_SD_NSES_ADA>();
        else if (formNo == 112) window = std::make_unique<frmBRL_SD_NSHS_ADA>();
        else window = std::make_unique<frmBRL_SD_NSCHS_ADA>();
        window->show();
        // Lets the work queued by showing the window finish before the caller reads its texts and
        // messages.
        pump();
        return *window;
    }
    // Add New choosing the school of the list by name.
    void addSchool(SmallSchoolWindow& w, const QString& name) {
        // The dialog opens and closes inside the click on the window's Add New, so the hook has to
        // be in place beforehand. The cmdAddNew clicked in the hook is the dialog's own button.
        frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook([&](frmBRL_SD_NSES_ADA_NewRec& d) {
            d.dcoSCHOOL->setText(name);
            d.cmdAddNew->click();
        });
        w.cmdAddNew->click();
        frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook({});
    }
    // Fills the boxes without saving. The name of the ADA column differs by form and comes from
    // form(). The date is ignored on a page whose approval box pointer is null.
    void enter(SmallSchoolWindow& w, double teachers, double ada, const QString& date = QString()) {
        qobject_cast<ui::NumericBox*>(w.page->box("NumberOfTeacher"))->setValue(teachers);
        qobject_cast<ui::NumericBox*>(w.page->box(w.form().adaColumn))->setValue(ada);
        if (w.page->txtDaterApproved) w.page->txtDaterApproved->setShownText(date);
    }
    // A table name cannot be a bound parameter, so it is put into the SQL text. The count covers
    // the district's rows of all years and periods, not just P-2.
    long rowsOf(const char* table) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCHOOL_DISTRICT_ID = 99203").arg(table)).toLong();
    }
    // Reads the row with SCHOOL_ID 0, which stands for the whole district on that form, and not
    // for a single school.
    Variant statusValue(int form, const char* column) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_DISTRICT_ID = "
                                            "99203 AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2")
                                 .arg(column),
                             {Variant(form)});
    }
    // The district attendance form, passed, with the given ADA lines.
    void districtAttendance(double elementary, double high, double continuation) {
        // The old row is deleted first, so a test can call this again and again with new figures
        // and the last call counts.
        conn().execute("DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99203 AND PERIOD_ID = 2");
        conn().execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_GRADE9TO12, HIGH_REGSCHL_CONT) VALUES (2002, 2, 99, 99203, "
                       "0, ?, ?, ?)",
                       {Variant(elementary), Variant(high), Variant(continuation)});
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND SCHOOL_DISTRICT_ID = 99203");
        // One record, no errors and a check date equal to the change date: enough for the
        // attendance form to count as passed.
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                       "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
                       "VALUES (21, 99, 99203, 0, 2002, 2, 1, 0, 0, '2003-01-15 10:00:00', '2003-01-15 10:00:00')");
    }

    std::unique_ptr<SmallSchoolWindow> window;
    int findingsShown = 0;
};

// Follows one school through the window's whole life. The order matters, since each stage builds
// on the row and the status left by the one before.
TEST_F(SmallSchoolWindowTest, ElementarySchoolFromAddNewToDelete) {
    SmallSchoolWindow& w = open(111);
    EXPECT_EQ(test::shownBoxTexts(),
              (QStringList{"If you change the Attendance School District data, \r\nyou must revalidate Necessary Small "
                           "Elementary School - ADA",
                           "Click Add New to add a new record"}));
    // An empty window pads the counter with a blank on both sides, whereas "1 of 1" below has
    // none.
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_FALSE(w.cmdRecalculate->isEnabled());

    // The dialog refuses nothing chosen; the school is then shown with its name.
    ui::MsgBoxScript::clear();
    frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook([&](frmBRL_SD_NSES_ADA_NewRec& d) {
        EXPECT_EQ(d.lblSchool->text(), "Small Elementary School");
        // Layout checks: the label is at least as wide as its text asks for, ends before the list
        // begins, and the list ends inside the dialog.
        EXPECT_GE(d.lblSchool->width(), d.lblSchool->sizeHint().width()) << "the label is shown whole";
        EXPECT_LT(d.lblSchool->geometry().right(), d.dcoSCHOOL->x());
        EXPECT_LE(d.dcoSCHOOL->geometry().right(), d.width());
        EXPECT_EQ(d.dcoSCHOOL->count(), 2);   // the two flagged elementary and middle schools
        d.cmdAddNew->click();
        d.dcoSCHOOL->setText("Fernhill Elementary");
        d.cmdAddNew->click();
    });
    w.cmdAddNew->click();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Please select an elementary school"});
    EXPECT_EQ(w.page->SCHOOL_ID(), "9900031");
    EXPECT_EQ(w.page->lblSchoolName->text(), "Fernhill Elementary");
    EXPECT_EQ(w.Text2->text(), "1 of 1");

    // Both warnings, and the row is stored all the same with FundingModel 0.
    ui::MsgBoxScript::clear();
    // Both figures draw a warning on form 111; by the table of bounds further down, 1 teacher and
    // an ADA of 96.49 would draw none.
    enter(w, 0.5, 96.5);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(test::shownBoxTexts().size(), 2);
    EXPECT_EQ(test::shownBoxTexts().value(0), kT4);
    EXPECT_EQ(conn().scalar("SELECT FundingModel FROM BRL_SD_NSES_ADA WHERE SCHOOL_ID = 9900031").toLong(), 0);
    // The test never enters a key, so Save must have supplied it.
    EXPECT_FALSE(conn().scalar("SELECT CERT_KEY FROM BRL_SD_NSES_ADA WHERE SCHOOL_ID = 9900031").isNull());
    EXPECT_EQ(statusValue(111, "NUM_RECORD").toLong(), 1);
    // Saving counts the record but gives no check date, so a stored form is not yet a checked one.
    EXPECT_TRUE(statusValue(111, "LAST_EDIT_CHECK_DATE").isNull());

    // The saved school is still offered, and refused when chosen: the dialog
    // stays open for another choice.
    ui::MsgBoxScript::clear();
    bool stayedOpen = false;
    frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook([&](frmBRL_SD_NSES_ADA_NewRec& d) {
        EXPECT_EQ(d.dcoSCHOOL->count(), 2);
        d.dcoSCHOOL->setText("Fernhill Elementary");
        d.cmdAddNew->click();
        // Noted inside the hook and before Cancel, because the dialog is closed by the time the
        // window's click returns.
        stayedOpen = d.isVisible() && !d.CloseMode();
        d.cmdCancel->click();
    });
    w.cmdAddNew->click();
    frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook({});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Record already exists for this selection"});
    EXPECT_EQ(rowsOf("BRL_SD_NSES_ADA"), 1);

    // Check/Save: first refused by the district attendance form, then by the
    // district ADA of a flagged district, then checked by the validation
    // library (the school's 96.5 exceed the district's 50 elementary ADA).
    ui::MsgBoxScript::clear();
    // From here on the school's ADA is 60, and this is the figure compared with the district's
    // elementary ADA.
    enter(w, 2, 60);
    // CheckSave returns true even when the check cannot be run, so the refusal shows only in the
    // last message and in the check date that stays null.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(test::shownBoxTexts().last(),
              "No records in Attendance School District.\r\nCannot process edit check(s) now.");
    // 2400 + 101 = 2501, which just misses "less than 2501"; a sum of 2500 would be within the
    // limit.
    districtAttendance(2400, 101, 0);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(test::shownBoxTexts().last(),
              "Attendance School District ADA (Elementary + High) must be greater than 0 and less than 2501 to be "
              "eligible to complete this entry screen.\r\nCannot process edit check(s) now.");
    EXPECT_TRUE(statusValue(111, "LAST_EDIT_CHECK_DATE").isNull());
    // A sum of 50 is within the limit, so the library runs at last. It finds one error, as the
    // school's 60 is more than the district's 50, and the findings preview is raised once.
    districtAttendance(50, 0, 0);
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    EXPECT_EQ(statusValue(111, "NUM_ERROR").toLong(), 1);
    // The check date equals the change date although an error was found: the form counts as
    // checked since its last change, and NUM_ERROR alone tells that it failed.
    EXPECT_EQ(vb::strOrEmpty(statusValue(111, "LAST_EDIT_CHECK_DATE")),
              vb::strOrEmpty(statusValue(111, "LAST_MODIFIED_DATE")));
    // The school's 60 now equals the district's 60, which is no error, so the count falls from 1
    // to 0.
    districtAttendance(60, 0, 0);
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(statusValue(111, "NUM_ERROR").toLong(), 0);

    // The printed summary.
    QStringList drawn;
    QStringList layoutFaults;
    // The report is handed over only during the preview, so its texts and layout faults are copied
    // into locals that are examined after Print returns.
    setSmallSchoolPreviewHook([&](FormReport& r) {
        r.layout().renderToPdf(dir.file("summary.pdf"));
        drawn = r.layout().drawnTexts();
        layoutFaults = test::printoutLayoutFaults(r.layout());
    });
    w.Print();
    EXPECT_TRUE(drawn.contains("Necessary Small Elementary School ADA"));
    EXPECT_TRUE(drawn.contains("9900031"));
    EXPECT_TRUE(drawn.contains("Fiscal Year:  2002-03"));
    EXPECT_EQ(drawn.count("60.00"), 3);   // the school, the ADA total and the county total
    EXPECT_TRUE(drawn.contains("County Total"));
    EXPECT_TRUE(layoutFaults.isEmpty()) << layoutFaults.join('\n').toStdString();

    // Delete the only school: the status row is emptied, Print says so.
    ui::MsgBoxScript::clear();
    // Delete asks its question inside the call, so the answer has to be waiting in the script.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowsOf("BRL_SD_NSES_ADA"), 0);
    EXPECT_TRUE(statusValue(111, "LAST_MODIFIED_DATE").isNull());
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"No records to print"});
}

// Teachers on form 111 raise no warning at 1 and 4 but do at 0.5 and 4.01. Forms 112 and 110 share
// a text but not the lower bound: 0.5 is accepted quietly on 112 and warned about on 110. An ADA
// of 0 warns on all three forms that try it or its upper bound of 96.5 or 286.5.
TEST_F(SmallSchoolWindowTest, WarningBoundsOfTheThreeForms) {
    // (form, teachers, ADA, teacher warning, ADA warning)
    struct Case { int form; double teachers, ada; bool teacherWarns, adaWarns; };
    const Case cases[] = {
        {111, 1, 96.49, false, false}, {111, 4, 50, false, false}, {111, 4.01, 50, true, false},
        {111, 0.5, 96.5, true, true},  {111, 0, 0, true, true},
        {112, 0.5, 286.49, false, false}, {112, 0, 286.5, true, true}, {112, 15, 10, false, false},
        {112, 15.5, 10, true, false},
        {110, 0.5, 10, true, false}, {110, 15, 286.49, false, false}, {110, 15, 0, false, true},
    };
    for (const Case& c : cases) {
        bRevalidateMsgShown = true;
        // All three tables are emptied on each pass. Otherwise a school used by an earlier case
        // would be refused as a duplicate, and the count of 1 below would not hold.
        conn().execute("DELETE FROM BRL_SD_NSES_ADA");
        conn().execute("DELETE FROM BRL_SD_NSHS_ADA");
        conn().execute("DELETE FROM BRL_SD_NSCHS_ADA");
        SmallSchoolWindow& w = open(c.form);
        addSchool(w, c.form == 111 ? "Fernhill Elementary" : c.form == 112 ? "Stony Ford High"
                                                                            : "Willowbend Continuation High");
        // The date matters only on the continuation form, where a day outside the fiscal year
        // would make Save fail before the warnings could be counted.
        enter(w, c.teachers, c.ada, "07/01/2002");
        ui::MsgBoxScript::clear();
        ASSERT_TRUE(w.Save()) << c.form;
        const QStringList shown = test::shownBoxTexts();
        // Each flag counts as 0 or 1: {111, 0.5, 96.5} expects two boxes, {112, 15.5, 10} one and
        // {112, 15, 10} none.
        EXPECT_EQ(shown.size(), int(c.teacherWarns) + int(c.adaWarns)) << c.form << " " << c.teachers << " " << c.ada;
        // The teacher warning comes first and the ADA warning last. When only one is raised, both
        // positions are the same entry.
        if (c.teacherWarns) { EXPECT_EQ(shown.value(0), c.form == 111 ? kT4 : kT15); }
        if (c.adaWarns) { EXPECT_EQ(shown.last(), QString::fromLatin1(w.form().adaWarning)); }
        EXPECT_EQ(rowsOf(w.form().table), 1);
        // open() builds the new window before its assignment frees the old one, so without this
        // reset two windows would exist for a moment.
        window.reset();
    }
}

TEST_F(SmallSchoolWindowTest, ContinuationApprovalDateMustBeAMonthDayYearInTheFiscalYear) {
    struct Case { const char* typed; const char* message; const char* stored; };
    // The fiscal year runs from July 1, 2002 through June 30, 2003 with both ends accepted, and a
    // day outside gives the range message. Text that is no calendar date, such as 02/30/2003,
    // gives the other one. Unfilled places are tolerated in month and day (7_/4_/2002) but not in
    // the year (07/04/02__).
    const Case cases[] = {
        {"07/01/2002", nullptr, "7/1/2002"},
        {"06/30/2003", nullptr, "6/30/2003"},
        {"7_/4_/2002", nullptr, "7/4/2002"},
        {"06/30/2002", "Date Range should be between July 1st and June 30th of the current fiscal year.", nullptr},
        {"07/01/2003", "Date Range should be between July 1st and June 30th of the current fiscal year.", nullptr},
        {"", "Invalid date provided", nullptr},
        {"02/30/2003", "Invalid date provided", nullptr},
        {"13/01/2002", "Invalid date provided", nullptr},
        {"07/04/02__", "Invalid date provided", nullptr},
    };
    bRevalidateMsgShown = true;
    SmallSchoolWindow& w = open(110);
    for (const Case& c : cases) {
        conn().execute("DELETE FROM BRL_SD_NSCHS_ADA");
        // One window serves all cases, so it must let go of what the last one left, such as the
        // unsaved new record after a refused date, before Add New is used again.
        w.Cancel();
        addSchool(w, "Willowbend Continuation High");
        enter(w, 2, 20, QString::fromLatin1(c.typed));
        ui::MsgBoxScript::clear();
        const bool saved = w.Save();
        EXPECT_EQ(saved, c.message == nullptr) << c.typed;
        if (c.message) {
            EXPECT_EQ(test::shownBoxTexts(), QStringList{QString::fromLatin1(c.message)}) << c.typed;
            EXPECT_EQ(rowsOf("BRL_SD_NSCHS_ADA"), 0) << c.typed;
            // After a refusal the record is still a new one, so the user can correct the date and
            // save again.
            EXPECT_TRUE(w.bNewRecord());
        } else {
            // The date is read back without leading zeros, so 07/01/2002 typed is compared as
            // 7/1/2002.
            EXPECT_EQ(vb::strOrEmpty(conn().scalar("SELECT DATERAPPROVED FROM BRL_SD_NSCHS_ADA")),
                      QString::fromLatin1(c.stored));
        }
    }
    // Closing with a refused date and answering Yes keeps the window open.
    conn().execute("DELETE FROM BRL_SD_NSCHS_ADA");
    w.Cancel();
    addSchool(w, "Willowbend Continuation High");
    // One day before the fiscal year begins, so the save attempted on closing is bound to be
    // refused.
    enter(w, 2, 20, "06/30/2002");
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    // close() returns false when the window rejects the close event. That is needed here, as
    // closing after a failed save would lose the entry.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(rowsOf("BRL_SD_NSCHS_ADA"), 0);
}

// No window is opened: the print routine is called directly, on tables SetUp has emptied for this
// district. PrintSource decides where the notice goes, a message box for FORM and the print log
// for MAIN.
TEST_F(SmallSchoolWindowTest, ADistrictWithoutSchoolsHasNothingToPrintOrLog) {
    for (int form : {110, 111, 112}) {
        ui::MsgBoxScript::clear();
        PrintSource = "FORM";
        printSmallSchoolAda(*smallSchoolForm(form), 99203);
        EXPECT_EQ(test::shownBoxTexts(), QStringList{"No records to print"}) << form;
        PrintSource = "MAIN";
        // Emptied for each form, because the comparison below is with the whole log text.
        PrintLogText.clear();
        printSmallSchoolAda(*smallSchoolForm(form), 99203);
        EXPECT_EQ(PrintLogText, "\t-  No Records to Print\r\n");
    }
    // PrintSource is program-wide, so MAIN must not stay behind and send a later test's notice to
    // the log.
    PrintSource.clear();
}

}  // namespace
