#include "TestSupport.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementCache.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

using namespace pd;
using namespace pd::db;

namespace {

// Five districts; names in mixed case, one Null name.
struct RsDb : ::testing::Test {
    test::TempDir dir;
    Connection conn;
    void SetUp() override {
        const QString path = dir.file("rs.db");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        conn.open(test::connectionStringFor(path));
        conn.executeScript(
            "CREATE TABLE LEAS (ID LONG PRIMARY KEY, NAME TEXT(30) COLLATE NOCASE, ADA DOUBLE, "
            "  OPENED DATETIME, ACTIVE YESNO);"
            "INSERT INTO LEAS VALUES (1, 'alpine', 10.5, '2001-07-01 00:00:00', -1);"
            "INSERT INTO LEAS VALUES (2, 'Berryessa', 200, '1999-01-15 00:00:00', 0);"
            "INSERT INTO LEAS VALUES (3, 'ALUM ROCK', 35.25, '2004-07-01 00:00:00', -1);"
            "INSERT INTO LEAS VALUES (4, NULL, 0, NULL, 0);"
            "INSERT INTO LEAS VALUES (5, 'cupertino', 200, '2010-03-02 13:45:00', -1);");
    }
    std::unique_ptr<Recordset> openLeas(const QString& sql = "SELECT * FROM LEAS ORDER BY ID") {
        auto rs = std::make_unique<Recordset>();
        rs->open(sql, conn);
        return rs;
    }
    // The IDs of the visible rows, walking from the first.
    static std::vector<int> ids(Recordset& rs) {
        std::vector<int> out;
        if (rs.recordCount() == 0) return out;
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) out.push_back(rs.value("ID").toLong());
        return out;
    }
    long count(const QString& where = "1=1") {
        return conn.scalar("SELECT count(*) FROM LEAS WHERE " + where).toLong();
    }
};

using V = std::vector<int>;

}  // namespace

// Sets read by the same statement share its description, and each types
// its expression columns by the values it holds: one set's types are never
// another's, before or after it.
TEST_F(RsDb, SetsOfOneStatementTypeTheirExpressionColumnsEachByItsOwnValues) {
    const QString sql = QStringLiteral("SELECT ID, CASE WHEN ID = 1 THEN 'one' ELSE ID * 2 END AS E FROM LEAS WHERE ID = ?");
    Recordset text, number, again;
    text.open(sql, conn, {Variant(1)});
    number.open(sql, conn, {Variant(2)});
    again.open(sql, conn, {Variant(1)});
    EXPECT_EQ(text.fieldInfo(1).type, adType::VarWChar);
    EXPECT_EQ(number.fieldInfo(1).type, adType::Integer);
    EXPECT_EQ(again.fieldInfo(1).type, adType::VarWChar);
    EXPECT_EQ(text.fieldInfo(0).type, adType::Integer);
    EXPECT_EQ(number.value("E").toLong(), 4);
}

TEST_F(RsDb, FieldsDescribeTheirColumns) {
    auto rs = openLeas("SELECT ID, name, ADA * 2 AS DOUBLE_ADA, 'x' AS LIT, count(*) OVER () AS N FROM LEAS");
    ASSERT_EQ(rs->fieldCount(), 5);
    EXPECT_EQ(rs->fieldInfo(0).type, adType::Integer);
    EXPECT_TRUE(rs->fieldInfo(0).key);
    EXPECT_EQ(rs->fieldInfo(0).baseTable, "LEAS");
    EXPECT_EQ(rs->fieldInfo(1).name.toUpper(), "NAME");
    EXPECT_EQ(rs->fieldInfo(1).baseColumn, "NAME");
    EXPECT_EQ(rs->fieldInfo(1).type, adType::VarWChar);
    EXPECT_EQ(rs->fieldInfo(1).definedSize, 30);
    EXPECT_FALSE(rs->fieldInfo(1).key);
    EXPECT_EQ(rs->fieldInfo(2).type, adType::Double);
    EXPECT_TRUE(rs->fieldInfo(2).baseTable.isEmpty());
    EXPECT_EQ(rs->fieldInfo(3).type, adType::VarWChar);
    EXPECT_EQ(rs->fieldInfo(4).type, adType::Integer);
    EXPECT_EQ(rs->fieldIndex("NAME"), 1);
    EXPECT_EQ(rs->fieldIndex("[Double_Ada]"), 2);
    EXPECT_EQ(rs->fieldIndex("nope"), -1);
    EXPECT_THROW(rs->field("nope"), VbError);
    EXPECT_THROW(rs->field(5), VbError);
    EXPECT_EQ((*rs)["NAME"].value().toString(), "alpine");
}

