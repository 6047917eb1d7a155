// The necessary small school revenue-limit window on the demo unified district:
// one school type at a time through the window's kind chooser, schools added
// from the small-school ADA forms, the date line of the new continuation high
// school, and the form's status over the rows of every type.
#include "rl_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"

#include "printing/FormReport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pd;
using namespace rltest;

namespace {

constexpr int kDistrict = 99203;
// These stand for school types 1, 2 and 3 in this order. The set-up gives each school a row on the
// ADA form of its type.
constexpr int kElementary = 9900031, kHigh = 9900033, kContinuation = 9900017;

// Starts each test with one school on each ADA form, those forms passed, and no limit rows. A test
// adds its own rows before it opens the window, and then chooses a type, since nothing can be
// edited before that.
class SmallSchoolLimitTest : public RlFixture {
protected:
    void SetUp() override {
        RlFixture::SetUp();
        useForm(kDistrict, 0, "DISTSCHLLIMITK12", 93, "Small School District Revenue Limit K-12");
        // Each school on the ADA form of its type, every form checked.
        const std::pair<const char*, int> forms[] = {
            {"BRL_SD_NSES_ADA", kElementary}, {"BRL_SD_NSHS_ADA", kHigh}, {"BRL_SD_NSCHS_ADA", kContinuation}};
        // The table name is filled in by arg because a placeholder can only stand for a value;
        // district and school are bound as usual.
        for (const auto& [table, school] : forms)
            exec(QString("INSERT INTO %1 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                         "NumberOfTeacher) VALUES (2002, 2, 99, ?, ?, 2)")
                     .arg(table),
                 {Variant(kDistrict), Variant(school)});
        // Form 93 is the one under test and 110 to 112 are the ADA forms. With 93 cleared, any
        // status a test reads for it was written by the window or by the test itself.
        exec("DELETE FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = ? AND FORM_NO IN (93, 110, 111, 112)",
             {Variant(kDistrict)});
        for (int form : {110, 111, 112}) passed(form, true);
        exec("DELETE FROM DistSchlLimitK12 WHERE SCHOOL_DISTRICT_ID = ?", {Variant(kDistrict)});
    }
    void TearDown() override {
        window.reset();
        RlFixture::TearDown();
    }

    // Replaces the form's status row, so it can be called repeatedly to switch the state. Yes sets
    // a check date one day after the modified date; no leaves the check date null, which makes the
    // Add New dialog refuse the school.
    static void passed(int form, bool yes) {
        exec("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_DISTRICT_ID = ?",
             {Variant(form), Variant(kDistrict)});
        exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
             "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
             "VALUES (?, 99, ?, 0, 2002, 2, 1, 0, 0, ?, '1/15/2003')",
             {Variant(form), Variant(kDistrict), yes ? Variant(QStringLiteral("1/16/2003")) : Variant::null()});
    }
    // Takes the stored type, which starts at 1, while ChooseKind takes the chooser's index, which
    // starts at 0: rows of type 1 appear after ChooseKind(0). The school need not fit the type,
    // and some tests put the high school under type 1 on purpose.
    static void row(int school, int type, double teachers) {
        exec("INSERT INTO DistSchlLimitK12 (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, TYPE, "
             "NumberOfTeacher) VALUES (99, ?, 2002, 2, ?, ?, ?)",
             {Variant(kDistrict), Variant(school), Variant(std::int16_t(type)), Variant(teachers)});
    }

