#include "exchange_fixture.h"

#include "exchange/CertifiedExport.h"
#include "exchange/CertifiedImportRules.h"
#include "exchange/ExportRuns.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/WaitMessage.h"
#include "platform/db/SealedFile.h"
#include "platform/files/CheckedFile.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

class CertifiedExportTest : public test::ExchangeTest {
protected:
    // Opens the sealed file into a private copy and connects to it.
    void openFile(const CertifiedExportResult& r, const QString& password = QStringLiteral("test password")) {
        opened = root.file("opened.db");
        db::sealed::unsealFile(r.filePath, opened, password);
        file.open(test::connectionStringFor(opened));
    }
    long fileCount(const QString& sql, const db::Params& p = {}) { return file.scalar(sql, p).toLong(); }
    QStringList fileTables() {
        QStringList t;
        for (const auto& row :
             queryRows(file, "SELECT name FROM sqlite_master WHERE type IN ('table','view') ORDER BY name").rows)
            t << row[0].toString();
        return t;
    }
    void exportTwoDistricts(const ExportProgram& second);
    QString opened;
    db::Connection file;
};

TEST_F(CertifiedExportTest, ExportsAPassingDistrictIntoASealedFileWithOnlyItsRows) {
    // Its status row counts 12 records; the log counts the one row the file holds.
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    // A row of another year must not travel.
    working.execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                    "VALUES (2001, 1, 99, 99201, 0)");
    working.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                    "SCHOOL_DISTRICT_ID, SCHOOL_ID, CONTACT) VALUES ('ATT_SD', 2002, 1, 99, 99201, 0, 'Earlier')");
    working.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1) "
                    "VALUES (99, 99201, 0, 2002, 1, 1), (99, 99202, 0, 2002, 1, 0)");

    const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
    ASSERT_EQ(r.outcome, Outcome::Exported) << r.message.toStdString();
    EXPECT_EQ(r.fileName, "V2_05_2002_1_99_99201_Dec_16_2002_15_17_22");
    EXPECT_EQ(exportFolderEntries(), QStringList{r.fileName}) << "temporary files were left behind";
    EXPECT_TRUE(r.log.startsWith("Export Date & Time: Dec-16-2002  15:17:22\r\n\r\nCertified Data FileName: "));
    EXPECT_TRUE(r.log.endsWith("\r\n\r\nExport Group: School District Attendance\r\n"
                               "\t\tLEA: 99201\t\t-- Number of Records Exported = 1\r\n"
                               "\r\nExport Operation Completed."))
        << r.log.toStdString();

    EXPECT_THROW(db::sealed::unsealFile(r.filePath, root.file("x.db"), "wrong"), db::sealed::SealError);
    openFile(r);
    const QStringList tables = fileTables();
    EXPECT_EQ(tables, (QStringList{"ATT_SD", "EXPORT_FILE_INFO", "EXPORT_FILE_LEA", "ImportContactInfo",
                                   "LEA_FORMS_STATUS", "TRUV_FORM_NOTES", "TruvLeaNotes"}));
    // The file names the district as its own LEA, the certifier of its forms.
    EXPECT_EQ(test::dumpRows(file, "SELECT * FROM EXPORT_FILE_LEA"), QStringList{"99|99201|0"});
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM ATT_SD"), 1);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002"), 1);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM LEA_FORMS_STATUS"), 1);
    EXPECT_EQ(file.scalar("SELECT LAST_EXPORT_DATE FROM LEA_FORMS_STATUS").toString(),
              Variant(QDateTime(QDate(2002, 11, 1), QTime(8, 0))).toString())
        << "the file carries the export date from before this export";
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM TruvLeaNotes"), 1);
    const SqlResult info = queryRows(file, "SELECT FORM_GROUP_NAME, SCHOOL_DISTRICT_ID, CERTIFICATE, CONTACT, PHONE, "
                                           "FAX, EMAIL, IMPORTED FROM EXPORT_FILE_INFO");
    ASSERT_EQ(info.rows.size(), 1u);
    EXPECT_EQ(info.rows[0][0].toString(), "ATT_SD");
    EXPECT_EQ(info.rows[0][2].toLong(), 6699);
    EXPECT_EQ(info.rows[0][3].toString(), "Ines O'Brathwick");
    EXPECT_EQ(info.rows[0][4].toString(), "(800)555-0111 * ");
    EXPECT_EQ(info.rows[0][5].toString(), "(800)555-0118");
    EXPECT_EQ(info.rows[0][7].toString(), "");
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE SCHOOL_NAME IS NOT NULL AND "
                        "SCHOOL_DISTRICT_NAME IS NOT NULL AND IMPORTED = ''"),
              1)
        << "names the LEA list lacks and the import mark are written as empty texts";
    // The file is written compacted: rows removed from the copy leave no free
    // page behind.
    EXPECT_EQ(fileCount("PRAGMA freelist_count"), 0);
    // The export rows are indexed in the file as in the working database.
    const auto indexes = [](db::Connection& c) {
        QStringList made;
        for (const auto& row : queryRows(c, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                            "tbl_name = 'EXPORT_FILE_INFO' AND sql IS NOT NULL ORDER BY name")
                                   .rows)
            made << row[0].toString() + ": " + row[1].toString();
        return made;
    };
    EXPECT_EQ(indexes(file).size(), 2);
    EXPECT_EQ(indexes(file), indexes(working));
    EXPECT_EQ(file.scalar("PRAGMA integrity_check").toString(), "ok");
    // The contact row of the logon's district, filled from the user's row.
    const SqlResult contact = queryRows(file, "SELECT SCHOOL_ID, CONTACT, PHONE FROM ImportContactInfo");
    ASSERT_EQ(contact.rows.size(), 1u);
    EXPECT_EQ(contact.rows[0][0].toLong(), 0);
    EXPECT_EQ(contact.rows[0][1].toString(), "Ines O'Brathwick");

    // The working database records the export only now: the stamp and one
    // export row in place of the earlier one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = 99201 AND FORM_NO = 21 AND "
                    "LAST_EXPORT_DATE = ?",
                    {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID = 99201"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CONTACT = 'Earlier'"), 0);
}

// A program folder is any folder: its path may hold what a connection string
// would take for separators.
TEST_F(CertifiedExportTest, ExportsFromAProgramFolderWhosePathHoldsSeparators) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    auto r = districtRequest();
    r.programFolder = root.file("County=99;Office");
    ASSERT_TRUE(QDir().mkpath(r.programFolder));
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    EXPECT_EQ(QFileInfo(res.filePath).absolutePath(), QDir(r.programFolder).filePath("Export"));
    EXPECT_EQ(QDir(QDir(r.programFolder).filePath("Export")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{res.fileName});
    openFile(res);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM LEA_FORMS_STATUS"), 1);
}

// A working database that cannot be written exports nothing: the run says
// so in words before any work, whether the file opened for reading only or
// writes to it are refused, and leaves no file.
TEST_F(CertifiedExportTest, AWorkingDatabaseThatCannotBeWrittenExportsNothingAndSaysSo) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    const QString path = working.filePath();
    const std::pair<const char*, std::function<void(db::Connection&)>> ways[] = {
        {"opened for reading only", [&](db::Connection& c) { c.openFileReadOnly(path); }},
        {"writes refused",
         [&](db::Connection& c) {
             c.openFile(path);
             c.execute("PRAGMA query_only = 1");
         }},
    };
    for (const auto& [way, open] : ways) {
        SCOPED_TRACE(way);
        db::Connection readOnly;
        open(readOnly);
        const CertifiedExportResult res = runCertifiedExport(districtRequest(), readOnly);
        EXPECT_EQ(res.outcome, Outcome::Failed);
        EXPECT_EQ(res.message, readOnlyExportText());
        EXPECT_TRUE(res.message.startsWith(db::kDatabaseReadOnlyText + " Nothing was exported: ")) << res.message.toStdString();
        EXPECT_TRUE(QDir(root.file("Export")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND LAST_EXPORT_DATE > '2002-12-01'"), 0);
}

TEST_F(CertifiedExportTest, StatusRulesDecideEachPairAndTheLogSaysWhy) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");   // exported
    status(99202, 0, 5, 0, "2002-12-01 08:00:00", "2002-12-01 09:00:00");    // changed after its check
    status(99203, 0, Variant::null(), 0, "2002-12-01 10:00:00", "");         // no record count
    auto r = districtRequest();
    r.session.LogonUserGroup = 2;   // a county office, so that every district is in scope
    r.logon = {99, 10991, 0};
    r.leas = {lea("99201"), lea("99202"), lea("99203"), lea("99201", "9900012", "4")};
    r.programs = {attSd(), attSd()};
    r.programs[1].displayName = "Second group";
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    EXPECT_TRUE(res.log.contains("Export Group: School District Attendance\r\n"
                                 "\t\tLEA: 99201\t\t-- Number of Records Exported = 1\r\n"
                                 "\t\tLEA: 99202\t\t-- Export Failed: changed after the last Check/Save; run "
                                 "Check/Save again.\r\n"
                                 "\t\tLEA: 99203\t\t-- No Records to Export.\r\n"
                                 // A chosen pair the export does not take is named.
                                 "\t\tLEA: 99201-9900012\t-- Not Exported: the export of this logon takes no School "
                                 "District Attendance (form 21) of this LEA.\r\n"
                                 "\r\n\r\nExport Group: Second group\r\n"))
        << res.log.toStdString();
    EXPECT_EQ(res.exportedPairs, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND LAST_EXPORT_DATE > '2002-12-01'"), 1);
    openFile(res);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM LEA_FORMS_STATUS"), 1);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM EXPORT_FILE_INFO"), 1);
}

TEST_F(CertifiedExportTest, TheWorkingDatabaseKeepsOneExportRowForEachFormGroupAndLea) {
    // A second form whose group name differs only in letter case: its row
    // replaces the first form's in the working database, while the file
    // carries both.
    working.execute("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME) VALUES (921, 'att_sd', 'Again')");
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    status(99201, 0, 4, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", 921);
    auto r = districtRequest();
    r.programs = {attSd(), {"Again", "921", "att_sd", "No", "3"}};
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    EXPECT_EQ(res.exportedPairs, 2);
    const SqlResult kept = queryRows(working, "SELECT FORM_GROUP_NAME FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID = 99201");
    ASSERT_EQ(kept.rows.size(), 1u);
    EXPECT_EQ(kept.rows[0][0].toString(), "att_sd");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = 99201 AND LAST_EXPORT_DATE = ?",
                    {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))}),
              2);
    openFile(res);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM EXPORT_FILE_INFO"), 2);
}

// The logon's contact row names this export's own row for its LEA, not an
// older one the working database holds of the same user.
TEST_F(CertifiedExportTest, TheContactRowTakesThisExportsOwnRowForTheLogonsLea) {
    working.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                    "SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, SCHOOL_DISTRICT_NAME, CERTIFICATE, CERTIFIED_DATE, "
                    "CONTACT, PHONE, FAX, EMAIL, IMPORTED) VALUES ('ATT_SD_OLD', 2001, 1, 99, 99201, 0, '', 'Old Name', "
                    "1, '2001-12-01 10:00:00', 'Ines O''Brathwick', '(800)555-0000', '', '', '')");
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    const CertifiedExportResult res = runCertifiedExport(districtRequest(), working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    openFile(res);
    const QString columns = "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, CERTIFIED_DATE, CONTACT, PHONE, FAX, EMAIL";
    const SqlResult own = queryRows(file, "SELECT " + columns + " FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID = 99201");
    const SqlResult contact = queryRows(file, "SELECT " + columns + " FROM ImportContactInfo WHERE COUNTY_ID = 99 AND "
                                              "SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND "
                                              "PERIOD_ID = 1");
    ASSERT_EQ(own.rows.size(), 1u);
    ASSERT_EQ(contact.rows.size(), 1u);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(contact.rows[0][c].toString(), own.rows[0][c].toString()) << c;
}

