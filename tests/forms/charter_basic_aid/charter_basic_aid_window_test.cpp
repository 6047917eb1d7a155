// The charter basic aid window on the demo county with the build's server
// libraries, driven as a user drives it: the reminder at the first
// activation, the rows in residence order and the navigator, Add New through
// the add-record dialog with its refusals, Cancel of a pending addition,
// Save with the row's keys and residence names, Check/Save behind the block
// grant form's check (its messages) and then with the validation library's
// findings, the printed form with its totals, and Delete down to the last row.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/charter_basic_aid/CharterBasicAid.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Handling one event can post another, such as a box queued while the window shows, so a single
// pass might leave work behind. The five passes are a fixed bound, not a wait for a timer.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

const QString kReminder = QStringLiteral(
    "If you change any of the Attendance Charter School Block Grant data, \r\nyou must revalidate Basic Aid "
    "Vivoveduvo Charter School");
const QString kAddNew = QStringLiteral("Click Add New to add a new record");
const QString kNoBlockGrant =
    QStringLiteral("No records in Attendance Charter School Block Grant.\r\nCannot process edit check(s) now.");
// Which of the two "not passed" texts appears depends on the district type: the case table further
// down expects this one for UNIFIED and the NPS/LCI text for ELEMENTARY and HIGH.
const QString kNonResidentNotPassed =
    QStringLiteral("Attendance Charter School Block Grant with non resident data has not passed the edit check "
                   "process.\r\nCannot process edit check(s) now.");
const QString kResidentNotPassed =
    QStringLiteral("Attendance Charter School Block Grant with NPS/LCI ADA has not passed the edit check "
                   "process.\r\nCannot process edit check(s) now.");
const QString kMaple = QStringLiteral("Maple Run Elementary School District");
const QString kFar = QStringLiteral("Far Harbor Unified");

