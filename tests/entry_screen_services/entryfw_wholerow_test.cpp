// The whole-row write of a wide form row: insert of a new row with its keys,
// update of every column (Null included) of the stored row found by the
// context's keys, rows of other keys untouched, and a failure that leaves the
// caller's transaction to roll everything back.
#include "entryfw_fixture.h"

#include "entry_screen_services/SplitAndUpdateTable.h"
#include "platform/runtime/VbError.h"

using namespace pd;

namespace {

class WholeRowTest : public entryfw::DbTest {
protected:
    void SetUp() override {
        entryfw::DbTest::SetUp();
        // Wider than one of the old 30-column slices.
        QString cols;
        for (int i = 1; i <= 70; ++i) cols += QStringLiteral(", C%1 DOUBLE").arg(i);
        exec("CREATE TABLE WIDE (COUNTY_ID LONG NOT NULL, SCHOOL_DISTRICT_ID LONG NOT NULL, PERIOD_ID LONG NOT NULL,"
             " FISCAL_YEAR LONG NOT NULL, SCHOOL_ID LONG NOT NULL DEFAULT 0" + cols +
             ", CERT_KEY LONG, PRIMARY KEY (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID))");
        ctx.CountyID = 99;
        ctx.DistrictID = 99201;
        ctx.ReportYear = 2002;
        ctx.ReportPeriod = 2;
        ctx.SchoolId = 7;
    }
    std::unique_ptr<db::Recordset> windowRow() {
        auto rs = read("SELECT * FROM WIDE WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2 "
                       "AND FISCAL_YEAR = 2002 AND SCHOOL_ID = 7");
        if (rs->EOF()) {
            rs->addNew();
            rs->setValue("COUNTY_ID", Variant(99));
            rs->setValue("SCHOOL_DISTRICT_ID", Variant(99201));
            rs->setValue("PERIOD_ID", Variant(2));
            rs->setValue("FISCAL_YEAR", Variant(2002));
            rs->setValue("SCHOOL_ID", Variant(7));
        }
        return rs;
    }
    void write(db::Recordset& rs) {
        db::Transaction t(conn());
        SplitAndUpdateTable(conn(), "WIDE", rs, ctx);
        t.commit();
    }
    static Variant stored(const QString& column, int school = 7) {
        return scalar("SELECT " + column + " FROM WIDE WHERE SCHOOL_ID = ?", {Variant(school)});
    }
    clsGlobalParam ctx;
};

TEST_F(WholeRowTest, InsertsThenUpdatesEveryColumnOfTheRowFoundByTheContextKeys) {
    // Another school's row must stay as it is.
    exec("INSERT INTO WIDE (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID, C1, C70) "
         "VALUES (99, 99201, 2, 2002, 8, 5, 6)");
    auto rs = windowRow();
    for (int i = 1; i <= 70; ++i) rs->setValue(QStringLiteral("C%1").arg(i), Variant(double(i) + 0.5));
    rs->setValue("CERT_KEY", Variant(1234));
    rs->update();
    write(*rs);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM WIDE WHERE SCHOOL_ID = 7").toLong(), 1);
    EXPECT_DOUBLE_EQ(stored("C1").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(stored("C31").toDouble(), 31.5);
    EXPECT_DOUBLE_EQ(stored("C70").toDouble(), 70.5);
    EXPECT_EQ(stored("CERT_KEY").toLong(), 1234);

    // The stored row again: a value changed, one set to Null, the rest as it was.
    auto again = windowRow();
    again->setValue("C2", Variant(9.25));
    again->setValue("C69", Variant::null());
    again->update();
    write(*again);
    EXPECT_DOUBLE_EQ(stored("C2").toDouble(), 9.25);
    EXPECT_TRUE(stored("C69").isNull());
    EXPECT_DOUBLE_EQ(stored("C70").toDouble(), 70.5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM WIDE").toLong(), 2);
    EXPECT_DOUBLE_EQ(stored("C1", 8).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(stored("C70", 8).toDouble(), 6.0);
}

TEST_F(WholeRowTest, AFailedWriteStoresNothingOfTheTransaction) {
    auto rs = windowRow();
    rs->setValue("C1", Variant(1.0));
    rs->update();
    {
        db::Transaction t(conn());
        exec("INSERT INTO WIDE (COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID) VALUES (1, 2, 2, 2002, 0)");
        EXPECT_THROW(SplitAndUpdateTable(conn(), "WIDE; DROP TABLE WIDE", *rs, ctx), VbError);
        exec("DROP TABLE WIDE");
        exec("CREATE TABLE WIDE (COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, PERIOD_ID LONG, FISCAL_YEAR LONG)");
        EXPECT_THROW(SplitAndUpdateTable(conn(), "WIDE", *rs, ctx), VbError);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM WIDE").toLong(), 0);
    EXPECT_TRUE(scalar("SELECT C70 FROM WIDE").isEmpty());
}

}  // namespace
