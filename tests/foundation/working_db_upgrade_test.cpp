// A working database made by an earlier version is brought up to date when
// it opens: the forms status report's views take their current definitions.
#include "WorkingDbFixture.h"

#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

using namespace pd;

namespace {

// The views as databases made before the county office, SELPAs, ROC/Ps and
// charters got their lines hold them.
const char* const kOldChecklist =
    "CREATE VIEW CHECKLIST AS\n"
    "SELECT l.FISCAL_YEAR, s.PERIOD_ID, l.COUNTY_ID, l.SCHOOL_DISTRICT_ID, l.SCHOOL_ID,\n"
    "       l.SCHOOL_DISTRICT_NAME, l.SCHOOL_NAME, s.FORM_NO, s.NUM_RECORD,\n"
    "       IFNULL(l.CS_BA_CHARTER_FILL_BY_DIST, 0) AS cs_ba_charter_fill_by_dist\n"
    "FROM OVM_LEAS l\n"
    "LEFT JOIN LEA_FORMS_STATUS s ON s.FISCAL_YEAR = l.FISCAL_YEAR AND s.COUNTY_ID = l.COUNTY_ID\n"
    "    AND s.SCHOOL_DISTRICT_ID = l.SCHOOL_DISTRICT_ID AND s.SCHOOL_ID = l.SCHOOL_ID\n"
    "WHERE l.STAT_TYPE = 'OPEN' AND l.LEA_TYPE IN (3, 4)\n"
    "ORDER BY l.SCHOOL_DISTRICT_NAME, l.SCHOOL_ID, l.SCHOOL_NAME, s.PERIOD_ID, s.FORM_NO";
const char* const kOldStatus =
    "CREATE VIEW STATUS AS SELECT s.FORM_NO, s.county_id, s.SCHOOL_DISTRICT_ID, s.school_id, s.fiscal_year, "
    "s.period_id, s.NUM_RECORD FROM LEA_FORMS_STATUS s";

class WorkingDbUpgrade : public test::WorkingDbTest {
protected:
    std::string viewSql(const char* name) {
        return conn.scalar("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?", {Variant(name)})
            .toString()
            .toStdString();
    }
    // The LEAs the status list has a line for in the demo county's P-1 of 2002.
    long listedLeas() {
        return count("SELECT COUNT(*) FROM (SELECT DISTINCT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM CHECKLIST WHERE "
                     "COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND (PERIOD_ID = 1 OR PERIOD_ID IS NULL))");
    }
    long schemaVersion() { return count("PRAGMA schema_version"); }
    // The catalog's cells the changes since the first version touch.
    QString marks() {
        return conn.scalar("SELECT group_concat(FORM_NO || ':' || IFNULL(COE, '') || ':' || IFNULL(program_type, ''), ' ') "
                           "FROM QTV_TRUV_FORMS WHERE FORM_NO IN (44, 45, 47, 49)")
            .toString();
    }
    // The cells as an earlier version's catalog has them.
    void asEarlierVersion() {
        conn.execute("UPDATE QTV_TRUV_FORMS SET COE = NULL WHERE FORM_NO = 45");
        conn.execute("UPDATE QTV_TRUV_FORMS SET program_type = 2 WHERE FORM_NO IN (44, 47, 49)");
    }
    static constexpr const char* kTodays = "44:Y:4 45:Y:4 47:Y:4 49:Y:4";
};

TEST_F(WorkingDbUpgrade, OldStatusViewsAreRedefinedAndCurrentOnesLeftAlone) {
    const std::string checklist = viewSql("CHECKLIST");
    const std::string status = viewSql("STATUS");
    const long openLeas = count("SELECT COUNT(*) FROM OVM_LEAS WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND "
                                "STAT_TYPE = 'OPEN'");
    ASSERT_EQ(listedLeas(), openLeas);

    conn.execute("DROP VIEW CHECKLIST");
    conn.execute("DROP VIEW STATUS");
    conn.execute(kOldChecklist);
    conn.execute(kOldStatus);
    ASSERT_LT(listedLeas(), openLeas) << "the old view lists every LEA";

    upgradeWorkingDatabase(conn);
    EXPECT_EQ(viewSql("CHECKLIST"), checklist);
    EXPECT_EQ(viewSql("STATUS"), status);
    EXPECT_EQ(listedLeas(), openLeas);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATUS WHERE CERTIFICATE_NUMBER IS NULL OR CERTIFICATE_NUMBER IS NOT NULL"),
              count("SELECT COUNT(*) FROM LEA_FORMS_STATUS"));

    // Up to date: the next opening changes nothing.
    const long version = schemaVersion();
    upgradeWorkingDatabase(conn);
    EXPECT_EQ(schemaVersion(), version);

    // A database that lost a view gets it back.
    conn.execute("DROP VIEW STATUS");
    upgradeWorkingDatabase(conn);
    EXPECT_EQ(viewSql("STATUS"), status);
}