// A text stored in a numeric column reads as the number it says, or not at
// all: a group separator counts only between groups of three digits.
TEST_F(RsDb, AStoredTextInANumericColumnReadsExactlyOrIsRefused) {
    conn.executeScript("UPDATE LEAS SET ADA = '12,5' WHERE ID = 1; UPDATE LEAS SET ADA = '1,234.5' WHERE ID = 2;"
                       "UPDATE LEAS SET ADA = '1,2,3' WHERE ID = 3;");
    auto rs = openLeas();
    auto errorOf = [&](int id) {
        rs->moveFirst();
        rs->move(id - 1);
        try {
            rs->value("ADA").toDouble();
        } catch (const VbError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(1), err::TypeMismatch);   // never 125
    EXPECT_EQ(errorOf(3), err::TypeMismatch);   // never 123
    EXPECT_EQ(errorOf(2), 0);
    EXPECT_DOUBLE_EQ(rs->value("ADA").toDouble(), 1234.5);
}

TEST_F(RsDb, MovesBofEofPositionsAndBookmarks) {
    auto rs = openLeas();
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_FALSE(rs->BOF());
    EXPECT_EQ(rs->absolutePosition(), 1);
    rs->movePrevious();
    EXPECT_TRUE(rs->BOF());
    EXPECT_FALSE(rs->EOF());
    EXPECT_EQ(rs->absolutePosition(), -1);
    try {
        rs->movePrevious();
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::NoCurrentRecord);
    }
    EXPECT_THROW(rs->value("ID"), VbError);
    rs->moveNext();
    EXPECT_EQ(rs->value("ID").toLong(), 1);
    rs->moveLast();
    EXPECT_EQ(rs->absolutePosition(), 5);
    rs->moveNext();
    EXPECT_TRUE(rs->EOF());
    EXPECT_EQ(rs->absolutePosition(), -2);
    EXPECT_THROW(rs->moveNext(), VbError);
    EXPECT_THROW(rs->bookmark(), VbError);

    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->value("ID").toLong(), 3);
    const Bookmark b = rs->bookmark();
    rs->move(-2);
    EXPECT_EQ(rs->value("ID").toLong(), 1);
    rs->move(10);
    EXPECT_TRUE(rs->EOF());
    rs->move(-1);
    EXPECT_EQ(rs->value("ID").toLong(), 5);
    rs->move(-10);
    EXPECT_TRUE(rs->BOF());
    rs->setBookmark(b);
    EXPECT_EQ(rs->value("ID").toLong(), 3);
    EXPECT_THROW(rs->setAbsolutePosition(0), VbError);
    EXPECT_THROW(rs->setAbsolutePosition(6), VbError);

    // A bookmark stays with its row through a sort; a filtered-out row cannot be reached.
    rs->setSort("NAME DESC");
    rs->setBookmark(b);
    EXPECT_EQ(rs->value("ID").toLong(), 3);
    rs->setFilter("ID <> 3");
    EXPECT_THROW(rs->setBookmark(b), VbError);
}

TEST_F(RsDb, AnEmptySetIsAtBothEnds) {
    auto rs = std::make_unique<Recordset>();
    rs->open("SELECT * FROM LEAS WHERE ID > ?", conn, {Variant(99)});
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->EOF());
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_LT(rs->absolutePosition(), 0);
    EXPECT_THROW(rs->moveNext(), VbError);
    EXPECT_THROW(rs->moveFirst(), VbError);
    EXPECT_THROW(rs->move(0), VbError);
    EXPECT_FALSE(rs->find("ID = 1"));
    EXPECT_EQ(rs->fieldCount(), 5);  // the fields are known without rows
}

