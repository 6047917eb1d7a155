/*
 * Tests clsDataAccess, which reads record sets, writes their pending changes back in a batch, runs
 * statements, empties tables and copies table structure. Most calls take a connection text and an
 * optional open connection; with a null connection they work over one of their own built from the
 * text. Failures are shown as message boxes, and after Ignore the call returns false or a closed
 * set. Results are checked with count(), which reads over the shared connection of the global
 * clsMyAdoUtils.
 */
#include "Fixtures.h"
#include "TestSupport.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/clsDataAccess.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Catalog.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pd;
using pd::ui::Answer;
using pd::ui::MsgBoxScript;

namespace {

// The primary key lists DISTRICT_ID before COUNTY_ID, the reverse of the column order, so the copy
// test can tell whether key order is kept. The rows overlap on purpose: two in county 1 and two in
// district 10.
const char* kSchema = R"(
CREATE TABLE ATT (COUNTY_ID LONG NOT NULL, DISTRICT_ID LONG NOT NULL, LINE_1 DOUBLE,
                  NAME TEXT(50), RATE NUMERIC, NOTE MEMO, OPEN_DATE DATETIME, FLAG YESNO,
                  PRIMARY KEY (DISTRICT_ID, COUNTY_ID));
INSERT INTO ATT (COUNTY_ID, DISTRICT_ID, LINE_1, NAME) VALUES (1, 10, 1.5, 'Alder');
INSERT INTO ATT (COUNTY_ID, DISTRICT_ID, LINE_1, NAME) VALUES (1, 11, 2.5, 'Birch');
INSERT INTO ATT (COUNTY_ID, DISTRICT_ID, LINE_1, NAME) VALUES (2, 10, 3.5, 'Cedar');
)";

class DataAccessTest : public test::ScriptedDbTest {
protected:
    void SetUp() override {
        openContext(kSchema);
        // A fatal assertion inside openContext leaves only that function. Without this check the
        // next line would run on a failed setup.
        ASSERT_FALSE(HasFatalFailure());
        // Needed before any test body: gAdoUtil() throws without an instance, and creating it also
        // sets the gConnectionString the tests pass along.
        createGlobalAdoUtil();
    }
    long count(const QString& where = "1 = 1") {
        return gAdoUtil().Conn().scalar("SELECT COUNT(*) FROM ATT WHERE " + where).toLong();
    }
    clsDataAccess da;
};

TEST_F(DataAccessTest, GetRecordsetOverTheSharedConnectionIsDisconnectedAndLeavesItOpen) {
    db::Connection& shared = gAdoUtil().Conn();
    auto rs = da.GetRecordset("SELECT * FROM ATT WHERE COUNTY_ID = 1 ORDER BY DISTRICT_ID",
                              gConnectionString, &shared);
    ASSERT_TRUE(rs->isOpen());
    // Without the last argument the set is cut loose from the connection after reading; passing
    // true, as in the second call below, keeps it bound. The shared connection stays open either
    // way.
    EXPECT_EQ(rs->activeConnection(), nullptr);
    EXPECT_TRUE(shared.isOpen());
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value("NAME").toString(), "Alder");

    auto bound = da.GetRecordset("SELECT * FROM ATT WHERE NAME = ?", {Variant("Cedar")},
                                 gConnectionString, &shared, true);
    EXPECT_EQ(bound->activeConnection(), &shared);
    EXPECT_EQ(bound->recordCount(), 1);
}

TEST_F(DataAccessTest, GetRecordsetWithoutConnectionReadsOverItsOwn) {
    // A file the shared connection does not name.
    const QString other = dir.file("other.db");
    test::makeScriptedDb(other, "CREATE TABLE ATT (COUNTY_ID LONG, NAME TEXT(10)); "
                  "INSERT INTO ATT VALUES (7, 'Other');");
    auto rs = da.GetRecordset("SELECT * FROM ATT", test::connectionStringFor(other), nullptr,
                              true);
    ASSERT_TRUE(rs->isOpen());
    // Even when asked to stay connected: its connection is gone with the call.
    EXPECT_EQ(rs->activeConnection(), nullptr);
    EXPECT_EQ(rs->value("NAME").toString(), "Other");
    // The rows live in the set itself, so they can still be edited after the connection has gone.
    rs->setValue("NAME", Variant("Changed"));
    EXPECT_EQ(rs->value("NAME").toString(), "Changed");
}

TEST_F(DataAccessTest, GetRecordsetFailureIsReportedAndIgnoreGivesAClosedSet) {
    MsgBoxScript::push(Answer::Ignore);
    auto rs = da.GetRecordset("SELECT * FROM NO_SUCH_TABLE", gConnectionString,
                              &gAdoUtil().Conn());
    // A failed read still returns an object, so callers have to test isOpen() and not the pointer.
    ASSERT_NE(rs, nullptr);
    EXPECT_FALSE(rs->isOpen());
    EXPECT_TRUE(onlyExceptionText().contains("Source: clsDataAccess\r\nProcedure: GetRecordset"));
}