    frmDistSchlLimitK12& open() {
        // Any rows and status a test needs at opening must be stored before this point.
        window = std::make_unique<frmDistSchlLimitK12>();
        window->show();
        pump();
        return *window;
    }
    // Add New with the dialog choosing the school (0 cancels).
    void addNew(int school) {
        frmAddSchool::setHeadlessHook([&](frmAddSchool& d) {
            if (!school) {
                d.cmdCancel->click();
                return;
            }
            // Finds the school by its bound id and not by the displayed name. The selection moves
            // along with the search, so the school has to be in the dialog's list; without a match
            // the last entry would stay selected.
            for (int i = 0; i < d.dcoSchool_name->count(); ++i) {
                d.dcoSchool_name->setCurrentIndex(i);
                if (d.dcoSchool_name->boundText() == QString::number(school)) break;
            }
            d.cmdAddNew->click();
        });
        window->cmdAddNew->click();
        frmAddSchool::setHeadlessHook({});
    }
    QWidget* box(const char* column) { return window->ctlDistSchlLimitK12_11->box(column); }
    // Counts the stored rows of one type in the database, whatever the window shows or holds
    // pending.
    long stored(int type) {
        return count("SELECT COUNT(*) FROM DistSchlLimitK12 WHERE SCHOOL_DISTRICT_ID = ? AND TYPE = ?",
                     {Variant(kDistrict), Variant(type)});
    }
    // The group key of the stored rows in key order and then by type, with
    // each row's key computed afresh.
    static QString expectedGroupKey() {
        db::Recordset rs;
        // The school sorts before the type, so a school stored under two types gives two
        // neighbouring rows, the lower type first.
        rs.open("SELECT * FROM DistSchlLimitK12 WHERE SCHOOL_DISTRICT_ID = ? ORDER BY FISCAL_YEAR, PERIOD_ID, "
                "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE",
                conn(), {Variant(kDistrict)});
        rs.disconnect();
        QString text;
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
            certkey::setKeys("DistSchlLimitK12", rs, true);
            // The keys are joined as decimal text without a separator, so the order of the rows
            // changes the result: keys 12 and 34 give 1234 one way and 3412 the other.
            text += QString::number(rs.value("CERT_KEY").toLong());
        }
        return QString::number(certkey::crc(text));
    }

    std::unique_ptr<frmDistSchlLimitK12> window;
};

TEST_F(SmallSchoolLimitTest, OpensWithTheNoticeAndNothingButTheTypeChooser) {
    // With a row stored, the disabled buttons below can only come from the type not being chosen
    // yet, not from an empty form.
    row(kElementary, 1, 1);
    frmDistSchlLimitK12& w = open();
    ASSERT_NE(w.cboKind, nullptr);
    EXPECT_EQ(w.cboKind->objectName(), "cboSchoolType");
    EXPECT_EQ(w.lblKind->text(), "Select Necessary Small School Type");
    // Index -1 means that no type is selected; the window does not preselect the one type that has
    // a row.
    EXPECT_EQ(w.cboKind->currentIndex(), -1);
    EXPECT_TRUE(w.cboKind->isEnabled());
    for (QPushButton* b : {w.cmdAddNew, w.cmdDelete, w.cmdRecalculate, w.cmdEditCheck, w.cmdCancel,
                           w.cmdMoveFirst, w.cmdMoveNext})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.cmdClose->isEnabled());
    EXPECT_FALSE(w.ctlDistSchlLimitK12_11->isEnabled());
    EXPECT_EQ(shownTexts(), QStringList{frmDistSchlLimitK12::kNotice});
    // Once per opening: not again after the add-school dialog closed.
    w.ChooseKind(0);
    // Opens the dialog and cancels it. The pump after it lets pending events run, so a notice
    // shown a second time would be in the list before it is counted.
    addNew(0);
    pump();
    EXPECT_EQ(shownTexts().count(frmDistSchlLimitK12::kNotice), 1);
}

TEST_F(SmallSchoolLimitTest, ShowsTheRowsOfTheChosenTypeOnly) {
    row(kElementary, 1, 1);
    row(kHigh, 1, 2);   // the same type twice
    // The three rows carry 1, 2 and 3 teachers, so the number shown tells which row the window is
    // on.
    row(kHigh, 2, 3);
    frmDistSchlLimitK12& w = open();
    ui::MsgBoxScript::clear();
    w.ChooseKind(0);
    // Three rows are stored, but only the two of type 1 are counted and can be reached by the move
    // buttons.
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    EXPECT_FALSE(w.cmdMoveFirst->isEnabled());
    EXPECT_TRUE(w.cmdMoveLast->isEnabled());
    EXPECT_EQ(w.ctlDistSchlLimitK12_11->SCHOOL_ID(), QString::number(kElementary));
    EXPECT_EQ(w.ctlDistSchlLimitK12_11->lblSchoolName->text(), "Fernhill Elementary");
    w.cmdMoveLast->click();
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    w.ChooseKind(1);
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    EXPECT_EQ(w.ctlDistSchlLimitK12_11->value("NumberOfTeacher"), 3.0);
    // The date line opens for the new continuation high school only.
    EXPECT_FALSE(box("DaterApproved")->isEnabled());
    // Type 3 has no row here. The window then offers Add New and disables Recalculate, which would
    // have no row to work on.
    w.ChooseKind(2);
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_TRUE(w.cmdAddNew->isEnabled());
    EXPECT_FALSE(w.cmdRecalculate->isEnabled());
    // The exact list covers everything since the clear, so switching to the two types that do have
    // rows showed no message.
    EXPECT_EQ(shownTexts(), QStringList{"Click Add New to add a new record"});
    // Index 2 in the chooser is stored as type 3.
    EXPECT_EQ(gSmallSchoolType, 3);
}