TEST_F(RsDb, AFailingStatementLeavesTheSetClosed) {
    Recordset rs;
    EXPECT_THROW(rs.open("SELECT * FROM NO_TABLE", conn), VbError);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_THROW(rs.EOF(), VbError);
    rs.open("LEAS", conn, {}, CommandType::Table);
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST_F(RsDb, FilterComparesTextIgnoringCase) {
    auto rs = openLeas();
    struct Case { const char* filter; V expected; };
    const Case cases[] = {
        {"NAME = 'ALPINE'", {1}},
        {"name='berryessa'", {2}},
        {"NAME <> 'alpine'", {2, 3, 5}},               // Null passes no comparison
        {"NAME LIKE 'al*'", {1, 3}},
        {"NAME LIKE 'AL%'", {1, 3}},
        {"NAME LIKE '*O'", {5}},
        {"NAME LIKE 'alum_rock'", {3}},
        {"NAME LIKE '?lpine'", {1}},
        {"ADA = 200", {2, 5}},
        {"ADA >= 35.25 AND ID < 5", {2, 3}},
        {"ADA < 11 OR NAME = 'cupertino'", {1, 4, 5}},
        {"(ID = 1 OR ID = 2) AND ACTIVE = True", {1}},
        {"NAME IS NULL", {4}},
        {"NAME = Null", {4}},
        {"NAME IS NOT NULL AND ADA > 100", {2, 5}},
        {"OPENED >= #7/1/2001# AND OPENED < #2005-01-01#", {1, 3}},
        {"OPENED > '2004-07-01'", {5}},
        {"ID = '3'", {3}},
        {"NAME = 'O''Brien'", {}},
        {"NAME > 'B' AND NAME < 'C'", {2}},
    };
    for (const Case& k : cases) {
        rs->setFilter(k.filter);
        EXPECT_EQ(ids(*rs), k.expected) << k.filter;
        EXPECT_EQ(rs->recordCount(), static_cast<long>(k.expected.size())) << k.filter;
    }
    // Setting a filter moves to the first visible row; clearing it shows all rows.
    rs->setFilter("ID > 3");
    EXPECT_EQ(rs->value("ID").toLong(), 4);
    EXPECT_EQ(rs->filter(), "ID > 3");
    rs->setFilter("");
    EXPECT_EQ(rs->recordCount(), 5);

    // A malformed filter or an unknown field raises and keeps the filter in force.
    rs->setFilter("ID = 2");
    EXPECT_THROW(rs->setFilter("NOPE = 1"), VbError);
    EXPECT_THROW(rs->setFilter("ID = 'abc"), VbError);
    EXPECT_THROW(rs->setFilter("ID = "), VbError);
    EXPECT_THROW(rs->setFilter("ADA = 'many'"), VbError);
    EXPECT_EQ(ids(*rs), V({2}));
}

TEST_F(RsDb, SortIsStableCaseFreeWithNullsFirst) {
    auto rs = openLeas();
    rs->setSort("NAME");
    EXPECT_EQ(ids(*rs), V({4, 1, 3, 2, 5}));
    rs->setSort("ADA DESC, [NAME] ASC");
    EXPECT_EQ(ids(*rs), V({2, 5, 3, 1, 4}));
    rs->setSort("ACTIVE");  // -1 before 0, equal rows keep their order
    EXPECT_EQ(ids(*rs), V({1, 3, 5, 2, 4}));
    rs->setFilter("ADA > 20");
    EXPECT_EQ(ids(*rs), V({3, 5, 2}));  // the sort holds under a filter
    rs->setSort("");
    EXPECT_EQ(ids(*rs), V({2, 3, 5}));
    EXPECT_THROW(rs->setSort("NOPE DESC"), VbError);
}

TEST_F(RsDb, FindSearchesFromTheCurrentRow) {
    auto rs = openLeas();
    EXPECT_TRUE(rs->find("NAME LIKE 'AL*'"));
    EXPECT_EQ(rs->value("ID").toLong(), 1);
    EXPECT_TRUE(rs->find("NAME LIKE 'AL*'", 1));  // skip the current row
    EXPECT_EQ(rs->value("ID").toLong(), 3);
    EXPECT_FALSE(rs->find("NAME LIKE 'AL*'", 1));
    EXPECT_TRUE(rs->EOF());

    rs->moveLast();
    EXPECT_TRUE(rs->find("ADA = 200", 0, SearchDirection::Backward));
    EXPECT_EQ(rs->value("ID").toLong(), 5);
    EXPECT_TRUE(rs->find("ADA = 200", 1, SearchDirection::Backward));
    EXPECT_EQ(rs->value("ID").toLong(), 2);
    EXPECT_FALSE(rs->find("ADA = 200", 1, SearchDirection::Backward));
    EXPECT_TRUE(rs->BOF());

    rs->moveFirst();
    EXPECT_TRUE(rs->find("NAME = 'CUPERTINO'"));
    EXPECT_EQ(rs->absolutePosition(), 5);
}

TEST_F(RsDb, EditingAddingAndDeletingStayInMemoryUntilTheBatch) {
    auto rs = openLeas();
    rs->disconnect();
    EXPECT_EQ(rs->activeConnection(), nullptr);

    rs->setValue("NAME", Variant("Alpine Union"));
    EXPECT_EQ(rs->editMode(), EditMode::InProgress);
    EXPECT_EQ(rs->status(), RecordStatus::Modified);
    EXPECT_EQ(rs->field("NAME").originalValue().toString(), "alpine");
    rs->update();
    EXPECT_EQ(rs->editMode(), EditMode::None);

    rs->moveNext();
    rs->setValue("ADA", Variant("12.5"));            // converted to the field's type
    EXPECT_EQ(rs->value("ADA").type(), VarType::Double);
    rs->cancelUpdate();                              // undoes the edit
    EXPECT_EQ(rs->value("ADA").toDouble(), 200.0);
    EXPECT_EQ(rs->status(), RecordStatus::Unmodified);
    EXPECT_THROW(rs->setValue("NAME", Variant(QString(31, 'x'))), VbError);  // TEXT(30)
    EXPECT_THROW(rs->setValue("ADA", Variant("lots")), VbError);

    rs->addNew();
    EXPECT_EQ(rs->editMode(), EditMode::Add);
    EXPECT_EQ(rs->status(), RecordStatus::New);
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_TRUE(rs->value("ID").isNull());
    rs->cancelUpdate();                              // the new row goes
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(rs->value("ID").toLong(), 2);          // back where it was

    rs->addNew();
    rs->setValue("ID", Variant(6));
    rs->setValue("NAME", Variant("Evergreen"));
    rs->update();
    EXPECT_EQ(rs->status(), RecordStatus::New);

    // Delete: the row leaves the view; the next move goes to the row after it.
    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->value("ID").toLong(), 3);
    rs->deleteRecord();
    EXPECT_EQ(rs->status(), RecordStatus::Deleted);
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_THROW(rs->setValue("ADA", Variant(1.0)), VbError);
    rs->moveNext();
    EXPECT_EQ(rs->value("ID").toLong(), 4);
    EXPECT_EQ(ids(*rs), V({1, 2, 4, 5, 6}));

    // Only rows with pending changes.
    rs->setFilterPending();
    EXPECT_EQ(ids(*rs), V({1, 6}));
    rs->setFilter("");

    // Nothing reached the database yet.
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(conn.scalar("SELECT NAME FROM LEAS WHERE ID = 1").toString(), "alpine");
    EXPECT_TRUE(rs->hasPendingChanges());

    rs->cancelBatch();
    EXPECT_FALSE(rs->hasPendingChanges());
    EXPECT_EQ(ids(*rs), V({1, 2, 3, 4, 5}));
    rs->moveFirst();
    EXPECT_EQ(rs->value("NAME").toString(), "alpine");
}

