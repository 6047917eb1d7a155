// The record navigator bar over a small table.
#include "TestSupport.h"

#include "foundation/ctlAdoNav.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pd;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// Gives each test an empty ITEMS table in its own temporary folder and a bar not yet bound to it.
// A test calls fill() for the rows first and then open(), which binds the bar.
class Navigator : public ::testing::Test {
protected:
    void SetUp() override {
        // The script of message box answers is shared by the whole process; clearing it before and
        // after keeps a leftover answer from reaching another test.
        MsgBoxScript::clear();
        const QString path = dir.file("nav.db");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        conn.open(pd::test::connectionStringFor(path));
        // Two number columns, a text and a date, so that saving can be checked for how it treats
        // Null in each kind.
        conn.executeScript(
            "CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY, NAME TEXT(50), AMOUNT DOUBLE, "
            "COUNT_N SHORT, DUE DATETIME)");
    }
    void TearDown() override {
        // The order matters: the bar lets go of the record set before it is destroyed, and that
        // happens before the connection closes.
        nav.setRs(nullptr);
        rs.reset();
        conn.close();
        MsgBoxScript::clear();
    }
    // IDs run from 1 without gaps and DUE stays Null. Row 2 is "Item 2" with the amount 3.0.
    void fill(int rows) {
        for (int i = 1; i <= rows; ++i)
            conn.execute("INSERT INTO ITEMS (ID, NAME, AMOUNT, COUNT_N) VALUES (?, ?, ?, ?)",
                         {Variant(i), Variant(QString("Item %1").arg(i)), Variant(i * 1.5), Variant(i)});
    }
    // Sorting by ID makes a row's position equal its ID after a plain fill(), which the expected
    // positions in the tests rely on.
    void open() {
        rs = ctlAdoNav::newRecordSet();
        rs->open("SELECT * FROM ITEMS ORDER BY ID", conn);
        nav.setRs(rs.get());
    }
    // Counts through the connection, not the record set, so a new row not yet saved is left out.
    long stored() { return conn.scalar("SELECT COUNT(*) FROM ITEMS").toLong(); }
    // first, previous, next, last
    std::array<bool, 4> moves() const {
        return {nav.cmdMoveFirst->isEnabled(), nav.cmdMovePrevious->isEnabled(), nav.cmdMoveNext->isEnabled(),
                nav.cmdMoveLast->isEnabled()};
    }
    QString box() const { return nav.Text2->text(); }

    // Members are destroyed in reverse order: the bar first, the folder with the database file
    // last.
    pd::test::TempDir dir;
    db::Connection conn;
    std::unique_ptr<db::Recordset> rs;
    ctlAdoNav nav;
};

using Moves = std::array<bool, 4>;

}  // namespace

TEST(NavigatorBar, ControlsPermissionsAndNewRowSet) {
    // This bar has no record set, so what follows are its states from construction alone.
    ctlAdoNav nav;
    EXPECT_EQ(nav.cmdMoveFirst->toolTip(), "Move First");
    EXPECT_EQ(nav.cmdMovePrevious->toolTip(), "Move Previous");
    EXPECT_EQ(nav.cmdMoveNext->toolTip(), "Move Next");
    EXPECT_EQ(nav.cmdMoveLast->toolTip(), "Move Last");
    EXPECT_EQ(nav.cmdAddNew->text(), "Add New");
    EXPECT_EQ(nav.cmdDelete->text(), "Delete");
    EXPECT_EQ(nav.cmdCancel->text(), "&Cancel");
    // The bar is never shown, so isVisible() would be false for all its buttons. isVisibleTo()
    // tells whether a button would appear along with the bar.
    EXPECT_FALSE(nav.cmdUpdate->isVisibleTo(&nav));
    EXPECT_FALSE(nav.cmdCancel->isVisibleTo(&nav));
    EXPECT_FALSE(nav.cmdRefresh->isVisibleTo(&nav));
    EXPECT_TRUE(nav.CanAdd());
    EXPECT_FALSE(nav.CanDelete());
    EXPECT_TRUE(nav.WriteProperties().isEmpty());   // defaults are not written

    // Both values are the opposite of the defaults, so the buttons must follow them and CanAdd
    // must now be written out.
    nav.ReadProperties({{"CanAdd", false}, {"CanDelete", true}});
    EXPECT_FALSE(nav.cmdAddNew->isEnabled());
    EXPECT_TRUE(nav.cmdDelete->isEnabled());
    EXPECT_EQ(nav.WriteProperties().value("CanAdd"), QVariant(false));

    // The record set comes configured but closed; the caller opens it with its own query.
    auto rs = ctlAdoNav::newRecordSet();
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->isOpen());
    EXPECT_EQ(rs->cursorLocation, db::CursorLocation::Client);
    EXPECT_EQ(rs->cursorType, db::CursorType::Dynamic);
    EXPECT_EQ(rs->pageSize, 1);
    EXPECT_EQ(rs->lockType, db::LockType::Optimistic);
}

