#include "exchange_fixture.h"
#include "FormWriteWatch.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/KeyClauses.h"
#include "exchange/CertifiedImport.h"
#include "exchange/CertifiedImportRules.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "platform/db/Recordset.h"
#include "platform/db/SealedFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <string>
#include <sqlite3.h>

using namespace pd;
using namespace pd::exchange;

namespace {

// The receiver's directory holds each district from first to last as an open
// district that chose basic aid, as it holds the demo's 99202: one whose
// basic aid choice rows it takes.
void holdAsBasicAidChoiceDistricts(db::Connection& target, int first, int last) {
    target.executeScript(
        "CREATE TEMP TABLE basic_aid AS SELECT * FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = 99202 AND SCHOOL_ID = 0");
    for (int d = first; d <= last; ++d) {
        target.execute("DELETE FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0", {Variant(d)});
        target.execute("UPDATE basic_aid SET SCHOOL_DISTRICT_ID = ?", {Variant(d)});
        target.execute("INSERT INTO OVM_LEAS SELECT * FROM basic_aid");
    }
    target.execute("DROP TABLE basic_aid");
}


// Exports the demo district's attendance form from one program folder and
// imports it into the working database of another.
class CertifiedImportTest : public test::ExchangeTest {
protected:
    void SetUp() override {
        test::ExchangeTest::SetUp();
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        // Saved rows carry their record keys (a negative one among them).
        working.execute("UPDATE ATT_SD SET CERT_KEY = rowid * 7919 - 40000");
        working.execute("INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                        "FORM_NAME, FORM_NOTE) VALUES (99, 99201, 0, 2002, 1, 'ATT_SD', 'Checked twice')");
        working.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, "
                        "Qn1, Qn1Comments) VALUES (99, 99201, 0, 2002, 1, 1, 'yes')");
        const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
        ASSERT_EQ(r.outcome, CertifiedExportResult::Outcome::Exported) << r.message.toStdString();
        sealed = r.filePath;

        test::layOutProgramFolderFromCopy(office.path());
        target.open(test::connectionStringFor(office.file("Data/OVMLEA.db")));
        target.execute("DELETE FROM ATT_SD WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201");
    }
    void TearDown() override {
        source.close();
        target.close();
        test::ExchangeTest::TearDown();
    }

    // The county office of the demo county, 2002 P-1.
    static ImportScope countyOffice() {
        ImportScope s;
        s.year = 2002;
        s.period = 1;
        s.logonUserGroup = 2;
        s.county = 99;
        s.district = 99101;
        return s;
    }
    // The same year and period for another logon's user group, district and school.
    static ImportScope logonOf(std::int32_t group, std::int32_t district = 99101, std::int32_t school = 0) {
        ImportScope s = countyOffice();
        s.logonUserGroup = group;
        s.district = district;
        s.school = school;
        return s;
    }
    bool accept(const ImportScope& s, const QString& password = QStringLiteral("test password"),
                QString* reason = nullptr) {
        if (source.open(sealed, password) != CertifiedSource::Failure::None) return false;
        return acceptCertifiedFile(source.conn(), target, s, reason);
    }
    MergeResult merge(const ImportScope& s, std::vector<int> answers = {}) {
        // Late in the second: the stored dates keep the second the log shows.
        return mergeCertifiedFile(source.conn(), target, s, QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5, 700)),
                                  [this, answers](const QString& text, const QString&) mutable {
                                      questions << text;
                                      lockFreeAtQuestion << writeLockFree();
                                      const int a = answers.empty() ? 6 : answers.front();
                                      if (!answers.empty()) answers.erase(answers.begin());
                                      return a;
                                  });
    }
    // Whether another program could take the target's write lock now (a
    // backup, a second copy of the program).
    bool writeLockFree() { return writeLockFree(target); }
    bool writeLockFree(db::Connection& working) {
        sqlite3* other = nullptr;
        const bool free = sqlite3_open(working.filePath().toUtf8().constData(), &other) == SQLITE_OK &&
                          sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return free;
    }
    // Every row of a statement as text, for comparing databases.
    static QStringList dump(db::Connection& c, const QString& sql) { return test::dumpRows(c, sql); }
    QString targetState() {
        return (dump(target, "SELECT * FROM ATT_SD ORDER BY 1, 2, 3, 4, 5") +
                dump(target, "SELECT * FROM LEA_FORMS_STATUS ORDER BY 1, 2, 3, 4, 5, 6") +
                dump(target, "SELECT * FROM TRUV_FORM_NOTES ORDER BY 1, 2, 3, 4, 5, 6") +
                dump(target, "SELECT * FROM TruvLeaNotes ORDER BY 1, 2, 3, 4, 5"))
            .join('\n');
    }
    QByteArray hashOf(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // The district's attendance exported by the county office that
    // certifies it (its contact Marla Quenby), as the file to import.
    void exportAsTheCountyOffice() {
        auto county = districtRequest();
        county.session.LogonUserGroup = 2;
        county.session.UserGroup = 3;
        county.session.Username = QStringLiteral("Marla Quenby");
        county.logon = {99, 10991, 0};
        const CertifiedExportResult exported = runCertifiedExport(county, working);
        ASSERT_EQ(exported.outcome, CertifiedExportResult::Outcome::Exported) << exported.message.toStdString();
        sealed = exported.filePath;
    }
    // A county office (of county 99) that is the administrative unit of
    // another county's SELPA (98301 of county 98) certifies that SELPA's
    // NPS/LCI form of P-1 alone, with its own answers, as the file to import.
    void exportTheOutOfCountySelpa() {
        for (db::Connection* c : {&working, &target})
            c->execute("UPDATE OVM_LEAS SET AU_COUNTY = 99 WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98301");
        working.executeScript(
            "UPDATE SeNpsLci SET COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301 WHERE SCHOOL_DISTRICT_ID = 99301 AND "
            "FISCAL_YEAR = 2002 AND PERIOD_ID = 1;"
            "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
            "CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, "
            "PY_FORMS_CORRECTED) VALUES (101, 98, 98301, 0, 2002, 1, 6699, 3, 0, 0, '2002-12-02 10:00:00', "
            "'2002-12-02 09:00:00', 'No');"
            "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, Qn1Comments) "
            "VALUES (99, 10991, 0, 2002, 1, 1, 'The office certifies the Lakeside SELPA.');");
        ASSERT_EQ(count("SELECT COUNT(*) FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 98301"), 3);
        ExportLea selpa = lea("98301", "0000000", "5");
        selpa.countyId = "98";
        selpa.selpaRegion = "9801";
        selpa.selpaLocation = "99";
        auto r = countyOfficeRequest(1, selpa, {"NPS/LCI", "101", "SENPSLCI", "No", "5"});
        r.session.Username = QStringLiteral("Marla Quenby");
        r.exportTime = QDateTime(QDate(2002, 12, 17), QTime(8, 0, 0));
        const CertifiedExportResult exported = runCertifiedExport(r, working);
        ASSERT_EQ(exported.outcome, CertifiedExportResult::Outcome::Exported) << exported.message.toStdString();
        EXPECT_TRUE(exported.log.contains("LEA: 98301-9801\t-- Number of Records Exported = 3")) << exported.log.toStdString();
        sealed = exported.filePath;
    }
    // A district's file of form 93 alone as an earlier export wrote it: the
    // pair listed with its status row, its rows (of the district's schools)
    // left out; the district's answers with it.
    void exportAForm93DistrictFile() {
        const CertifiedExportResult exported = exportWillowbendsForm93();
        ASSERT_EQ(exported.outcome, CertifiedExportResult::Outcome::Exported) << exported.log.toStdString();
        sealed = exported.filePath;
        tamper("DELETE FROM DistSchlLimitK12");
    }

    // A sealed copy of the exported file after a change made to its content,
    // under the exported file's name (the name of name where one is given).
    void tamper(const QString& sql, const QString& name = QString()) {
        const QString plain = root.file("tamper.db");
        db::sealed::unsealFile(sealed, plain, "test password");
        {
            db::Connection c;
            c.open(test::connectionStringFor(plain));
            c.executeScript(sql);
        }
        const QString tampered = root.file("Tampered");
        QDir().mkpath(tampered);
        sealed = QDir(tampered).filePath(name.isEmpty() ? QFileInfo(sealed).fileName() : name);
        db::sealed::sealFile(plain, sealed, "test password", db::sealed::Limits::minimal());
        QFile::remove(plain);
    }

    // A database file holding the working database's tables of these names and
    // the script's rows, opened as the import opens a certified file; with
    // noKeys, the tables declare no primary key (and so have no index of it).
    void openMadeFile(const QStringList& tables, const QString& script, bool noKeys = false) {
        const QString path = root.file("made.db");
        test::makeScriptedDb(path);
        db::Connection c;
        c.open(test::connectionStringFor(path));
        for (const QString& t : tables) {
            QString sql = target.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                                        {Variant(t)})
                              .toString();
            if (noKeys) sql.replace(QRegularExpression(R"(,\s*PRIMARY KEY\s*\([^)]*\))"), QString());
            c.execute(sql);
        }
        c.executeScript(script);
        c.close();
        ASSERT_EQ(source.openPlain(path), CertifiedSource::Failure::None);
    }

    // The working database twice, page for page (row ids included): to be
    // merged row by row and set-wise.
    std::vector<std::unique_ptr<db::Connection>> twoCopiesOfTarget() {
        std::vector<std::unique_ptr<db::Connection>> copies;
        for (const char* name : {"row-by-row.db", "set-wise.db"}) {
            const QString path = root.file(name);
            QFile::remove(path);
            test::makeScriptedDb(path);
            copies.push_back(std::make_unique<db::Connection>());
            copies.back()->open(test::connectionStringFor(path));
            copies.back()->copyPagesFrom(target);
        }
        return copies;
    }

    // The accepted made file merged into two copies of the working database,
    // row by row and set-wise; check reads each copy after its merge.
    void mergeEachWay(const std::function<void(db::Connection&, const MergeResult&, bool setWise)>& check) {
        SeenValues seen;
        QString reason;
        ASSERT_TRUE(acceptCertifiedFile(source.conn(), target, countyOffice(), &reason, &seen))
            << reason.toStdString();
        std::vector<std::unique_ptr<db::Connection>> copies = twoCopiesOfTarget();
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(way == 0 ? "row by row" : "set-wise");
            const MergeResult m = mergeCertifiedFile(source.conn(), *copies[way], countyOffice(),
                                                     QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5)),
                                                     [](const QString&, const QString&) { return 6; },
                                                     way == 0 ? nullptr : &seen);
            ASSERT_TRUE(m.ok) << m.error.toStdString();
            check(*copies[way], m, way == 1);
        }
    }

    test::TempDir office;
    db::Connection target;
    CertifiedSource source;
    QString sealed;
    QStringList questions;
    QList<bool> lockFreeAtQuestion;   // of each question, whether the write lock was free
};

}  // namespace

TEST_F(CertifiedImportTest, ImportsTheSameRowsKeysAndCertificateAndLeavesTheFileAlone) {
    const QByteArray before = hashOf(sealed);
    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    const QString rows = "SELECT * FROM ATT_SD WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201 AND "
                         "FISCAL_YEAR = 2002 AND PERIOD_ID = 1 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8";
    const int n = dump(working, rows).size();
    ASSERT_GT(n, 0);
    EXPECT_EQ(m.copied, n);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(m.log, QString("Import Group: School District Attendance\r\n\tNumber of Records Copied = %1\r\n"
                             "\tNumber of Records Overwritten = 0\r\n\r\n").arg(n));
    EXPECT_EQ(dump(target, rows), dump(working, rows));

    // The certificate number is the group key of the imported rows, the one
    // the exporting side's rows give.
    db::Recordset exported;
    exported.open(rows, working);
    clsGlobalParam ctx;
    const std::int32_t key = certkey::groupKey(exported, GetSortOrder(ctx, "ATT_SD"));
    const SqlResult st = queryRows(target, "SELECT CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, LAST_IMPORT_DATE, "
                                           "LAST_EDIT_CHECK_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND "
                                           "COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0 AND "
                                           "FISCAL_YEAR = 2002 AND PERIOD_ID = 1");
    ASSERT_EQ(st.rows.size(), 1u);
    EXPECT_EQ(st.rows[0][0].toLong(), key);
    EXPECT_EQ(st.rows[0][1].toLong(), n);
    EXPECT_EQ(st.rows[0][2].toLong(), 0);
    EXPECT_EQ(st.rows[0][3].toDate().dateTime(), QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5), Qt::UTC));
    EXPECT_TRUE(importLogText(QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5, 700)), "f", m.log)
                    .startsWith("Import Date & Time: Dec-20-2002  09:30:05\r\n"));
    EXPECT_EQ(st.rows[0][4].toDate().dateTime(), QDateTime(QDate(2002, 12, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(target.scalar("SELECT FORM_NOTE FROM TRUV_FORM_NOTES WHERE SCHOOL_DISTRICT_ID = 99201 AND "
                            "FORM_NAME = 'ATT_SD'").toString(),
              "Checked twice");
    EXPECT_EQ(target.scalar("SELECT Qn1Comments FROM TruvLeaNotes WHERE School_District_id = 99201").toString(), "yes");

    source.close();
    EXPECT_EQ(hashOf(sealed), before) << "the chosen file was written";
    EXPECT_EQ(exportFolderEntries().size(), 1);
}

TEST_F(CertifiedImportTest, RefusedFilesChangeNothing) {
    const QString state = targetState();
    ImportScope otherYear = countyOffice();
    otherYear.year = 2003;
    ImportScope otherPeriod = countyOffice();
    otherPeriod.period = 2;
    const ImportScope otherDistrict = logonOf(3, 99202), charter = logonOf(4, 99101, 1234), auditor = logonOf(7);
    ImportScope corrections = countyOffice();
    corrections.corrections = true;
    ImportScope unknownGroup = countyOffice();
    unknownGroup.logonUserGroup = 9;
    const struct {
        const char* why;
        ImportScope scope;
        QString password;
    } cases[] = {
        {"wrong password", countyOffice(), "not it"},      {"other year", otherYear, "test password"},
        {"other period", otherPeriod, "test password"},     {"other district", otherDistrict, "test password"},
        {"other school", charter, "test password"},         {"auditor form", auditor, "test password"},
        {"corrections mode", corrections, "test password"}, {"no scope rule", unknownGroup, "test password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(accept(c.scope, c.password));
        source.close();
    }
    EXPECT_EQ(targetState(), state);

    // A damaged file does not open.
    QFile f(sealed);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() - 40);
    const char byte = f.peek(1)[0];
    f.write(QByteArray(1, static_cast<char>(byte ^ 0x5A)));
    f.close();
    EXPECT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::Damaged);
}

// A file with a row outside its declared LEAs, year or period, or whose LEA
// is no whole number, is refused, naming the row and what is wrong with it; a
// listed pair without its status row is refused naming the pair and what it
// lacks.
TEST_F(CertifiedImportTest, RowsOutsideTheDeclaredLeasYearOrPeriodRefuseTheFile) {
    const QString lacks = "The file lists ATT_SD of COUNTY_ID = 99, SCHOOL_DISTRICT_ID = %1, SCHOOL_ID = 0 without its "
                          "status row: %2.";
    const QString noStatusRow = "the file holds no status row of that LEA";
    const QString listedAt = "The file lists ATT_SD of COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 0, "
                             "FISCAL_YEAR = %1, PERIOD_ID = %2: ";
    const QString otherListedTime = "it is of fiscal year %1, period %2, where the import is of fiscal year 2002, period 1.";
    const QString notWhole = "an id, year or period of it is no whole number.";
    const QString otherTime = "%1, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 0, FISCAL_YEAR = %2, "
                              "PERIOD_ID = %3: it is of fiscal year %2, period %3, where the import is of fiscal year "
                              "2002, period 1.";
    const struct {
        const char* change;
        QString reason;
    } changes[] = {
        // a form row of another year in the group's table
        {"UPDATE ATT_SD SET FISCAL_YEAR = 2001 WHERE rowid = (SELECT MIN(rowid) FROM ATT_SD)",
         otherTime.arg("ATT_SD", "2001", "1")},
        // a form row of an LEA no status row declares
        {"UPDATE ATT_SD SET SCHOOL_DISTRICT_ID = 99202 WHERE rowid = (SELECT MIN(rowid) FROM ATT_SD)",
         "ATT_SD, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99202, SCHOOL_ID = 0, FISCAL_YEAR = 2002, PERIOD_ID = 1: "
         "its LEA is none of those the file's status rows declare."},
        // an export row of an LEA no status row declares
        {"INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID) VALUES ('ATT_SD', 2002, 1, 99, 99202, 0)",
         lacks.arg("99202", noStatusRow)},
        // the same, with a pair of another group listed after it: the pair's own group is named
        {"INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID) VALUES ('ATT_SD', 2002, 1, 99, 99202, 0), ('ATTCOE', 2002, 1, 99, 99201, 0)",
         lacks.arg("99202", noStatusRow)},
        // an export row of another period
        {"UPDATE EXPORT_FILE_INFO SET PERIOD_ID = 2", listedAt.arg("2002", "2") + otherListedTime.arg("2002", "2")},
        // a listed pair listed again, of another year
        {"INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "SELECT FORM_GROUP_NAME, 2001, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM EXPORT_FILE_INFO LIMIT 1",
         listedAt.arg("2001", "1") + otherListedTime.arg("2001", "1")},
        // an export row whose LEA is no whole number
        {"UPDATE EXPORT_FILE_INFO SET SCHOOL_ID = 'main campus'",
         "The file lists ATT_SD of COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = (none), FISCAL_YEAR = 2002, "
         "PERIOD_ID = 1: " + notWhole},
        // a status row whose LEA is no whole number declares none
        {"UPDATE LEA_FORMS_STATUS SET SCHOOL_DISTRICT_ID = 99201.5",
         "LEA_FORMS_STATUS, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = (none), SCHOOL_ID = 0, FISCAL_YEAR = 2002, "
         "PERIOD_ID = 1: " + notWhole},
        // certification answers of another year or period, a contact row of another period
        {"UPDATE TruvLeaNotes SET Fiscal_Year = 2003", otherTime.arg("TruvLeaNotes", "2003", "1")},
        {"UPDATE TruvLeaNotes SET period_id = 2", otherTime.arg("TruvLeaNotes", "2002", "2")},
        {"UPDATE ImportContactInfo SET PERIOD_ID = 2", otherTime.arg("ImportContactInfo", "2002", "2")},
        // a note of another year
        {"UPDATE TRUV_FORM_NOTES SET FISCAL_YEAR = 2003", otherTime.arg("TRUV_FORM_NOTES", "2003", "1")},
        // the group's table with a column missing
        {"ALTER TABLE ATT_SD DROP COLUMN CERT_KEY",
         "The file's table ATT_SD lacks the column(s) CERT_KEY: it was written by another version of the program."},
        // the merged LEA without its exported status row, of any form or of the listed one
        {"DELETE FROM LEA_FORMS_STATUS", lacks.arg("99201", noStatusRow)},
        {"UPDATE LEA_FORMS_STATUS SET FORM_NO = 26", lacks.arg("99201", "the file's status rows of that LEA hold none of form 21")},
    };
    const QString original = sealed;
    // A change inside the rules passes, so the refusals below are the rules'.
    tamper("UPDATE TRUV_FORM_NOTES SET FORM_NOTE = 'changed'");
    ASSERT_TRUE(accept(countyOffice()));
    source.close();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        sealed = original;
        tamper(QString::fromLatin1(c.change));
        QString reason;
        EXPECT_FALSE(accept(countyOffice(), QStringLiteral("test password"), &reason));
        EXPECT_EQ(reason, c.reason);
        source.close();
    }
}

// A file whose status rows break the logon's rule (another district's for a
// district, another school's for a charter school, another county's for a
// county office but as a SELPA form it administers) is refused, naming the row
// and the rule, and nothing is written.
TEST_F(CertifiedImportTest, AStatusRowOutsideTheLogonsRuleIsRefusedNamingTheRowAndTheRule) {
    const QString state = targetState();
    const QString demoRow = "LEA_FORMS_STATUS, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 0, "
                            "FORM_NO = 21: ";
    const ImportScope otherDistrict = logonOf(3, 99202), charter = logonOf(4, 99101, 1234), auditor = logonOf(7);
    const struct {
        const char* why;
        ImportScope scope;
        const char* change;
        QString reason;
    } cases[] = {
        {"another district's rows", otherDistrict, "",
         demoRow + "a district takes only rows of its own district, and the basic aid form (50) of a charter school "
                   "whose form it fills filed under the county office's district."},
        {"another school's rows", charter, "", demoRow + "a charter school takes only rows of its own school."},
        {"another form than the auditor's", auditor, "", demoRow + "this logon takes only form 29 of its own county."},
        {"another county's rows", countyOffice(), "UPDATE LEA_FORMS_STATUS SET COUNTY_ID = 98",
         "LEA_FORMS_STATUS, row with COUNTY_ID = 98, FORM_NO = 21: a county office takes a row of another county only "
         "as a SELPA form (100, 101 or 102) of a county whose SELPA it is the administrative unit of."},
    };
    const QString original = sealed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        sealed = original;
        if (*c.change) tamper(QString::fromLatin1(c.change));
        QString reason;
        EXPECT_FALSE(accept(c.scope, QStringLiteral("test password"), &reason));
        EXPECT_EQ(reason, c.reason);
        source.close();
    }
    EXPECT_EQ(targetState(), state);
}

