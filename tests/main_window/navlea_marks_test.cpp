// Marking LEAs and programs, and collecting the marked and the whole scope.

#include "navlea_fixture.h"

#include "edit_check/clsECheck.h"
#include "foundation/clsMyAdoUtils.h"

#include <QPushButton>

using namespace pd;
using namespace pd::test;

namespace {

// The rows of a collection as "col0|col1|...".
std::vector<std::string> rowsOf(const frmMain::TextArray& a) {
    // Cells are read as at(column, row), column first, and each row becomes one string, so a
    // failed comparison prints the whole row. An empty cell still leaves its separator: five
    // columns with the third and fourth empty give "99202|0|||99". A collection without rows gives
    // an empty vector.
    std::vector<std::string> out;
    for (int r = 0; r < a.rows(); ++r) {
        QStringList cols;
        for (int c = 0; c < a.columns(); ++c) cols << a.at(c, r);
        out.push_back(cols.join('|').toStdString());
    }
    return out;
}

}  // namespace

TEST_F(NavLeaTest, FirstColumnClickTogglesTheMarkInTheDirectory) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    // This statement writes to the table directly, past the loaded list, so refresh_LEA has to
    // follow before the clicks work on the new value.
    gAdoUtil().Conn().execute(QStringLiteral("UPDATE OVM_LEAS SET SELECTED = 'YES' WHERE SCHOOL_DISTRICT_ID = 99203"));
    w.refresh_LEA();

    // clickLea takes a row and a column counted from 0, and column 0 holds the mark. Rows 0, 1 and
    // 2 are districts 99201, 99202 and 99203. The table and the grid are both read after this
    // click, so a mark changed in only one of them fails.
    clickLea(w, 1, 0);   // Ridgecrest: No -> Yes
    EXPECT_EQ(selectedOf(2002, 99, 99202, 0), QStringLiteral("Yes"));
    EXPECT_EQ(w.dgLEAModel->text(1, 0), QStringLiteral("Yes"));
    EXPECT_EQ(gParam().DistrictID, 99202);   // the row under the press became current
    clickLea(w, 1, 0);   // Yes -> No
    EXPECT_EQ(selectedOf(2002, 99, 99202, 0), QStringLiteral("No"));
    clickLea(w, 2, 0);   // "YES" is not exactly "Yes": it becomes "Yes"
    EXPECT_EQ(selectedOf(2002, 99, 99203, 0), QStringLiteral("Yes"));

    // A click on any other column changes no mark.
    clickLea(w, 0, 6);
    EXPECT_EQ(selectedOf(2002, 99, 99201, 0), QStringLiteral("No"));
    // The same district of another year or county is never touched.
    EXPECT_EQ(selectedOf(2003, 99, 99201, 0), QStringLiteral("No"));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_FALSE(waitWindowShown());
}

TEST_F(NavLeaTest, RecordSelectorChoosesTheLea) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    w.mnuLEA_Charter_Attendance_Click();
    // The same controls are checked again after the click, which shows that choosing the LEA is
    // what turns them on.
    EXPECT_FALSE(w.dgForms->isEnabled());
    EXPECT_FALSE(w.cmdSelection(0)->isEnabled());

    // Column -1 is the record selector, left of the mark column. It makes the row current without
    // marking it, which is why the table must still say No further down.
    clickLea(w, 0, -1);

    EXPECT_TRUE(w.dgForms->isEnabled());
    EXPECT_TRUE(w.cmdSelection(0)->isEnabled());
    EXPECT_TRUE(w.cmdSelection(1)->isEnabled());
    // Saved positions count from 1, as absolutePosition does, so grid row 0 is saved as 1.
    EXPECT_EQ(w.mintSavedLEAPosition, 1);
    EXPECT_EQ(gParam().SchoolId, 9900021);   // the school every window and engine reads
    EXPECT_EQ(gParam().SchoolName, QStringLiteral("Demo County Community Charter"));
    EXPECT_EQ(gParam().LocCountyID, 99);
    EXPECT_EQ(selectedOf(2002, 99, 10991, 9900021), QStringLiteral("No"));
    EXPECT_FALSE(waitWindowShown());
}