TEST_F(Navigator, ButtonsFollowPositionAndRowCount) {
    nav.setCanDelete(true);
    struct Case { int rows; QString box; Moves moves; bool del; };
    // With no rows even a permitted delete is off. A single row is first and last at once, so no
    // move is possible; with three, the bar starts on the first and only the forward moves are on.
    const Case cases[] = {
        {0, "0 of 0", {false, false, false, false}, false},
        {1, "1 of 1", {false, false, false, false}, true},
        {3, "1 of 3", {false, false, true, true}, true},
    };
    for (const Case& c : cases) {
        // Emptying the table lets fill() start again from ID 1 without meeting a key already
        // taken.
        conn.execute("DELETE FROM ITEMS");
        fill(c.rows);
        open();
        EXPECT_EQ(box(), c.box) << c.rows << " rows";
        EXPECT_EQ(moves(), c.moves) << c.rows << " rows";
        EXPECT_EQ(nav.cmdDelete->isEnabled(), c.del) << c.rows << " rows";
    }
}

TEST_F(Navigator, MoveButtonsMoveAndRaiseTheirEvents) {
    fill(3);
    open();
    QSignalSpy first(&nav, &ctlAdoNav::FirstRecord), previous(&nav, &ctlAdoNav::PreviousRecord),
        next(&nav, &ctlAdoNav::NextRecord), last(&nav, &ctlAdoNav::LastRecord);
    struct Step { QToolButton* button; QSignalSpy* spy; QString box; Moves moves; };
    // The steps build on one another, from row 1 over 2, 3 and 2 back to 1, so their order cannot
    // be changed without changing the expected texts.
    const Step steps[] = {
        {nav.cmdMoveNext, &next, "2 of 3", {true, true, true, true}},
        {nav.cmdMoveLast, &last, "3 of 3", {true, true, false, false}},
        {nav.cmdMovePrevious, &previous, "2 of 3", {true, true, true, true}},
        {nav.cmdMoveFirst, &first, "1 of 3", {false, false, true, true}},
    };
    for (const Step& s : steps) {
        // Compared with the count before the click, so the check asks for exactly one more signal
        // from this step.
        const int before = s.spy->count();
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(s.spy->count(), before + 1) << s.button->objectName().toStdString();
        EXPECT_EQ(box(), s.box) << s.button->objectName().toStdString();
        EXPECT_EQ(moves(), s.moves) << s.button->objectName().toStdString();
    }
    // Shows that the record set itself moved along with the text in the box.
    EXPECT_EQ(rs->value("ID").toLong(), 1);
}

