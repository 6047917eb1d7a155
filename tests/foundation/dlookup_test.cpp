#include "Fixtures.h"
#include "TestSupport.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsDlookup.h"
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

const char* kSchema = R"(
CREATE TABLE PRIOR_YEAR (CDS LONG PRIMARY KEY, LINE_1 DOUBLE, NAME TEXT(50),
                         OPEN_DATE DATETIME, ACTIVE YESNO);
INSERT INTO PRIOR_YEAR VALUES (1, 100, 'a''b', '2003-01-02 00:00:00', -1);
INSERT INTO PRIOR_YEAR VALUES (2, NULL, NULL, NULL, NULL);
CREATE TABLE FORM_A (CDS LONG PRIMARY KEY, LINE_1 DOUBLE);
INSERT INTO FORM_A VALUES (1, 11);
INSERT INTO FORM_A VALUES (2, 22);
)";

class DlookupTest : public test::ScriptedDbTest {
protected:
    void SetUp() override {
        openContext(QString());
        createGlobalAdoUtil();
        conn().executeScript(kSchema);
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    static void setLine(const char* table, int cds, double v) {
        conn().execute(QString("UPDATE %1 SET LINE_1 = ? WHERE CDS = ?").arg(table),
                       {Variant(v), Variant(cds)});
    }
    clsDlookup lk;
};

TEST_F(DlookupTest, RowsAreReadOnceAndKeptUntilCurrentTableIsAssigned) {
    lk.CurrentTable("FORM_A");
    EXPECT_EQ(lk.Dlookup("LINE_1", "PRIOR_YEAR", "CDS = 1").toDouble(), 100);
    setLine("PRIOR_YEAR", 1, 200);
    EXPECT_EQ(lk.Dlookup("LINE_1", "PRIOR_YEAR", "CDS = 1").toDouble(), 100);
    // The same key serves DlookupNz, and keys compare without letter case.
    EXPECT_EQ(lk.DlookupNz("LINE_1", "prior_year", "cds = 1").toDouble(), 100);
    EXPECT_EQ(lk.cacheSize(), 1);

    lk.CurrentTable("FORM_A");   // the same name again still empties the cache
    EXPECT_EQ(lk.cacheSize(), 0);
    EXPECT_EQ(lk.Dlookup("LINE_1", "PRIOR_YEAR", "CDS = 1").toDouble(), 200);
}

TEST_F(DlookupTest, EmptyResultsAndUnknownFields) {
    lk.CurrentTable("FORM_A");
    EXPECT_TRUE(lk.Dlookup("LINE_1", "PRIOR_YEAR", "CDS = 3").isEmpty());
    EXPECT_TRUE(lk.DlookupNz("LINE_1", "PRIOR_YEAR", "CDS = 3").isEmpty());
    conn().execute("INSERT INTO PRIOR_YEAR (CDS, LINE_1) VALUES (3, 300)");
    EXPECT_TRUE(lk.Dlookup("LINE_1", "PRIOR_YEAR", "CDS = 3").isEmpty());   // cached as empty
    lk.CurrentTable("FORM_A");
    EXPECT_EQ(lk.Dlookup("LINE_1", "PRIOR_YEAR", "CDS = 3").toDouble(), 300);

    // An unknown field fails on the first read of a key (nothing cached) ...
    EXPECT_THROW(lk.Dlookup("NO_SUCH", "PRIOR_YEAR", "CDS = 1"), VbError);
    EXPECT_EQ(lk.cacheSize(), 1);
    // ... and gives the empty value from a cached entry.
    lk.Dlookup("LINE_1", "PRIOR_YEAR", "CDS = 1");
    EXPECT_TRUE(lk.Dlookup("NO_SUCH", "PRIOR_YEAR", "CDS = 1").isEmpty());
    // A statement the database refuses reaches the caller.
    EXPECT_THROW(lk.Dlookup("LINE_1", "PRIOR_YEAR", "NO_SUCH_COL = 1"), VbError);
    EXPECT_THROW(lk.Dlookup("LINE_1", "PRIOR_YEAR x, FORM_A", "1 = 1"), VbError);
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(DlookupTest, DlookupNzWritesLiterals) {
    lk.CurrentTable("FORM_A");
    struct Case { const char* field; int cds; Variant expected; };
    const Case cases[] = {
        {"LINE_1", 1, Variant(100.0)},
        {"LINE_1", 2, Variant(std::int16_t(0))},
        {"NAME", 1, Variant("'a''b'")},
        {"NAME", 2, Variant("''")},
        {"OPEN_DATE", 1, Variant("#1/2/2003#")},
        {"OPEN_DATE", 2, Variant("##")},
        {"ACTIVE", 1, Variant("True")},
    };
    for (const Case& c : cases) {
        const Variant v = lk.DlookupNz(c.field, "PRIOR_YEAR", QString("CDS = %1").arg(c.cds));
        EXPECT_EQ(vb::str(v), vb::str(c.expected)) << c.field << " " << c.cds;
        EXPECT_EQ(v.isString(), c.expected.isString()) << c.field << " " << c.cds;
    }
    EXPECT_TRUE(MsgBoxScript::shown().empty());

    // A Null of another kind cannot be written as text: reported, Ignore gives Empty.
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_TRUE(lk.DlookupNz("ACTIVE", "PRIOR_YEAR", "CDS = 2").isEmpty());
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(MsgBoxScript::shown()[0].text.contains("Source: clsDlookup\r\nProcedure: nzType"));
}

TEST_F(DlookupTest, CurrentTableAnswersFromTheRowsBeingEdited) {
    lk.CurrentTable("FORM_A");
    // No row set handed over yet: the lookup cannot answer.
    try {
        lk.Dlookup("LINE_1", "FORM_A", "CDS = 1");
        ADD_FAILURE() << "expected a failure";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::ObjectClosed);
    }

    db::Recordset editing;
    editing.open("SELECT * FROM FORM_A ORDER BY CDS", conn());
    editing.disconnect();
    lk.CurrentRecordset(&editing);
    editing.moveNext();
    editing.setValue("LINE_1", Variant(99.0));   // an unsaved edit
    // The where text plays no part; the current row answers.
    EXPECT_EQ(lk.Dlookup("LINE_1", "FORM_A", "CDS = 1").toDouble(), 99);
    // A name differing in letter case is another table.
    EXPECT_EQ(lk.Dlookup("LINE_1", "form_a", "CDS = 1").toDouble(), 11);

    // DlookupNz on the current table reads the saved rows afresh; a blank
    // where text reads the first row of the whole table.
    EXPECT_EQ(lk.DlookupNz("LINE_1", "FORM_A", "CDS = 2").toDouble(), 22);
    setLine("FORM_A", 2, 23);
    EXPECT_EQ(lk.DlookupNz("LINE_1", "FORM_A", "CDS = 2").toDouble(), 23);
    EXPECT_EQ(lk.DlookupNz("LINE_1", "FORM_A", "   ").toDouble(), 11);
    EXPECT_TRUE(lk.DlookupNz("LINE_1", "FORM_A", "CDS = 9").isEmpty());

    db::Recordset none;
    none.open("SELECT * FROM FORM_A WHERE CDS = 0", conn());
    lk.CurrentRecordset(&none);
    EXPECT_TRUE(lk.Dlookup("LINE_1", "FORM_A", "").isEmpty());

    // Assigning the table forgets the set handed over.
    lk.CurrentTable("FORM_A");
    EXPECT_THROW(lk.Dlookup("LINE_1", "FORM_A", ""), VbError);
}

}  // namespace