TEST_F(SmallSchoolLimitTest, AddNewSavesTheSchoolOfTheTypeWithItsDirectoryName) {
    // This row of another type makes the final status tell the whole form from the shown type: it
    // must count 2 although only one row of type 1 exists.
    row(kHigh, 2, 3);
    frmDistSchlLimitK12& w = open();
    w.ChooseKind(0);
    // The ADA form has not passed its check: the dialog refuses.
    passed(111, false);
    addNew(kElementary);
    EXPECT_FALSE(w.bNewRecord());
    // The same choice now succeeds, so the refusal came from the status of form 111 alone.
    passed(111, true);
    addNew(kElementary);
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    EXPECT_EQ(w.ctlDistSchlLimitK12_11->lblSchoolName->text(), "Fernhill Elementary");
    // A second new row cannot be started while one is pending.
    EXPECT_FALSE(w.cmdAddNew->isEnabled());
    // Typing makes the row dirty, which locks the type chooser until the save; otherwise the edit
    // could be left behind under another type.
    type(box("NumberOfTeacher"), "2");
    EXPECT_FALSE(w.cboKind->isEnabled());
    // Save alone is not a check, so the status below shows "-" in place of "checked".
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(w.cboKind->isEnabled());
    // The name was never typed in the window; the save filled it in for the chosen school.
    EXPECT_EQ(conn().scalar("SELECT SCHOOLNAME FROM DistSchlLimitK12 WHERE SCHOOL_ID = ? AND TYPE = 1",
                            {Variant(kElementary)}).toString(),
              "Fernhill Elementary");
    // The record count and certificate number cover both types.
    EXPECT_EQ(status(93, kDistrict), "2|0|0|-|" + expectedGroupKey());
}

