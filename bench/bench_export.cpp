// Times the certified export of counties of 500, 2,000 and 8,000 school
// districts with every district form filled, against a plain VACUUM INTO of
// the same database followed by sealing the copy (the physical limit of the
// copy and the encryption the export makes, key derivation included); the
// export's growth with the county, as the time each district added costs
// between the larger counties against the same between the smaller ones
// (fixed costs, such as the key derivation, cancel out); the certified import
// of the largest county's file against the limit of the import's own work
// (unsealing the file into memory, then one INSERT ... SELECT for each of its
// form tables and one set-wise update of the status rows, committed durably);
// the certifier of that file in the earlier layout with a contact row of
// every listed district, under a second;
// and the ASCII export of one form against the VACUUM INTO. Every time is the
// best of three runs, on both sides.
//
// Usage: pd_bench_export <working database> [districts...]
//   the working database is the program folder's Data/OVMLEA.db; it is copied,
//   never changed. The districts default to 500, 2000 and 8000.

#include "BenchCommon.h"
#include "exchange/AsciiExport.h"
#include "exchange/CertifiedExport.h"
#include "exchange/CertifiedImport.h"
#include "exchange/CertifiedImportRules.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "platform/db/Connection.h"
#include "platform/db/SealedFile.h"
#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

using namespace pd;
using namespace pd::exchange;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr int kCounty = 77;

// One row of every district form for each district, and a status row that
// passes the export's check.
ProgramList fillCounty(db::Connection& c, int districts) {
    db::Transaction t(c);
    c.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, "
              "LEA_TYPE, STAT_TYPE) VALUES (2002, ?, ?, 0, 'Bench County Office', 2, 'OPEN')",
              {Variant(kCounty), Variant(kCounty * 1000)});
    // Every district chose basic aid and is marked for supplemental
    // attendance, so that each holds every district form it fills (the basic
    // aid choice attendance and the supplemental attendance among them).
    for (int d = 1; d <= districts; ++d)
        c.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, "
                  "LEA_TYPE, STAT_TYPE, IS_BASIC_AID_CHOICE, EXCEPTION_ATT_SUPP) VALUES (2002, ?, ?, 0, ?, 3, 'OPEN', -1, -1)",
                  {Variant(kCounty), Variant(kCounty * 1000 + d), Variant(QString("Bench District %1").arg(d))});
    ProgramList programs;
    const SqlResult forms = queryRows(c, "SELECT FORM_DISPLAY_NAME, FORM_NO, FORM_NAME FROM QTV_TRUV_FORMS WHERE "
                                         "SCHD = 'Y' AND COE IS NULL ORDER BY FORM_NO");
    for (const auto& f : forms.rows) {
        const QString table = f[2].toString();
        const SqlResult cols = queryRows(c, "SELECT name, type, \"notnull\" FROM pragma_table_info(?)", {Variant(table)});
        if (cols.empty()) continue;
        // The certified import finds rows by the primary key: a table with a
        // unique index in its place cannot be merged, so it is left out.
        if (c.scalar("SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0", {Variant(table)}).toLong() == 0) {
            std::printf("left out: %s (no primary key)\n", qPrintable(table));
            continue;
        }
        QStringList names, marks;
        for (const auto& col : cols.rows) names << db::detail::quoteIdent(col[0].toString()), marks << "?";
        const QString insert = "INSERT INTO " + db::detail::quoteIdent(table) + " (" + names.join(',') + ") VALUES (" +
                               marks.join(',') + ")";
        for (int d = 1; d <= districts; ++d) {
            db::Params p;
            for (const auto& col : cols.rows) {
                const QString n = col[0].toString().toUpper();
                const QString type = col[1].toString().toUpper();
                if (n == "FISCAL_YEAR") p.emplace_back(2002);
                else if (n == "PERIOD_ID") p.emplace_back(1);
                else if (n == "COUNTY_ID" || n == "RES_COUNTY_ID") p.emplace_back(kCounty);
                else if (n == "SCHOOL_DISTRICT_ID" || n == "RES_SCHOOL_DISTRICT_ID") p.emplace_back(kCounty * 1000 + d);
                else if (n == "SCHOOL_ID") p.emplace_back(0);
                else if (const auto box = entryBoxOf(table, col[0].toString()); box && !box->answers.isEmpty())
                    p.emplace_back(bench::boxValue(table, col[0].toString(), d, false));
                else if (type.startsWith("TEXT") || type.startsWith("MEMO") || type.startsWith("LONGTEXT")) {
                    // Within the column's width, as the import checks.
                    const int open = type.indexOf('('), width = open < 0 ? 0 : type.mid(open + 1).chopped(1).toInt();
                    const QString text = QString("value %1").arg(d);
                    p.emplace_back(width > 0 ? text.right(width) : text);
                }
                else if (type.startsWith("DATE")) p.emplace_back(QDateTime(QDate(2002, 12, 1), QTime(9, 0)));
                // A whole number within the range of the smallest whole-number type.
                else p.emplace_back(bench::boxValue(table, col[0].toString(), d,
                                                    isWholeNumberColumn(db::columnTypeFromDecl(col[1].toString()).adoType)));
            }
            c.execute(insert, p);
        }
        c.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                  "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                  "LAST_MODIFIED_DATE) SELECT ?, COUNTY_ID, SCHOOL_DISTRICT_ID, 0, 2002, 1, 1234, 1, 0, 0, "
                  "'2002-12-01 10:00:00', '2002-12-01 09:00:00' FROM OVM_LEAS WHERE COUNTY_ID = ? AND LEA_TYPE = 3",
                  {f[1], Variant(kCounty)});
        programs.push_back({f[0].toString(), f[1].toString(), table, "No", "3"});
    }
    t.commit();
    return programs;
}

