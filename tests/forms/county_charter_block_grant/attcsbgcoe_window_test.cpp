// The county office charter block grant attendance window driven as a user
// drives it, on the demo county-operated charter school Riverbend Court
// (10991/9900022): the save's refusals in their order, Save with the totals of
// the calculation library into the crossed columns, the whole row with its 55
// track columns, the certificate number over the row and its ADA allocation,
// the answers as edits that leave the stored row alone until a save, and
// Delete taking the allocation with the row in one transaction.

#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/charter_common/AnnualPrerequisite.h"
#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "forms/county_charter_block_grant/AttCsBgCoePages.h"
#include "forms/county_charter_block_grant/frmAttCoeBgADA.h"
#include "forms/county_charter_block_grant/frmAttCsBgCoe.h"
#include "forms/county_charter_block_grant/rptAttCsBgCoe.h"
#include "printing/PrintDriver.h"
#include "printing/PrintState.h"
#include "platform/report/Report.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pd;
using namespace pd::test;

namespace {

// The SQL texts below spell out 9900022 instead of using this constant, so a change of school has
// to be made in both places.
constexpr int kSchool = 9900022;
// The one bound value is the period. The count goes by school, period and year, without county or
// district, so rows for any district of residence are counted.
const char* const kAllocations =
    "SELECT COUNT(*) FROM AttCsBgCoeAda WHERE SCHOOL_ID = 9900022 AND PERIOD_ID = ? AND FISCAL_YEAR = 2002";

// Several fixed rounds, because handling one event can post another. It doesn't wait for timers.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The fixture owns one window at a time and drives it through program-wide state: the global
// context, the report hooks, the printer override and the library folder. SetUp sets these and
// TearDown puts them back, so a test that sets another hook needs it cleared there too.
class AttCsBgCoeWindowTest : public test::ProgramFolderTest {
protected:
    // The base class comes first, because setPeriod takes the folder path from it. The library
    // folder must be set before ComponentStatus is asked. A fatal failure here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        setPeriod(2);
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 2));
        // The hook holds this, so it must be cleared before the fixture is destroyed.
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
        report::setPrinterInstalledOverride(0);
    }
    void TearDown() override {
        // The window goes first, while the program folder and the hooks it was opened with are
        // still in place.
        window.reset();
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        // PrintOffersTheFormAndItsAllocationByResidence stores a lambda here that refers to its
        // own local variables. Left in place, it would outlive them.
        printServices().blockGrantChoice = {};
        report::setPrinterInstalledOverride(-1);
        // The accessor returns the stored function by reference, so assigning an empty one removes
        // the lambda a test put there.
        frmAttCsBgCoe::allocationWindow() = {};
        restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }
    // Writes the global context for one period of the demo school. The tests call it before
    // open(), so that the new window starts on the wanted period.
    void setPeriod(int period) {
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = 10991;
        g.SchoolId = kSchool;
        g.SchoolName = "Riverbend Court Charter";
        g.formname = "ATTCSBGCOE";
        g.FormNo = 49;
        g.FiscalYearText = "FY2002-03";
        // 3 gives Annual, 2 gives P-2, and any other value falls through to P-1.
        g.PeriodText = period == 3 ? "Annual" : (period == 2 ? "P-2" : "P-1");
    }
    // Destroys the old window before building the next, so two never exist together. A reference
    // kept from an earlier open() dangles after this call. p1() and p3() look the window up afresh
    // and stay usable.
    frmAttCsBgCoe& open() {
        window.reset();
        window = std::make_unique<frmAttCsBgCoe>();
        window->show();
        pump();
        return *window;
    }
    ctlAttCsBgCoe_1& p1() { return *window->ctlAttCsBgCoe_11; }
    ctlAttCsBgCoe_3& p3() { return *window->ctlAttCsBgCoe_33; }
    // Finds the first page with a box for the column and sends real key strokes to it, after
    // selecting the old text so that the new text replaces it. A missing or closed box fails the
    // test, but the ASSERT returns only from this helper and the calling test goes on.
    void type(const QString& column, const QString& text) {
        QWidget* b = nullptr;
        for (EntryPage* p : window->pages())
            if ((b = p->box(column))) break;
        ASSERT_NE(b, nullptr) << column.toStdString();
        ASSERT_TRUE(b->isEnabled()) << column.toStdString();
        b->setFocus();
        if (auto* n = qobject_cast<pd::ui::NumericBox*>(b)) n->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(b)) e->selectAll();
        QTest::keyClicks(b, text);
    }
    // Returns null both when no page has the column and when its box is not a NumericBox. The
    // callers use the result unchecked, so they must name a numeric column that exists.
    ui::NumericBox* box(const QString& column) {
        for (EntryPage* p : window->pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    // A column name can't be bound as a parameter, so it is joined into the text and must be a
    // literal column name. To ask whether the row exists at all, the tests read PERIOD_ID: the
    // query matches on it, so a row that is found can't hold null there.
    static Variant stored(const QString& column, int period) {
        return conn().scalar("SELECT " + column + " FROM AttCsBgCoe WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND "
                             "COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = ?",
                             {Variant(period), Variant(kSchool)});
    }
    // Reads the status row of form 49, the FormNo set in setPeriod. The allocation has no number
    // of its own here: its tests read this same row.
    static Variant statusOf(const QString& column, int period) {
        return conn().scalar("SELECT " + column + " FROM LEA_FORMS_STATUS WHERE FORM_NO = 49 AND SCHOOL_ID = ? AND "
                             "PERIOD_ID = ? AND FISCAL_YEAR = 2002",
                             {Variant(kSchool), Variant(period)});
    }
    // Lists the texts of the boxes shown since the last MsgBoxScript::clear(). A test that
    // compares the whole list must clear the script first, or earlier boxes will be counted in.
    static QStringList boxTexts() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    std::unique_ptr<frmAttCsBgCoe> window;
    int findingsShown = 0;
};

// Works in P-1, where the demo school has no stored row. The cases share one window and build on
// each other: each one cures the refusal before it and leaves the next as the first thing Save
// meets. Moving or dropping a case therefore changes what the later ones see.
TEST_F(AttCsBgCoeWindowTest, TheSaveRefusesInOrderAndStoresNothing) {
    setPeriod(1);
    frmAttCsBgCoe& w = open();
    EXPECT_FALSE(w.hasRow());
    EXPECT_FALSE(w.bDirty());
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {"first year unanswered",
         [&] {
             p1().setOptionNo(false);
             p1().setOptionYes(false);
         },
         chartersave::answerFirstYear()},
        {"ceased without calendar",
         [&] {
             p1().setOptionNo(true);
             p1().questions()->OpDayYes->click();
         },
         chartersave::selectTrack()},
        {"ceased without days", [&] { p3().Option1->click(); }, chartersave::daysMustBeReported()},
        {"a date that is no date",
         [&] {
             // The 170 days cure the refusal of the case before. The date that follows has the
             // right shape but names a day February never has, so it reaches the validity check
             // and not the range check.
             type("NumberOfSchDayST", "170");
             p1().questions()->Opt1->click();
             p1().setDater("02/30/2003");
         },
         chartersave::invalidDate()},
        {"a date outside the year", [&] { p1().setDater("07/01/2003"); }, chartersave::dateRange()},
    };
    // The arranging comes before the clear, so a box shown while the page is being filled isn't
    // taken for the refusal of Save.
    for (const Case& c : cases) {
        c.arrange();
        ui::MsgBoxScript::clear();
        EXPECT_FALSE(w.Save()) << c.what;
        EXPECT_EQ(boxTexts().value(0), c.refusal) << c.what;
        EXPECT_TRUE(stored("PERIOD_ID", 1).isEmpty()) << c.what;
    }
    // A date of the year passes; the single-track days and the answer are stored.
    p1().setDater("09/03/2002");
    // With the refusals cleared, a failure message lists just the boxes of this save.
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 1).toDouble(), 170);
    // The click on OpDayYes in the second case is still in force, and the column holds 1 for it.
    EXPECT_EQ(stored("OptionDay", 1).toLong(), 1);
    // The days were given as a single track, so each column of the multi-track table is expected
    // to hold 0.
    for (const QString& c : charterdays::trackColumns()) EXPECT_DOUBLE_EQ(stored(c, 1).toDouble(), 0) << c.toStdString();
}

