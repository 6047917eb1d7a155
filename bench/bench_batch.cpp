// Times the district and county revenue-limit batches over a generated county
// of 500 LEAs, against plain SQLite reads and writes of the same worksheet
// rows: through the C API, one prepared read and one prepared whole-row write
// per table, in one transaction (the physical limit of a batch that reads and
// stores them).
//
// Usage: pd_bench_batch <program folder> [districts]
//   the program folder holds Data/OVMLEA.db; the database is copied, never
//   changed. districts defaults to 499 (with the county office, 500 LEAs).

#include "BenchCommon.h"
#include "batch/RevenueLimitBatch.h"
#include "calculation_server/clsCalculate.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace pd;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr int kCounty = 77;
constexpr int kYear = 2002;
constexpr int kPeriod = 1;

void fillCounty(db::Connection& c, int districts) {
    db::Transaction t(c);
    auto lea = [&](int id, int type, const QString& name) {
        c.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, "
                  "LEA_TYPE, STAT_TYPE, DISTRICT_TYPE) VALUES (?, ?, ?, 0, ?, ?, 'OPEN', 'UNIFIED')",
                  {Variant(kYear), Variant(kCounty), Variant(id), Variant(name), Variant(type)});
        c.execute("INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PyAmtMeal, "
                  "PYP2ADAStudent, PYTotBts2, P2ROCPADA, PYADA, PYTotADA, SpEdRatio, GATE1999_00PerADA, "
                  "GATE_PYP2ADA_District, GATE_PYP2ADA_Charter, ADAResCHD, ADANResCHD, PYCBEDSK12, PYAdltBaseRevLt, "
                  "PYCBEDSK121, PYCBEDSK122, PYCBEDSK4, PYCBEDSK12L, PYAdultCapADA, PYCBEDS26, PYCBEDS78, "
                  "JuvPYBaseRevLtADA, PYBaseRevLtADA12, PYBaseRevLtADA3, PYrevLt) "
                  "VALUES (?, ?, ?, ?, 0, 0.6, 1000, 250, 10, 900, 3, 0.1, 2, 1000, 10, 0, 0, 1200, 2500, 1200, 300, 400, "
                  "1200, 40, 500, 200, 6000, 5500, 5800, 100000)",
                  {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(id)});
        c.execute("INSERT INTO DistrictLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                  "PupilParticipationMealsForNeedy, TotalSalariesEmployeesPERS, SecondPrincipalADA) "
                  "VALUES (?, ?, ?, ?, 0, 1000, 500000, 1100)",
                  {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(id)});
    };
    lea(kCounty * 10000, 2, QStringLiteral("Bench County Office"));
    for (int d = 1; d <= districts; ++d) lea(kCounty * 10000 + d, 3, QStringLiteral("Bench District %1").arg(d, 4, 10, QLatin1Char('0')));
    t.commit();
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The worksheet tables of the steps, the district steps' first.
QStringList stepTables() {
    QStringList tables;
    for (const auto* steps : {&batch::DistrictSteps(), &batch::CountySteps()})
        for (const batch::BatchStep& s : *steps)
            if (s.table && !tables.contains(QString::fromLatin1(s.table))) tables << QString::fromLatin1(s.table);
    return tables;
}

