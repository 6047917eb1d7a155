/*
 * Checks how values pass between variants and database columns of each declared type, in both
 * directions. A fixture builds a fresh one-table database for each test, so IDs can start at 1
 * every time. The tests write through bound parameters, literal SQL or an editable row set, then
 * read back through a row set or a scalar query and compare type and value. Expression columns,
 * which have no declared type, are checked separately.
 */
#include "TestSupport.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pd;
using namespace pd::db;

namespace {

// Members are destroyed in reverse order, so conn goes before the directory that holds its file.
struct StorageDb : ::testing::Test {
    test::TempDir dir;
    Connection conn;
    void SetUp() override {
        const QString path = dir.file("s.db");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        conn.open(test::connectionStringFor(path));
        // The declared names matter: a read picks its variant type from them, so SHORT comes back
        // as Integer and YESNO as Boolean, though SQLite stores both as plain integers.
        conn.executeScript(
            "CREATE TABLE ALLTYPES (ID LONG PRIMARY KEY, B YESNO, I SHORT, L LONG, S SINGLE, D DOUBLE, "
            "  C CURRENCY, DT DATETIME, T TEXT(20) COLLATE NOCASE, M MEMO, Y BYTE, N DECIMAL(18,4))");
    }
};

}  // namespace

TEST_F(StorageDb, EachTypeIsStoredAsAgreedAndReadBackWithItsType) {
    struct Case {
        const char* column;
        Variant value;
        const char* storedAs;   // typeof() || ':' || value
        VarType readType;
    };
    const DateValue when = DateValue::fromDateTime(QDateTime(QDate(2004, 7, 1), QTime(13, 5, 9), Qt::UTC));
    // The Single 0.1f must be stored as 0.1; widened bit for bit to a double it would show as
    // 0.100000001490116. Null and Empty both become NULL, so both read back as Null.
    const Case cases[] = {
        {"B", Variant(true), "integer:-1", VarType::Boolean},
        {"I", Variant(std::int16_t(-12)), "integer:-12", VarType::Integer},
        {"L", Variant(123456), "integer:123456", VarType::Long},
        {"S", Variant(0.1f), "real:0.1", VarType::Single},
        {"D", Variant(2.5), "real:2.5", VarType::Double},
        {"C", Variant(Currency::fromDouble(1234.5678)), "real:1234.5678", VarType::Currency},
        {"DT", Variant(when), "text:2004-07-01 13:05:09", VarType::Date},
        {"T", Variant("Ünïcode 'q'"), "text:Ünïcode 'q'", VarType::String},
        {"M", Variant(QString(1000, 'm')), nullptr, VarType::String},
        {"Y", Variant::byteValue(200), "integer:200", VarType::Byte},
        {"N", Variant::decimal(12.25), "real:12.25", VarType::Decimal},
        {"T", Variant::null(), "null:", VarType::Null},
        {"D", Variant(), "null:", VarType::Null},
    };
    int id = 0;
    for (const Case& k : cases) {
        ++id;
        const QString col = k.column;
        conn.execute("INSERT INTO ALLTYPES (ID, " + col + ") VALUES (?, ?)", {Variant(id), k.value});
        // The 1000-character memo has no expected text and is checked only by the read back.
        if (k.storedAs) {
            // Joining NULL with || gives NULL, so ifnull puts in an empty text and a NULL cell
            // yields "null:".
            EXPECT_EQ(conn.scalar("SELECT typeof(" + col + ") || ':' || ifnull(" + col + ", '') FROM ALLTYPES "
                                  "WHERE ID = ?", {Variant(id)}).toString(),
                      QString::fromUtf8(k.storedAs))
                << k.column;
        }
        Recordset rs;
        rs.open("SELECT " + col + " FROM ALLTYPES WHERE ID = ?", conn, {Variant(id)});
        const Variant back = rs.field(0).value();
        EXPECT_EQ(back.type(), k.readType) << k.column;
        // An Empty value comes back as Null, so only its type is compared.
        if (!k.value.isEmpty()) {
            EXPECT_TRUE(back.sameAs(k.value)) << k.column << " " << vb::strOrEmpty(back).toStdString();
        }
        // scalar converts by the declared type too
        EXPECT_EQ(conn.scalar("SELECT " + col + " FROM ALLTYPES WHERE ID = ?", {Variant(id)}).type(), k.readType)
            << k.column;
    }
}

