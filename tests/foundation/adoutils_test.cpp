/*
 * Checks clsMyAdoUtils against a scripted database that is rebuilt from kSchema for each test: the
 * connection text and its global copy, opening on demand, column kinds, catalog reads, Dlookup and
 * the global instance. Errors surface as message boxes, so a test that expects one queues the
 * answer in MsgBoxScript before the call and reads the shown text afterwards. Several tests end by
 * checking that no box was shown at all. Dlookup with no matching row and gAdoUtil() with no
 * instance throw VbError to the caller instead.
 */
#include "Fixtures.h"
#include "TestSupport.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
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

// The tests depend on these rows. District 11 sits in two counties under one name, so a distinct
// lookup has one answer; the first AMOUNT is NULL and the second is 5, for the value-based kind
// check. The order of the CREATE statements matters too, because getTables() is compared as an
// ordered list.
const char* kSchema = R"(
CREATE TABLE OVM_LEAS (COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_DISTRICT_NAME TEXT(60),
                       PRIMARY KEY (COUNTY_ID, SCHOOL_DISTRICT_ID));
INSERT INTO OVM_LEAS VALUES (1, 10, 'Alder Union');
INSERT INTO OVM_LEAS VALUES (1, 11, 'Birch Elementary');
INSERT INTO OVM_LEAS VALUES (2, 11, 'Birch Elementary');
CREATE TABLE KINDS (ID LONG PRIMARY KEY, NAME TEXT(50), AMOUNT DOUBLE, PRICE NUMERIC,
                    FLAG YESNO, WHEN_DONE DATETIME, NOTE MEMO);
INSERT INTO KINDS (ID, NAME, AMOUNT) VALUES (1, 'one', NULL);
INSERT INTO KINDS (ID, NAME, AMOUNT) VALUES (2, 'two', 5);
CREATE TABLE NOT_A_FORM (K1 LONG, K2 LONG, PRIMARY KEY (K1, K2));
)";

class AdoUtilsTest : public test::ScriptedDbTest {
protected:
    void SetUp() override {
        openContext(kSchema);
        ASSERT_FALSE(HasFatalFailure());
    }
};

TEST_F(AdoUtilsTest, CreationBuildsConnectionStringAndCopiesItToTheGlobal) {
    // A stale value shows that construction overwrites the global, not that it happened to be
    // right already.
    gConnectionString = "stale";
    clsMyAdoUtils u;
    const QString expected = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + gParam().MDBFile() +
                             ";Persist Security Info=False";
    EXPECT_EQ(u.ConnectionString, expected);
    EXPECT_EQ(gConnectionString, expected);
    EXPECT_EQ(db::dataSourceOf(u.ConnectionString), gParam().MDBFile());
}

