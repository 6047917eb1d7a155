// The watch of the forms' rows itself: each kind of write it must name (a
// form's row, a child row, a status row, a DELETE without WHERE, a status
// write by a path's own statements inside a change, a write inside a change
// to another form's rows or to another LEA's, school's, period's or year's,
// a pass's row of an LEA it gives no change) is planted and must be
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
// LEA the change was given (its school where the form keeps its rows per
// school), in the change's year and period: another form's rows, and its
// form's rows of another district, school, period or year (as they were, or
// as they are written), are named, whatever the kind of statement; its own
// rows are not.
TEST_F(FormWriteWatchTest, InsideAChangeAPathWritesOnlyItsFormsTablesOfItsLea) {
    for (const char* other : {"SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 1",
                              "SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID <> 99201",
                              "SELECT COUNT(*) FROM AeCoe WHERE SCHOOL_DISTRICT_ID = 10991",
                              "SELECT COUNT(*) FROM ATT_CS_BG_U WHERE SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 9900011 AND "
                              "PERIOD_ID = 2",
                              "SELECT COUNT(*) FROM ATTCOECHCCSE WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 9900021 AND "
                              "PERIOD_ID = 1",
                              "SELECT COUNT(*) FROM AttCsBgCoeAda WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 9900022 AND "
                              "PERIOD_ID = 2"})
        ASSERT_GT(conn().scalar(other).toLong(), 0) << other;
    // A copy of rows of a table (where) with the assignments of set, as one script.
    const auto copied = [](const char* table, const char* where, const char* set) {
        return QStringLiteral("CREATE TEMP TABLE r AS SELECT * FROM %1 WHERE %2; UPDATE r SET %3; INSERT INTO %1 SELECT * FROM r; "
                              "DROP TABLE r")
            .arg(QLatin1String(table), QLatin1String(where), QLatin1String(set));
    };
    const char* const ownAttSd = "SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1";
    const char* const ownBlockGrant = "SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 9900011 AND PERIOD_ID = 2";
    const char* const ownCountyCharter = "SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 9900021 AND PERIOD_ID = 1";
    const struct {
        const char* what;
        const char* table;      // the change's form
        std::int32_t district;  // and LEA (of county 99, fiscal year 2002)
        std::int32_t school;
        std::int32_t period;
        QString sql;
        const char* named;      // nullptr: let be
    } cases[] = {
        {"its own rows", "ATT_SD", 99201, 0, 1, "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 99201", nullptr},
        {"its own rows written again", "ATT_SD", 99201, 0, 1,
         QStringLiteral("CREATE TEMP TABLE r AS SELECT * FROM ATT_SD WHERE %1; DELETE FROM ATT_SD WHERE %1; "
                        "INSERT INTO ATT_SD SELECT * FROM r; DROP TABLE r")
             .arg(QLatin1String(ownAttSd)),
         nullptr},
        {"its child table's rows", "ATTCOE", 10991, 0, 1,
         "UPDATE AeCoe SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 10991", nullptr},
        {"another form's new rows", "ATT_SD", 99201, 0, 1,
         "INSERT INTO SeCostPool (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SelpaLocation, "
         "LicenseNumber) VALUES (99, 99201, 0, 2002, 1, 'x', 'y')",
         "SECOSTPOOL"},
        {"another form's child rows", "ATT_SD", 99201, 0, 1, "DELETE FROM AeCoe", "AECOE"},
        {"other districts' rows of its form", "ATT_SD", 99201, 0, 1,
         "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID <> 99201", "ATT_SD"},
        {"every district's rows of its form", "ATT_SD", 99201, 0, 1, "UPDATE ATT_SD SET CERT_KEY = CERT_KEY", "ATT_SD"},
        {"its rows moved to another district", "ATT_SD", 99201, 0, 1,
         "UPDATE ATT_SD SET SCHOOL_DISTRICT_ID = 99299 WHERE SCHOOL_DISTRICT_ID = 99201", "ATT_SD"},
        {"another district's new row", "ATT_SD", 99201, 0, 1, copied("ATT_SD", ownAttSd, "SCHOOL_DISTRICT_ID = 99299"),
         "ATT_SD"},
        {"another district's rows deleted", "ATT_SD", 99201, 0, 1, "DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID <> 99201",
         "ATT_SD"},
        {"another county's row", "ATT_SD", 99201, 0, 1,
         "UPDATE ATT_SD SET COUNTY_ID = 98 WHERE SCHOOL_DISTRICT_ID = 99201", "ATT_SD"},
        // The district's rows of another period or year.
        {"the district's new rows of another period", "ATT_SD", 99201, 0, 1, copied("ATT_SD", ownAttSd, "PERIOD_ID = 2"),
         "ATT_SD"},
        {"its rows moved to another period", "ATT_SD", 99201, 0, 1,
         "UPDATE ATT_SD SET PERIOD_ID = 3 WHERE SCHOOL_DISTRICT_ID = 99201", "ATT_SD"},
        {"the district's new rows of another year", "ATT_SD", 99201, 0, 1, copied("ATT_SD", ownAttSd, "FISCAL_YEAR = 2001"),
         "ATT_SD"},
        {"its rows moved to another year", "ATT_SD", 99201, 0, 1,
         "UPDATE ATT_SD SET FISCAL_YEAR = 2003 WHERE SCHOOL_DISTRICT_ID = 99201", "ATT_SD"},
        {"its rows of another period, deleted", "ATT_SD", 99201, 0, 2, "DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201",
         "ATT_SD"},
        // A form kept per school: the school's rows, not those of another
        // school of the same form and district.
        {"the school's own rows (45)", "ATT_CS_BG_U", 99203, 9900011, 2,
         QStringLiteral("UPDATE ATT_CS_BG_U SET CERT_KEY = CERT_KEY WHERE ") + QLatin1String(ownBlockGrant), nullptr},
        {"another school's new rows (45)", "ATT_CS_BG_U", 99203, 9900011, 2,
         copied("ATT_CS_BG_U", ownBlockGrant, "SCHOOL_ID = 9900012"), "ATT_CS_BG_U"},
        {"another school's rows (45)", "ATT_CS_BG_U", 99203, 9900012, 2,
         QStringLiteral("UPDATE ATT_CS_BG_U SET CERT_KEY = CERT_KEY WHERE ") + QLatin1String(ownBlockGrant), "ATT_CS_BG_U"},
        {"the school's own rows (47)", "ATTCOECHCCSE", 10991, 9900021, 1,
         QStringLiteral("UPDATE ATTCOECHCCSE SET CERT_KEY = CERT_KEY WHERE ") + QLatin1String(ownCountyCharter), nullptr},
        {"another school's new rows (47)", "ATTCOECHCCSE", 10991, 9900021, 1,
         copied("ATTCOECHCCSE", ownCountyCharter, "SCHOOL_ID = 9900022"), "ATTCOECHCCSE"},
        {"its rows moved to another school (47)", "ATTCOECHCCSE", 10991, 9900021, 1,
         QStringLiteral("UPDATE ATTCOECHCCSE SET SCHOOL_ID = 9900022 WHERE ") + QLatin1String(ownCountyCharter), "ATTCOECHCCSE"},
        {"another school's child rows (49)", "ATTCSBGCOE", 10991, 9900022, 2,
         copied("AttCsBgCoeAda", "SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 9900022 AND PERIOD_ID = 2", "SCHOOL_ID = 9900023"),
         "ATTCSBGCOEADA"},
        // The county office's GATE form lists the county's charter schools,
        // each under its own district.
        {"a charter school's row of the county", "GATE", 10991, 0, 2,
         "INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, GateParticipation, CERT_KEY) "
         "VALUES (99, 99203, 2002, 2, 9900015, 0, 7)",
         nullptr},
        {"a charter school's row of the county in another period", "GATE", 10991, 0, 1,
         "INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, GateParticipation, CERT_KEY) "
         "VALUES (99, 99203, 2002, 2, 9900015, 0, 7)",
         "GATE"},
        {"another district's own row of GATE", "GATE", 10991, 0, 2,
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
            ctx.SchoolId = c.school;
            ctx.ReportPeriod = c.period;
            FormChange change;
            change.table = QString::fromLatin1(c.table);
            change.writeRows = [&](db::Connection& on) {
                const test::ProgramWrites program;
                on.executeScript(c.sql);
                return true;
            };
            EXPECT_TRUE(applyFormChange(conn(), ctx, change).stored);
        }
        EXPECT_EQ(strayTables(), c.named ? QStringList{c.named} : QStringList{});
    }
}

