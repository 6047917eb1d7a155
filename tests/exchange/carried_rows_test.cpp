// Every row a certified file carries, and every row a figure adds, is decided
// by one rule: a row of an LEA the directory holds in the row's year (and, for
// a form kept per school, one that has the form). A county office charter
// block grant row of a school the directory does not hold is added by no
// district's A-25 at the sender and named by its batch and its export, so that
// the receiver of the export computes the same A-25; the certified import
// stores every row of the file or names it with its cause, and so does the
// ASCII import, which refuses what it would not read.

#include "exchange_fixture.h"

#include "batch/RevenueLimitBatch.h"
#include "calculation_server/clsCalculate.h"
#include "exchange/AsciiImport.h"
#include "exchange/CertifiedImport.h"
#include "foundation/clsGlobalParam.h"
#include "entry_screen_services/FormTables.h"

#include <map>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

class CarriedRows : public test::ExchangeTest {
protected:
    // The county office of the demo county in P-2, as the certified import takes it.
    const ImportScope office{.year = 2002, .period = 2, .logonUserGroup = 2, .county = 99, .district = 10991,
                             .auRegion = QString()};

    static ExportProgram form49() {
        return {"County Office Charter Block Grant Attendance", "49", "ATTCSBGCOE", "No", "4"};
    }

    // Riverbend Court's (9900022) form 49 rows of P-2, copied under the school
    // given (its main row and its two child rows) with a passing status row.
    void copyRiverbendTo(db::Connection& c, int school) {
        for (const char* table : {"AttCsBgCoe", "AttCsBgCoeAda", "LEA_FORMS_STATUS"})
            c.executeScript(QString("CREATE TEMP TABLE r AS SELECT * FROM %1 WHERE SCHOOL_ID = 9900022 AND PERIOD_ID = 2%2;"
                                    "UPDATE r SET SCHOOL_ID = %3; INSERT INTO %1 SELECT * FROM r; DROP TABLE r;")
                                .arg(QLatin1String(table),
                                     QLatin1String(table) == QLatin1String("LEA_FORMS_STATUS") ? " AND FORM_NO = 49" : "")
                                .arg(school));
    }

    // Each district's A-25 (ADABgCounty) of the P-2 batch over the working
    // database of the program folder, and the batch's log.
    static std::map<int, double> a25Of(const QString& folder, QString* log) {
        // The batch reads the tables' columns from the session's database.
        struct Session {
            explicit Session(const QString& folder) {
                createGlobalParam();
                gParam().BasePath = folder;
            }
            ~Session() { destroyGlobalParam(); }
        } session(folder);
        const QString dbFile = folder + QStringLiteral("/Data/OVMLEA.db");
        db::Connection c;
        c.open(test::connectionStringFor(dbFile));
        batch::RevenueLimitBatch run(c, {99, 10991, 2, 2002, 2});
        const QString cs = test::connectionStringFor(dbFile);
        run.setCalculator([cs](const QString& table, db::Recordset& rows, const srv::ParamCollection* params) {
            srv::calculation::clsCalculate calc;
            calc.setConnectionString(cs);
            return calc.Calculate(table, rows, params);
        });
        EXPECT_EQ(run.DistrictProcess(), batch::RevenueLimitBatch::Outcome::Completed) << run.log().toStdString();
        *log = run.log();
        std::map<int, double> a25;
        db::Recordset rs;
        rs.open("SELECT SCHOOL_DISTRICT_ID, ADABgCounty FROM BrlSdRlada WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2", c);
        for (; !rs.EOF(); rs.moveNext()) a25[rs.field(0).value().toLong()] = rs.field(1).value().toDouble();
        return a25;
    }

    // The county office's All export of form 49 in P-2, of its charter schools of the directory.
    CertifiedExportResult exportAll() {
        passingStatus(49, 10991, 9900022, 2, 3);
        auto r = countyOfficeRequest(2, lea("10991", "9900021", "4"), form49());
        r.leas.push_back(lea("10991", "9900022", "4"));
        return runCertifiedExport(r, working);
    }

    // Another installation of the demo, its working database open on target,
    // without form 49 rows or status rows of P-2; script runs on it after.
    void openReceiver(const test::TempDir& receiver, db::Connection& target, const QString& script = QString()) {
        test::layOutProgramFolderFromCopy(receiver.path());
        target.open(test::connectionStringFor(receiver.file("Data/OVMLEA.db")));
        target.executeScript("DELETE FROM AttCsBgCoe WHERE PERIOD_ID = 2; DELETE FROM AttCsBgCoeAda WHERE PERIOD_ID = 2;"
                             "DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 49 AND PERIOD_ID = 2;" + script);
    }