TEST_F(RsDb, UpdateBatchWritesExactlyTheChangedRowsAndColumns) {
    auto rs = openLeas();
    rs->disconnect();
    // Another user changes row 1's ADA meanwhile; our edit of its NAME must not undo that.
    conn.execute("UPDATE LEAS SET ADA = 99 WHERE ID = 1");

    rs->setValue("NAME", Variant("Alpine Union"));   // row 1
    rs->moveNext();
    rs->setValue("ADA", Variant(201.0));             // row 2: changed, then set back
    rs->setValue("ADA", Variant(200.0));
    rs->moveNext();
    rs->deleteRecord();                              // row 3
    rs->moveLast();
    rs->setValue("OPENED", Variant(QDate(2011, 1, 2)));  // row 5
    rs->setValue("ACTIVE", Variant(false));
    rs->addNew();
    rs->setValue("ID", Variant(7));
    rs->setValue("NAME", Variant("Evergreen"));
    rs->update();

    const long before = conn.scalar("SELECT total_changes()").toLong();
    rs->updateBatch(&conn);
    // Row 1 and row 5 updated, row 3 deleted, row 7 inserted; row 2 holds its old value and is not written.
    EXPECT_EQ(conn.scalar("SELECT total_changes()").toLong() - before, 4);
    EXPECT_FALSE(rs->hasPendingChanges());

    EXPECT_EQ(conn.scalar("SELECT NAME FROM LEAS WHERE ID = 1").toString(), "Alpine Union");
    EXPECT_EQ(conn.scalar("SELECT ADA FROM LEAS WHERE ID = 1").toDouble(), 99.0);  // kept
    EXPECT_EQ(count("ID = 3"), 0);
    EXPECT_EQ(conn.scalar("SELECT OPENED FROM LEAS WHERE ID = 5").toString(), "1/2/2011");
    EXPECT_EQ(conn.scalar("SELECT typeof(OPENED) || ' ' || OPENED FROM LEAS WHERE ID = 5").toString(),
              "text 2011-01-02 00:00:00");
    EXPECT_EQ(conn.scalar("SELECT ACTIVE FROM LEAS WHERE ID = 5").toBool(), false);
    EXPECT_EQ(conn.scalar("SELECT NAME FROM LEAS WHERE ID = 7").toString(), "Evergreen");
    EXPECT_TRUE(conn.scalar("SELECT ADA FROM LEAS WHERE ID = 7").isNull());
    EXPECT_EQ(count(), 5);

    // The rows are now unmodified, with fresh original values; a second batch writes nothing.
    rs->moveFirst();
    EXPECT_EQ(rs->status(), RecordStatus::Unmodified);
    EXPECT_EQ(rs->field("NAME").originalValue().toString(), "Alpine Union");
    rs->updateBatch(&conn);
    // ...and a further edit of a just-written row finds it by its new values.
    rs->setValue("NAME", Variant("Alpine"));
    rs->updateBatch(&conn);
    EXPECT_EQ(conn.scalar("SELECT NAME FROM LEAS WHERE ID = 1").toString(), "Alpine");
}

TEST_F(RsDb, AFailingRowRollsBackTheWholeBatchAndKeepsItPending) {
    auto rs = openLeas();
    rs->setValue("NAME", Variant("changed"));  // row 1
    rs->moveLast();
    rs->deleteRecord();                       // row 5
    rs->addNew();
    rs->setValue("ID", Variant(2));           // duplicate key
    rs->update();

    try {
        rs->updateBatch();
        FAIL() << "the duplicate key was accepted";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::DatabaseError);
        EXPECT_TRUE(e.description().contains("UNIQUE")) << e.description().toStdString();
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(conn.scalar("SELECT NAME FROM LEAS WHERE ID = 1").toString(), "alpine");
    EXPECT_EQ(count(), 5);
    EXPECT_TRUE(rs->hasPendingChanges());

    // Mend the new row and write again: everything goes in.
    rs->setFilterPending();
    EXPECT_EQ(rs->recordCount(), 2);
    rs->moveLast();
    EXPECT_EQ(rs->status(), RecordStatus::New);
    rs->setValue("ID", Variant(8));
    rs->updateBatch();
    EXPECT_EQ(conn.scalar("SELECT NAME FROM LEAS WHERE ID = 1").toString(), "changed");
    EXPECT_EQ(count("ID = 5"), 0);
    EXPECT_EQ(count("ID = 8"), 1);
}

TEST_F(RsDb, ARowChangedOrRemovedMeanwhileFailsTheBatch) {
    auto rs = openLeas();
    rs->setValue("NAME", Variant("mine"));
    conn.execute("UPDATE LEAS SET NAME = 'theirs' WHERE ID = 1");
    try {
        rs->updateBatch();
        FAIL();
    } catch (const VbError& e) {
        EXPECT_TRUE(e.description().contains("Row cannot be located")) << e.description().toStdString();
    }
    EXPECT_EQ(conn.scalar("SELECT NAME FROM LEAS WHERE ID = 1").toString(), "theirs");
    EXPECT_TRUE(rs->hasPendingChanges());

    rs->cancelBatch();
    rs->moveLast();
    rs->deleteRecord();
    conn.execute("DELETE FROM LEAS WHERE ID = 5");
    EXPECT_THROW(rs->updateBatch(), VbError);
}