// A county office that certifies a district's forms sends its own answers,
// form notes and contact with them, and the receiver keeps them (its
// Certification Exception report then shows the county's answers); a row of
// an LEA that is neither one whose forms the file holds nor one that
// certifies them is not imported, by name, and the rest of the file is. The
// certifier is the LEA the file names as its own: a contact row naming the
// certifier's contact, or a pair listed under another contact with that
// contact's row, makes no LEA a certifier.
TEST_F(CertifiedImportTest, TheCertifiersAnswersNotesAndContactTravelAndRowsOfOtherLeasAreLeftByName) {
    // The county office's answers and those of its SELPA, which certifies its
    // region's forms.
    working.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, "
                    "Qn1Comments) VALUES (99, 10991, 0, 2002, 1, 1, "
                    "'County corrected Maple Run D-5 after a phone call with the district.'), "
                    "(99, 99301, 0, 2002, 1, 0, 'SELPA')");
    exportAsTheCountyOffice();
    if (HasFatalFailure()) return;
    const QString original = sealed;

    QString reason;
    ASSERT_TRUE(accept(countyOffice(), QStringLiteral("test password"), &reason)) << reason.toStdString();
    ASSERT_TRUE(merge(countyOffice()).ok);
    source.close();
    EXPECT_EQ(dump(target, "SELECT School_District_id, Qn1, Qn1Comments FROM TruvLeaNotes ORDER BY 1"),
              (QStringList{"10991|1|County corrected Maple Run D-5 after a phone call with the district.", "99201|1|yes",
                           "99301|0|SELPA"}));
    // The county office certifies only its district's forms: its own contact
    // is the certifier's, as this export recorded it for the district.
    const QStringList record = dump(working, "SELECT CONTACT, PHONE, FAX, EMAIL, CERTIFIED_DATE FROM EXPORT_FILE_INFO "
                                             "WHERE SCHOOL_DISTRICT_ID = 99201 AND CONTACT = 'Marla Quenby'");
    ASSERT_EQ(record.size(), 1);
    EXPECT_EQ(dump(target, "SELECT SCHOOL_DISTRICT_ID, CONTACT, PHONE, FAX, EMAIL, CERTIFIED_DATE FROM ImportContactInfo "
                           "WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 ORDER BY 1"),
              (QStringList{"10991|" + record[0]}));

    const struct {
        const char* change;
        const char* refusal;
    } outside[] = {
        {"INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1) "
         "VALUES (99, 99204, 0, 2002, 1, 0)",
         "TruvLeaNotes, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99204, SCHOOL_ID = 0"},
        {"INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID) "
         "VALUES (98, 98301, 0, 2002, 1)",
         "ImportContactInfo, row with COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301, SCHOOL_ID = 0"},
        {"INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME, "
         "FORM_NOTE) VALUES (99, 99201, 9900012, 2002, 1, 'ATT_SD', 'a school of the district')",
         "TRUV_FORM_NOTES, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 9900012"},
        // A district the file declares by a status row alone, or by a listed
        // pair whose form holds none of its rows, holds no forms of the file.
        {"CREATE TEMP TABLE s AS SELECT * FROM LEA_FORMS_STATUS; UPDATE s SET SCHOOL_DISTRICT_ID = 99202; "
         "INSERT INTO LEA_FORMS_STATUS SELECT * FROM s; "
         "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1) "
         "VALUES (99, 99202, 0, 2002, 1, 1)",
         "TruvLeaNotes, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99202, SCHOOL_ID = 0"},
        {"CREATE TEMP TABLE s AS SELECT * FROM LEA_FORMS_STATUS; UPDATE s SET SCHOOL_DISTRICT_ID = 99202; "
         "INSERT INTO LEA_FORMS_STATUS SELECT * FROM s; "
         "CREATE TEMP TABLE e AS SELECT * FROM EXPORT_FILE_INFO; UPDATE e SET SCHOOL_DISTRICT_ID = 99202; "
         "INSERT INTO EXPORT_FILE_INFO SELECT * FROM e; "
         "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1) "
         "VALUES (99, 99202, 0, 2002, 1, 1)",
         "TruvLeaNotes, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99202, SCHOOL_ID = 0"},
        // Another county's SELPA whose contact row names the certifier's
        // contact (a namesake), with its answers.
        {"INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, CONTACT) "
         "VALUES (98, 98301, 0, 2002, 1, 'Marla Quenby'); "
         "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, Qn1Comments) "
         "VALUES (98, 98301, 0, 2002, 1, 0, 'not the certifier')",
         "TruvLeaNotes, row with COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301, SCHOOL_ID = 0"},
        // The district's pair listed a second time under a second contact,
        // whom that SELPA's contact row names.
        {"CREATE TEMP TABLE e AS SELECT * FROM EXPORT_FILE_INFO; UPDATE e SET CONTACT = 'Eli Vantongeren'; "
         "INSERT INTO EXPORT_FILE_INFO SELECT * FROM e; "
         "INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, CONTACT) "
         "VALUES (98, 98301, 0, 2002, 1, 'Eli Vantongeren'); "
         "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, Qn1Comments) "
         "VALUES (98, 98301, 0, 2002, 1, 0, 'not the certifier')",
         "ImportContactInfo, row with COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301, SCHOOL_ID = 0"},
    };
    const auto state = [&] {
        return targetState() + '\n' + dump(target, "SELECT * FROM ImportContactInfo ORDER BY 1, 2, 3, 4, 5").join('\n');
    };
    const QString before = state();
    for (const auto& c : outside) {
        SCOPED_TRACE(c.change);
        sealed = original;
        tamper(QString::fromLatin1(c.change));
        reason.clear();
        ASSERT_TRUE(accept(countyOffice(), QStringLiteral("test password"), &reason)) << reason.toStdString();
        const MergeResult m = merge(countyOffice());
        source.close();
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        EXPECT_TRUE(m.log.contains(QStringLiteral("Not Imported: ") + c.refusal +
                                   ": its LEA is outside the file's scope (neither an LEA whose forms the file "
                                   "holds nor one that certifies them).\r\n"))
            << m.log.toStdString();
        // The same file merged again, but for the row left.
        EXPECT_EQ(state(), before);
    }
}

// A county office's file made by an earlier export's rules: form 93's rows
// left out, the answers of every LEA with a status row kept. The district
// whose only form is 93 holds no forms of the file: its answers are not
// imported, by name, nor its pair; the rest of the file is, by either merge.
TEST_F(CertifiedImportTest, AnEarlierCountyFilesAnswersOfADistrictWithoutRowsAreLeftByNameAndTheRestImports) {
    working.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, "
                    "Qn1Comments) VALUES (99, 10991, 0, 2002, 1, 1, 'County answers')");
    exportAsTheCountyOffice();
    if (HasFatalFailure()) return;
    QString table = target.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'DistSchlLimitK12' "
                                  "COLLATE NOCASE").toString();
    ASSERT_FALSE(table.isEmpty());
    table.replace(QRegularExpression("^CREATE TABLE", QRegularExpression::CaseInsensitiveOption),
                  "CREATE TABLE IF NOT EXISTS");
    tamper(table + "; DELETE FROM DistSchlLimitK12; "
           "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
           "SCHOOL_ID, CONTACT) SELECT 'DISTSCHLLIMITK12', FISCAL_YEAR, PERIOD_ID, COUNTY_ID, 99203, SCHOOL_ID, CONTACT "
           "FROM EXPORT_FILE_INFO WHERE SCHOOL_DISTRICT_ID = 99201; "
           "CREATE TEMP TABLE s AS SELECT * FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = 99201; "
           "UPDATE s SET SCHOOL_DISTRICT_ID = 99203, FORM_NO = 93; INSERT INTO LEA_FORMS_STATUS SELECT * FROM s; "
           "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, "
           "Qn1Comments) VALUES (99, 99203, 0, 2002, 1, 0, 'Willowbend answers')");
    ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
    const int rows = dump(working, "SELECT * FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND "
                                   "PERIOD_ID = 1").size();
    ASSERT_GT(rows, 0);
    mergeEachWay([&](db::Connection& merged, const MergeResult& m, bool) {
        EXPECT_TRUE(m.log.contains("\tLEA: 99203 -- Not Imported: the file holds none of its rows.")) << m.log.toStdString();
        EXPECT_TRUE(m.log.contains("Not Imported: TruvLeaNotes, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99203, "
                                   "SCHOOL_ID = 0: its LEA is outside the file's scope (neither an LEA whose forms the "
                                   "file holds nor one that certifies them).\r\n"))
            << m.log.toStdString();
        EXPECT_EQ(dump(merged, "SELECT * FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND "
                               "PERIOD_ID = 1").size(),
                  rows);
        EXPECT_EQ(dump(merged, "SELECT School_District_id, Qn1Comments FROM TruvLeaNotes WHERE Fiscal_Year = 2002 AND "
                               "period_id = 1 ORDER BY 1"),
                  (QStringList{"10991|County answers", "99201|yes"}));
        EXPECT_EQ(dump(merged, "SELECT CONTACT FROM ImportContactInfo WHERE SCHOOL_DISTRICT_ID = 10991 AND "
                               "FISCAL_YEAR = 2002 AND PERIOD_ID = 1"),
                  QStringList{"Marla Quenby"});
    });
}

// A county office certifies the forms of a SELPA of another county that it
// administers (98301 of county 98, its AU county 99): the file carries the
// office's own answers and contact, and another installation of the county
// takes all of it, the office being the file's own LEA whatever name its
// listed pairs or its contact row carry.
TEST_F(CertifiedImportTest, ACountyOfficesFileOfAnOutOfCountySelpaItAdministersRoundTrips) {
    exportTheOutOfCountySelpa();
    if (HasFatalFailure()) return;
    const QString original = sealed;

    const struct {
        const char* change;
        const char* contact;   // the office's contact row imported
    } files[] = {
        {"", "99|10991|Marla Quenby"},
        {"UPDATE EXPORT_FILE_INFO SET CONTACT = 'Someone Else'", "99|10991|Marla Quenby"},
        {"UPDATE ImportContactInfo SET CONTACT = 'Someone Else'", "99|10991|Someone Else"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.change);
        sealed = original;
        if (*f.change) tamper(QString::fromLatin1(f.change));
        target.execute("DELETE FROM TruvLeaNotes WHERE School_District_id = 10991");
        target.execute("DELETE FROM ImportContactInfo");
        QString reason;
        ASSERT_TRUE(accept(countyOffice(), QStringLiteral("test password"), &reason)) << reason.toStdString();
        const MergeResult m = merge(countyOffice());
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        source.close();
        EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM SeNpsLci WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98301").toLong(),
                  3);
        EXPECT_EQ(dump(target, "SELECT Qn1, Qn1Comments FROM TruvLeaNotes WHERE School_District_id = 10991"),
                  QStringList{"1|The office certifies the Lakeside SELPA."});
        EXPECT_EQ(dump(target, "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, CONTACT FROM ImportContactInfo WHERE FISCAL_YEAR = "
                               "2002 AND PERIOD_ID = 1"),
                  QStringList{QString::fromLatin1(f.contact)});
    }
}

// A file of the earlier layout names no LEA as its own: its certifier is the
// LEA of its contact row that may certify the listed pairs, found from the
// listing and the receiver's directory: a listed LEA, the district of a listed
// school (listed under its district or under another, as a charter's basic aid
// is), the county office or a SELPA of a listed LEA's county, the county
// office that is a listed SELPA's administrative unit; no other LEA.
TEST_F(CertifiedImportTest, AnEarlierLayoutFilesCertifierIsTheContactRowsLeaThatMayCertifyTheListedPairs) {
    target.execute("UPDATE OVM_LEAS SET AU_COUNTY = 99 WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98301");
    const struct {
        const char* what;
        rules::Lea listed, contact;
        bool certifies;
    } cases[] = {
        {"a listed LEA", {99, 99201, 0}, {99, 99201, 0}, true},
        {"the district of a listed school", {99, 99201, 9900013}, {99, 99201, 0}, true},
        {"the district of a listed school the directory does not hold", {99, 99201, 9999999}, {99, 99201, 0}, true},
        {"the district of a school listed under the county office", {99, 10991, 9900013}, {99, 99201, 0}, true},
        {"the county office of a listed district's county", {99, 99202, 0}, {99, 10991, 0}, true},
        {"a SELPA of a listed district's county", {99, 99202, 0}, {99, 99301, 0}, true},
        {"the county office administering a listed SELPA", {98, 98301, 0}, {99, 10991, 0}, true},
        {"another district", {99, 99202, 0}, {99, 99201, 0}, false},
        {"another school of the district", {99, 99201, 9900013}, {99, 99201, 9900012}, false},
        {"the district of another district's school", {99, 99202, 9900014}, {99, 99201, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& [lc, ld, ls] = c.listed;
        const auto& [cc, cd, cs] = c.contact;
        source.close();
        QFile::remove(root.file("made.db"));
        openMadeFile({"EXPORT_FILE_INFO", "ImportContactInfo"},
                     QString("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                             "SCHOOL_DISTRICT_ID, SCHOOL_ID, CONTACT) VALUES ('ATT_SD', 2002, 1, %1, %2, %3, 'Listed');"
                             "INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                             "PERIOD_ID, CONTACT) VALUES (%4, %5, %6, 2002, 1, 'Someone');")
                         .arg(lc).arg(ld).arg(ls).arg(cc).arg(cd).arg(cs));
        if (HasFatalFailure()) return;
        const rules::Certifier certifier = rules::fileCertifier(source.conn(), target);
        EXPECT_EQ(certifier.lea.has_value(), c.certifies);
        if (c.certifies && certifier.lea) {
            EXPECT_EQ(*certifier.lea, c.contact);
        }
    }
}

// An out-of-county SELPA's own file (98301 of county 98, whose forms the
// county office of county 99 administers), imported at that county office:
// every row the merge does not store is named in the log with why and counted
// in the closing line, by either merge. Its contact row (the logon takes its
// county's contact rows), a form note of a form the file brings no rows of
// for the SELPA, the answers of county 98's own office (in the file's scope,
// but no LEA whose forms this logon imports) and a row of an LEA outside the
// file's scope are left out; the SELPA's forms and answers go in. A second
// SELPA the office administers, listed after it and merged set-wise where the
// merge can, brings its form's note (taken) and a note of a form it does not
// hold (left out); a status row of a form the file lists no rows of is left
// out as well.
TEST_F(CertifiedImportTest, EveryRowTheMergeLeavesOutIsNamedAndCountedInTheClosingLine) {
    for (db::Connection* c : {&working, &target})
        c->execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, "
                   "LEA_TYPE, STAT_TYPE, AU_COUNTY) VALUES (2002, 98, 10981, 0, 'Lake County Office', 2, 'OPEN', 98), "
                   "(2002, 98, 98302, 0, 'Second Lake SELPA', 5, 'OPEN', 99)");
    exportTheOutOfCountySelpa();
    if (HasFatalFailure()) return;
    // As the SELPA's own logon exports it: its own LEA, contact and answers;
    // a second SELPA the office administers listed after it (its rows go in
    // set-wise where the merge can), with its form's note.
    tamper("UPDATE EXPORT_FILE_LEA SET COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301;"
           "CREATE TEMP TABLE r AS SELECT * FROM SeNpsLci; UPDATE r SET SCHOOL_DISTRICT_ID = 98302;"
           "INSERT INTO SeNpsLci SELECT * FROM r; DROP TABLE r;"
           "CREATE TEMP TABLE r AS SELECT * FROM LEA_FORMS_STATUS; UPDATE r SET SCHOOL_DISTRICT_ID = 98302;"
           "INSERT INTO LEA_FORMS_STATUS SELECT * FROM r; UPDATE r SET SCHOOL_DISTRICT_ID = 98301, FORM_NO = 100;"
           "INSERT INTO LEA_FORMS_STATUS SELECT * FROM r; DROP TABLE r;"
           "CREATE TEMP TABLE r AS SELECT * FROM EXPORT_FILE_INFO; UPDATE r SET SCHOOL_DISTRICT_ID = 98302;"
           "INSERT INTO EXPORT_FILE_INFO SELECT * FROM r; DROP TABLE r;"
           "INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME, "
           "FORM_NOTE) VALUES (98, 98302, 0, 2002, 1, 'SENPSLCI', 'second kept'), (98, 98302, 0, 2002, 1, 'ATTCOE', "
           "'another form the second SELPA does not hold');"
           "UPDATE ImportContactInfo SET COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301, CONTACT = 'Lakeside Contact';"
           "DELETE FROM TruvLeaNotes;"
           "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, Qn1Comments) "
           "VALUES (98, 98301, 0, 2002, 1, 1, 'SELPA answers'), (98, 10981, 0, 2002, 1, 0, 'Lake office answers'), "
           "(99, 99204, 0, 2002, 1, 0, 'outside');"
           "INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME, "
           "FORM_NOTE) VALUES (98, 98301, 0, 2002, 1, 'SENPSLCI', 'kept'), (98, 98301, 0, 2002, 1, 'ATT_SD', "
           "'a form the SELPA does not hold');");
    ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
    target.execute("DELETE FROM ImportContactInfo");
    target.execute("DELETE FROM TRUV_FORM_NOTES");
    target.execute("DELETE FROM TruvLeaNotes");
    const QString leftOut[] = {
        "Not Imported: LEA_FORMS_STATUS, row with FORM_NO = 100, COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301, SCHOOL_ID = "
        "0: the file brings no rows of that form for that LEA that this installation imports.",
        "Not Imported: TRUV_FORM_NOTES, row with COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301, SCHOOL_ID = 0: the file "
        "brings no rows of that form (FORM_NAME = ATT_SD) for that LEA, and a form's note goes in only with the form's rows.",
        "Not Imported: TruvLeaNotes, row with COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 10981, SCHOOL_ID = 0: its LEA is of "
        "county 98, and this logon takes the answers of the LEAs of its own county (99) and of the LEAs whose forms the "
        "file brings.",
        "Not Imported: TruvLeaNotes, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99204, SCHOOL_ID = 0: its LEA is "
        "outside the file's scope (neither an LEA whose forms the file holds nor one that certifies them).",
        "Not Imported: TRUV_FORM_NOTES, row with COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98302, SCHOOL_ID = 0: the file "
        "brings no rows of that form (FORM_NAME = ATTCOE) for that LEA, and a form's note goes in only with the form's "
        "rows.",
        "Not Imported: ImportContactInfo, row with COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301, SCHOOL_ID = 0: the "
        "contact rows this logon takes are those of its county (99).",
    };
    mergeEachWay([&](db::Connection& merged, const MergeResult& m, bool setWise) {
        EXPECT_EQ(m.setWiseLeas, setWise ? 1 : 0) << m.rowByRow.join("; ").toStdString();
        EXPECT_EQ(m.log.count("Not Imported"), 6) << m.log.toStdString();
        for (const QString& line : leftOut) EXPECT_TRUE(m.log.contains(line + "\r\n")) << m.log.toStdString();
        EXPECT_EQ(m.leftOut, 6);
        EXPECT_TRUE(importLogText(QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5)), "f", m.log, m.leftOut)
                        .endsWith("\r\nImport Operation Completed: imported; 6 rows left out: see the log."));
        EXPECT_EQ(merged.scalar("SELECT COUNT(*) FROM SeNpsLci WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID IN (98301, "
                                "98302)").toLong(),
                  6);
        EXPECT_EQ(test::dumpRows(merged, "SELECT County_id, School_District_id, Qn1Comments FROM TruvLeaNotes"),
                  QStringList{"98|98301|SELPA answers"});
        EXPECT_EQ(test::dumpRows(merged, "SELECT SCHOOL_DISTRICT_ID, FORM_NAME, FORM_NOTE FROM TRUV_FORM_NOTES ORDER BY 1"),
                  (QStringList{"98301|SENPSLCI|kept", "98302|SENPSLCI|second kept"}));
        EXPECT_EQ(merged.scalar("SELECT COUNT(*) FROM ImportContactInfo").toLong(), 0);
    });
}

// A district's file of form 93 alone as an earlier export wrote it: the pair
// listed with its status row, its rows (of the district's schools) left out.
// The pair is not imported, by name; the district's answers and contact are.
TEST_F(CertifiedImportTest, APairListedWithoutItsRowsIsNotImportedByNameAndTheRestOfTheFileIs) {
    exportAForm93DistrictFile();
    if (HasFatalFailure()) return;
    const QString before = dump(target, "SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 93 ORDER BY 1, 2, 3, 4, 5, 6").join('\n');

    QString reason;
    ASSERT_TRUE(accept(countyOffice(), QStringLiteral("test password"), &reason)) << reason.toStdString();
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    source.close();
    EXPECT_TRUE(m.log.contains("\tLEA: 99203 -- Not Imported: the file holds none of its rows.")) << m.log.toStdString();
    EXPECT_EQ(dump(target, "SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 93 ORDER BY 1, 2, 3, 4, 5, 6").join('\n'), before);
    EXPECT_EQ(dump(target, "SELECT Qn1Comments FROM TruvLeaNotes WHERE School_District_id = 99203"),
              QStringList{"Willowbend answers"});
    EXPECT_EQ(dump(target, "SELECT CONTACT FROM ImportContactInfo WHERE SCHOOL_DISTRICT_ID = 99203 AND FISCAL_YEAR = 2002 "
                           "AND PERIOD_ID = 1"),
              QStringList{"Ines O'Brathwick"});
}

