// A working database as an earlier version left it (the demo county, made by
// that version's own database builder from its own schema and data; kept
// compressed in tests/fixtures/, made by make_earlier_working_db.sh there)
// opened by today's program offers, exports and certifies the same forms as a
// fresh database of today's: its catalog takes the changes since, once.

#include "exchange_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/SaveCalculation.h"
#include "exchange/AsciiExport.h"
#include "exchange/AsciiImport.h"
#include "exchange/CertificationLetters.h"
#include "exchange/CertifiedImport.h"
#include "foundation/WorkingDatabaseCheck.h"
#include "foundation/clsTableCols.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QRegularExpression>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

class EarlierDatabase : public test::ExchangeTest {
protected:
    // A program folder whose working database the earlier version made.
    static void layOutEarlierFolder(const QString& root) {
        for (const char* sub : {"Data", "Import", "Export", "Help"}) QDir(root).mkpath(sub);
        ASSERT_TRUE(test::writeEarlierWorkingDb(root + QStringLiteral("/Data/OVMLEA.db")));
    }
    // Opens the folder's working database as the program does, and closes it.
    static void openAsTheProgramDoes(const QString& root) {
        createGlobalParam();
        gParam().BasePath = root;
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        gAdoUtil().CloseConn();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
    }

    static QStringList catalog(db::Connection& c) {
        return test::dumpRows(c, "SELECT FORM_NO, FORM_NAME, CATEGORY, COE, SCHD, CHARTER, SELPA, FY_2002, "
                                 "REPORTING_PERIOD, program_type FROM QTV_TRUV_FORMS ORDER BY FORM_NO");
    }

    // The county office's File > Export > Certified Data > All of 2002 P-2,
    // every status row of the period checked: its log's pair lines.
    QStringList exportedPairs(db::Connection& c, const QString& root, CertifiedExportResult* result = nullptr) {
        c.execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_MODIFIED_DATE = '2003-03-01 09:00:00', "
                  "LAST_EDIT_CHECK_DATE = '2003-03-02 10:00:00' WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2");
        CertifiedExportRequest r = countyOfficeRequest(2, lea("10991", "0000000", "2"), attSd());
        r.leas.clear();
        r.programs.clear();
        r.programFolder = root;
        r.exportTime = QDateTime(QDate(2003, 3, 14), QTime(9, 0, 0));
        // The county office's LEAs and programs, as its All lists them.
        for (const auto& row : queryRows(c, "SELECT SCHOOL_DISTRICT_ID, printf('%07d', SCHOOL_ID), SCHOOL_DISTRICT_NAME, "
                                            "SCHOOL_NAME, LEA_TYPE, IFNULL(SELPA_DISTRICTREGION, ''), IFNULL(AU_COUNTY, '') "
                                            "FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND STAT_TYPE = "
                                            "'OPEN' ORDER BY 1, 2").rows) {
            ExportLea l;
            l.districtId = row[0].toString();
            l.schoolId = row[1].toString();
            l.districtName = row[2].toString();
            l.schoolName = row[3].toString();
            l.countyId = QStringLiteral("99");
            l.corrected = QStringLiteral("No");
            l.leaType = row[4].toString();
            l.selpaRegion = row[5].toString();
            l.selpaLocation = row[6].toString();
            r.leas.push_back(l);
        }
        for (const auto& row : queryRows(c, "SELECT FORM_DISPLAY_NAME, FORM_NO, FORM_NAME, program_type FROM QTV_TRUV_FORMS "
                                            "WHERE COE = 'Y' AND CATEGORY IN ('A', 'T', 'CA', 'R') UNION SELECT "
                                            "FORM_DISPLAY_NAME, FORM_NO, FORM_NAME, program_type FROM QTV_TRUV_FORMS WHERE "
                                            "SCHD = 'Y' AND CATEGORY IN ('A', 'R') UNION SELECT FORM_DISPLAY_NAME, FORM_NO, "
                                            "FORM_NAME, program_type FROM QTV_TRUV_FORMS WHERE SELPA = 'Y' AND CATEGORY = "
                                            "'S' ORDER BY 4").rows)
            r.programs.push_back({row[0].toString(), row[1].toString(), row[2].toString(), "No", row[3].toString()});
        const CertifiedExportResult res = runCertifiedExport(r, c);
        if (result) *result = res;
        QStringList pairs;
        for (const QString& line : res.log.split("\r\n"))
            if (line.contains("-- Number of Records Exported")) pairs << line.trimmed();
        return pairs;
    }

    // File > Print > Certification of every exported pair, and the county
    // office's letter: the logs, without their times.
    static QString letters(db::Connection& c, const CertifiedExportRequest& r) {
        LetterContext ctx;
        ctx.session = r.session;
        ctx.session.CountyName = "Demo County";
        ctx.session.PeriodText = "P-2";
        ctx.versionText = "2.05";
        const LetterOutput none = [](report::Report&) {};
        return runCertificationLetters(c, ctx, r.leas, r.programs, "t", none) +
               runCoeCertification(c, ctx, r.programs, "t", none);
    }
};

}  // namespace