TEST_F(RsDb, UpdateBatchInsideAnOuterTransaction) {
    auto rs = openLeas();
    rs->setValue("NAME", Variant("inner"));
    conn.beginTrans();
    rs->updateBatch();
    EXPECT_TRUE(conn.inTransaction());
    conn.rollbackTrans();
    EXPECT_EQ(conn.scalar("SELECT NAME FROM LEAS WHERE ID = 1").toString(), "alpine");
}

TEST_F(RsDb, TablesWithoutKeyAndSetsOverSeveralTables) {
    conn.executeScript("CREATE TABLE LOG (WHAT TEXT(10), N LONG);"
                       "INSERT INTO LOG VALUES ('a', 1); INSERT INTO LOG VALUES ('a', 1);"
                       "INSERT INTO LOG VALUES ('b', 2);");
    Recordset log;
    log.open("SELECT * FROM LOG", conn);
    log.setValue("N", Variant(5));  // one of two equal rows
    log.moveLast();
    log.deleteRecord();
    log.updateBatch();
    EXPECT_EQ(conn.scalar("SELECT group_concat(WHAT || N, ',') FROM (SELECT * FROM LOG ORDER BY N)").toString(),
              "a1,a5");

    Recordset join;
    join.open("SELECT L.ID, G.WHAT FROM LEAS L, LOG G WHERE L.ID = G.N", conn);
    join.setValue("WHAT", Variant("z"));
    EXPECT_THROW(join.updateBatch(), VbError);

    Recordset partial;  // the key is not among the columns
    partial.open("SELECT NAME FROM LEAS", conn);
    partial.setValue("NAME", Variant("z"));
    EXPECT_THROW(partial.updateBatch(), VbError);
    EXPECT_EQ(count("NAME = 'z'"), 0);
}

TEST_F(RsDb, NewRowsTakeDefaultsAndCountersFromTheDatabase) {
    conn.executeScript("CREATE TABLE NOTES (ID INTEGER PRIMARY KEY, TXT TEXT(20), N LONG DEFAULT 7)");
    Recordset rs;
    rs.open("SELECT * FROM NOTES", conn);
    rs.addNew();
    rs.setValue("TXT", Variant("hello"));
    rs.updateBatch();
    EXPECT_EQ(rs.value("ID").toLong(), 1);
    EXPECT_EQ(rs.value("N").toLong(), 7);
    EXPECT_EQ(rs.status(), RecordStatus::Unmodified);
}

// A set written and closed writes what updateBatch writes, defaults
// included; a clone sharing its rows finds them as updateBatch leaves them;
// a failure leaves the set open with its changes pending.
TEST_F(RsDb, AWriteThatClosesTheSetStoresWhatUpdateBatchStores) {
    conn.executeScript("CREATE TABLE NOTES (ID INTEGER PRIMARY KEY, TXT TEXT(20), N LONG DEFAULT 7, "
                       "AMT DOUBLE)");
    const auto stored = [&] {
        return conn.scalar("SELECT group_concat(ID || ':' || TXT || ':' || N || ':' || quote(AMT), ',') FROM "
                           "(SELECT * FROM NOTES ORDER BY ID)")
            .toString();
    };
    Recordset rs;
    rs.open("SELECT * FROM NOTES", conn);
    rs.addNew();
    rs.setValue("TXT", Variant("a"));
    rs.setValue("AMT", Variant(2.0));
    rs.update();
    rs.addNew();
    rs.setValue("ID", Variant(5));
    rs.setValue("TXT", Variant("b"));
    rs.setValue("N", Variant(1));
    rs.update();
    rs.updateBatchAndClose(&conn);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(stored(), "1:a:7:2.0,5:b:1:NULL");

    Recordset shared;
    shared.open("SELECT * FROM NOTES ORDER BY ID", conn);
    shared.setValue("TXT", Variant("c"));   // row 1
    shared.addNew();
    shared.setValue("TXT", Variant("d"));
    shared.update();
    auto clone = shared.clone();
    shared.updateBatchAndClose(&conn);
    EXPECT_FALSE(shared.isOpen());
    EXPECT_EQ(stored(), "1:c:7:2.0,5:b:1:NULL,6:d:7:NULL");
    EXPECT_FALSE(clone->hasPendingChanges());
    clone->moveLast();
    EXPECT_EQ(clone->value("ID").toLong(), 6);
    EXPECT_EQ(clone->value("N").toLong(), 7);
    EXPECT_EQ(clone->status(), RecordStatus::Unmodified);

    Recordset failing;
    failing.open("SELECT * FROM NOTES", conn);
    failing.addNew();
    failing.setValue("ID", Variant(5));   // taken
    failing.update();
    EXPECT_THROW(failing.updateBatchAndClose(&conn), VbError);
    EXPECT_TRUE(failing.isOpen());
    EXPECT_TRUE(failing.hasPendingChanges());
    EXPECT_EQ(stored(), "1:c:7:2.0,5:b:1:NULL,6:d:7:NULL");
}

