// The table model over a row set that both grids of the main window use.

#include "TestSupport.h"

#include "main_window/RecordsetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

using namespace pd;

TEST(RecordsetModelTest, ShowsTheSetAndItsCurrentRowFollowsBothWays) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("t.db"));
    test::buildWorkingDb(path, false);
    db::Connection c;
    c.open(test::connectionStringFor(path));
    c.executeScript(QStringLiteral("CREATE TABLE T (ID LONG PRIMARY KEY, CODE LONG, NAME TEXT(20));"
                                   "INSERT INTO T VALUES (1, 7, 'one');"
                                   "INSERT INTO T VALUES (2, 12345, NULL);"
                                   "INSERT INTO T VALUES (3, 1, 'three')"));
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT ID, CODE, NAME FROM T ORDER BY ID"), c);
    rs.moveNext();   // the set stands on its second row

    RecordsetModel m;
    QTableView view;
    m.attachView(&view);
    m.bind(&rs);
    QSignalSpy moved(&m, &RecordsetModel::currentRowChanged);

    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.columnIndex(QStringLiteral("name")), 2);
    EXPECT_EQ(m.caption(1), QStringLiteral("CODE"));
    m.setCaption(QStringLiteral("NAME"), QStringLiteral("Name"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Name"));
    m.setNumberFormat(QStringLiteral("CODE"), QStringLiteral("0000000"));
    EXPECT_EQ(m.text(1, 1), QStringLiteral("0012345"));
    EXPECT_EQ(m.text(1, 2), QString());   // Null
    // Reading rows for the view does not move the set.
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_EQ(view.currentIndex().row(), 1);

    m.setWidth(QStringLiteral("ID"), 0);
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_FALSE(m.isColumnVisible(0));

    // The view moves the set, and says so.
    view.selectRow(2);
    EXPECT_EQ(rs.absolutePosition(), 3);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.takeFirst().at(0).toInt(), 2);

    // Code moves the set and tells the model: the view follows.
    rs.moveFirst();
    m.notifyMoved();
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(moved.count(), 1);

    // An edit through the set shows after a refresh; unbinding empties the view.
    rs.setValue(QStringLiteral("NAME"), Variant(QStringLiteral("uno")));
    m.refresh();
    EXPECT_EQ(m.text(0, 2), QStringLiteral("uno"));
    m.unbind();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.currentRow(), -1);
}