// Every shape of file the export writes, as it writes it and in the earlier
// layout (without the table that names its own LEA), imports whole under its
// own name and under any other a file is given on its way (a second
// download's " (1)", a mail gateway's lower case, "Copy of", an extension, a
// user's own name, another language's month in the stamp): the certifier's
// answers and contact row replace those the receiver held, by either merge,
// and the receiver ends the same whatever the name. A pair listed without
// its rows is left out by name, and the closing line says so.
TEST_F(CertifiedImportTest, EveryFileShapeImportsItsCertifierWholeUnderAnyName) {
    const QString districtFile = sealed;
    const auto countyAnswers = [&] {
        working.execute("DELETE FROM TruvLeaNotes WHERE School_District_id = 10991");
        working.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, "
                        "Qn1Comments) VALUES (99, 10991, 0, 2002, 1, 1, 'County answers')");
    };
    const struct {
        const char* what;
        std::function<void()> make;   // leaves the exported file in sealed
        rules::Lea certifier;
        int pairsWithoutRows;
    } files[] = {
        {"a district's own file", [&] { sealed = districtFile; }, {99, 99201, 0}, 0},
        {"a county office's own file",
         [&] {
             countyAnswers();
             passingStatus(26, 10991, 0, 1);
             auto r = countyOfficeRequest(1, lea("10991", "0000000", "2"),
                                          {"County Office Attendance", "26", "ATTCOE", "No", "2"});
             r.session.Username = QStringLiteral("Marla Quenby");
             r.exportTime = QDateTime(QDate(2002, 12, 19), QTime(8, 0, 0));
             const CertifiedExportResult exported = runCertifiedExport(r, working);
             ASSERT_EQ(exported.outcome, CertifiedExportResult::Outcome::Exported) << exported.log.toStdString();
             sealed = exported.filePath;
         },
         {99, 10991, 0}, 0},
        {"a county office's re-export of a district's form",
         [&] {
             countyAnswers();
             exportAsTheCountyOffice();
         },
         {99, 10991, 0}, 0},
        {"a county office's file of another county's SELPA it administers",
         [&] {
             working.execute("DELETE FROM TruvLeaNotes WHERE School_District_id = 10991");
             exportTheOutOfCountySelpa();
         },
         {99, 10991, 0}, 0},
        {"a district's file listing form 93 without its rows", [&] { exportAForm93DistrictFile(); }, {99, 99203, 0}, 1},
    };
    // The names a file is given on its way, from the name it was exported under.
    const std::function<QString(const QString&)> renamings[] = {
        [](const QString& n) { return n; },
        [](const QString& n) { return n + " (1)"; },
        [](const QString& n) { return n.toLower(); },
        [](const QString& n) { return "Copy of " + n; },
        [](const QString& n) { return n + ".db"; },
        [](const QString&) { return QStringLiteral("maple run for the county"); },
        [](const QString& n) { return QString(n).replace(QRegularExpression("_[A-Z][a-z][a-z]_"), "_12월_"); },
    };
    const QString answers = "SELECT Qn1, Qn1Comments FROM TruvLeaNotes WHERE County_id = ? AND School_District_id = ? "
                            "AND SCHOOL_ID = ? AND Fiscal_Year = 2002 AND period_id = 1";
    const QString contact = "SELECT CONTACT, PHONE, FAX, EMAIL, CERTIFIED_DATE FROM ImportContactInfo WHERE COUNTY_ID = "
                            "? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1";
    const auto everything = [](db::Connection& c) {
        QStringList rows;
        for (const char* table : {"ATT_SD", "ATTCOE", "SeNpsLci", "LEA_FORMS_STATUS", "TRUV_FORM_NOTES", "TruvLeaNotes",
                                  "ImportContactInfo"})
            rows << test::dumpRows(c, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3, 4, 5, 6").arg(table));
        return rows;
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        f.make();
        if (HasFatalFailure()) return;
        const QString exported = sealed;
        const QString exportedName = QFileInfo(exported).fileName();
        const auto& [c, d, s] = f.certifier;
        const db::Params lea{Variant(static_cast<std::int64_t>(c)), Variant(static_cast<std::int64_t>(d)),
                             Variant(static_cast<std::int64_t>(s))};
        // The receiver holds earlier answers and an earlier contact of the certifier.
        target.execute("DELETE FROM TruvLeaNotes WHERE County_id = ? AND School_District_id = ? AND SCHOOL_ID = ?", lea);
        target.execute("DELETE FROM ImportContactInfo WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?", lea);
        target.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, "
                       "Qn1Comments) VALUES (?, ?, ?, 2002, 1, 0, 'an earlier answer')",
                       lea);
        target.execute("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                       "CONTACT) VALUES (?, ?, ?, 2002, 1, 'An Earlier Contact')",
                       lea);
        for (const bool earlierLayout : {false, true}) {
            SCOPED_TRACE(earlierLayout ? "the earlier layout" : "as exported");
            sealed = exported;
            if (earlierLayout) tamper("DROP TABLE EXPORT_FILE_LEA");
            const QString asExported = sealed;
            // What the file under its own name leaves in each copy: each other name leaves the same.
            std::optional<QStringList> ownName[2];
            for (const auto& rename : renamings) {
                const QString name = rename(exportedName);
                SCOPED_TRACE(name.toStdString());
                sealed = QDir(root.file("Renamed")).filePath(name);
                QDir().mkpath(QFileInfo(sealed).path());
                QFile::remove(sealed);
                ASSERT_TRUE(QFile::copy(asExported, sealed));
                ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
                EXPECT_EQ(rules::fileOwnLea(source.conn()).named, !earlierLayout);
                const QStringList fileAnswers = test::dumpRows(source.conn(), answers, lea);
                const QStringList fileContact = test::dumpRows(source.conn(), contact, lea);
                ASSERT_EQ(fileAnswers.size(), 1);
                ASSERT_EQ(fileContact.size(), 1);
                mergeEachWay([&](db::Connection& merged, const MergeResult& m, bool setWise) {
                    EXPECT_EQ(m.log.count("Not Imported"), f.pairsWithoutRows) << m.log.toStdString();
                    EXPECT_EQ(m.leftOut, f.pairsWithoutRows);
                    EXPECT_TRUE(importLogText(QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5)), name, m.log, m.leftOut)
                                    .endsWith(f.pairsWithoutRows == 0
                                                  ? QStringLiteral("\r\nImport Operation Completed.")
                                                  : QStringLiteral("\r\nImport Operation Completed: imported; 1 row left "
                                                                   "out: see the log.")));
                    // Every form row the file holds goes in (the form 93 file holds none).
                    EXPECT_EQ(m.copied + m.overwritten > 0, f.pairsWithoutRows == 0);
                    EXPECT_EQ(test::dumpRows(merged, answers, lea), fileAnswers);
                    EXPECT_EQ(test::dumpRows(merged, contact, lea), fileContact);
                    const QStringList state = everything(merged) << m.log << QString::number(m.copied);
                    std::optional<QStringList>& first = ownName[setWise ? 1 : 0];
                    if (!first)
                        first = state;
                    else
                        EXPECT_EQ(state, *first);
                });
                source.close();
                if (HasFatalFailure()) return;
            }
        }
    }
}

// The LEA a file names as its own is its certifier only where the file
// proves it (the file holds its contact row, and it is an LEA of the listed
// pairs or one that may certify them), whatever the file's name, the forged
// name going with the forged table and contact row included; else that LEA's
// answers and contact are left by name, saying why, and the receiver's stay
// as they were, by either merge. A table that cannot name one LEA refuses the
// file, saying why.
TEST_F(CertifiedImportTest, AnOwnLeaTheFileDoesNotProveBringsNothingAndAMalformedOneRefusesTheFile) {
    const QString districtFile = sealed;
    const QString name = QFileInfo(sealed).fileName();
    ASSERT_EQ(name, "V2_05_2002_1_99_99201_Dec_16_2002_15_17_22");
    const auto renamed = [&](const char* ids) { return QString(name).replace("_99_99201_", ids); };
    const auto brings = [](const char* lea, bool contact = true) {
        return QStringLiteral("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, "
                              "Qn1, Qn1Comments) VALUES (%1, 0, 2002, 1, 1, 'not the certifier');")
                   .arg(QLatin1String(lea)) +
               (contact ? QStringLiteral("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                         "FISCAL_YEAR, PERIOD_ID, CONTACT) VALUES (%1, 0, 2002, 1, 'Not The Certifier');")
                              .arg(QLatin1String(lea))
                        : QString());
    };
    // The receiver holds answers and contacts of each LEA a file below names.
    for (const char* lea : {"99, 99202", "98, 98301", "99, 99999"})
        target.executeScript(QStringLiteral("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, "
                                            "Fiscal_Year, period_id, Qn1, Qn1Comments) VALUES (%1, 0, 2002, 1, 0, "
                                            "'held here'); INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                            "SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, CONTACT) VALUES (%1, 0, 2002, 1, "
                                            "'Held Here');")
                                 .arg(QLatin1String(lea)));
    const auto held = [&](db::Connection& c) {
        return test::dumpRows(c, "SELECT * FROM TruvLeaNotes WHERE School_District_id <> 99201 ORDER BY 1, 2, 3, 4, 5") +
               test::dumpRows(c, "SELECT * FROM ImportContactInfo WHERE SCHOOL_DISTRICT_ID <> 99201 ORDER BY 1, 2, 3, 4, 5");
    };
    const QStringList before = held(target);

    const QString certifiesNone = "it is neither an LEA of the file's listed forms nor one that may certify them";
    const struct {
        QString change;
        QString name;      // the file's name, "" as exported
        const char* lea;   // whose rows are left
        QString why;       // why the LEA the file names is not its certifier; "" where it names none
        bool contact;      // the file brings the LEA's contact row
    } unproven[] = {
        {"UPDATE EXPORT_FILE_LEA SET SCHOOL_DISTRICT_ID = 99202;" + brings("99, 99202"), "", "99, 99202", certifiesNone,
         true},
        {"UPDATE EXPORT_FILE_LEA SET SCHOOL_DISTRICT_ID = 99202;" + brings("99, 99202"), renamed("_99_99202_"),
         "99, 99202", certifiesNone, true},
        {"UPDATE EXPORT_FILE_LEA SET SCHOOL_DISTRICT_ID = 99202;" + brings("99, 99202", false), renamed("_99_99202_"),
         "99, 99202", "the file holds no contact row of it", false},
        {"UPDATE EXPORT_FILE_LEA SET COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301;" + brings("98, 98301"), "",
         "98, 98301", certifiesNone, true},
        {"UPDATE EXPORT_FILE_LEA SET COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301;" + brings("98, 98301"),
         renamed("_98_98301_"), "98, 98301", certifiesNone, true},
        {"UPDATE EXPORT_FILE_LEA SET SCHOOL_DISTRICT_ID = 99999;" + brings("99, 99999"), renamed("_99_99999_"),
         "99, 99999", certifiesNone, true},
        {"UPDATE EXPORT_FILE_LEA SET SCHOOL_DISTRICT_ID = 99202;" + brings("99, 99202"), "V_renamed", "99, 99202",
         certifiesNone, true},
        // A file of the earlier layout whose name and contact row carry an
        // LEA that certifies none of its forms.
        {"DROP TABLE EXPORT_FILE_LEA;" + brings("99, 99202"), renamed("_99_99202_"), "99, 99202", "", true},
    };
    for (const auto& c : unproven) {
        SCOPED_TRACE(c.change.toStdString() + " as " + c.name.toStdString());
        sealed = districtFile;
        tamper(c.change, c.name);
        ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
        const QStringList ids = QString::fromLatin1(c.lea).split(", ");
        mergeEachWay([&](db::Connection& merged, const MergeResult& m, bool) {
            QStringList tables{"TruvLeaNotes"};
            if (c.contact) tables << "ImportContactInfo";
            for (const QString& table : tables)
                EXPECT_TRUE(m.log.contains("Not Imported: " + table + ", row with COUNTY_ID = " + ids[0] +
                                           ", SCHOOL_DISTRICT_ID = " + ids[1] +
                                           ", SCHOOL_ID = 0: its LEA is outside the file's scope (neither an LEA whose "
                                           "forms the file holds nor one that certifies them)" +
                                           (c.why.isEmpty() ? QString() : "; the file names it as its own LEA, but " + c.why) +
                                           ".\r\n"))
                    << table.toStdString() << "\n" << m.log.toStdString();
            EXPECT_EQ(held(merged), before);
            // The district's own answers come all the same.
            EXPECT_EQ(test::dumpRows(merged, "SELECT Qn1Comments FROM TruvLeaNotes WHERE School_District_id = 99201"),
                      QStringList{"yes"});
        });
        source.close();
        if (HasFatalFailure()) return;
    }

    const QString cannot = ": it cannot say which LEA certified its forms.";
    const struct {
        const char* change;
        QString refusal;
    } malformed[] = {
        {"INSERT INTO EXPORT_FILE_LEA VALUES (98, 98301, 0)",
         "The file names 2 LEAs as its own (EXPORT_FILE_LEA, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, "
         "SCHOOL_ID = 0; EXPORT_FILE_LEA, row with COUNTY_ID = 98, SCHOOL_DISTRICT_ID = 98301, SCHOOL_ID = 0)" + cannot},
        {"DELETE FROM EXPORT_FILE_LEA", "The file's table EXPORT_FILE_LEA names no LEA as its own" + cannot},
        {"ALTER TABLE EXPORT_FILE_LEA ADD COLUMN NOTE TEXT",
         "The file's table EXPORT_FILE_LEA has the columns COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, NOTE where "
         "COUNTY_ID, SCHOOL_DISTRICT_ID and SCHOOL_ID are due" + cannot},
        {"DROP TABLE EXPORT_FILE_LEA; CREATE TABLE EXPORT_FILE_LEA (LEA TEXT); INSERT INTO EXPORT_FILE_LEA VALUES "
         "('99-99201')",
         "The file's table EXPORT_FILE_LEA has the columns LEA where COUNTY_ID, SCHOOL_DISTRICT_ID and SCHOOL_ID are "
         "due" + cannot},
        {"UPDATE EXPORT_FILE_LEA SET SCHOOL_DISTRICT_ID = '99201a'",
         "The file names its own LEA by an id not stored as a whole number (EXPORT_FILE_LEA, row with COUNTY_ID = 99, "
         "SCHOOL_DISTRICT_ID = the text '99201a', SCHOOL_ID = 0)" + cannot},
        // Digits held as text (a table of no column types keeps them so) or as a blob are no number.
        {"DROP TABLE EXPORT_FILE_LEA; CREATE TABLE EXPORT_FILE_LEA (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID); "
         "INSERT INTO EXPORT_FILE_LEA VALUES (99, '99201', 0)",
         "The file names its own LEA by an id not stored as a whole number (EXPORT_FILE_LEA, row with COUNTY_ID = 99, "
         "SCHOOL_DISTRICT_ID = the text '99201', SCHOOL_ID = 0)" + cannot},
        {"UPDATE EXPORT_FILE_LEA SET SCHOOL_DISTRICT_ID = CAST('99201' AS BLOB)",
         "The file names its own LEA by an id not stored as a whole number (EXPORT_FILE_LEA, row with COUNTY_ID = 99, "
         "SCHOOL_DISTRICT_ID = a blob of 5 bytes, SCHOOL_ID = 0)" + cannot},
    };
    const QString state = targetState();
    for (const auto& c : malformed) {
        SCOPED_TRACE(c.change);
        sealed = districtFile;
        tamper(QString::fromLatin1(c.change));
        QString reason;
        EXPECT_FALSE(accept(countyOffice(), QStringLiteral("test password"), &reason));
        source.close();
        EXPECT_EQ(reason, c.refusal);
        EXPECT_EQ(targetState(), state);
        EXPECT_EQ(held(target), before);
    }
}

// A county office is the certifier of a SELPA's forms of another county only
// where the receiver's directory names it the SELPA's administrative unit; and
// of the contact rows of a file of the earlier layout that could each
// certify, only the one whose contact the listed pairs carry is. Any other
// brings nothing: its answers and contact row are left by name, saying why,
// the receiver's stay as they were, and the rest of the file imports, by
// either merge.
TEST_F(CertifiedImportTest, AnOfficeThatAdministersNoneOfTheListedSelpasOrAnEarlierFilesOtherContactBringsNothing) {
    const QString brings = "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, "
                           "Qn1, Qn1Comments) VALUES (99, 10991, 0, 2002, 1, 1, 'not the certifier'); "
                           "INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                           "PERIOD_ID, CONTACT) VALUES (99, 10991, 0, 2002, 1, 'Not The Certifier');";
    QString form93;   // the district's file of form 93, as exported
    const struct {
        const char* what;
        std::function<void()> make;   // leaves the file in sealed
        QString why;                  // why the office is not the certifier
        const char* kept;             // a statement, and its rows after the merge
        QStringList keptRows;
    } files[] = {
        // The county's second SELPA, 98302, is administered by its own county.
        {"the file of a SELPA that another county administers",
         [&] {
             exportTheOutOfCountySelpa();
             target.executeScript("CREATE TEMP TABLE l AS SELECT * FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = 98301; "
                                  "UPDATE l SET SCHOOL_DISTRICT_ID = 98302, AU_COUNTY = 98; "
                                  "INSERT INTO OVM_LEAS SELECT * FROM l; DROP TABLE l");
             tamper("UPDATE SeNpsLci SET SCHOOL_DISTRICT_ID = 98302; UPDATE LEA_FORMS_STATUS SET SCHOOL_DISTRICT_ID = "
                    "98302; UPDATE EXPORT_FILE_INFO SET SCHOOL_DISTRICT_ID = 98302");
         },
         "the file names it as its own LEA, but it is neither an LEA of the file's listed forms nor one that may certify "
         "them",
         "SELECT COUNT(*) FROM SeNpsLci WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98302", {"3"}},
        // Beside the district's own, the contact row of its county office,
        // which may certify a district's forms too.
        {"a district's file of the earlier layout with the county office's contact row",
         [&] {
             exportAForm93DistrictFile();
             form93 = root.file("form93");
             ASSERT_TRUE(QFile::copy(sealed, form93));
             tamper("DROP TABLE EXPORT_FILE_LEA; " + brings);
         },
         "its contact row could certify the file's forms, but the file's listed forms carry the contact of the LEA with "
         "COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99203, SCHOOL_ID = 0",
         "SELECT Qn1Comments FROM TruvLeaNotes WHERE School_District_id = 99203", {"Willowbend answers"}},
        // The office's contact row names the district's contact as well:
        // neither is the certifier, and neither's answers come.
        {"a district's file of the earlier layout with the county office's contact row of the same contact",
         [&] {
             sealed = form93;
             tamper("DROP TABLE EXPORT_FILE_LEA; " + QString(brings).replace("'Not The Certifier'", "'Ines O''Brathwick'"));
         },
         "the file holds contact rows of 2 LEAs that could each certify its forms, and its listed forms carry the contact "
         "of 2 of them",
         "SELECT COUNT(*) FROM TruvLeaNotes WHERE School_District_id = 99203", {"0"}},
    };
    target.executeScript("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, "
                         "Qn1Comments) VALUES (99, 10991, 0, 2002, 1, 0, 'held here'); "
                         "INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                         "CONTACT) VALUES (99, 10991, 0, 2002, 1, 'Held Here');");
    const auto held = [](db::Connection& c) {
        return test::dumpRows(c, "SELECT * FROM TruvLeaNotes WHERE School_District_id = 10991") +
               test::dumpRows(c, "SELECT * FROM ImportContactInfo WHERE SCHOOL_DISTRICT_ID = 10991");
    };
    const QStringList before = held(target);
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        f.make();
        if (HasFatalFailure()) return;
        ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
        mergeEachWay([&](db::Connection& merged, const MergeResult& m, bool) {
            for (const char* table : {"TruvLeaNotes", "ImportContactInfo"})
                EXPECT_TRUE(m.log.contains(QStringLiteral("Not Imported: ") + table +
                                           ", row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = 0: its LEA is "
                                           "outside the file's scope (neither an LEA whose forms the file holds nor one "
                                           "that certifies them); " +
                                           f.why + ".\r\n"))
                    << table << "\n" << m.log.toStdString();
            EXPECT_EQ(held(merged), before);
            EXPECT_EQ(test::dumpRows(merged, f.kept), f.keptRows);
        });
        source.close();
        if (HasFatalFailure()) return;
    }
}

// A school of the LEA whose forms a file holds, named as the file's own LEA
// with its contact row, certifies nothing of its district's or county
// office's forms: its answers and contact are left by name, saying why, by
// either merge.
TEST_F(CertifiedImportTest, ASchoolNamedAsTheFilesOwnLeaCertifiesNothingOfItsDistrictsForms) {
    const QString districtFile = sealed;
    const struct {
        const char* what;
        std::function<void()> make;   // leaves the exported file in sealed
        const char* district;
        const char* school;           // the school the file names as its own
    } files[] = {
        {"a district's file naming a school of the district", [&] { sealed = districtFile; }, "99201", "9900013"},
        {"a county office's file naming one of its charter schools",
         [&] {
             passingStatus(26, 10991, 0, 1);
             auto r = countyOfficeRequest(1, lea("10991", "0000000", "2"),
                                          {"County Office Attendance", "26", "ATTCOE", "No", "2"});
             r.session.Username = QStringLiteral("Marla Quenby");
             const CertifiedExportResult exported = runCertifiedExport(r, working);
             ASSERT_EQ(exported.outcome, CertifiedExportResult::Outcome::Exported) << exported.log.toStdString();
             sealed = exported.filePath;
         },
         "10991", "9900021"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        f.make();
        if (HasFatalFailure()) return;
        const QString ids = QStringLiteral("99, %1, %2").arg(QLatin1String(f.district), QLatin1String(f.school));
        tamper(QStringLiteral("UPDATE EXPORT_FILE_LEA SET SCHOOL_ID = %1; "
                              "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, "
                              "period_id, Qn1, Qn1Comments) VALUES (%2, 2002, 1, 1, 'not the certifier'); "
                              "INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                              "PERIOD_ID, CONTACT) VALUES (%2, 2002, 1, 'Not The Certifier');")
                   .arg(QLatin1String(f.school), ids));
        ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
        mergeEachWay([&](db::Connection& merged, const MergeResult& m, bool) {
            for (const char* table : {"TruvLeaNotes", "ImportContactInfo"}) {
                EXPECT_TRUE(m.log.contains(QStringLiteral("Not Imported: ") + table +
                                           ", row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = " + f.district +
                                           ", SCHOOL_ID = " + f.school +
                                           ": its LEA is outside the file's scope (neither an LEA whose forms the file "
                                           "holds nor one that certifies them); the file names it as its own LEA, but it "
                                           "is neither an LEA of the file's listed forms nor one that may certify them."
                                           "\r\n"))
                    << table << "\n" << m.log.toStdString();
                EXPECT_EQ(test::dumpRows(merged, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCHOOL_ID = %2")
                                                     .arg(QLatin1String(table), QLatin1String(f.school))),
                          QStringList{"0"});
            }
        });
        source.close();
        if (HasFatalFailure()) return;
    }
}

TEST_F(CertifiedImportTest, OverwriteAnswersDecideWhatIsWritten) {
    // The importing side already holds the LEA's rows.
    target.execute("DELETE FROM ATT_SD");
    {
        ASSERT_TRUE(accept(countyOffice()));
        ASSERT_TRUE(merge(countyOffice()).ok);
        source.close();
    }
    target.execute("UPDATE ATT_SD SET CERT_KEY = 1 WHERE SCHOOL_DISTRICT_ID = 99201");
    const QString state = targetState();

    ASSERT_TRUE(accept(countyOffice()));
    questions.clear();
    lockFreeAtQuestion.clear();
    MergeResult no = merge(countyOffice(), {7});
    ASSERT_TRUE(no.ok);
    EXPECT_EQ(questions, QStringList{"Record for School District Attendance already exists, Overwrite?"});
    // The question waits for a person while nothing holds the write lock.
    EXPECT_EQ(lockFreeAtQuestion, QList<bool>{true}) << "the write lock was held while the question was up";
    EXPECT_TRUE(no.log.contains("\tProgram Skipped.\r\n"));
    EXPECT_EQ(targetState(), state);
    // Rows kept by the answer are the person's choice, none of them left out.
    EXPECT_FALSE(no.log.contains("Not Imported")) << no.log.toStdString();
    EXPECT_EQ(no.leftOut, 0);

    questions.clear();
    MergeResult yes = merge(countyOffice(), {1});
    ASSERT_TRUE(yes.ok);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(yes.overwritten,
              target.scalar("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 "
                            "AND PERIOD_ID = 1").toLong());
    EXPECT_EQ(yes.copied, 0);
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM ATT_SD WHERE CERT_KEY = 1").toLong(), 0);
}

// The answer No to a group's first pair holds for the group's other pairs:
// each keeps its rows as they were, and none of their rows is counted or
// named as left out.
TEST_F(CertifiedImportTest, AnAnswerNoKeepsEveryPairOfTheGroupAndLeavesNoneOut) {
    ASSERT_GT(count("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99202 AND FISCAL_YEAR = 2002 AND "
                    "PERIOD_ID = 1"),
              0);
    status(99202, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    auto county = districtRequest();
    county.session.LogonUserGroup = 2;
    county.session.Username = QStringLiteral("Marla Quenby");
    county.logon = {99, 10991, 0};
    county.leas = {lea("99201"), lea("99202")};
    const CertifiedExportResult exported = runCertifiedExport(county, working);
    ASSERT_EQ(exported.outcome, CertifiedExportResult::Outcome::Exported) << exported.message.toStdString();
    sealed = exported.filePath;
    ASSERT_TRUE(accept(countyOffice()));
    ASSERT_TRUE(merge(countyOffice()).ok);
    source.close();
    const QString state = targetState();

    ASSERT_TRUE(accept(countyOffice()));
    questions.clear();
    const MergeResult no = merge(countyOffice(), {7});
    ASSERT_TRUE(no.ok) << no.error.toStdString();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(targetState(), state);
    EXPECT_FALSE(no.log.contains("Not Imported")) << no.log.toStdString();
    EXPECT_EQ(no.leftOut, 0);
}

TEST_F(CertifiedImportTest, AFailedWriteLeavesTheWorkingDatabaseAsItWas) {
    const QString state = targetState();
    // The status row cannot be written: the form rows before it go back too.
    target.execute("CREATE TRIGGER no_status BEFORE UPDATE ON LEA_FORMS_STATUS BEGIN "
                   "SELECT RAISE(ABORT, 'status refused'); END");
    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    EXPECT_FALSE(m.ok);
    EXPECT_TRUE(m.error.contains("status refused")) << "error: " << m.error.toStdString();
    EXPECT_EQ(targetState(), state);
}

// A working database that cannot be written is said in words, with what to
// do, and nothing is written.
TEST_F(CertifiedImportTest, AReadOnlyWorkingDatabaseIsSaidInWords) {
    const QString state = targetState();
    ASSERT_TRUE(accept(countyOffice()));
    target.execute("PRAGMA query_only = 1");
    const MergeResult m = merge(countyOffice());
    target.execute("PRAGMA query_only = 0");
    EXPECT_FALSE(m.ok);
    EXPECT_FALSE(m.busy);
    EXPECT_EQ(m.reason, db::kDatabaseReadOnlyText);
    EXPECT_EQ(m.toDo, "have the database's file and its folder made writable, then import the file again.");
    EXPECT_EQ(targetState(), state);
}

TEST_F(CertifiedImportTest, TwoTableFormsKeyAndCountTheirChildRowsAndClearDependentCheckDates) {
    openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "AttCoe", "AeCoe"},
                 "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                 "  PERIOD_ID, NUM_RECORD, PY_FORMS_CORRECTED, LAST_EDIT_CHECK_DATE) "
                 "  VALUES (26, 99, 99101, 0, 2002, 1, 3, 'No', '2002-12-02 08:00:00');"
                 "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                 "  SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES ('ATTCOE', 2002, 1, 99, 99101, 0);"
                 "INSERT INTO AttCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) "
                 "  VALUES (2002, 1, 99, 99101, 0, 111);"
                 // stored out of key order: the key takes them in key order
                 "INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
                 "  RES_SCHOOL_DISTRICT_ID, CERT_KEY) VALUES (99, 99101, 2002, 1, 0, 99, 99202, -333),"
                 "  (99, 99101, 2002, 1, 0, 99, 99201, 222);");
    // Status rows of the form that depends on the county office's attendance:
    // every school's check of the district is withdrawn.
    target.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, NUM_RECORD, LAST_EDIT_CHECK_DATE) VALUES (95, 99, 99101, 0, 2002, 1, 4, "
                   "'2002-12-01 00:00:00'), (95, 99, 99101, 7, 2002, 1, 0, '2002-12-01 00:00:00')");
    ASSERT_TRUE(acceptCertifiedFile(source.conn(), target, countyOffice()));
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.copied, 3);
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM AeCoe WHERE SCHOOL_DISTRICT_ID = 99101").toLong(), 2);

    const QString expected = QString::number(certkey::crc("111")) + QString::number(certkey::crc("222-333"));
    const SqlResult st = queryRows(target, "SELECT CERTIFICATE_NUMBER, NUM_RECORD FROM LEA_FORMS_STATUS WHERE "
                                           "FORM_NO = 26 AND SCHOOL_DISTRICT_ID = 99101 AND FISCAL_YEAR = 2002 AND "
                                           "PERIOD_ID = 1");
    ASSERT_EQ(st.rows.size(), 1u);
    EXPECT_EQ(st.rows[0][0].toLong(), certkey::crc(expected));
    EXPECT_EQ(st.rows[0][1].toLong(), 3);
    EXPECT_TRUE(target.scalar("SELECT LAST_EDIT_CHECK_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = 95 AND SCHOOL_ID = 0")
                    .isNull());
    EXPECT_TRUE(target.scalar("SELECT LAST_EDIT_CHECK_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = 95 AND SCHOOL_ID = 7")
                    .isNull());
}