// The same statement opened again is described once; when its table changes
// (another connection gives it a wider key and a longer text column) the next
// set has the new fields and writes by the new key.
TEST_F(RsDb, AStatementReadAgainFollowsItsTableWhenItChanges) {
    conn.executeScript("CREATE TABLE WS (Y LONG, D LONG, S LONG, AMT DOUBLE, NOTE TEXT(5), PRIMARY KEY (Y, D));"
                       "INSERT INTO WS VALUES (2002, 1, 0, 1.5, ''); INSERT INTO WS VALUES (2002, 2, 0, 2.5, '');");
    // The first row of an LEA's rows, changed and written.
    auto write = [&](int d, double amt) {
        Recordset rs;
        rs.open("SELECT * FROM WS WHERE Y = ? AND D = ? ORDER BY AMT", conn, {Variant(2002), Variant(d)});
        rs.setValue("AMT", Variant(amt));
        rs.updateBatch();
        return rs.fieldCount();
    };
    EXPECT_EQ(write(1, 10), 5);
    EXPECT_EQ(write(2, 20), 5);
    {
        Connection other;
        other.open(conn.connectionString());
        other.executeScript("ALTER TABLE WS RENAME TO WS_OLD;"
                            "CREATE TABLE WS (Y LONG, D LONG, S LONG, AMT DOUBLE, NOTE TEXT(9), "
                            "  PRIMARY KEY (Y, D, S));"
                            "INSERT INTO WS SELECT * FROM WS_OLD;"
                            "INSERT INTO WS (Y, D, S, AMT) VALUES (2002, 1, 1, 99);"
                            "DROP TABLE WS_OLD;");
    }
    EXPECT_EQ(write(1, 11), 5);   // the school-0 row only
    EXPECT_EQ(conn.scalar("SELECT group_concat(AMT, ',') FROM (SELECT AMT FROM WS WHERE D = 1 ORDER BY S)").toString(),
              "11.0,99.0");
    Recordset rs;
    rs.open("SELECT * FROM WS WHERE Y = ? AND D = ? ORDER BY AMT", conn, {Variant(2002), Variant(2)});
    EXPECT_EQ(rs.fieldInfo(4).definedSize, 9);
}

// Names looked up again (the calculations ask the same sets for the same
// names LEA after LEA) find the field of the set asked, whatever text stood
// where the name is held before, and follow a table whose columns moved.
TEST_F(RsDb, NamesLookedUpAgainFindTheFieldsOfTheSetAsked) {
    const char* const names[] = {"ID", "NAME", "ADA", "ada", "Name", "NOPE"};
    char held[8];   // one place for every name, as a caller's buffer would be
    // Each name asked of one set and then of the other from the same place.
    auto lookups = [&](std::initializer_list<Recordset*> sets) {
        QStringList out;
        for (const char* n : names)
            for (Recordset* rs : sets) {
                std::strcpy(held, n);
                const QLatin1String name(held);
                const int field = rs->fieldIndex(QString::fromLatin1(n));
                if (field < 0) {
                    EXPECT_THROW(rs->value(name), VbError) << n;
                    continue;
                }
                EXPECT_TRUE(rs->value(name).sameAs(rs->cell(field))) << n;
                out << vb::strOrEmpty(rs->value(name));
            }
        return out.join('|');
    };
    auto forward = openLeas("SELECT ID, NAME, ADA FROM LEAS WHERE ID = 2");
    auto backward = openLeas("SELECT ADA, NAME, ID FROM LEAS WHERE ID = 2");
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(lookups({forward.get(), backward.get()}),
                  "2|2|Berryessa|Berryessa|200|200|200|200|Berryessa|Berryessa");
    // The first rows the calculations read, by the same names.
    for (int round = 0; round < 2; ++round) {
        const CachedRow row = conn.statements().firstRow(conn, "SELECT ADA, ID FROM LEAS WHERE ID = ?", {Variant(5)});
        for (const char* n : names) {
            std::strcpy(held, n);
            const int expected = qstricmp(n, "ADA") == 0 ? 0 : qstricmp(n, "ID") == 0 ? 1 : -1;
            EXPECT_EQ(row.columns->find(QLatin1String(held)), expected) << n;
        }
    }
    // The same statement over a table whose columns now stand in another order.
    const QString sql = "SELECT * FROM LEAS WHERE ID = 2";
    auto before = openLeas(sql);
    EXPECT_EQ(lookups({before.get()}), "2|Berryessa|200|200|Berryessa");
    {
        Connection other;
        other.open(conn.connectionString());
        other.executeScript("ALTER TABLE LEAS RENAME TO LEAS_OLD;"
                            "CREATE TABLE LEAS (ADA DOUBLE, NAME TEXT(30), ID LONG PRIMARY KEY);"
                            "INSERT INTO LEAS SELECT ADA, NAME, ID FROM LEAS_OLD; DROP TABLE LEAS_OLD;");
    }
    auto after = openLeas(sql);
    EXPECT_EQ(lookups({after.get(), before.get()}),
              "2|2|Berryessa|Berryessa|200|200|200|200|Berryessa|Berryessa");
}

TEST_F(RsDb, CloneSharesRowsButNotPositionFilterOrSort) {
    auto rs = openLeas();
    rs->setFilter("ADA = 200");
    rs->setValue("NAME", Variant("Marked"));  // row 2
    auto c = rs->clone();
    EXPECT_EQ(c->recordCount(), 5);          // no filter on the clone
    EXPECT_TRUE(c->filter().isEmpty());
    EXPECT_EQ(c->value("ID").toLong(), 1);
    ASSERT_TRUE(c->find("ID = 2"));
    EXPECT_EQ(c->value("NAME").toString(), "Marked");
    c->setSort("ID DESC");
    c->moveFirst();
    EXPECT_EQ(c->value("ID").toLong(), 5);
    EXPECT_EQ(rs->value("ID").toLong(), 2);  // the original did not move
    EXPECT_EQ(ids(*rs), V({2, 5}));
    // A bookmark of one set works in its clone.
    rs->moveFirst();
    c->setBookmark(rs->bookmark());
    EXPECT_EQ(c->value("ID").toLong(), 2);
}