TEST_F(WorkingDbUpgrade, TheClassSizePenaltyFormOfAnEarlierCatalogIsOfferedInTheSecondPeriodOnly) {
    const auto periods = [&] {
        return conn.scalar("SELECT REPORTING_PERIOD FROM QTV_TRUV_FORMS WHERE FORM_NO = 24").toString();
    };
    ASSERT_EQ(periods(), "P-2");
    conn.execute("UPDATE QTV_TRUV_FORMS SET REPORTING_PERIOD = 'P-1,P-2,Annual' WHERE FORM_NO = 24");
    const std::string others = conn.scalar("SELECT group_concat(FORM_NO || ':' || IFNULL(REPORTING_PERIOD, ''), ' ') "
                                           "FROM QTV_TRUV_FORMS WHERE FORM_NO <> 24").toString().toStdString();
    upgradeWorkingDatabase(conn);
    EXPECT_EQ(periods(), "P-2");
    EXPECT_EQ(conn.scalar("SELECT group_concat(FORM_NO || ':' || IFNULL(REPORTING_PERIOD, ''), ' ') FROM QTV_TRUV_FORMS "
                          "WHERE FORM_NO <> 24").toString().toStdString(),
              others);
    // Up to date: the next opening writes nothing.
    const long changes = count("SELECT total_changes()");
    upgradeWorkingDatabase(conn);
    EXPECT_EQ(count("SELECT total_changes()"), changes);
}

}  // namespace