TEST_F(SmallSchoolLimitTest, APendingNewRowIsDroppedByCancelMoveAndTypeChange) {
    row(kElementary, 1, 1);
    row(kHigh, 1, 2);
    frmDistSchlLimitK12& w = open();
    w.ChooseKind(0);
    // Gives the elementary ADA form a school that has no limit row yet, so the dialog has
    // something to add.
    exec("INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "VALUES (2002, 2, 99, ?, 9900032)",
         {Variant(kDistrict)});
    // Cancel, then another type: each drops the chosen school.
    addNew(9900032);
    ASSERT_TRUE(w.bNewRecord());
    w.cmdCancel->click();
    EXPECT_FALSE(w.bNewRecord());
    addNew(9900032);
    // The type is changed with the new row still pending and nothing typed, so the chooser is not
    // locked and the row is dropped without a question.
    w.ChooseKind(1);
    EXPECT_FALSE(w.bNewRecord());
    w.ChooseKind(0);
    // A save after them stores the edit of the row shown, no new row.
    type(box("NumberOfTeacher"), "4");
    // If a dropped school were still held, this save would insert it; the counts below would then
    // be 3 and 1 instead of 2 and 0.
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(stored(1), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistSchlLimitK12 WHERE SCHOOL_ID = 9900032"), 0);
    // Here count() simply reads one number: the typed 4 must have gone to the elementary school,
    // the first row of the type.
    EXPECT_EQ(count("SELECT NumberOfTeacher FROM DistSchlLimitK12 WHERE SCHOOL_ID = ? AND TYPE = 1",
                    {Variant(kElementary)}),
              4);
}

TEST_F(SmallSchoolLimitTest, TheContinuationSchoolNeedsAValidDate) {
    frmDistSchlLimitK12& w = open();
    w.ChooseKind(2);
    addNew(kContinuation);
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_TRUE(box("DaterApproved")->isEnabled());
    type(box("NumberOfTeacher"), "1");
    ui::MsgBoxScript::clear();
    // The date box is still empty. The save is refused as a whole, and the new row stays pending
    // so that the date can be corrected.
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(shownTexts(), QStringList{"Invalid date provided"});
    EXPECT_EQ(stored(3), 0);
    EXPECT_TRUE(w.bNewRecord());
    // Eight digits fill the box but give month 13 and day 45, so a complete entry is not enough to
    // pass.
    type(box("DaterApproved"), "13452002");
    EXPECT_FALSE(w.Save());
    type(box("DaterApproved"), "09012002");
    // Only digits were typed; the box adds the slashes, and 09012002 reads back as 09/01/2002.
    EXPECT_EQ(w.ctlDistSchlLimitK12_11->DaterApproved(), "09/01/2002");
    ASSERT_TRUE(w.Save()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(stored(3), 1);
    // The stored value is formatted without leading zeros, hence 9/1/2002 for the same day.
    EXPECT_EQ(vb::format(conn().scalar("SELECT DaterApproved FROM DistSchlLimitK12 WHERE TYPE = 3"), "m/d/yyyy"),
              "9/1/2002");
    for (const char* t : {"9/1/2002", "09/01/2002", "12/31/1999"}) EXPECT_TRUE(frmDistSchlLimitK12::isValidDate(t));
    // 2/30/2002 has the right shape but is no calendar day. The entries with underscores are an
    // input mask left blank or only partly filled.
    for (const char* t : {"", "__/__/____", "2/30/2002", "9_/1_/____"}) EXPECT_FALSE(frmDistSchlLimitK12::isValidDate(t));
}

TEST_F(SmallSchoolLimitTest, TheGroupKeyOrdersOneSchoolUnderTwoTypesByType) {
    // Stored in the other order: type 2 before type 1.
    row(kHigh, 2, 3);
    row(kHigh, 1, 2);
    row(kElementary, 1, 1);
    frmDistSchlLimitK12& w = open();
    w.ChooseKind(1);
    // Nothing was edited, yet Save writes the status row, which did not exist before.
    ASSERT_TRUE(w.Save());
    // The rows were stored as high 2, high 1, elementary 1, while the key expects elementary 1,
    // high 1, high 2. A key built in storage order would differ.
    EXPECT_EQ(status(93, kDistrict), "3|0|0|-|" + expectedGroupKey());
}

TEST_F(SmallSchoolLimitTest, DeleteStampsItsTimeAndTheLastRowEmptiesTheStatus) {
    row(kElementary, 1, 1);
    row(kHigh, 2, 3);
    // Stands for a form checked earlier with two records and one error, so that the test can tell
    // which columns a deletion changes.
    exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
         "NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
         "VALUES (93, 99, ?, 0, 2002, 2, 2, 1, 0, '1/16/2003', '1/16/2003')",
         {Variant(kDistrict)});
    frmDistSchlLimitK12& w = open();
    w.ChooseKind(0);
    ui::MsgBoxScript::pushMany({ui::Answer::Yes});
    ASSERT_TRUE(w.Delete());
    // Type 1 had a single row, so the window is empty although the row of type 2 is still stored;
    // the status below still counts that one.
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_EQ(status(93, kDistrict).section('|', 0, 0), "1");
    EXPECT_EQ(statusValue(93, kDistrict, "NUM_ERROR").toLong(), 1);   // the last check's counts stay
    // The stamp comes from the current time and cannot be compared exactly. Four-digit years order
    // the same as text and as numbers, so anything after 2003 proves a new stamp.
    EXPECT_GT(vb::format(statusValue(93, kDistrict, "LAST_MODIFIED_DATE"), "yyyy"), "2003");
    w.ChooseKind(1);
    ui::MsgBoxScript::pushMany({ui::Answer::Yes});
    ASSERT_TRUE(w.Delete());
    // Once the last row of any type is gone, the status row remains without a modified date, which
    // reads as "empty" and not "none".
    EXPECT_EQ(status(93, kDistrict), "empty");
}

}  // namespace

