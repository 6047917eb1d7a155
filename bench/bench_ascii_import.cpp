// Times the ASCII import of a large form file (the check and the save, both
// reading the file as a stream) and reports the peak memory of the process,
// against the goals of a 100 MB file imported in under 20 s and under 500 MB.
//
// Usage: pd_bench_ascii_import <working database> [megabytes [wide|narrow [copy]]]
//   the working database is the program folder's Data/OVMLEA.db; it is copied,
//   never changed. The generated file fills the size (default 100 MB):
//   wide (the default) is the district attendance form, one row of some 540
//   bytes for each of as many generated districts; narrow is the necessary
//   small elementary schools form, one row of some 50 bytes for each of as
//   many generated schools (2,000 to a district). Each runs in a process of
//   its own, so that the peak memory is the one import's.
//   With copy, the database after the import is copied there (to compare
//   what two builds wrote).

#include "BenchCommon.h"
#include "entry_screen_services/SaveCalculation.h"
#include "exchange/AsciiImport.h"
#include "exchange/SqlRows.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/clsTableCols.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace pd;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

constexpr int kCounty = 99;
constexpr int kFirstDistrict = 900000;
constexpr int kSchoolsOfDistrict = 2000;
bool narrow = false;

// The district and the school of the file's row (1 = first): a district to
// a row of the wide file, kSchoolsOfDistrict schools to a district in the
// narrow one.
int districtOf(int row) { return kFirstDistrict + (narrow ? (row - 1) / kSchoolsOfDistrict + 1 : row); }
int schoolOf(int row) { return 1000000 + row; }