TEST_F(NavLeaTest, SelectAndDeselectAllKeepTheFocusAndTheScope) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    // The lower-case 'yes' shows how select all recognises a mark: it leaves this row alone, so
    // case does not matter there. A single click is stricter and turns "YES" into "Yes" instead of
    // "No".
    gAdoUtil().Conn().execute(QStringLiteral("UPDATE OVM_LEAS SET SELECTED = 'yes' WHERE SCHOOL_DISTRICT_ID = 99201"));
    w.refresh_LEA();
    w.dgLEA->selectRow(1);
    QApplication::processEvents();
    // The row change must have been handled before DistrictID is overwritten. One handled later
    // would restore 99202 and blur the check that the button causes no row change.
    ASSERT_EQ(gParam().DistrictID, 99202);
    gParam().DistrictID = 1;   // a row change would put it back to 99202

    w.cmdSelection(2)->click();

    EXPECT_EQ(selectedOf(2002, 99, 99201, 0), QStringLiteral("yes"));   // already marked: left as it is
    EXPECT_EQ(selectedOf(2002, 99, 99202, 0), QStringLiteral("Yes"));
    EXPECT_EQ(selectedOf(2002, 99, 99203, 0), QStringLiteral("Yes"));
    EXPECT_EQ(selectedOf(2002, 99, 10991, 0), QStringLiteral("No"));     // not in the list
    EXPECT_EQ(selectedOf(2002, 98, 98201, 0), QStringLiteral("No"));
    EXPECT_EQ(w.rsDist->absolutePosition(), 2);
    EXPECT_EQ(gParam().DistrictID, 1);
    // The batch flag has to be back at 0 and the window enabled once the button is done.
    EXPECT_EQ(w.mblnLEABathMode, 0);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(waitWindowShown());

    // Deselecting also reaches the 'yes' that selecting had left alone, and writes "No" in its
    // place.
    w.cmdSelection(3)->click();
    for (int d : {99201, 99202, 99203}) EXPECT_EQ(selectedOf(2002, 99, d, 0), QStringLiteral("No")) << d;
    EXPECT_EQ(w.dgLEAModel->text(0, 0), QStringLiteral("No"));
}

TEST_F(NavLeaTest, ProgramButtonsMarkEveryListedForm) {
    logOnAs(3, 99, 99203, 0, QStringLiteral("9901"));
    LeaTestMain w;
    w.show();
    clickLea(w, 0, -1);
    // These two stop the test early: rsForm is dereferenced below, and with no forms listed the
    // count comparisons would hold as 0 = 0 without proving anything.
    ASSERT_TRUE(w.rsForm);
    ASSERT_GT(w.rsForm->recordCount(), 0);

    w.cmdSelection(0)->click();
    // The count has no filter on the LEA or the list, so its equality with the listed forms also
    // shows that no form outside the list was marked.
    auto marked = [] {
        return gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE SELECTED = 'Yes'")).toLong();
    };
    EXPECT_EQ(marked(), w.rsForm->recordCount());
    EXPECT_EQ(w.rsForm->absolutePosition(), 1);
    // A leftover value: the call must replace it. Adding to it would give the number of forms plus
    // 7.
    w.mintProgramCount = 7;
    const frmMain::TextArray programs = w.GetSelectedProgram();
    EXPECT_EQ(w.mintProgramCount, w.rsForm->recordCount());
    EXPECT_EQ(programs.rows(), w.rsForm->recordCount());
    EXPECT_EQ(programs.at(3, 0), QStringLiteral("No"));   // the form's correction flag

    w.cmdSelection(1)->click();
    EXPECT_EQ(marked(), 0);
    // Without marks the result is empty. There is no fallback to the current program, unlike
    // GetSelected, which falls back to the current LEA.
    EXPECT_TRUE(w.GetSelectedProgram().isEmptyResult());
    EXPECT_EQ(w.mintProgramCount, 0);
}