// A district's attendance and its small-school form checked and exported in
// one file: the small-school form keeps the check it came with, while the
// district's other small-school forms must be checked again.
TEST_F(CertifiedImportTest, ADependentFormThatComesCheckedWithTheFormItReadsKeepsItsCheck) {
    openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD", "BRL_SD_NSES_ADA"},
                 "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                 "  PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, PY_FORMS_CORRECTED, LAST_EDIT_CHECK_DATE, "
                 "  LAST_MODIFIED_DATE) VALUES "
                 "  (21, 99, 99201, 0, 2002, 1, 1, 0, 0, 'No', '2002-12-02 08:00:00', '2002-12-02 07:00:00'),"
                 "  (111, 99, 99201, 0, 2002, 1, 1, 0, 0, 'No', '2002-12-02 08:30:00', '2002-12-02 07:30:00');"
                 "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                 "  SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES ('ATT_SD', 2002, 1, 99, 99201, 0),"
                 "  ('BRL_SD_NSES_ADA', 2002, 1, 99, 99201, 0);"
                 "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) "
                 "  VALUES (2002, 1, 99, 99201, 0, 111);"
                 "INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "  CERT_KEY) VALUES (2002, 1, 99, 99201, 0, 222);");
    // The county's own check of the district's small high schools form.
    target.execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "FISCAL_YEAR, PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                   "LAST_MODIFIED_DATE) VALUES (112, 99, 99201, 0, 2002, 1, 2, 0, 0, '2002-12-01 00:00:00', "
                   "'2002-11-30 00:00:00')");
    ASSERT_TRUE(acceptCertifiedFile(source.conn(), target, countyOffice()));
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    const QString sql = "SELECT ifnull(NUM_ERROR, '-') || '|' || ifnull(LAST_EDIT_CHECK_DATE, '-') FROM "
                        "LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 "
                        "AND PERIOD_ID = 1 AND SCHOOL_ID = 0";
    EXPECT_EQ(target.scalar(sql, {Variant(111)}).toString(), "0|2002-12-02 08:30:00") << "it came checked";
    EXPECT_EQ(target.scalar(sql, {Variant(112)}).toString(), "-|-") << "the district's attendance changed under it";
    EXPECT_EQ(target.scalar(sql, {Variant(21)}).toString(), "0|2002-12-02 08:00:00");
}

namespace {

// A status row of 2002 P-1 as the merge leaves it: the error count, check
// date and change date, and what the export then says of the form (empty
// where it exports the form), by the rule the export reads a status with.
QString statusAndExport(db::Connection& c, int form, int district, const QString& table) {
    const SqlResult r = queryRows(
        c, "SELECT ifnull(NUM_ERROR, '-') || '|' || ifnull(LAST_EDIT_CHECK_DATE, '-') || '|' || "
           "ifnull(LAST_MODIFIED_DATE, '-'), " + formstatus::checkStateSql() +
               ", CASE WHEN NUM_ERROR = 0 THEN 0 ELSE 1 END FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 "
               "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
        {Variant(form), Variant(district)});
    if (r.rows.size() != 1) return QStringLiteral("no status row");
    const QString refusal = formstatus::exportRefusal(formstatus::checkStateOf(r.rows[0][1]), r.rows[0][2].toLong(),
                                                      formstatus::checkStepOf(table));
    return r.rows[0][0].toString() + (refusal.isEmpty() ? QStringLiteral(" exports") : QStringLiteral(" ") + refusal);
}

const char* const kKeptCheck = "0|2002-12-02 08:00:00|2002-12-01 07:00:00 exports";
const char* const kCheckedAgain = "3|-|2002-12-20 09:30:05 -- Export Failed: not checked; run Check/Save.";

}  // namespace

// The revenue limit of necessary small schools (93) reads the small
// elementary schools form (111). Imported checked beside it, it keeps its
// check where 111 came whole; where the county holds a school of its own of
// that district's 111, 111 is checked again here, and so is 93, whose check
// saw none of that school. Row by row and set-wise alike.
TEST_F(CertifiedImportTest, ADependentImportedCheckedLosesItsCheckWhereTheFormItReadsIsCheckedAgainHere) {
    openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "BRL_SD_NSES_ADA", "DistSchlLimitK12"},
                 "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99304), "
                 "  g(name, form) AS (VALUES ('BRL_SD_NSES_ADA', 111), ('DISTSCHLLIMITK12', 93)) "
                 "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "  SCHOOL_ID) SELECT name, 2002, 1, 99, d, 0 FROM n, g;"
                 "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                 "  CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, PY_FORMS_CORRECTED, LAST_EDIT_CHECK_DATE, "
                 "  LAST_MODIFIED_DATE) SELECT CASE FORM_GROUP_NAME WHEN 'DISTSCHLLIMITK12' THEN 93 ELSE 111 END, 99, "
                 "  SCHOOL_DISTRICT_ID, 0, 2002, 1, 77 + rowid, 1, 0, 0, 'No', '2002-12-02 08:00:00', "
                 "  '2002-12-01 07:00:00' FROM EXPORT_FILE_INFO;"
                 "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99304) "
                 "INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "  FundingModel, CERT_KEY) SELECT 2002, 1, 99, d, 1, 1, d * 10 FROM n;"
                 "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99304) "
                 "INSERT INTO DistSchlLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE, "
                 "  CERT_KEY) SELECT 2002, 1, 99, d, 1, 1, d * 10 + 1 FROM n;");
    // A second school of 99302's and of 99304's small elementary schools.
    target.executeScript("DELETE FROM BRL_SD_NSES_ADA; DELETE FROM DistSchlLimitK12;"
                         "INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                         "FundingModel, CERT_KEY) VALUES (2002, 1, 99, 99302, 2, 1, 5), (2002, 1, 99, 99304, 2, 1, 6);");
    mergeEachWay([](db::Connection& merged, const MergeResult& m, bool setWise) {
        if (setWise) EXPECT_GT(m.setWiseLeas, 0);
        else EXPECT_EQ(m.setWiseLeas, 0);
        const char* const checkedAgain = "-|-|2002-12-20 09:30:05 -- Export Failed: not checked; run Check/Save.";
        const char* const withdrawn = "-|-|2002-12-01 07:00:00 -- Export Failed: not checked; run Check/Save.";
        for (const int d : {99301, 99302, 99303, 99304}) {
            SCOPED_TRACE(d);
            const bool held = d == 99302 || d == 99304;
            EXPECT_EQ(statusAndExport(merged, 111, d, "BRL_SD_NSES_ADA").toStdString(), held ? checkedAgain : kKeptCheck);
            EXPECT_EQ(statusAndExport(merged, 93, d, "DISTSCHLLIMITK12").toStdString(), held ? withdrawn : kKeptCheck);
        }
    });
}


// Forms whose rows held here can stay beside the file's (the basic aid
// choice and the supplemental attendance, by residence district, and the
// small-school form, by school), imported with the district attendance the
// small-school form reads. Where the file's rows are all the district then
// holds of a form (the rows held written over, or some written over and the
// others added), the form is what the district checked: it keeps the check
// it came with and exports. Where rows of its own stay beside the file's,
// that set is one no check saw: it is checked again, its counts kept. Row by
// row and set-wise alike (each group's first district goes row by row; with
// what the checks saw of the file, the others go set-wise).
TEST_F(CertifiedImportTest, AMergedFormIsCheckedAgainOnlyWhereRowsOfItsOwnStayBesideTheFilesRows) {
    const QString made =
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99305), "
        "  g(name, form) AS (VALUES ('ATT_SD', 21), ('ATT_SD_BS', 22), ('ATT_SD_SUPP', 25), ('BRL_SD_NSES_ADA', 111)) "
        "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "  SELECT name, 2002, 1, 99, d, 0 FROM n, g;"
        "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
        "  CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, PY_FORMS_CORRECTED, LAST_EDIT_CHECK_DATE, "
        "  LAST_MODIFIED_DATE) SELECT CASE FORM_GROUP_NAME WHEN 'ATT_SD' THEN 21 WHEN 'ATT_SD_BS' THEN 22 WHEN 'ATT_SD_SUPP' THEN 25 ELSE 111 "
        "  END, "
        "  99, SCHOOL_DISTRICT_ID, 0, 2002, 1, 4242 + rowid, CASE FORM_GROUP_NAME WHEN 'ATT_SD' THEN 1 ELSE 2 END, 0, 0, "
        "  'No', '2002-12-02 08:00:00', '2002-12-01 07:00:00' FROM EXPORT_FILE_INFO;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99305) "
        "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_REGSCHL_KINDER, "
        "  CERT_KEY) SELECT 2002, 1, 99, d, 0, 400, d * 13 - 1290000 FROM n;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99305), r(id) AS "
        "  (VALUES (99201), (99202)) "
        "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, ELEM_REGSCHL_KINDER, CERT_KEY) SELECT 2002, 1, 99, d, 0, 99, id, 1.5, d + id FROM n, r;"
        "INSERT INTO ATT_SD_SUPP (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, ELEM_REGSCHL_KINDER, CERT_KEY) SELECT FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
        "  SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, 2.5, CERT_KEY + 1 FROM ATT_SD_BS;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99305), s(id) AS "
        "  (VALUES (1), (2)) "
        "INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FundingModel, "
        "  CERT_KEY) SELECT 2002, 1, 99, d, id, 1, d * 10 + id FROM n, s;";
    // What the county holds of each district (99301, the groups' first, holds
    // nothing): residence districts of the basic aid choice and schools of the
    // small-school form, each form checked here with errors.
    const struct {
        int district;
        const char* what;
        const char* residences;   // RES_SCHOOL_DISTRICT_IDs held (of both forms by residence)
        const char* schools;      // SCHOOL_IDs of small-school rows held
        const char* after;        // both forms' status after the merge
    } cases[] = {
        {99301, "nothing held", "", "", kKeptCheck},
        {99302, "every row written over", "99201, 99202", "1, 2", kKeptCheck},
        {99303, "rows of its own beside the file's", "99203", "9", kCheckedAgain},
        {99304, "a row written over, the others added", "99201", "1", kKeptCheck},
        {99305, "every row written over and one of its own beside them", "99201, 99202, 99203", "1, 2, 9",
         kCheckedAgain},
    };
    QString held = "DELETE FROM ATT_SD; DELETE FROM ATT_SD_BS; DELETE FROM ATT_SD_SUPP; DELETE FROM BRL_SD_NSES_ADA;";
    for (const auto& c : cases) {
        const QString d = QString::number(c.district);
        for (const QString& id : QString::fromLatin1(c.residences).split(", ", Qt::SkipEmptyParts))
            held += "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                    "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ELEM_REGSCHL_KINDER, CERT_KEY) VALUES (2002, 1, 99, " + d +
                    ", 0, 99, " + id + ", 4, 9);"
                    "INSERT INTO ATT_SD_SUPP (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                    "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ELEM_REGSCHL_KINDER, CERT_KEY) VALUES (2002, 1, 99, " + d +
                    ", 0, 99, " + id + ", 4, 9);";
        for (const QString& id : QString::fromLatin1(c.schools).split(", ", Qt::SkipEmptyParts))
            held += "INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                    "FundingModel, CERT_KEY) VALUES (2002, 1, 99, " + d + ", " + id + ", 2, 9);";
        if (QString::fromLatin1(c.residences).isEmpty()) continue;
        held += "INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                "FISCAL_YEAR, PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
                "VALUES (22, 99, " + d + ", 0, 2002, 1, 1, 3, 4, '2002-10-01 00:00:00', '2002-09-30 00:00:00'), "
                "(25, 99, " + d + ", 0, 2002, 1, 1, 3, 4, '2002-10-01 00:00:00', '2002-09-30 00:00:00'), "
                "(111, 99, " + d + ", 0, 2002, 1, 1, 3, 4, '2002-10-01 00:00:00', '2002-09-30 00:00:00');";
    }
    // The made county's districts (the first where the demo's SELPA stands)
    // are districts that chose basic aid, whose basic aid choice rows they take.
    holdAsBasicAidChoiceDistricts(target, 99301, 99305);
    target.executeScript(held);
    openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD", "ATT_SD_BS", "ATT_SD_SUPP", "BRL_SD_NSES_ADA"},
                 made);
    mergeEachWay([&cases](db::Connection& merged, const MergeResult& m, bool setWise) {
        EXPECT_EQ(m.setWiseLeas, setWise ? 4 * 4 : 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(statusAndExport(merged, 22, c.district, "ATT_SD_BS"), QString::fromLatin1(c.after));
            EXPECT_EQ(statusAndExport(merged, 25, c.district, "ATT_SD_SUPP"), QString::fromLatin1(c.after));
            EXPECT_EQ(statusAndExport(merged, 111, c.district, "BRL_SD_NSES_ADA"), QString::fromLatin1(c.after));
            EXPECT_EQ(statusAndExport(merged, 21, c.district, "ATT_SD"), QString::fromLatin1(kKeptCheck));
        }
    });
}

// The county office's own attendance (a form kept in two tables, merged row
// by row) imported from another installation over the rows it holds here:
// checked again only where a row of its own, of either table, stays beside
// the file's rows. The county's re-export exports the form that kept its
// check.
TEST_F(CertifiedImportTest, TheCountyOfficesAttendanceImportedOverItsOwnRowsKeepsTheCheckOfTheRowsItCameWith) {
    openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "AttCoe", "AeCoe"},
                 "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                 "  PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, PY_FORMS_CORRECTED, LAST_EDIT_CHECK_DATE, "
                 "  LAST_MODIFIED_DATE) VALUES (26, 99, 10991, 0, 2002, 1, 3, 0, 0, 'No', '2002-12-02 08:00:00', "
                 "  '2002-12-01 07:00:00');"
                 "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                 "  SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES ('ATTCOE', 2002, 1, 99, 10991, 0);"
                 "INSERT INTO AttCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) "
                 "  VALUES (2002, 1, 99, 10991, 0, 111);"
                 "INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
                 "  RES_SCHOOL_DISTRICT_ID, CERT_KEY) VALUES (99, 10991, 2002, 1, 0, 99, 99201, 222),"
                 "  (99, 10991, 2002, 1, 0, 99, 99202, -333);");
    const struct {
        const char* what;
        bool attendance;          // an attendance row held
        const char* residences;   // RES_SCHOOL_DISTRICT_IDs of adult education rows held
        const char* after;
    } cases[] = {
        {"nothing held", false, "", kKeptCheck},
        {"its rows written over", true, "99201, 99202", kKeptCheck},
        {"its row written over, a child row added", true, "99201", kKeptCheck},
        {"a child row of its own beside the file's", true, "99201, 99203", kCheckedAgain},
        {"only a child row of its own", false, "99203", kCheckedAgain},
    };
    // The county office's export of its attendance.
    CertifiedExportRequest again = districtRequest();
    again.session.LogonUserGroup = again.session.UserGroup = 2;
    again.session.DistrictID = 10991;
    again.logon = {99, 10991, 0};
    again.leas = {lea("10991", "0000000", "2")};
    again.programs = {{"County Office Attendance", "26", "ATTCOE", "No", "2"}};
    again.programFolder = office.path();
    again.exportTime = QDateTime(QDate(2002, 12, 21), QTime(10, 0, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString held = "DELETE FROM AttCoe WHERE SCHOOL_DISTRICT_ID = 10991; DELETE FROM AeCoe WHERE "
                       "SCHOOL_DISTRICT_ID = 10991;"
                       "INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "FISCAL_YEAR, PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                       "LAST_MODIFIED_DATE) VALUES (26, 99, 10991, 0, 2002, 1, 1, 3, 4, '2002-10-01 00:00:00', "
                       "'2002-09-30 00:00:00');";
        if (c.attendance)
            held += "INSERT INTO AttCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) "
                    "VALUES (2002, 1, 99, 10991, 0, 5);";
        for (const QString& id : QString::fromLatin1(c.residences).split(", ", Qt::SkipEmptyParts))
            held += "INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
                    "RES_SCHOOL_DISTRICT_ID, CERT_KEY) VALUES (99, 10991, 2002, 1, 0, 99, " + id + ", 7);";
        target.executeScript(held);
        QString reason;
        ASSERT_TRUE(acceptCertifiedFile(source.conn(), target, countyOffice(), &reason)) << reason.toStdString();
        const MergeResult m = merge(countyOffice());
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        EXPECT_EQ(statusAndExport(target, 26, 10991, "ATTCOE"), QString::fromLatin1(c.after));
        const CertifiedExportResult exported = runCertifiedExport(again, target);
        EXPECT_TRUE(exported.log.contains(QString::fromLatin1(c.after) == kKeptCheck
                                              ? "LEA: 10991\t\t-- Number of Records Exported = 3"
                                              : "LEA: 10991\t\t-- Export Failed: not checked; run Check/Save."))
            << exported.message.toStdString() << exported.log.toStdString();
        for (const QString& name : QDir(office.file("Export")).entryList(QDir::Files))
            QFile::remove(office.file("Export/" + name));
    }
}

