// The charter block grant attendance window driven as a user drives it, on
// the demo charter schools of the unified and the elementary district: the
// rows by residence and record type with their header and open pages, Add New
// of each kind, Save with totals from the calculation library, keys and the
// status rows, the questions to save before a move, Check/Save with findings
// from the validation library, Delete, and the printed form.

#include "bgu_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "forms/charter_block_grant/rptATT_CS_BG_U.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "printing/PrintDriver.h"
#include "printing/ReportCatalog.h"

#include <QFile>
#include <QLabel>
#include <functional>

using namespace pd;
using namespace pd::test;

namespace {

// Choices passed to addNew, spelled as the Add New dialog lists them. They are a third wording
// beside the window header ("High School and NPS/LCI") and the printed title ("High School /
// NPS/LCI"), so the three cannot be swapped. An elementary district's choice has no "- Resident"
// ending and is written out where it is used.
const QString kResident = QStringLiteral("Elementary and High School - NPS/LCI ADA - Resident");
const QString kNonResident = QStringLiteral("Elementary and High School - NPS/LCI ADA - Non Resident");
const QString kHours = QStringLiteral("Supplemental Instructional Hours and Days of Operation");

}  // namespace

// headerText and formNoFor are called on the class itself, so this test opens no window and
// depends only on the strings passed in.
TEST_F(BgUWindowTest, TheHeaderNamesTheRecordTypeAndTheDistrictsKind) {
    struct Case {
        std::int16_t type;
        const char* districtType;
        const char* header;
    };
    // The district type is compared with its case. "UNIFIED" with type 2 gets the "Block Grant
    // Unified" prefix, "Unified" with the same type gets the bare hours text, and the unknown
    // "UNIF" with type 1 gets an empty header. Only the unified district's type 1 header ends in
    // "- Resident".
    const Case cases[] = {
        {1, "UNIFIED", "Block Grant Unified    -    Elementary and High School and NPS/LCI ADA - Resident"},
        {1, "ELEMENTARY", "Block Grant Elementary/High    -    Elementary and High School and NPS/LCI ADA"},
        {11, "HIGH", "Block Grant Elementary/High    -    Elementary and High School and NPS/LCI ADA - Non Resident"},
        {2, "UNIFIED", "Block Grant Unified    -    Supplemental Instructional Hours and Days of Operation"},
        {2, "Unified", "Supplemental Instructional Hours and Days of Operation"},
        {1, "UNIF", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmATT_CS_BG_U::headerText(c.type, c.districtType), c.header) << c.type << c.districtType;
    // The form number follows the same exact spelling: "UNIFIED" gives 45, while "Unified" falls
    // to 43, the number the elementary district's rows carry.
    EXPECT_EQ(frmATT_CS_BG_U::formNoFor("UNIFIED"), 45);
    EXPECT_EQ(frmATT_CS_BG_U::formNoFor("Unified"), 43);
}

// Walks the three demo rows in the order 1, 2, 11 and checks at each stop which boxes are open. An
// ADA row opens sections A and B and closes the hours page; the hours row does the reverse.
TEST_F(BgUWindowTest, TheRowsOpenInResidenceAndTypeOrderWithThePagesOfTheirType) {
    frmATT_CS_BG_U& w = open();
    EXPECT_EQ(w.windowTitle(), "Charter Block Grant Attendance (Unified) \\ FY2002-03 \\ P-2 \\ Demo County \\ "
                               "Willowbend Unified School District \\ Brightpath Charter Academy");
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 4);
    // Willowbend's resident, hours and non-resident rows, in type order.
    EXPECT_EQ(w.Text2->text(), "1 of 3");
    EXPECT_EQ(w.recordType(), 1);
    EXPECT_EQ(w.Label1->text(), "Block Grant Unified    -    Elementary and High School and NPS/LCI ADA - Resident");
    EXPECT_EQ(w.residence->districtId(), 99203);
    // Filling the pages from the row must not count as an edit. If it did, the first move below
    // would stop at the question to save.
    EXPECT_FALSE(w.bDirty());
    EXPECT_DOUBLE_EQ(w.ctlATT_CS_BG_U_11->value("Kinder1"), 20.5);
    EXPECT_TRUE(box("Kinder1")->isEnabled());
    EXPECT_TRUE(box("RES_ELEM_SP_ED_KINDER")->isEnabled());
    // Total boxes stay closed even on the row they belong to, because the save computes them from
    // the open lines.
    EXPECT_FALSE(box("RES_ELEM_ADA_TOT")->isEnabled());
    EXPECT_FALSE(box("ELEM_SUMMERSCHL_GRADEK12_CORE")->isEnabled());
    EXPECT_FALSE(w.ctlATT_CS_BG_U_22->questions()->Opt1->isEnabled());
    EXPECT_TRUE(w.ctlATT_CS_BG_U_22->OptionNo());
    QWidget* unused = w.ctlATT_CS_BG_U_11->unused(1);
    // The pointer is checked with ASSERT because the next lines dereference it. The box for a cell
    // without a column is still drawn, closed and showing a formatted zero.
    ASSERT_NE(unused, nullptr);
    EXPECT_FALSE(unused->isEnabled());
    EXPECT_EQ(qobject_cast<ui::NumericBox*>(unused)->text(), "0.00");

    // Last goes to row 3, the non-resident one of type 11, so a single Previous lands on row 2,
    // the hours row.
    w.cmdMoveLast->click();
    EXPECT_EQ(w.Label1->text(),
              "Block Grant Unified    -    Elementary and High School and NPS/LCI ADA - Non Resident");
    EXPECT_TRUE(box("Kinder1")->isEnabled());
    w.cmdMovePrevious->click();
    EXPECT_EQ(w.Text2->text(), "2 of 3");
    EXPECT_EQ(w.recordType(), 2);
    // The program-wide type follows the row on display, not only Add New. The test of abandoned
    // additions below compares against this value.
    EXPECT_EQ(gNewRecType, 2);
    EXPECT_EQ(w.Label1->text(), "Block Grant Unified    -    Supplemental Instructional Hours and Days of Operation");
    EXPECT_FALSE(box("Kinder1")->isEnabled());
    EXPECT_FALSE(box("RES_ELEM_SP_ED_KINDER")->isEnabled());
    EXPECT_TRUE(box("ELEM_SUMMERSCHL_GRADEK12_CORE")->isEnabled());
    EXPECT_FALSE(box("HIGH_SUPPL_INS_HR_TOT")->isEnabled());
    EXPECT_DOUBLE_EQ(w.ctlATT_CS_BG_U_22->value("ELEM_SUPPL_INS_HR_TOT"), 2260);
    // P-2, not ceased: the question is open, the days page closed.
    EXPECT_TRUE(w.ctlATT_CS_BG_U_22->OptionDayNo());
    EXPECT_TRUE(w.ctlATT_CS_BG_U_22->questions()->OpDayYes->isEnabled());
    EXPECT_FALSE(box("NumberOfSchDayST")->isEnabled());
    EXPECT_FALSE(w.bDirty());
    // The ADA pages do not take the focus of an hours-and-days row.
    w.showPage(1);
    // Giving this control the focus with the Tab reason imitates a user tabbing past the last box
    // of the page. On an ADA row that may lead on to another page; here page 1 has to stay in
    // front.
    w.ctlAttCsBgU4_->txtDUMMYOnReachEndFocus->setFocus(Qt::TabFocusReason);
    pump();
    EXPECT_EQ(w.currentPageIndex(), 1);
}