TEST_F(EarlierDatabase, OpenedByTodaysProgramItOffersExportsAndCertifiesWhatAFreshDatabaseDoes) {
    test::TempDir earlier;
    layOutEarlierFolder(earlier.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    db::Connection before;
    before.open(test::connectionStringFor(earlier.file("Data/OVMLEA.db")));
    // As the earlier version left it: form 45 not marked for county offices.
    EXPECT_EQ(before.scalar("SELECT IFNULL(COE, '') FROM QTV_TRUV_FORMS WHERE FORM_NO = 45").toString(), "");
    EXPECT_EQ(before.scalar("PRAGMA user_version").toLong(), 0);
    before.close();

    openAsTheProgramDoes(earlier.path());
    db::Connection upgraded;
    upgraded.open(test::connectionStringFor(earlier.file("Data/OVMLEA.db")));
    // A fresh database of today's.
    db::Connection& made = working;
    // The forms each list offers and their program groups.
    EXPECT_EQ(catalog(upgraded), catalog(made));
    EXPECT_EQ(upgraded.scalar("PRAGMA user_version").toLong(), catalogVersion());

    CertifiedExportResult fromUpgraded, fromFresh;
    const QStringList upgradedPairs = exportedPairs(upgraded, earlier.path(), &fromUpgraded);
    const QStringList freshPairs = exportedPairs(made, root.path(), &fromFresh);
    ASSERT_EQ(fromFresh.outcome, Outcome::Exported) << fromFresh.message.toStdString();
    EXPECT_EQ(upgradedPairs.size(), freshPairs.size()) << fromUpgraded.log.toStdString();
    EXPECT_EQ(upgradedPairs, freshPairs);
    // Form 45 of the districts' charter schools and the county office's
    // charter schools' forms among them.
    EXPECT_GE(freshPairs.filter(QRegularExpression("^LEA: 99\\d{3}-\\d{7}")).size(), 2) << freshPairs.join("\n").toStdString();
    EXPECT_GE(freshPairs.filter(QRegularExpression("^LEA: 10991-99000")).size(), 2) << freshPairs.join("\n").toStdString();

    CertifiedExportRequest r;
    r.session.UserGroup = 2;
    r.session.ReportYear = 2002;
    r.session.ReportPeriod = 2;
    r.session.CountyID = 99;
    for (const auto& row : queryRows(made, "SELECT SCHOOL_DISTRICT_ID, printf('%07d', SCHOOL_ID), LEA_TYPE FROM OVM_LEAS "
                                           "WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND STAT_TYPE = 'OPEN' ORDER BY 1, 2").rows) {
        ExportLea l;
        l.districtId = row[0].toString();
        l.schoolId = row[1].toString();
        l.countyId = "99";
        l.leaType = row[2].toString();
        r.leas.push_back(l);
    }
    for (const auto& row : queryRows(made, "SELECT FORM_DISPLAY_NAME, FORM_NO, FORM_NAME, program_type FROM QTV_TRUV_FORMS "
                                           "WHERE 'Y' IN (COE, SCHD, CHARTER, SELPA) ORDER BY FORM_NO").rows)
        r.programs.push_back({row[0].toString(), row[1].toString(), row[2].toString(), "No", row[3].toString()});
    const QString printed = letters(made, r);
    EXPECT_TRUE(printed.contains("Certification Letter Generated")) << printed.toStdString();
    EXPECT_EQ(letters(upgraded, r), printed);
    upgraded.close();

    // Once: the next opening writes nothing.
    const QString path = earlier.file("Data/OVMLEA.db");
    db::Connection again;
    again.open(test::connectionStringFor(path));
    upgradeWorkingDatabase(again);
    EXPECT_EQ(again.scalar("SELECT total_changes()").toLong(), 0);
    again.close();
}

namespace {

// A database an earlier version made before the cost pool worksheet's
// computed columns, opened by today's program, which adds them after the
// table's CERT_KEY (a fresh database keeps them before it), and a fresh
// database beside it: each sends the other its ASCII and certified files.
class ColumnsInAnotherOrder : public test::ExchangeTest {
protected:
    void SetUp() override {
        test::ExchangeTest::SetUp();
        // The program's session, on the fresh database, as the imports read it.
        createGlobalParam();
        gParam().BasePath = root.path();
        gParam().CountyID = 99;
        gParam().DistrictID = 10991;
        gParam().LogonUserGroup = 2;
        gParam().ReportYear = 2002;
        gParam().ReportPeriod = 1;
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        test::layOutProgramFolderFromCopy(upgradedDir.path());
        upgraded.open(test::connectionStringFor(upgradedDir.file("Data/OVMLEA.db")));
        upgraded.execute("CREATE TEMP TABLE kept AS SELECT * FROM SeCostPool");
        for (const char* c : {"ThreSmallOtherSELPA", "Thre", "ExcessCost"})
            upgraded.execute(QStringLiteral("ALTER TABLE SeCostPool DROP COLUMN ") + QLatin1String(c));
        upgradeWorkingDatabase(upgraded);
        const QString columns = clsTableCols::columnsOn(working, "SeCostPool").join(", ");
        upgraded.execute("DELETE FROM SeCostPool");
        upgraded.execute("INSERT INTO SeCostPool (" + columns + ") SELECT " + columns + " FROM temp.kept");
        upgraded.execute("DROP TABLE temp.kept");
        // A tool rebuilt the attendance table with a column of it moved last
        // (before its certificate key), its views left to read it by name.
        QString made = upgraded.scalar("SELECT sql FROM sqlite_master WHERE name = 'ATT_SD'").toString();
        const QRegularExpression moved("\\n\\s*ELEM_REGSCHL_KINDER\\s+DOUBLE,");
        ASSERT_TRUE(made.contains(moved));
        made.remove(moved).replace("CERT_KEY ", "ELEM_REGSCHL_KINDER DOUBLE, CERT_KEY ");
        const QString attendance = clsTableCols::columnsOn(working, "ATT_SD").join(", ");
        upgraded.execute("PRAGMA legacy_alter_table = ON");
        upgraded.execute("ALTER TABLE ATT_SD RENAME TO ATT_SD_before");
        upgraded.execute(made);
        upgraded.execute("INSERT INTO ATT_SD (" + attendance + ") SELECT " + attendance + " FROM ATT_SD_before");
        upgraded.execute("DROP TABLE ATT_SD_before");
        upgraded.execute("PRAGMA legacy_alter_table = OFF");
        // The worksheet's figures of the two claims, in both.
        for (db::Connection* c : {&working, &upgraded}) {
            c->execute("UPDATE SeCostPool SET ThreSmallSELPA = 70000, ThreSmallOtherSELPA = 80000, Thre = 80000, "
                       "ExcessCost = TotalNonPubSinglePlace - 80000");
            db::Recordset rs;
            rs.open("SELECT * FROM SeCostPool", *c);
            ASSERT_TRUE(SetCertKeysInRs("SeCostPool", rs, false));
            rs.updateBatch(c);
            // The calculation each claim's Save runs is the worksheet's (the batch's), not the window's.
            before = saveCalculationOf(QStringLiteral("SeCostPool"));
            registerSaveCalculation(QStringLiteral("SeCostPool"), SaveCalculation::None);
        }
    }
    void TearDown() override {
        if (before) registerSaveCalculation(QStringLiteral("SeCostPool"), *before);
        upgraded.close();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        test::ExchangeTest::TearDown();
    }

    // The rows of a table, each column by its name (in an order of the names).
    static QStringList byName(db::Connection& c, const QString& table, const QString& where) {
        QStringList columns = clsTableCols::columnsOn(c, table);
        columns.sort(Qt::CaseInsensitive);
        return test::dumpRows(c, "SELECT " + columns.join(", ") + " FROM " + table + " WHERE " + where + " ORDER BY 1, 2, 3, 4, 5, 6, 7");
    }

    // The county office's ASCII file of the cost pool's P-1 claims, taken by the other database's county office.
    void asciiFromTo(db::Connection& from, db::Connection& to, const QString& path) {
        AsciiExportRequest r;
        r.program = {"Special Education Cost Pool", "100", "SeCostPool", "No", "5"};
        r.reportYear = 2002;
        r.reportPeriod = 1;
        r.path = path;
        r.leas = {lea("99201"), lea("99203")};
        const AsciiExportResult written = writeAsciiFormFile(r, from);
        ASSERT_TRUE(written.completed) << written.message.toStdString();
        ASSERT_TRUE(written.recordsExported) << written.logLines.toStdString();
        to.execute("DELETE FROM SeCostPool");
        const AsciiImportScope scope{99, 10991, 2, 2002, 1};
        const AsciiCheckResult checked = checkAsciiFormFile(to, path, scope);
        ASSERT_TRUE(checked.accepted) << checked.reason.toStdString();
        const AsciiSaveResult saved = saveAsciiFormFile(to, checked, scope, [](const QString&, const QString&) { return 1; });
        ASSERT_TRUE(saved.saved) << saved.message.toStdString();
        EXPECT_EQ(saved.copied, 2);
        const QString claims = "FISCAL_YEAR = 2002 AND PERIOD_ID = 1";
        EXPECT_EQ(byName(to, "SeCostPool", claims), byName(from, "SeCostPool", claims));
    }

    // The district's certified file of its attendance, taken by the other
    // database's county office: "" when it was taken and merged, else why not.
    QString certifiedFromTo(db::Connection& from, const QString& fromFolder, db::Connection& to) {
        CertifiedExportRequest r = districtRequest();
        r.programFolder = fromFolder;
        from.execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                     "LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_FORMS_CORRECTED) SELECT 21, 99, 99201, 0, 2002, 1, "
                     "6699, count(*), 0, 0, '2002-12-01 10:00:00', '2002-12-01 09:00:00', 'No' FROM ATT_SD WHERE "
                     "COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1");
        const CertifiedExportResult exported = runCertifiedExport(r, from);
        if (exported.outcome != Outcome::Exported) return "not exported: " + exported.message + exported.log;
        const QString rows = "COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1";
        to.execute("DELETE FROM ATT_SD WHERE " + rows);
        CertifiedSource source;
        if (source.open(exported.filePath, QStringLiteral("test password")) != CertifiedSource::Failure::None)
            return "the file does not open";
        ImportScope scope;   // the county office's, 2002 P-1
        scope.year = 2002;
        scope.period = 1;
        scope.logonUserGroup = 2;
        scope.county = 99;
        scope.district = 10991;
        // The file keeps the schema's order of the columns, whatever the stored one.
        EXPECT_EQ(clsTableCols::columnsOn(source.conn(), "ATT_SD"), clsTableCols::columnsOn(working, "ATT_SD"));
        QString reason;
        if (!acceptCertifiedFile(source.conn(), to, scope, &reason)) return "refused: " + reason;
        const MergeResult m = mergeCertifiedFile(source.conn(), to, scope, QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5)),
                                                 [](const QString&, const QString&) { return 6; });
        if (!m.ok) return "not merged: " + m.error;
        EXPECT_EQ(byName(to, "ATT_SD", rows), byName(from, "ATT_SD", rows));
        return QString();
    }

    test::TempDir upgradedDir;
    db::Connection upgraded;
    std::optional<SaveCalculation> before;
};

}  // namespace

