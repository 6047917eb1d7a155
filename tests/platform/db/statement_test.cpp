#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementWork.h"
#include "platform/runtime/VbError.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace pd;
using namespace pd::db;

namespace {

struct StatementDb {
    test::TempDir dir;
    Connection conn;
    StatementDb() {
        const QString path = dir.file("s.db");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        conn.open(test::connectionStringFor(path));
        conn.executeScript(QStringLiteral(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY, WHEN_DONE DATETIME, AMOUNT DOUBLE, FLAG BIT, NAME VARCHAR(10));"
            "INSERT INTO T VALUES (1, '2002-12-01 09:00:00', 12, -1, 'abc');"
            "INSERT INTO T VALUES (2, NULL, 2.5, 0, 'x');"));
    }
};

// Rows 3 .. rows + 2 of T, an amount each, for a scan to grow with.
void fillRows(StatementDb& db, int rows) {
    db.conn.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                   " INSERT INTO T (AMOUNT) SELECT i FROM n"),
                    {Variant(rows)});
}

const QString kScan = QStringLiteral("SELECT COUNT(*) FROM T WHERE AMOUNT > 3");

}  // namespace

// Read through a kept statement, each cell is the value a row set gives for
// it; an expression's cell keeps the value as stored.
TEST(DbStatement, CellsReadAsARowSetReadsThem) {
    StatementDb db;
    Statement st(db.conn, QStringLiteral("SELECT ID, WHEN_DONE, AMOUNT, FLAG, NAME, AMOUNT * 2 FROM T WHERE ID = ?"));
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        Recordset rs;
        rs.open(QStringLiteral("SELECT ID, WHEN_DONE, AMOUNT, FLAG, NAME, AMOUNT * 2 FROM T WHERE ID = ?"), db.conn,
                {Variant(id)});
        st.start({Variant(id)});
        ASSERT_TRUE(st.next());
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const Variant mine = st.value(i), theirs = rs.field(i).value();
            EXPECT_EQ(mine.type(), theirs.type());
            EXPECT_TRUE(mine.sameAs(theirs));
        }
        EXPECT_FALSE(st.next());
    }
    st.start({Variant(1)});
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.storedAs(1), StoredAs::Text);
    EXPECT_EQ(st.textAt(1), QByteArrayView("2002-12-01 09:00:00"));
    EXPECT_EQ(st.storedAs(2), StoredAs::Real);
    EXPECT_EQ(st.storedAs(3), StoredAs::Integer);
    EXPECT_EQ(st.int64At(3), -1);
}