// Typed values replace those of the demo row, so the expected totals come from the typed figures.
// Elementary and High are crossed in some column names, which is why a column often looks like the
// wrong one for its total.
TEST_F(AttCsBgCoeWindowTest, SaveFillsTheCrossedTotalsTracksAndTheTwoTableCertificate) {
    frmAttCsBgCoe& w = open();   // P-2: the demo row
    p1().questions()->OpDayYes->click();   // days of operation must be reported
    // A-3 Elementary is Grades1to3High; A-9 High School is Grades9to12Elementary.
    type("KindergartenElementary", "10");
    type("Grades1to3High", "20");
    type("Kinder2", "1.5");
    type("Grades9to12Elementary", "30");
    type("G9to124", "2");
    type("G9to12ClassRoomADAHigh", "12");
    type("GradesK12CoreInstructionElementary", "100");
    type("GradesK12CoreInstructionHigh", "40");
    // These two are the other halves of the crossed pairs typed above. They stay closed to the
    // user, and Grades1to3Elementary is stored as 0 further down.
    EXPECT_FALSE(box("Grades1to3Elementary")->isEnabled());
    EXPECT_FALSE(box("Grades9to12High")->isEnabled());
    // Multi track: track A, then track B.
    p3().Option2->click();
    // The list index picks the track: 0 is track A and 1 is track B. The boxes have the same names
    // for both, and the save puts the track letter in front, so KADA typed under track A is stored
    // as AKADA.
    p3().cboTrack->setCurrentIndex(0);
    type("NumberOfSchDayMT", "180");
    type("KADA", "6");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    p3().cboTrack->setCurrentIndex(1);
    EXPECT_EQ(p3().SelectedTrack(), "Track B");
    type("NumberOfSchDayMT", "175");
    type("G9to12ADA", "32");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();

    // 31.5 is 10 for kindergarten, 20 for Grades1to3High and 1.5 for Kinder2. The 32 below is 30
    // from Grades9to12Elementary and 2 from G9to124.
    EXPECT_DOUBLE_EQ(stored("ADATotalsElementary", 2).toDouble(), 31.5);
    EXPECT_DOUBLE_EQ(stored("ADATotalshigh", 2).toDouble(), 32);
    EXPECT_DOUBLE_EQ(stored("ClassTotHigh", 2).toDouble(), 12);
    // The hours cross as well: the 100 typed under Elementary comes out in the High total, and the
    // 40 typed under High in the Elementary total.
    EXPECT_DOUBLE_EQ(stored("TotalSupplementalInstructionalHoursHigh", 2).toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored("TotalSupplementalInstructionalHoursElementary", 2).toDouble(), 40);
    EXPECT_DOUBLE_EQ(stored("Grades1to3High", 2).toDouble(), 20);
    EXPECT_DOUBLE_EQ(stored("Grades1to3Elementary", 2).toDouble(), 0);
    // Track A was stored by the first save and must survive the second, which was made with track
    // B selected.
    EXPECT_DOUBLE_EQ(stored("AKADA", 2).toDouble(), 6);
    EXPECT_DOUBLE_EQ(stored("ANumberOfSchDayMT", 2).toDouble(), 180);
    EXPECT_DOUBLE_EQ(stored("BNumberOfSchDayMT", 2).toDouble(), 175);
    EXPECT_DOUBLE_EQ(stored("BG9to12ADA", 2).toDouble(), 32);
    int nulls = 0;
    for (const QString& c : charterdays::trackColumns()) nulls += stored(c, 3).isNull() ? 1 : 0;
    EXPECT_EQ(nulls, 0);
    EXPECT_EQ(stored("OptionDay", 2).toLong(), 1);
    EXPECT_DOUBLE_EQ(box("ADATotalsElementary")->value(), 31.5);   // the page shows the totals
    EXPECT_FALSE(stored("CERT_KEY", 2).isNull());
    EXPECT_EQ(statusOf("NUM_RECORD", 2).toLong(), 3);   // the row and its two allocations

    // An allocation row joins the certificate number: a save after it changes it.
    const Variant before = statusOf("CERTIFICATE_NUMBER", 2);
    // The row is written straight to the table, past the allocation window, so the form's status
    // row knows nothing of it until the next save.
    conn().execute("INSERT INTO AttCsBgCoeAda (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID, "
                   "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, KindergartenElementary, CERT_KEY) "
                   "VALUES (99, 10991, 2, 2002, 9900022, 99, 99203, 11.5, 77)");
    // The same 10 again: the window gets an edit while the figure itself stays as it was.
    type("KindergartenElementary", "10");
    ASSERT_TRUE(w.Save());
    EXPECT_NE(statusOf("CERTIFICATE_NUMBER", 2).toLong(), before.toLong());
}