// The record's commit leaves the copying of its log into the working
// database to a thread beside the run's last steps; the export returns once
// it is done, with the working connection's automatic checkpoint as it was.
TEST_F(CertifiedExportTest, TheRecordIsInTheWorkingDatabaseFileWhenTheExportReturns) {
    ASSERT_EQ(working.scalar("PRAGMA journal_mode").toString().toLower(), "wal");
    working.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    working.scalar("PRAGMA wal_autocheckpoint = 1");   // every commit is past it
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    const CertifiedExportResult res = runCertifiedExport(districtRequest(), working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    EXPECT_EQ(working.scalar("PRAGMA wal_autocheckpoint").toLong(), 1);
    // A byte copy of the file alone, without its log.
    const QString copied = root.file("copied.db");
    ASSERT_TRUE(QFile::copy(dbPath(), copied));
    db::Connection copy;
    copy.open(test::connectionStringFor(copied));
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CERTIFIED_DATE = ?",
                          {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))})
                  .toLong(),
              1);
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE = ?",
                          {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))})
                  .toLong(),
              1);
    // The scratch files the record read are let go without moving their
    // logs; the working database's own log still moves into it as the last
    // connection closes.
    copy.close();
    working.close();
    EXPECT_FALSE(QFileInfo::exists(dbPath() + "-wal")) << "the working database's log was left beside it";
}

// Every row of a table as text, in rowid order, with its rowid.
QStringList tableRows(db::Connection& c, const QString& table) {
    QStringList out;
    for (const auto& row : queryRows(c, "SELECT rowid, * FROM " + table + " ORDER BY rowid").rows) {
        QStringList cells;
        for (const Variant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join('|');
    }
    return out;
}

TEST_F(CertifiedExportTest, TheRecordTouchesOnlyTheExportedPairsAndTheirOwnExportRows) {
    // The exported pair: form 21 of district 99201, 2002 P-1.
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    // Passing rows that are no pair of this export, each for one reason: a
    // form not chosen, an LEA not chosen, a school of the district, another
    // period, another year.
    status(99201, 0, 4, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", 41);
    status(99202, 0, 7, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    status(99201, 9900012, 3, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    for (const auto& [year, period] : {std::pair{2002, 2}, std::pair{2001, 1}})
        working.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                        "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                        "LAST_MODIFIED_DATE, LAST_EXPORT_DATE) VALUES (21, 99, 99201, 0, ?, ?, 6699, 12, 0, 0, "
                        "'2002-12-01 10:00:00', '2002-12-01 09:00:00', '2002-11-01 08:00:00')",
                        {Variant(year), Variant(period)});
    // Export rows beside the one the export replaces: the same LEA's of
    // another group, period and year, another LEA's and a school's of the
    // same group.
    const char* infoRows[][5] = {{"ATT_SD", "2002", "1", "99201", "0"},       {"ATT_CS_RL", "2002", "1", "99201", "0"},
                                 {"ATT_SD", "2002", "2", "99201", "0"},       {"ATT_SD", "2001", "1", "99201", "0"},
                                 {"ATT_SD", "2002", "1", "99202", "0"},       {"ATT_SD", "2002", "1", "99201", "9900012"}};
    for (const auto& row : infoRows)
        working.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                        "SCHOOL_DISTRICT_ID, SCHOOL_ID, CONTACT) VALUES (?, ?, ?, 99, ?, ?, 'Earlier')",
                        {Variant(row[0]), Variant(QString(row[1]).toInt()), Variant(QString(row[2]).toInt()),
                         Variant(QString(row[3]).toInt()), Variant(QString(row[4]).toInt())});
    const QStringList statusBefore = tableRows(working, "LEA_FORMS_STATUS");
    const QStringList infoBefore = tableRows(working, "EXPORT_FILE_INFO");
    const QString exportedStatus =
        tableRows(working, "LEA_FORMS_STATUS WHERE FORM_NO = 21 AND SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0 AND "
                           "FISCAL_YEAR = 2002 AND PERIOD_ID = 1")
            .value(0);
    const QStringList replaced = tableRows(working, "EXPORT_FILE_INFO WHERE FORM_GROUP_NAME = 'ATT_SD' AND FISCAL_YEAR = "
                                                    "2002 AND PERIOD_ID = 1 AND SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0");
    ASSERT_EQ(replaced.size(), 1);

    const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
    ASSERT_EQ(r.outcome, Outcome::Exported) << r.message.toStdString();
    ASSERT_EQ(r.exportedPairs, 1);

    // Of the status rows, only the exported pair's changed, and only its export date.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND SCHOOL_DISTRICT_ID = 99201 AND "
                    "SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND LAST_EXPORT_DATE = ?",
                    {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))}),
              1);
    const int dateColumn =
        1 + count("SELECT cid FROM pragma_table_info('LEA_FORMS_STATUS') WHERE name = 'LAST_EXPORT_DATE'");
    const auto withoutExportDate = [&](const QString& row) {
        QStringList cells = row.split('|');
        cells[dateColumn].clear();
        return cells.join('|');
    };
    const QStringList statusAfter = tableRows(working, "LEA_FORMS_STATUS");
    ASSERT_EQ(statusAfter.size(), statusBefore.size());
    for (qsizetype i = 0; i < statusBefore.size(); ++i) {
        if (statusBefore[i] == exportedStatus)
            EXPECT_EQ(withoutExportDate(statusAfter[i]), withoutExportDate(statusBefore[i]));
        else
            EXPECT_EQ(statusAfter[i], statusBefore[i]) << "a status row of no exported pair changed";
    }

    // Of the export rows, only the replaced one is gone; the export's own row is added last.
    QStringList infoAfter = tableRows(working, "EXPORT_FILE_INFO");
    ASSERT_EQ(infoAfter.size(), infoBefore.size());
    const QString added = infoAfter.takeLast();
    EXPECT_TRUE(added.contains("|ATT_SD|2002|1|99|99201|0|")) << added.toStdString();
    EXPECT_TRUE(added.contains("Ines O'Brathwick")) << added.toStdString();
    QStringList expectedInfo = infoBefore;
    expectedInfo.removeOne(replaced.front());
    EXPECT_EQ(infoAfter, expectedInfo);
}

// Export rows the record replaces, few or most of the table: either way the
// rows it keeps stay as they were under their own row ids, and its own rows
// follow the last of them.
TEST_F(CertifiedExportTest, TheRecordReplacesFewOrMostExportRowsAndKeepsTheRestAsTheyWere) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    struct Case {
        const char* what;
        int replacedRows;   // rows of the exported pair's key
        int keptRows;       // rows of another period
    };
    for (const Case& c : {Case{"few replaced", 1, 3}, Case{"most replaced", 3, 1}, Case{"all replaced", 2, 0}}) {
        SCOPED_TRACE(c.what);
        working.execute("DELETE FROM EXPORT_FILE_INFO");
        // The replaced rows first and last, the kept ones between them.
        const auto add = [&](int period, const char* contact) {
            working.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                            "SCHOOL_DISTRICT_ID, SCHOOL_ID, CONTACT, CERTIFICATE) VALUES ('ATT_SD', 2002, ?, 99, "
                            "99201, 0, ?, 17)",
                            {Variant(period), Variant(contact)});
        };
        for (int i = 0; i < c.replacedRows; ++i) {
            if (i == 1)
                for (int k = 0; k < c.keptRows; ++k) add(2, "Kept");
            add(1, "Earlier");
        }
        if (c.replacedRows < 2)
            for (int k = 0; k < c.keptRows; ++k) add(2, "Kept");
        const QStringList kept = tableRows(working, "EXPORT_FILE_INFO WHERE PERIOD_ID = 2");
        const long lastKept = count("SELECT ifnull(max(rowid), 0) FROM EXPORT_FILE_INFO WHERE PERIOD_ID = 2");

        auto r = districtRequest();
        r.exportTime = r.exportTime.addSecs(c.replacedRows * 10 + c.keptRows);   // a file of its own
        const CertifiedExportResult res = runCertifiedExport(r, working);
        ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
        QStringList after = tableRows(working, "EXPORT_FILE_INFO");
        ASSERT_EQ(after.size(), kept.size() + 1);
        const QString added = after.takeLast();
        EXPECT_TRUE(added.startsWith(QString::number(lastKept + 1) + "|ATT_SD|2002|1|99|99201|0|")) << added.toStdString();
        EXPECT_EQ(after, kept);
    }
}

// A re-export of many rows looks up the working database's rows they replace
// in parts: every row of the file's keys is replaced, once, and every row of
// another period stays, whether the working database keeps a write-ahead log
// or a rollback journal (as it does when another connection held the file as
// the program opened it), and nothing asks to try the record again. The
// record's pages are written out once it has stamped the pairs, before its
// rows go in, every time (as the record does itself when its rows are not in
// yet): in the rollback journal that holds every other reader of the file
// off until its commit.
struct JournalMode {
    const char* mode;
    int districts;   // more rows than one part looks up
};
void PrintTo(const JournalMode& m, std::ostream* os) { *os << m.mode << ", " << m.districts << " districts"; }
class CertifiedExportJournalTest : public CertifiedExportTest, public ::testing::WithParamInterface<JournalMode> {};

INSTANTIATE_TEST_SUITE_P(JournalModes, CertifiedExportJournalTest,
                         ::testing::Values(JournalMode{"wal", 17000}, JournalMode{"delete", 51015}),
                         [](const ::testing::TestParamInfo<JournalMode>& info) { return std::string(info.param.mode); });

TEST_P(CertifiedExportJournalTest, AReExportOfManyRowsReplacesEachRowOfItsKeysAndKeepsTheRest) {
    ASSERT_EQ(working.scalar(QStringLiteral("PRAGMA journal_mode = %1").arg(GetParam().mode)).toString(), GetParam().mode);
    const int kDistricts = GetParam().districts;
    const QString districts = QStringLiteral(
        "WITH RECURSIVE n(d) AS (SELECT 300000 UNION ALL SELECT d + 1 FROM n WHERE d < 300000 + %1) ").arg(kDistricts - 1);
    working.execute(districts + "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                "SCHOOL_DISTRICT_NAME, LEA_TYPE) SELECT 2002, 99, d, 0, 'District ' || d, 3 FROM n");
    working.execute(districts + "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                                "LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_FORMS_CORRECTED) SELECT 21, 99, d, 0, "
                                "2002, 1, 6699, 1, 0, 0, '2002-12-01 10:00:00', '2002-12-01 09:00:00', 'No' FROM n");
    working.execute(districts + "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                "CERT_KEY) SELECT 2002, 1, 99, d, 0, 7 FROM n");
    auto r = countyOfficeRequest(1, lea("300000"), attSd());
    r.leas.clear();
    for (int d = 300000; d < 300000 + kDistricts; ++d) r.leas.push_back(lea(QString::number(d)));
    ASSERT_EQ(runCertifiedExport(r, working).outcome, Outcome::Exported);
    // Rows of another period, among the rows the export wrote.
    working.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                    "SCHOOL_DISTRICT_ID, SCHOOL_ID, CONTACT) SELECT FORM_GROUP_NAME, FISCAL_YEAR, 2, COUNTY_ID, "
                    "SCHOOL_DISTRICT_ID, SCHOOL_ID, 'Kept' FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID % 7 = 0");
    const long kept = count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE PERIOD_ID = 2");
    ASSERT_GT(kept, 2000);
    r.exportTime = r.exportTime.addSecs(60);
    int retries = 0;
    r.retryRecord = [&](const std::exception&) { return ++retries < 2; };
    // Told on the thread that holds the working connection for the record.
    int written = 0, heldOff = 0;
    r.passed = [&](ExportPoint p) {
        if (p != ExportPoint::Stamped) return;
        if (sqlite3_db_cacheflush(working.handle()) == SQLITE_OK) ++written;
        sqlite3* other = nullptr;
        sqlite3_open_v2(dbPath().toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr);
        if (sqlite3_exec(other, "SELECT count(*) FROM EXPORT_FILE_INFO", nullptr, nullptr, nullptr) == SQLITE_BUSY) ++heldOff;
        sqlite3_close(other);
    };
    const CertifiedExportResult again = runCertifiedExport(r, working);
    EXPECT_EQ(written, 1 + retries);
    EXPECT_EQ(heldOff, std::string_view(GetParam().mode) == "wal" ? 0 : written);
    ASSERT_EQ(again.outcome, Outcome::Exported) << again.message.toStdString();
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID >= 300000 AND PERIOD_ID = 1"),
              kDistricts);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID >= 300000 AND PERIOD_ID = 1 AND "
                    "CERTIFIED_DATE = ?",
                    {Variant(r.exportTime)}),
              kDistricts);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE PERIOD_ID = 2 AND CONTACT = 'Kept'"), kept);
}