// One school is built up from nothing: resident row, non-resident row, hours row, then a delete.
// Each step relies on the rows left by the one before, so the expected row lists and status counts
// grow from 1 to 3 and fall back to 2.
TEST_F(BgUWindowTest, AddNewOfEachKindSavesTheRowsWithTheirKeysTotalsAndStatus) {
    // The delete names no period, so the school's rows of all periods go. The two status rows are
    // then put in place as already checked, to show later what a save in P-2 does to them.
    conn().execute("DELETE FROM ATT_CS_BG_U WHERE SCHOOL_ID = ?", {Variant(school.school)});
    setStatus(50, 2, "1, 0, 0, '2003-04-21 09:30:00', '2003-04-21 09:30:00'");
    setStatus(45, 3, "2, 3, 1, '2003-06-01 09:30:00', '2003-06-01 09:30:00'");
    ui::MsgBoxScript::clear();
    frmATT_CS_BG_U& w = open();
    // With no rows the position text has a blank on both sides, unlike "1 of 1", and the
    // comparison is exact.
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_TRUE(boxTexts().contains("Click Add New to add a new record"));

    // A resident row: section A and B.
    addNew(kResident, "Willowbend Unified School District");
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.recordType(), 1);
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    // A box name is the grade stem followed by its block number, so "G9to121" is G9to12 in block 1
    // and "G1to31" is G1to3 in block 1.
    type("Kinder1", "10");
    type("ClassKinder1", "8");
    type("G9to121", "5.5");
    type("Kinder2", "2");
    type("RES_ELEM_GRADE1TO12_ENROLL", "12");
    type("RES_ELEM_SP_ED_KINDER", "1.25");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(storedRows(), QStringList{"99203/1/45"});
    // The elementary total adds the blocks: Kinder1 10 + Kinder2 2 = 12. The 1.25 typed in section
    // B stays out of it, and the 5.5 of grades 9 to 12 goes to the high school total instead.
    EXPECT_DOUBLE_EQ(stored("RES_ELEM_ADA_TOT", 99203, 1).toDouble(), 12);
    EXPECT_DOUBLE_EQ(stored("RES_HIGH_ADA_TOT", 99203, 1).toDouble(), 5.5);
    EXPECT_DOUBLE_EQ(stored("ClassTotElem", 99203, 1).toDouble(), 8);
    EXPECT_DOUBLE_EQ(stored("RES_ELEM_SP_ED_KINDER", 99203, 1).toDouble(), 1.25);
    EXPECT_EQ(stored("OptionDay", 99203, 1).toLong(), 0);
    EXPECT_DOUBLE_EQ(w.ctlATT_CS_BG_U_11->value("RES_ELEM_ADA_TOT"), 12);   // the totals show
    // The first field of the status text is the number of rows the form holds for the school and
    // period.
    EXPECT_TRUE(status().startsWith("1|"));
    // The charter basic aid form's check is withdrawn with its counts (no
    // "0 errors" without a check); the Annual form must be checked again.
    EXPECT_EQ(status(50), "1||||modified");
    // The row count 2 of the Annual status is kept, while its counts 3 and 1 and its check mark
    // become empty.
    EXPECT_EQ(status(45, 3), "2||||modified");

    // A non-resident row.
    addNew(kNonResident, "Willowbend Unified School District");
    type("G1to31", "4");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();

    // The hours-and-days row: the school ceased operation, single track.
    addNew(kHours, "Willowbend Unified School District");
    EXPECT_EQ(w.recordType(), 2);
    EXPECT_FALSE(box("Kinder1")->isEnabled());
    ctlATT_CS_BG_U_2& p2 = *w.ctlATT_CS_BG_U_22;
    p2.questions()->Opt2->click();
    p2.questions()->OpDayYes->click();
    // Clicking Yes also sets the program-wide flag at once, before any save.
    EXPECT_TRUE(gOptionDayYes);
    type("ELEM_SUMMERSCHL_GRADEK12_CORE", "100");
    type("HIGH_SUMMERSCHL_GRADEK12_CORE", "50");
    ui::MsgBoxScript::clear();
    // A ceased school needs a track, so the save is refused with this one message. The new row
    // stays pending with its typed hours, and the same addition goes through once a track is
    // chosen.
    ASSERT_FALSE(w.Save());
    EXPECT_EQ(boxTexts(), QStringList{"Please select a track"});
    w.ctlATT_CS_BG_U_33->Option1->click();
    type("NumberOfSchDayST", "180");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    // The rows come back by type as a number, 1, 2, 11; ordering by text would put 11 before 2.
    EXPECT_EQ(storedRows(), (QStringList{"99203/1/45", "99203/2/45", "99203/11/45"}));
    EXPECT_EQ(stored("OptionDay", 99203, 2).toLong(), 1);
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 99203, 2).toDouble(), 180);
    EXPECT_DOUBLE_EQ(stored("ELEM_SUPPL_INS_HR_TOT", 99203, 2).toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored("HIGH_SUPPL_INS_HR_TOT", 99203, 2).toDouble(), 50);
    EXPECT_DOUBLE_EQ(stored("RES_ELEM_ADA_TOT", 99203, 11).toDouble(), 4);
    EXPECT_TRUE(status().startsWith("3|"));

    // Every row carries the key its columns give.
    db::Recordset rs;
    // The rows are read in the program's own sort order and then detached, so the keys computed
    // below are written to this copy and not to the table.
    rs.open("SELECT * FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = 2" + GetSortOrder(gParam(), "ATT_CS_BG_U"),
            conn(), {Variant(school.school)});
    rs.disconnect();
    QStringList storedKeys, freshKeys;
    // The stored keys have to be collected before setKeys runs, because it fills the same CERT_KEY
    // column. Both lists are in row order, so comparing them checks each row against its own key.
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) storedKeys << vb::strOrEmpty(rs.value("CERT_KEY"));
    certkey::setKeys("ATT_CS_BG_U", rs, false);
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) freshKeys << vb::strOrEmpty(rs.value("CERT_KEY"));
    EXPECT_EQ(storedKeys, freshKeys);
    // Equal lists alone would also pass if both sides were blank. A null key is read as an empty
    // string and is caught here too.
    EXPECT_FALSE(storedKeys.contains(""));

    // Delete the hours row: the rest stay, the status counts them.
    ui::MsgBoxScript::clear();
    // The answer is queued before the call because Delete asks its question while it runs.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(storedRows(), (QStringList{"99203/1/45", "99203/11/45"}));
    EXPECT_TRUE(status().startsWith("2|"));
}