TEST_F(NavLeaTest, GetSelectedWalksACopyAndFallsBackToTheFocus) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    w.dgLEA->selectRow(1);   // Ridgecrest has the focus
    QApplication::processEvents();
    auto statusRowsOf = [](int district) {
        return gAdoUtil()
            .Conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = ?"),
                    {Variant(district)})
            .toLong();
    };
    // The demo data already has status rows for 99203, so the later check compares with this
    // number and not with 0.
    const long demoStatusRows = statusRowsOf(99203);   // the demo forms' own rows
    ASSERT_GT(demoStatusRows, 0);

    // Nothing marked: the LEA with the focus.
    w.mintLEACount = 0;
    frmMain::TextArray a = w.GetSelected();
    // The fallback row is shorter than a marked one: five columns, with the school as a plain 0,
    // empty names and the county last. Marked rows have nine columns and the school padded to
    // seven digits.
    EXPECT_EQ(rowsOf(a), std::vector<std::string>{"99202|0|||99"});
    EXPECT_EQ(w.mintLEACount, 1);
    // The walk took no other LEA into the context or the forms grid.
    EXPECT_EQ(statusRowsOf(99203), demoStatusRows);
    EXPECT_EQ(gParam().DistrictID, 99202);

    clickLea(w, 0, 0);
    clickLea(w, 2, 0);
    // The focus goes to the unmarked row between the two marked ones. The result then holds 99201
    // and 99203 but not 99202: once a mark exists, the focus adds nothing.
    w.dgLEA->selectRow(1);
    QApplication::processEvents();
    w.mintLEACount = 0;
    a = w.GetSelected();
    EXPECT_EQ(rowsOf(a), (std::vector<std::string>{
                             "99201|0000000|Maple Run Elementary School District|Maple Run Elementary School District|99|No|3|9911|",
                             "99203|0000000|Willowbend Unified School District|Willowbend Unified School District|99|No|3|9913|"}));
    EXPECT_EQ(w.mintLEACount, 2);
    // The grid, the context and the forms grid stayed on the LEA with the focus.
    EXPECT_EQ(w.rsDist->absolutePosition(), 2);
    EXPECT_EQ(gParam().DistrictID, 99202);

    // In a SELPA list column 8 is the administrative unit's county.
    w.mnuSelpa_Click();
    // Button 2 marks the whole list, so the five rows come from marks and not from the fallback.
    w.cmdSelection(2)->click();
    w.mintLEACount = 0;
    a = w.GetSelected();
    EXPECT_EQ(w.mintLEACount, 5);
    for (int r = 0; r < a.rows(); ++r) EXPECT_EQ(a.at(8, r), QStringLiteral("99")) << r;
}

