// The watch of the forms' rows itself: each kind of write it must name (a
// form's row, a child row, a status row, a DELETE without WHERE, a status
// write by a path's own statements inside a change, a write inside a change
// to another form's rows or to another LEA's) is planted and must be
// named, while the writes it must let be (the service's own, the path's rows
// inside a change, the test's fixtures, the forms the catalog declares to
// keep no status row) are planted beside them.
#include "FormWriteWatch.h"
#include "TestSupport.h"

#include "entry_screen_services/FormChange.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

using namespace pd;

namespace {

class FormWriteWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        gParam().BasePath = dir.path();
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        (void)test::takeStrayFormWrites();
    }
    void TearDown() override {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    // The tables named since the last call.
    static QStringList strayTables() {
        QStringList tables;
        for (const QString& stray : test::takeStrayFormWrites()) tables << stray.section(QLatin1Char(' '), 0, 0);
        return tables;
    }
    // The statement as the program's code would run it, undone after.
    static QStringList strayOf(const QString& sql) {
        {
            db::Transaction undone(conn());
            const test::ProgramWrites program;
            conn().execute(sql);
        }
        return strayTables();
    }
    static clsGlobalParam districtForm() {
        clsGlobalParam ctx;
        ctx.FormNo = 21;
        ctx.CountyID = 99;
        ctx.DistrictID = 99101;
        ctx.SchoolId = 0;
        ctx.ReportYear = 2002;
        ctx.ReportPeriod = 1;
        return ctx;
    }
    test::TempDir dir;
};

TEST_F(FormWriteWatchTest, EveryKindOfWriteOutsideTheServiceIsNamedButTheFormsWithoutAStatusRow) {
    for (const char* table : {"ATT_SD", "INFANTFUNDINGALLOCATION", "AECOE", "LEA_FORMS_STATUS"})
        ASSERT_GT(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLong(), 0) << table;
    const struct {
        const char* what;
        const char* sql;
        const char* named;   // nullptr: let be
    } cases[] = {
        {"a form's row", "UPDATE ATT_SD SET CERT_KEY = CERT_KEY", "ATT_SD"},
        {"a form's new row", "INSERT INTO SeCostPool (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                             "SelpaLocation, LicenseNumber) VALUES (99, 99101, 0, 2002, 3, 'x', 'y')",
         "SECOSTPOOL"},
        {"a child row", "UPDATE InfantFundingAllocation SET CERT_KEY = CERT_KEY", "INFANTFUNDINGALLOCATION"},
        {"a child row of the county office", "DELETE FROM AeCoe WHERE COUNTY_ID = 99", "AECOE"},
        {"a status row", "UPDATE LEA_FORMS_STATUS SET NUM_ERROR = NUM_ERROR", "LEA_FORMS_STATUS"},
        {"a DELETE without WHERE", "DELETE FROM ATT_SD", "ATT_SD"},
        {"a DELETE without WHERE of the status rows", "DELETE FROM LEA_FORMS_STATUS", "LEA_FORMS_STATUS"},
        {"a batch worksheet", "INSERT INTO DistMeals (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                              "PERIOD_ID) VALUES (99, 99101, 0, 2002, 1)",
         nullptr},
        {"the AB 602 worksheet", "INSERT INTO AB602 (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                                 "PERIOD_ID) VALUES (99, 99301, 0, 2002, 1)",
         nullptr},
        {"the NPS/LCI estimate", "INSERT INTO SeNpsLciEstimateReport (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                 "FISCAL_YEAR, PERIOD_ID) VALUES (99, 99101, 0, 2002, 1)",
         nullptr},
        {"a table of no form", "UPDATE OVM_LEAS SET COUNTY_ID = COUNTY_ID", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(strayOf(QString::fromLatin1(c.sql)), c.named ? QStringList{c.named} : QStringList{});
    }
    // The DELETE without WHERE deleted the rows all the same.
    conn().execute("DELETE FROM DistMeals");
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM DistMeals").toLong(), 0);

    // The same statement from the test's own code is its fixture.
    {
        db::Transaction undone(conn());
        conn().execute("UPDATE ATT_SD SET CERT_KEY = CERT_KEY");
    }
    EXPECT_TRUE(strayTables().isEmpty());
}

TEST_F(FormWriteWatchTest, TheFormsWithoutAStatusRowAreTheWorksheetsAB602AndTheEstimate) {
    for (const char* table : {"DISTMEALS", "CTYBTS", "FUNDSTR", "GATEPROCESS", "AB602", "SENPSLCIESTIMATEREPORT"}) {
        EXPECT_TRUE(test::formTablesWithoutStatusRow().contains(table)) << table;
        EXPECT_FALSE(test::watchedFormTables().contains(table)) << table;
    }
    for (const char* table : {"LEA_FORMS_STATUS", "ATT_SD", "SECOSTPOOL", "SENPSLCI", "INFANTFUNDING",
                              "INFANTFUNDINGTRANSFER", "ATTCSBGCOEADA", "GATE", "HIGHRISKYOUTH"})
        EXPECT_TRUE(test::watchedFormTables().contains(table)) << table;
}

