// Times the district and county revenue-limit batches over a generated county
// of 500 LEAs, against plain SQLite doing the same reads and writes: through
// the C API, in one transaction, for every step of every LEA the LEA's rows of
// each table that step's worksheet reads (one prepared read per table), then
// its worksheet row read by its key and written back whole (the physical limit
// of a batch that reads what it computes from and stores what it computed).
// The tables each worksheet reads are those its calculation asks for: before
// the timed run, each step's worksheet is computed once for one district and
// the county office on a copy of the database, each stored on its own (so no
// read is answered from what an earlier one read), and every statement the
// calculation server runs meanwhile is noted with the tables it names.
//
// Usage: pd_bench_batch <program folder> [districts]
//   the program folder holds Data/OVMLEA.db; the database is copied, never
//   changed. districts defaults to 499 (with the county office, 500 LEAs); a
//   small number (2) makes a quick run that only shows the batch still runs.
//   The exit status is not 0 when a batch fails or any calculation of it.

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
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>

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
                  "JuvPYBaseRevLtADA, PYBaseRevLtADA12, PYBaseRevLtADA3, PYrevLt, PYBaseRevLtADA) "
                  "VALUES (?, ?, ?, ?, 0, 0.6, 1000, 250, 10, 900, 3, 0.1, 2, 1000, 10, 0, 0, 1200, 2500, 1200, 300, 400, "
                  "1200, 40, 500, 200, 6000, 5500, 5800, 100000, 5600)",
                  {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(id)});
        c.execute("INSERT INTO DistrictLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                  "PupilParticipationMealsForNeedy, TotalSalariesEmployeesPERS, SecondPrincipalADA, "
                  "PriorYearADANonCharterSchlool, AdjustmentsOfADANecessarySmallSchool, CountyOfficeNPSLCIExt, "
                  "ADAAdjustment, AverageDailyAttendanceADA, SecondPrincipalCountyOfficeSpecialEd, CountyOfficeSplClass, "
                  "SecondPrincipalCountyOfficeSchool, CountyOfficeNPSLCI) "
                  "VALUES (?, ?, ?, ?, 0, 1000, 500000, 1100, 1000, 0, 0, 0, 0, 0, 0, 0, 0)",
                  {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(id)});
    };
    lea(kCounty * 10000, 2, QStringLiteral("Bench County Office"));
    // The county office's attendance form, its boxes left empty.
    c.execute("INSERT INTO AttCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES (?, ?, ?, ?, 0)",
              {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(kCounty * 10000)});
    for (int d = 1; d <= districts; ++d) lea(kCounty * 10000 + d, 3, QStringLiteral("Bench District %1").arg(d, 4, 10, QLatin1Char('0')));
    t.commit();
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The tables each worksheet's calculation read, by worksheet (upper case).
struct WorksheetReads {
    std::string computing;   // the worksheet being computed, empty between them
    sqlite3* batch = nullptr;   // the batch's own connection, whose statements are not the calculation's
    std::map<std::string, std::set<std::string>> tables;
};

WorksheetReads& worksheetReads() {
    static WorksheetReads reads;
    return reads;
}

std::string upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Notes the tables a statement names after FROM or JOIN against the worksheet
// being computed.
int noteStatement(unsigned, void*, void* statement, void*) {
    WorksheetReads& reads = worksheetReads();
    if (reads.computing.empty() || sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)) == reads.batch) return 0;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (!sql) return 0;
    static const std::regex named(R"(\b(?:FROM|JOIN)\s+["\[]?([A-Za-z_][A-Za-z0-9_]*))", std::regex::icase);
    const std::string text(sql);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it) {
        const std::string table = upper((*it)[1].str());
        if (table.rfind("PRAGMA_", 0) != 0 && table.rfind("SQLITE_", 0) != 0) reads.tables[reads.computing].insert(table);
    }
    return 0;
}

// Installed on every connection opened from now on (the calculation server's).
int noteStatements(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, noteStatement, nullptr);
    return SQLITE_OK;
}