// The county office's export of School District Attendance for 99201 and
// of a second program for 99202, each pair exported; the file is opened.
void CertifiedExportTest::exportTwoDistricts(const ExportProgram& second) {
    auto r = districtRequest();
    r.session.LogonUserGroup = 2;
    r.session.UserGroup = 2;
    r.logon = {99, 10991, 0};
    r.leas = {lea("99201"), lea("99202")};
    r.programs = {attSd(), second};
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    ASSERT_EQ(res.exportedPairs, 2) << res.log.toStdString();
    openFile(res);
}

// Each form's table keeps the rows of the LEAs exported for that form, not
// those of an LEA exported only for another form.
TEST_F(CertifiedExportTest, EachFormKeepsOnlyTheRowsOfItsOwnExportedLeas) {
    status(99201, 0, 1, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    status(99202, 0, 1, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", 23);
    for (const char* table : {"ATT_SD", "SE_SDCOE_ROCPH"})
        for (int district : {99201, 99202})
            working.execute(QString("INSERT OR IGNORE INTO %1 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                    "SCHOOL_ID, CERT_KEY) VALUES (2002, 1, 99, ?, 0, ?)")
                                .arg(table),
                            {Variant(district), Variant(district % 100)});
    ASSERT_NO_FATAL_FAILURE(exportTwoDistricts({"ROC/P for Handicapped Persons", "23", "SE_SDCOE_ROCPH", "No", "3"}));
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201"), 1);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99202"), 0);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM SE_SDCOE_ROCPH WHERE SCHOOL_DISTRICT_ID = 99202"), 1);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM SE_SDCOE_ROCPH WHERE SCHOOL_DISTRICT_ID = 99201"), 0);
}

// Two forms whose names differ only in letter case share one table, which
// keeps only the rows both keep: the notes the file carries are those of the
// scope the import reads from the file as it is, not from the rows before
// they were pruned.
TEST_F(CertifiedExportTest, TheFilesNotesAreWithinTheScopeItsOwnRowsGive) {
    working.execute("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME) VALUES (921, 'att_sd', 'Again')");
    status(99201, 0, 1, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    status(99202, 0, 1, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", 921);
    for (int district : {99201, 99202}) {
        working.execute("INSERT OR IGNORE INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                        "CERT_KEY) VALUES (2002, 1, 99, ?, 0, ?)",
                        {Variant(district), Variant(district % 100)});
        working.execute("INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                        "FORM_NAME, FORM_NOTE) VALUES (99, ?, 0, 2002, 1, 'ATT_SD', 'note')",
                        {Variant(district)});
    }
    ASSERT_NO_FATAL_FAILURE(exportTwoDistricts({"Again", "921", "att_sd", "No", "3"}));
    const auto scope = rules::fileScopeLeas(file, working);
    ASSERT_TRUE(scope);
    EXPECT_EQ(rules::rowsOutsideFileScope(file, *scope, nullptr).value(0), QString());
}

TEST_F(CertifiedExportTest, NothingToExportLeavesNoFileAndShowsItsLogOnce) {
    status(99201, 0, 0, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
    EXPECT_EQ(r.outcome, Outcome::NothingExported);
    EXPECT_EQ(r.log, "Export Date & Time: Dec-16-2002  15:17:22\r\n\r\n"
                     "Export Group: School District Attendance\r\n"
                     "\t\tLEA: 99201\t\t-- No Records to Export.\r\n"
                     "\r\nExport Operation Completed. Nothing was exported.");
    EXPECT_TRUE(exportFolderEntries().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE > '2002-12-01'"), 0);
}

// A refused form says why, as its status reads: errors found by a check
// since its last change, a change after its last check (whatever that check
// found), or no check at all (a withdrawn one is no "0 errors").
TEST_F(CertifiedExportTest, ARefusedFormSaysWhetherErrorsOrALaterChangeStopIt) {
    const QString errors = "-- Export Failed due to Error(s) in Edit Check.";
    const QString changed = "-- Export Failed: changed after the last Check/Save; run Check/Save again.";
    const QString notChecked = "-- Export Failed: not checked; run Check/Save.";
    struct Case {
        Variant errorCount;
        const char* checked;
        const char* modified;
        QString says;
    };
    const Case cases[] = {
        {Variant(2), "2002-12-01 10:00:00", "2002-12-01 09:00:00", errors},     // checked last, with errors
        {Variant(3), "2002-12-01 08:00:00", "2002-12-01 09:00:00", changed},    // errors, then a change
        {Variant(0), "2002-12-01 08:00:00", "2002-12-01 09:00:00", changed},    // no errors, changed since
        {Variant(0), "", "2002-12-01 09:00:00", notChecked},                    // a check withdrawn by a Save
        {Variant::null(), "", "2002-12-01 09:00:00", notChecked},               // copied in, never checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString() + " " + c.checked);
        status(99201, 0, 12, c.errorCount, QString::fromLatin1(c.checked), QString::fromLatin1(c.modified));
        const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
        EXPECT_EQ(r.outcome, Outcome::NothingExported);
        EXPECT_TRUE(r.log.contains("\t\tLEA: 99201\t\t" + c.says + "\r\n")) << r.log.toStdString();
    }
    // A form that its window checks at every save (Check/Save greyed) is
    // told to be saved.
    CertifiedExportRequest gate = districtRequest();
    gate.programs = {{QStringLiteral("Gifted and Talented Education"), QStringLiteral("27"), QStringLiteral("GATE"),
                      QStringLiteral("No"), QStringLiteral("3")}};
    for (const Case& c : {Case{Variant(0), "2002-12-01 08:00:00", "2002-12-01 09:00:00",
                               "-- Export Failed: changed after the last Save; run Save again."},
                          Case{Variant::null(), "", "2002-12-01 09:00:00",
                               "-- Export Failed: not checked; run Save."}}) {
        SCOPED_TRACE(c.says.toStdString());
        status(99201, 0, 3, c.errorCount, QString::fromLatin1(c.checked), QString::fromLatin1(c.modified), "No", 27);
        const CertifiedExportResult r = runCertifiedExport(gate, working);
        EXPECT_TRUE(r.log.contains("\t\tLEA: 99201\t\t" + c.says + "\r\n")) << r.log.toStdString();
    }
}

// The log counts the rows the file holds of the pair once the rows the file
// does not carry are gone: of a form counted by district whose rows are kept
// by school (GATE), a district's file keeps its own row, not its school's.
TEST_F(CertifiedExportTest, TheLogCountsTheRowsTheFileHoldsOfAFormCountedByDistrict) {
    status(99201, 0, 2, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", 27);
    for (const char* school : {"0", "9900013"})
        working.execute(QStringLiteral("INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, "
                                       "SCHOOL_ID, GateParticipation, CERT_KEY) VALUES (99, 99201, 2002, 1, %1, 1, 7)")
                            .arg(QLatin1String(school)));
    CertifiedExportRequest gate = districtRequest();
    gate.programs = {{QStringLiteral("Gifted and Talented Education"), QStringLiteral("27"), QStringLiteral("GATE"),
                      QStringLiteral("No"), QStringLiteral("3")}};
    const CertifiedExportResult r = runCertifiedExport(gate, working);
    ASSERT_EQ(r.outcome, Outcome::Exported) << r.message.toStdString() << r.log.toStdString();
    openFile(r);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM Gate WHERE SCHOOL_DISTRICT_ID = 99201"), 1);
    EXPECT_TRUE(r.log.contains("\t\tLEA: 99201\t\t-- Number of Records Exported = 1\r\n")) << r.log.toStdString();
}

TEST_F(CertifiedExportTest, AFailingStepAbandonsTheExportAndTheWorkingDatabaseStaysAsItWas) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    working.execute("DROP TABLE ATT_SD");   // the exported form's table is missing
    // A user's own folder of the plain copies' form, not named by any run.
    QDir(exportDir()).mkpath(".export-mine");
    const long infoBefore = count("SELECT COUNT(*) FROM EXPORT_FILE_INFO");
    const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    // What failed and what to do, then the reason without a statement.
    const QStringList lines = r.message.split("\r\n");
    ASSERT_EQ(lines.size(), 2) << r.message.toStdString();
    EXPECT_TRUE(lines[0].startsWith("The certified export failed while ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(". Nothing was exported: export again; if it fails again, report the reason below."))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("ATT_SD")) << lines[1].toStdString();
    for (const char* statement : {"SELECT", "INSERT", "DELETE", "VACUUM", "FROM"})
        EXPECT_FALSE(lines[1].contains(QLatin1String(statement))) << lines[1].toStdString();
    EXPECT_EQ(exportFolderEntries(), QStringList{".export-mine"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE > '2002-12-01'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO"), infoBefore);
}

// The file's export rows are written beside the copy while it is pruned: when
// they cannot be, the export ends at that step, leaves nothing and the
// working database stays as it was.
TEST_F(CertifiedExportTest, ExportRowsThatCannotBeWrittenEndTheExportAtThatStep) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    // A table that refuses the certifier's rows.
    const QString sql = working.scalar("SELECT sql FROM sqlite_master WHERE name = 'EXPORT_FILE_INFO'").toString();
    working.execute("DROP TABLE EXPORT_FILE_INFO");
    working.execute(sql.left(sql.lastIndexOf(')')) + ", CHECK (CONTACT IS NOT 'Ines O''Brathwick'))");
    const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.startsWith("The certified export failed while writing the export file information. Nothing "
                                     "was exported"))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("CHECK")) << r.message.toStdString();
    EXPECT_TRUE(exportFolderEntries().isEmpty()) << exportFolderEntries().join(", ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE > '2002-12-01'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO"), 0);
}

TEST_F(CertifiedExportTest, CorrectedLeasAreRefusedOutsideACorrectionsPeriodAndMarkTheNameInside) {
    auto r = districtRequest();
    r.leas.front().corrected = "Yes";
    const CertifiedExportResult refused = runCertifiedExport(r, working);
    EXPECT_EQ(refused.outcome, Outcome::RefusedCorrected);
    EXPECT_EQ(refused.message, "LEA(s) have corrected programs. Cannot export in this mode");
    EXPECT_TRUE(exportFolderEntries().isEmpty());

    r.bCorrections = true;
    EXPECT_EQ(exportFileName(r, true), "V2_05_2002_1C_99_99201_Dec_16_2002_15_17_22");
    r.session.LogonUserGroup = 2;
    r.logon = {1, 10017, 0};
    EXPECT_EQ(exportFileName(r, false), "V2_05_2002_1_1_Dec_16_2002_15_17_22");
    r.session.LogonUserGroup = 4;
    r.logon = {19, 64881, 123456};
    r.exportTime = QDateTime(QDate(2003, 1, 5), QTime(9, 4, 3));
    EXPECT_EQ(exportFileName(r, false), "V2_05_2002_1_19_64881_123456_Jan_05_2003_09_04_03");
}

TEST_F(CertifiedExportTest, ApplicabilityOfProgramAndLeaPairs) {
    auto r = districtRequest();
    r.session.LogonUserGroup = 2;
    r.logon = {99, 10991, 0};
    struct Case {
        const char* what;
        QString programType, formNo, leaType, county, district, region, location;
        int group;
        bool applies;
    };
    const std::vector<Case> cases{
        {"district program, district", "3", "21", "3", "99", "99201", "", "", 2, true},
        {"district program, other county", "3", "21", "3", "98", "99201", "", "", 2, false},
        {"district program, county office", "3", "21", "2", "99", "10991", "", "", 2, false},
        {"form 95 at a county office", "3", "95", "2", "99", "10991", "", "", 2, true},
        {"form 23 at a county office", "3", "23", "2", "99", "10991", "", "", 2, true},
        {"SELPA program, region of four, own county", "5", "100", "3", "99", "99201", "9901", "99", 2, true},
        // The member has the form by the directory, whatever its region
        // code looks like (an earlier version's five characters).
        {"SELPA program, region of five", "5", "100", "3", "99", "99201", "99011", "99", 2, true},
        {"SELPA program, a district the directory does not hold", "5", "100", "3", "99", "99299", "9919", "99", 2, false},
        {"SELPA infant funding, a member district", "5", "102", "3", "99", "99201", "9911", "99", 2, false},
        {"district user, other district", "3", "21", "3", "99", "99202", "", "", 3, false},
        {"district user, SELPA program of another district", "5", "100", "5", "99", "99301", "", "", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.session.LogonUserGroup = c.group;
        r.logon = c.group == 3 ? test::ExchangeTest::LogonAt(99, 99201) : test::ExchangeTest::LogonAt(99, 10991);
        // The form as the catalog names it.
        const QString form = working.scalar("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NO = ?", {Variant(c.formNo)})
                                 .toString();
        ExportProgram p{"P", c.formNo, form, "No", c.programType};
        ExportLea l = lea(c.district, "0000000", c.leaType);
        l.countyId = c.county;
        l.selpaRegion = c.region;
        l.selpaLocation = c.location;
        EXPECT_EQ(pairApplies(r, p, l, working), c.applies);
    }
}

// What the export seals passes the import's own value check: a pair whose
// rows hold a value its box does not take (one stored before the box took
// fewer decimals) is refused in the log, which names the form's line and
// says what the box takes; its status row is not stamped and nothing of it
// travels, while the other pairs go. The file imports.
TEST_F(CertifiedExportTest, APairWhoseRowsTheImportWouldRefuseStaysOutAndTheLogNamesTheLineAndWhatItsBoxTakes) {
    const test::ScopedEntryBoxes boxes([](const QString& table, const QString& column) -> std::optional<EntryBox> {
        if (table.compare(QLatin1String("ATT_SD"), Qt::CaseInsensitive) != 0) return std::nullopt;
        if (column == QLatin1String("ELEM_REGSCHL_KINDER"))
            return EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 2, .line = QStringLiteral("A-1")};
        if (column == QLatin1String("ELEM_REGSCHL_GRADE1TO3"))
            return EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 0, .line = QStringLiteral("A-2")};
        return std::nullopt;
    });
    for (int district : {99201, 99202, 99203}) status(district, 0, 1, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    working.execute("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = 820.555 WHERE SCHOOL_DISTRICT_ID = 99202");
    working.execute("UPDATE ATT_SD SET ELEM_REGSCHL_GRADE1TO3 = CASE SCHOOL_DISTRICT_ID WHEN 99203 THEN 2150.5 ELSE 1234 END");
    auto r = districtRequest();
    r.session.LogonUserGroup = 2;
    r.session.UserGroup = 3;
    r.logon = {99, 10991, 0};
    r.leas = {lea("99201"), lea("99202"), lea("99203")};
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString() << res.log.toStdString();
    EXPECT_TRUE(res.log.endsWith(
        "\t\tLEA: 99201\t\t-- Number of Records Exported = 1\r\n"
        "\t\tLEA: 99202\t\t-- Export Failed: the value \"820.555\" of line A-1 has more than 2 "
        "digits after its decimal point; its box takes 2 at most. Type a value its box takes, then Check/Save again.\r\n"
        "\t\tLEA: 99203\t\t-- Export Failed: the value \"2150.5\" of line A-2 is not a whole "
        "number; its box takes whole numbers only. Type a value its box takes, then Check/Save again.\r\n"
        "\r\nExport Operation Completed."))
        << res.log.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND LAST_EXPORT_DATE > '2002-12-01'"), 1)
        << "only the exported pair is stamped";
    openFile(res);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID <> 99201"), 0);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID <> 99201"), 0);
    EXPECT_EQ(importedTableFault(file, working, QStringLiteral("ATT_SD")), QString());
}