// The yardstick: the file read line by line and its rows inserted into a copy
// of the working database with one prepared statement in one transaction,
// through the SQLite C API.
double rawImport(const QString& database, const QString& file) {
    sqlite3* db = bench::openRawDatabase(database);
    const auto start = Clock::now();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the file");
    const QList<QByteArray> header = in.readLine().trimmed().split(',');
    QByteArray sql = "INSERT INTO " + header[0] + " (";
    for (int i = 1; i < header.size(); ++i) sql += (i > 1 ? ", " : "") + header[i];
    sql += ") VALUES (";
    for (int i = 1; i < header.size(); ++i) sql += i > 1 ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    while (!in.atEnd()) {
        const QList<QByteArray> values = in.readLine().trimmed().split(',');
        for (int i = 1; i < values.size(); ++i) {
            if (values[i].isEmpty()) sqlite3_bind_null(insert, i);
            else sqlite3_bind_text(insert, i, values[i].constData(), values[i].size(), SQLITE_STATIC);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    const double seconds = secondsSince(start);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <working database> [megabytes [wide|narrow [copy]]]\n", argv[0]);
        return 2;
    }
    const double megabytes = argc > 2 ? std::atof(argv[2]) : 100.0;
    narrow = argc > 3 && std::strcmp(argv[3], "narrow") == 0;
    if (argc > 3 && !narrow && std::strcmp(argv[3], "wide") != 0) {
        std::fprintf(stderr, "the file is wide or narrow, not %s\n", argv[3]);
        return 2;
    }
    QTemporaryDir root;
    QString dbPath;
    try {
        dbPath = bench::copyWorkingDatabase(QString::fromLocal8Bit(argv[1]), root.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    createGlobalParam();
    gParam().BasePath = root.path();
    gParam().CountyID = kCounty;
    gParam().DistrictID = kCounty * 1000 + 101;
    gParam().LogonUserGroup = 2;
    gParam().ReportYear = 2002;
    gParam().ReportPeriod = 1;
    createGlobalAdoUtil();
    gAdoUtil().OpenConn();
    db::Connection& conn = gAdoUtil().Conn();

    // The file: the header, then the rows, every number column filled; and
    // the LEAs the rows name in the directory.
    const QString table = narrow ? QStringLiteral("BRL_SD_NSES_ADA") : QStringLiteral("ATT_SD");
    const QStringList columns = clsTableCols::columnsOn(conn, table);
    // The bench links no form window: the rows are stored as the file gives them.
    registerSaveCalculation(table, SaveCalculation::None);
    const QString file = root.filePath(QStringLiteral("Import/") + (narrow ? QStringLiteral("schools.txt") : QStringLiteral("attendance.txt")));
    QDir(root.path()).mkpath(QStringLiteral("Import"));
    int rows = 0;
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        const QByteArray name = table.toLatin1();
        out.write(name + "," + columns.join(QLatin1Char(',')).toLatin1() + "\r\n");
        const qint64 target = static_cast<qint64>(megabytes * 1024 * 1024);
        QByteArray line;
        while (out.size() < target) {
            ++rows;
            line = name;
            for (const QString& c : columns) {
                line += ',';
                if (c == QLatin1String("FISCAL_YEAR")) line += "2002";
                else if (c == QLatin1String("PERIOD_ID")) line += "1";
                else if (c == QLatin1String("COUNTY_ID")) line += QByteArray::number(kCounty);
                else if (c == QLatin1String("SCHOOL_DISTRICT_ID")) line += QByteArray::number(districtOf(rows));
                else if (c == QLatin1String("SCHOOL_ID")) line += narrow ? QByteArray::number(schoolOf(rows)) : "0";
                else if (c == QLatin1String("CERT_KEY")) continue;
                else if (c == QLatin1String("FundingModel")) line += QByteArray::number(rows % 2);
                else line += bench::boxValue(table, c, rows, false).toString().toLatin1();
            }
            out.write(line + "\r\n");
        }
    }
    {
        db::Transaction t(conn);
        const QString lea = QStringLiteral(
            "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, LEA_TYPE, "
            "STAT_TYPE, CHARTER_ID, EXCEPTION_SD_SCH_2501) VALUES (2002, ?, ?, ?, ?, ?, 'OPEN', 'N', ?)");
        for (int r = 1; r <= rows; ++r) {
            const int district = districtOf(r);
            if (r == 1 || district != districtOf(r - 1))
                conn.execute(lea, {Variant(kCounty), Variant(district), Variant(0),
                                   Variant(QStringLiteral("Bench District %1").arg(district)), Variant(3), Variant(0)});
            if (narrow)
                conn.execute(lea, {Variant(kCounty), Variant(district), Variant(schoolOf(r)),
                                   Variant(QStringLiteral("Bench District %1").arg(district)), Variant(4), Variant(-1)});
        }
        t.commit();
    }
    double raw = 0;
    try {
        const QString rawDb = root.filePath(QStringLiteral("raw.db"));
        QFile::copy(dbPath, rawDb);
        raw = rawImport(rawDb, file);
        QFile::remove(rawDb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "raw SQLite: %s\n", e.what());
        return 1;
    }
    const double before = peakMegabytes();
    std::printf("file: %.1f MB, %d rows of %s (peak memory before the import %.0f MB)\n",
                static_cast<double>(QFileInfo(file).size()) / (1024.0 * 1024.0), rows, qPrintable(table), before);

    const exchange::AsciiImportScope scope{kCounty, kCounty * 1000 + 101, 2, 2002, 1};
    auto start = Clock::now();
    const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn, file, scope);
    const double check = secondsSince(start);
    if (!checked.accepted) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(checked.reason));
        return 1;
    }
    start = Clock::now();
    const exchange::AsciiSaveResult saved =
        exchange::saveAsciiFormFile(conn, checked, scope, [](const QString&, const QString&) { return 1; });
    const double save = secondsSince(start);
    if (!saved.saved) {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(saved.message));
        return 1;
    }
    std::printf("check: %8.2f s  (%lld lines)\n", check, checked.lines);
    std::printf("save:  %8.2f s  (copied %lld, overwritten %lld, skipped %lld)\n", save, saved.copied, saved.overwritten,
                saved.skipped);
    std::printf("total: %8.2f s, peak memory %.0f MB\n", check + save, peakMegabytes());
    const std::string size = std::to_string(static_cast<int>(megabytes + 0.5)) + " MB file of " +
                             (narrow ? "narrow lines" : "wide lines");
    std::printf("raw SQLite: the file read and its rows inserted in one transaction: %.2f s\n", raw);
    bench::limitRow(("ASCII import of a " + size).c_str(), check + save, "s",
                    "raw SQLite: file read, rows inserted", raw, 20.0);
    bench::limitRow(("ASCII import of a " + size + ": peak memory").c_str(), peakMegabytes(), "MB", "-", -1, 500.0);
    if (argc > 4) conn.execute(QStringLiteral("VACUUM INTO ?"), {Variant(QString::fromLocal8Bit(argv[4]))});
    destroyGlobalAdoUtil();
    destroyGlobalParam();
    return 0;
}