// A county re-exports its districts' forms with the dates their clocks
// wrote: a check dated after the file's export (a district's clock ahead)
// imports, and a Save of the form here, or a Delete of one of its rows,
// withdraws that check whatever the dates say.
TEST_F(CertifiedImportTest, StatusDatesOfAnotherClockImportAndASaveOrDeleteHereWithdrawsACheckDatedAheadOfIt) {
    // The status statements themselves, as the one change of a form's rows runs them.
    const test::FixtureWrites statementsUnderTest;
    // The file was exported at 12/16/2002 3:17:22 PM by the county's clock;
    // the district checked its form at 3:27 PM by its own.
    tamper("UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = '2002-12-16 15:26:00', "
           "LAST_EDIT_CHECK_DATE = '2002-12-16 15:27:00';");
    QString reason;
    ASSERT_TRUE(accept(countyOffice(), QStringLiteral("test password"), &reason)) << reason.toStdString();
    ASSERT_TRUE(merge(countyOffice()).ok);
    const QString state = "SELECT " + formstatus::checkStateSql() +
                          " FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND SCHOOL_DISTRICT_ID = 99201 AND "
                          "FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND SCHOOL_ID = 0";
    EXPECT_EQ(formstatus::checkStateOf(target.scalar(state)), formstatus::CheckState::Checked);

    // A Save at the county at 3:20 PM by its clock.
    clsGlobalParam ctx;
    ctx.FormNo = 21;
    ctx.CountyID = 99;
    ctx.DistrictID = 99201;
    ctx.SchoolId = 0;
    ctx.ReportYear = 2002;
    ctx.ReportPeriod = 1;
    ctx.NumRecord = 1;
    ctx.LastModifiedDate = DateValue::fromDateTime(QDateTime(QDate(2002, 12, 16), QTime(15, 20, 0)));
    formstatus::writeCOEStatus(target, ctx, false);
    EXPECT_EQ(formstatus::checkStateOf(target.scalar(state)), formstatus::CheckState::NeverChecked);

    // Either change without a check here at 3:20 PM (a Save, a Delete of one
    // row of several) against a stored check: one dated ahead is withdrawn;
    // one made before keeps its date and the form reads as changed since.
    using WriteChange = std::function<void()>;
    const std::pair<const char*, WriteChange> changes[] = {
        {"Save", [&] { formstatus::writeCOEStatus(target, ctx, false); }},
        {"Delete", [&] { formstatus::writeSetStatus(target, ctx, false); }},
    };
    const std::pair<const char*, formstatus::CheckState> checks[] = {
        {"2002-12-16 15:27:00", formstatus::CheckState::NeverChecked},
        {"2002-12-16 15:19:59", formstatus::CheckState::ChangedSinceCheck},
    };
    for (const auto& [change, write] : changes)
        for (const auto& [checked, after] : checks) {
            SCOPED_TRACE(std::string(change) + " after a check at " + checked);
            target.execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_EDIT_CHECK_DATE = ?, "
                           "LAST_MODIFIED_DATE = '2002-12-16 15:00:00' WHERE FORM_NO = 21 AND SCHOOL_DISTRICT_ID = 99201 "
                           "AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
                           {Variant(QString::fromLatin1(checked))});
            ASSERT_EQ(formstatus::checkStateOf(target.scalar(state)), formstatus::CheckState::Checked);
            write();
            EXPECT_EQ(formstatus::checkStateOf(target.scalar(state)), after);
        }
}

TEST_F(CertifiedImportTest, CharterBasicAidFiledUnderTheCountyOfficeComesBackToTheDistrict) {
    for (db::Connection* c : {&working, &target})
        c->execute("UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1, LEA_TYPE = 4, CHARTER_ID = 'Y', CHARTER_TYPE = 2, "
                   "CharterFundingType = 'D' WHERE SCHOOL_ID = 9900012");
    status(99201, 9900012, 1, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", 50);
    working.execute("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                    "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, CERT_KEY) VALUES (2002, 1, 99, 99201, 9900012, 99, 99201, 9)");
    auto r = districtRequest();
    r.leas = {lea("99201", "9900012", "4")};
    r.programs = {{"Charter Basic Aid", "50", "CS_BA", "No", "4"}};
    r.exportTime = r.exportTime.addSecs(1);
    const CertifiedExportResult e = runCertifiedExport(r, working);
    ASSERT_EQ(e.outcome, CertifiedExportResult::Outcome::Exported) << e.message.toStdString();
    sealed = e.filePath;

    ImportScope district = countyOffice();
    district.logonUserGroup = 3;
    district.district = 99201;
    ASSERT_TRUE(accept(district));
    const MergeResult m = merge(district);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM CS_BA WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 9900012")
                  .toLong(),
              1);
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM CS_BA WHERE SCHOOL_DISTRICT_ID = 99101").toLong(), 0);
    EXPECT_EQ(target.scalar("SELECT NUM_RECORD FROM LEA_FORMS_STATUS WHERE FORM_NO = 50 AND SCHOOL_DISTRICT_ID = 99201 "
                            "AND SCHOOL_ID = 9900012 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1")
                  .toLong(),
              1);

    // Another district's logon refuses the same file.
    source.close();
    district.district = 99202;
    EXPECT_FALSE(accept(district));
}

// A district's logon takes the contact rows of its own district alone: the
// county office's re-export of the district's form, imported at the
// district, brings the form's rows; the county office's contact row is named
// as left out and counted, and the district's contact stays as it was.
TEST_F(CertifiedImportTest, ADistrictsLogonTakesOnlyItsOwnDistrictsContactRows) {
    exportAsTheCountyOffice();
    if (HasFatalFailure()) return;
    target.execute("DELETE FROM ImportContactInfo");
    target.execute("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                   "CONTACT) VALUES (99, 99201, 0, 2002, 1, 'The District Contact')");
    ImportScope district = countyOffice();
    district.logonUserGroup = 3;
    district.district = 99201;
    QString reason;
    ASSERT_TRUE(accept(district, QStringLiteral("test password"), &reason)) << reason.toStdString();
    ASSERT_EQ(source.conn().scalar("SELECT COUNT(*) FROM ImportContactInfo WHERE SCHOOL_DISTRICT_ID = 10991").toLong(), 1);
    const MergeResult m = merge(district);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_GT(m.copied, 0);
    EXPECT_TRUE(m.log.contains("Not Imported: ImportContactInfo, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 10991, "
                               "SCHOOL_ID = 0: the contact rows this logon takes are those of its district (99201).\r\n"))
        << m.log.toStdString();
    EXPECT_EQ(m.leftOut, 1) << m.log.toStdString();
    EXPECT_EQ(dump(target, "SELECT SCHOOL_DISTRICT_ID, CONTACT FROM ImportContactInfo"),
              QStringList{"99201|The District Contact"});
}

TEST_F(CertifiedImportTest, ScopeRulesOfEachLogonGroup) {
    // Status rows as "form, county, district, school[, corrected]"; the demo
    // county 99 has its county office 99101, districts 99201-99203 (99204
    // closed), charter schools 9900011 and 9900012 and SELPA 99301, all of
    // SELPA region 9901.
    struct Case {
        const char* why;
        int group;
        bool selpaAu;
        int district, school;
        std::vector<const char*> rows;
        bool accepted;
    } cases[] = {
        {"district: its own rows", 3, false, 99202, 0, {"21, 99, 99202, 0"}, true},
        {"district: another district's row", 3, false, 99202, 0, {"21, 99, 99202, 0", "100, 99, 99201, 0"}, false},
        {"SELPA AU district: SELPA form of its region", 3, true, 99201, 0, {"21, 99, 99201, 0", "100, 99, 99202, 0"},
         true},
        {"SELPA AU district: other form of another district", 3, true, 99201, 0, {"21, 99, 99202, 0"}, false},
        {"SELPA AU district: district outside the region", 3, true, 99201, 0, {"101, 99, 98999, 0"}, false},
        {"SELPA: its forms of districts of its region", 5, false, 99301, 0, {"100, 99, 99202, 0", "102, 99, 99301, 0"},
         true},
        {"SELPA: another form", 5, false, 99301, 0, {"21, 99, 99202, 0"}, false},
        {"SELPA: its own district with another school", 5, false, 99301, 0, {"101, 99, 99301, 5"}, false},
        {"charter: its school in any district", 4, false, 99201, 9900012, {"45, 99, 99101, 9900012"}, true},
        {"charter: another school", 4, false, 99201, 9900012, {"45, 99, 99201, 9900011"}, false},
        {"auditor: form 29 of its county", 7, false, 99101, 0, {"29, 99, 99201, 0"}, true},
        {"auditor: another form", 7, false, 99101, 0, {"29, 99, 99201, 0", "21, 99, 99201, 0"}, false},
        {"county office: SELPA form of a county outside its list", 2, false, 99101, 0, {"100, 98, 98101, 0"}, false},
        {"county office: its own county's rows", 2, false, 99101, 0, {"21, 99, 99201, 0", "100, 99, 99301, 0"}, true},
        {"corrected row outside a corrections period", 2, false, 99101, 0, {"21, 99, 99201, 0, 'Yes'"}, false},
        {"row with no correction mark", 2, false, 99101, 0, {"21, 99, 99201, 0, NULL"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QString script;
        for (const char* row : c.rows) {
            QString values = QString::fromLatin1(row);
            if (values.count(',') == 3) values += ", 'No'";
            script += "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                      "PY_FORMS_CORRECTED, FISCAL_YEAR, PERIOD_ID) VALUES (" +
                      values + ", 2002, 1);";
        }
        openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO"}, script);
        ImportScope s = countyOffice();
        s.logonUserGroup = c.group;
        s.selpaAu = c.selpaAu;
        s.district = c.district;
        s.school = c.school;
        s.auRegion = "9901";
        EXPECT_EQ(acceptCertifiedFile(source.conn(), target, s), c.accepted);
        source.close();
    }
}

TEST(CertifiedImportTexts, LogAndCriteriaMessage) {
    EXPECT_EQ(importLogText(QDateTime(QDate(2002, 3, 4), QTime(17, 5, 9)), "/x/V2_05", "LOG\r\n"),
              "Import Date & Time: Mar-04-2002  17:05:09\r\n\r\nCertified Data FileName: /x/V2_05\r\n\r\nLOG\r\n"
              "\r\nImport Operation Completed.");
    EXPECT_EQ(importCriteriaText(),
              "The file selected for import failed due to one or more of the following import criteria: \r\n"
              "1. Invalid LEA / Charter / Period has been selected\r\n2. Insufficient information in the import "
              "file\r\n3. Corrupted Data in the import file\r\n");
}

// A file whose inner rows hold values no entry could give is refused before
// anything is written; the same file with sound values imports.
TEST_F(CertifiedImportTest, ValuesThatNoEntryCouldGiveRefuseTheFile) {
    // The attendance boxes take 7 digits, 2 decimals and no minus sign.
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    setEntryBoxSource([](const QString& table, const QString&) -> std::optional<EntryBox> {
        if (table.compare(QStringLiteral("ATT_SD"), Qt::CaseInsensitive) == 0) return EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 2};
        return std::nullopt;
    });
    const QString original = sealed;
    const QString before = targetState();
    const QString longText(60, QLatin1Char('x'));
    // The refusal names the table, the row by its key, the column and the
    // value, a long value cut short.
    const struct {
        QString value;
        QString why;
    } cases[] = {
        {"1e308", R"(the value "1E+308" of ELEM_REGSCHL_KINDER has more than 7 digits before its decimal point; its box takes 7 at most.)"},
        {"-1e308", R"(the value "-1E+308" of ELEM_REGSCHL_KINDER has more than 7 digits)"},
        // The column stores it as the Double it reads (2^63).
        {"9223372036854775807", R"(the value "9223372036854775808" of ELEM_REGSCHL_KINDER has more than 7)"},
        {"-5000", R"(the value "-5000" of ELEM_REGSCHL_KINDER is negative; its box takes no minus sign.)"},
        {"12345678", R"(the value "12345678" of ELEM_REGSCHL_KINDER has more than 7)"},
        {"820.555", R"(the value "820.555" of ELEM_REGSCHL_KINDER has more than 2 digits after its decimal point; its box takes 2 at most.)"},
        {"'12.345'", R"(the value "12.345" of ELEM_REGSCHL_KINDER has more than 2 digits after its decimal point; its box takes 2 at most.)"},
        {"'many'", R"(the value "many" does not fit the column ELEM_REGSCHL_KINDER.)"},
        {"'" + longText + "'", "the value \"" + longText.left(37) + "...\" does not fit the column ELEM_REGSCHL_KINDER."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        sealed = original;
        tamper(QStringLiteral("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = %1 WHERE rowid = (SELECT MIN(rowid) FROM ATT_SD);")
                   .arg(c.value));
        QString reason;
        EXPECT_FALSE(accept(countyOffice(), QStringLiteral("test password"), &reason));
        source.close();
        EXPECT_EQ(targetState(), before);
        EXPECT_TRUE(reason.startsWith(QStringLiteral("ATT_SD, row with SCHOOL_DISTRICT_ID = 99201, FISCAL_YEAR = 2002, "
                                                     "PERIOD_ID = 1, COUNTY_ID = 99, SCHOOL_ID = 0: ") +
                                      c.why))
            << reason.toStdString();
    }
    // Values at the widest the boxes take pass.
    sealed = original;
    tamper(QStringLiteral("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = 1234567.99;"));
    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    EXPECT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_GT(m.copied, 0);
}

// A row's record key is the whole number of 32 bits its save computed: any
// other value would stop the merge half way (or stand for no key at all), so
// the file is refused by the checks, naming the row and the value.
TEST_F(CertifiedImportTest, RecordKeysThatNoSaveComputesRefuseTheFile) {
    const QString original = sealed;
    const QString before = targetState();
    const struct {
        const char* value;
        const char* why;
    } cases[] = {
        {"NULL", "the row has no record key (CERT_KEY is empty)."},
        {"4294967296", R"(the value "4294967296" does not fit the column CERT_KEY.)"},
        {"-2147483649", R"(the value "-2147483649" does not fit the column CERT_KEY.)"},
        {"'many'", R"(the value "many" does not fit the column CERT_KEY.)"},
        {"x'0102'", R"x(the value "(binary data of 2 bytes)" of CERT_KEY is not a value of its column.)x"},
        {"1e300", R"(the value "1E+300" does not fit the column CERT_KEY.)"},
        {"41.5", R"(the value "41.5" of CERT_KEY is not a whole number.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        sealed = original;
        tamper(QStringLiteral("UPDATE ATT_SD SET CERT_KEY = %1 WHERE rowid = (SELECT MIN(rowid) FROM ATT_SD);")
                   .arg(QString::fromLatin1(c.value)));
        QString reason;
        EXPECT_FALSE(accept(countyOffice(), QStringLiteral("test password"), &reason));
        source.close();
        EXPECT_EQ(reason.toStdString(), (QStringLiteral("ATT_SD, row with SCHOOL_DISTRICT_ID = 99201, FISCAL_YEAR = 2002, "
                                                        "PERIOD_ID = 1, COUNTY_ID = 99, SCHOOL_ID = 0: ") +
                                         QString::fromLatin1(c.why))
                                            .toStdString());
        EXPECT_EQ(targetState(), before);
    }
    // The widest keys import.
    sealed = original;
    tamper("UPDATE ATT_SD SET CERT_KEY = CASE WHEN rowid % 2 THEN 2147483647 ELSE -2147483648 END;");
    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    EXPECT_TRUE(m.ok) << m.error.toStdString();
}

TEST_F(CertifiedImportTest, FormsKeyedByAUniqueIndexRoundTripWithTheirKeysAndStatus) {
    // The keys are under test, not the values the forms' boxes take.
    const test::ScopedEntryBoxes none(test::noEntryBoxes);
    // Tables with no primary key: a row is told apart by the unique index,
    // which holds TaxType and TYPE besides the common keys.
    const struct {
        const char* form;
        const char* table;
        const char* rows;   // the exporting side's rows of district 99201, 2002 P-1
    } forms[] = {
        {"29", "TAX",
         "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
         "RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Total, CERT_KEY) VALUES "
         "(99, 99201, 2002, 1, 0, 99, 99201, 0, 1500.25, 1500.25, 71), (99, 99201, 2002, 1, 0, 99, 99201, 1, 300, 300, -72)"},
        {"93", "DISTSCHLLIMITK12",
         "INSERT INTO DistSchlLimitK12 (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, TYPE, "
         "NumberOfTeacher, DaterApproved, CERT_KEY) VALUES (99, 99201, 2002, 1, 0, 1, 4, '2002-10-01 00:00:00', 81), "
         "(99, 99201, 2002, 1, 0, 2, 6.5, NULL, 82)"},
        {"56", "GATEPROCESS",
         "INSERT INTO GateProcess (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "PYP2ADA_District, TotalPYP2ADA, CERT_KEY) VALUES (2002, 1, 99, 99201, 0, 812.5, 812.5, 5601)"},
        // A worksheet whose rows carry no record key: the status row brings
        // its certificate number.
        {"87", "AB602",
         "INSERT INTO AB602 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, A1, A2) "
         "VALUES (2002, 1, 99, 99201, 0, 12.5, 7)"},
    };
    auto r = districtRequest();
    r.programs.clear();
    r.exportTime = r.exportTime.addSecs(2);
    for (const auto& f : forms) {
        for (db::Connection* c : {&working, &target})
            c->execute(QStringLiteral("DELETE FROM %1 WHERE SCHOOL_DISTRICT_ID = 99201").arg(f.table));
        working.execute(f.rows);
        status(99201, 0, 2, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00", "No", QString(f.form).toInt());
        r.programs.push_back({f.table, f.form, f.table, "No", "3"});
    }
    // The importing side holds the county row of the property taxes already.
    target.execute("INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
                   "RES_SCHOOL_DISTRICT_ID, TaxType, Secured) VALUES (99, 99201, 2002, 1, 0, 99, 99201, 0, 1)");
    const CertifiedExportResult e = runCertifiedExport(r, working);
    ASSERT_EQ(e.outcome, CertifiedExportResult::Outcome::Exported) << e.message.toStdString();
    sealed = e.filePath;

    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.overwritten, 1);
    EXPECT_EQ(m.copied, 5);
    clsGlobalParam ctx;
    for (const auto& f : forms) {
        SCOPED_TRACE(f.table);
        const QString rows = QStringLiteral("SELECT * FROM %1 WHERE SCHOOL_DISTRICT_ID = 99201 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8")
                                 .arg(f.table);
        EXPECT_EQ(dump(target, rows), dump(working, rows));
        db::Recordset exported;
        exported.open(rows, working);
        const SqlResult st = queryRows(target, "SELECT CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR FROM LEA_FORMS_STATUS "
                                               "WHERE FORM_NO = ? AND SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0 AND "
                                               "FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
                                       {Variant(QString(f.form).toInt())});
        ASSERT_EQ(st.rows.size(), 1u);
        const long certificate = QString(f.table) == "AB602" ? 6699 : certkey::groupKey(exported, GetSortOrder(ctx, f.table));
        EXPECT_EQ(st.rows[0][0].toLong(), certificate);
        EXPECT_EQ(st.rows[0][1].toLong(), exported.recordCount());
        EXPECT_EQ(st.rows[0][2].toLong(), 0);
    }
}

// The necessary small school revenue limit (form 93) keeps its status row
// under the district and its rows under the district's schools, as its window
// stores them: the county office's file carries every school's rows, its log
// counts them, and a fresh installation takes them with the status row.
TEST_F(CertifiedImportTest, AFormOfTheDistrictsSchoolsTravelsWithEveryRowAndItsStatus) {
    const QString ofDistrict = QStringLiteral(" WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99203 AND FISCAL_YEAR = 2002 "
                                              "AND PERIOD_ID = 1");
    const QString rows = QStringLiteral("SELECT * FROM DistSchlLimitK12") + ofDistrict +
                         QStringLiteral(" ORDER BY SCHOOL_ID, TYPE");
    const QString statusRow = QStringLiteral("SELECT FORM_NO, SCHOOL_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, "
                                             "NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_FORMS_CORRECTED "
                                             "FROM LEA_FORMS_STATUS") +
                              ofDistrict + QStringLiteral(" AND FORM_NO = 93");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT SCHOOL_ID) FROM DistSchlLimitK12") + ofDistrict +
                    QStringLiteral(" AND SCHOOL_ID <> 0")),
              3)
        << "the demo's three small schools";
    // Checked after its last save, as the window's Check/Save leaves it.
    working.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_MODIFIED_DATE = '2002-12-01 09:00:00', "
                                   "LAST_EDIT_CHECK_DATE = '2002-12-01 10:00:00'") +
                    ofDistrict + QStringLiteral(" AND FORM_NO = 93 AND SCHOOL_ID = 0"));
    ASSERT_EQ(dump(working, statusRow).size(), 1u);
    auto r = countyOfficeRequest(1, lea("99203"),
                                 {"Small School District Revenue Limit K-12", "93", "DISTSCHLLIMITK12", "No", "3"});
    r.exportTime = r.exportTime.addSecs(2);
    const CertifiedExportResult e = runCertifiedExport(r, working);
    ASSERT_EQ(e.outcome, CertifiedExportResult::Outcome::Exported) << e.message.toStdString();
    EXPECT_TRUE(e.log.contains("\t\tLEA: 99203\t\t-- Number of Records Exported = 3\r\n")) << e.log.toStdString();
    sealed = e.filePath;

    for (const char* table : {"DistSchlLimitK12", "LEA_FORMS_STATUS"})
        target.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)) + ofDistrict +
                       (QLatin1String(table) == QLatin1String("LEA_FORMS_STATUS") ? QStringLiteral(" AND FORM_NO = 93")
                                                                                  : QString()));
    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.copied, 3);
    EXPECT_EQ(dump(target, rows), dump(working, rows));
    EXPECT_EQ(dump(target, statusRow), dump(working, statusRow));
}

TEST_F(CertifiedImportTest, APairListedManyTimesIsMergedOnce) {
    // 200 copies of the one export row, some in other letter case.
    tamper("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
           "INSERT INTO EXPORT_FILE_INFO SELECT e.* FROM EXPORT_FILE_INFO e, n;"
           "UPDATE EXPORT_FILE_INFO SET FORM_GROUP_NAME = 'att_sd' WHERE rowid % 3 = 0;");
    ASSERT_TRUE(accept(countyOffice()));
    ASSERT_EQ(source.conn().scalar("SELECT COUNT(*) FROM EXPORT_FILE_INFO").toLong(), 200);
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    const long n = working.scalar("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 "
                                  "AND PERIOD_ID = 1").toLong();
    EXPECT_EQ(m.copied, n);
    EXPECT_EQ(m.overwritten, 0) << "a listed-again pair was merged again over its own rows";
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(m.log, QString("Import Group: School District Attendance\r\n\tNumber of Records Copied = %1\r\n"
                             "\tNumber of Records Overwritten = 0\r\n\r\n").arg(n));
}

// A working table a tool rebuilt without its primary key finds no row the
// file's rows replace: the import says so in the program's words and writes
// nothing.
TEST_F(CertifiedImportTest, AWorkingTableRebuiltWithoutItsPrimaryKeyIsSaidAndNothingIsWritten) {
    target.execute("PRAGMA legacy_alter_table = ON");
    target.execute("ALTER TABLE ATT_SD RENAME TO ATT_SD_keyed");
    target.execute("CREATE TABLE ATT_SD AS SELECT * FROM ATT_SD_keyed");
    target.execute("DROP TABLE ATT_SD_keyed");
    target.execute("PRAGMA legacy_alter_table = OFF");
    const QString before = targetState();
    QString reason;
    ASSERT_TRUE(accept(countyOffice(), QStringLiteral("test password"), &reason)) << reason.toStdString();
    const MergeResult m = merge(countyOffice());
    EXPECT_FALSE(m.ok);
    EXPECT_TRUE(m.reason.startsWith("The working database's table ATT_SD has no primary key, by which the import finds "
                                    "the row each of the file's rows replaces"))
        << m.reason.toStdString();
    EXPECT_EQ(targetState(), before);
}