class CharterBasicAidWindowTest : public test::ProgramFolderTest {
protected:
    // The base class comes first because useSchool() needs its program folder in dir. The fixture
    // starts in period 1; tests that want period 2 call useSchool(2) again before they open the
    // window.
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        useSchool(1);
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        // This also sets gValidationProgID: the last test overwrites that global and calls
        // ComponentStatus again to get a check that runs. It must follow setProgramDir, which
        // names the folder of the built libraries.
        ASSERT_TRUE(ComponentStatus(2002, 1));
        report::setPrinterInstalledOverride(0);
        // The hook captures this, so TearDown has to clear it before the fixture goes away.
        // Counting the calls lets a test tell a check that listed findings from one that was
        // refused.
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
        // A second county whose unified district may be chosen (the demo county
        // offers only Maple Run: its other districts are basic aid or the school's own).
        conn().execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
                       "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, LOWEST_GRADE, HIGHEST_GRADE, "
                       "IS_BASIC_AID) VALUES "
                       "(2002, 98, 98000, 0, 'Far County', 'Far County Office', 2, 'OPEN', 'UNIFIED', 0, 12, 0), "
                       "(2002, 98, 99500, 0, 'Far County', 'Far Harbor Unified', 3, 'OPEN', 'UNIFIED', 0, 12, 0), "
                       "(2001, 98, 99500, 0, 'Far County', 'Far Harbor (old name)', 3, 'OPEN', 'UNIFIED', 0, 12, 0)");
        // Each test sets up the block grant form it needs.
        conn().execute("DELETE FROM ATT_CS_BG_U");
    }

    // The window goes first, while the database and program folder it was opened on still exist.
    // The hooks are global and hold references to the fixture or to a test's locals, so they are
    // emptied before the base class cleans up.
    void TearDown() override {
        window.reset();
        frmNewRec::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }

    // Brightpath Charter Academy of Willowbend Unified, as its contact logs on.
    void useSchool(int period, const char* districtType = "UNIFIED") {
        // gParam() is shared by the window, the status rows and the block grant check, so this
        // must run before open(). It sets all fields again, including LogonDistrictID, which means
        // a test's own change to one of them has to come after this call.
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = 99203;
        g.SchoolId = 9900011;
        g.LogonDistrictID = 99203;
        g.CountyName = "Demo County";
        g.DistrictName = "Willowbend Unified School District";
        g.SchoolName = "Brightpath Charter Academy";
        g.DistrictType = districtType;
        g.formname = "CS_BA";
        g.FormNo = 50;
        g.FormDisplayName = "Charter School Basic Aid";
        g.FormDisplayTitle = "Charter School Basic Aid Supplement";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 1 ? "P-1" : "P-2";
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // The reminder and the empty form's notice may arrive through queued events, so the loop is
    // pumped before the reference is handed back. Callers can then compare the recorded box texts
    // at once. The fixture keeps ownership of the window.
    frmCS_BA& open() {
        window = std::make_unique<frmCS_BA>();
        window->show();
        pump();
        return *window;
    }

    // Add New with the dialog choosing the county and district by name ("" cancels).
    void addNew(frmCS_BA& w, const QString& county, const QString& district) {
        // The hook drives the dialog from inside the click on Add New, so by the time click()
        // returns the dialog has been answered. It captures the arguments by reference and is
        // therefore removed before this method returns.
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            // Just the pair of empty names cancels. One empty name still goes through
            // cmdAddNew_Click, which is how the tests reach the "Please select ..." refusals.
            if (county.isEmpty() && district.isEmpty()) {
                d.cmdCancel_Click();
                return;
            }
            d.dcoRES_COUNTY_ID->setText(county);
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
            if (!d.isUnloaded()) d.cmdCancel_Click();   // refused: the dialog stays open until cancelled
        });
        w.cmdAddNew->click();
        frmNewRec::setHeadlessHook({});
    }

    // The year is not part of the condition, so rows of any fiscal year stored for the school in
    // this period are counted.
    long rowCount(int period) {
        return conn()
            .scalar("SELECT COUNT(*) FROM CS_BA WHERE PERIOD_ID = ? AND SCHOOL_ID = 9900011", {Variant(period)})
            .toLong();
    }
    // A column name cannot be bound as a parameter, so it is joined into the SQL text, while the
    // period and district are bound. Pass a plain column name of CS_BA.
    Variant stored(const QString& column, int resDistrict, int period = 2) {
        return conn().scalar("SELECT " + column +
                                 " FROM CS_BA WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND SCHOOL_ID = 9900011 "
                                 "AND RES_SCHOOL_DISTRICT_ID = ?",
                             {Variant(period), Variant(resDistrict)});
    }

    // "certificate|records|errors|warnings|checked|modified|corrected" of a status row.
    QString status(int form = 50, int period = 2) {
        // The result has six fields, the last two being the words "checked" and "modified" in
        // place of dates that change from run to run. A null gives an empty field, so "|||||" is a
        // row with all six null, while "none" means there is no row.
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99203 "
                "AND SCHOOL_ID = 9900011 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                conn(), {Variant(form), Variant(period)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }

    // The block grant form's status row (form 45) and its rows of one type.
    void blockGrantStatus(const Variant& records, const Variant& errors, const QString& checked,
                          const QString& modified, int period = 2) {
        // Rows of form 45 are removed for all periods first, so at most one exists at a time and a
        // loop can call this repeatedly. The certificate number is not set, and an empty date text
        // is stored as null, meaning never checked or never changed.
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 45");
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                       "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
                       "VALUES (45, 99, 99203, 9900011, 2002, ?, ?, ?, 0, ?, ?)",
                       {Variant(period), records, errors,
                        checked.isEmpty() ? Variant::null() : Variant(checked),
                        modified.isEmpty() ? Variant::null() : Variant(modified)});
    }
    // The residence county is fixed at 99 and both amounts go into the elementary columns, with
    // zero in the high school ones, so a row's total is simply the number passed in.
    void blockGrantRow(int type, int resDistrict, double ada, double classroom, int period = 2) {
        conn().execute("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, RES_ELEM_ADA_TOT, RES_HIGH_ADA_TOT, "
                       "ClassTotElem, ClassTotHigh) VALUES (2002, ?, 99, 99203, 9900011, 99, ?, ?, 45, ?, 0, ?, 0)",
                       {Variant(period), Variant(resDistrict), Variant(type), Variant(ada), Variant(classroom)});
    }

    // Enabled state of First, Previous, Next, Last, Add New, Delete, Save, Cancel as "1"/"0".
    static QString buttons(frmCS_BA& w) {
        // For example, "00111111" is the first of two rows, with First and Previous closed, and
        // "00001000" is an empty form where Add New alone is open.
        QString s;
        for (QPushButton* b : {w.cmdMoveFirst, w.cmdMovePrevious, w.cmdMoveNext, w.cmdMoveLast, w.cmdAddNew,
                               w.cmdDelete, w.cmdRecalculate, w.cmdCancel})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    static QString residenceShown(frmCS_BA& w) {
        ctlCS_BA_1* p = w.ctlCS_BA_11;
        return QStringList{p->lblRES_COUNTY_ID->text(), p->lblRES_COUNTY_NAME->text(),
                           p->lblRES_SCHOOL_DISTRICT_ID->text(), p->lblRES_SCHOOL_DISTRICT_NAME->text()}
            .join('|');
    }
    // The box is found by its column name at run time, and the cast gives null if the name leads
    // to something other than a NumericBox.
    static ui::NumericBox* box(frmCS_BA& w, const char* column) {
        return qobject_cast<ui::NumericBox*>(w.ctlCS_BA_11->box(QString::fromLatin1(column)));
    }
    static QStringList boxTexts() { return test::shownBoxTexts(); }

    std::unique_ptr<frmCS_BA> window;
    // Raised by the hook set in SetUp, once for each time the findings would be shown.
    int findingsShown = 0;
};