// Of each form kept in more than one table, an LEA with rows of a child
// table: the program, period, LEA, child table and one of its columns.
const struct ChildCase {
    ExportProgram program;
    int period;
    const char* district;
    const char* school;
    const char* type;
    const char* child;
    const char* column;
} kChildCases[] = {
    {{"County Office Attendance", "26", "ATTCOE", "No", "2"}, 1, "10991", "0000000", "2", "AeCoe", "ADA"},
    {{"County Charter Block Grant", "49", "ATTCSBGCOE", "No", "4"}, 2, "10991", "9900022", "4", "AttCsBgCoeAda",
     "KindergartenElementary"},
    {{"Infant Funding", "102", "INFANTFUNDING", "No", "5"}, 2, "99301", "0000000", "5", "InfantFundingAllocation",
     "P1AllocSDC1Se"},
    {{"Infant Funding", "102", "INFANTFUNDING", "No", "5"}, 2, "99301", "0000000", "5", "InfantFundingTransfer",
     "TrSDC1"},
};

// The rows of a form's child tables are held to their boxes as its own rows
// are: one child row of each form kept in more than one table, with a value
// its box refuses, keeps the form out of the file, and the log names the row.
TEST_F(CertifiedExportTest, AChildRowTheImportWouldRefuseKeepsItsFormOut) {
    const auto& cases = kChildCases;
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        const test::ScopedEntryBoxes boxes([&c](const QString& table, const QString& column) -> std::optional<EntryBox> {
            if (table.compare(QLatin1String(c.child), Qt::CaseInsensitive) != 0 ||
                column.compare(QLatin1String(c.column), Qt::CaseInsensitive) != 0)
                return std::nullopt;
            return EntryBox{.maxDecimals = 2, .line = QStringLiteral("Z-1")};
        });
        const int school = QString::fromLatin1(c.school).toInt();
        const QString lea = QStringLiteral(" WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2 AND "
                                           "FISCAL_YEAR = 2002 AND PERIOD_ID = %3")
                                .arg(QString::fromLatin1(c.district)).arg(school).arg(c.period);
        passingStatus(c.program.formNo.toInt(), QString::fromLatin1(c.district).toInt(), school, c.period, 3);
        const QString child = QString::fromLatin1(c.child);
        ASSERT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ") + child + lea), 1);
        working.execute(QStringLiteral("UPDATE ") + child + QStringLiteral(" SET ") + c.column +
                        QStringLiteral(" = 1.555 WHERE rowid = (SELECT min(rowid) FROM ") + child + lea +
                        QStringLiteral(")"));
        auto r = countyOfficeRequest(
            c.period, this->lea(QString::fromLatin1(c.district), QString::fromLatin1(c.school), QString::fromLatin1(c.type)),
            c.program);
        r.exportTime = QDateTime(QDate(2003, 3, 11), QTime(9, 0, ++run));
        const CertifiedExportResult res = runCertifiedExport(r, working);
        EXPECT_EQ(res.outcome, Outcome::NothingExported) << res.log.toStdString();
        EXPECT_TRUE(res.log.contains(QStringLiteral("-- Export Failed: ")) &&
                    res.log.contains(QStringLiteral("the value \"1.555\" of line Z-1 has more than 2 digits after its "
                                                    "decimal point")))
            << res.log.toStdString();
    }
}

// A form's child rows without the form's own row (deleted, the children
// kept): the import would store none of them, so the export refuses the pair,
// naming the child rows as their window does, and counts nothing.
TEST_F(CertifiedExportTest, ChildRowsWithoutTheirFormsRowKeepTheFormOutByName) {
    int run = 0;
    QString lastForm;
    for (const ChildCase& c : kChildCases) {
        SCOPED_TRACE(c.child);
        // One case of each form: its first child table names the rows.
        if (std::exchange(lastForm, c.program.formNo) == c.program.formNo) continue;
        const int school = QString::fromLatin1(c.school).toInt();
        const QString lea = QStringLiteral(" WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2 AND "
                                           "FISCAL_YEAR = 2002 AND PERIOD_ID = %3")
                                .arg(QString::fromLatin1(c.district)).arg(school).arg(c.period);
        passingStatus(c.program.formNo.toInt(), QString::fromLatin1(c.district).toInt(), school, c.period, 3);
        const QString child = QString::fromLatin1(c.child);
        ASSERT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ") + child + lea), 1);
        working.execute(QStringLiteral("DELETE FROM ") + c.program.formName + lea);
        auto r = countyOfficeRequest(
            c.period, this->lea(QString::fromLatin1(c.district), QString::fromLatin1(c.school), QString::fromLatin1(c.type)),
            c.program);
        r.exportTime = QDateTime(QDate(2003, 3, 12), QTime(9, 0, ++run));
        const CertifiedExportResult res = runCertifiedExport(r, working);
        EXPECT_EQ(res.outcome, Outcome::NothingExported) << res.log.toStdString();
        EXPECT_TRUE(res.log.contains(QStringLiteral("-- Export Failed: the ") + childRowsCaptionOf(child.toUpper()) +
                                     QStringLiteral(" rows stand without a row of the form itself")))
            << res.log.toStdString();
        EXPECT_FALSE(res.log.contains(QStringLiteral("Number of Records Exported"))) << res.log.toStdString();
    }
}

TEST_F(CertifiedExportTest, EveryCharterSchoolWhoseBasicAidTheDistrictFillsIsReKeyedInTheFileOnly) {
    // Two charter schools of district 99201 whose CS_BA the district fills
    // (each of charter type 2 funded D, so that it holds the form); the
    // county office of the demo county has district id 10991.
    working.execute("UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1, LEA_TYPE = 4, CHARTER_ID = 'Y', CHARTER_TYPE = 2, "
                    "CharterFundingType = 'D' WHERE SCHOOL_ID = 9900012");
    working.execute("INSERT OR REPLACE INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, "
                    "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, CS_BA_CHARTER_FILL_BY_DIST, CHARTER_ID, CHARTER_TYPE, "
                    "CharterFundingType) VALUES "
                    "(2002, 99, 99201, 9900099, 'Second Charter', 'Maple Run', 4, 'OPEN', -1, 'Y', 2, 'D')");
    for (int school : {9900012, 9900099}) {
        status(99201, school, 3, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", 50);
        working.execute("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                        "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, CERT_KEY) VALUES (2002, 1, 99, 99201, ?, 99, 99201, ?)",
                        {Variant(school), Variant(school % 1000)});
    }
    // A form note of a charter school as the file lists it once re-keyed:
    // within the scope the import reads from the file.
    working.execute("INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                    "FORM_NAME, FORM_NOTE) VALUES (99, 10991, 9900099, 2002, 1, 'CS_BA', 're-keyed')");
    auto r = districtRequest();
    r.leas = {lea("99201", "9900012", "4"), lea("99201", "9900099", "4")};
    r.programs = {{"Charter Basic Aid", "50", "CS_BA", "No", "4"}};
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString() << res.log.toStdString();
    openFile(res);
    const auto scope = rules::fileScopeLeas(file, working);
    ASSERT_TRUE(scope);
    EXPECT_TRUE(scope->count({99, 10991, 9900099}));
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM TRUV_FORM_NOTES WHERE FORM_NOTE = 're-keyed'"), 1)
        << "the file's scope is the one its own rows give";
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM CS_BA WHERE SCHOOL_DISTRICT_ID = 10991"), 2);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = 10991 AND FORM_NO = 50"), 2);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID = 10991"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CS_BA WHERE SCHOOL_DISTRICT_ID = 99201"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID = 99201 AND FORM_GROUP_NAME = "
                    "'CS_BA'"),
              2);
}

}  // namespace