constexpr int kRuns = 3;
const QString kPassword = QStringLiteral("bench password");

struct Times {
    double vacuum = 1e9, seal = 1e9, unseal = 1e9, exported = 1e9, ascii = 1e9;
    double imported = -1, mergeLimit = -1;   // with the import only
    double earlierCertifier = -1, contactScan = -1;
    int contactRows = 0;
};

double bestOf(double a, double b) { return std::min(a, b); }

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(why + " (" + sql.left(120).toStdString() + ")");
    }
}

// The time the key derivation of one sealing takes: the sealing of a file of
// one byte, best of three.
double keyDerivationTime(const QString& folder) {
    const QString plain = QDir(folder).filePath("one-byte");
    QFile f(plain);
    if (!f.open(QIODevice::WriteOnly) || f.write("x", 1) != 1) throw std::runtime_error("cannot write " + plain.toStdString());
    f.close();
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const auto t = Clock::now();
        db::sealed::sealFile(plain, plain + ".sealed", kPassword);
        best = bestOf(best, secondsSince(t));
    }
    QFile::remove(plain);
    QFile::remove(plain + ".sealed");
    return best;
}

// The statements of the limit of the certified import's work: for each form
// table an INSERT OR REPLACE ... SELECT of every row of the file's table, then
// the file's status rows added where the working database lacks them and
// written over in one UPDATE ... FROM, as the import writes them.
QStringList mergeStatements(db::Connection& working, const ProgramList& programs) {
    QStringList sql;
    for (const ExportProgram& p : programs) {
        QStringList names;
        for (const auto& col : queryRows(working, "SELECT name FROM pragma_table_info(?)", {Variant(p.formName)}).rows)
            names << db::detail::quoteIdent(col[0].toString());
        const QString t = db::detail::quoteIdent(p.formName), cols = names.join(',');
        sql << "INSERT OR REPLACE INTO main." + t + " (" + cols + ") SELECT " + cols + " FROM src." + t;
    }
    const QString keys = "FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID";
    sql << "INSERT OR IGNORE INTO main.LEA_FORMS_STATUS (" + keys + ") SELECT " + keys + " FROM src.LEA_FORMS_STATUS";
    sql << "UPDATE main.LEA_FORMS_STATUS AS w SET CERTIFICATE_NUMBER = s.CERTIFICATE_NUMBER, NUM_RECORD = s.NUM_RECORD, "
           "NUM_ERROR = 0, NUM_WARNING = 0, LAST_EDIT_CHECK_DATE = s.LAST_EDIT_CHECK_DATE, "
           "LAST_MODIFIED_DATE = s.LAST_MODIFIED_DATE, LAST_IMPORT_DATE = datetime('now'), "
           "PY_REASON_CODE = s.PY_REASON_CODE, PY_CORRECTION_NOTE = s.PY_CORRECTION_NOTE, "
           "PY_FORMS_CORRECTED = s.PY_FORMS_CORRECTED FROM src.LEA_FORMS_STATUS AS s WHERE w.FORM_NO = s.FORM_NO AND "
           "w.COUNTY_ID = s.COUNTY_ID AND w.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID AND w.SCHOOL_ID = s.SCHOOL_ID AND "
           "w.FISCAL_YEAR = s.FISCAL_YEAR AND w.PERIOD_ID = s.PERIOD_ID";
    return sql;
}