namespace {

// The catalog's changes are applied once, and recorded: an earlier version's
// catalog gets each, and the record of them; the next opening writes nothing.
TEST_F(WorkingDbUpgrade, TheCatalogsChangesAreAppliedOnceAndRecorded) {
    const QString current = marks();
    ASSERT_EQ(current, kTodays);
    ASSERT_EQ(count("PRAGMA user_version"), catalogVersion());
    asEarlierVersion();
    conn.execute("PRAGMA user_version = 0");
    upgradeWorkingDatabase(conn);
    EXPECT_EQ(marks(), current);
    EXPECT_EQ(count("PRAGMA user_version"), catalogVersion());
    const long changes = count("SELECT total_changes()");
    // Nor is its record written again: another connection sees no commit.
    db::Connection watcher;
    watcher.open(test::connectionStringFor(s_path));
    const long seen = watcher.scalar("PRAGMA data_version").toLong();
    upgradeWorkingDatabase(conn);
    EXPECT_EQ(count("SELECT total_changes()"), changes);
    EXPECT_EQ(watcher.scalar("PRAGMA data_version").toLong(), seen) << "an opening writes the database it left current";
    watcher.close();

    // A database without the catalog records nothing.
    test::TempDir dir;
    test::makeScriptedDb(dir.file("bare.db"), "CREATE TABLE T (X INTEGER);");
    db::Connection bare;
    bare.open(test::connectionStringFor(dir.file("bare.db")));
    upgradeWorkingDatabase(bare);
    EXPECT_EQ(bare.scalar("PRAGMA user_version").toLong(), 0);
    bare.close();
}

// A catalog upgrade whose commit another connection's read holds off is
// refused with the busy error itself, nothing of it kept and nothing
// recorded; the next opening after the read applies it.
TEST_F(WorkingDbUpgrade, AnUpgradeWhoseCommitIsRefusedFailsWithTheRefusalAndIsTakenAgainLater) {
    conn.execute("PRAGMA journal_mode = DELETE");
    conn.execute("UPDATE QTV_TRUV_FORMS SET COE = NULL WHERE FORM_NO = 45");
    conn.execute("PRAGMA user_version = 0");
    const auto mark = [&] { return conn.scalar("SELECT IFNULL(COE, '') FROM QTV_TRUV_FORMS WHERE FORM_NO = 45").toString(); };
    db::Connection reader;
    reader.open(test::connectionStringFor(s_path));
    reader.beginTrans(db::Connection::Begin::Deferred);
    ASSERT_GT(reader.scalar("SELECT COUNT(*) FROM QTV_TRUV_FORMS").toLong(), 0);
    // The commit finds the read's lock held and waits for none.
    db::Connection::setBusyWaitsGivenUp(true);
    int refusal = 0;
    try {
        upgradeCatalog(conn);
    } catch (const VbError& e) {
        refusal = e.number();
    }
    db::Connection::setBusyWaitsGivenUp(false);
    EXPECT_EQ(refusal, db::kDatabaseBusyError);
    EXPECT_FALSE(conn.inTransaction());
    reader.rollbackTrans();
    reader.close();
    EXPECT_EQ(mark(), "");
    EXPECT_EQ(count("PRAGMA user_version"), 0);

    upgradeWorkingDatabase(conn);
    EXPECT_EQ(mark(), "Y");
    EXPECT_EQ(count("PRAGMA user_version"), catalogVersion());
    conn.execute("PRAGMA journal_mode = WAL");
}

// Each change is decided by the catalog's own cells, whatever PRAGMA
// user_version says (any program may write it): at every header up to this
// version's count the catalog ends as today's, with the count.
TEST_F(WorkingDbUpgrade, TheCatalogsChangesAreDecidedByItsCellsWhateverItsHeaderSays) {
    ASSERT_EQ(marks(), kTodays);
    struct Case {
        const char* name;
        long header;
        bool earlierCells;
    };
    const Case cases[] = {
        {"an earlier version's catalog, header 0", 0, true},
        {"an earlier version's catalog, header 1 written by another program", 1, true},
        {"an earlier version's catalog, header at this version's count", catalogVersion(), true},
        {"today's catalog, header 0", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.earlierCells) asEarlierVersion();
        conn.execute(QStringLiteral("PRAGMA user_version = %1").arg(c.header));
        upgradeWorkingDatabase(conn);
        EXPECT_EQ(marks(), kTodays);
        EXPECT_EQ(count("PRAGMA user_version"), catalogVersion());
    }
}

// A step that fails after the catalog is open (a trigger of the test's own
// stops the program groups' step) leaves nothing of the upgrade behind: not
// the rows of the step before it, nor the count. The next opening makes them.
TEST_F(WorkingDbUpgrade, AStepThatFailsPartWayRecordsNothingAndTheNextOpeningMakesIt) {
    const std::pair<const char*, void (*)(db::Connection&)> entries[] = {{"the opening's upgrade", upgradeWorkingDatabase},
                                                                         {"the catalog's alone", upgradeCatalog}};
    for (const auto& [name, upgrade] : entries) {
        SCOPED_TRACE(name);
        asEarlierVersion();
        conn.execute("PRAGMA user_version = 0");
        const QString earlier = marks();
        conn.execute("CREATE TEMP TRIGGER stop_program_groups BEFORE UPDATE OF program_type ON main.QTV_TRUV_FORMS "
                     "BEGIN SELECT RAISE(ABORT, 'the step was stopped'); END");
        EXPECT_THROW(upgrade(conn), VbError);
        EXPECT_FALSE(conn.inTransaction());
        EXPECT_EQ(marks(), earlier);
        EXPECT_EQ(count("PRAGMA user_version"), 0) << "the count was recorded without the rows";

        conn.execute("DROP TRIGGER temp.stop_program_groups");
        upgradeWorkingDatabase(conn);
        EXPECT_EQ(marks(), kTodays);
        EXPECT_EQ(count("PRAGMA user_version"), catalogVersion());
    }
}

// A database whose header is above this version's count was marked by a
// later version (here with a table and a STATUS view of its own, and the
// class size penalty form in another period): the upgrade refuses it in
// words, and nothing of it is changed.
TEST_F(WorkingDbUpgrade, ALaterVersionsDatabaseIsRefusedInWordsAndNotRewritten) {
    conn.execute("CREATE TABLE LATER_VERSION_NOTES (NOTE TEXT)");
    conn.execute("DROP VIEW STATUS");
    conn.execute("CREATE VIEW STATUS AS SELECT FORM_NO, 'later' AS KIND FROM LEA_FORMS_STATUS");
    conn.execute("UPDATE QTV_TRUV_FORMS SET REPORTING_PERIOD = 'P-1,P-2' WHERE FORM_NO = 24");
    conn.execute("UPDATE QTV_TRUV_FORMS SET COE = NULL WHERE FORM_NO = 45");
    conn.execute(QStringLiteral("PRAGMA user_version = %1").arg(catalogVersion() + 5));
    const auto state = [&] {
        return conn.scalar("SELECT group_concat(type || ' ' || name || ' ' || IFNULL(sql, ''), char(10)) FROM "
                           "(SELECT * FROM sqlite_master ORDER BY name)").toString() +
               conn.scalar("SELECT group_concat(FORM_NO || ':' || IFNULL(COE, '') || ':' || IFNULL(REPORTING_PERIOD, '') || "
                           "':' || IFNULL(program_type, ''), ' ') FROM (SELECT * FROM QTV_TRUV_FORMS ORDER BY FORM_NO)")
                   .toString();
    };
    const QString before = state();
    const long changes = count("SELECT total_changes()");
    QString said;
    try {
        upgradeWorkingDatabase(conn);
    } catch (const VbError& e) {
        said = e.description();
    }
    EXPECT_TRUE(said.contains("later version of the program")) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("%1 changes, this version knows %2").arg(catalogVersion() + 5).arg(catalogVersion())))
        << said.toStdString();
    EXPECT_EQ(count("SELECT total_changes()"), changes);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(count("PRAGMA user_version"), catalogVersion() + 5);
    // Put back as the other cases find it.
    conn.execute("DROP TABLE LATER_VERSION_NOTES");
    conn.execute("PRAGMA user_version = 0");
    upgradeWorkingDatabase(conn);
}

}  // namespace