TEST_F(CertifiedImportTest, ValuesAreWrittenAsTheWorkingColumnsStoreThem) {
    // Texts beyond ASCII and a key written as a text: each is
    // written as the working database's column would store it. One row is
    // added, one written over.
    openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD_BS"},
                 "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                 "  PERIOD_ID, NUM_RECORD, PY_FORMS_CORRECTED, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
                 "  VALUES (22, 99, 99101, 0, 2002, 1, 2, 'No', '2002-12-02 08:00', '2002-12-02 07:00:00');"
                 "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                 "  SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES ('ATT_SD_BS', 2002, 1, 99, 99101, 0);"
                 "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                 "  RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, ELEM_REGSCHL_KINDER, CERT_KEY) "
                 "  VALUES (2002, 1, 99, 99101, 0, 99, 99201, 'Côte École', 'Plain', 12.5, '  65 '),"
                 "  (2002, 1, 99, 99101, 0, 99, 99202, 'Second', NULL, 3, 41);");
    holdAsBasicAidChoiceDistricts(target, 99101, 99101);
    target.execute("DELETE FROM ATT_SD_BS");
    target.execute("INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, "
                   "ELEM_REGSCHL_KINDER, CERT_KEY) VALUES (2002, 1, 99, 99101, 0, 99, 99202, 'Old', 'Old', 99, 1)");
    ASSERT_TRUE(acceptCertifiedFile(source.conn(), target, countyOffice()));
    const MergeResult m = merge(countyOffice(), {1});
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.copied, 1);
    EXPECT_EQ(m.overwritten, 1);
    EXPECT_EQ(dump(target, "SELECT RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, "
                           "ELEM_REGSCHL_KINDER, typeof(ELEM_REGSCHL_KINDER), typeof(CERT_KEY) FROM ATT_SD_BS "
                           "ORDER BY RES_SCHOOL_DISTRICT_ID"),
              (QStringList{QString::fromUtf8("99201|Côte École|Plain|12.5|real|integer"),
                           "99202|Second|<null>|3|real|integer"}));
    // The key written as a text with blanks is stored as the number.
    EXPECT_EQ(target.scalar("SELECT CERT_KEY FROM ATT_SD_BS WHERE RES_SCHOOL_DISTRICT_ID = 99201").toLong(), 65);
    // The form's row held here was written over and the file's other row
    // added: the form holds the file's rows alone and takes their check,
    // its date written as the working database stores dates.
    EXPECT_EQ(dump(target, "SELECT LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, NUM_RECORD FROM LEA_FORMS_STATUS "
                           "WHERE FORM_NO = 22 AND SCHOOL_DISTRICT_ID = 99101"),
              QStringList{"2002-12-02 08:00:00|2002-12-02 07:00:00|2"});
}

TEST_F(CertifiedImportTest, AnOpenedFileLeavesNothingOnDiskAndEarlierLeftoversGoAtStart) {
    test::TempDir temp;
    // The temporary folder of this test only, restored however it ends.
    struct TempFolder {
        QByteArray saved = qgetenv("TMPDIR");
        explicit TempFolder(const QString& path) { qputenv("TMPDIR", path.toLocal8Bit()); }
        ~TempFolder() { saved.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved); }
    } tempFolder(temp.path());
    ASSERT_EQ(QFileInfo(QDir::tempPath()).canonicalFilePath(), QFileInfo(temp.path()).canonicalFilePath());
    const auto entries = [&] {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList dataBefore = QDir(office.file("Data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Open, as an import does up to its merge: the decrypted file is nowhere
    // on disk, so a kill at this point leaves nothing.
    ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
    EXPECT_TRUE(acceptCertifiedFile(source.conn(), target, countyOffice()));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(QDir(office.file("Data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), dataBefore);
    source.close();

    // What killed imports of earlier versions left: this user's folders of
    // decrypted copies go; anything else of a like name stays.
    for (const char* folder : {"pd-unsealed-a1B2c3", "pd-import-Zx9y8W", "pd-unsealed-kept"}) {
        QDir(temp.path()).mkpath(folder);
        QFile f(QDir(temp.path()).filePath(QString::fromLatin1(folder) + "/certified.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain rows");
    }
    QFile other(QDir(temp.path()).filePath("pd-import-abcdef"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));   // a file, not a folder
    other.close();
    EXPECT_EQ(removeImportLeftovers(), 2);
    EXPECT_EQ(entries(), (QStringList{"pd-import-abcdef", "pd-unsealed-kept"}));
}

// Every table the merge writes has its values checked as its window would
// have stored them, not only the form rows: a refusal names the table, the
// row by its key, the column and the value, and nothing is written.
TEST_F(CertifiedImportTest, ValuesOfStatusRowsNotesAnswersAndContactsNoWindowCouldStoreRefuseTheFile) {
    // The certification answers are those the questions window gives, known
    // to the import library itself: no window is registered here.
    const QString original = sealed;
    const QString before = targetState();
    const QString answers =
        QStringLiteral("TruvLeaNotes, row with County_id = 99, School_District_id = 99201, SCHOOL_ID = 0, Fiscal_Year = 2002, "
                       "period_id = 1: ");
    const QString status = QStringLiteral("LEA_FORMS_STATUS, row with FORM_NO = 21, COUNTY_ID = 99, SCHOOL_DISTRICT_ID = "
                                          "99201, SCHOOL_ID = 0, FISCAL_YEAR = 2002, PERIOD_ID = 1: ");
    const struct {
        const char* change;
        QString why;
    } cases[] = {
        {"UPDATE TruvLeaNotes SET Qn1 = 'abc'", answers + R"(the value "abc" does not fit the column Qn1.)"},
        {"UPDATE TruvLeaNotes SET Qn1 = 1e308", answers + R"(the value "1E+308" does not fit the column Qn1.)"},
        {"UPDATE TruvLeaNotes SET Qn1 = -7", answers + R"(the value "-7" of Qn1 is none of the answers its window gives (1, 0).)"},
        {"UPDATE TruvLeaNotes SET Qn2 = 0.5", answers + R"(the value "0.5" of Qn2 is not a whole number; its box takes whole numbers only.)"},
        {"UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = 'yesterday'",
         status + R"(the value "yesterday" does not fit the column LAST_EDIT_CHECK_DATE.)"},
        // Status dates no window writes: outside the runtime's dates, or a
        // number. (A date later than the file's export is another
        // installation's clock, and is taken.)
        {"UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = '0099-12-31'",
         status + R"(the date "0099-12-31" of LAST_EDIT_CHECK_DATE is outside the dates the program holds (1/1/100 to )"
                  "12/31/9999)."},
        {"UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = 2452625.5",
         status + R"(the value "2452625.5" of LAST_EDIT_CHECK_DATE is a number, not a date.)"},
        {"UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = -1",
         status + R"(the value "-1" of LAST_MODIFIED_DATE is a number, not a date.)"},
        {"UPDATE LEA_FORMS_STATUS SET PY_CORRECTION_NOTE = printf('%.300c', 'n')",
         status + "the text \"" + QString(37, QLatin1Char('n')) + "...\" of PY_CORRECTION_NOTE is longer than its 255 characters."},
        {"UPDATE TRUV_FORM_NOTES SET FORM_NOTE = x'00ff00'",
         QStringLiteral("TRUV_FORM_NOTES, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 0, FISCAL_YEAR = "
                        "2002, PERIOD_ID = 1, FORM_NAME = ATT_SD: the value \"(binary data of 3 bytes)\" of FORM_NOTE is not "
                        "a value of its column.")},
        {"UPDATE ImportContactInfo SET CERTIFIED_DATE = 'soon'", R"(the value "soon" does not fit the column CERTIFIED_DATE.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        sealed = original;
        tamper(QString::fromLatin1(c.change) + QLatin1Char(';'));
        QString reason;
        EXPECT_FALSE(accept(countyOffice(), QStringLiteral("test password"), &reason));
        source.close();
        EXPECT_TRUE(reason.endsWith(c.why)) << reason.toStdString();
        if (c.why.startsWith(QLatin1String("the value"))) {
            EXPECT_TRUE(reason.startsWith(QStringLiteral("ImportContactInfo, row 1: "))) << reason.toStdString();
        }
        EXPECT_EQ(targetState(), before);
    }
    // Sound answers, notes, dates and contacts import.
    sealed = original;
    tamper("UPDATE TruvLeaNotes SET Qn1 = 0, Qn2 = 1, Qn2Comments = 'changed'; UPDATE TRUV_FORM_NOTES SET FORM_NOTE = '';"
           "UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = '2002-12-16 15:17:22';");
    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(dump(target, "SELECT Qn1, Qn2, Qn2Comments FROM TruvLeaNotes WHERE School_District_id = 99201"),
              QStringList{"0|1|changed"});
}

// A text is stored as the file holds it: a text that is no UTF-8 (a byte a
// single-byte code page wrote, a character cut short) would be read and
// stored changed, so it refuses the file, naming the row, the column and the
// byte; a text of UTF-8 characters beyond ASCII goes in byte for byte.
TEST_F(CertifiedImportTest, ATextThatIsNoUtf8RefusesTheFileByNameAndUtf8TextIsStoredAsTheFileHoldsIt) {
    const QString original = sealed;
    const QString before = targetState();
    const QString note = QStringLiteral("TRUV_FORM_NOTES, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 0, "
                                        "FISCAL_YEAR = 2002, PERIOD_ID = 1, FORM_NAME = ATT_SD: the text of FORM_NOTE is no "
                                        "UTF-8 text: its byte ");
    const struct {
        const char* bytes;   // hexadecimal
        const char* why;
    } refused[] = {
        {"4d61706c65c2", "6 (0xC2) begins no character"},            // a lead byte at the end
        {"c2204d61706c65", "1 (0xC2) begins no character"},          // a lead byte before a space
        {"4d61f1616e61", "3 (0xF1) begins no character"},            // "Mañana" in a single-byte code page
        {"41c0af", "2 (0xC0) begins no character"},                  // an overlong "/"
        {"41eda080", "2 (0xED) begins no character"},                // a surrogate
        {"41e282", "2 (0xE2) begins no character"},                  // a character cut short
        {"41e2824142", "2 (0xE2) begins no character"},              // its third byte no continuation byte
        {"41f4908080", "2 (0xF4) begins no character"},              // past U+10FFFF
        {"4180", "2 (0x80) begins no character"},                    // a continuation byte alone
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.bytes);
        sealed = original;
        tamper(QStringLiteral("UPDATE TRUV_FORM_NOTES SET FORM_NOTE = CAST(x'%1' AS TEXT);").arg(QLatin1String(c.bytes)));
        QString reason;
        EXPECT_FALSE(accept(countyOffice(), QStringLiteral("test password"), &reason));
        source.close();
        EXPECT_EQ(reason, note + QLatin1String(c.why) + QStringLiteral("; it would be stored changed.")) << reason.toStdString();
        EXPECT_EQ(targetState(), before);
    }
    // Two, three and four byte characters go in as the file holds them, a
    // byte-order mark (U+FEFF) that begins the text with them.
    for (const char* hex : {"4d61c3b16172e282ac20f09f8c8e", "efbbbf4d61c3b16172"}) {
        SCOPED_TRACE(hex);
        const QByteArray utf8 = QByteArray::fromHex(hex);
        sealed = original;
        tamper(QStringLiteral("UPDATE TRUV_FORM_NOTES SET FORM_NOTE = CAST(x'%1' AS TEXT);").arg(QLatin1String(utf8.toHex())));
        QString reason;
        ASSERT_TRUE(accept(countyOffice(), QStringLiteral("test password"), &reason)) << reason.toStdString();
        const MergeResult m = merge(countyOffice());
        source.close();
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        EXPECT_EQ(target.scalar("SELECT hex(FORM_NOTE) FROM TRUV_FORM_NOTES WHERE SCHOOL_DISTRICT_ID = 99201").toString(),
                  QString::fromLatin1(utf8.toHex().toUpper()));
    }
}

// The checks read the file's tables side by side; a file with faults of
// several kinds or in several tables is refused for the first step that
// refuses it, in the checks' order (the rows within the declared scope, the
// LEAs of the file's scope, then the values, table by table), and by the
// first faulty row of that table, however the reads are shared out and
// wherever they cannot be.
TEST_F(CertifiedImportTest, AFileWithManyFaultsIsRefusedForTheFirstInTheChecksOrder) {
    const QString original = sealed;
    const QString before = targetState();
    const QString badStatus = "UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = 'yesterday';";
    const QString badAnswer = "UPDATE TruvLeaNotes SET Qn1 = 'abc';";
    const struct {
        QString change;
        QString reasonStart;   // empty: refused without one
    } cases[] = {
        {badAnswer + badStatus, "LEA_FORMS_STATUS, row with FORM_NO = 21,"},
        {"UPDATE ImportContactInfo SET CERTIFIED_DATE = 'soon'; UPDATE TRUV_FORM_NOTES SET FORM_NOTE = x'00ff00';",
         "TRUV_FORM_NOTES, row with COUNTY_ID = 99,"},
        {"UPDATE ATT_SD SET CERT_KEY = 0.5 WHERE rowid = (SELECT MAX(rowid) FROM ATT_SD);" + badAnswer,
         "TruvLeaNotes, row with County_id = 99,"},
        {badStatus + "INSERT INTO EXPORT_FILE_LEA VALUES (99, 99204, 0);", "The file names 2 LEAs as its own"},
        {badStatus + badAnswer + "UPDATE ATT_SD SET FISCAL_YEAR = 2001 WHERE rowid = (SELECT MAX(rowid) FROM ATT_SD);",
         "ATT_SD, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 0, FISCAL_YEAR = 2001, PERIOD_ID = 1: "
         "it is of fiscal year 2001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.toStdString());
        sealed = original;
        tamper(c.change);
        // As the import opens the file; with a change under way on the
        // working connection (no second connection reads it then); the file
        // on a connection to a plain file (no view of it in memory).
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(way);
            QString reason = "left over";
            if (way < 2) {
                ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
                if (way == 1) target.beginTrans();
                EXPECT_FALSE(acceptCertifiedFile(source.conn(), target, countyOffice(), &reason));
                if (way == 1) target.rollbackTrans();
                source.close();
            } else {
                const QString plain = root.file("plain.db");
                QFile::remove(plain);
                db::sealed::unsealFile(sealed, plain, "test password");
                db::Connection onDisk;
                onDisk.openFile(plain);
                ASSERT_TRUE(onDisk.restrictToPlainData());
                EXPECT_FALSE(acceptCertifiedFile(onDisk, target, countyOffice(), &reason));
            }
            if (c.reasonStart.isEmpty())
                EXPECT_EQ(reason, QString());
            else
                EXPECT_TRUE(reason.startsWith(c.reasonStart)) << reason.toStdString();
        }
        EXPECT_EQ(targetState(), before);
    }
    // The directory the file's scope is read from is the working
    // connection's as it stands, a change under way included: a district of
    // the county made a SELPA in the working transaction brings its answers
    // into the scope the merge is given.
    sealed = original;
    tamper("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1) "
           "VALUES (99, 99204, 0, 2002, 1, 0);");
    ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
    for (const bool selpa : {false, true}) {
        SCOPED_TRACE(selpa ? "a SELPA" : "a district");
        target.beginTrans();
        if (selpa) {
            ASSERT_GT(target.execute("UPDATE OVM_LEAS SET LEA_TYPE = 5 WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99204"), 0);
        }
        QString reason;
        SeenValues seen;
        EXPECT_TRUE(acceptCertifiedFile(source.conn(), target, countyOffice(), &reason, &seen)) << reason.toStdString();
        target.rollbackTrans();
        ASSERT_TRUE(seen.fileScope.has_value());
        EXPECT_EQ(seen.fileScope->count({99, 99204, 0}), selpa ? 1u : 0u);
    }
}

// A damaged file is refused as damaged before any row of it is read, by what
// SQLite's check of the whole file finds, with no reason of the checks beside
// it and nothing written: a table the checks never read with a page of
// garbage, and a table whose rows its index does not hold as they are (a
// table written while the index was out of the schema's sight), alone or
// beside a value that the checks refuse by name.
TEST_F(CertifiedImportTest, ADamagedFileIsRefusedAsDamagedByWhatSQLiteFindsWhateverTheChecksFind) {
    const QString original = sealed;
    const QString before = targetState();
    enum class Damage { GarbagePage, IndexDisagrees };
    // The change made, then the damage.
    const auto damage = [&](const QString& change, Damage kind) {
        const QString plain = root.file("damaged.db");
        QFile::remove(plain);
        db::sealed::unsealFile(original, plain, "test password");
        qint64 at = 0;
        {
            db::Connection c;
            c.open(test::connectionStringFor(plain));
            c.executeScript(change);
            if (kind == Damage::GarbagePage) {
                c.executeScript("CREATE TABLE FILLER (N INTEGER PRIMARY KEY, T TEXT);"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                "INSERT INTO FILLER SELECT i, printf('%0100d', i) FROM n;");
                at = (c.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'FILLER'").toLong() - 1) *
                     c.scalar("PRAGMA page_size").toLong();
            } else {
                // The index taken out of the schema, the rows written, the index put back as it was.
                c.execute("CREATE INDEX IX_KINDER ON ATT_SD (ELEM_REGSCHL_KINDER)");
                const long rootpage = c.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'IX_KINDER'").toLong();
                c.execute("PRAGMA writable_schema = ON");
                c.execute("DELETE FROM sqlite_master WHERE name = 'IX_KINDER'");
                c.close();
                c.open(test::connectionStringFor(plain));
                ASSERT_GT(c.execute("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = IFNULL(ELEM_REGSCHL_KINDER, 0) + 1"), 0);
                c.execute("PRAGMA writable_schema = ON");
                c.execute("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('index', "
                          "'IX_KINDER', 'ATT_SD', ?, 'CREATE INDEX IX_KINDER ON ATT_SD (ELEM_REGSCHL_KINDER)')",
                          {Variant(static_cast<std::int32_t>(rootpage))});
                c.close();
                c.open(test::connectionStringFor(plain));
                // What a check of the pages alone does not see.
                ASSERT_EQ(c.scalar("PRAGMA quick_check").toString(), "ok");
            }
            c.execute("PRAGMA journal_mode = DELETE");
        }
        if (kind == Damage::GarbagePage) {
            QFile f(plain);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(at));
            f.write(QByteArray(512, '\xff'));
            f.close();
        }
        sealed = root.file("Export/V_damaged");
        db::sealed::sealFile(plain, sealed, "test password", db::sealed::Limits::minimal());
        QFile::remove(plain);
    };
    const QString valueRefused = "UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = 'yesterday';";
    const struct {
        const char* why;
        QString change;
        Damage damage;
        const char* found;   // in the reason
    } cases[] = {
        {"a page of garbage", "", Damage::GarbagePage, ""},
        {"a page of garbage and a value refused by name", valueRefused, Damage::GarbagePage, ""},
        {"a table and its index that disagree", "", Damage::IndexDisagrees, "IX_KINDER"},
        {"a table and its index that disagree and a value refused by name", valueRefused, Damage::IndexDisagrees,
         "IX_KINDER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        damage(c.change, c.damage);
        ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
        QString reason = "left over";
        SeenValues seen;
        EXPECT_FALSE(acceptCertifiedFile(source.conn(), target, countyOffice(), &reason, &seen));
        EXPECT_TRUE(reason.startsWith("The file is damaged (database disk image is malformed): ")) << reason.toStdString();
        EXPECT_TRUE(reason.contains(c.found)) << reason.toStdString();
        EXPECT_FALSE(reason.contains("LEA_FORMS_STATUS")) << reason.toStdString();
        EXPECT_TRUE(seen.empty());
        source.close();
        EXPECT_EQ(targetState(), before);
    }
    // The same file undamaged is refused by the value, by name; a sound one is taken.
    sealed = original;
    tamper(valueRefused);
    QString reason;
    EXPECT_FALSE(accept(countyOffice(), "test password", &reason));
    EXPECT_TRUE(reason.startsWith("LEA_FORMS_STATUS, row with FORM_NO = 21,")) << reason.toStdString();
    source.close();
    sealed = original;
    EXPECT_TRUE(accept(countyOffice()));
}

// A fraction in a whole-number key column would be stored rounded, and the
// same file imported again would no longer find its row: the value check
// refuses it before anything is written.
TEST_F(CertifiedImportTest, AFractionInAWholeNumberKeyIsRefusedBeforeAnythingIsWritten) {
    openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD_BS"},
                 "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                 "  PERIOD_ID, NUM_RECORD, PY_FORMS_CORRECTED) VALUES (22, 99, 99101, 0, 2002, 1, 1, 'No');"
                 "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                 "  SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES ('ATT_SD_BS', 2002, 1, 99, 99101, 0);"
                 "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                 "  RES_SCHOOL_DISTRICT_ID, ELEM_REGSCHL_KINDER, CERT_KEY) VALUES (2002, 1, 99, 99101, 0, 99, 99201.25, 3, 41);");
    target.execute("DELETE FROM ATT_SD_BS");
    const QString before = dump(target, "SELECT * FROM ATT_SD_BS").join('\n') +
                           dump(target, "SELECT * FROM LEA_FORMS_STATUS ORDER BY 1, 2, 3, 4, 5, 6").join('\n');
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        QString reason;
        EXPECT_FALSE(acceptCertifiedFile(source.conn(), target, countyOffice(), &reason));
        EXPECT_EQ(reason, "ATT_SD_BS, row with SCHOOL_DISTRICT_ID = 99101, FISCAL_YEAR = 2002, COUNTY_ID = 99, PERIOD_ID = 1, "
                          "RES_COUNTY_ID = 99, RES_SCHOOL_DISTRICT_ID = 99201.25, SCHOOL_ID = 0: the value \"99201.25\" of "
                          "RES_SCHOOL_DISTRICT_ID is not a whole number.");
    }
    EXPECT_EQ(dump(target, "SELECT * FROM ATT_SD_BS").join('\n') +
                  dump(target, "SELECT * FROM LEA_FORMS_STATUS ORDER BY 1, 2, 3, 4, 5, 6").join('\n'),
              before);
}

// A working database without one of the tables the file brings rows for
// (notes, answers, contacts or the form's own table) refuses the file by the
// table's name before anything is written; a file without rows for it
// imports, whichever way the merge goes (with the file attached to the
// working connection, a statement naming the table without its schema would
// write into the file's copy and report success).
TEST_F(CertifiedImportTest, AWorkingTableMissingRefusesByNameOnlyAFileWithRowsForIt) {
    const QString original = sealed;
    for (const char* missing : {"TRUV_FORM_NOTES", "TruvLeaNotes", "ImportContactInfo", "ATT_SD"}) {
        for (const bool fileHasRows : {true, false}) {
            for (const bool setWise : {false, true}) {
                SCOPED_TRACE(std::string(missing) + (fileHasRows ? " with rows" : " without rows") +
                             (setWise ? " set-wise" : " row by row"));
                const QString table = QString::fromLatin1(missing);
                sealed = original;
                // A file without the district's form rows holds none of its
                // forms: it carries none of its notes, answers or contact either.
                const bool noForms = !fileHasRows && table == QLatin1String("ATT_SD");
                if (!fileHasRows)
                    tamper(QStringLiteral("DELETE FROM ") + table +
                           (noForms ? QStringLiteral("; DELETE FROM TRUV_FORM_NOTES; DELETE FROM TruvLeaNotes; "
                                                     "DELETE FROM ImportContactInfo")
                                    : QString()));
                const QString path = root.file("older.db");
                QFile::remove(path);
                test::makeScriptedDb(path);
                db::Connection older;
                older.open(test::connectionStringFor(path));
                older.copyPagesFrom(target);
                older.execute(QStringLiteral("DROP TABLE ") + table);
                const auto state = [&] {
                    QStringList rows = dump(older, "SELECT * FROM LEA_FORMS_STATUS ORDER BY rowid");
                    for (const char* t : {"ATT_SD", "TRUV_FORM_NOTES", "TruvLeaNotes", "ImportContactInfo"})
                        if (hasTable(older, QString::fromLatin1(t)))
                            rows += dump(older, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(t)));
                    return rows.join('\n');
                };
                const QString before = state();
                ASSERT_EQ(source.open(sealed, "test password"), CertifiedSource::Failure::None);
                SeenValues seen;
                QString reason;
                const bool accepted = acceptCertifiedFile(source.conn(), older, countyOffice(), &reason, &seen);
                if (fileHasRows) {
                    source.close();
                    EXPECT_FALSE(accepted);
                    EXPECT_EQ(reason.toStdString(),
                              QStringLiteral("The working database has no table %1 for the file's rows of it.").arg(table).toStdString());
                    EXPECT_EQ(state().toStdString(), before.toStdString());
                    continue;
                }
                ASSERT_TRUE(accepted) << reason.toStdString();
                const MergeResult m = mergeCertifiedFile(source.conn(), older, countyOffice(),
                                                         QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5)),
                                                         [](const QString&, const QString&) { return 6; },
                                                         setWise ? &seen : nullptr);
                source.close();
                EXPECT_TRUE(m.ok) << m.error.toStdString();
                // The form's rows go in wherever its table is there; a file
                // without them brings nothing.
                if (noForms) {
                    EXPECT_EQ(state().toStdString(), before.toStdString());
                } else {
                    EXPECT_GT(older.scalar("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201").toLong(), 0);
                    EXPECT_NE(state().toStdString(), before.toStdString());
                }
            }
        }
    }
}

// A file that holds a view where the working database keeps a table is
// refused saying so: no export writes one.
TEST_F(CertifiedImportTest, AViewInPlaceOfATableRefusesTheFileSayingWhy) {
    const QString original = sealed;
    const QString before = targetState();
    for (const char* table : {"LEA_FORMS_STATUS", "ATT_SD"}) {
        SCOPED_TRACE(table);
        sealed = original;
        tamper(QStringLiteral("ALTER TABLE %1 RENAME TO held; CREATE VIEW %1 AS SELECT * FROM held;")
                   .arg(QString::fromLatin1(table)));
        QString reason;
        EXPECT_FALSE(accept(countyOffice(), QStringLiteral("test password"), &reason));
        source.close();
        EXPECT_EQ(reason.toStdString(), QStringLiteral("the file's %1 is a view, not a table: a certified export writes its "
                                                       "rows as a table.")
                                            .arg(QString::fromLatin1(table))
                                            .toStdString());
        EXPECT_EQ(targetState(), before);
    }
}

// A merge the working database refuses tells why without the database's own
// text (its statements and constraint messages), which belongs in no box.
TEST_F(CertifiedImportTest, AFailedMergeGivesAReasonWithoutTheDatabasesText) {
    target.execute("CREATE TRIGGER refuse_rows BEFORE INSERT ON ATT_SD BEGIN "
                   "SELECT RAISE(ABORT, 'UNIQUE constraint failed: ATT_SD.COUNTY_ID'); END");
    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    EXPECT_FALSE(m.ok);
    EXPECT_TRUE(m.error.contains("INSERT INTO")) << m.error.toStdString();
    EXPECT_EQ(m.reason, "The working database did not accept the file's rows.");
}

// What a window saves another installation imports: a box of ten digits
// takes ten in the file too, and a computed total what its type holds.
TEST_F(CertifiedImportTest, ValuesAsWideAsTheirBoxesOrTypesImport) {
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    setEntryBoxSource([](const QString& table, const QString& column) -> std::optional<EntryBox> {
        if (table.compare(QStringLiteral("ATT_SD"), Qt::CaseInsensitive) != 0) return std::nullopt;
        return EntryBox{.maxDigits = 10, .takesMinusSign = false, .typed = column != QLatin1String("ELEM_ADA_TOT")};
    });
    const QString original = sealed;
    tamper("UPDATE ATT_SD SET ELEM_EXT_YEAR_NONPUB_56366 = 9999999999.99, ELEM_ADA_TOT = 10001721.06;");
    ASSERT_TRUE(accept(countyOffice()));
    const MergeResult m = merge(countyOffice());
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(dump(target, "SELECT DISTINCT ELEM_EXT_YEAR_NONPUB_56366, ELEM_ADA_TOT FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201"),
              QStringList{"9999999999.99|10001721.06"});
    // One digit more than the box takes is refused.
    source.close();
    sealed = original;
    tamper("UPDATE ATT_SD SET ELEM_EXT_YEAR_NONPUB_56366 = 10000000000;");
    QString reason;
    EXPECT_FALSE(accept(countyOffice(), QStringLiteral("test password"), &reason));
    EXPECT_TRUE(reason.endsWith(R"(the value "10000000000" of ELEM_EXT_YEAR_NONPUB_56366 has more than 10 digits before its )"
                                "decimal point; its box takes 10 at most."))
        << reason.toStdString();
}

namespace {

// Every cell of a table with its row id, each as its type and exact value,
// in row id order.
QStringList cellsOf(db::Connection& c, const QString& table) {
    QStringList cells{QStringLiteral("rowid")};
    for (const auto& col : queryRows(c, "SELECT name FROM pragma_table_info(?)", {Variant(table)}).rows) {
        const QString name = "\"" + col[0].toString() + "\"";
        cells << QString("typeof(%1) || ':' || CASE WHEN typeof(%1) = 'real' THEN printf('%!.17g', %1) ELSE "
                         "quote(%1) END").arg(name);
    }
    QStringList out{table};
    for (const auto& row : queryRows(c, "SELECT " + cells.join(", ") + " FROM " + table + " ORDER BY rowid").rows) {
        QStringList line;
        for (const Variant& v : row) line << vb::strOrEmpty(v);
        out << line.join('|');
    }
    return out;
}

}  // namespace

TEST_F(CertifiedImportTest, RowByRowAndSetWiseMergesStoreTheSameCells) {
    // The two merges over any stored value, not only those the forms' boxes take.
    const test::ScopedEntryBoxes none(test::noEntryBoxes);
    // Forty districts of a made county file: attendance rows (one a district,
    // some districts listed without rows, notes on some), basic aid choice
    // rows (two a district, the edit-check type that checks again where the
    // working database keeps rows of its own), and small school rows that cover each
    // district's schools. The working database already holds some of each
    // and some status rows.
    const QString made =
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99340) "
        "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "  SELECT 'ATT_SD', 2002, 1, 99, d, 0 FROM n UNION ALL SELECT 'ATT_SD_BS', 2002, 1, 99, d, 0 FROM n WHERE d <= 99320 "
        "  UNION ALL SELECT 'BRL_SD_NSES_ADA', 2002, 1, 99, d, 0 FROM n WHERE d <= 99310 "
        "  UNION ALL SELECT 'BRL_SD_CSP_NEW', 2002, 1, 99, d, 0 FROM n WHERE d <= 99305;"
        "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
        "  CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, PY_FORMS_CORRECTED, PY_REASON_CODE, "
        "  PY_CORRECTION_NOTE, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
        "  SELECT CASE FORM_GROUP_NAME WHEN 'ATT_SD' THEN 21 WHEN 'ATT_SD_BS' THEN 22 WHEN 'BRL_SD_CSP_NEW' THEN 24 "
        "  ELSE 111 END, 99, "
        "  SCHOOL_DISTRICT_ID, 0, 2002, 1, 4242 + rowid, 1, 0, 0, 'No', rowid % 3, "
        "  CASE WHEN rowid % 4 = 0 THEN 'note ' || rowid END, '2002-12-02 08:00:00', '2002-12-0' || (1 + rowid % 2) || "
        "  ' 07:00:00' FROM EXPORT_FILE_INFO;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99336) "
        "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_REGSCHL_KINDER, "
        "  ELEM_REGSCHL_GRADE1TO3, CERT_KEY) SELECT 2002, 1, 99, d, 0, (d - 99300) * 0.5, "
        "  CASE WHEN d % 3 = 0 THEN d - 99000 END, d * 13 - 1290000 FROM n;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99320), r(id) AS "
        "  (VALUES (99201), (99202)) "
        "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, ELEM_REGSCHL_KINDER, CERT_KEY) "
        "  SELECT 2002, 1, 99, d, 0, 99, id, ' County ' || d || ' ', CASE WHEN id = 99202 THEN 'Second' END, 1.5, "
        "  d + id FROM n, r;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99310), s(id) AS "
        "  (VALUES (1), (2), (3)) "
        "INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FundingModel, "
        "  CERT_KEY) SELECT 2002, 1, 99, d, id, 1 + id % 2, d * 10 + id FROM n, s;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99305) "
        "INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, "
        "  AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION, CERT_KEY) SELECT 2002, 1, 99, d, 0, 'K', 1, 20, 0.5, d * 3 FROM n "
        "  UNION ALL SELECT 2002, 1, 99, d, 0, '1', 0, 25, 1, d * 3 + 1 FROM n;"
        "INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME, "
        "  FORM_NOTE) VALUES (99, 99305, 0, 2002, 1, 'ATT_SD', 'Fifth'), (99, 99306, 0, 2002, 1, 'att_sd', 'Sixth'), "
        "  (99, 99307, 0, 2002, 1, 'ATT_SD_BS', 'Seventh');";
    const QString held =
        "DELETE FROM ATT_SD; DELETE FROM ATT_SD_BS; DELETE FROM BRL_SD_NSES_ADA; DELETE FROM BRL_SD_CSP_NEW;"
        // A key found without regard to letter case.
        "INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, "
        "  AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION, CERT_KEY) VALUES (2002, 1, 99, 99301, 0, '1', 0, 25, 1, 1), "
        "  (2002, 1, 99, 99302, 0, 'k', 1, 20, 0.5, 1);"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99310) "
        "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_REGSCHL_KINDER, "
        "  ELEM_REGSCHL_GRADE1TO3, CERT_KEY) SELECT 2002, 1, 99, d, 0, 77, 78, 5 FROM n;"
        "WITH RECURSIVE n(d) AS (SELECT 99311 UNION ALL SELECT d + 1 FROM n WHERE d < 99315) "
        "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, ELEM_REGSCHL_KINDER, CERT_KEY) "
        "  SELECT 2002, 1, 99, d, 0, 99, 99203, 'Held', 4, 9 FROM n;"
        "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, ELEM_REGSCHL_KINDER, CERT_KEY) "
        "  VALUES (2002, 1, 99, 99316, 0, 99, 99201, 'Held', 4, 9);"
        "INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FundingModel, "
        "  CERT_KEY) VALUES (2002, 1, 99, 99301, 1, 2, 1), (2002, 1, 99, 99302, 1, 2, 1), (2002, 1, 99, 99302, 9, 2, 2);"
        "INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
        "  PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) "
        "  SELECT 21, 99, SCHOOL_DISTRICT_ID, 0, 2002, 1, 1, 1, 3, 4, '2002-10-01 00:00:00' FROM ATT_SD "
        "  UNION ALL SELECT 22, 99, SCHOOL_DISTRICT_ID, 0, 2002, 1, 1, 1, 3, 4, NULL FROM ATT_SD_BS;"
        "INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
        "  PERIOD_ID, NUM_RECORD, LAST_EDIT_CHECK_DATE) VALUES (110, 99, 99304, 0, 2002, 1, 2, '2002-10-01 00:00:00');";
    const QStringList tables = {"ATT_SD", "ATT_SD_BS", "BRL_SD_NSES_ADA", "BRL_SD_CSP_NEW", "LEA_FORMS_STATUS", "TRUV_FORM_NOTES",
                                "TruvLeaNotes", "ImportContactInfo"};
    const struct {
        const char* name;
        const char* odd;   // values the row-by-row merge converts
        int setWise;       // LEAs merged set-wise
        const char* why;   // why groups went row by row
        bool noKeys = false;   // the file's tables have no key index
    } cases[] = {
        // Each group's first LEA goes row by row (it may ask); the others of
        // attendance with rows (35), basic aid choice (19), small schools (9)
        // and class sizes (4) set-wise.
        {"every value as stored", "", 35 + 19 + 9 + 4, ""},
        // A text beyond ASCII and a number written with a thousands
        // separator send their groups row by row.
        {"values converted",
         "UPDATE ATT_SD_BS SET RES_COUNTY_NAME = 'Côte' WHERE SCHOOL_DISTRICT_ID = 99312 AND RES_SCHOOL_DISTRICT_ID = 99201;"
         "UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = '1,250' WHERE SCHOOL_DISTRICT_ID = 99320;",
         9 + 4,
         "ATT_SD: ELEM_REGSCHL_KINDER holds values the working column stores otherwise; "
         "ATT_SD_BS: RES_COUNTY_NAME holds values the working column stores otherwise"},
        // An exported date not in its stored form sends every group row by row.
        {"a status date converted",
         "UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = '2002-12-02 08:00' WHERE FORM_NO = 21 AND "
         "  SCHOOL_DISTRICT_ID = 99320;",
         0,
         "ATT_SD: the status rows hold values the working database stores otherwise; "
         "ATT_SD_BS: the status rows hold values the working database stores otherwise; "
         "BRL_SD_CSP_NEW: the status rows hold values the working database stores otherwise; "
         "BRL_SD_NSES_ADA: the status rows hold values the working database stores otherwise"},
        // Two exported status rows of one key (the file's status rows
        // without their key index) send every group row by row.
        {"two status rows of one key",
         "INSERT INTO LEA_FORMS_STATUS SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND SCHOOL_DISTRICT_ID = 99320;",
         0,
         "ATT_SD: the status rows hold values the working database stores otherwise; "
         "ATT_SD_BS: the status rows hold values the working database stores otherwise; "
         "BRL_SD_CSP_NEW: the status rows hold values the working database stores otherwise; "
         "BRL_SD_NSES_ADA: the status rows hold values the working database stores otherwise",
         true},
        // Without their key index, and stored against the key's order, the
        // file's rows are read in the key's order both ways.
        {"no key index, rows against the key's order",
         "CREATE TEMP TABLE bs AS SELECT * FROM ATT_SD_BS; DELETE FROM ATT_SD_BS;"
         "INSERT INTO ATT_SD_BS SELECT * FROM bs ORDER BY RES_SCHOOL_DISTRICT_ID DESC, SCHOOL_DISTRICT_ID DESC;"
         "CREATE TEMP TABLE ns AS SELECT * FROM BRL_SD_NSES_ADA; DELETE FROM BRL_SD_NSES_ADA;"
         "INSERT INTO BRL_SD_NSES_ADA SELECT * FROM ns ORDER BY SCHOOL_ID DESC, SCHOOL_DISTRICT_ID DESC;",
         35 + 19 + 9 + 4, "", true},
        // Two rows of one key (its text in another letter case): the group
        // goes row by row, the later row written over the earlier.
        {"two rows of one key",
         "INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, "
         "  AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION, CERT_KEY) VALUES (2002, 1, 99, 99303, 0, 'k', 1, 20, 0.5, 7);",
         35 + 19 + 9, "BRL_SD_CSP_NEW: two rows of the file have one key", true},
    };
    // The made county's districts (the first where the demo's SELPA stands)
    // are districts that chose basic aid, whose basic aid choice rows they take.
    holdAsBasicAidChoiceDistricts(target, 99301, 99340);
    target.executeScript(held);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD", "ATT_SD_BS", "BRL_SD_NSES_ADA", "BRL_SD_CSP_NEW",
                      "TRUV_FORM_NOTES"},
                     made + QString::fromUtf8(c.odd), c.noKeys);
        SeenValues seen;
        ASSERT_TRUE(acceptCertifiedFile(source.conn(), target, countyOffice(), nullptr, &seen));
        std::vector<std::unique_ptr<db::Connection>> copies = twoCopiesOfTarget();
        MergeResult results[2];
        QStringList asked[2];
        for (int way = 0; way < 2; ++way) {
            questions.clear();
            lockFreeAtQuestion.clear();
            results[way] = mergeCertifiedFile(source.conn(), *copies[way], countyOffice(),
                                              QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5)),
                                              [&, way](const QString& text, const QString&) {
                                                  questions << text;
                                                  lockFreeAtQuestion << writeLockFree(*copies[way]);
                                                  return 6;
                                              },
                                              way == 0 ? nullptr : &seen);
            ASSERT_TRUE(results[way].ok) << results[way].error.toStdString();
            asked[way] = questions;
            // Each group's question waits for a person while nothing holds the write lock.
            EXPECT_EQ(lockFreeAtQuestion, QList<bool>(questions.size(), true))
                << "the write lock was held while a question was up";
        }
        EXPECT_EQ(results[0].setWiseLeas, 0);
        EXPECT_EQ(results[1].setWiseLeas, c.setWise);
        EXPECT_EQ(results[1].rowByRow.join("; ").toStdString(), c.why);
        EXPECT_EQ(results[1].log, results[0].log);
        EXPECT_EQ(results[1].copied, results[0].copied);
        EXPECT_EQ(results[1].overwritten, results[0].overwritten);
        EXPECT_EQ(asked[1], asked[0]);
        EXPECT_EQ(asked[0].size(), 3) << "attendance, small schools and class sizes each ask once";
        for (const QString& t : tables) EXPECT_EQ(cellsOf(*copies[1], t), cellsOf(*copies[0], t));
        // The file's values are there: the row-by-row merge is no copy of a
        // merge that wrote nothing.
        EXPECT_EQ(copies[1]->scalar("SELECT count(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID BETWEEN 99301 AND 99340")
                      .toLong(),
                  36);
        EXPECT_EQ(copies[1]->scalar("SELECT count(*) FROM ATT_SD_BS WHERE SCHOOL_DISTRICT_ID BETWEEN 99311 AND 99315")
                      .toLong(),
                  15);
        // Texts keep the blanks at either end.
        EXPECT_EQ(copies[1]->scalar("SELECT RES_COUNTY_NAME FROM ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = 99318 AND "
                                    "RES_SCHOOL_DISTRICT_ID = 99201").toString(),
                  " County 99318 ");
        EXPECT_EQ(copies[1]->scalar("SELECT group_concat(GRADE, '') FROM BRL_SD_CSP_NEW WHERE SCHOOL_DISTRICT_ID = 99302")
                      .toString()
                      .size(),
                  2);
        EXPECT_EQ(copies[1]->scalar("SELECT NUM_RECORD FROM LEA_FORMS_STATUS WHERE FORM_NO = 111 AND "
                                    "SCHOOL_DISTRICT_ID = 99302").toLong(),
                  4);
        // Checked again: the districts holding a residence district of their
        // own beside the file's (99311 to 99315), not 99316, whose one row
        // the file's wrote over.
        EXPECT_EQ(copies[1]->scalar("SELECT count(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 22 AND "
                                    "LAST_EDIT_CHECK_DATE IS NULL AND SCHOOL_DISTRICT_ID BETWEEN 99311 AND 99316").toLong(),
                  5);
        source.close();
    }
}