// One run of the limit of the certified import's work on the working
// database, through the C API with the program's durability (the database's
// write-ahead log, synced at every commit) and a page cache as large as the
// import's.
double mergeLimitRun(const QString& workingPath, const QString& certified, const QStringList& statements) {
    sqlite3* db = bench::openRawDatabase(workingPath);
    try {
        exec(db, "PRAGMA foreign_keys = ON");
        const double bytes = QFileInfo(workingPath).size() + QFileInfo(certified).size();
        exec(db, QString("PRAGMA cache_size = -%1").arg(qint64(std::min(1024.0 * 1024 * 1024, 2 * bytes + 8 * 1048576.0) / 1024)));
        const auto t = Clock::now();
        db::sealed::PlainImage image = db::sealed::unsealToMemory(certified, kPassword);
        exec(db, "ATTACH ':memory:' AS src");
        const auto size = static_cast<sqlite3_int64>(image.size()), capacity = static_cast<sqlite3_int64>(image.capacity());
        if (sqlite3_deserialize(db, "src", image.release(), size, capacity,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        exec(db, "BEGIN");
        for (const QString& sql : statements) exec(db, sql);
        exec(db, "COMMIT");
        const double seconds = secondsSince(t);
        exec(db, "DETACH src");
        sqlite3_close(db);
        return seconds;
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
}

// One certified import of the file into the working database, every row
// overwritten: the file opened (unsealed into memory), checked and merged.
double importRun(const QString& certified, db::Connection& working, const ProgramList& programs, bool report) {
    ImportScope s;
    s.year = 2002;
    s.period = 1;
    s.logonUserGroup = 2;
    s.county = kCounty;
    s.district = kCounty * 1000;
    const auto t = Clock::now();
    CertifiedSource source;
    if (source.open(certified, kPassword) != CertifiedSource::Failure::None)
        throw std::runtime_error("certified import: the file cannot be opened");
    const double opened = secondsSince(t);
    SeenValues seen;
    if (!acceptCertifiedFile(source.conn(), working, s, nullptr, &seen)) {
        // The values that do not fit tell why a generated county is refused.
        for (const ExportProgram& p : programs) {
            const QString fault = importedTableFault(source.conn(), working, p.formName);
            if (!fault.isEmpty()) std::fprintf(stderr, "%s: %s\n", qPrintable(p.formName), qPrintable(fault));
        }
        throw std::runtime_error("certified import: the file was refused");
    }
    const double accepted = secondsSince(t);
    const MergeResult merged = mergeCertifiedFile(source.conn(), working, s, QDateTime::currentDateTime(),
                                                  [](const QString&, const QString&) { return 1; }, &seen);
    source.close();
    if (!merged.ok) throw std::runtime_error("certified import: " + merged.error.toStdString());
    const double seconds = secondsSince(t);
    if (report)
        std::printf("certified import: %d rows copied, %d overwritten, %d LEAs set-wise (unsealing %.3f s, checks %.3f s, "
                    "merge %.3f s)\n",
                    merged.copied, merged.overwritten, merged.setWiseLeas, opened, accepted - opened, seconds - accepted);
    return seconds;
}

// The certifier of a file of the earlier layout (no table of its own LEA)
// that holds a contact row of every listed district, each of which may
// certify the listed pairs and none of which names the listed contact (so
// that every one is weighed); against one statement that reads the contact
// rows and the listing together.
void timeEarlierCertifier(const QString& certified, db::Connection& working, const QString& folder, Times& best) {
    const QString plain = QDir(folder).filePath("earlier.db");
    QFile::remove(plain);
    db::sealed::unsealFile(certified, plain, kPassword);
    {
        db::Connection c;
        bench::openDatabase(c, plain);
        c.executeScript("DROP TABLE IF EXISTS EXPORT_FILE_LEA; DELETE FROM ImportContactInfo;"
                        "INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                        "CONTACT) SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                        "'Contact ' || SCHOOL_DISTRICT_ID FROM EXPORT_FILE_INFO;");
    }
    CertifiedSource source;
    if (source.openPlain(plain) != CertifiedSource::Failure::None)
        throw std::runtime_error("earlier layout: the file cannot be opened");
    best.contactRows = static_cast<int>(source.conn().scalar("SELECT COUNT(*) FROM ImportContactInfo").toLong());
    best.earlierCertifier = best.contactScan = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        auto t = Clock::now();
        const rules::Certifier certifier = rules::fileCertifier(source.conn(), working);
        best.earlierCertifier = bestOf(best.earlierCertifier, secondsSince(t));
        if (certifier.lea || static_cast<int>(certifier.unproven.size()) != best.contactRows)
            throw std::runtime_error("earlier layout: every contact row's LEA is to be weighed and none chosen");
        t = Clock::now();
        source.conn().scalar("SELECT COUNT(*) FROM ImportContactInfo c JOIN EXPORT_FILE_INFO e ON e.COUNTY_ID = "
                             "c.COUNTY_ID AND e.SCHOOL_DISTRICT_ID = c.SCHOOL_DISTRICT_ID AND e.SCHOOL_ID = c.SCHOOL_ID");
        best.contactScan = bestOf(best.contactScan, secondsSince(t));
    }
    source.close();
    QFile::remove(plain);
}

// Fills a county of the given size in a scratch copy of the working database
// and times its exports and their yardsticks; with import, also the certified
// import of the file into the same database and its yardstick.
Times timeCounty(const QString& workingDb, int districts, bool import) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("Export");
    const QString dbPath = bench::copyWorkingDatabase(workingDb, root.path());
    db::Connection working;
    bench::openDatabase(working, dbPath);
    const ProgramList programs = fillCounty(working, districts);
    working.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    std::printf("county of %d districts, %zu district forms filled; database %.1f MiB\n", districts, programs.size(),
                QFileInfo(dbPath).size() / 1048576.0);

    LeaList leas;
    for (int d = 1; d <= districts; ++d)
        leas.push_back({QString::number(kCounty * 1000 + d), "0000000", "", "", QString::number(kCounty), "No", "3", "",
                        ""});

    Times best;
    QString certified;
    for (int run = 0; run < kRuns; ++run) {
        const QString plain = root.filePath(QString("plain%1.db").arg(run));
        auto t = Clock::now();
        working.execute("VACUUM INTO ?", {Variant(plain)});
        best.vacuum = bestOf(best.vacuum, secondsSince(t));
        t = Clock::now();
        db::sealed::sealFile(plain, plain + ".sealed", kPassword);
        best.seal = bestOf(best.seal, secondsSince(t));
        QFile::remove(plain);
        t = Clock::now();
        db::sealed::unsealFile(plain + ".sealed", plain, kPassword);
        best.unseal = bestOf(best.unseal, secondsSince(t));
        QFile::remove(plain);
        QFile::remove(plain + ".sealed");

        CertifiedExportRequest r;
        r.bSelected = false;
        r.session.LogonUserGroup = 2;
        r.session.UserGroup = 2;
        r.session.ReportYear = 2002;
        r.session.ReportPeriod = 1;
        r.session.CountyID = kCounty;
        r.session.Username = "Bench User";
        r.logon = {kCounty, kCounty * 1000, 0};
        r.leas = leas;
        r.programs = programs;
        r.programFolder = root.path();
        r.exportTime = QDateTime::currentDateTime().addSecs(run);
        r.password = kPassword;
        t = Clock::now();
        const CertifiedExportResult res = runCertifiedExport(r, working);
        best.exported = bestOf(best.exported, secondsSince(t));
        if (std::getenv("PD_BENCH_SHOW_LOG")) std::fprintf(stderr, "%s\n", qPrintable(res.log));
        // Every pair of the county goes out: a refused pair is no figure of the export.
        if (res.outcome != CertifiedExportResult::Outcome::Exported || res.log.contains(QLatin1String("Export Failed")))
            throw std::runtime_error("certified export: " + (res.message + res.log.left(400)).toStdString());
        if (run == 0) std::printf("certified file %.1f MiB, %d pairs\n", QFileInfo(res.filePath).size() / 1048576.0,
                                  res.exportedPairs);
        if (!certified.isEmpty()) QFile::remove(certified);
        certified = res.filePath;

        AsciiExportRequest a;
        a.program = programs.front();
        a.leas = leas;
        a.reportYear = 2002;
        a.reportPeriod = 1;
        a.path = root.filePath("Export/ascii.txt");
        t = Clock::now();
        const AsciiExportResult ar = writeAsciiFormFile(a, working);
        best.ascii = bestOf(best.ascii, secondsSince(t));
        if (!ar.completed) throw std::runtime_error("ascii export: " + ar.message.toStdString());
    }
    if (import) {
        // Every run of the import and of its yardstick writes into a fresh
        // copy, page for page, of the database the file was exported from, so
        // that each overwrites the same rows; the two take turns.
        const QStringList statements = mergeStatements(working, programs);
        best.imported = best.mergeLimit = 1e9;
        for (int run = 0; run < kRuns; ++run) {
            const auto freshCopy = [&](const QString& name) {
                // The database file holds every committed page once its log is copied in.
                working.execute("PRAGMA wal_checkpoint(TRUNCATE)");
                const QString path = root.filePath(name);
                QFile::remove(path);
                if (!QFile::copy(dbPath, path)) throw std::runtime_error("cannot copy the working database");
                return path;
            };
            {
                db::Connection target;
                bench::openDatabase(target, freshCopy("import.db"));
                best.imported = bestOf(best.imported, importRun(certified, target, programs, run == 0));
            }
            best.mergeLimit = bestOf(best.mergeLimit, mergeLimitRun(freshCopy("limit.db"), certified, statements));
        }
        timeEarlierCertifier(certified, working, root.path(), best);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_bench_export <working database> [districts...]\n");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {500, 2000, 8000};
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    try {
        QTemporaryDir scratch;
        const double key = keyDerivationTime(scratch.path());
        std::printf("key derivation of one sealing: %.3f s\n", key);
        std::vector<Times> times;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            times.push_back(timeCounty(QString::fromLocal8Bit(argv[1]), sizes[i], i + 1 == sizes.size()));
        const auto n = [&](std::size_t i) { return std::to_string(sizes[i]); };
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const Times& t = times[i];
            bench::ratioRow(("certified export, " + n(i) + " districts").c_str(), t.exported, "s",
                            "VACUUM INTO + sealing it (key derivation and encryption)", t.vacuum + t.seal, 2.0);
            std::printf("%d districts: ASCII export of one form %.3f s (%.1fx the VACUUM INTO)\n", sizes[i], t.ascii,
                        t.ascii / t.vacuum);
        }
        // Linear in districts: the time each district added costs between the
        // larger counties against the same between the two smallest; the
        // fixed costs (the key derivation, the form catalog) cancel out.
        const auto slope = [&](std::size_t a, std::size_t b) {
            return (times[b].exported - times[a].exported) / (sizes[b] - sizes[a]) * 1000;
        };
        for (std::size_t i = 2; i < sizes.size(); ++i)
            bench::ratioRow(("certified export per district added, " + n(i - 1) + " to " + n(i)).c_str(),
                            slope(i - 1, i), "ms", ("the same, " + n(0) + " to " + n(1)).c_str(), slope(0, 1), 1.25);
        if (sizes.size() == 2) {
            // Two counties: the time per district beyond the key derivation.
            const auto per = [&](std::size_t i) { return (times[i].exported - key) / sizes[i] * 1000; };
            bench::ratioRow(("certified export per district beyond the key derivation, " + n(1)).c_str(), per(1), "ms",
                            ("the same, " + n(0)).c_str(), per(0), 1.25);
        }
        const Times& last = times.back();
        bench::ratioRow(("certified import, " + n(sizes.size() - 1) + " districts").c_str(), last.imported, "s",
                        "unsealing + one INSERT ... SELECT per form table + one status update, durable commit",
                        last.mergeLimit, 1.5);
        bench::limitRow(("certifier of an earlier layout's file, " + std::to_string(last.contactRows) + " contact rows")
                            .c_str(),
                        last.earlierCertifier, "s", "one statement over the contact rows and the listing",
                        last.contactScan, 1.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