TEST_F(RsDb, RequeryReadsTheSameStatementAgain) {
    Recordset rs;
    rs.open("SELECT * FROM LEAS WHERE ADA >= ? ORDER BY ID", conn, {Variant(35)});
    EXPECT_EQ(rs.recordCount(), 3);
    rs.setSort("ID DESC");
    conn.execute("UPDATE LEAS SET ADA = 50 WHERE ID = 1");
    rs.setValue("NAME", Variant("dropped by requery"));
    rs.requery();
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(ids(rs), V({5, 3, 2, 1}));
    rs.disconnect();
    EXPECT_THROW(rs.requery(), VbError);
    rs.requery(&conn);
    EXPECT_EQ(rs.recordCount(), 4);
}

TEST_F(RsDb, DeletionsThroughEitherSetAreSkippedByTheOthersMoves) {
    auto rs = openLeas();
    auto c = rs->clone();
    c->setAbsolutePosition(2);                 // the clone stands on row 2
    rs->setAbsolutePosition(2);
    rs->deleteRecord();                        // deleted through the first set
    rs->moveNext();
    rs->deleteRecord();                        // and row 3 as well
    rs->moveNext();
    EXPECT_EQ(rs->value("ID").toLong(), 4);
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(rs->recordCount(), 3);
    rs->movePrevious();
    EXPECT_EQ(rs->value("ID").toLong(), 1);

    // The clone still shows the deleted row as current until it moves on.
    EXPECT_EQ(c->status(), RecordStatus::Deleted);
    c->moveNext();
    EXPECT_EQ(c->value("ID").toLong(), 4);
    EXPECT_EQ(c->absolutePosition(), 2);
    c->movePrevious();
    EXPECT_EQ(c->value("ID").toLong(), 1);
    c->moveLast();
    c->deleteRecord();                         // row 5, through the clone
    EXPECT_EQ(ids(*rs), V({1, 4}));
    EXPECT_EQ(rs->recordCount(), 2);

    // Undone: the rows come back at the next filter.
    rs->cancelBatch();
    EXPECT_EQ(ids(*rs), V({1, 2, 3, 4, 5}));
    c->setFilter("");
    EXPECT_EQ(ids(*c), V({1, 2, 3, 4, 5}));
}

TEST_F(RsDb, RowsStoredInAnotherFormAreFoundAndKeepTheirOriginalValues) {
    // No key: each row is found by every stored value. The stored forms differ
    // from the values as read (a short date text, 1 for True, a number in a text
    // column, a text in a number column).
    conn.executeScript("CREATE TABLE ODD (D DATETIME, B YESNO, T TEXT(10), N SHORT, X DOUBLE);"
                       "INSERT INTO ODD VALUES ('2001-07-01', 1, 12, 3, 'n/a');"
                       "INSERT INTO ODD VALUES ('2002-07-01', 1, 13, 4, 1.5);"
                       "INSERT INTO ODD VALUES ('2003-07-01', 0, 14, 5, 2.5);");
    Recordset rs;
    rs.open("SELECT * FROM ODD ORDER BY N", conn);
    EXPECT_EQ(rs.value("D").type(), VarType::Date);
    EXPECT_EQ(rs.value("T").toString(), "12");
    // Rows changed in different columns, in turn, in one batch.
    rs.setValue("N", Variant(30));
    rs.moveNext();
    rs.setValue("T", Variant("x"));
    EXPECT_EQ(rs.field("T").originalValue().toString(), "13");
    rs.moveNext();
    rs.setValue("N", Variant(50));
    rs.setValue("N", Variant(51));
    EXPECT_EQ(rs.field("N").originalValue().toLong(), 5);
    rs.updateBatch();
    EXPECT_EQ(conn.scalar("SELECT group_concat(N || T, ',') FROM (SELECT * FROM ODD ORDER BY D)").toString(),
              "3012,4x,5114");
    EXPECT_EQ(conn.scalar("SELECT D FROM ODD WHERE N = 30").toString(), "7/1/2001");
    EXPECT_EQ(conn.scalar("SELECT typeof(D) || D FROM ODD WHERE N = 30").toString(), "text2001-07-01");

    // Written rows are found again by what was written, the others by what was read.
    rs.moveFirst();
    EXPECT_EQ(rs.field("N").originalValue().toLong(), 30);
    rs.setValue("B", Variant(false));
    rs.moveNext();
    rs.setValue("X", Variant(9.0));
    rs.moveNext();
    rs.setValue("T", Variant("y"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("T").toString(), "14");
    rs.setValue("D", Variant(QDate(2004, 1, 1)));
    rs.updateBatch();
    EXPECT_EQ(conn.scalar("SELECT group_concat(N || B || X, ',') FROM (SELECT * FROM ODD ORDER BY N)").toString(),
              "419.0,300n/a,5102.5");
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM ODD WHERE D = '2004-01-01 00:00:00'").toLong(), 1);

    // A change given up is put back whole.
    rs.moveFirst();
    rs.setValue("T", Variant("z"));
    rs.cancelBatch();
    EXPECT_EQ(rs.value("T").toString(), "12");
    EXPECT_FALSE(rs.hasPendingChanges());
}

TEST_F(RsDb, AJoinOffersAColumnOfBothTablesUnderItsQualifiedName) {
    conn.executeScript("CREATE TABLE FORMS (ID LONG, NAME TEXT(30)); INSERT INTO FORMS VALUES (2, 'form row');");
    auto rs = openLeas("SELECT IIf(FORMS.ID = 2, 'two', 'other') AS NAME, * FROM FORMS, LEAS WHERE LEAS.ID = FORMS.ID");
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value("NAME").toString(), "two");           // the first column of that name
    EXPECT_EQ(rs->value("forms.name").toString(), "form row");
    EXPECT_EQ(rs->value("[LEAS].[NAME]").toString(), "Berryessa");
    EXPECT_EQ(rs->fieldIndex("LEAS.MISSING"), -1);
    EXPECT_EQ(rs->fieldIndex("OTHER.NAME"), -1);
}