    MergeResult importInto(db::Connection& target, CertifiedSource& source) {
        QString reason;
        EXPECT_TRUE(acceptCertifiedFile(source.conn(), target, office, &reason)) << reason.toStdString();
        return mergeCertifiedFile(source.conn(), target, office, QDateTime(QDate(2003, 3, 20), QTime(9, 0, 0)),
                                  [](const QString&, const QString&) { return 6; });
    }
};

const QString kOutsideDirectory =
    QStringLiteral("ATTCSBGCOE: the directory holds no LEA 99-10991-9900099 in the fiscal year 2002, and no export carries "
                   "its rows.");

}  // namespace

// A row of a school that no All export walks, stored at the sender (as an
// import before the directory had the school leaves it, or one of a school
// the directory holds as closed, which no LEA list offers): each district's
// A-25 is the same at the sender and at the receiver of the county office's
// All export, and the row is named by the sender's batch log and export log.
TEST_F(CarriedRows, A25IsTheSameAtTheSenderAndTheReceiverOfTheAllExport) {
    const struct {
        const char* what;
        int school;
        const char* directory;   // run on the sender's working database
        QString named;           // the row's words in the batch log and the export log
    } cases[] = {
        {"a school the directory does not hold", 9900099, "", kOutsideDirectory},
        {"a school the directory holds as closed", 9900023,
         "CREATE TEMP TABLE l AS SELECT * FROM OVM_LEAS WHERE SCHOOL_ID = 9900022 AND FISCAL_YEAR = 2002;"
         "UPDATE l SET SCHOOL_ID = 9900023, STAT_TYPE = 'CLOSED', SCHOOL_NAME = 'Quarry Lane Charter';"
         "INSERT INTO OVM_LEAS SELECT * FROM l; DROP TABLE l;",
         QStringLiteral("ATTCSBGCOE: the directory holds LEA 99-10991-9900023 in the fiscal year 2002 as one that is not "
                        "open (CLOSED), and no export carries its rows.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        working.executeScript(QLatin1String(c.directory));
        copyRiverbendTo(working, c.school);
        working.execute(QString("UPDATE AttCsBgCoe SET ADATotalsElementary = 40, ADATotalshigh = 18 WHERE SCHOOL_ID = %1")
                            .arg(c.school));
        ASSERT_EQ(count(QString("SELECT COUNT(*) FROM OVM_LEAS WHERE SCHOOL_ID = %1 AND STAT_TYPE = 'OPEN'").arg(c.school)),
                  0);
        QString senderLog;
        const std::map<int, double> sender = a25Of(root.path(), &senderLog);
        ASSERT_EQ(sender.size(), 3u) << senderLog.toStdString();
        EXPECT_TRUE(senderLog.contains("\t\t" + c.named + "\r\n")) << senderLog.toStdString();

        const CertifiedExportResult exported = exportAll();
        ASSERT_EQ(exported.outcome, Outcome::Exported) << exported.message.toStdString() << exported.log.toStdString();
        EXPECT_TRUE(exported.log.contains("LEA: 10991-9900022\t-- Number of Records Exported = 3"))
            << exported.log.toStdString();
        EXPECT_TRUE(exported.log.contains(QString("LEA: 10991-%1\t-- Export Failed: ").arg(c.school) + c.named + "\r\n"))
            << exported.log.toStdString();

        test::TempDir receiver;
        {
            db::Connection target;
            openReceiver(receiver, target);
            CertifiedSource source;
            ASSERT_EQ(source.open(exported.filePath, QStringLiteral("test password")), CertifiedSource::Failure::None);
            const MergeResult m = importInto(target, source);
            ASSERT_TRUE(m.ok) << m.error.toStdString();
            EXPECT_EQ(m.leftOut, 0) << m.log.toStdString();
        }
        QString receiverLog;
        const std::map<int, double> atReceiver = a25Of(receiver.path(), &receiverLog);
        EXPECT_EQ(atReceiver, sender);
        EXPECT_FALSE(receiverLog.contains("leaves out")) << receiverLog.toStdString();
        for (const char* table : {"AttCsBgCoe", "AttCsBgCoeAda", "LEA_FORMS_STATUS"})
            working.execute(QString("DELETE FROM %1 WHERE SCHOOL_ID = %2").arg(QLatin1String(table)).arg(c.school));
    }
}

// The import's closing line counts the rows left out in words written here,
// each count with its own noun.
TEST(ImportClosingLine, SaysHowManyRowsWereLeftOut) {
    const struct {
        int leftOut;
        const char* ending;
    } cases[] = {
        {0, "\r\nImport Operation Completed."},
        {1, "\r\nImport Operation Completed: imported; 1 row left out: see the log."},
        {2, "\r\nImport Operation Completed: imported; 2 rows left out: see the log."},
        {3, "\r\nImport Operation Completed: imported; 3 rows left out: see the log."},
        {6, "\r\nImport Operation Completed: imported; 6 rows left out: see the log."},
        {21, "\r\nImport Operation Completed: imported; 21 rows left out: see the log."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftOut);
        const QString text = importLogText(QDateTime(QDate(2003, 3, 20), QTime(9, 0, 0)), "f", "LEA: 99-10991", c.leftOut);
        EXPECT_TRUE(text.endsWith(QLatin1String(c.ending))) << text.toStdString();
    }
}

// Each row of a certified file is stored, or named with why and counted in
// the closing line: a case of each way a row of the file goes unwritten, its
// file made from Riverbend Court's and Demo County Community Charter's
// (9900021) form 49 rows of P-2 (a main row and two child rows each), both
// pairs listed unless the case says otherwise.
TEST_F(CarriedRows, TheCertifiedImportNamesEveryRowOfTheFileItDoesNotStore) {
    copyRiverbendTo(working, 9900021);
    const struct Case {
        const char* what;
        const char* script;   // run on the file
        int leftOut;
        const char* named;    // a line of the log, after "Not Imported: "
        int stored;           // the rows of AttCsBgCoe and AttCsBgCoeAda written
    } cases[] = {
        {"the status row of a pair the file does not list, without its rows",
         "DELETE FROM AttCsBgCoe WHERE SCHOOL_ID = 9900021; DELETE FROM AttCsBgCoeAda WHERE SCHOOL_ID = 9900021;"
         "DELETE FROM EXPORT_FILE_INFO WHERE SCHOOL_ID = 9900021",
         1,
         "LEA_FORMS_STATUS, row with FORM_NO = 49, COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = 9900021: the "
         "file brings no rows of that form for that LEA that this installation imports.",
         3},
        {"child rows of an LEA the file declares, without its form's row, beside a listed pair",
         "DELETE FROM AttCsBgCoe WHERE SCHOOL_ID = 9900021; DELETE FROM EXPORT_FILE_INFO WHERE SCHOOL_ID = 9900021", 3,
         "AttCsBgCoeAda, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = 9900021: it stands without a row "
         "of its form (ATTCSBGCOE) for its LEA, and a child row goes in only with its form's row.",
         3},
        {"a pair the file does not list, with its status row",
         "DELETE FROM EXPORT_FILE_INFO WHERE SCHOOL_ID = 9900022", 4,
         "AttCsBgCoe, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = 9900022: the file lists no pair of "
         "its form (ATTCSBGCOE) for that LEA, and the import takes the rows of the pairs the file lists.",
         3},
        {"two listed pairs with their child rows and status rows and without their main rows",
         "DELETE FROM AttCsBgCoe", 6,
         "AttCsBgCoeAda, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = 9900021: it stands without a row "
         "of its form (ATTCSBGCOE) for its LEA, and a child row goes in only with its form's row.",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = root.file("made.db");
        {
            db::Connection f;
            openFileLikeWorking(f, path, {"AttCsBgCoe", "AttCsBgCoeAda", "LEA_FORMS_STATUS", "EXPORT_FILE_INFO"});
            f.executeScript("INSERT INTO AttCsBgCoe SELECT * FROM w.AttCsBgCoe WHERE PERIOD_ID = 2;"
                            "INSERT INTO AttCsBgCoeAda SELECT * FROM w.AttCsBgCoeAda WHERE PERIOD_ID = 2;"
                            "INSERT INTO LEA_FORMS_STATUS SELECT * FROM w.LEA_FORMS_STATUS WHERE FORM_NO = 49 AND PERIOD_ID = 2;"
                            "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                            "SCHOOL_DISTRICT_ID, SCHOOL_ID) SELECT 'ATTCSBGCOE', FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                            "SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS;");
            f.execute("DETACH w");
            f.executeScript(QString::fromLatin1(c.script));
            f.close();
        }
        test::TempDir receiver;
        db::Connection target;
        openReceiver(receiver, target);
        CertifiedSource source;
        ASSERT_EQ(source.openPlain(path), CertifiedSource::Failure::None);
        const MergeResult m = importInto(target, source);
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        EXPECT_EQ(m.leftOut, c.leftOut) << m.log.toStdString();
        EXPECT_EQ(m.log.count("Not Imported: "), c.leftOut) << m.log.toStdString();
        EXPECT_TRUE(m.log.contains(QStringLiteral("Not Imported: ") + QLatin1String(c.named) + "\r\n")) << m.log.toStdString();
        EXPECT_EQ(target.scalar("SELECT (SELECT COUNT(*) FROM AttCsBgCoe WHERE PERIOD_ID = 2) + (SELECT COUNT(*) FROM "
                                "AttCsBgCoeAda WHERE PERIOD_ID = 2)")
                      .toLong(),
                  c.stored);
        EXPECT_TRUE(importLogText(QDateTime(QDate(2003, 3, 20), QTime(9, 0, 0)), "f", m.log, m.leftOut)
                        .endsWith(QStringLiteral("\r\nImport Operation Completed: imported; %1 %2 left out: see the log.")
                                      .arg(c.leftOut)
                                      .arg(c.leftOut == 1 ? "row" : "rows")));
    }
}

// A county office whose directory does not hold one of its charter schools
// imports the school's certified file: the school's rows (its main row, its
// child rows and its status row) are not stored, each named with why, so that
// no A-25, letter or export of the county office meets a row nobody can send.
TEST_F(CarriedRows, TheCertifiedImportNamesTheRowsOfAnLeaItsDirectoryDoesNotHold) {
    const CertifiedExportResult exported = exportAll();
    ASSERT_EQ(exported.outcome, Outcome::Exported) << exported.message.toStdString() << exported.log.toStdString();
    test::TempDir receiver;
    db::Connection target;
    openReceiver(receiver, target, "DELETE FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND SCHOOL_ID = 9900022;");
    CertifiedSource source;
    ASSERT_EQ(source.open(exported.filePath, QStringLiteral("test password")), CertifiedSource::Failure::None);
    const MergeResult m = importInto(target, source);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.leftOut, 4) << m.log.toStdString();
    const QString why = " the directory holds no LEA 99-10991-9900022 in the fiscal year 2002";
    EXPECT_TRUE(m.log.contains("Not Imported: AttCsBgCoe, row with COUNTY_ID = 99, SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = "
                               "9900022:" + why + ", so that no figure here would add the row and no export would carry "
                               "it on: bring the directory up to date and import the file again.\r\n"))
        << m.log.toStdString();
    EXPECT_EQ(m.log.count("SCHOOL_ID = 9900022:" + why), 4) << m.log.toStdString();
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM AttCsBgCoe WHERE PERIOD_ID = 2").toLong(), 0);
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 49 AND PERIOD_ID = 2").toLong(), 0);
}

// The ASCII import of a form of one table reads to its end: a row after an
// "End" line, or a file whose header line is missing (its first row read as
// the header), refuses the file by its line; blank lines after the rows are
// nothing to read.
TEST_F(CarriedRows, TheAsciiImportRefusesAFileItWouldNotReadWhole) {
    ASSERT_TRUE(formtables::childTables("ATT_SD").isEmpty());
    const QByteArray file =
        asciiFileOfRows("ATT_SD", "ATT_SD", "SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 1 AND FISCAL_YEAR = 2002", {});
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_GE(lines.size(), 3);
    const QByteArray firstRow = lines[1] + '\n';
    const int rows = static_cast<int>(file.count('\n')) - 1;
    const qsizetype yearAt = lines[0].split(',').indexOf("FISCAL_YEAR");
    ASSERT_GT(yearAt, 0);
    const QString year = QString::fromLatin1(lines[1].split(',').at(yearAt));
    const AsciiImportScope scope{99, 10991, 2, 2002, 1};
    const struct {
        const char* what;
        QByteArray bytes;
        QString refused;   // "" taken
    } cases[] = {
        {"the exported file", file, QString()},
        {"blank lines after an \"End\" line", file + "End\r\n\r\n", QString()},
        {"a row after an \"End\" line", file + "End\r\n" + firstRow,
         QStringLiteral("Line %1: the file goes on after the last table of ATT_SD (a form of one table, ended by its \"End\" "
                        "line), and the import reads none of what follows: remove those lines, or import them as a file of "
                        "their own.")
             .arg(rows + 3)},
        {"the header line missing", file.mid(file.indexOf('\n') + 1),
         QStringLiteral("Line 1: the line holds the value %1 where the header of ATT_SD names its column FISCAL_YEAR: it is "
                        "a row, and the section's header line is missing.")
             .arg(year)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AsciiCheckResult checked = checkAsciiFormFile(working, c.bytes, scope);
        EXPECT_EQ(checked.accepted, c.refused.isEmpty()) << checked.reason.toStdString();
        EXPECT_EQ(checked.reason, c.refused);
    }
}