// Each reason that sends a group of a file row by row where it could go
// set-wise: the group is named with its reason, and its rows are stored as
// the row-by-row merge of the same file stores them. Four districts of
// attendance (by school) and small school rows (by district) in a made
// county file; each case adds to the file (gifted and talented or infant
// funding rows), changes what the checks saw of it, or keys a working table
// otherwise.
TEST_F(CertifiedImportTest, EachReasonForAGroupToGoRowByRowIsNamedAndStoresTheSameCells) {
    const QString made =
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99304) "
        "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "  SELECT 'ATT_SD', 2002, 1, 99, d, 0 FROM n UNION ALL SELECT 'BRL_SD_NSES_ADA', 2002, 1, 99, d, 0 FROM n;"
        "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
        "  CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
        "  SELECT CASE FORM_GROUP_NAME WHEN 'ATT_SD' THEN 21 ELSE 111 END, 99, SCHOOL_DISTRICT_ID, SCHOOL_ID, 2002, 1, "
        "  4242 + rowid, 1, 0, 0, '2002-12-02 08:00:00', '2002-12-01 07:00:00' FROM EXPORT_FILE_INFO;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99304) "
        "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_REGSCHL_KINDER, "
        "  CERT_KEY) SELECT 2002, 1, 99, d, 0, (d - 99300) * 0.5, d * 13 - 1290000 FROM n;"
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99304), s(id) AS "
        "  (VALUES (1), (2)) "
        "INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, NumberOfTeacher, "
        "  ELEM_ADA_GRADEK8, FundingModel, CERT_KEY) SELECT 2002, 1, 99, d, id, id, d - 99300.5, 1 + id % 2, d * 10 + id "
        "  FROM n, s;";
    target.executeScript("DELETE FROM ATT_SD; DELETE FROM BRL_SD_NSES_ADA;"
                         "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                         "  ELEM_REGSCHL_KINDER, CERT_KEY) VALUES (2002, 1, 99, 99303, 0, 77, 5);");
    // Gifted and talented rows of three districts.
    const QString gate =
        "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99303) "
        "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "  SELECT 'GATE', 2002, 1, 99, d, 0 FROM n;"
        "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
        "  CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
        "  SELECT 27, 99, SCHOOL_DISTRICT_ID, 0, 2002, 1, 4100 + rowid, 1, 0, 0, '2002-12-02 08:00:00', "
        "  '2002-12-01 07:00:00' FROM EXPORT_FILE_INFO WHERE FORM_GROUP_NAME = 'GATE';"
        "INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, GateParticipation, CERT_KEY) "
        "  SELECT 99, SCHOOL_DISTRICT_ID, 2002, 1, 0, 1, SCHOOL_DISTRICT_ID FROM EXPORT_FILE_INFO "
        "  WHERE FORM_GROUP_NAME = 'GATE';";
    const auto column = [](const SeenTable& t, const char* name) {
        return static_cast<std::size_t>(t.columns.indexOf(QString::fromLatin1(name), 0));
    };
    const struct {
        const char* name;
        QString odd;                                   // made into the file
        std::function<void(SeenValues&)> saw;          // what the checks saw, changed
        int setWise;                                   // LEAs merged set-wise
        const char* why;                               // why groups went row by row
        int logonDistrict = 99101;                     // the county office's logon
        const char* keyedTable = nullptr;              // a working table keyed otherwise,
        const char* workingKey = nullptr;              // by these columns
        const char* receiver = nullptr;                // run on the receiver's copies
    } cases[] = {
        {"every value as stored", "", {}, 3 + 3, ""},
        {"the checks read other columns", "", [](SeenValues& s) { s["ATT_SD"].cells.pop_back(); }, 3,
         "ATT_SD: the checks read other columns"},
        {"a Null in a key column", "",
         [&](SeenValues& s) { s["BRL_SD_NSES_ADA"].cells[column(s["BRL_SD_NSES_ADA"], "SCHOOL_ID")].nulls = true; }, 3,
         "BRL_SD_NSES_ADA: the key column SCHOOL_ID holds Null"},
        {"two listed LEAs select the same rows",
         "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "  VALUES ('BRL_SD_NSES_ADA', 2002, 1, 99, 99303, 1);"
         "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
         "  CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
         "  VALUES (111, 99, 99303, 1, 2002, 1, 4000, 1, 0, 0, '2002-12-02 08:00:00', '2002-12-01 07:00:00');",
         {}, 3, "BRL_SD_NSES_ADA: two listed LEAs select the same rows"},
        // The county office logs on as district 99302: its gifted and
        // talented rows take those of the schools of the county's other
        // districts.
        {"the logon's own district for the gifted and talented form",
         gate,
         {}, 3 + 3, "GATE: the logon's own district takes other districts' rows", 99302},
        // The infant funding rows copy the child rows of each LEA's last row.
        {"a form kept in more than one table",
         "WITH RECURSIVE n(d) AS (SELECT 99301 UNION ALL SELECT d + 1 FROM n WHERE d < 99303) "
         "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "  SELECT 'INFANTFUNDING', 2002, 1, 99, d, 0 FROM n;"
         "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
         "  CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
         "  SELECT 102, 99, SCHOOL_DISTRICT_ID, 0, 2002, 1, 4100 + rowid, 1, 0, 0, '2002-12-02 08:00:00', "
         "  '2002-12-01 07:00:00' FROM EXPORT_FILE_INFO WHERE FORM_GROUP_NAME = 'INFANTFUNDING';"
         "INSERT INTO InfantFunding (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, InAllocSDC1, CERT_KEY) "
         "  SELECT 99, SCHOOL_DISTRICT_ID, 2002, 1, 0, 2.5, SCHOOL_DISTRICT_ID FROM EXPORT_FILE_INFO "
         "  WHERE FORM_GROUP_NAME = 'INFANTFUNDING';",
         {}, 3 + 3, "INFANTFUNDING: the form is kept in more than one table", 99101, nullptr, nullptr,
         // The receiver's directory holds the three as SELPAs of the infant
         // program, as the SELPA its demo holds.
         "CREATE TEMP TABLE lea AS SELECT * FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = 99301 AND SCHOOL_ID = 0;"
         "UPDATE lea SET SCHOOL_DISTRICT_ID = 99302; INSERT INTO OVM_LEAS SELECT * FROM lea;"
         "UPDATE lea SET SCHOOL_DISTRICT_ID = 99303; INSERT INTO OVM_LEAS SELECT * FROM lea; DROP TABLE lea;"},
        // A working table keyed otherwise (an altered installation).
        {"a key without the period", "", {}, 3,
         "BRL_SD_NSES_ADA: the key does not hold PERIOD_ID", 99101, "BRL_SD_NSES_ADA",
         "FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID"},
        // Every column whole numbers and in the key: nothing to write over.
        {"a key of every column",
         "CREATE TABLE Gate (COUNTY_ID LONG NOT NULL, SCHOOL_DISTRICT_ID LONG NOT NULL, FISCAL_YEAR LONG NOT NULL, "
         "  PERIOD_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL DEFAULT 0, GateParticipation LONG, CERT_KEY LONG);" + gate,
         {}, 3 + 3,
         "GATE: the table has no column besides its key", 99101, "Gate",
         "COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, GateParticipation, CERT_KEY"},
    };
    const QStringList tables = {"ATT_SD", "BRL_SD_NSES_ADA", "Gate", "InfantFunding", "LEA_FORMS_STATUS", "TRUV_FORM_NOTES"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that declares the file's Gate table itself gives it
        // whole-number columns.
        QStringList fileTables{"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD", "BRL_SD_NSES_ADA", "InfantFunding",
                               "InfantFundingAllocation", "InfantFundingTransfer", "TRUV_FORM_NOTES"};
        if (!c.odd.startsWith("CREATE TABLE Gate")) fileTables << "Gate";
        openMadeFile(fileTables, made + c.odd);
        ImportScope scope = countyOffice();
        scope.district = c.logonDistrict;
        SeenValues seen;
        QString reason;
        ASSERT_TRUE(acceptCertifiedFile(source.conn(), target, scope, &reason, &seen)) << reason.toStdString();
        ASSERT_EQ(seen.count("ATT_SD"), 1u);
        if (c.saw) c.saw(seen);
        std::vector<std::unique_ptr<db::Connection>> copies = twoCopiesOfTarget();
        if (c.receiver)
            for (auto& copy : copies) copy->executeScript(QString::fromLatin1(c.receiver));
        if (c.workingKey)
            for (auto& copy : copies) {
                const QString t = QString::fromLatin1(c.keyedTable);
                QString sql = copy->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {Variant(t)}).toString();
                sql.replace(QRegularExpression(R"(PRIMARY KEY\s*\([^)]*\))"),
                            QStringLiteral("PRIMARY KEY (") + QString::fromLatin1(c.workingKey) + ")");
                // A key of every column holds whole numbers only.
                if (QString::fromLatin1(c.workingKey).contains("CERT_KEY"))
                    sql.replace(QRegularExpression(R"(\bSHORT\b)"), QStringLiteral("LONG"));
                copy->executeScript("ALTER TABLE " + t + " RENAME TO held; " + sql + "; INSERT INTO " + t +
                                    " SELECT * FROM held; DROP TABLE held;");
            }
        MergeResult results[2];
        for (int way = 0; way < 2; ++way) {
            results[way] = mergeCertifiedFile(source.conn(), *copies[way], scope,
                                              QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5)),
                                              [](const QString&, const QString&) { return 6; }, way == 0 ? nullptr : &seen);
            ASSERT_TRUE(results[way].ok) << results[way].error.toStdString();
        }
        EXPECT_EQ(results[1].setWiseLeas, c.setWise);
        EXPECT_EQ(results[1].rowByRow.join("; ").toStdString(), c.why);
        EXPECT_EQ(results[1].log, results[0].log);
        for (const QString& t : tables) EXPECT_EQ(cellsOf(*copies[1], t), cellsOf(*copies[0], t));
        EXPECT_EQ(copies[1]->scalar("SELECT count(*) FROM BRL_SD_NSES_ADA").toLong(), 8);
        source.close();
    }
}