namespace {

// A name spelt in another case, with brackets or with its table finds the same
// field whether it is handed over as Latin-1 or as a text.
TEST_F(RsDb, FieldNamesInAnyCaseFindTheSameFieldByEitherLookup) {
    auto rs = openLeas("SELECT ID, NAME, ADA, ID * 2 AS Twice, NAME AS name2, ADA AS ada FROM LEAS WHERE ID = 2");
    struct Case {
        const char* name;
        Variant expected;
    };
    const Case cases[] = {
        {"NAME", Variant("Berryessa")}, {"name", Variant("Berryessa")}, {"Name", Variant("Berryessa")},
        {"[name]", Variant("Berryessa")}, {"TWICE", Variant(4)}, {"twice", Variant(4)},
        {"NAME2", Variant("Berryessa")}, {"leas.id", Variant(2)},
        // Two fields of the same name in other cases: the first one serves.
        {"ADA", Variant(200)}, {"Ada", Variant(200)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(rs->value(QLatin1String(c.name)).sameAs(rs->value(QString::fromLatin1(c.name)))) << c.name;
        EXPECT_EQ(rs->value(QLatin1String(c.name)).toString(), c.expected.toString()) << c.name;
    }
    rs->setValue(QLatin1String("ada"), Variant(7.5));
    EXPECT_EQ(rs->fieldIndex("ADA"), 2);
    EXPECT_EQ(rs->value(QLatin1String("ADA")).toDouble(), 7.5);
    EXPECT_EQ(rs->value(QLatin1String("ada")).toDouble(), 7.5);
    EXPECT_THROW(rs->value(QLatin1String("nosuch")), VbError);
}

TEST_F(RsDb, NamesWrittenInTheTextFindTheirFieldsAsAnyOtherName) {
    auto rs = openLeas("SELECT ID, NAME, ADA, ID AS \"AÑO\" FROM LEAS WHERE ID = 2");
    EXPECT_EQ(rs->value("name").toString(), "Berryessa");
    EXPECT_EQ(rs->value("[ADA]").toDouble(), 200.0);
    EXPECT_EQ(rs->value("leas.id").toLong(), 2);
    EXPECT_EQ(rs->value("AÑO").toLong(), 2);         // a UTF-8 name
    EXPECT_EQ(rs->value("año").toLong(), 2);
    char held[16] = "ADA";                             // a buffer longer than its name
    EXPECT_EQ(rs->value(held).toDouble(), 200.0);
    std::strcpy(held, "ID");
    EXPECT_EQ(rs->value(held).toLong(), 2);
    EXPECT_THROW(rs->value("nosuch"), VbError);
    EXPECT_THROW(rs->setValue("nosuch", Variant(1)), VbError);
    rs->setValue("ada", Variant(7.5));
    EXPECT_EQ(rs->value(QStringLiteral("ADA")).toDouble(), 7.5);
}

TEST_F(RsDb, CancelUpdatePutsBackOnlyTheEditInProgress) {
    auto rs = openLeas();
    rs->setValue("ADA", Variant(11.0));               // a first edit, ended
    rs->update();
    rs->setValue("NAME", Variant("Alpine Union"));    // a second edit, given up
    rs->setValue("ADA", Variant(12.0));
    rs->setValue("ADA", Variant(13.0));
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("NAME").toString(), "alpine");
    EXPECT_EQ(rs->value("ADA").toDouble(), 11.0);
    EXPECT_EQ(rs->field("ADA").originalValue().toDouble(), 10.5);
    EXPECT_EQ(rs->status(), RecordStatus::Modified);

    rs->moveNext();                                   // an edit of an unchanged row, given up
    rs->setValue("NAME", Variant("x"));
    rs->cancelUpdate();
    EXPECT_EQ(rs->status(), RecordStatus::Unmodified);
    rs->setValue("NAME", Variant("y"));               // the same cell in the next edit, given up too
    rs->setValue("NAME", Variant("z"));
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("NAME").toString(), "Berryessa");
    EXPECT_EQ(rs->status(), RecordStatus::Unmodified);

    // The batch writes the first edit alone.
    rs->updateBatch();
    EXPECT_EQ(conn.scalar("SELECT group_concat(ID || NAME || ADA, ',') FROM LEAS WHERE ID <= 2").toString(),
              "1alpine11.0,2Berryessa200.0");
    EXPECT_FALSE(rs->hasPendingChanges());
}

}  // namespace