TEST_F(Navigator, AddNewShowsTheNewRowAfterTheLastAndCancelReturns) {
    fill(3);
    open();
    // Starting from a middle row shows that Cancel returns to the row left, not merely to the
    // first or last.
    QTest::mouseClick(nav.cmdMoveNext, Qt::LeftButton);   // row 2
    QSignalSpy added(&nav, &ctlAdoNav::OnAddNew);
    QTest::mouseClick(nav.cmdAddNew, Qt::LeftButton);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].value<db::Recordset*>(), rs.get());
    // The unsaved row counts in both numbers: three stored rows and the new one make "4 of 4".
    EXPECT_EQ(box(), "4 of 4");
    EXPECT_TRUE(nav.cmdUpdate->isEnabled());
    EXPECT_TRUE(nav.cmdCancel->isEnabled());
    EXPECT_TRUE(nav.adding());

    nav.Cancel();
    EXPECT_FALSE(nav.adding());
    EXPECT_EQ(rs->value("ID").toLong(), 2);
    EXPECT_EQ(box(), "2 of 3");
    EXPECT_FALSE(nav.cmdUpdate->isEnabled());
    EXPECT_EQ(stored(), 3);
}

TEST_F(Navigator, ChangingAFieldLocksNavigationAndCancelRestoresTheRow) {
    fill(3);
    open();
    QTest::mouseClick(nav.cmdMoveNext, Qt::LeftButton);
    // The test gives the notice of a coming change itself, before writing the field.
    nav.rs_WillChangeField();
    rs->setValue("NAME", Variant("Changed"));
    EXPECT_TRUE(nav.Dirty());
    // On row 2 of 3 all four moves would be on, so it is the pending change that turns them off.
    EXPECT_EQ(moves(), (Moves{false, false, false, false}));
    EXPECT_TRUE(nav.cmdUpdate->isEnabled());

    nav.Cancel();
    EXPECT_FALSE(nav.Dirty());
    EXPECT_EQ(rs->value("ID").toLong(), 2);
    EXPECT_EQ(rs->value("NAME").toString(), "Item 2");
    EXPECT_EQ(moves(), (Moves{true, true, true, true}));
    // Read through the connection, to show that the changed name never reached the table.
    EXPECT_EQ(conn.scalar("SELECT NAME FROM ITEMS WHERE ID = 2").toString(), "Item 2");
}

TEST_F(Navigator, UpdateSavesTheRowTurningOnlyNullNumbersIntoZero) {
    fill(2);
    open();
    QTest::mouseClick(nav.cmdAddNew, Qt::LeftButton);
    nav.rs_WillChangeField();
    // Only the key is set, which leaves the other four columns Null for Update to deal with.
    rs->setValue("ID", Variant(10));
    nav.Update();
    EXPECT_FALSE(nav.Dirty());
    EXPECT_FALSE(nav.adding());
    EXPECT_FALSE(nav.cmdUpdate->isEnabled());
    EXPECT_EQ(stored(), 3);
    // The numbers are stored as 0, while the text and the date below stay Null.
    EXPECT_EQ(conn.scalar("SELECT AMOUNT FROM ITEMS WHERE ID = 10").toDouble(), 0.0);
    EXPECT_EQ(conn.scalar("SELECT COUNT_N FROM ITEMS WHERE ID = 10").toLong(), 0);
    EXPECT_TRUE(conn.scalar("SELECT NAME FROM ITEMS WHERE ID = 10").isNull());
    EXPECT_TRUE(conn.scalar("SELECT DUE FROM ITEMS WHERE ID = 10").isNull());
    // ID 10 sorts after 1 and 2, so the saved row is the third of three.
    EXPECT_EQ(box(), "3 of 3");
}

TEST_F(Navigator, FailedSaveIsReportedAndTheRowStaysChanged) {
    fill(2);
    open();
    QTest::mouseClick(nav.cmdAddNew, Qt::LeftButton);
    nav.rs_WillChangeField();
    rs->setValue("ID", Variant(1));   // the key is taken
    // The answer must be queued before Update runs, since the message box comes up within that
    // call.
    MsgBoxScript::push(Answer::Ignore);
    nav.Update();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(MsgBoxScript::shown()[0].text.contains("Procedure: Update"));
    // The row stays changed after the failed save, so the entry is not lost and the key can still
    // be corrected.
    EXPECT_TRUE(nav.Dirty());
    EXPECT_EQ(stored(), 2);
}