// A use that stops before the last row is started over by the next use, and
// a write on the connection goes through meanwhile.
TEST(DbStatement, EachUseStartsOverAndRunCountsItsChanges) {
    StatementDb db;
    Statement read(db.conn, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    Statement update(db.conn, QStringLiteral("UPDATE T SET NAME = ? WHERE ID >= ?"));
    ASSERT_TRUE(read.start().next());
    EXPECT_EQ(read.int64At(0), 1);
    EXPECT_EQ(update.start({Variant(QStringLiteral("y")), Variant(1)}).run(), 2);
    EXPECT_EQ(update.start({Variant(QStringLiteral("z")), Variant(2)}).run(), 1);
    ASSERT_TRUE(read.start().next());
    EXPECT_EQ(read.int64At(0), 1);
    read.finish();
    EXPECT_EQ(db.conn.scalar(QStringLiteral("SELECT GROUP_CONCAT(NAME, ',') FROM (SELECT NAME FROM T ORDER BY ID)")).toString(),
              QStringLiteral("y,z"));
}

TEST(DbStatement, FailuresRaiseOrAreReported) {
    StatementDb db;
    EXPECT_THROW(Statement(db.conn, QStringLiteral("SELECT * FROM NO_SUCH_TABLE")), VbError);
    // The checked form refuses a wrong number of values.
    EXPECT_THROW(Statement(db.conn, QStringLiteral("SELECT * FROM T WHERE ID = ?"), {}), VbError);
    Statement insert(db.conn, QStringLiteral("INSERT INTO T (ID) VALUES (?)"));
    insert.start({Variant(1)});
    bool failed = false;
    EXPECT_FALSE(insert.nextOrFailed(&failed));
    EXPECT_TRUE(failed);
    insert.start({Variant(1)});
    EXPECT_THROW(insert.next(), VbError);
    insert.start({Variant(3)});
    EXPECT_EQ(insert.run(), 1);
}

// A statement is exactly one statement, run with exactly its values: a text
// with a second statement, or a use with a value short or one too many, is
// refused before anything runs.
TEST(DbStatement, ASecondStatementOrAWrongNumberOfValuesIsRefused) {
    StatementDb db;
    const auto amounts = [&] {
        return db.conn.scalar(QStringLiteral("SELECT group_concat(AMOUNT, ',') FROM T")).toString().toStdString();
    };
    EXPECT_THROW(Statement(db.conn, QStringLiteral("UPDATE T SET AMOUNT = 11 WHERE ID = 1; DELETE FROM T")), VbError);
    EXPECT_THROW(Statement(db.conn, QStringLiteral("   ")), VbError);
    EXPECT_EQ(amounts(), "12.0,2.5");
    Statement update(db.conn, QStringLiteral("UPDATE T SET AMOUNT = ? WHERE ID = ?"));
    EXPECT_THROW(update.start({Variant(11)}), VbError);
    EXPECT_THROW(update.start({Variant(11), Variant(1), Variant(2)}), VbError);
    EXPECT_EQ(amounts(), "12.0,2.5");
    EXPECT_EQ(update.start({Variant(11), Variant(1)}).run(), 1);
    EXPECT_EQ(amounts(), "11.0,2.5");
    // Blanks, semicolons and comments after the statement are no statement.
    EXPECT_EQ(Statement(db.conn, QStringLiteral("DELETE FROM T WHERE ID = 2; -- the second row\n")).run(), 1);
}

// A statement written with named parameters takes its values by name,
// whatever their order and however often a name stands in it; a name
// without a value, or a value no parameter names, is refused.
TEST(DbStatement, NamedParametersTakeTheirValuesByName) {
    StatementDb db;
    const QString sql = QStringLiteral("UPDATE T SET AMOUNT = :amount, NAME = :name WHERE ID = :id OR AMOUNT = :amount");
    const NamedParams named = {{QStringLiteral(":id"), Variant(2)},
                               {QStringLiteral(":name"), Variant(QStringLiteral("y"))},
                               {QStringLiteral(":amount"), Variant(12)}};
    EXPECT_EQ(db.conn.execute(sql, db.conn.byName(sql, named)), 2);
    EXPECT_EQ(db.conn.scalar(QStringLiteral("SELECT group_concat(NAME, ',') FROM T")).toString(), "y,y");
    EXPECT_THROW(db.conn.byName(sql, {{QStringLiteral(":id"), Variant(2)}}), VbError);
    NamedParams extra = named;
    extra.push_back({QStringLiteral(":school"), Variant(0)});
    EXPECT_THROW(db.conn.byName(sql, extra), VbError);

    Statement select(db.conn, QStringLiteral("SELECT NAME FROM T WHERE ID = :id"));
    EXPECT_EQ(select.parameterIndex(QStringLiteral(":id")), 1);
    EXPECT_EQ(select.parameterIndex(QStringLiteral(":form")), 0);
    select.start();
    select.bind(QStringLiteral(":id"), Variant(1));
    ASSERT_TRUE(select.next());
    EXPECT_THROW(select.bind(QStringLiteral(":form"), Variant(1)), VbError);
}

// Each run of a statement counts its own steps once, whatever road runs it
// (a kept statement, a row set, a statement of its own); a run of the same
// statement over ten times the rows counts about ten times the steps.
TEST(DbStatementWork, EachRunCountsItsOwnStepsOnce) {
    StatementDb db;
    fillRows(db, 100);
    // Runs before the count do not enter it, the kept statement's included.
    for (int i = 0; i < 3; ++i) db.conn.scalar(kScan);

    std::int64_t once = 0;
    {
        StatementWork work(db.conn);
        db.conn.scalar(kScan);
        once = work.steps();
        EXPECT_GT(once, 100) << "a scan of 100 rows";
        EXPECT_EQ(work.heaviest().statement, kScan);
        EXPECT_EQ(work.heaviest().steps, once);
    }
    const struct Road {
        const char* name;
        std::function<void()> run;
    } roads[] = {
        {"a kept statement", [&] { db.conn.scalar(kScan); }},
        {"a row set", [&] { Recordset rs; rs.open(kScan, db.conn); }},
        {"a statement of its own", [&] { Statement st(db.conn, kScan); st.next(); }},
        {"a statement left before its end", [&] {
             Statement st(db.conn, QStringLiteral("SELECT AMOUNT FROM T"));
             st.next();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        StatementWork work(db.conn);
        road.run();
        const std::int64_t first = work.steps();
        EXPECT_GT(first, 0);
        road.run();
        // The count holds every run: the second one's steps come on top.
        EXPECT_GE(work.steps(), 2 * first - 4) << "the count kept only the last run";
        if (road.name == roads[3].name) continue;
        // A row set may run a small statement of its own beside, and a road
        // that reads on to the end takes a step or two more than one that
        // stops at the row.
        EXPECT_EQ(work.heaviest().statement, kScan);
        EXPECT_NEAR(double(work.heaviest().steps), double(2 * once), 4.0);
    }

    fillRows(db, 900);
    StatementWork work(db.conn);
    db.conn.scalar(kScan);
    EXPECT_GT(work.steps(), 8 * once);
    EXPECT_LT(work.steps(), 12 * once);
}

// Only the connection's own statements count; once the count has gone, its
// connection's statements run uncounted.
TEST(DbStatementWork, CountsOnlyItsConnectionsStatementsWhileItLives) {
    StatementDb db, other;
    fillRows(db, 50);
    fillRows(other, 50);
    {
        StatementWork work(db.conn);
        other.conn.scalar(kScan);
        EXPECT_EQ(work.steps(), 0);
        EXPECT_TRUE(work.heaviest().statement.isEmpty());
    }
    db.conn.scalar(kScan);
    StatementWork later(db.conn);
    db.conn.scalar(kScan);
    EXPECT_GT(later.steps(), 50);
}