namespace {

class ExportScopeTest : public CertifiedExportTest {
protected:
    void SetUp() override {
        CertifiedExportTest::SetUp();
        const char* notes[] = {"(99, 99201, 0, 2002, 1)", "(99, 99203, 9900011, 2002, 1)", "(98, 98001, 0, 2002, 1)",
                               "(99, 99201, 0, 2001, 1)"};
        for (const char* n : notes) {
            working.execute(QString("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, "
                                    "period_id) VALUES ") + n);
            working.execute(QString("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                    "FISCAL_YEAR, PERIOD_ID) VALUES ") + n);
        }
    }
    QStringList keys(const QString& table) {
        QStringList k;
        for (const auto& row : queryRows(file, "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR FROM " +
                                                   table + " ORDER BY 1, 2, 3, 4")
                                   .rows)
            k << QString("%1/%2/%3/%4").arg(row[0].toLong()).arg(row[1].toLong()).arg(row[2].toLong()).arg(row[3].toLong());
        return k;
    }
};

// Of the county's rows of the year and period, the file keeps those of the
// LEAs whose forms it holds and of the county office, which certifies them:
// the import refuses a row of any other LEA.
TEST_F(ExportScopeTest, ACountyOfficeFileKeepsTheRowsOfItsLeasAndItsOwnOfTheYearAndPeriod) {
    working.execute("DELETE FROM LEA_FORMS_STATUS");   // only the status rows this case writes
    working.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, "
                    "Qn1Comments) VALUES (99, 10991, 0, 2002, 1, 1, 'County corrected Maple Run D-5.')");
    working.execute("INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                    "FORM_NAME, FORM_NOTE) VALUES (99, 99201, 0, 2002, 1, 'ATT_SD', 'kept'), "
                    "(99, 99201, 0, 2002, 2, 'ATT_SD', 'of P-2'), (99, 99204, 0, 2002, 1, 'ATT_SD', 'not exported')");
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    status(99203, 0, 3, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    working.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                    "PERIOD_ID, NUM_RECORD) VALUES (21, 98, 98001, 0, 2002, 1, 5)");
    // A charter school whose district fills its forms: its rows are the
    // district's to send, not the county office's.
    working.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, LEA_TYPE, "
                    "CS_BA_CHARTER_FILL_BY_DIST) VALUES (2002, 99, 99203, 9900077, 'Filled Charter', 4, -1)");
    working.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                    "PERIOD_ID, NUM_RECORD) VALUES (21, 99, 99203, 9900077, 2002, 1, 5)");
    auto r = districtRequest();
    r.bSelected = false;
    r.session.LogonUserGroup = 2;
    r.session.UserGroup = 2;
    r.logon = {99, 10991, 0};
    ExportLea other = lea("98001");
    other.countyId = "98";
    r.leas = {lea("99201"), lea("99203"), other};
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    EXPECT_FALSE(res.log.contains("98001")) << "a district program of another county is no pair of this export";
    openFile(res);
    EXPECT_EQ(keys("LEA_FORMS_STATUS"), (QStringList{"99/99201/0/2002", "99/99203/0/2002"}));
    EXPECT_EQ(keys("EXPORT_FILE_INFO"), (QStringList{"99/99201/0/2002", "99/99203/0/2002"}));
    EXPECT_EQ(keys("ATT_SD"), (QStringList{"99/99201/0/2002", "99/99203/0/2002"}));
    EXPECT_EQ(keys("TruvLeaNotes"), (QStringList{"99/10991/0/2002", "99/99201/0/2002"}));
    EXPECT_EQ(keys("TRUV_FORM_NOTES"), (QStringList{"99/99201/0/2002"}));
    // The county office's own contact row is added to the rows kept.
    EXPECT_EQ(keys("ImportContactInfo"), (QStringList{"99/10991/0/2002", "99/99201/0/2002"}));
}

// A county of many districts has its file's scope read in parts at once:
// the note of every district whose form the file holds goes with it, the
// first and last district of each part as the others.
TEST_F(ExportScopeTest, ALargeCountysFileKeepsTheNoteOfEveryDistrictItHolds) {
    constexpr int kDistricts = 4500;
    working.execute("DELETE FROM LEA_FORMS_STATUS");
    working.execute("DELETE FROM TruvLeaNotes");
    // Each district as 99201 stands in the directory and the form, with a
    // passing status row and a note.
    const auto cloneFor = [&](const QString& table, const QString& of) {
        QStringList columns, values;
        for (const auto& c : queryRows(working, "SELECT name FROM pragma_table_info(?)", {Variant(table)}).rows) {
            const QString name = c[0].toString();
            columns << name;
            values << (name.compare("SCHOOL_DISTRICT_ID", Qt::CaseInsensitive) == 0 ? QString("500000 + n.d") : name);
        }
        working.execute(QString("WITH RECURSIVE n(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM n WHERE d < %1) "
                                "INSERT INTO %2 (%3) SELECT %4 FROM n CROSS JOIN %2 WHERE %5")
                            .arg(kDistricts)
                            .arg(table, columns.join(", "), values.join(", "), of));
    };
    db::Transaction t(working);
    cloneFor("OVM_LEAS", "SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0");
    cloneFor("ATT_SD", "SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1");
    working.execute(QString("WITH RECURSIVE n(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM n WHERE d < %1) "
                            "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                            "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                            "LAST_MODIFIED_DATE, PY_FORMS_CORRECTED) SELECT 21, 99, 500000 + d, 0, 2002, 1, 6699, 1, 0, 0, "
                            "'2002-12-01 10:00:00', '2002-12-01 09:00:00', 'No' FROM n")
                        .arg(kDistricts));
    working.execute(QString("WITH RECURSIVE n(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM n WHERE d < %1) "
                            "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id) "
                            "SELECT 99, 500000 + d, 0, 2002, 1 FROM n")
                        .arg(kDistricts));
    t.commit();
    auto r = countyOfficeRequest(1, lea("500001"), attSd());
    r.leas.clear();
    for (int d = 1; d <= kDistricts; ++d) r.leas.push_back(lea(QString::number(500000 + d)));
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    EXPECT_EQ(res.exportedPairs, kDistricts);
    openFile(res);
    EXPECT_EQ(fileCount("SELECT COUNT(*) FROM TruvLeaNotes"), kDistricts);
    EXPECT_EQ(fileCount("SELECT COUNT(DISTINCT School_District_id) FROM TruvLeaNotes WHERE School_District_id "
                        "BETWEEN 500001 AND ?", {Variant(500000 + kDistricts)}),
              kDistricts);
}

// The file names the logon's LEA as its own: the certifier of its forms. An
// LEA whose contact row of the year and period names the contact this export
// certifies with (a namesake) certifies nothing: its rows go with another
// LEA's, as the import's rule of the file's scope leaves them.
TEST_F(ExportScopeTest, TheFileNamesTheLogonsLeaAsItsOwnAndANamesakesRowsGo) {
    working.execute("DELETE FROM LEA_FORMS_STATUS");
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    auto r = districtRequest();
    r.bSelected = false;
    r.session.LogonUserGroup = 2;
    r.session.UserGroup = 2;
    r.logon = {99, 10991, 0};
    r.leas = {lea("99201")};
    working.execute("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                    "CONTACT) VALUES (99, 99204, 0, 2002, 1, ?), (99, 99205, 0, 2002, 1, 'Someone Else'), "
                    "(99, 99206, 0, 2002, 2, ?)",
                    {Variant(r.session.Username), Variant(r.session.Username)});
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    openFile(res);
    EXPECT_EQ(keys("ImportContactInfo"), (QStringList{"99/10991/0/2002", "99/99201/0/2002"}));
    const rules::OwnLea own = rules::fileOwnLea(file);
    EXPECT_EQ(own.lea, std::make_optional(rules::Lea{99, 10991, 0}));
    EXPECT_EQ(own.fault, QString());
    const auto scope = rules::fileScopeLeas(file, working);
    ASSERT_TRUE(scope);
    EXPECT_EQ(rules::rowsOutsideFileScope(file, *scope, nullptr).value(0), QString());
}

TEST_F(ExportScopeTest, ACharterSchoolFileKeepsOnlyItsOwnRows) {
    status(99203, 9900011, 2, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", 42);
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    working.execute("DELETE FROM EDS_CS");
    working.execute("INSERT INTO EDS_CS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) "
                    "VALUES (2002, 1, 99, 99203, 9900011, 11), (2002, 1, 99, 99201, 9900012, 12)");
    auto r = districtRequest();
    r.session.LogonUserGroup = 4;
    r.session.UserGroup = 4;
    r.logon = {99, 99203, 9900011};
    r.leas = {lea("99203", "9900011", "4")};
    r.programs = {{"Charter School Meals and English Learners", "42", "EDS_CS", "No", "4"}};
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString() << res.log.toStdString();
    EXPECT_EQ(res.fileName, "V2_05_2002_1_99_99203_9900011_Dec_16_2002_15_17_22");
    openFile(res);
    EXPECT_EQ(keys("LEA_FORMS_STATUS"), QStringList{"99/99203/9900011/2002"});
    EXPECT_EQ(keys("EDS_CS"), QStringList{"99/99203/9900011/2002"});
    EXPECT_EQ(keys("TruvLeaNotes"), QStringList{"99/99203/9900011/2002"});
    EXPECT_EQ(keys("ImportContactInfo"), QStringList{"99/99203/9900011/2002"});
    EXPECT_EQ(rules::fileOwnLea(file).lea, std::make_optional(rules::Lea{99, 99203, 9900011}));
    EXPECT_FALSE(fileTables().contains("ATT_SD"));
}

}  // namespace

namespace {

QFileDevice::Permissions othersAndGroup() {
    return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
}

}  // namespace

TEST_F(CertifiedExportTest, ThePlainCopyIsTheOwnersOnlyAndTheFileIsNamedOnlyOnceRecorded) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    // Looks into the export folder at every step of the run.
    int copiesSeen = 0;
    bool copyOpenToOthers = false;
    bool namedBeforeRecorded = false;
    const auto previous = setProgressSink([&](const QString&) {
        for (const QFileInfo& dir :
             QDir(exportDir()).entryInfoList({".export-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            // Every plain file the run writes there: the copy and the record's rows.
            for (const QFileInfo& plain : QDir(dir.absoluteFilePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
                ++copiesSeen;
                if (plain.permissions() & othersAndGroup()) copyOpenToOthers = true;
            }
        }
        if (QFileInfo::exists(root.file("Export/V2_05_2002_1_99_99201_Dec_16_2002_15_17_22")) &&
            count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CERTIFIED_DATE = ?",
                  {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))}) == 0)
            namedBeforeRecorded = true;
    });
    const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
    setProgressSink(previous);
    ASSERT_EQ(r.outcome, Outcome::Exported) << r.message.toStdString();
    EXPECT_GT(copiesSeen, 0);
    EXPECT_FALSE(copyOpenToOthers);
    EXPECT_FALSE(namedBeforeRecorded);
    EXPECT_EQ(exportFolderEntries(), QStringList{r.fileName});
}