TEST_F(CharterBasicAidWindowTest, OpensOnTheSchoolsRowsWithTheReminderOnce) {
    // The demo county already holds a period 1 row for Maple Run, so this makes two. It has to be
    // stored before open(), and its county 98 should sort ahead of the demo row's 99 although it
    // was added later.
    conn().execute("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                   "RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, ADA_TOT, ClassADA) VALUES "
                   "(2002, 1, 99, 99203, 9900011, 98, 99500, 'Far County', 'Far Harbor Unified', 8.75, 6.5)");
    frmCS_BA& w = open();
    EXPECT_EQ(boxTexts(), QStringList{kReminder});
    EXPECT_TRUE(w.revalidateReminded());
    EXPECT_EQ(w.windowTitle(), "Charter School Basic Aid \\ FY2002-03 \\ P-1 \\ Demo County \\ Willowbend Unified "
                               "School District \\ Brightpath Charter Academy");
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 1);
    EXPECT_EQ(w.declaration().helpTopics, std::vector<std::int32_t>{77});
    // In residence order: the county of residence first.
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    EXPECT_EQ(buttons(w), "00111111");
    EXPECT_EQ(residenceShown(w), "98|Far County|99500|" + kFar);
    EXPECT_DOUBLE_EQ(w.ctlCS_BA_11->ADA_TOT(), 8.75);
    EXPECT_DOUBLE_EQ(w.ctlCS_BA_11->ClassADA(), 6.5);
    w.cmdMoveNext->click();
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    EXPECT_EQ(buttons(w), "11001111");
    EXPECT_EQ(residenceShown(w), "99|Demo County|99201|" + kMaple);
    EXPECT_FALSE(w.bDirty());

    // Typing closes the moves, Add New and Delete; Cancel brings the row back.
    ui::NumericBox* a1 = box(w, "ADA_TOT");
    // Real key strokes are used because the test is about what typing does to the buttons. With
    // the old text selected, "3" replaces 12.5 instead of being added to it.
    a1->setFocus();
    a1->selectAll();
    QTest::keyClicks(a1, "3");
    EXPECT_TRUE(w.bDirty());
    EXPECT_EQ(buttons(w), "00000011");
    w.cmdCancel->click();
    // 12.5 is the stored value of the demo row, so Cancel has dropped the typed 3.
    EXPECT_DOUBLE_EQ(a1->value(), 12.5);
    EXPECT_EQ(buttons(w), "11001111");

    // Back from another window: no second reminder.
    ui::MsgBoxScript::clear();
    // Note() is called directly to stand for the window being activated again. The recorded boxes
    // were cleared just before, so the first reminder cannot be mistaken for a second.
    w.Note();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
}