TEST_F(NavLeaTest, GetSelectedAllCollectsTheScopeOfTheYearAndCounty) {
    // One logon and the rows it must collect. The two group 3 cases differ only in selpaAu:
    // without it 99203 gets itself and its two schools, 3 rows; with it other districts join, 7
    // rows.
    struct Case {
        int group, district, school;
        bool selpaAu;
        std::vector<std::string> firstColumns;   // district/school of each row, in order
    } cases[] = {
        {2, 10991, 0, false, {"10991/0000000", "99201/0000000", "99202/0000000", "99203/0000000", "10991/9900021",
                              "10991/9900022", "99201/9900013", "99203/9900011", "99203/9900015", "99301/0000000"}},
        {3, 99203, 0, false, {"99203/0000000", "99203/9900011", "99203/9900015"}},
        {3, 99203, 0, true, {"10991/0000000", "99201/0000000", "99202/0000000", "99203/0000000", "99203/9900011",
                             "99203/9900015", "99301/0000000"}},
        {4, 99203, 9900011, false, {"99203/9900011"}},
        {7, 10991, 0, false, {"10991/0000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " au " << c.selpaAu);
        logOnAs(c.group, 99, c.district, c.school, QStringLiteral("9901"), c.selpaAu);
        LeaTestMain w;
        w.show();
        w.mintLEACount = 0;
        const frmMain::TextArray a = w.GetSelectedALL();
        std::vector<std::string> got;
        for (int r = 0; r < a.rows(); ++r) got.push_back((a.at(0, r) + "/" + a.at(1, r)).toStdString());
        // Comparing vectors checks the order of the rows too, not only which ones were collected.
        EXPECT_EQ(got, c.firstColumns);
        EXPECT_EQ(w.mintLEACount, static_cast<int>(c.firstColumns.size()));
        w.hide();
    }

    // A SELPA: its region's rows of the year and county only.
    logOnAs(5, 99, 99301, 0, QStringLiteral("9901"), true);
    LeaTestMain w;
    w.show();
    w.mintLEACount = 0;
    const frmMain::TextArray a = w.GetSelectedALL();
    // A multiset leaves the order open but still counts duplicates, so a district collected twice
    // would fail.
    std::multiset<std::string> got;
    for (int r = 0; r < a.rows(); ++r) got.insert((a.at(0, r) + "/" + a.at(4, r)).toStdString());
    EXPECT_EQ(got, (std::multiset<std::string>{"10991/99", "99201/99", "99202/99", "99203/99", "99301/99"}));
    EXPECT_EQ(w.mintLEACount, 5);

    // An unknown logon group collects nothing.
    w.hide();
    logOnAs(9, 99, 10991, 0);
    LeaTestMain other;
    other.show();
    other.mintLEACount = 0;
    EXPECT_TRUE(other.GetSelectedALL().isEmptyResult());
    EXPECT_EQ(other.mintLEACount, 0);
}

TEST_F(NavLeaTest, CheckSelectionAndSavedPositions) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    clickLea(w, 0, -1);

    // The first row is current but not marked. That is not enough here, although GetSelected would
    // accept the current row.
    EXPECT_FALSE(w.CheckSelection(true, true));
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].text, QStringLiteral("Select one or more LEA(s) and try again"));
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, QStringLiteral("Pellucine - Velmora"));
    ui::MsgBoxScript::clear();

    w.cmdSelection(0)->click();   // every program
    // QAction ignores setChecked on an item that is not checkable, so this has to come first.
    w.menuItem(QStringLiteral("mnunew_BlankCert"))->setCheckable(true);
    w.menuItem(QStringLiteral("mnunew_BlankCert"))->setChecked(true);
    w.mintBlankWithoutLEA = 0;
    // Still no LEA is marked. With the blank item checked the selection passes anyway, and
    // mintBlankWithoutLEA goes from 0 to 1 to record that.
    EXPECT_TRUE(w.CheckSelection(true, true));
    EXPECT_EQ(w.mintBlankWithoutLEA, 1);
    w.menuItem(QStringLiteral("mnunew_BlankCert"))->setChecked(false);
    clickLea(w, 1, 0);
    EXPECT_TRUE(w.CheckSelection(true, true));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());

    // A lost form position with forms listed: the first form, and the LEA row.
    w.mintSavedLEAPosition = 2;
    w.mintSavedFormPosition = -1;
    EXPECT_TRUE(w.SyncRS2SavedValues());
    EXPECT_EQ(w.rsForm->absolutePosition(), 1);
    EXPECT_EQ(w.rsDist->absolutePosition(), 2);
    EXPECT_EQ(gParam().DistrictID, 99202);
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());

    // Both positions lost: one box with both lines.
    w.mintSavedLEAPosition = -1;
    w.mintSavedFormPosition = -1;
    w.cmdSelection(1)->click();
    // The model reads through the row set it is bound to, so it is unbound before the set is
    // released.
    if (w.formsModel()) w.formsModel()->unbind();
    w.rsForm.reset();
    EXPECT_FALSE(w.SyncRS2SavedValues());
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    // Both messages share one box, parted by a bare carriage return, with the LEA line first.
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].text,
              QStringLiteral("Select one or more LEA(s) and try again\rSelect one or more program(s) and try again"));

    // The lookup ignores case, and an empty list contains nothing.
    EXPECT_TRUE(w.bInArray({"A", "B", "C"}, QStringLiteral("b")));
    EXPECT_FALSE(w.bInArray({}, QStringLiteral("b")));
}