TEST_F(Navigator, DeleteWhileAddingDiscardsOnlyTheNewRow) {
    fill(3);
    open();
    nav.setCanDelete(true);
    QTest::mouseClick(nav.cmdAddNew, Qt::LeftButton);
    QSignalSpy deleted(&nav, &ctlAdoNav::OnDeleteRecord);
    // The question is asked during the click, so its answer is queued ahead of it.
    MsgBoxScript::push(Answer::Yes);
    QTest::mouseClick(nav.cmdDelete, Qt::LeftButton);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text, "Do you really want to delete?");
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Delete?");
    EXPECT_EQ(MsgBoxScript::shown()[0].style, ui::mb::YesNo | ui::mb::Question);
    // The event is raised although no stored row was removed.
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_FALSE(nav.adding());
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(rs->recordCount(), 3);
    // The bar goes back to row 1, where it stood before the new row was begun.
    EXPECT_EQ(box(), "1 of 3");
}

TEST_F(Navigator, DeleteRemovesTheStoredRowAndMovesOn) {
    fill(4);
    open();
    nav.setCanDelete(true);
    QSignalSpy deleted(&nav, &ctlAdoNav::OnDeleteRecord);

    // "No" leaves everything.
    MsgBoxScript::push(Answer::No);
    QTest::mouseClick(nav.cmdDelete, Qt::LeftButton);
    // A refused question must also raise no event, which the next line checks.
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(deleted.count(), 0);

    // From the second row on to the row that followed it.
    QTest::mouseClick(nav.cmdMoveNext, Qt::LeftButton);
    MsgBoxScript::push(Answer::Yes);
    QTest::mouseClick(nav.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(deleted.count(), 1);
    // ID 2 is gone and 1, 3 and 4 remain, so the row that followed it, ID 3, now stands second.
    EXPECT_EQ(rs->value("ID").toLong(), 3);
    EXPECT_EQ(box(), "2 of 3");

    // From the last row to the new last row.
    QTest::mouseClick(nav.cmdMoveLast, Qt::LeftButton);
    MsgBoxScript::push(Answer::Yes);
    QTest::mouseClick(nav.cmdDelete, Qt::LeftButton);
    // Deleting ID 4 leaves 1 and 3. No row follows, so the bar steps back to ID 3, the new last
    // one.
    EXPECT_EQ(rs->value("ID").toLong(), 3);
    EXPECT_EQ(box(), "2 of 2");

    // Down to one row: the first row.
    MsgBoxScript::push(Answer::Yes);
    QTest::mouseClick(nav.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(stored(), 1);
    // ID 3 was deleted from the last place, which leaves ID 1 as both first and last.
    EXPECT_EQ(rs->value("ID").toLong(), 1);
    EXPECT_EQ(box(), "1 of 1");
    EXPECT_EQ(conn.scalar("SELECT ID FROM ITEMS").toLong(), 1);
}

TEST_F(Navigator, CanAddAndDirtyTogetherDecideAddNew) {
    fill(2);
    open();
    nav.setCanAdd(false);
    EXPECT_FALSE(nav.cmdAddNew->isEnabled());
    // Going dirty and clean again works out the buttons anew; that must not turn Add New on while
    // adding is forbidden.
    nav.setDirty(true);
    nav.setDirty(false);
    EXPECT_FALSE(nav.cmdAddNew->isEnabled());
    nav.setCanAdd(true);
    // The same round trip with permission given ends with the button on, so the result above came
    // from CanAdd alone.
    nav.setDirty(true);
    nav.setDirty(false);
    EXPECT_TRUE(nav.cmdAddNew->isEnabled());
}