// The same window on an elementary district's school: two rows instead of three, a header without
// a residence, and form number 43 in the rows.
TEST_F(BgUWindowTest, TheElementaryDistrictsSchoolKeepsItsRowsUnderForm43) {
    use(kElementary, 2);
    {
        // The block limits this reference to the first opening. The rows are deleted between the
        // two openings, and the second open() shows what is left.
        frmATT_CS_BG_U& w = open();
        EXPECT_EQ(w.Text2->text(), "1 of 2");
        EXPECT_EQ(w.Label1->text(), "Block Grant Elementary/High    -    Elementary and High School and NPS/LCI ADA");
    }
    conn().execute("DELETE FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND TYPE = 1", {Variant(school.school)});
    frmATT_CS_BG_U& w = open();
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    ui::MsgBoxScript::clear();
    // No district is passed, and the choice is the wording without a residence.
    addNew("Elementary and High School - NPS/LCI ADA");
    ASSERT_TRUE(w.bNewRecord()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(w.recordType(), 1);
    type("Kinder1", "2");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    // The last part of each entry is the row's form number, 43 here. The status row is
    // nevertheless looked up under 45, as for the unified district.
    EXPECT_EQ(storedRows(), (QStringList{"99201/1/43", "99201/2/43"}));
    EXPECT_DOUBLE_EQ(stored("RES_ELEM_ADA_TOT", 99201, 1).toDouble(), 2);
    EXPECT_TRUE(status(45).startsWith("2|"));
}

// Covers the three answers to the save question and then the ways an addition can be abandoned.
// Type 11 is deleted first, which leaves two rows and makes the non-resident kind free to be
// added.
TEST_F(BgUWindowTest, LeavingARowWithChangesAsksAndAnAdditionNeverOutlivesItsRow) {
    conn().execute("DELETE FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND TYPE = 11", {Variant(school.school)});
    frmATT_CS_BG_U& w = open();
    // Read before anything is typed, so that the No answer below can be shown to have left the
    // stored value alone.
    const double before = stored("Kinder1", 99203, 1).toDouble();
    // Cancel stays on the row with the typed value.
    type("Kinder1", "7");
    // Answers are queued and used up by the questions in turn; clearing first also empties the
    // list of texts, so boxTexts() holds just this question.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    w.cmdMoveNext->click();
    EXPECT_EQ(boxTexts(), QStringList{"Do you want to save the data?"});
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    EXPECT_DOUBLE_EQ(w.ctlATT_CS_BG_U_11->value("Kinder1"), 7);
    // No drops it.
    ui::MsgBoxScript::push(ui::Answer::No);
    w.cmdMoveNext->click();
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    EXPECT_FALSE(w.bDirty());
    EXPECT_DOUBLE_EQ(stored("Kinder1", 99203, 1).toDouble(), before);
    // Yes saves it, then moves.
    type("ELEM_SUMMERSCHL_GRADE7TO12", "21");
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.cmdMovePrevious->click();
    EXPECT_DOUBLE_EQ(stored("ELEM_SUMMERSCHL_GRADE7TO12", 99203, 2).toDouble(), 21);
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    // Returns to the hours row, so the type remembered next is 2 and differs from the type of the
    // addition tried later.
    w.cmdMoveLast->click();

    // A dialog left without a row changes neither the window's type nor the
    // program-wide one; neither does one that refuses an existing row.
    const std::int16_t shownType = w.recordType();
    addNew(QString());
    EXPECT_FALSE(w.bNewRecord());
    EXPECT_EQ(gNewRecType, shownType);
    ui::MsgBoxScript::clear();
    // The hours row of this district is still stored, so the dialog refuses the choice as a
    // duplicate.
    addNew(kHours, "Willowbend Unified School District");
    EXPECT_TRUE(boxTexts().contains("Record already exists for this selection"));
    EXPECT_FALSE(w.bNewRecord());
    EXPECT_EQ(gNewRecType, shownType);
    EXPECT_EQ(w.recordType(), shownType);

    // A move or Cancel drops a pending addition: the next save adds nothing.
    for (int way = 0; way < 2; ++way) {
        addNew(kNonResident, "Willowbend Unified School District");
        ASSERT_TRUE(w.bNewRecord());
        ui::MsgBoxScript::push(ui::Answer::No);
        // Way 0 leaves the pending row by a move, way 1 by Cancel. Both must end on the hours row,
        // since the next line types into one of its boxes.
        if (way == 0) w.MoveTo(FormWindow::Move::Last);
        else w.Cancel();
        EXPECT_FALSE(w.bNewRecord());
        type("ELEM_SUMMERSCHL_GRADE7TO12", "3");
        ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
        // Two rows means that only the edited hours row was written. A count of 3 would mean the
        // abandoned non-resident row was still waiting and went in with this save.
        EXPECT_EQ(storedRows().size(), 2) << way;
    }
}

TEST_F(BgUWindowTest, CheckSaveListsTheFindingsOfEveryRowWithItsResidence) {
    frmATT_CS_BG_U& w = open();
    // 99 classroom-based against the 20.5 stored in Kinder1 is the one value changed, and it is
    // the one finding expected.
    type("ClassKinder1", "99");
    ui::MsgBoxScript::clear();
    // CheckSave succeeds although the check finds something: findings are listed and counted, but
    // they do not undo the save.
    ASSERT_TRUE(w.CheckSave()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(findingsShown, 1);
    db::Recordset log;
    // The log is read without limiting it to one row or residence, so a finding on either of the
    // other two rows would show up as an extra line.
    log.open("SELECT LINE_NAME, Field_Name, RES_SCHOOL_DISTRICT_ID, SCHOOL_ID FROM Error_LOG WHERE "
             "Table_Name = 'ATT_CS_BG_U' ORDER BY LINE_NAME",
             conn());
    QStringList lines;
    for (; !log.EOF(); log.moveNext())
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(log.value("LINE_NAME").toString(), log.value("Field_Name").toString())
                     .arg(log.value("RES_SCHOOL_DISTRICT_ID").toLong())
                     .arg(log.value("SCHOOL_ID").toLong());
    EXPECT_EQ(lines, QStringList{"A-2 ClassKinder1 99203 9900011"});
    // Three rows, one finding, none of the second kind, and a check date present. The fifth field,
    // which tells of a change, is left out of the comparison.
    EXPECT_EQ(status().section('|', 0, 3), "3|1|0|checked");
}

// The Annual form can be checked only after the P-2 form has been checked since its last change.
// Here P-2 was checked on 21 April and changed on 22 April, so the Annual check is held back while
// the save itself goes through.
TEST_F(BgUWindowTest, TheAnnualCheckWaitsForTheSecondPeriodAndKeepsTheStoredCounts) {
    use(kUnified, 3);
    conn().execute("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, NumberOfSchDayST, OptionDay) VALUES "
                   "(2002, 3, 99, 99203, 9900011, 99, 99203, 2, 45, 180, 1)");
    setStatus(45, 2, "3, 2, 0, '2003-04-21 09:30:00', '2003-04-22 09:30:00'");   // P-2 checked before its change
    setStatus(45, 3, "1, 4, 1, '2003-06-01 09:30:00', '2003-06-01 09:30:00'");
    frmATT_CS_BG_U& w = open();
    // Annual: the hours row is ceased and single track as stored.
    EXPECT_TRUE(w.ctlATT_CS_BG_U_22->OptionDayYes());
    // In P-2 this button is open on the hours row; in the Annual period the answer is fixed at Yes
    // and cannot be clicked.
    EXPECT_FALSE(w.ctlATT_CS_BG_U_22->questions()->OpDayYes->isEnabled());
    EXPECT_TRUE(w.ctlATT_CS_BG_U_33->SingleTrack());
    EXPECT_DOUBLE_EQ(w.ctlATT_CS_BG_U_33->NumberOfSchDayST(), 180);
    type("ELEM_SUMMERSCHL_GRADE7TO12", "3");
    ui::MsgBoxScript::clear();
    // The result reports the save, so it is true even though no check ran. The single message box
    // and the zero findings are what show the check was held back.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 0);
    ASSERT_EQ(boxTexts().size(), 1);
    // Saved, but the check did not run: its counts and date stay as stored.
    EXPECT_EQ(status(45, 3).section('|', 1, 3), "4|1|checked");
    EXPECT_DOUBLE_EQ(stored("ELEM_SUMMERSCHL_GRADE7TO12", 99203, 2, 3).toDouble(), 3);
}

// Print refuses in two steps, first for unsaved changes and then for a missing status row. The
// second refusal comes although the three rows exist, so it is the status row and not the data
// that allows printing.
TEST_F(BgUWindowTest, PrintNeedsASavedFormAndShowsEveryKindOfRow) {
    frmATT_CS_BG_U& w = open();
    // Unsaved changes, then no status row.
    type("Kinder1", "1");
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"Current record not saved and cannot be printed"});
    w.Cancel();
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});
    // Saved: the preview shows the catalog's layout.
    ASSERT_TRUE(w.Save());
    QString previewed;
    // The hook receives the report in place of a preview on screen, and its name tells which
    // layout was picked.
    setFormReportPreviewHook([&](FormReport& r) { previewed = r.Name; });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(previewed, "rptATT_CS_BG_U_11") << boxTexts().join('\n').toStdString();

    // The same to a PDF: each row its pages, every footer filled.
    auto rpt = GetReport("ATT_CS_BG_U");
    ASSERT_NE(rpt, nullptr);
    const QString pdf = dir.file("bgu.pdf");
    int pages = 0;
    EXPECT_EQ(printFormReport(w.GParam, "ATT_CS_BG_U", *rpt, PrintTarget::Pdf, pdf, &pages), PrintOutcome::Printed);
    EXPECT_TRUE(QFile::exists(pdf));
    // Three rows at two pages each give 6, so the resident row starts on page 1, the non-resident
    // on page 3 and the hours row on page 5, the pages looked at below.
    EXPECT_EQ(pages, 6);   // two pages for each ADA row, two for the hours row
    const report::Report& layout = rpt->layout();
    for (int p = 1; p <= pages; ++p) EXPECT_FALSE(layout.drawnTexts(p).contains("Corvanel")) << p;
    EXPECT_TRUE(layout.drawnTexts(1).contains("Elementary and High School / NPS/LCI ADA - Resident"));
    EXPECT_TRUE(layout.drawnTexts(3).contains("Elementary and High School / NPS/LCI ADA - Non Resident"));
    // drawnTexts gives a list of whole texts and contains compares complete entries, so "No"
    // cannot be satisfied by a title such as "Non Resident".
    EXPECT_TRUE(layout.drawnTexts(5).contains("No"));   // the ceased-operation answer outside Annual
    EXPECT_TRUE(layout.drawnTexts(5).contains("2,260"));
}