TEST_F(CertifiedExportTest, AnExportTheWorkingDatabaseRefusesToRecordLeavesNoFile) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    working.execute("CREATE TRIGGER no_record BEFORE INSERT ON EXPORT_FILE_INFO BEGIN "
                    "SELECT RAISE(ABORT, 'record refused'); END");
    const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.contains("record refused")) << r.message.toStdString();
    EXPECT_TRUE(exportFolderEntries().isEmpty()) << exportFolderEntries().join(", ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE > '2002-12-01'"), 0);
}

// A working database that another program holds, or whose disk is full, as
// the export is recorded asks whether to try again, as the imports do: Retry
// records the sealed file once the database is free or has room, Cancel gives
// the export up and leaves nothing.
TEST_F(CertifiedExportTest, ABusyOrFullWorkingDatabaseAsksToTryTheRecordAgain) {
    const QString busy = "The database is in use by another program. Try again?";
    const QString full = "The database or disk is full: nothing was written. Make room on the disk, then try again?";
    const struct {
        const char* what;
        bool diskFull;
        ui::Answer answer;
        Outcome outcome;
    } cases[] = {
        {"busy, retried once free", false, ui::Answer::Retry, Outcome::Exported},
        {"busy, cancelled", false, ui::Answer::Cancel, Outcome::Cancelled},
        {"full, retried once there is room", true, ui::Answer::Retry, Outcome::Exported},
        {"full, cancelled", true, ui::Answer::Cancel, Outcome::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        working.execute("DELETE FROM EXPORT_FILE_INFO");
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        std::optional<test::OtherWriter> other;
        std::optional<test::FullDisk> fullDisk;
        if (c.diskFull) {
            fullDisk.emplace(working, "EXPORT_FILE_INFO");
        } else {
            other.emplace(dbPath());
            ASSERT_TRUE(other->holding());
            working.close();
            working.open(test::connectionStringFor(dbPath()));   // with the short busy timeout
        }
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(c.answer);
        ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) {
            if (c.answer != ui::Answer::Retry) return;
            if (other) other->release();
            else fullDisk->makeRoom();
        });
        auto request = districtRequest();
        request.retryRecord = [](const std::exception& e) { return askRetryAfter(e); };
        const CertifiedExportResult r = runCertifiedExport(request, working);
        ui::MsgBoxScript::setWhenShown({});
        EXPECT_EQ(r.outcome, c.outcome) << r.message.toStdString();
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text, c.diskFull ? full : busy);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().style & 0xF, ui::mb::RetryCancel);
        const long recorded = count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE > '2002-12-01'");
        if (c.outcome == Outcome::Exported) {
            EXPECT_EQ(exportFolderEntries(), QStringList{r.fileName});
            EXPECT_EQ(recorded, 1);
            openFile(r);
            EXPECT_EQ(fileCount("SELECT COUNT(*) FROM LEA_FORMS_STATUS"), 1);
            // The record tried again holds the file's export file information rows.
            const auto infoRows = [](db::Connection& c) {
                QStringList out;
                for (const auto& row : queryRows(c, "SELECT * FROM EXPORT_FILE_INFO ORDER BY rowid").rows) {
                    QStringList cells;
                    for (const Variant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                    out << cells.join('|');
                }
                return out;
            };
            EXPECT_EQ(infoRows(working).size(), 1);
            EXPECT_EQ(infoRows(working), infoRows(file));
            file.close();
            QFile::remove(r.filePath);
        } else {
            EXPECT_TRUE(exportFolderEntries().isEmpty()) << exportFolderEntries().join(", ").toStdString();
            EXPECT_EQ(recorded, 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO"), 0);
        }
        fullDisk.reset();
        other.reset();
        working.close();
        working.open(test::connectionStringFor(dbPath()));
        working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = '2002-11-01 08:00:00'");
    }
    ui::MsgBoxScript::clear();
}

// A disk without room gives one advice whichever step of the export meets it:
// the copy of the working database, its compaction and its sealing each say
// to make room on the disk, then export again.
TEST_F(CertifiedExportTest, AFullDiskAtAnyStepAdvisesMakingRoom) {
    const QString advice = "make room on the disk, then export again.";
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    {
        test::FileSizeLimit limit(4096);
        const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_TRUE(r.message.contains("while copying the working database. Nothing was exported: " + advice))
            << r.message.toStdString();
    }
    EXPECT_TRUE(exportFolderEntries().isEmpty()) << exportFolderEntries().join(", ").toStdString();

    // The compaction and the sealing of a copy larger than the room.
    const QString copy = root.file("copy.db");
    ASSERT_TRUE(QFile::copy(dbPath(), copy));
    db::Connection c;
    c.open(test::connectionStringFor(copy));
    const std::function<void()> steps[] = {
        [&] { c.execute("VACUUM INTO ?", {Variant(root.file("compact.db"))}); },
        [&] { db::sealed::sealFile(copy, root.file("sealed"), "test password", db::sealed::Limits::minimal()); },
    };
    for (const auto& step : steps) {
        QString toDo;
        {
            test::FileSizeLimit limit(64 * 1024);
            try {
                step();
            } catch (const std::exception& e) {
                toDo = whatToDoAfter(e, "export again");
            }
        }
        EXPECT_EQ(toDo.toStdString(), advice.toStdString());
    }
}

// A disk that runs out of room while the file is sealed: the message names
// the export file, not the name it has while it is sealed, and advises making
// room; nothing is left in the export folder, the working database records
// nothing and takes the next export.
TEST_F(CertifiedExportTest, AFullDiskWhileSealingNamesTheExportFile) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    const long infoBefore = count("SELECT COUNT(*) FROM EXPORT_FILE_INFO");
    // The room of the export folder's disk runs out once the compacted copy is
    // made, before it is sealed. The working database keeps its room: the
    // record, prepared on a thread of its own while the file is sealed, is not
    // refused at whatever point it has reached then.
    std::optional<test::FolderFileSizeLimit> limit;
    auto request = districtRequest();
    request.passed = [&](ExportPoint p) {
        if (p != ExportPoint::Compacted) return;
        // Room for the sealed file's header and less than a page of its content.
        limit.emplace(exportDir(), 2048);
    };
    const CertifiedExportResult r = runCertifiedExport(request, working);
    ASSERT_TRUE(limit.has_value());
    limit.reset();
    ASSERT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.contains("while sealing the certified data file. Nothing was exported: make room on the disk, "
                                   "then export again."))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("V2_05_2002_1_99_99201_Dec_16_2002_15_17_22 could not be written: " +
                                   files::systemReason(EFBIG)))
        << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(".sealing-")) << r.message.toStdString();
    EXPECT_TRUE(exportFolderEntries().isEmpty()) << exportFolderEntries().join(", ").toStdString();
    EXPECT_FALSE(working.inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE > '2002-12-01'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO"), infoBefore);
    const CertifiedExportResult again = runCertifiedExport(districtRequest(), working);
    EXPECT_EQ(again.outcome, Outcome::Exported) << again.message.toStdString();
    EXPECT_EQ(exportFolderEntries(), QStringList{again.fileName});
}

TEST_F(CertifiedExportTest, AFileThatCannotBeSealedIsNeitherLeftNorRecorded) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    auto request = districtRequest();
    request.limits = {0, 0};   // below what the key derivation accepts
    const long infoBefore = count("SELECT COUNT(*) FROM EXPORT_FILE_INFO");
    const CertifiedExportResult r = runCertifiedExport(request, working);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.contains("while sealing the certified data file")) << r.message.toStdString();
    EXPECT_TRUE(exportFolderEntries().isEmpty()) << exportFolderEntries().join(", ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE > '2002-12-01'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO"), infoBefore);
}

// An export killed at any step, begun late in a second: the next start
// finishes the export the working database records (the file given its name,
// whole) and leaves any other undone (nothing kept), says which, and touches
// nothing of the user's in the export folder. The name, the log, the record
// and the start all read the same second.
TEST_F(CertifiedExportTest, AnExportKilledAtAnyStepIsFinishedOrLeftUndoneAtTheNextStart) {
    const QDateTime lateInASecond(QDate(2002, 12, 16), QTime(15, 17, 22, 700));
    const QString name = "V2_05_2002_1_99_99201_Dec_16_2002_15_17_22";
    const QDir exportFolder(exportDir());
    // The user's own files, of the forms the export's own files take.
    ASSERT_TRUE(exportFolder.mkpath(".export-mine"));
    const QStringList mine = {".export-mine/notes.txt", ".sealing-20021216151722-" + name + ".mine",
                              ".sealing-20021216151721-V2_05_2002_1_99_99201_Dec_16_2002_15_17_22", ".certified-exports.bak"};
    for (const QString& own : mine) {
        QFile f(exportFolder.filePath(own));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own");
    }
    const struct {
        const char* what;
        ExportPoint at;
        bool finished;
        bool runsFileLost = false;   // the runs file is gone before the start
    } cases[] = {
        {"killed before the copy", ExportPoint::BeforeCopy, false},
        {"killed after the seal", ExportPoint::Sealed, false},
        {"killed after the record", ExportPoint::Recorded, true},
        {"killed after the rename", ExportPoint::Named, true},
        {"killed after the seal, the runs file lost", ExportPoint::Sealed, false, true},
        {"killed after the record, the runs file lost", ExportPoint::Recorded, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        working.execute("DELETE FROM EXPORT_FILE_INFO");
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The export on a connection of its own; ended where the case
            // kills it, with nothing cleaned up.
            db::Connection own;
            own.open(test::connectionStringFor(dbPath()));
            auto request = districtRequest();
            request.exportTime = lateInASecond;
            request.passed = [&](ExportPoint p) {
                if (p == c.at) ::syscall(SYS_exit_group, 0);   // as a kill ends it: no exit handler of a sanitizer runs
            };
            runCertifiedExport(request, own);
            ::_exit(1);
        }
        int exited = -1;
        ASSERT_EQ(::waitpid(child, &exited, 0), child);
        ASSERT_TRUE(WIFEXITED(exited) && WEXITSTATUS(exited) == 0) << "the export did not reach the point";
        if (c.runsFileLost) { ASSERT_TRUE(QFile::remove(exportFolder.filePath(exchange::runs::fileName()))); }

        const ExportLeftovers next = finishInterruptedExports(root.path(), working);
        const long recorded = count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CERTIFIED_DATE = ?",
                                    {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))});
        const long stamped = count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE > '2002-12-01'");
        QStringList left = exportFolderEntries();
        left.removeOne(".export-mine");
        for (const QString& own : mine) left.removeOne(own);
        if (c.finished) {
            EXPECT_EQ(next.finished, QStringList{name});
            EXPECT_TRUE(next.undone.isEmpty());
            EXPECT_EQ(next.placed, c.at == ExportPoint::Recorded ? QStringList{name} : QStringList{});
            EXPECT_EQ(interruptedExportsText(next), "The certified export " + name +
                                                        ", interrupted after it was recorded, was finished: the file "
                                                        "is in the Export folder.");
            EXPECT_EQ(recorded, 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE = ?",
                            {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))}),
                      1);
            EXPECT_EQ(left, QStringList{name});
            CertifiedExportResult placed;
            placed.filePath = exportFolder.filePath(name);
            openFile(placed);   // the whole sealed file
            EXPECT_EQ(fileCount("SELECT COUNT(*) FROM LEA_FORMS_STATUS"), 1);
            file.close();
            QFile::remove(placed.filePath);
        } else {
            EXPECT_EQ(next.undone, QStringList{name});
            EXPECT_TRUE(next.finished.isEmpty());
            EXPECT_TRUE(next.placed.isEmpty());
            EXPECT_EQ(interruptedExportsText(next), "The certified export " + name +
                                                        ", interrupted before it was recorded, was not finished: nothing "
                                                        "was exported. Export again.");
            EXPECT_EQ(recorded, 0);
            EXPECT_EQ(stamped, 0);
            EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
        }
        for (const QString& own : mine) EXPECT_TRUE(QFileInfo::exists(exportFolder.filePath(own))) << own.toStdString();

        // Nothing left: a second start changes nothing and says nothing.
        const ExportLeftovers again = finishInterruptedExports(root.path(), working);
        EXPECT_TRUE(again.placed.isEmpty() && again.removed.isEmpty() && again.finished.isEmpty() && again.undone.isEmpty());
        EXPECT_TRUE(interruptedExportsText(again).isEmpty());
        working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = '2002-11-01 08:00:00'");
    }

    // Run to its end, the same second everywhere: the name, the log, the record.
    auto request = districtRequest();
    request.exportTime = lateInASecond;
    const CertifiedExportResult r = runCertifiedExport(request, working);
    ASSERT_EQ(r.outcome, Outcome::Exported) << r.message.toStdString();
    EXPECT_EQ(r.fileName, name);
    EXPECT_TRUE(r.log.startsWith("Export Date & Time: Dec-16-2002  15:17:22\r\n")) << r.log.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CERTIFIED_DATE = ?",
                    {Variant(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)))}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE = '2002-12-16 15:17:22'"), 1);
    for (const QString& own : mine) EXPECT_TRUE(QFileInfo::exists(exportFolder.filePath(own))) << own.toStdString();
    QStringList left = exportFolderEntries();
    left.removeOne(".export-mine");
    for (const QString& own : mine) left.removeOne(own);
    EXPECT_EQ(left, QStringList{name});
}