TEST_F(StorageDb, DatesStoredInOtherFormsAreStillRead) {
    // The three forms are a date without a time, a serial day number and a month-first text.
    // Serial 38169 is 1 July 2004, and the half in 38169.5 is noon.
    conn.executeScript("INSERT INTO ALLTYPES (ID, DT) VALUES (1, '2004-07-01');"
                       "INSERT INTO ALLTYPES (ID, DT) VALUES (2, 38169.5);"
                       "INSERT INTO ALLTYPES (ID, DT) VALUES (3, '7/1/2004');");
    Recordset rs;
    rs.open("SELECT DT FROM ALLTYPES ORDER BY ID", conn);
    EXPECT_EQ(rs.field(0).value().toDate().serial, 38169.0);
    rs.moveNext();
    EXPECT_EQ(rs.field(0).value().toDate().serial, 38169.5);
    rs.moveNext();
    EXPECT_EQ(rs.field(0).value().toDate().serial, 38169.0);
}

TEST_F(StorageDb, ExpressionColumnsFollowTheStoredValue) {
    conn.execute("INSERT INTO ALLTYPES (ID, D, T) VALUES (1, 2.5, 'x')");
    Recordset rs;
    // 5000000000 is beyond the 32-bit limit of 2147483647, so it reads as Double, while ID + 1 = 2
    // fits a Long. The only row has no DT, so max(DT) is NULL.
    rs.open("SELECT ID + 1 AS A, D * 2 AS B, T || 'y' AS C, NULL AS E, 5000000000 AS F, "
            "max(DT) AS G FROM ALLTYPES",
            conn);
    EXPECT_EQ(rs.field("A").value().type(), VarType::Long);
    EXPECT_EQ(rs.field("B").value().type(), VarType::Double);
    EXPECT_EQ(rs.field("C").value().toString(), "xy");
    EXPECT_TRUE(rs.field("E").value().isNull());
    EXPECT_EQ(rs.field("F").value().type(), VarType::Double);
    EXPECT_EQ(rs.field("F").value().toDouble(), 5000000000.0);
    EXPECT_TRUE(rs.field("G").value().isNull());
}

TEST_F(StorageDb, ValuesWrittenThroughASetReadBackTheSame) {
    Recordset rs;
    rs.open("SELECT * FROM ALLTYPES", conn);
    rs.addNew();
    rs["ID"] = Variant(1);
    rs["B"] = Variant(-1);          // converted to the column's type on assignment
    rs["I"] = Variant("42");
    rs["S"] = Variant(0.1);
    rs["C"] = Variant(10.005);
    rs["DT"] = Variant("7/1/2004");
    rs["T"] = Variant(12);
    rs.update();
    // These reads come from the edited set itself; the table is read only by the second set,
    // opened after updateBatch.
    EXPECT_EQ(rs.value("B").type(), VarType::Boolean);
    EXPECT_EQ(rs.value("I").type(), VarType::Integer);
    EXPECT_EQ(rs.value("DT").type(), VarType::Date);
    EXPECT_EQ(rs.value("T").toString(), "12");
    rs.updateBatch();

    Recordset back;
    back.open("SELECT * FROM ALLTYPES", conn);
    for (const char* name : {"ID", "B", "I", "S", "C", "DT", "T"})
        EXPECT_TRUE(back.value(name).sameAs(rs.value(name))) << name;
    // Currency counts ten-thousandths: 10.005 * 10000 = 100050.
    EXPECT_EQ(back.value("C").toCurrency().scaled, 100050);
}