TEST_F(DataAccessTest, SubmitRecordsetWritesEveryPendingChange) {
    auto rs = da.GetRecordset("SELECT * FROM ATT WHERE COUNTY_ID = 1 ORDER BY DISTRICT_ID",
                              gConnectionString, &gAdoUtil().Conn());
    // Changes DISTRICT_ID 10, the first row in the sort order. The edit gets no update() of its
    // own before addNew(), yet must reach the file with the batch.
    rs->setValue("LINE_1", Variant(9.25));
    rs->addNew();
    rs->setValue("COUNTY_ID", Variant(1));
    rs->setValue("DISTRICT_ID", Variant(12));
    rs->setValue("NAME", Variant("Dogwood"));
    rs->update();

    EXPECT_TRUE(da.SubmitRecordset(*rs, gConnectionString, &gAdoUtil().Conn()));
    EXPECT_TRUE(MsgBoxScript::shown().empty());
    EXPECT_EQ(rs->activeConnection(), nullptr);
    EXPECT_FALSE(rs->hasPendingChanges());
    EXPECT_EQ(count("LINE_1 = 9.25 AND DISTRICT_ID = 10 AND COUNTY_ID = 1"), 1);
    EXPECT_EQ(count("NAME = 'Dogwood'"), 1);
    // Three rows at the start and one added; the edited row was changed in place.
    EXPECT_EQ(count(), 4);
}

TEST_F(DataAccessTest, SubmitRecordsetWithoutConnectionUsesTheConnectionText) {
    auto rs = da.GetRecordset("SELECT * FROM ATT WHERE DISTRICT_ID = 11", gConnectionString,
                              nullptr);
    // Only one row has district 11, so three rows become two once the delete is submitted.
    rs->deleteRecord();
    EXPECT_TRUE(da.SubmitRecordset(*rs, gConnectionString, nullptr));
    EXPECT_EQ(count(), 2);
}

TEST_F(DataAccessTest, FailedBatchIsReportedReturnsFalseAndWritesNothing) {
    auto rs = da.GetRecordset("SELECT * FROM ATT ORDER BY COUNTY_ID, DISTRICT_ID",
                              gConnectionString, &gAdoUtil().Conn());
    rs->setValue("NAME", Variant("Renamed"));   // a good change in the same batch
    rs->addNew();
    rs->setValue("COUNTY_ID", Variant(2));
    // The key of district 10 and county 2 already belongs to 'Cedar', so this insert must fail and
    // take the rename of 'Alder' down with it.
    rs->setValue("DISTRICT_ID", Variant(10));   // duplicate key
    rs->update();

    // The answers are used in order: Retry runs the batch again and brings up a second box, and
    // Ignore then ends the call with false.
    MsgBoxScript::pushMany({Answer::Retry, Answer::Ignore});
    EXPECT_FALSE(da.SubmitRecordset(*rs, gConnectionString, &gAdoUtil().Conn()));
    // Retry ran the write again and it failed again.
    ASSERT_EQ(MsgBoxScript::shown().size(), 2u);
    EXPECT_TRUE(MsgBoxScript::shown()[1].text.contains(
        "Source: clsDataAccess\r\nProcedure: SubmitRecordset"));
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count("NAME = 'Renamed'"), 0);
    // The changes stay pending after a failure, so the caller still has them and can correct and
    // submit again.
    EXPECT_TRUE(rs->hasPendingChanges());
    EXPECT_EQ(rs->activeConnection(), nullptr);
    EXPECT_TRUE(gAdoUtil().Conn().isOpen());
    // A transaction left open would swallow later writes on the shared connection, so the failed
    // batch has to end its own.
    EXPECT_FALSE(gAdoUtil().Conn().inTransaction());
}

TEST_F(DataAccessTest, ExecuteQueryBindsValuesAndReportsFailure) {
    EXPECT_TRUE(da.ExecuteQuery("UPDATE ATT SET NAME = ? WHERE DISTRICT_ID = ?",
                                {Variant("O'Brien"), Variant(11)}, gConnectionString,
                                &gAdoUtil().Conn()));
    // The quote is doubled only because count() takes SQL text; the bound value above needed no
    // escaping.
    EXPECT_EQ(count("NAME = 'O''Brien'"), 1);
    EXPECT_TRUE(da.ExecuteQuery("DELETE FROM ATT WHERE COUNTY_ID = 2", gConnectionString, nullptr));
    EXPECT_EQ(count(), 2);

    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(da.ExecuteQuery("DELETE FROM NO_SUCH", gConnectionString, nullptr));
    EXPECT_TRUE(onlyExceptionText().contains("Procedure: ExecuteQuery"));
}