// Both calls to CheckSave return true, although the second finds two errors. The result says that
// the row was stored, not that the data passed, so the counts are read from the status row.
TEST_F(AttCsBgCoeWindowTest, CheckSaveChecksTheRowWithItsAllocation) {
    frmAttCsBgCoe& w = open();   // P-2: the demo row, allocated in full
    ASSERT_TRUE(w.CheckSave()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(statusOf("NUM_ERROR", 2).toLong(), 0);
    EXPECT_FALSE(statusOf("LAST_EDIT_CHECK_DATE", 2).isNull());
    // Kindergarten no longer matches its allocation, and its classroom part exceeds it.
    type("KindergartenElementary", "9");
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(statusOf("NUM_ERROR", 2).toLong(), 2);
    db::Recordset log;
    // The sorting gives the two names a fixed order, whatever order the check logged them in.
    log.open("SELECT Field_Name FROM Error_LOG WHERE SCHOOL_ID = ? ORDER BY Field_Name", conn(), {Variant(kSchool)});
    QStringList fields;
    for (; !log.EOF(); log.moveNext()) fields << log.value("Field_Name").toString();
    EXPECT_EQ(fields, (QStringList{"KClassRoomADAElem(2)", "KindergartenElementary(3)"}));
    EXPECT_GE(findingsShown, 1);
}

// The check dates of two periods depend on each other. Annual can be checked once P-2 has been
// checked, and a later save of P-2 takes the Annual check date away again. Each step opens a new
// window, so the reference named annual is not to be used after the next open().
TEST_F(AttCsBgCoeWindowTest, TheAnnualCheckWaitsForTheSecondPeriodsAndASecondPeriodSaveWithdrawsIt) {
    ASSERT_TRUE(open().Save());   // P-2 saved, not checked
    setPeriod(3);
    frmAttCsBgCoe& annual = open();
    p3().Option1->click();
    type("NumberOfSchDayST", "180");
    ui::MsgBoxScript::clear();
    // True although the check was refused, because the row itself was stored. The refusal shows in
    // the message and in the missing check date.
    ASSERT_TRUE(annual.CheckSave());
    EXPECT_EQ(boxTexts(), QStringList{annualprereq::priorPeriodRefusalText()});
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 3).toDouble(), 180);   // stored all the same
    EXPECT_TRUE(statusOf("LAST_EDIT_CHECK_DATE", 3).isNull());

    setPeriod(2);
    ASSERT_TRUE(open().CheckSave());
    EXPECT_EQ(statusOf("NUM_ERROR", 2).toLong(), 0);
    setPeriod(3);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(open().CheckSave()) << boxTexts().join('\n').toStdString();
    EXPECT_FALSE(statusOf("LAST_EDIT_CHECK_DATE", 3).isNull());

    setPeriod(2);
    // Nothing was edited and no check was run: a plain Save of P-2 is enough to clear the date in
    // the status row of period 3.
    ASSERT_TRUE(open().Save());
    EXPECT_TRUE(statusOf("LAST_EDIT_CHECK_DATE", 3).isNull());
}