// A pass over many LEAs' rows (the ASCII import's) writes the rows of the
// LEAs it then gives a change, main or child rows, and no other: a row of an
// LEA it gives none (another district, another school of a form kept per
// school, another period) is named at the pass's end.
TEST_F(FormWriteWatchTest, APassOverManyLeasWritesOnlyTheRowsOfTheLeasItGivesAChange) {
    struct Given {
        std::int32_t district, school, period;
    };
    const struct {
        const char* what;
        const char* table;
        const char* sql;
        std::vector<Given> given;
        const char* named;   // nullptr: let be
    } cases[] = {
        {"the rows of the LEA it gives a change", "ATT_SD",
         "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 99201", {{99201, 0, 1}}, nullptr},
        {"the rows of both LEAs it gives a change", "ATT_SD",
         "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID IN (99201, 99202)",
         {{99202, 0, 1}, {99201, 0, 1}}, nullptr},
        {"the rows of an LEA it gives no change", "ATT_SD",
         "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID IN (99201, 99202)", {{99201, 0, 1}}, "ATT_SD"},
        {"rows and no change at all", "ATT_SD", "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 99201", {},
         "ATT_SD"},
        {"the LEA's rows of another period", "ATT_SD",
         "UPDATE ATT_SD SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 99201", {{99201, 0, 2}}, "ATT_SD"},
        {"child rows of the LEA it gives a change", "ATTCOE",
         "UPDATE AeCoe SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 10991", {{10991, 0, 1}}, nullptr},
        {"child rows of an LEA it gives no change", "ATTCOE",
         "UPDATE AeCoe SET CERT_KEY = CERT_KEY WHERE SCHOOL_DISTRICT_ID = 10991", {{99201, 0, 1}}, "AECOE"},
        {"child rows of the school it gives a change", "ATTCSBGCOE",
         "UPDATE AttCsBgCoeAda SET CERT_KEY = CERT_KEY WHERE SCHOOL_ID = 9900022", {{10991, 9900022, 2}}, nullptr},
        {"child rows of another school of the district", "ATTCSBGCOE",
         "UPDATE AttCsBgCoeAda SET CERT_KEY = CERT_KEY WHERE SCHOOL_ID = 9900022", {{10991, 9900023, 2}}, "ATTCSBGCOEADA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            db::Transaction undone(conn());
            applyFormChanges(conn(), [&](db::Connection& on) -> NextLeaChange {
                {
                    const test::ProgramWrites program;
                    on.execute(QString::fromLatin1(c.sql));
                }
                return [&, at = std::size_t(0)](db::Connection&, LeaChange& next) mutable {
                    if (at == c.given.size()) return false;
                    const Given& g = c.given[at++];
                    clsGlobalParam ctx = districtForm();
                    ctx.DistrictID = g.district;
                    ctx.SchoolId = g.school;
                    ctx.ReportPeriod = g.period;
                    FormChange change;
                    change.table = QString::fromLatin1(c.table);
                    change.recorded = FormChange::Recorded::CheckWithdrawn;
                    next = {ctx, change};
                    return true;
                };
            });
        }
        EXPECT_EQ(strayTables(), c.named ? QStringList{c.named} : QStringList{});
    }
}

}  // namespace