// The reminder and the notice of an empty form come one after the other: the
// notice waits until the reminder is answered (a box's own loop runs events
// while it waits; a notice shown then would open over the reminder).
TEST_F(CharterBasicAidWindowTest, TheReminderIsAnsweredBeforeTheEmptyFormsNoticeShows) {
    useSchool(2);
    int waiting = 0;
    int mostAtOnce = 0;
    // Pumping while a box counts as open gives a queued notice its chance to appear. If it did,
    // this function would be entered again before the decrement, waiting would reach 2 and
    // mostAtOnce would keep that 2.
    ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) {
        ++waiting;
        mostAtOnce = std::max(mostAtOnce, waiting);
        pump();
        --waiting;
    });
    open();
    EXPECT_EQ(boxTexts(), QStringList({kReminder, kAddNew}));
    EXPECT_EQ(mostAtOnce, 1) << "a box opened over another";
}

// The stages build on each other: period 2 starts with no rows for the school, two are added, and
// the check, the printout and the deletions all rely on the amounts entered here. Changing one
// amount alters the findings and totals expected later.
TEST_F(CharterBasicAidWindowTest, AddSaveCheckPrintAndDelete) {
    useSchool(2);
    frmCS_BA& w = open();
    EXPECT_EQ(boxTexts(), QStringList({kReminder, kAddNew}));
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_EQ(buttons(w), "00001000");
    EXPECT_FALSE(w.ctlCS_BA_11->isEnabled());
    EXPECT_EQ(residenceShown(w), "|||");

    // The dialog's refusals: the school's own district, no county, no district.
    ui::MsgBoxScript::clear();
    addNew(w, "Demo County", "Willowbend Unified School District");
    addNew(w, "", "Maple Run Elementary School District");
    addNew(w, "Demo County", "");
    // Three attempts give six boxes. Each refusal is followed by the Add New notice, because
    // cancelling the dialog leaves the form still empty.
    EXPECT_EQ(boxTexts(), QStringList({"The residence school district can not be the same as the attendance school "
                                       "district. Please select a different district of residence",
                                       kAddNew, "Please select County of Residence", kAddNew,
                                       "Please select District of Residence", kAddNew}));
    EXPECT_FALSE(w.bNewRecord());

    // Cancel drops a pending addition: the next Save adds nothing.
    ui::MsgBoxScript::clear();
    addNew(w, "Demo County", kMaple);
    ASSERT_TRUE(w.bNewRecord()) << boxTexts().join('\n').toStdString();
    w.cmdCancel->click();
    EXPECT_FALSE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_EQ(residenceShown(w), "|||");
    EXPECT_EQ(rowCount(2), 0);

    // Two districts of residence.
    ui::MsgBoxScript::clear();
    addNew(w, "Far County", kFar);
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    // The names of the residence county's directory of the report year.
    EXPECT_EQ(residenceShown(w), "98|Far County|99500|" + kFar);
    EXPECT_EQ(buttons(w), "00000011");
    w.ctlCS_BA_11->setADA_TOT(20);
    w.ctlCS_BA_11->setClassADA(25);   // above A-1: a finding
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(rowCount(2), 1);
    // The school and its district were never entered in the dialog; Save takes them from the logon
    // values set by useSchool().
    EXPECT_EQ(stored("SCHOOL_ID", 99500).toLong(), 9900011);
    EXPECT_EQ(stored("SCHOOL_DISTRICT_ID", 99500).toLong(), 99203);
    EXPECT_EQ(stored("RES_COUNTY_NAME", 99500).toString(), "Far County");
    EXPECT_EQ(stored("RES_SCHOOL_DISTRICT_NAME", 99500).toString(), kFar);
    addNew(w, "Demo County", kMaple);
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    w.ctlCS_BA_11->setADA_TOT(5.5);
    w.ctlCS_BA_11->setClassADA(1.25);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(rowCount(2), 2);
    addNew(w, "Demo County", kMaple);
    // No Add New notice follows this refusal, unlike the earlier ones, because the form now has
    // rows to show.
    EXPECT_EQ(boxTexts(), QStringList{"Record already exists for this selection"});
    EXPECT_FALSE(w.bNewRecord());
    // In residence order, on the row saved.
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    EXPECT_EQ(residenceShown(w), "99|Demo County|99201|" + kMaple);

    // Every row keyed; the certificate number over the keys in key order.
    db::Recordset keyed;
    // The sort order matters because the certificate number is computed over the joined keys: the
    // same keys in another order would give a different text to sum.
    keyed.open("SELECT * FROM CS_BA WHERE PERIOD_ID = 2 AND SCHOOL_ID = 9900011" + GetSortOrder(gParam(), "CS_BA"),
               conn());
    keyed.disconnect();
    QStringList keys;
    for (keyed.moveFirst(); !keyed.EOF(); keyed.moveNext()) keys << vb::strOrEmpty(keyed.value("CERT_KEY"));
    // A null QString compares equal to an empty one, so this catches a row whose CERT_KEY is null
    // as well as one where it is blank.
    EXPECT_FALSE(keys.contains(QString()));
    const std::int32_t group = certkey::crc(keys.join(QString()));
    // Two records and a change date, but no check date. The error count is 0 even though 25
    // exceeds 20 on one row, since Save does not run the validation.
    EXPECT_EQ(status(), QString::number(group) + "|2|0|0||modified");

    // Check/Save waits for the block grant form: no block grant rows ...
    ui::MsgBoxScript::clear();
    // CheckSave returns true even when the check is refused, so its result does not tell whether
    // the check ran. The box texts, the findings count and the check date do.
    EXPECT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(), QStringList{kNoBlockGrant});
    EXPECT_EQ(findingsShown, 0);
    EXPECT_EQ(status(), QString::number(group) + "|2|0|0||modified");
    // ... a status with no records, or checked before its last change: not passed.
    blockGrantRow(11, 99201, 30, 20);
    blockGrantRow(1, 99201, 100, 100);
    // Each pair breaks one condition against a last change of 15 January: the first is checked in
    // time but has no records, the second has three records but was checked on 1 January.
    for (const auto& [records, checked] : {std::pair{Variant(0), QString("2003-02-01 10:00:00")},
                                           std::pair{Variant(3), QString("2003-01-01 10:00:00")}}) {
        blockGrantStatus(records, Variant(0), checked, "2003-01-15 10:00:00");
        ui::MsgBoxScript::clear();
        EXPECT_TRUE(w.CheckSave());
        EXPECT_EQ(boxTexts(), QStringList{kNonResidentNotPassed});
        // Field 4, counted from zero, is the check date. It must stay empty, or a refused check
        // would look like one that was done.
        EXPECT_EQ(status().section('|', 4, 4), "");
    }
    // This is the row from the last pass of the loop, unchanged: a refused check reads the block
    // grant form's status but does not write to it.
    EXPECT_EQ(status(45), "|3|0|0|checked|modified");

    // The block grant form passed: the validation library's findings for form 50.
    blockGrantStatus(Variant(3), Variant(0), "2003-02-01 10:00:00", "2003-01-15 10:00:00");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    db::Recordset log;
    // Sorting by message makes the order of the findings fixed: "Line ..." comes before "Sum ...".
    log.open("SELECT Field_Name, Error_Msg, RES_SCHOOL_DISTRICT_ID FROM Error_LOG WHERE Table_Name = 'CS_BA' "
             "ORDER BY Error_Msg",
             conn());
    QStringList found;
    for (log.moveFirst(); !log.EOF(); log.moveNext())
        found << log.value("Field_Name").toString() + "|" + vb::strOrEmpty(log.value("RES_SCHOOL_DISTRICT_ID")) +
                     "|" + log.value("Error_Msg").toString();
    // Far Harbor has 25 classroom against 20 total, which gives the first finding; Maple Run's
    // 1.25 against 5.5 gives none. The second compares the sum, 25 + 1.25 = 26.25, with the block
    // grant's 20. It belongs to the whole form, so its district is empty.
    EXPECT_EQ(found, QStringList({"ClassADA|99500|Line A-2 must be less than or equal to line A-1",
                                  "ClassADA||Sum of Classroom ADA totals must be less than or equal to Charter "
                                  "School Block Grant Classroom-based ADA totals A-42 for Non Resident"}));
    // The certificate number is the same as before the check, since the rows and their keys have
    // not changed. Both findings are counted as errors and none as a warning.
    EXPECT_EQ(status(), QString::number(group) + "|2|2|0|checked|modified");

    // Print: one line per district of residence and the totals.
    QStringList drawn;
    int pages = 0;
    const QString pdf = dir.file("basicaid.pdf");
    // The hook takes the place of the preview, so the report can be rendered to a file and its
    // texts on page 1 collected without a user.
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(pdf);
        drawn = r.layout().drawnTexts(1);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(pages, 1);
    EXPECT_GT(QFile(pdf).size(), 1000);
    // The totals follow from the amounts entered above: 5.5 + 20 = 25.50 and 1.25 + 25 = 26.25.
    for (const QString& text : {QString("99"), QString("99201"), QString("98"), kMaple, kFar, QString("5.50"), QString("20.00"),
                                QString("25.50"), QString("26.25"), QString("Total ADA"), QString("Page 1 of 1"),
                                QString("Certificate Number: " + FormatCertKey(group))})
        EXPECT_TRUE(drawn.contains(text)) << text.toStdString();

    // Delete the row shown, then the last: the status row emptied.
    ui::MsgBoxScript::clear();
    // The answer has to be queued before Delete(), which asks its question and takes the answer
    // within the call. The row shown is Maple Run, so Far Harbor is the one left.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowCount(2), 1);
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    EXPECT_EQ(residenceShown(w), "98|Far County|99500|" + kFar);
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowCount(2), 0);
    // The status row is still there with its fields null; a removed row would have given "none".
    EXPECT_EQ(status(), "|||||");
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_FALSE(w.ctlCS_BA_11->isEnabled());
    EXPECT_EQ(boxTexts(), QStringList({"Do you really want to delete?", kAddNew}));
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});
}