TEST_F(AdoUtilsTest, ResetMDBFileWithEmptyPathUsesTheContextsFileAndLeavesTheGlobalAlone) {
    const QString other = dir.file("Data/Forecast.db");
    // A table that exists in one file only tells which file the catalog is reading.
    test::makeScriptedDb(other, "CREATE TABLE ONLY_IN_FORECAST (X LONG);");
    clsMyAdoUtils u;
    u.Conn();
    const QString original = gConnectionString;

    // ResetMDBFile gets a named variable because it can write to it: a filled path comes back
    // unchanged, an empty one comes back holding the context's file.
    QString path = other;
    u.CloseConn();
    u.ResetMDBFile(path);
    EXPECT_EQ(path, other);
    EXPECT_EQ(db::dataSourceOf(u.ConnectionString), other);
    // The reset is local to this object. Code that reads gConnectionString still gets the
    // context's file, so the two can name different databases.
    EXPECT_EQ(gConnectionString, original);
    EXPECT_TRUE(u.cat().hasTable("ONLY_IN_FORECAST"));

    // Reset without a close first: the next read opens the new file.
    QString empty;
    u.ResetMDBFile(empty);
    EXPECT_EQ(empty, gParam().MDBFile());
    EXPECT_EQ(u.ConnectionString, original);
    EXPECT_FALSE(u.cat().hasTable("ONLY_IN_FORECAST"));
    EXPECT_TRUE(u.cat().hasTable("OVM_LEAS"));
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(AdoUtilsTest, ConnOpensOnDemandAndAfterCloseConn) {
    clsMyAdoUtils u;
    u.CloseConn();   // never opened: nothing happens
    db::Connection& c = u.Conn();
    EXPECT_TRUE(c.isOpen());
    u.CloseConn();
    // The reference was taken before the close, so the Connection object has to outlive CloseConn;
    // only its state changes.
    EXPECT_FALSE(c.isOpen());
    u.CloseConn();
    db::Connection& again = u.Conn();
    EXPECT_TRUE(again.isOpen());
    // A reference taken earlier stays valid and names the open connection.
    EXPECT_EQ(&c, &again);
    EXPECT_EQ(again.scalar("SELECT COUNT(*) FROM OVM_LEAS").toLong(), 3);

    u.OpenConn();   // reopening an open connection leaves one open connection
    EXPECT_TRUE(u.Conn().isOpen());
    EXPECT_TRUE(MsgBoxScript::shown().empty());
    // The working database keeps a write-ahead log, with full syncs: a commit
    // syncs once and is durable when it returns.
    EXPECT_EQ(u.Conn().scalar("PRAGMA journal_mode").toString(), "wal");
    // SQLite reports this setting as a number: 0 is off, 1 is normal, 2 is full.
    EXPECT_EQ(u.Conn().scalar("PRAGMA synchronous").toLong(), 2);
}

TEST_F(AdoUtilsTest, OpenFailureIsReportedAndIgnoreLeavesTheConnectionUnopened) {
    clsMyAdoUtils u;
    // The text can still be replaced here because nothing is opened until Conn() is called. A
    // missing file has to be an error, not a new empty database.
    u.ConnectionString = test::connectionStringFor(dir.file("Data/missing.db"));
    MsgBoxScript::push(Answer::Ignore);
    // Conn() returns a reference even when opening failed and the user chose Ignore, so a caller
    // that goes on must look at isOpen().
    db::Connection& c = u.Conn();
    EXPECT_FALSE(c.isOpen());
    const QString text = onlyExceptionText();
    EXPECT_TRUE(text.contains("Source: clsMyAdoUtils\r\nProcedure: OpenConn")) << text.toStdString();
}

TEST_F(AdoUtilsTest, FieldDataTypeKinds) {
    clsMyAdoUtils u;
    struct Case { const char* table; const char* field; const char* kind; };
    const Case cases[] = {
        {"", "NAME", "NA"},           {"KINDS", "", "NA"},
        {"KINDS", "NAME", "STRING"},  {"KINDS", "NOTE", "STRING"},
        {"KINDS", "AMOUNT", "NUMBER"}, {"KINDS", "PRICE", "NUMBER"},
        {"KINDS", "ID", "NUMBER"},    {"KINDS", "WHEN_DONE", "DATE"},
        {"KINDS", "FLAG", "OTHER"},
    };
    // The kind follows the declared column type, not the stored value: AMOUNT is NUMBER although
    // its first row holds NULL. LONG, DOUBLE and NUMERIC share one kind, and YESNO falls through
    // to OTHER.
    for (const Case& c : cases)
        EXPECT_EQ(u.getFieldDataType(c.table, c.field), c.kind) << c.table << "." << c.field;
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(AdoUtilsTest, FieldDataTypeOfUnknownColumnIsReportedAndIgnoreGivesEmptyText) {
    clsMyAdoUtils u;
    MsgBoxScript::push(Answer::Ignore);
    // After Ignore an unknown column gives empty text and not "NA", so the two results stay
    // distinct.
    EXPECT_EQ(u.getFieldDataType("KINDS", "NO_SUCH"), "");
    EXPECT_TRUE(onlyExceptionText().contains("Procedure: getFieldDataType"));
}

TEST_F(AdoUtilsTest, FieldDataTypeNewIsNAForNullAndTheKindOtherwise) {
    clsMyAdoUtils u;
    auto rs = u.getNewRecordSet();
    rs->open("SELECT ID, NAME, AMOUNT FROM KINDS ORDER BY ID", u.Conn());
    // This variant looks at the current row's value first. Row 1 has a NULL AMOUNT and gives "NA";
    // row 2 holds 5, and the same field gives "NUMBER".
    EXPECT_EQ(u.getFieldDataTypeNew(rs->field("AMOUNT")), "NA");
    EXPECT_EQ(u.getFieldDataTypeNew(rs->field("NAME")), "STRING");
    rs->moveNext();
    EXPECT_EQ(u.getFieldDataTypeNew(rs->field("AMOUNT")), "NUMBER");

    // A field whose value cannot be read: reported, Ignore gives "NA".
    rs->moveNext();
    // Two rows and two moves: the cursor is now past the last row, so the field has no value to
    // read.
    ASSERT_TRUE(rs->EOF());
    MsgBoxScript::push(Answer::Ignore);
    // The result equals the one for NULL; only the message tells a failed read from an empty
    // value.
    EXPECT_EQ(u.getFieldDataTypeNew(rs->field("AMOUNT")), "NA");
    EXPECT_TRUE(onlyExceptionText().contains("Procedure: getFieldDataTypeNew"));
}

TEST_F(AdoUtilsTest, NewRecordSetCarriesTheUtilitysSettingsAndIsUnopened) {
    clsMyAdoUtils u;
    auto rs = u.getNewRecordSet();
    EXPECT_FALSE(rs->isOpen());
    EXPECT_EQ(rs->cursorType, db::CursorType::Dynamic);
    EXPECT_EQ(rs->cursorLocation, db::CursorLocation::Client);
    EXPECT_EQ(rs->pageSize, 1);
    EXPECT_EQ(rs->lockType, db::LockType::Pessimistic);
}

TEST_F(AdoUtilsTest, TablesFieldsAndKeys) {
    clsMyAdoUtils u;
    EXPECT_EQ(u.getTables().toStringList(), QStringList({"OVM_LEAS", "KINDS", "NOT_A_FORM"}));
    EXPECT_EQ(u.getFields("OVM_LEAS").toStringList(),
              QStringList({"COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_DISTRICT_NAME"}));
    // Keys come from the table metadata, not the database's own key.
    EXPECT_EQ(u.getPKFields("NOT_A_FORM").Count(), 0);
}

TEST_F(AdoUtilsTest, DlookupReturnsTheColumnNamedAfterTheQueryWord) {
    clsMyAdoUtils u;
    // The word after "distinct" names the column to read back. Two rows match district 11, and
    // distinct folds them into one.
    EXPECT_EQ(u.Dlookup("distinct SCHOOL_DISTRICT_NAME", "OVM_LEAS", "SCHOOL_DISTRICT_ID =11")
                  .toString(),
              "Birch Elementary");
    EXPECT_EQ(u.Dlookup("distinct SCHOOL_DISTRICT_NAME", "OVM_LEAS", "SCHOOL_DISTRICT_ID = ?",
                        {Variant(10)})
                  .toString(),
              "Alder Union");
    // A value that would break out of a spliced where text is only a value here.
    try {
        // Spliced between quotes, this text would make the condition true for all three rows.
        // Bound to the placeholder it is compared as one name and matches none.
        u.Dlookup("distinct SCHOOL_DISTRICT_NAME", "OVM_LEAS", "SCHOOL_DISTRICT_NAME = ?",
                  {Variant("x' OR '1'='1")});
        // Without this line a call that returned normally would let the test pass.
        ADD_FAILURE() << "no row should match";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::NoCurrentRecord);
    }
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(AdoUtilsTest, DlookupRefusesNamesThatAreNotIdentifiers) {
    clsMyAdoUtils u;
    // Only "distinct", a single blank and one identifier are accepted. These break that with a
    // second statement, a missing query word and a doubled blank.
    const char* badFields[] = {"distinct NAME; DROP TABLE KINDS", "NAME", "distinct  NAME"};
    for (const char* f : badFields) {
        // Drops the box of the previous round, so the size check below counts this call alone.
        MsgBoxScript::clear();
        MsgBoxScript::push(Answer::Ignore);
        EXPECT_TRUE(u.Dlookup(f, "KINDS", "ID = 1").isEmpty()) << f;
        EXPECT_EQ(MsgBoxScript::shown().size(), 1u) << f;
    }
    MsgBoxScript::clear();
    MsgBoxScript::push(Answer::Ignore);
    // This would be valid SQL with a true condition, so only the check of the table name can
    // refuse it.
    EXPECT_TRUE(u.Dlookup("distinct NAME", "KINDS k, OVM_LEAS", "1 = 1").isEmpty());
    EXPECT_TRUE(onlyExceptionText().contains("Invalid table name"));
    // Both rows are still there, so the DROP in the first bad field never ran.
    EXPECT_EQ(u.Conn().scalar("SELECT COUNT(*) FROM KINDS").toLong(), 2);

    EXPECT_TRUE(isProgramIdentifier("SCHOOL_DISTRICT_NAME"));
    EXPECT_TRUE(isProgramIdentifier("_x1"));
    EXPECT_FALSE(isProgramIdentifier(""));
    EXPECT_FALSE(isProgramIdentifier("1abc"));
    EXPECT_FALSE(isProgramIdentifier("A B"));
    EXPECT_FALSE(isProgramIdentifier("A\"B"));
}

TEST_F(AdoUtilsTest, GlobalInstance) {
    // Needs a process in which no earlier test left an instance behind. gAdoUtil() does not create
    // one on demand: it throws until createGlobalAdoUtil() has run, and the instance is gone again
    // after destroyGlobalAdoUtil().
    ASSERT_FALSE(hasGlobalAdoUtil());
    try {
        gAdoUtil();
        ADD_FAILURE() << "expected error 424";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::ObjectRequired);
    }
    createGlobalAdoUtil();
    ASSERT_TRUE(hasGlobalAdoUtil());
    EXPECT_EQ(gConnectionString, gAdoUtil().ConnectionString);
    EXPECT_TRUE(gAdoUtil().Conn().isOpen());
    destroyGlobalAdoUtil();
    EXPECT_FALSE(hasGlobalAdoUtil());
}

}  // namespace