TEST_F(DataAccessTest, ZapTableDeletesAllOrMatchingRowsInTheNamedFile) {
    // The connection text decides the file, whatever connection the caller holds.
    const QString other = dir.file("other.db");
    test::makeScriptedDb(other, "CREATE TABLE ATT (X LONG); INSERT INTO ATT VALUES (1); "
                  "INSERT INTO ATT VALUES (2);");
    ASSERT_TRUE(gAdoUtil().Conn().isOpen());
    EXPECT_TRUE(da.ZapTable("ATT", test::connectionStringFor(other), ""));
    {
        // The inner block closes this check connection as soon as the other file has been read.
        db::Connection c;
        c.open(test::connectionStringFor(other));
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ATT").toLong(), 0);
    }
    // The context's file has a table of the same name, and its three rows prove that the call went
    // by the connection text.
    EXPECT_EQ(count(), 3);

    EXPECT_TRUE(da.ZapTable("ATT", gConnectionString, "COUNTY_ID = 1"));
    // County 1 held two of the three rows, which leaves 'Cedar' for the bound condition below.
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(da.ZapTable("ATT", gConnectionString, "NAME = ?", {Variant("Cedar")}));
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(DataAccessTest, ZapTableFailuresReturnFalse) {
    struct Case { const char* table; const char* where; };
    const Case cases[] = {
        {"NO_SUCH", ""},             // the delete fails
        {"ATT", "NO_SUCH_COL = 1"},  // the where text fails
        {"ATT; DROP TABLE ATT", ""}, // not a table name of the program
    };
    for (const Case& c : cases) {
        MsgBoxScript::clear();
        MsgBoxScript::push(Answer::Ignore);
        EXPECT_FALSE(da.ZapTable(c.table, gConnectionString, c.where)) << c.table;
        EXPECT_TRUE(onlyExceptionText().contains("Procedure: ZapTable")) << c.table;
    }
    // None of the three failures removed a row, and the table itself is still there to be counted.
    EXPECT_EQ(count(), 3);
}

TEST_F(DataAccessTest, AddTableCopiesColumnsAndPrimaryKey) {
    const QString target = dir.file("copy.db");
    // An empty script makes a file without tables. AddTable is given only this target; the
    // structure comes from the context's database.
    test::makeScriptedDb(target, "");
    db::Connection tc;
    tc.open(test::connectionStringFor(target));
    db::Catalog targetCat(&tc);

    ASSERT_TRUE(da.AddTable(targetCat, "ATT"));
    ASSERT_TRUE(targetCat.hasTable("ATT"));
    const auto cols = targetCat.columns("ATT");
    QStringList names;
    for (const auto& c : cols) names << c.name;
    EXPECT_EQ(names, QStringList({"COUNTY_ID", "DISTRICT_ID", "LINE_1", "NAME", "RATE", "NOTE",
                                  "OPEN_DATE", "FLAG"}));
    // NUMERIC arrives as Double in the copy, so the declared type is not carried over word for
    // word.
    EXPECT_EQ(targetCat.column("ATT", "RATE").type, db::adType::Double);
    EXPECT_EQ(targetCat.column("ATT", "NAME").type, db::adType::VarWChar);
    EXPECT_EQ(targetCat.column("ATT", "NAME").definedSize, 50);
    EXPECT_EQ(targetCat.column("ATT", "LINE_1").type, db::adType::Double);
    EXPECT_EQ(targetCat.column("ATT", "COUNTY_ID").type, db::adType::Integer);
    EXPECT_FALSE(targetCat.column("ATT", "COUNTY_ID").nullable);
    EXPECT_EQ(targetCat.column("ATT", "OPEN_DATE").type, db::adType::Date);
    EXPECT_EQ(targetCat.column("ATT", "FLAG").type, db::adType::Boolean);
    // Compares the kind and not the exact type, which leaves the copy free to use any text type
    // for a memo column.
    EXPECT_EQ(db::typeKind(targetCat.column("ATT", "NOTE").type), "STRING");
    EXPECT_EQ(targetCat.primaryKey("ATT"), QStringList({"DISTRICT_ID", "COUNTY_ID"}));
    // Structure only.
    EXPECT_EQ(tc.scalar("SELECT COUNT(*) FROM ATT").toLong(), 0);

    // A second copy of the same table fails: reported, false.
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(da.AddTable(targetCat, "ATT"));
    EXPECT_TRUE(onlyExceptionText().contains("Procedure: AddTable"));
}

TEST_F(DataAccessTest, ConnectionStubs) {
    EXPECT_EQ(da.GetConnectionString(), "");
    EXPECT_EQ(da.GetConnection(gConnectionString), nullptr);
    db::Connection& shared = gAdoUtil().Conn();
    // CloseConnection leaves the connection it is given open, so whoever owns a connection has to
    // close it directly.
    da.CloseConnection(&shared);
    EXPECT_TRUE(shared.isOpen());
}

}  // namespace