// Most of this test calls blockGrantCheckRefusal directly, without a window, and an empty result
// means the check may run. One row of each type is stored first, so in the table it is the status
// row and the district type that decide.
TEST_F(CharterBasicAidWindowTest, TheBlockGrantStatusThatLetsTheCheckRun) {
    blockGrantRow(1, 99201, 10, 5);
    blockGrantRow(11, 99202, 10, 5);
    struct Case {
        const char* what;
        const char* type;
        Variant records, errors;
        const char* checked;
        const char* modified;
        QString refusal;
    };
    // Equal check and change times count as passed, as the second case shows. A null count is
    // refused just like a failing one: an empty error count is not read as zero errors.
    const Case cases[] = {
        {"unified, passed", "UNIFIED", 2, 0, "2003-02-01 10:00:00", "2003-01-15 10:00:00", QString()},
        {"elementary, passed", "ELEMENTARY", 2, 0, "2003-02-01 10:00:00", "2003-02-01 10:00:00", QString()},
        {"checked before the last change", "HIGH", 2, 0, "2003-01-01 10:00:00", "2003-01-15 10:00:00",
         kResidentNotPassed},
        {"errors", "UNIFIED", 2, 1, "2003-02-01 10:00:00", "2003-01-15 10:00:00", kNonResidentNotPassed},
        {"never checked", "UNIFIED", 2, 0, "", "2003-01-15 10:00:00", kNonResidentNotPassed},
        {"no error count", "UNIFIED", 2, Variant::null(), "2003-02-01 10:00:00", "2003-01-15 10:00:00",
         kNonResidentNotPassed},
        {"no records", "UNIFIED", 0, 0, "2003-02-01 10:00:00", "2003-01-15 10:00:00", kNonResidentNotPassed},
        {"record count empty", "ELEMENTARY", Variant::null(), 0, "2003-02-01 10:00:00", "2003-01-15 10:00:00",
         kResidentNotPassed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useSchool(2, c.type);
        blockGrantStatus(c.records, c.errors, c.checked, c.modified);
        EXPECT_EQ(blockGrantCheckRefusal(conn(), gParam()), c.refusal);
    }
    // Rows of the other type only.
    conn().execute("DELETE FROM ATT_CS_BG_U WHERE TYPE = 11");
    useSchool(2, "UNIFIED");
    blockGrantStatus(Variant(2), Variant(0), "2003-02-01 10:00:00", "2003-01-15 10:00:00");
    // The status row says passed, yet a unified district is refused because its type 11 rows are
    // gone and type 1 alone does not do.
    EXPECT_EQ(blockGrantCheckRefusal(conn(), gParam()), kNonResidentNotPassed);
    // No block grant rows at all.
    conn().execute("DELETE FROM ATT_CS_BG_U");
    // The passing status row is still stored, so this also shows that missing block grant rows are
    // reported ahead of anything the status says.
    EXPECT_EQ(blockGrantCheckRefusal(conn(), gParam()), kNoBlockGrant);

    // The exempt logon district checks at once.
    useSchool(1);
    // Set after useSchool(), which would put 99203 back, and before the window opens. No block
    // grant rows remain at this point, so a check date can be stored only if the block grant
    // condition is skipped.
    gParam().LogonDistrictID = 67041;
    frmCS_BA& w = open();
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_FALSE(boxTexts().contains(kNoBlockGrant));
    EXPECT_EQ(status(50, 1).section('|', 4, 4), "checked");
}

TEST_F(CharterBasicAidWindowTest, ACheckThatDidNotRunStoresNoCheckDate) {
    // The block grant form is made to pass, with amounts well above the demo row's, so that the
    // missing validation server is the one thing that stops the first check.
    blockGrantRow(11, 99201, 100, 100, 1);
    blockGrantStatus(Variant(2), Variant(0), "2003-02-01 10:00:00", "2003-01-15 10:00:00", 1);
    frmCS_BA& w = open();
    // No component has this name, so creating the validation object fails. ComponentStatus further
    // down puts a working name back for the second attempt.
    gValidationProgID = QStringLiteral("NoSuchServer.clsValidate");
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(w.CheckSave());
    // value(0) gives an empty string if no box was shown, so the comparison fails cleanly where an
    // index would be out of range.
    EXPECT_EQ(boxTexts().value(0), cannotCreateValidationText());
    // Taking the text from field 1 on leaves out the certificate number, which is not the point
    // here. The empty field before "modified" is the check date that must not be stored.
    EXPECT_EQ(status(50, 1).section('|', 1), "1|0|0||modified");
    ASSERT_TRUE(ComponentStatus(2002, 1));
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(), QStringList{"The data has passed the edit check process"});
    EXPECT_EQ(status(50, 1).section('|', 1), "1|0|0|checked|modified");
}

}  // namespace