static void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
}

static QByteArray readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An export whose sealed file cannot take its name once recorded says so; the
// runs file keeps the run's line for the next start, and nothing else: the
// plain copy is gone with its line.
TEST_F(CertifiedExportTest, ARecordedFileThatCannotTakeItsNameWaitsForTheNextStart) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    const auto request = districtRequest();
    const QString name = exportFileName(request, false);
    // A folder that is not empty stands where the file is to be named.
    const QDir exportFolder(exportDir());
    ASSERT_TRUE(exportFolder.mkpath(name + "/inside"));
    const CertifiedExportResult res = runCertifiedExport(request, working);
    EXPECT_EQ(res.outcome, Outcome::Failed);
    EXPECT_TRUE(res.message.startsWith("The certified export is recorded, but its file could not be given its name: "))
        << res.message.toStdString();
    const QString sealing = exchange::runs::sealingName(request.exportTime, name);
    EXPECT_EQ(exportFolderEntries(), (QStringList{exchange::runs::fileName(), sealing, name}));
    QFile runsFile(exportFolder.filePath(exchange::runs::fileName()));
    ASSERT_TRUE(runsFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = runsFile.readAll().split('\n');
    ASSERT_EQ(lines.size(), 2);   // one line, ended
    EXPECT_TRUE(lines[0].endsWith("\t" + sealing.toUtf8())) << lines[0].toStdString();
}

// The runs file is the program's own: a link, a folder, a file others may
// write or another user's in its place is neither followed, nor read, nor
// written; an export then fails saying what stands there and what to do, and
// the start leaves it and says so. What it points at stays as it was.
TEST_F(CertifiedExportTest, TheRunsFileIsNeverALinkNorAnotherUsersFile) {
    const QDir exportFolder(exportDir());
    ASSERT_TRUE(exportFolder.mkpath("."));
    const QString runsPath = exportFolder.filePath(exchange::runs::fileName());
    const QString outside = root.file("notes.txt");   // a file of the user's outside the program folder
    const QByteArray outsideText = "copy\tarchive\n";
    ASSERT_TRUE(exportFolder.mkpath("archive"));
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* said;
    } cases[] = {
        {"a link", [&] { ASSERT_TRUE(QFile::link(outside, runsPath)); }, "it is a symbolic link"},
        {"a folder", [&] { ASSERT_TRUE(exportFolder.mkpath(exchange::runs::fileName())); }, "it is not a plain file"},
        {"a file others may write",
         [&] {
             writeText(runsPath, outsideText);
             ASSERT_EQ(::chmod(QFile::encodeName(runsPath).constData(), 0666), 0);
         },
         "other users may write it"},
        {"another user's file",
         [&] {
             writeText(runsPath, outsideText);
             ASSERT_EQ(::chmod(QFile::encodeName(runsPath).constData(), 0600), 0);
             ASSERT_EQ(::chown(QFile::encodeName(runsPath).constData(), 65534, 65534), 0) << "the tests run as root";
         },
         "it belongs to the user "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(outside, outsideText);
        ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
        c.plant();
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_TRUE(r.message.contains(exchange::runs::fileName() + " could not be written: " + c.said))
            << r.message.toStdString();
        EXPECT_EQ(readText(outside), outsideText);
        EXPECT_EQ(QFileInfo(outside).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                  QFile::ReadGroup | QFile::ReadOther);

        const ExportLeftovers next = finishInterruptedExports(root.path(), working);
        ASSERT_EQ(next.said.size(), 1);
        EXPECT_TRUE(next.said[0].startsWith("Export/" + exchange::runs::fileName() + " was left as it is: " + c.said))
            << next.said[0].toStdString();
        EXPECT_TRUE(interruptedExportsText(next).contains(c.said));
        EXPECT_TRUE(QFileInfo(exportFolder.filePath("archive")).isDir());
        EXPECT_TRUE(QFileInfo(runsPath).exists() || QFileInfo(runsPath).isSymLink());
        if (QFileInfo(runsPath).isDir() && !QFileInfo(runsPath).isSymLink())
            QDir(runsPath).removeRecursively();
        else
            QFile::remove(runsPath);
    }
}

// In a program folder two users share, each keeps a runs file of their own:
// the other user's, left by a run that was killed, neither stops an export
// nor is read, written or removed.
TEST_F(CertifiedExportTest, AnotherUsersRunsFileStopsNothing) {
    const QDir exportFolder(exportDir());
    ASSERT_TRUE(exportFolder.mkpath("."));
    const QString theirs = exportFolder.filePath(".certified-exports-65534");
    ASSERT_NE(theirs, exportFolder.filePath(exchange::runs::fileName())) << "the tests run as root";
    const QByteArray theirLines = "copy\t.export-0123456789abcdef\n";
    writeText(theirs, theirLines);
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0600), 0);
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
    EXPECT_EQ(r.outcome, Outcome::Exported) << r.message.toStdString();
    const ExportLeftovers next = finishInterruptedExports(root.path(), working);
    EXPECT_TRUE(interruptedExportsText(next).isEmpty()) << interruptedExportsText(next).toStdString();
    EXPECT_EQ(readText(theirs), theirLines);
    EXPECT_EQ(QFileInfo(theirs).ownerId(), 65534u);
}

// Only names of the forms the program gives what it makes are acted on: a
// runs file of this user's naming the user's folders has them kept and said;
// this user's own leftovers of those forms go whether it names them or not,
// and what is not this user's, or is a link, stays.
TEST_F(CertifiedExportTest, OnlyTheProgramsOwnFormsOfNamesAreActedOn) {
    const QDir exportFolder(exportDir());
    // (a copy's name has 16 hex digits, no fewer, no more)
    for (const char* folder : {"archive", "my archive", ".export-mine", ".export-0123456789abcdef",
                               ".export-00000000000000ff", ".export-0123456789ABCDEF", ".export-cafe",
                               ".export-0123456789abcdef0", ".export-0123456789abcde"})
        ASSERT_TRUE(exportFolder.mkpath(folder));
    writeText(exportFolder.filePath("archive/keep.txt"), "the user's");
    // Another user's folder of the copy's form, and a link of that form to a
    // folder of the user's.
    ASSERT_EQ(::chown(QFile::encodeName(exportFolder.filePath(".export-00000000000000ff")).constData(), 65534, 65534), 0);
    ASSERT_TRUE(QFile::link(exportFolder.filePath("archive"), exportFolder.filePath(".export-fedcba9876543210")));
    // Another user's sealed file of the program's form, of a run the working
    // database does not record.
    const QString theirSealed = ".sealing-20021216151722-V2_05_2002_1_99_99201_Dec_16_2002_15_17_22";
    ASSERT_TRUE(exchange::runs::isSealingName(theirSealed));
    writeText(exportFolder.filePath(theirSealed), "theirs");
    ASSERT_EQ(::chown(QFile::encodeName(exportFolder.filePath(theirSealed)).constData(), 65534, 65534), 0);
    const QString runsPath = exportFolder.filePath(exchange::runs::fileName());
    writeText(runsPath, "copy\tarchive\ncopy\tmy archive\ncopy\t.export-mine\nexport\t../archive\n");
    ASSERT_EQ(::chmod(QFile::encodeName(runsPath).constData(), 0600), 0);

    const ExportLeftovers next = finishInterruptedExports(root.path(), working);
    EXPECT_EQ(next.removed, QStringList{".export-0123456789abcdef"});
    QStringList left = exportFolderEntries();
    left.sort();
    QStringList kept = {".export-00000000000000ff", ".export-0123456789ABCDEF", ".export-fedcba9876543210",
                        ".export-mine", ".export-cafe", ".export-0123456789abcdef0", ".export-0123456789abcde",
                        theirSealed, exchange::runs::fileName(), "archive", "my archive"};
    kept.sort();
    EXPECT_EQ(left, kept);
    EXPECT_TRUE(QFileInfo::exists(exportFolder.filePath("archive/keep.txt")));
    EXPECT_EQ(readText(exportFolder.filePath(theirSealed)), "theirs");
    EXPECT_TRUE(next.undone.isEmpty());
    const QString text = interruptedExportsText(next);
    EXPECT_TRUE(text.contains("Export/" + theirSealed + " was left as it is: it is not a file of yours the program made."))
        << text.toStdString();
    for (const char* name : {"\"archive\"", "\"my archive\"", "\".export-mine\"", "\"../archive\""})
        EXPECT_TRUE(text.contains(QString::fromLatin1(name) + ", which is not a name the program gives what it makes"))
            << name << "\n" << text.toStdString();
}

