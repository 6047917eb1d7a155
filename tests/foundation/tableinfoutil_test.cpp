/*
 * Tests clsTableInfoUtil, which turns a "page:line:column" address into the table name, field name
 * and formula stored in TABLE_INFO. Each test starts with a fresh context built from kSchema, and
 * failures are observed through scripted message boxes. An answer has to be queued before a call
 * that is expected to fail, and the boxes shown are inspected afterwards.
 */
#include "Fixtures.h"
#include "TestSupport.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsTableInfoUtil.h"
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

// Column_No compares with letter case here, so the upper-casing of the address
// is what makes a lower-case letter find its cell.
const char* kSchema = R"(
CREATE TABLE TABLE_INFO (table_name TEXT(64), field_name TEXT(64), Page_No LONG,
                         Line_No DOUBLE, Column_No TEXT(5), CT_Fields MEMO);
INSERT INTO TABLE_INFO VALUES ('ATT_SD_1', 'LINE_63_A', 49, 63, 'A', '[49:61:A]+[49:62:A]');
INSERT INTO TABLE_INFO VALUES ('ATT_SD_1', 'LINE_1_1_B', 49, 1.1, 'B', NULL);
INSERT INTO TABLE_INFO VALUES ('ATT_SD_2', 'FIRST', 50, 2, 'C', 'first');
INSERT INTO TABLE_INFO VALUES ('ATT_SD_2', 'SECOND', 50, 2, 'C', 'second');
)";

class TableInfoUtilTest : public test::ScriptedDbTest {
protected:
    void SetUp() override { openContext(kSchema); }
    // Uses EXPECT because ASSERT can't be used in a function that returns a value. The empty check
    // then keeps front() from being called when no box was shown.
    static QString onlyExceptionText() {
        const auto& shown = MsgBoxScript::shown();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? QString() : shown.front().text;
    }
};

TEST_F(TableInfoUtilTest, AddressesFindTheirCell) {
    clsTableInfoUtil u;
    // All four forms reach row 49, 63, 'A': the column's case is folded, a fourth part is ignored,
    // and spaces around the page and line numbers do no harm.
    const char* sameCell[] = {"49:63:A", "49:63:a", "49:63:A:extra", " 49 : 63 :A"};
    for (const char* address : sameCell) {
        // Declared inside the loop so that a result from the previous address can't satisfy the
        // checks.
        QString table, field;
        u.getTableFieldName(address, table, field);
        EXPECT_EQ(table, "ATT_SD_1") << address;
        EXPECT_EQ(field, "LINE_63_A") << address;
        EXPECT_EQ(u.getCTFormula(address), "[49:61:A]+[49:62:A]") << address;
    }
    QString table, field;
    // Line numbers may have a fraction: 1.1 must match the stored DOUBLE and not be cut down to 1.
    u.getTableFieldName("49:1.1:b", table, field);
    EXPECT_EQ(field, "LINE_1_1_B");
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

// Takes the expected values from the recordset's first row and not from the literals, because the
// insert order doesn't guarantee which row comes first. What matters is that all three methods
// agree.
TEST_F(TableInfoUtilTest, CellWithTwoRowsAnswersFromTheFirst) {
    clsTableInfoUtil u;
    auto rs = u.getTableInfo("50:2:c");
    ASSERT_TRUE(rs->isOpen());
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->fieldCount(), 6);
    const QString firstField = rs->value("field_name").toString();
    const QString firstFormula = rs->value("CT_Fields").toString();

    QString table, field;
    u.getTableFieldName("50:2:C", table, field);
    EXPECT_EQ(field, firstField);
    EXPECT_EQ(u.getCTFormula("50:2:C"), firstFormula);
}

TEST_F(TableInfoUtilTest, FailuresAreReportedAndIgnoreKeepsTheOutputs) {
    clsTableInfoUtil u;
    struct Case { const char* address; const char* procedure; };
    const Case cases[] = {
        {"49:63", "getTableFieldName"},            // fewer than three parts
        {"49:x:A", "getTableFieldName"},           // line not a number
        {"49 OR 1=1:63:A", "getTableFieldName"},   // page not a number
        {"49:64:A", "getTableFieldName"},          // no such cell
    };
    for (const Case& c : cases) {
        // Clearing on each round lets onlyExceptionText insist on exactly one box per address.
        MsgBoxScript::clear();
        MsgBoxScript::push(Answer::Ignore);
        // Non-empty starting values show that a failed lookup leaves the caller's strings alone
        // instead of blanking them.
        QString table = "kept", field = "kept too";
        u.getTableFieldName(c.address, table, field);
        EXPECT_EQ(table, "kept") << c.address;
        EXPECT_EQ(field, "kept too") << c.address;
        const QString text = onlyExceptionText();
        EXPECT_TRUE(text.contains(QString("Source: clsTableInfoUtil\r\nProcedure: ") + c.procedure))
            << c.address << ": " << text.toStdString();
    }

    // A Null formula cannot be read as text.
    MsgBoxScript::clear();
    MsgBoxScript::push(Answer::Ignore);
    // The row itself exists, as LINE_1_1_B, so the failure comes from its formula and not from the
    // search.
    EXPECT_EQ(u.getCTFormula("49:1.1:B"), "");
    EXPECT_TRUE(onlyExceptionText().contains("Procedure: getCTFormula"));

    MsgBoxScript::clear();
    MsgBoxScript::push(Answer::Ignore);
    auto rs = u.getTableInfo("49");
    // Callers get a recordset object even after a failure, so they have to test isOpen() and not
    // the pointer.
    ASSERT_NE(rs, nullptr);
    EXPECT_FALSE(rs->isOpen());
    EXPECT_TRUE(onlyExceptionText().contains("Procedure: getTableInfo"));
}

TEST_F(TableInfoUtilTest, OwnConnectionOnTheContextsFile) {
    clsTableInfoUtil u;
    EXPECT_EQ(db::dataSourceOf(gConnectionString), gParam().MDBFile());
    // A database that cannot be opened is reported.
    gParam().BasePath = dir.file("nowhere");
    // Created after BasePath has changed, so its database path points into a directory that
    // doesn't exist.
    clsTableInfoUtil missing;
    MsgBoxScript::pushMany({Answer::Ignore, Answer::Ignore});
    EXPECT_EQ(missing.getCTFormula("49:63:A"), "");
    EXPECT_EQ(MsgBoxScript::shown().size(), 2u);   // the open, then the lookup
}

}  // namespace