TEST_F(ColumnsInAnotherOrder, AFreshAndAnUpgradedDatabaseTakeEachOthersAsciiAndCertifiedFiles) {
    // The two keep the worksheet's columns in another order.
    const QStringList fresh = clsTableCols::columnsOn(working, "SeCostPool");
    const QStringList stored = clsTableCols::columnsOn(upgraded, "SeCostPool");
    ASSERT_EQ(fresh.last(), "CERT_KEY");
    ASSERT_EQ(stored.last(), "ExcessCost");
    const QStringList attendance = clsTableCols::columnsOn(upgraded, "ATT_SD");
    ASSERT_EQ(attendance.indexOf("ELEM_REGSCHL_KINDER"), attendance.size() - 2);
    ASSERT_EQ(clsTableCols::columnsOn(working, "ATT_SD").indexOf("ELEM_REGSCHL_KINDER"), 5);
    // Both open as the program's own.
    EXPECT_EQ(workingDatabaseFaults(upgraded, readLeftovers(upgradedDir.file("Data/OVMLEA.db"))), QStringList());

    {
        SCOPED_TRACE("ASCII, the fresh database's file into the upgraded one");
        asciiFromTo(working, upgraded, root.file("Export/fresh.txt"));
    }
    {
        SCOPED_TRACE("ASCII, the upgraded database's file into the fresh one");
        asciiFromTo(upgraded, working, root.file("Export/upgraded.txt"));
    }
    // Each file names the columns in the schema's order, whatever the stored one.
    QFile a(root.file("Export/fresh.txt")), b(root.file("Export/upgraded.txt"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readLine(), b.readLine());

    EXPECT_EQ(certifiedFromTo(working, root.path(), upgraded), QString());
    EXPECT_EQ(certifiedFromTo(upgraded, upgradedDir.path(), working), QString());
}