// Computes each step's worksheet once for the first district (the district
// steps) and the county office (every step) on a copy of the database, with
// the statements of the calculation noted by worksheet. A step whose presence
// table has no rows of the LEA is left out, as the batch leaves it out.
void learnWorksheetReads(db::Connection& c, const QString& path, const QString& copyPath,
                         const std::shared_ptr<srv::calculation::clsCalculate>& calc) {
    c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile::remove(copyPath);
    if (!QFile::copy(path, copyPath)) throw std::runtime_error("cannot copy the database");
    db::Connection learn;
    bench::openDatabase(learn, copyPath);
    worksheetReads().batch = learn.handle();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(noteStatements));
    calc->setConnectionString(db::connectionStringFor(copyPath));
    batch::RevenueLimitBatch once(learn, {kCounty, 0, 2, kYear, kPeriod});
    once.setCalculator(
        [calc](const QString& t, db::Recordset& rows, const srv::ParamCollection* p) {
            worksheetReads().computing = upper(t.toStdString());
            const bool computed = calc->Calculate(t, rows, p);
            worksheetReads().computing.clear();
            return computed;
        },
        [calc] { return calc->LastFailure(); });
    for (const auto& [steps, id] : {std::pair{&batch::DistrictSteps(), kCounty * 10000 + 1},
                                    std::pair{&batch::CountySteps(), kCounty * 10000}}) {
        for (const batch::BatchStep& step : *steps) {
            if (!step.table) continue;
            if (step.presenceTable &&
                learn.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                            "FISCAL_YEAR = ? AND PERIOD_ID = ?")
                                 .arg(QLatin1String(step.presenceTable)),
                             {Variant(kCounty), Variant(id), Variant(kYear), Variant(kPeriod)})
                        .toLong() == 0)
                continue;
            if (once.Base_Revenue(QString::fromLatin1(step.table), id, step.formNo, 2) !=
                batch::RevenueLimitBatch::WorksheetResult::Computed)
                throw std::runtime_error(std::string(step.table) + ": " + once.lastFailure().toStdString());
        }
        // The county worksheets read what the district batch stores for every
        // district, as they do after the program's district batch.
        if (steps == &batch::DistrictSteps() &&
            (once.DistrictProcess() != batch::RevenueLimitBatch::Outcome::Completed ||
             once.log().contains(QLatin1String("Calculations that failed"))))
            throw std::runtime_error("the district batch failed:\n" + once.log().toStdString());
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(noteStatements));
    worksheetReads().batch = nullptr;
}

// The worksheet tables of the steps, the district steps' first.
QStringList stepTables() {
    QStringList tables;
    for (const auto* steps : {&batch::DistrictSteps(), &batch::CountySteps()})
        for (const batch::BatchStep& s : *steps)
            if (s.table && !tables.contains(QString::fromLatin1(s.table))) tables << QString::fromLatin1(s.table);
    return tables;
}