// The file's scope holds an LEA listed with a group, year and period whose
// form table holds rows of the LEA in that year and period, and only such a
// listed LEA: each listed pair is counted in its own group's table and its
// own period, whatever pair precedes it.
class FileScopeTest : public test::ExchangeTest {};

TEST_F(FileScopeTest, EachListedPairIsCountedInItsOwnGroupAndPeriod) {
    // ATT_SD holds rows of 99201 to 99203 in P-1; ATT_SD_SUPP of 99202 and
    // 99204 in P-1 and of 99203 in P-2 alone.
    working.execute("DELETE FROM EXPORT_FILE_INFO");
    working.execute("INSERT INTO ATT_SD_SUPP (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                    "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES (2002, 1, 99, 99204, 0, 99, 99204), "
                    "(2002, 2, 99, 99203, 0, 99, 99203)");
    const struct {
        const char* group;
        int period;
        int district;
        bool inScope;
    } listed[] = {
        {"ATT_SD", 1, 99202, true},
        {"ATT_SD_SUPP", 1, 99201, false},   // ATT_SD holds its rows, ATT_SD_SUPP none
        {"ATT_SD_SUPP", 1, 99204, true},    // ATT_SD holds none
        {"ATT_SD_SUPP", 2, 99203, true},    // of P-2 only
    };
    for (const auto& l : listed)
        working.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                        "SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES (?, 2002, ?, 99, ?, 0)",
                        {Variant(QString::fromLatin1(l.group)), Variant(l.period), Variant(l.district)});
    const auto scope = rules::fileScopeLeas(working, working);
    ASSERT_TRUE(scope.has_value());
    for (const auto& l : listed) {
        SCOPED_TRACE(std::string(l.group) + " P-" + std::to_string(l.period) + " " + std::to_string(l.district));
        EXPECT_EQ(scope->count({99, l.district, 0}) == 1, l.inScope);
    }
}

// The receiver's directory changed after the sender stored its rows (as the
// reference update changes it), by either merge: the rows of a pair whose LEA
// the receiver's holders rule does not take are left out, each row, child row
// and status row named with the rule's words, and the rest of the file is
// imported. A county office's file of P-1: a district's attendance, a basic
// aid choice district's form 22, a district charter school's form 45, the
// county office charter school's form 49 with its two child rows, and the
// same form 49 rows under a district's charter school, which has no such
// form in any directory.
TEST_F(CertifiedImportTest, RowsOfAnLeaWithoutTheFormHereAreLeftOutByNameAndTheRestOfTheFileImports) {
    const struct Pair {
        const char* group;
        int formNo, district, school;
        QStringList tables;
    } pairs[] = {
        {"ATT_SD", 21, 99201, 0, {"ATT_SD"}},
        {"ATT_SD_BS", 22, 99202, 0, {"ATT_SD_BS"}},
        {"ATT_CS_BG_U", 45, 99203, 9900011, {"ATT_CS_BG_U"}},
        {"ATTCSBGCOE", 49, 10991, 9900022, {"AttCsBgCoe", "AttCsBgCoeAda"}},
        {"ATTCSBGCOE", 49, 99201, 9900013, {"AttCsBgCoe", "AttCsBgCoeAda"}},
    };
    QString script = QStringLiteral("ATTACH DATABASE '%1' AS w;").arg(QString(working.filePath()).replace("'", "''"));
    script +=
        "INSERT INTO ATT_SD SELECT * FROM w.ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1;"
        "INSERT INTO ATT_SD_BS SELECT * FROM w.ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = 99202 AND FISCAL_YEAR = 2002 AND "
        "  PERIOD_ID = 1;"
        "INSERT INTO ATT_CS_BG_U SELECT * FROM w.ATT_CS_BG_U WHERE SCHOOL_ID = 9900011 AND FISCAL_YEAR = 2002 AND "
        "  PERIOD_ID = 2;"
        "INSERT INTO AttCsBgCoe SELECT * FROM w.AttCsBgCoe WHERE SCHOOL_ID = 9900022 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2;"
        "INSERT INTO AttCsBgCoeAda SELECT * FROM w.AttCsBgCoeAda WHERE SCHOOL_ID = 9900022 AND FISCAL_YEAR = 2002 AND "
        "  PERIOD_ID = 2;"
        "DETACH w;"
        "CREATE TEMP TABLE r AS SELECT * FROM AttCsBgCoe; UPDATE r SET SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 9900013;"
        "INSERT INTO AttCsBgCoe SELECT * FROM r; DROP TABLE r;"
        "CREATE TEMP TABLE r AS SELECT * FROM AttCsBgCoeAda; UPDATE r SET SCHOOL_DISTRICT_ID = 99201, SCHOOL_ID = 9900013;"
        "INSERT INTO AttCsBgCoeAda SELECT * FROM r; DROP TABLE r;"
        "UPDATE ATT_CS_BG_U SET PERIOD_ID = 1; UPDATE AttCsBgCoe SET PERIOD_ID = 1; UPDATE AttCsBgCoeAda SET PERIOD_ID = 1;";
    for (const Pair& p : pairs)
        script += QStringLiteral("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                                 "SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES ('%1', 2002, 1, 99, %2, %3);"
                                 "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                 "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                                 "PY_FORMS_CORRECTED, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) VALUES (%4, 99, %2, %3, "
                                 "2002, 1, 4242, 1, 0, 0, 'No', '2002-12-02 08:00:00', '2002-12-01 07:00:00');")
                      .arg(QLatin1String(p.group))
                      .arg(p.district)
                      .arg(p.school)
                      .arg(p.formNo);
    // The receiver holds none of these rows of P-1 before the import.
    target.executeScript("DELETE FROM ATT_SD_BS WHERE PERIOD_ID = 1; DELETE FROM ATT_CS_BG_U WHERE PERIOD_ID = 1;"
                         "DELETE FROM AttCsBgCoe WHERE PERIOD_ID = 1; DELETE FROM AttCsBgCoeAda WHERE PERIOD_ID = 1;"
                         "CREATE TEMP TABLE sent AS SELECT * FROM OVM_LEAS;");
    openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD", "ATT_SD_BS", "ATT_CS_BG_U", "AttCsBgCoe",
                  "AttCsBgCoeAda"},
                 script);
    ASSERT_FALSE(HasFatalFailure());
    const auto rowsOf = [](db::Connection& c, const QString& table, const Pair& p) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? AND "
                                       "SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1")
                            .arg(table),
                        {Variant(p.district), Variant(p.school)})
            .toLong();
    };
    for (const Pair& p : pairs)
        for (const QString& t : p.tables) ASSERT_GT(rowsOf(source.conn(), t, p), 0) << t.toStdString();

    const QString form22 = " has no Basic Aid Choice Attendance (form 22): the form is kept for the districts that chose "
                           "basic aid";
    const QString form45 = " Charter Block Grant Attendance (Unified) (form 45): the form is kept for ";
    const QString form49 = " County Office Charter Block Grant Attendance (form 49): the form is kept for the county "
                           "office's charter schools that their district does not fill in, of charter type 1 or 5";
    const QString unknown = ", and the directory here leaves empty a fact of the LEA that decides it (an empty fact is no "
                            "proof either way)";
    const QString brightpath = "the LEA 99-99203-9900011 (Brightpath Charter Academy)";
    const QString riverbend = "the LEA 99-10991-9900022 (Riverbend Court Charter)";
    // A district's charter school never has the county office's form 49.
    const QString harborLights = "the LEA 99-99201-9900013 (Harbor Lights Charter School) has no" + form49;
    const struct {
        const char* change;
        const char* sql;   // on the receiver's directory
        std::map<int, QString> leftOut;   // by the pair's place: the words that name each of its rows
    } cases[] = {
        {"the same directory", "", {{4, harborLights}}},
        {"a district that stopped choosing basic aid",
         "UPDATE OVM_LEAS SET IS_BASIC_AID_CHOICE = 0 WHERE SCHOOL_DISTRICT_ID = 99202 AND SCHOOL_ID = 0;",
         {{1, "the LEA 99-99202-0 (Ridgecrest Union High School District)" + form22}, {4, harborLights}}},
        {"a charter school whose charter type changed", "UPDATE OVM_LEAS SET CHARTER_TYPE = 1 WHERE SCHOOL_ID = 9900011;",
         {{2, brightpath + " has no" + form45}, {4, harborLights}}},
        {"a charter school whose funding type changed", "UPDATE OVM_LEAS SET CharterFundingType = 'N' WHERE SCHOOL_ID = 9900011;",
         {{2, brightpath + " has no" + form45}, {4, harborLights}}},
        {"a district whose type is left empty", "UPDATE OVM_LEAS SET DISTRICT_TYPE = NULL WHERE SCHOOL_DISTRICT_ID = 99203;",
         {{2, brightpath + " may have no" + form45 + "the county office's charter schools and the districts' charter "
                                                     "schools that their district does not fill in, of a unified, high or "
                                                     "elementary district and of charter type 2, 3, 4 or 6 with a "
                                                     "funding type other than N or X" + unknown},
          {4, harborLights}}},
        {"a county office charter school whose district now fills in its basic aid",
         "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID = 9900022;",
         {{3, riverbend + " has no" + form49}, {4, harborLights}}},
        {"the fill-in flag left empty", "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = NULL WHERE SCHOOL_ID = 9900022;",
         {{3, riverbend + " may have no" + form49 + unknown}, {4, harborLights}}},
        {"a school that is no longer a charter school", "UPDATE OVM_LEAS SET CHARTER_ID = 'N' WHERE SCHOOL_ID = 9900022;",
         {{3, riverbend + " has no" + form49}, {4, harborLights}}},
        {"a school closed in mid-year", "UPDATE OVM_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_ID = 9900022;",
         {{3, "the directory holds LEA 99-10991-9900022 in the fiscal year 2002 as one that is not open (CLOSED)"},
          {4, harborLights}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        target.executeScript(QStringLiteral("DELETE FROM OVM_LEAS; INSERT INTO OVM_LEAS SELECT * FROM temp.sent;") +
                             QString::fromLatin1(c.sql));
        mergeEachWay([&](db::Connection& merged, const MergeResult& m, bool) {
            long named = 0;
            for (std::size_t i = 0; i < std::size(pairs); ++i) {
                const Pair& p = pairs[i];
                SCOPED_TRACE(std::string(p.group) + " " + std::to_string(p.school));
                const auto out = c.leftOut.find(static_cast<int>(i));
                for (const QString& t : p.tables) {
                    const long sent = rowsOf(source.conn(), t, p);
                    EXPECT_EQ(rowsOf(merged, t, p), out == c.leftOut.end() ? sent : 0) << t.toStdString();
                    if (out == c.leftOut.end()) continue;
                    const QString line = QStringLiteral("Not Imported: %1, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = "
                                                        "%2, SCHOOL_ID = %3: ")
                                             .arg(t)
                                             .arg(p.district)
                                             .arg(p.school) +
                                         out->second;
                    EXPECT_EQ(m.log.count(line), sent) << t.toStdString() << "\n" << m.log.toStdString();
                    named += sent;
                }
                const QString status = QStringLiteral("Not Imported: LEA_FORMS_STATUS, row with FORM_NO = %1, COUNTY_ID "
                                                      "= 99, SCHOOL_DISTRICT_ID = %2, SCHOOL_ID = %3: ")
                                           .arg(p.formNo)
                                           .arg(p.district)
                                           .arg(p.school);
                if (out == c.leftOut.end()) {
                    EXPECT_FALSE(m.log.contains(status)) << m.log.toStdString();
                    EXPECT_EQ(merged.scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND "
                                            "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = 1",
                                            {Variant(p.formNo), Variant(p.district), Variant(p.school)})
                                  .toLong(),
                              1);
                } else {
                    EXPECT_EQ(m.log.count(status + out->second), 1) << m.log.toStdString();
                    ++named;
                }
            }
            EXPECT_EQ(m.leftOut, named) << m.log.toStdString();
            EXPECT_EQ(m.log.count("Not Imported"), named) << m.log.toStdString();
        });
    }
}

// A basic aid choice row (a form kept per district) under a school of a
// district that chose basic aid is of an LEA without the form: by either
// merge it is left out by name, whatever its values, and the district's own
// rows of the file go in; the other districts' too (three districts, so that
// the set-wise merge meets the rows of the last two).
TEST_F(CertifiedImportTest, ABasicAidChoiceRowUnderASchoolIsLeftOutByNameBesideItsDistrictsRows) {
    const int districts[] = {99201, 99202, 99203};
    const struct {
        const char* what;
        const char* value;   // of the rows under a school
    } cases[] = {
        {"a value the form's rules take", "12.5"},
        {"a value no number", "'abc'"},
    };
    target.executeScript("DELETE FROM ATT_SD_BS; DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 22;"
                         "UPDATE OVM_LEAS SET IS_BASIC_AID_CHOICE = -1 WHERE SCHOOL_DISTRICT_ID IN (99201, 99203) AND "
                         "SCHOOL_ID = 0;");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString script = QStringLiteral("ATTACH DATABASE '%1' AS w;").arg(QString(working.filePath()).replace("'", "''"));
        for (int d : districts)
            script += QStringLiteral("CREATE TEMP TABLE r AS SELECT * FROM w.ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = 99202 AND "
                                     "FISCAL_YEAR = 2002 AND PERIOD_ID = 1; UPDATE r SET SCHOOL_DISTRICT_ID = %1, "
                                     "RES_SCHOOL_DISTRICT_ID = CASE WHEN RES_SCHOOL_DISTRICT_ID = %1 THEN 99202 ELSE "
                                     "RES_SCHOOL_DISTRICT_ID END; INSERT INTO ATT_SD_BS SELECT * FROM r; DROP TABLE r;"
                                     "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                                     "SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES ('ATT_SD_BS', 2002, 1, 99, %1, 0);"
                                     "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                     "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                                     "PY_FORMS_CORRECTED, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) VALUES (22, 99, %1, 0, "
                                     "2002, 1, 4242, 2, 0, 0, 'No', '2002-12-02 08:00:00', '2002-12-01 07:00:00');")
                          .arg(d);
        // One row each under Ridgecrest's charter school and a school of
        // Willowbend, which a status row of another form declares.
        for (const auto& [d, s] : {std::pair{99202, 9900014}, std::pair{99203, 9900017}})
            script += QStringLiteral("CREATE TEMP TABLE r AS SELECT * FROM ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = %1 LIMIT 1;"
                                     "UPDATE r SET SCHOOL_ID = %2, HIGH_REGSCHL_GRADE9TO12 = %3; INSERT INTO ATT_SD_BS "
                                     "SELECT * FROM r; DROP TABLE r;"
                                     "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                     "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                                     "PY_FORMS_CORRECTED) VALUES (45, 99, %1, %2, 2002, 1, 4242, 1, 0, 0, 'No');")
                          .arg(d)
                          .arg(s)
                          .arg(QLatin1String(c.value));
        script += "DETACH w;";
        source.close();
        openMadeFile({"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD_BS"}, script);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(source.conn().scalar("SELECT COUNT(*) FROM ATT_SD_BS").toLong(), 8);
        mergeEachWay([&](db::Connection& merged, const MergeResult& m, bool) {
            for (int d : districts)
                EXPECT_EQ(merged.scalar("SELECT COUNT(*) FROM ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0",
                                        {Variant(d)})
                              .toLong(),
                          2)
                    << d;
            EXPECT_EQ(merged.scalar("SELECT COUNT(*) FROM ATT_SD_BS WHERE SCHOOL_ID <> 0").toLong(), 0);
            EXPECT_EQ(merged.scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 22 AND PERIOD_ID = 1").toLong(), 3);
            for (const char* s : {"SCHOOL_DISTRICT_ID = 99202, SCHOOL_ID = 9900014: the LEA 99-99202-9900014 (Summit Ridge "
                                  "Charter High) has no Basic Aid Choice Attendance (form 22)",
                                  "SCHOOL_DISTRICT_ID = 99203, SCHOOL_ID = 9900017: the LEA 99-99203-9900017"})
                EXPECT_EQ(m.log.count(QStringLiteral("Not Imported: ATT_SD_BS, row with COUNTY_ID = 99, ") + s), 1)
                    << m.log.toStdString();
            // The two rows and the two status rows of form 45.
            EXPECT_EQ(m.leftOut, 4) << m.log.toStdString();
            EXPECT_EQ(m.copied, 6);
        });
    }
}