namespace {

TEST_F(SmallSchoolLimitTest, PrintsEveryTypeEachUnderItsSchool) {
    // Stored before the elementary row, while the printout is expected to start with the
    // elementary school, so the order of storage must not show.
    row(kHigh, 2, 3);
    row(kElementary, 1, 1);
    frmDistSchlLimitK12& w = open();
    w.ChooseKind(0);
    ASSERT_TRUE(w.Save());
    QStringList drawn;
    const QString pdf = dir.file("small.pdf");
    setFormReportPreviewHook([&](FormReport& r) {
        r.layout().renderToPdf(pdf);
        drawn = r.layout().drawnTexts();
    });
    // Cleared here so that the empty list below shows that printing raised no message of its own.
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
    EXPECT_GT(QFile(pdf).size(), 1000);
    // Picks the headings out of all drawn texts: either an id starting with 99000, two blanks and
    // a capital letter, or letters and blanks ending in " School". Amounts and line labels of
    // other shapes fall away.
    const QStringList heads = drawn.filter(QRegularExpression("^99000[0-9]+  [A-Z]|^[A-Za-z ]+ School$"));
    // Each row brings three headings in turn: the form, the school with its id, and the type.
    EXPECT_EQ(heads, (QStringList{"Necessary Small School", "9900031  Fernhill Elementary", "Elementary School",
                                  "Necessary Small School", "9900033  Stony Ford High", "High School"}));
}

}  // namespace

namespace {

TEST_F(SmallSchoolLimitTest, CheckSaveRunsTheEngineOverTheSchoolsOfEveryType) {
    row(kElementary, 1, 1);
    row(kHigh, 2, 3);
    row(kContinuation, 3, 1);
    frmDistSchlLimitK12& w = open();
    // Only the type 2 row is on screen, yet the check and the status below cover all three rows.
    w.ChooseKind(1);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(shownTexts(), QStringList{"The data has passed the edit check process"});
    EXPECT_EQ(status(93, kDistrict), "3|0|0|checked|" + expectedGroupKey());

    // An ADA-form school without a row (the counts still agree): the list
    // rule fails, on each row the engine reads.
    exec("INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "VALUES (2002, 2, 99, ?, 9900032)",
         {Variant(kDistrict)});
    // Taking one school out after putting another in keeps the elementary ADA form at one school.
    // Only a comparison of the ids, not of the counts, can notice the difference.
    exec("DELETE FROM BRL_SD_NSES_ADA WHERE SCHOOL_ID = ?", {Variant(kElementary)});
    ui::MsgBoxScript::clear();
    findingsShown = 0;
    w.CheckSave();
    // The status counts one error although the log holds three entries: the same rule failed once
    // on each of the three rows.
    EXPECT_EQ(status(93, kDistrict).section('|', 0, 1), "3|1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Error_LOG WHERE ERROR_MSG = 'School list should not be different'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Error_LOG WHERE ERROR_MSG <> 'School list should not be different'"), 0);
    EXPECT_FALSE(shownTexts().contains("The data has passed the edit check process"));
    // Gives the added school its limit row. Together with the elementary school put back on the
    // ADA form below, both lists hold 9900031 and 9900032 again.
    exec("INSERT INTO DistSchlLimitK12 (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, TYPE) "
         "VALUES (99, ?, 2002, 2, 9900032, 1)",
         {Variant(kDistrict)});
    exec("INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "VALUES (2002, 2, 99, ?, ?)",
         {Variant(kDistrict), Variant(kElementary)});
    w.CheckSave();
    // Four limit rows now match the four ADA schools, so the error count returns to 0.
    EXPECT_EQ(status(93, kDistrict).section('|', 0, 1), "4|0");
}

}  // namespace

namespace {

TEST_F(SmallSchoolLimitTest, AnEngineCheckThatReadsNoRowIsNoCheck) {
    // Under another form number the engine's key filter keeps only a
    // school-0 row, which this form never has: nothing is checked, and the
    // status row keeps no check date.
    row(kElementary, 1, 1);
    // Has to come before open() and after the set-up, which filled in 93. The status lookups below
    // use 61 as well.
    gParam().FormNo = 61;
    frmDistSchlLimitK12& w = open();
    w.ChooseKind(0);
    ui::MsgBoxScript::clear();
    // False tells the caller that no check took place, unlike a check with findings, which returns
    // true. The save itself stands.
    EXPECT_FALSE(w.CheckSave());
    EXPECT_EQ(shownTexts(), QStringList{"The data was saved, but the edit check did not run."});
    // A null check date beside a set modified date is how the status row records data that was
    // saved but not checked.
    EXPECT_TRUE(statusValue(61, kDistrict, "LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_FALSE(statusValue(61, kDistrict, "LAST_MODIFIED_DATE").isNull());
}

}  // namespace
