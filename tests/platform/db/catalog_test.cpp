/*
 * Checks how declared column types become ADO type codes and how a Catalog describes a database's
 * tables, columns and keys. The type tests are plain tables of input and expected result. The
 * others share a fixture that builds a fresh SQLite file for each test and reads it through a
 * Catalog on the open connection. Names are looked up in varying case but must come back as
 * stored.
 */
#include "TestSupport.h"
#include "platform/db/Catalog.h"
#include "platform/db/TypeMap.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pd;
using namespace pd::db;

TEST(DbTypeMap, JetTypeNamesMapToAdoCodes) {
    struct Case { const char* decl; int type; int size; };
    // Case, inner spaces and trailing clauses do not matter: "text ( 8 ) not null collate nocase"
    // still gives 8. Text without a length gets 255. Names outside the usual ones go by what they
    // contain: "UNSIGNED BIG INT" counts as an integer, "NVARYINGCHARACTERS" as text.
    const Case cases[] = {
        {"SHORT", adType::SmallInt, 0},
        {"LONG", adType::Integer, 0},
        {"long not null", adType::Integer, 0},
        {"COUNTER", adType::Integer, 0},
        {"AUTOINCREMENT", adType::Integer, 0},
        {"INTEGER", adType::Integer, 0},
        {"INT", adType::Integer, 0},
        {"SINGLE", adType::Single, 0},
        {"DOUBLE", adType::Double, 0},
        {"REAL", adType::Double, 0},
        {"FLOAT", adType::Double, 0},
        {"CURRENCY DEFAULT 0", adType::Currency, 0},
        {"DATETIME", adType::Date, 0},
        {"DATE", adType::Date, 0},
        {"YESNO", adType::Boolean, 0},
        {"BIT", adType::Boolean, 0},
        {"BOOLEAN", adType::Boolean, 0},
        {"DECIMAL(18,4)", adType::Numeric, 0},
        {"NUMERIC", adType::Numeric, 0},
        {"BYTE", adType::UnsignedTinyInt, 0},
        {"TEXT(50) COLLATE NOCASE", adType::VarWChar, 50},
        {"text ( 8 ) not null collate nocase", adType::VarWChar, 8},
        {"VARCHAR(12)", adType::VarWChar, 12},
        {"CHAR(2)", adType::VarWChar, 2},
        {"TEXT", adType::VarWChar, 255},
        {"TEXT COLLATE NOCASE", adType::VarWChar, 255},
        {"MEMO", adType::LongVarWChar, 536870910},
        {"LONGTEXT", adType::LongVarWChar, 536870910},
        {"BINARY(16)", adType::Binary, 16},
        {"BLOB", adType::LongVarBinary, 0},
        {"", adType::LongVarBinary, 0},
        {"UNSIGNED BIG INT", adType::Integer, 0},
        {"NVARYINGCHARACTERS", adType::VarWChar, 255},
    };
    for (const Case& k : cases) {
        const ColumnType t = columnTypeFromDecl(k.decl);
        EXPECT_EQ(t.adoType, k.type) << k.decl;
        EXPECT_EQ(t.definedSize, k.size) << k.decl;
    }
}

TEST(DbTypeMap, KindsOfTypeCodes) {
    for (int t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131}) EXPECT_EQ(typeKind(t), "NUMBER") << t;
    for (int t : {7, 133, 134, 135}) EXPECT_EQ(typeKind(t), "DATE") << t;
    for (int t : {129, 130, 200, 201, 202, 203}) EXPECT_EQ(typeKind(t), "STRING") << t;
    // Code 11, which a YESNO column gets, is not a number here, and codes of no listed kind such
    // as 0 also end as OTHER.
    for (int t : {11, 72, 128, 204, 205, 0, 8}) EXPECT_EQ(typeKind(t), "OTHER") << t;
}

namespace {

// Members are destroyed in reverse order, so the connection goes before the folder that holds its
// file.
struct CatalogDb : ::testing::Test {
    test::TempDir dir;
    Connection conn;
    void SetUp() override {
        const QString path = dir.file("c.db");
        // SQLite takes a file of zero bytes as an empty database, so creating it is enough before
        // the open.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        conn.open(test::connectionStringFor(path));
        // The script sets orders apart: ZEBRA comes before ALPHA, the key of OVM_LEAS names its
        // columns in another order than the table, and ADDED_LATER joins after the view exists.
        conn.executeScript(
            "CREATE TABLE ZEBRA (Z LONG);"
            "CREATE TABLE OVM_LEAS (FISCAL_YEAR TEXT(9) COLLATE NOCASE NOT NULL, "
            "  SCHOOL_DISTRICT_ID TEXT(7) COLLATE NOCASE NOT NULL, NAME TEXT(60) COLLATE NOCASE, "
            "  ADA DOUBLE, AMOUNT CURRENCY, OPENED DATETIME, ACTIVE YESNO, "
            "  PRIMARY KEY (SCHOOL_DISTRICT_ID, FISCAL_YEAR));"
            "CREATE TABLE ALPHA (ID COUNTER PRIMARY KEY, NOTE MEMO);"
            "CREATE VIEW V_LEAS AS SELECT * FROM OVM_LEAS;"
            "ALTER TABLE OVM_LEAS ADD COLUMN ADDED_LATER SHORT;");
    }
};

}  // namespace