// Covers the print command of the window, with the choice and the preview both replaced by hooks,
// and then both reports printed directly to PDF.
TEST_F(AttCsBgCoeWindowTest, PrintOffersTheFormAndItsAllocationByResidence) {
    frmAttCsBgCoe& w = open();
    ASSERT_TRUE(w.Save());
    std::vector<bool> closeShown;
    std::int16_t answer = 1;
    // Stands in for the choice dialog. It reads answer by reference, so setting that variable to 2
    // before the second Print picks the allocation instead of the form. The argument is kept to
    // show that both calls asked for the close button.
    printServices().blockGrantChoice = [&](bool showClose) {
        closeShown.push_back(showClose);
        BlockGrantPrintChoice = answer;
    };
    QStringList previewed;
    setFormReportPreviewHook([&](FormReport& r) { previewed << r.Name; });
    w.Print();
    answer = 2;
    w.Print();
    EXPECT_EQ(previewed, (QStringList{"rptAttCsBgCoe", "rptAttCoeBgADA"})) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(closeShown, (std::vector<bool>{true, true}));
    EXPECT_FALSE(BlockGrantPrintFromWindow);

    // The form to PDF: the crossed columns where the page shows them, the
    // ceased-operation answer outside Annual.
    BlockGrantPrintChoice = 1;
    // No dialog is asked on this direct path, so the choice is set by hand before each report.
    rptAttCsBgCoe form;
    int pages = 0;
    EXPECT_EQ(printFormReport(w.GParam, "AttCsBgCoe", form, PrintTarget::Pdf, dir.file("form.pdf"), &pages),
              PrintOutcome::Printed);
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(QFile::exists(dir.file("form.pdf")));
    QStringList drawn;
    for (int p = 1; p <= pages; ++p) drawn += form.layout().drawnTexts(p);
    for (const char* t : {"No", "30.00", "40.25", "42.50", "1,200", "180"}) EXPECT_TRUE(drawn.contains(t)) << t;

    // The allocation, by district of residence whatever the stored order.
    conn().execute("INSERT INTO AttCsBgCoeAda (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID, "
                   "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_NAME, KindergartenElementary) "
                   "VALUES (99, 10991, 2, 2002, 9900022, 99, 99200, 'First District', 1.5)");
    BlockGrantPrintChoice = 2;
    rptAttCoeBgADA allocation;
    EXPECT_EQ(printFormReport(w.GParam, "ATTCSBGCOEADA", allocation, PrintTarget::Pdf, dir.file("ada.pdf"), &pages),
              PrintOutcome::Printed);
    QStringList page;
    for (int p = 1; p <= pages; ++p) page += allocation.layout().drawnTexts(p);
    // indexOf gives -1 for a text that was not drawn, and -1 would pass as smaller than any
    // position. That is why the first name is asserted to be present before the order is compared.
    const auto at = [&](const QString& t) { return page.indexOf(t); };
    ASSERT_GE(at("First District"), 0) << page.join('|').toStdString();
    EXPECT_LT(at("First District"), at("Maple Run Elementary School District"));
    EXPECT_LT(at("Maple Run Elementary School District"), at("Ridgecrest Union High School District"));
    EXPECT_TRUE(page.contains("40.25"));
    EXPECT_TRUE(page.contains("99"));
}