// For every step of every LEA (the district steps' for each district, every
// step's for the county office), the LEA's rows of the tables the step's
// worksheet read, then its worksheet row read by its key and written back
// whole, with the C API in one transaction.
double plainReadsAndWrites(const QString& path, int districts) {
    const QStringList tables = stepTables();
    const int districtTables = static_cast<int>(batch::DistrictSteps().size());
    sqlite3* db = bench::openRawDatabase(path);
    // The LEA's rows of a table: by the key columns the table has (a table of
    // the year only, as the state parameters, gives the year's rows).
    std::map<std::string, sqlite3_stmt*> sourceReads;
    const auto sourceRead = [&](const std::string& table) {
        auto it = sourceReads.find(table);
        if (it != sourceReads.end()) return it->second;
        std::set<std::string> columns;
        sqlite3_stmt* info = nullptr;
        check(sqlite3_prepare_v2(db, ("SELECT upper(name) FROM pragma_table_info('" + table + "')").c_str(), -1, &info,
                                 nullptr),
              db, "prepare columns");
        while (sqlite3_step(info) == SQLITE_ROW) columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
        std::string where;
        for (const char* key : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID"}) {
            const int number = key[0] == 'F' ? 1 : key[0] == 'P' ? 2 : key[0] == 'C' ? 3 : 4;
            if (columns.count(key)) where += std::string(where.empty() ? " WHERE " : " AND ") + key + " = ?" + std::to_string(number);
        }
        sqlite3_stmt* read = nullptr;
        if (!columns.empty())
            check(sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"" + where).c_str(), -1, &read, nullptr), db,
                  "prepare source read");
        return sourceReads[table] = read;
    };
    struct Table { std::vector<sqlite3_stmt*> sources; sqlite3_stmt* read = nullptr; sqlite3_stmt* write = nullptr; };
    std::vector<Table> prepared;
    long sourceTables = 0;
    for (const QString& table : tables) {
        Table t;
        const std::string name = table.toStdString();
        for (const std::string& source : worksheetReads().tables[upper(name)])
            if (sqlite3_stmt* read = sourceRead(source)) t.sources.push_back(read), ++sourceTables;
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
    long sourceRows = 0;
    for (int i = 0; i <= districts; ++i) {
        const int id = kCounty * 10000 + i;
        const int count = i == 0 ? static_cast<int>(prepared.size()) : std::min<int>(districtTables, prepared.size());
        for (int n = 0; n < count; ++n) {
            Table& t = prepared[n];
            for (sqlite3_stmt* source : t.sources) {
                const int parameters = sqlite3_bind_parameter_count(source);
                const int keys[] = {kYear, kPeriod, kCounty, id};
                for (int p = 1; p <= parameters; ++p) sqlite3_bind_int(source, p, keys[p - 1]);
                int rc;
                while ((rc = sqlite3_step(source)) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(source); ++c) (void)sqlite3_column_type(source, c);
                    ++sourceRows;
                }
                check(rc, db, "source read");
                sqlite3_reset(source);
            }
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
    for (auto& [table, read] : sourceReads) sqlite3_finalize(read);
    sqlite3_close(db);
    std::printf("plain SQLite: %ld rows read from the tables the worksheets read (%ld tables over the steps), %d "
                "worksheet rows read and written back\n",
                sourceRows, sourceTables, rows);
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
    if (districts < 1) {
        std::fprintf(stderr, "districts must be a whole number of at least 1, not \"%s\"\n", argv[2]);
        return 2;
    }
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
    auto calc = std::make_shared<srv::calculation::clsCalculate>();
    try {
        learnWorksheetReads(c, db, dir.filePath("learn.db"), calc);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "learning what the worksheets read: %s\n", e.what());
        return 1;
    }
    for (const auto& [worksheet, tables] : worksheetReads().tables) {
        std::string names;
        for (const std::string& t : tables) names += " " + t;
        std::printf("%s reads%s\n", worksheet.c_str(), names.c_str());
    }
    batch::RevenueLimitBatch run(c, {kCounty, 0, 2, kYear, kPeriod});
    calc->setConnectionString(cs);
    run.setCalculator([calc](const QString& t, db::Recordset& rows,
                             const srv::ParamCollection* p) { return calc->Calculate(t, rows, p); },
                      [calc] { return calc->LastFailure(); });
    // Processor time beside the wall clock: on a shared machine the wall
    // clock also counts the time other programs held the processor.
    const std::clock_t cpuStart = std::clock();
    auto start = Clock::now();
    const auto districtOutcome = run.DistrictProcess();
    const double district = secondsSince(start);
    const QString districtLog = run.log();
    start = Clock::now();
    const auto countyOutcome = run.CountyProcess();
    const double county = secondsSince(start);
    if (districtOutcome != batch::RevenueLimitBatch::Outcome::Completed ||
        countyOutcome != batch::RevenueLimitBatch::Outcome::Completed) {
        std::fprintf(stderr, "the batch did not complete:\n%s\n%s\n", qPrintable(districtLog), qPrintable(run.log()));
        return 1;
    }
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
    bench::ratioRow(figure.c_str(), district + county, "s",
                    "plain SQLite, one transaction: the rows each worksheet reads, its row read and written back",
                    plain, 1.5);
    destroyGlobalAdoUtil();
    destroyGlobalParam();
    return 0;
}