// Every worksheet row the batches store, read by its key and written back
// whole, with the C API: the district steps' tables for each district, every
// step's table for the county office.
double plainReadsAndWrites(const QString& path, int districts) {
    const QStringList tables = stepTables();
    const int districtTables = static_cast<int>(batch::DistrictSteps().size());
    sqlite3* db = bench::openRawDatabase(path);
    struct Table { sqlite3_stmt* read = nullptr; sqlite3_stmt* write = nullptr; };
    std::vector<Table> prepared;
    for (const QString& table : tables) {
        Table t;
        const std::string name = table.toStdString();
        check(sqlite3_prepare_v2(db, ("SELECT * FROM " + name + " WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                                      "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND COUNTY_ID = ?").c_str(),
                                 -1, &t.read, nullptr),
              db, "prepare read");
        std::string columns, marks;
        for (int c = 0; c < sqlite3_column_count(t.read); ++c) {
            columns += std::string(c ? ", " : "") + "\"" + sqlite3_column_name(t.read, c) + "\"";
            marks += c ? ", ?" : "?";
        }
        check(sqlite3_prepare_v2(db, ("INSERT OR REPLACE INTO " + name + " (" + columns + ") VALUES (" + marks + ")").c_str(),
                                 -1, &t.write, nullptr),
              db, "prepare write");
        prepared.push_back(t);
    }
    const auto start = Clock::now();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    int rows = 0;
    for (int i = 0; i <= districts; ++i) {
        const int id = kCounty * 10000 + i;
        const int count = i == 0 ? static_cast<int>(prepared.size()) : std::min<int>(districtTables, prepared.size());
        for (int n = 0; n < count; ++n) {
            Table& t = prepared[n];
            sqlite3_bind_int(t.read, 1, kYear);
            sqlite3_bind_int(t.read, 2, kPeriod);
            sqlite3_bind_int(t.read, 3, id);
            sqlite3_bind_int(t.read, 4, kCounty);
            const int rc = sqlite3_step(t.read);
            check(rc, db, "read");
            if (rc == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(t.read); ++c)
                    sqlite3_bind_value(t.write, c + 1, sqlite3_column_value(t.read, c));
                check(sqlite3_step(t.write), db, "write");
                sqlite3_reset(t.write);
                ++rows;
            }
            sqlite3_reset(t.read);
        }
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    const double seconds = secondsSince(start);
    for (Table& t : prepared) {
        sqlite3_finalize(t.read);
        sqlite3_finalize(t.write);
    }
    sqlite3_close(db);
    std::printf("plain SQLite: %d worksheet rows read and written back\n", rows);
    return seconds;
}

// The worksheet rows the batches stored for the bench county: a step whose
// LEA has no rows to compute from stores none, so this is less than the steps run.
long storedRows(db::Connection& c) {
    const QStringList tables = stepTables();
    long rows = 0;
    for (const QString& table : tables)
        rows += c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?")
                             .arg(table),
                         {Variant(kCounty), Variant(kYear), Variant(kPeriod)})
                    .toLong();
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_bench_batch <program folder> [districts]\n");
        return 2;
    }
    const int districts = argc > 2 ? std::atoi(argv[2]) : 499;
    QTemporaryDir dir;
    QString db;
    try {
        db = bench::copyWorkingDatabase(QString::fromLocal8Bit(argv[1]) + "/Data/OVMLEA.db", dir.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    createGlobalParam();
    gParam().BasePath = dir.path();
    createGlobalAdoUtil();
    db::Connection& c = gAdoUtil().Conn();
    fillCounty(c, districts);

    const QString cs = gAdoUtil().ConnectionString;
    batch::RevenueLimitBatch run(c, {kCounty, 0, 2, kYear, kPeriod});
    auto calc = std::make_shared<srv::calculation::clsCalculate>();
    calc->setConnectionString(cs);
    run.setCalculator([calc](const QString& t, db::Recordset& rows,
                             const srv::ParamCollection* p) { return calc->Calculate(t, rows, p); },
                      [calc] { return calc->LastFailure(); });
    // Processor time beside the wall clock: on a shared machine the wall
    // clock also counts the time other programs held the processor.
    const std::clock_t cpuStart = std::clock();
    auto start = Clock::now();
    run.DistrictProcess();
    const double district = secondsSince(start);
    const QString districtLog = run.log();
    start = Clock::now();
    run.CountyProcess();
    const double county = secondsSince(start);
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // A run whose calculations failed stored less than it should: its time is no figure.
    for (const QString& log : {districtLog, run.log()}) {
        if (log.contains(QLatin1String("Calculations that failed"))) {
            std::fprintf(stderr, "calculations of the batch failed:\n%s\n", qPrintable(log));
            return 1;
        }
    }
    double plain = 0;
    try {
        plain = plainReadsAndWrites(db, districts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plain SQLite: %s\n", e.what());
        return 1;
    }
    std::printf("LEAs: %d (%d districts, 1 county office), worksheet rows stored: %ld\n", districts + 1, districts,
                storedRows(c));
    std::printf("district batch: %.3f s, county batch: %.3f s, processor time %.3f s\n", district, county, cpu);
    const std::string figure = "revenue-limit batches, " + std::to_string(districts + 1) + " LEAs";
    bench::ratioRow(figure.c_str(), district + county, "s", "plain SQLite, same rows, one transaction", plain, 1.5);
    destroyGlobalAdoUtil();
    destroyGlobalParam();
    return 0;
}