// The demo row answers No, so the clicks go to Yes and back to No. The window stays dirty even
// though the answer is again the stored one: an edit counts as such without a comparison with the
// row.
TEST_F(AttCsBgCoeWindowTest, AnswersAreEditsAndCancelShowsTheStoredRow) {
    frmAttCsBgCoe& w = open();   // P-2: the demo row, single track with 180 days
    ASSERT_TRUE(w.hasRow());
    EXPECT_FALSE(w.bDirty());
    EXPECT_TRUE(p1().OptionDayNo());
    p1().questions()->OpDayYes->click();
    EXPECT_TRUE(w.bDirty());
    p1().questions()->OpDayNo->click();
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 0);   // only the page is cleared
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 2).toDouble(), 180);
    // Cancel brings back both the answers and the figures from the stored row, such as the 12.5
    // for kindergarten.
    w.Cancel();
    EXPECT_FALSE(w.bDirty());
    EXPECT_TRUE(p1().OptionDayNo());
    EXPECT_DOUBLE_EQ(box("KindergartenElementary")->value(), 12.5);
    // The next typed value is an edit.
    type("Kinder3", "1");
    EXPECT_TRUE(w.bDirty());
}

// P-1 has no stored row, so the button refuses there. P-2 has the demo row with two allocation
// rows, on which the button and then Delete are tried.
TEST_F(AttCsBgCoeWindowTest, TheAllocationButtonAndDeleteTakeTheAllocationAlong) {
    setPeriod(1);
    frmAttCsBgCoe& w = open();
    w.cmdADA->click();
    EXPECT_EQ(boxTexts(), QStringList{"Attendance Charter School Block Grant COE data must be saved before access to "
                                      "ADA allocation is allowed."});
    w.close();

    setPeriod(2);
    frmAttCsBgCoe& w2 = open();
    clsGlobalParam handed;
    // Takes the place of the real allocation window and copies the context it is handed. The copy
    // shows which school and district the button passes on.
    frmAttCsBgCoe::allocationWindow() = [&](clsGlobalParam& ctx, QWidget*) { handed = ctx; };
    ui::MsgBoxScript::clear();
    w2.cmdADA->click();
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(handed.SchoolId, kSchool);
    EXPECT_EQ(handed.DistrictID, 10991);
    EXPECT_EQ(gParam().SchoolId, kSchool);

    EXPECT_EQ(conn().scalar(kAllocations, {Variant(2)}).toLong(), 2);
    // The answer has to be queued before Delete is called, because the question comes up inside
    // that call.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w2.Delete()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(boxTexts().value(0), "This will delete the ADA allocation.\nDo you really want to delete?");
    EXPECT_EQ(conn().scalar(kAllocations, {Variant(2)}).toLong(), 0);
    EXPECT_TRUE(stored("PERIOD_ID", 2).isEmpty());
}

