// Times the check the start runs on the working database before anything
// writes to it (checkWorkingDatabase: SQLite's check of the whole file, the
// log beside it, the schema's tables, columns, views and triggers), on a copy
// of the program folder's database, cold in the page cache of its connection
// each time. The yardstick, in the same run: opening the same file and
// reading its schema, as the start does anyway.
//
// Usage: pd_bench_db_check <working database> [runs]
//   the database is copied, never changed; runs defaults to 21 (medians count).

#include "BenchCommon.h"
#include "foundation/WorkingDatabaseCheck.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace pd;
using Clock = std::chrono::steady_clock;

namespace {

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_bench_db_check <working database> [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    try {
        QTemporaryDir folder;
        const QString path = bench::copyWorkingDatabase(QString::fromLocal8Bit(argv[1]), folder.path());
        const double open = medianMs(runs, [&] {
            db::Connection c;
            c.openFile(path);
            c.closeScratch();
        });
        const double check = medianMs(runs, [&] { checkWorkingDatabase(path); });
        std::printf("the check %.3f ms, the opening %.3f ms (medians of %d)\n", check, open, runs);
        bench::limitRow("working database check at the start", check, "ms", "opening it", open, 50);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pd_bench_db_check: %s\n", e.what());
        return 1;
    }
}