// Inside a change the path's statements write the form's rows of its LEA,
// and the status row is the service's: a path's own status write is named, before
// and after a change nested in its statements, and the watch hears every
// write again once the change ends.
TEST_F(FormWriteWatchTest, InsideAChangeOnlyTheServiceWritesTheStatusRow) {
    const QString ownStatus = "UPDATE LEA_FORMS_STATUS SET NUM_ERROR = NUM_ERROR";
    const auto change = [](std::function<void(db::Connection&)> write) {
        clsGlobalParam ctx = districtForm();
        FormChange c;
        c.table = "ATT_SD";
        c.writeRows = [&](db::Connection& on) {
            const test::ProgramWrites program;
            write(on);
            return true;
        };
        EXPECT_TRUE(applyFormChange(conn(), ctx, c).stored);
    };
    // The rows and the status row of the change itself.
    change([](db::Connection& on) { on.execute("UPDATE ATT_SD SET CERT_KEY = NULL WHERE SCHOOL_DISTRICT_ID = 99101"); });
    EXPECT_EQ(strayTables(), QStringList{});

    change([&](db::Connection& on) { on.execute(ownStatus); });
    EXPECT_EQ(strayTables(), QStringList{"LEA_FORMS_STATUS"});

    change([&](db::Connection& on) {
        change([](db::Connection& inner) { inner.execute("UPDATE ATT_SD SET CERT_KEY = NULL WHERE SCHOOL_DISTRICT_ID = 99101"); });
        EXPECT_EQ(strayTables(), QStringList{});
        on.execute(ownStatus);
    });
    EXPECT_EQ(strayTables(), QStringList{"LEA_FORMS_STATUS"});

    EXPECT_EQ(strayOf("UPDATE ATT_SD SET CERT_KEY = CERT_KEY"), QStringList{"ATT_SD"});
}

// Inside a change its path writes its form's table and child tables, of the
// LEA the change was given: another form's rows, and its form's rows of
// another district (as they were, or as they are written), are named,
// whatever the kind of statement; its own rows are not.
TEST_F(FormWriteWatchTest, InsideAChangeAPathWritesOnlyItsFormsTablesOfItsLea) {
    for (const char* other : {"SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201",
                              "SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID <> 99201",
                              "SELECT COUNT(*) FROM AeCoe WHERE SCHOOL_DISTRICT_ID = 10991"})
        ASSERT_GT(conn().scalar(other).toLong(), 0) << other;
    const struct {
        const char* what;
        const char* table;      // the change's form
        std::int32_t district;  // and LEA (of county 99)
        const char* sql;
        const char* named;      // nullptr: let be
    } cases[] = {
        {"its own rows", "ATT_SD", 99201, "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 99201", nullptr},
        {"its own new row", "ATT_SD", 99201,
         "CREATE TEMP TABLE r AS SELECT * FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002; "
         "UPDATE r SET PERIOD_ID = 2; INSERT INTO ATT_SD SELECT * FROM r; DROP TABLE r",
         nullptr},
        {"its child table's rows", "ATTCOE", 10991, "UPDATE AeCoe SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 10991",
         nullptr},
        {"another form's new rows", "ATT_SD", 99201,
         "INSERT INTO SeCostPool (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SelpaLocation, "
         "LicenseNumber) VALUES (99, 99201, 0, 2002, 1, 'x', 'y')",
         "SECOSTPOOL"},
        {"another form's child rows", "ATT_SD", 99201, "DELETE FROM AeCoe", "AECOE"},
        {"other districts' rows of its form", "ATT_SD", 99201,
         "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID <> 99201", "ATT_SD"},
        {"every district's rows of its form", "ATT_SD", 99201, "UPDATE ATT_SD SET CERT_KEY = CERT_KEY", "ATT_SD"},
        {"its rows moved to another district", "ATT_SD", 99201,
         "UPDATE ATT_SD SET SCHOOL_DISTRICT_ID = 99299 WHERE SCHOOL_DISTRICT_ID = 99201", "ATT_SD"},
        {"another district's new row", "ATT_SD", 99201,
         "CREATE TEMP TABLE r AS SELECT * FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201; "
         "UPDATE r SET SCHOOL_DISTRICT_ID = 99299; INSERT INTO ATT_SD SELECT * FROM r; DROP TABLE r",
         "ATT_SD"},
        {"another district's rows deleted", "ATT_SD", 99201, "DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID <> 99201",
         "ATT_SD"},
        {"another county's row", "ATT_SD", 99201, "UPDATE ATT_SD SET COUNTY_ID = 98 WHERE SCHOOL_DISTRICT_ID = 99201",
         "ATT_SD"},
        // The county office's GATE form lists the county's charter schools,
        // each under its own district.
        {"a charter school's row of the county", "GATE", 10991,
         "INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, GateParticipation, CERT_KEY) "
         "VALUES (99, 99203, 2002, 2, 9900015, 0, 7)",
         nullptr},
        {"another district's own row of GATE", "GATE", 10991,
         "INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, GateParticipation, CERT_KEY) "
         "VALUES (99, 99203, 2002, 2, 0, 0, 7)",
         "GATE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            db::Transaction undone(conn());
            clsGlobalParam ctx = districtForm();
            ctx.DistrictID = c.district;
            FormChange change;
            change.table = QString::fromLatin1(c.table);
            change.writeRows = [&](db::Connection& on) {
                const test::ProgramWrites program;
                on.executeScript(QString::fromLatin1(c.sql));
                return true;
            };
            EXPECT_TRUE(applyFormChange(conn(), ctx, change).stored);
        }
        EXPECT_EQ(strayTables(), c.named ? QStringList{c.named} : QStringList{});
    }
}

}  // namespace