// Builds the allocation window directly. The fixture's own window stays null, so p1(), p3(),
// type() and box() can't be used here, and the boxes are reached through w.
TEST_F(AttCsBgCoeWindowTest, TheAllocationWindowKeepsItsRowsUnderTheHandedSchool) {
    // The copy is taken before the global school is changed to 1. Two rows are found below only if
    // the window goes by the handed context.
    clsGlobalParam ctx = gParam();
    gParam().SchoolId = 1;   // the program-wide context names another school
    frmAttCoeBgADA w(ctx);
    w.show();
    pump();
    ASSERT_NE(w.rows(), nullptr);
    EXPECT_EQ(w.rows()->recordCount(), 2);
    EXPECT_EQ(w.rows()->value("RES_SCHOOL_DISTRICT_ID").toLong(), 99201);
    // This box is closed on the page of the form itself, but the allocation page has it open.
    QWidget* high = w.ctlAttCoeBgADA_11->box("Grades9to12High");
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(high->isEnabled());
    auto* k = qobject_cast<ui::NumericBox*>(w.ctlAttCoeBgADA_11->box("KindergartenElementary"));
    EXPECT_DOUBLE_EQ(k->value(), 7.5);
    k->setFocus();
    k->selectAll();
    QTest::keyClicks(k, "8");
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(conn().scalar("SELECT KindergartenElementary FROM AttCsBgCoeAda WHERE SCHOOL_ID = 9900022 AND "
                                   "PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99201").toDouble(),
                     8);
    EXPECT_EQ(statusOf("NUM_RECORD", 2).toLong(), 3);   // the form's row and its two allocations
    const long certificate = statusOf("CERTIFICATE_NUMBER", 2).toLong();

    // Add New, then Cancel: the adding ends, and a later Save stores no row.
    auto addNew = [&](const QString& district) {
        // Answers the Add New dialog, which comes up during the click, so the hook must be set
        // before the click and can be removed right after it.
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            d.dcoRES_COUNTY_ID->setText("Demo County");
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
        });
        w.cmdAddNew->click();
        frmNewRec::setHeadlessHook({});
    };
    ui::MsgBoxScript::clear();
    addNew("Willowbend Unified School District");
    ASSERT_TRUE(w.bNewRecord()) << boxTexts().join('\n').toStdString();
    w.Cancel();
    EXPECT_FALSE(w.bNewRecord());
    // The count still being 2 shows that Cancel dropped the new row instead of leaving it for the
    // next save.
    w.Save();
    EXPECT_EQ(conn().scalar(kAllocations, {Variant(2)}).toLong(), 2);
    // Added and saved: the school's row, under form 49's certificate number.
    addNew("Willowbend Unified School District");
    ASSERT_TRUE(w.bNewRecord());
    QTest::keyClicks(w.ctlAttCoeBgADA_11->box("KindergartenElementary"), "2");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(conn().scalar(kAllocations, {Variant(2)}).toLong(), 3);
    // The count rises from 3 to 4: the form's row and now three allocations. The certificate
    // number has to differ from the one read after the first save.
    EXPECT_EQ(statusOf("NUM_RECORD", 2).toLong(), 4);
    EXPECT_NE(statusOf("CERTIFICATE_NUMBER", 2).toLong(), certificate);
}

}  // namespace