// The multi-track page has one set of boxes without a track letter; saving puts them in the
// columns of the chosen track. With Track B, the box KADA goes to BKADA and NumberOfSchDayMT to
// BNumberOfSchDayMT.
TEST_F(BgUWindowTest, ACeasedSchoolsTrackGoesIntoItsColumnsAndNoClearsOnlyThePage) {
    frmATT_CS_BG_U& w = open();
    w.cmdMoveNext->click();   // the hours-and-days row
    ASSERT_EQ(w.recordType(), 2);
    ctlATT_CS_BG_U_3& days = *w.ctlATT_CS_BG_U_33;
    w.ctlATT_CS_BG_U_22->questions()->OpDayYes->click();
    days.Option2->click();
    // The index counts from 0, so 1 is the second track.
    days.cboTrack->setCurrentIndex(1);
    ASSERT_EQ(days.SelectedTrack(), "Track B");
    type("NumberOfSchDayMT", "170");
    type("KADA", "3");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(stored("OptionDay", 99203, 2).toLong(), 1);
    EXPECT_DOUBLE_EQ(stored("BNumberOfSchDayMT", 99203, 2).toDouble(), 170);
    EXPECT_DOUBLE_EQ(stored("BKADA", 99203, 2).toDouble(), 3);
    // The tracks that were not chosen and the single-track days are stored as 0, so a row holds
    // days for one track only.
    EXPECT_DOUBLE_EQ(stored("AKADA", 99203, 2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 99203, 2).toDouble(), 0);
    // No empties the page at once; the row keeps its days until a save.
    w.ctlATT_CS_BG_U_22->questions()->OpDayNo->click();
    // Page and row differ at this point: the box reads 0 while the row still has 3. That is why
    // Cancel can bring back the answer, the track and the value.
    EXPECT_DOUBLE_EQ(days.value("KADA"), 0);
    EXPECT_DOUBLE_EQ(w.rows()->value("BKADA").toDouble(), 3);
    w.Cancel();
    EXPECT_TRUE(w.ctlATT_CS_BG_U_22->OptionDayYes());
    EXPECT_TRUE(days.MultiTrack());
    EXPECT_DOUBLE_EQ(days.value("KADA"), 3);
    // Saved with No in P-2: the days go.
    w.ctlATT_CS_BG_U_22->questions()->OpDayNo->click();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(stored("OptionDay", 99203, 2).toLong(), 0);
    EXPECT_DOUBLE_EQ(stored("BKADA", 99203, 2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored("BNumberOfSchDayMT", 99203, 2).toDouble(), 0);
}

// Renders the two blank layouts with a real row bound to them, then checks the fixed wording page
// by page and that no value of the row gets through.
TEST_F(BgUWindowTest, TheBlankFormsHoldEveryPartAndTheirValueBoxesCanBeHidden) {
    // Page 0: any page of the printout.
    struct Seen {
        int page;
        const char* text;
    };
    struct Case {
        const char* layout;
        int pages;
        std::vector<Seen> shown;
        std::vector<const char*> absent;
    };
    // The absent texts are mostly the other layout's wording, such as "reported in line A-3"
    // against "included in line A-3". They are compared as whole texts, so a title without "-
    // Resident" does not count as the one with it.
    const Case cases[] = {
        // Elementary and high school: one title, the printouts' wording.
        {"rptATT_CS_BG_E",
         4,
         {{1, "Elementary and High School / NPS/LCI ADA"},
          {1, "Classroom-based ADA reported in line A-3"},
          {0, "Did the charter school cease operation during the current fiscal year?"},
          {0, "D-12"}},
         {"Elementary and High School / NPS/LCI ADA - Resident"}},
        // Unified: the resident, non-resident and hours parts under the filled
        // printouts' titles and headings, the lines in the window's words.
        {"rptATT_CS_BG_U",
         6,
         {{1, "Elementary and High School / NPS/LCI ADA - Resident"},
          {1, "Regular Elementary and High School"},
          {1, "Classroom-based ADA included in line A-3"},
          {1, "Total Grades 7 - 8"},
          {2, "ADA Totals"},
          {2, "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A"},
          {2, "Classroom-based ADA included in line B-1"},
          {3, "Elementary and High School / NPS/LCI ADA - Non Resident"},
          {5, "Supplemental and Days of Operation"},
          {5, "Did the charter school cease operation during the current fiscal year?"},
          {6, "Grades 1 - 3"},
          {6, "D-12"}},
         {"Classroom-based ADA reported in line A-3", "Total Grades 7 and 8", "Grades 1-3"}},
    };
    // In the Annual period too the blank forms ask the question.
    use(kUnified, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto blank = makeReportLayout(QString::fromLatin1(c.layout));
        ASSERT_NE(blank, nullptr);
        EXPECT_EQ(blank->Name, c.layout);
        db::Recordset row;
        // No period is given here, so the school's resident row of P-2 can be found although the
        // fixture now stands in the Annual period.
        row.open("SELECT * FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND TYPE = 1", conn(), {Variant(school.school)});
        row.disconnect();
        blank->bind(row);
        // The blank-forms run hides every value box of the detail (names beginning with "T").
        for (const char* section : {"Section3", "Section3b", "Section3c", "Section3d"})
            for (report::Control& ctl : blank->layout().section(section)->controls)
                if (ctl.name.startsWith('t', Qt::CaseInsensitive)) ctl.visible = false;
        const QString pdf = dir.file(QString::fromLatin1(c.layout) + ".pdf");
        // Rendering has to come before the checks below, which read the texts it drew.
        EXPECT_EQ(blank->layout().renderToPdf(pdf), c.pages);
        for (const Seen& seen : c.shown)
            EXPECT_TRUE(blank->layout().drawnTexts(seen.page).contains(seen.text)) << seen.page << " " << seen.text;
        const QStringList texts = blank->layout().drawnTexts();
        for (const char* text : c.absent) EXPECT_FALSE(texts.contains(text)) << text;
        // The stored 20.5 would print as 20.50 under the two-decimal mask, so this is the form to
        // look for.
        EXPECT_FALSE(texts.contains("20.50"));   // the row's kindergarten ADA
    }
}

// A click on an option must mark the row as changed just as typing does, otherwise a move would
// drop the answer without asking.
TEST_F(BgUWindowTest, AChosenAnswerIsAnEditTheWindowAsksAboutBeforeItMoves) {
    struct Case {
        const char* name;
        std::function<void(frmATT_CS_BG_U&)> choose;
    };
    const Case cases[] = {
        {"ceased: Yes", [](frmATT_CS_BG_U& w) { w.ctlATT_CS_BG_U_22->questions()->OpDayYes->click(); }},
        {"first year: Yes", [](frmATT_CS_BG_U& w) { w.ctlATT_CS_BG_U_22->questions()->Opt1->click(); }},
        {"single track", [](frmATT_CS_BG_U& w) {
             w.ctlATT_CS_BG_U_22->questions()->OpDayYes->click();
             // Choosing a track needs Yes first, and that click is already an edit. The mark is
             // taken back so that only the click on the track can set it again.
             w.setDataChanged(false);
             w.ctlATT_CS_BG_U_33->Option1->click();
         }},
    };
    for (const Case& c : cases) {
        frmATT_CS_BG_U& w = open();
        // The window is opened anew for each case, and each case ends by answering No, so the next
        // one starts from the same stored row.
        w.cmdMoveNext->click();   // the hours-and-days row
        ASSERT_EQ(w.recordType(), 2) << c.name;
        const long optionDay = stored("OptionDay", 99203, 2).toLong();
        EXPECT_FALSE(w.bDirty()) << c.name;
        c.choose(w);
        EXPECT_TRUE(w.bDirty()) << c.name;
        ui::MsgBoxScript::clear();
        // Cancel has to keep the hours row in front with the edit pending; the second move then
        // asks again, and No lets it through.
        ui::MsgBoxScript::push(ui::Answer::Cancel);
        w.cmdMovePrevious->click();
        EXPECT_EQ(boxTexts(), QStringList{"Do you want to save the data?"}) << c.name;
        EXPECT_EQ(w.recordType(), 2) << c.name;
        ui::MsgBoxScript::push(ui::Answer::No);
        w.cmdMovePrevious->click();
        EXPECT_FALSE(w.bDirty()) << c.name;
        // Compared with the value read before the choice, which shows that No wrote nothing to the
        // table.
        EXPECT_EQ(stored("OptionDay", 99203, 2).toLong(), optionDay) << c.name;
    }
}