// What another user may do in an export folder they may write: rename what
// a run or a killed run left there and put a link to a folder of this
// user's under its name, after the program checked the name and before it
// acted. The run's own clean-up and the start's remove only what they
// checked, through what they opened: the linked folder keeps every file, and
// a sealed file swapped for a link is not given the export's name.
TEST_F(CertifiedExportTest, WhatIsSwappedUnderACheckedNameIsNotActedOn) {
    const QDir exportFolder(exportDir());
    ASSERT_TRUE(exportFolder.mkpath("."));
    const QString mine = root.file("mine");   // a folder of this user's outside the program folder
    const auto plantMine = [&] {
        ASSERT_TRUE(QDir().mkpath(mine + "/inner"));
        writeText(mine + "/notes.txt", "the user's");
        writeText(mine + "/inner/more.txt", "the user's too");
    };
    const auto mineKept = [&] {
        return readText(mine + "/notes.txt") == "the user's" && readText(mine + "/inner/more.txt") == "the user's too";
    };
    // Renames the entry away and links the user's folder in its place.
    const auto swap = [&](const QString& name) {
        ASSERT_EQ(::rename(QFile::encodeName(exportFolder.filePath(name)).constData(),
                           QFile::encodeName(exportFolder.filePath("moved-away")).constData()),
                  0);
        ASSERT_TRUE(QFile::link(mine, exportFolder.filePath(name)));
    };
    const auto clear = [&] {
        for (const QString& e : exportFolderEntries()) {
            const QString path = exportFolder.filePath(e);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) QDir(path).removeRecursively();
            else QFile::remove(path);
        }
    };

    // The run's plain copy, swapped while the run works on it.
    {
        SCOPED_TRACE("the run's own copy folder");
        plantMine();
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        auto request = districtRequest();
        QString copyName;
        request.passed = [&](ExportPoint p) {
            if (p != ExportPoint::Compacted) return;
            for (const QString& e : exportFolderEntries())
                if (exchange::runs::isCopyName(e)) copyName = e;
            ASSERT_FALSE(copyName.isEmpty());
            swap(copyName);
        };
        runCertifiedExport(request, working);
        ASSERT_FALSE(copyName.isEmpty());
        EXPECT_TRUE(mineKept());
        EXPECT_TRUE(QFileInfo(exportFolder.filePath(copyName)).isSymLink());
        // The run's own folder, wherever it went, holds nothing of the copy.
        EXPECT_EQ(QDir(exportFolder.filePath("moved-away")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{});
        // Nor does the next start follow the link.
        finishInterruptedExports(root.path(), working);
        EXPECT_TRUE(mineKept());
        clear();
    }
    // A killed run's copy folder, swapped between the start's check and its removal.
    {
        SCOPED_TRACE("a killed run's copy folder");
        plantMine();
        const QString copyName = ".export-0123456789abcdef";
        ASSERT_TRUE(exportFolder.mkpath(copyName));
        writeText(exportFolder.filePath(copyName + "/copy.db"), "the plain copy");
        exchange::runs::setCheckedHook([&](const QString& name) {
            if (name == copyName) swap(name);
        });
        finishInterruptedExports(root.path(), working);
        exchange::runs::setCheckedHook({});
        EXPECT_TRUE(mineKept());
        EXPECT_FALSE(QFileInfo::exists(exportFolder.filePath("moved-away/copy.db")));
        clear();
    }
    // A recorded run's sealed file, swapped for a link before it is given its name.
    {
        SCOPED_TRACE("a recorded run's sealed file");
        plantMine();
        const QDateTime when(QDate(2002, 12, 16), QTime(15, 17, 22));
        const QString name = "V2_05_2002_1_99_99201_Dec_16_2002_15_17_22";
        const QString sealing = exchange::runs::sealingName(when, name);
        writeText(exportFolder.filePath(sealing), "the sealed file");
        ASSERT_EQ(::chmod(QFile::encodeName(exportFolder.filePath(sealing)).constData(), 0600), 0);
        working.execute("DELETE FROM EXPORT_FILE_INFO");
        working.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                        "SCHOOL_DISTRICT_ID, SCHOOL_ID, CERTIFIED_DATE) VALUES ('ATT_SD', 2002, 1, 99, 99201, 0, ?)",
                        {Variant(when)});
        exchange::runs::setCheckedHook([&](const QString& checked) {
            if (checked == sealing) swap(checked);
        });
        const ExportLeftovers next = finishInterruptedExports(root.path(), working);
        exchange::runs::setCheckedHook({});
        EXPECT_TRUE(next.placed.isEmpty());
        EXPECT_FALSE(QFileInfo(exportFolder.filePath(name)).exists() || QFileInfo(exportFolder.filePath(name)).isSymLink());
        EXPECT_TRUE(mineKept());
        working.execute("DELETE FROM EXPORT_FILE_INFO");
        clear();
    }
}

// An export folder other users may write without the sticky bit is refused:
// the export makes nothing there and says why and what to do; the start
// leaves what is there and says so. With the sticky bit, or written by this
// user alone, it is used.
TEST_F(CertifiedExportTest, AnExportFolderOthersMayWriteWithoutTheStickyBitIsRefused) {
    const QDir exportFolder(exportDir());
    ASSERT_TRUE(exportFolder.mkpath("."));
    const QByteArray folder = QFile::encodeName(exportFolder.path());
    const QString leftCopy = ".export-0123456789abcdef";
    const char* refusal = "other users may write it and it has no sticky bit";
    for (const mode_t mode : {0777, 0775, 0757}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        ASSERT_TRUE(exportFolder.mkpath(leftCopy));
        ASSERT_EQ(::chmod(folder.constData(), mode), 0);
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
        EXPECT_EQ(r.outcome, Outcome::Failed);
        // Said as the folder's refusal, with what to change: not as a step
        // that failed and might pass when tried again.
        EXPECT_TRUE(r.message.startsWith("The certified export cannot use the Export folder ")) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(refusal)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains("(chmod go-w) or set the sticky bit (chmod +t)")) << r.message.toStdString();
        EXPECT_FALSE(r.message.contains("failed while")) << r.message.toStdString();
        EXPECT_EQ(exportFolderEntries(), QStringList{leftCopy});
        const ExportLeftovers next = finishInterruptedExports(root.path(), working);
        EXPECT_TRUE(next.removed.isEmpty());
        EXPECT_EQ(interruptedExportsText(next), QString("Export/ was left as it is: ") + refusal +
                                                    ", so that they could rename what the program makes there and put "
                                                    "something else under its name; take their write permission away "
                                                    "(chmod go-w) or set the sticky bit (chmod +t).");
        EXPECT_EQ(exportFolderEntries(), QStringList{leftCopy});
    }
    for (const mode_t mode : {01777, 0755}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        ASSERT_EQ(::chmod(folder.constData(), mode), 0);
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
        EXPECT_EQ(r.outcome, Outcome::Exported) << r.message.toStdString();
        EXPECT_EQ(exportFolderEntries(), QStringList{r.fileName});
        QFile::remove(r.filePath);
        working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = '2002-11-01 08:00:00'");
    }
}

// Each user keeps a runs file of their own in a shared export folder: its
// name carries the user's id.
TEST(ExportRuns, EachUserHasARunsFileOfTheirOwn) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const QByteArray name = exchange::runs::fileName().toUtf8();
        ::_exit(::write(pipeFds[1], name.constData(), size_t(name.size())) == name.size() ? 0 : 3);
    }
    ::close(pipeFds[1]);
    char buffer[256] = {};
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    int exited = -1;
    ASSERT_EQ(::waitpid(child, &exited, 0), child);
    ASSERT_TRUE(WIFEXITED(exited) && WEXITSTATUS(exited) == 0) << "the tests run as root";
    const QString theirs = QString::fromUtf8(buffer, int(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(theirs, ".certified-exports-65534");
    EXPECT_EQ(exchange::runs::fileName(), ".certified-exports-" + QString::number(::getuid()));
    EXPECT_NE(theirs, exchange::runs::fileName());
}

// Every name the export gives its file, for every logon group and in a
// corrections period, is of the form the start looks for, and only those.
TEST(ExportRuns, TheSealingNamesFormIsTheExportsOwn) {
    CertifiedExportRequest r;
    r.exportTime = QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22));
    r.logon = {99, 99201, 1234567};
    r.session.ReportYear = 2002;
    r.session.ReportPeriod = 1;
    for (const int group : {1, 2, 3, 4, 5}) {
        for (const bool corrections : {false, true}) {
            r.session.LogonUserGroup = group;
            const QString name = exportFileName(r, corrections);
            QDateTime when;
            QString named;
            EXPECT_TRUE(exchange::runs::isSealingName(exchange::runs::sealingName(r.exportTime, name), &when, &named))
                << name.toStdString();
            EXPECT_EQ(when, r.exportTime);
            EXPECT_EQ(named, name);
        }
    }
    const QString name = exportFileName(r, false);
    for (const QString& other : {exchange::runs::sealingName(r.exportTime.addSecs(1), name),
                                 exchange::runs::sealingName(r.exportTime, name) + ".mine",
                                 exchange::runs::sealingName(r.exportTime, "../" + name), QString(".sealing-")})
        EXPECT_FALSE(exchange::runs::isSealingName(other)) << other.toStdString();
    EXPECT_TRUE(exchange::runs::isCopyName(exchange::runs::newCopyName()));
}

// The program's clock gives the whole second, whenever in it it is read.
TEST(Clock, ReadsTheWholeSecond) {
    const ClockForTests clock([] { return QDateTime(QDate(2002, 12, 16), QTime(16, 56, 28, 999)); });
    EXPECT_EQ(clockTime(), QDateTime(QDate(2002, 12, 16), QTime(16, 56, 28)));
    EXPECT_EQ(toWholeSecond(QDateTime(QDate(2002, 12, 16), QTime(16, 56, 28, 500))),
              QDateTime(QDate(2002, 12, 16), QTime(16, 56, 28)));
}

// The walk reads the status rows and the forms' values from the working
// database while the copy is made: no other program may commit meanwhile, so
// that what the walk read is what the copy holds. Once the walk is done, and
// before the record is begun, writers go on.
TEST_F(CertifiedExportTest, NoOtherWriterCommitsWhileTheWalkReadsTheWorkingDatabase) {
    status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    // Enough pairs for the walk to report its progress.
    auto r = countyOfficeRequest(1, lea("99201"), attSd());
    for (int d = 1; d <= 80; ++d) r.leas.push_back(lea(QString::number(99400 + d)));
    const auto others = [&] {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
        const int rc = sqlite3_exec(other, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return rc;
    };
    int heldInTheWalk = 0, freeInTheWalk = 0;
    const auto previous = setProgressSink([&](const QString&) {
        // Until the record's rows are written, the run is in its walk or
        // just after it.
        for (const QFileInfo& dir :
             QDir(exportDir()).entryInfoList({".export-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(dir.absoluteFilePath() + "/copy.db") && !QFileInfo::exists(dir.absoluteFilePath() + "/record.db"))
                ++(others() == SQLITE_BUSY ? heldInTheWalk : freeInTheWalk);
    });
    const CertifiedExportResult res = runCertifiedExport(r, working);
    setProgressSink(previous);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    EXPECT_GT(heldInTheWalk, 0);
    EXPECT_GT(freeInTheWalk, 0) << "writers wait past the walk";
    EXPECT_EQ(others(), SQLITE_OK);
}

// A county of many districts has its status rows read in two halves at once:
// every district's pair is told by its own status row, the last district as
// the first.
TEST_F(CertifiedExportTest, EveryDistrictOfALargeCountyIsToldByItsOwnStatusRow) {
    auto r = countyOfficeRequest(1, lea("99201"), attSd());
    r.leas.clear();
    constexpr int kDistricts = 700;
    db::Transaction t(working);
    for (int d = 1; d <= kDistricts; ++d) {
        r.leas.push_back(lea(QString::number(99400 + d)));
        // Even districts pass; odd ones were changed after their check.
        status(99400 + d, 0, 1, 0, "2002-12-01 10:00:00",
               d % 2 == 0 ? "2002-12-01 09:00:00" : "2002-12-01 11:00:00");
    }
    t.commit();
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString();
    EXPECT_EQ(res.exportedPairs, kDistricts / 2);
    for (const int d : {1, 2, 349, 350, 351, 352, 699, 700}) {
        SCOPED_TRACE(d);
        const QString line = res.log.section(QStringLiteral("LEA: %1").arg(99400 + d), 1, 1).section(kCrLf, 0, 0);
        EXPECT_EQ(line.contains(QStringLiteral("Number of Records Exported")), d % 2 == 0) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("No Records to Export"))) << line.toStdString();
    }
    // The working database stamps the pairs exported, each by its own keys,
    // and no other.
    const Variant exportedAt(QDateTime(QDate(2002, 12, 16), QTime(15, 17, 22)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE = ?", {exportedAt}), kDistricts / 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE = ? AND "
                    "(SCHOOL_DISTRICT_ID - 99400) % 2 = 0 AND FORM_NO = 21 AND COUNTY_ID = 99 AND SCHOOL_ID = 0",
                    {exportedAt}),
              kDistricts / 2);
}