TEST_F(CatalogDb, TablesInCreationOrderWithoutViews) {
    Catalog cat(&conn);
    EXPECT_EQ(cat.tables(), QStringList({"ZEBRA", "OVM_LEAS", "ALPHA"}));
    EXPECT_TRUE(cat.hasTable("ovm_leas"));
    EXPECT_FALSE(cat.hasTable("V_LEAS"));
    EXPECT_FALSE(cat.hasTable("sqlite_master"));
    EXPECT_FALSE(cat.hasTable(""));
    EXPECT_EQ(cat.storedName("ovm_leas"), "OVM_LEAS");
    EXPECT_EQ(cat.storedName("V_LEAS"), "");
}

TEST_F(CatalogDb, ColumnsInStoredOrderWithTypes) {
    Catalog cat(&conn);
    const auto cols = cat.columns("Ovm_Leas");
    // Seven columns from CREATE TABLE and the one added by ALTER TABLE, which must come last.
    ASSERT_EQ(cols.size(), 8u);
    const char* names[] = {"FISCAL_YEAR", "SCHOOL_DISTRICT_ID", "NAME", "ADA", "AMOUNT", "OPENED", "ACTIVE",
                           "ADDED_LATER"};
    const int types[] = {202, 202, 202, 5, 6, 7, 11, 2};
    const int sizes[] = {9, 7, 60, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].name, names[i]);
        EXPECT_EQ(cols[i].ordinal, static_cast<int>(i) + 1);
        EXPECT_EQ(cols[i].type, types[i]) << names[i];
        EXPECT_EQ(cols[i].definedSize, sizes[i]) << names[i];
    }
    EXPECT_FALSE(cols[0].nullable);
    EXPECT_TRUE(cols[2].nullable);
    // The declared type keeps its length but not the COLLATE clause.
    EXPECT_EQ(cols[2].declaredType, "TEXT(60)");
    // An unknown table gives an empty list here, while asking for a single column of one throws,
    // as the end of the test shows.
    EXPECT_TRUE(cat.columns("NO_SUCH_TABLE").empty());

    const ColumnInfo id = cat.column("alpha", "id");
    EXPECT_EQ(id.type, adType::Integer);
    EXPECT_TRUE(id.autoIncrement);
    EXPECT_EQ(cat.column("ALPHA", "NOTE").type, adType::LongVarWChar);
    // Caught by hand because the error number matters too; FAIL covers the case where nothing is
    // thrown.
    try {
        cat.column("ALPHA", "NOPE");
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::ItemNotFound);
    }
    EXPECT_THROW(cat.column("NOPE", "ID"), VbError);
}

TEST_F(CatalogDb, PrimaryKeyInKeyOrder) {
    Catalog cat(&conn);
    EXPECT_EQ(cat.primaryKey("OVM_LEAS"), QStringList({"SCHOOL_DISTRICT_ID", "FISCAL_YEAR"}));
    EXPECT_EQ(cat.primaryKey("alpha"), QStringList({"ID"}));
    EXPECT_TRUE(cat.primaryKey("ZEBRA").isEmpty());
    EXPECT_TRUE(cat.primaryKey("NONE").isEmpty());
}

TEST_F(CatalogDb, RowKeyIsThePrimaryKeyElseTheTightestUniqueIndexOverColumns) {
    // Taxes has no primary key. Taxes_Key wins with three columns against the four of Taxes_Wide,
    // and its own order D, C, KIND is kept. The shorter ones do not qualify: one covers only rows
    // with KIND 9, one contains an expression, one is not unique.
    conn.executeScript(
        "CREATE TABLE Taxes (C LONG, D LONG, KIND SHORT, AMOUNT DOUBLE);"
        "CREATE UNIQUE INDEX Taxes_Wide ON Taxes (C, D, KIND, AMOUNT);"
        "CREATE UNIQUE INDEX Taxes_Key ON Taxes (D, C, KIND);"
        "CREATE UNIQUE INDEX Taxes_Partial ON Taxes (C) WHERE KIND = 9;"
        "CREATE UNIQUE INDEX Taxes_Expression ON Taxes (C, lower(KIND));"
        "CREATE INDEX Taxes_Plain ON Taxes (D);"
        "CREATE TABLE Indexed (C LONG, D LONG);"
        "CREATE INDEX Indexed_D ON Indexed (D);");
    Catalog cat(&conn);
    EXPECT_EQ(cat.rowKey("OVM_LEAS"), QStringList({"SCHOOL_DISTRICT_ID", "FISCAL_YEAR"}));
    EXPECT_EQ(cat.rowKey("taxes"), QStringList({"D", "C", "KIND"}));
    EXPECT_TRUE(cat.rowKey("Indexed").isEmpty());
    EXPECT_TRUE(cat.rowKey("NO_SUCH_TABLE").isEmpty());
}

TEST_F(CatalogDb, NeedsAnOpenConnection) {
    Catalog none;
    EXPECT_THROW(none.tables(), VbError);
    Catalog cat(&conn);
    // The catalog was made while the connection was open; closing it afterwards must still be
    // noticed at the next call.
    conn.close();
    EXPECT_THROW(cat.tables(), VbError);
}
