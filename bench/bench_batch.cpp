// Times the district and county revenue-limit batches over a generated county
// of 500 LEAs, against the same number of plain SQLite reads and writes of the
// worksheet rows (the physical limit of a batch that reads and stores them).
//
// Usage: pd_bench_batch <program folder> [districts]
//   the program folder holds Data/OVMLEA.db; the database is copied, never
//   changed. districts defaults to 499 (with the county office, 500 LEAs).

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
#include <ctime>
#include <cstdio>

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
                  "GATE_PYP2ADA_District, GATE_PYP2ADA_Charter, ADAResCHD, ADANResCHD) "
                  "VALUES (?, ?, ?, ?, 0, 0.6, 1000, 250, 10, 900, 3, 0.1, 2, 1000, 10, 0, 0)",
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

// The same number of keyed reads and whole-row writes of the worksheet tables.
double plainReadsAndWrites(db::Connection& c, int leas) {
    QStringList tables;
    for (const auto* steps : {&batch::DistrictSteps(), &batch::CountySteps()})
        for (const batch::BatchStep& s : *steps)
            if (s.table) tables << QString::fromLatin1(s.table);
    const auto start = Clock::now();
    for (int i = 0; i <= leas; ++i) {
        const int id = kCounty * 10000 + i;
        for (const QString& table : tables.mid(0, i == 0 ? tables.size() : 12)) {
            db::Transaction t(c);
            c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                                    "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND COUNTY_ID = ?").arg(table),
                     {Variant(kYear), Variant(kPeriod), Variant(id), Variant(kCounty)});
            c.execute(QStringLiteral("INSERT OR REPLACE INTO %1 (FISCAL_YEAR, PERIOD_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                     "COUNTY_ID, CERT_KEY) VALUES (?, ?, ?, 0, ?, 1)").arg(table),
                      {Variant(kYear), Variant(kPeriod), Variant(id), Variant(kCounty)});
            t.commit();
        }
    }
    return secondsSince(start);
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
    QDir().mkpath(dir.path() + "/Data");
    const QString db = dir.path() + "/Data/OVMLEA.db";
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]) + "/Data/OVMLEA.db", db)) {
        std::fprintf(stderr, "cannot copy the working database\n");
        return 1;
    }
    createGlobalParam();
    gParam().BasePath = dir.path();
    createGlobalAdoUtil();
    db::Connection& c = gAdoUtil().Conn();
    fillCounty(c, districts);

    const QString cs = gAdoUtil().ConnectionString;
    batch::RevenueLimitBatch run(c, {kCounty, 0, 2, kYear, kPeriod});
    run.setCalculator([cs](const QString& t, db::Recordset& rows, const srv::ParamCollection* p) {
        srv::calculation::clsCalculate calc;
        calc.setConnectionString(cs);
        return calc.Calculate(t, rows, p);
    });
    // Processor time beside the wall clock: on a shared machine the wall
    // clock also counts the time other programs held the processor.
    const std::clock_t cpuStart = std::clock();
    auto start = Clock::now();
    run.DistrictProcess();
    const double district = secondsSince(start);
    start = Clock::now();
    run.CountyProcess();
    const double county = secondsSince(start);
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double plain = plainReadsAndWrites(c, districts);
    std::printf("LEAs: %d (%d districts, 1 county office), worksheets: %d\n", districts + 1, districts,
                districts * 12 + 8);
    std::printf("district batch: %.3f s\ncounty batch:   %.3f s\nbatches total:  %.3f s (goal: under 1 s), "
                "processor time %.3f s\n",
                district, county, district + county, cpu);
    std::printf("plain SQLite reads and writes of the same rows: %.3f s\n", plain);
    destroyGlobalAdoUtil();
    destroyGlobalParam();
    return 0;
}
