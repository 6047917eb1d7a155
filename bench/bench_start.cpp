// Times the program's start until its logon window is shown, each start in a
// child process of its own (pd_bench_start_program) so that every start is
// cold in-process, on a copy of the program folder's Data, Import, Export and
// Help folders. The yardstick, in the same run and the same way:
// pd_bench_start_window, a minimal Qt Widgets program that shows one window.
// The children alternate, after one start of each that is not counted; the
// medians count. Both children get the same private settings and runtime
// folders (so that the single-instance lock and the settings are the run's
// own) and the platform of the caller (offscreen for the bench table).
//
// With "large <LEAs> <contacts>" it times instead the start on a copy whose
// working database holds that many more LEAs and contacts of the demo county
// (a large county), against the start on the demo's own copy, alternating in
// the same way: the logon window's contact list and every other step of the
// start at that size.
//
// Usage: pd_bench_start <program folder> [runs] [large <LEAs> <contacts>]
//   the program folder is the build's bin folder (the copy's source, and where
//   the server libraries are loaded from); runs defaults to 15.

#include "BenchCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& f : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(f.fileName());
        if (f.isDir()) {
            if (!copyFolder(f.filePath(), target)) return false;
        } else if (!QFile::copy(f.filePath(), target)) {
            return false;
        }
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

double childCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Start {
    double wall = 0, cpu = 0;
    std::vector<std::pair<QByteArray, double>> phases;   // as the child printed them
};

// One start of the child; wall < 0 when it failed.
Start startOnce(const QString& program, const QStringList& args, QProcessEnvironment env) {
    QProcess p;
    const double cpu0 = childCpuSeconds();
    const auto t0 = Clock::now();
    env.insert(QStringLiteral("PD_BENCH_T0"),
               QString::number(std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count()));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, 0, {}};
    }
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // The child's own lines, without the offscreen platform's notes on what
    // it cannot do.
    for (const QByteArray& line : p.readAllStandardError().split('\n'))
        if (!line.isEmpty() && !line.startsWith("This plugin does not support")) std::fprintf(stderr, "%s\n", line.constData());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {-1, 0, {}};
    Start s{wall, (childCpuSeconds() - cpu0) * 1000, {}};
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3 && f[0] == "@phase") s.phases.emplace_back(f[1], f[2].toDouble());
    }
    return s;
}

// A copy of the program folder's Data, Import, Export and Help folders.
bool copyProgramFolder(const QString& bin, const QString& folder) {
    for (const char* sub : {"Data", "Import", "Export", "Help"}) {
        if (!copyFolder(QDir(bin).filePath(sub), QDir(folder).filePath(sub))) {
            std::fprintf(stderr, "cannot copy %s of %s\n", sub, qPrintable(bin));
            return false;
        }
    }
    return true;
}

// Adds LEAs (districts of the demo county, in the demo's year) and contacts
// of that county (district users of those districts) to the copy's working
// database.
bool enlargeCounty(const QString& folder, int leas, int contacts) {
    try {
        pd::db::Connection c;
        pd::bench::openDatabase(c, QDir(folder).filePath(QStringLiteral("Data/OVMLEA.db")));
        const pd::Variant county = c.scalar(QStringLiteral("SELECT COUNTY_ID FROM OVM_LEAS GROUP BY COUNTY_ID ORDER BY COUNT(*) DESC"));
        const pd::Variant name = c.scalar(QStringLiteral("SELECT COUNTY_NAME FROM OVM_LEAS WHERE COUNTY_ID = ?"), {county});
        const pd::Variant year = c.scalar(QStringLiteral("SELECT MAX(FISCAL_YEAR) FROM OVM_LEAS"));
        pd::db::Transaction t(c);
        constexpr int kFirstDistrict = 700000;
        for (int i = 1; i <= leas; ++i)
            c.execute(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, COUNTY_NAME, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                     "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, CHARTER_ID, EXCEPTION_SD_SCH_2501, DISTRICT_TYPE) "
                                     "VALUES (?, ?, ?, ?, 0, ?, 3, 'OPEN', 'N', 0, 'UNIFIED')"),
                      {year, county, name, pd::Variant(kFirstDistrict + i),
                       pd::Variant(QStringLiteral("Bench District %1").arg(kFirstDistrict + i))});
        for (int i = 1; i <= contacts; ++i)
            c.execute(QStringLiteral("INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, "
                                     "FAX, EMAIL, FISCAL_YEAR) VALUES (?, 3, ?, ?, 0, '8005550100', '8005550101', "
                                     "'bench@example.org', ?)"),
                      {pd::Variant(QStringLiteral("Bench Contact %1").arg(i, 5, 10, QLatin1Char('0'))), county,
                       pd::Variant(kFirstDistrict + 1 + (i - 1) % std::max(leas, 1)), year});
        t.commit();
        c.close();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot enlarge the county: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "cannot enlarge the county\n");
    }
    return false;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The phases of a child's starts, in their order, each with the times of every
// counted start.
struct Phases {
    std::vector<std::pair<QByteArray, std::vector<double>>> byName;
    void add(const Start& s) {
        for (const auto& [name, ms] : s.phases) {
            auto it = std::find_if(byName.begin(), byName.end(), [&](const auto& p) { return p.first == name; });
            if (it == byName.end()) it = byName.insert(byName.end(), {name, {}});
            it->second.push_back(ms);
        }
    }
    // "main 30.1, application 35.0, ...": the median milliseconds since the
    // process was started at which each phase was reached.
    std::string text() const {
        std::string out;
        for (const auto& [name, times] : byName) {
            char part[64];
            std::snprintf(part, sizeof part, "%s%s %.1f", out.empty() ? "" : ", ", name.constData(), median(times));
            out += part;
        }
        return out;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_bench_start <program folder> [runs]\n");
        return 2;
    }
    const QString bin = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    const bool large = argc > 5 && std::strcmp(argv[3], "large") == 0;
    const int largeLeas = large ? std::max(0, std::atoi(argv[4])) : 0;
    const int largeContacts = large ? std::max(0, std::atoi(argv[5])) : 0;
    const QDir tools(QCoreApplication::applicationDirPath());
    const QString program = tools.filePath("pd_bench_start_program");
    const QString window = tools.filePath("pd_bench_start_window");

    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath("program");
    if (!copyProgramFolder(bin, folder)) return 1;
    const QString largeFolder = QDir(root.path()).filePath("large");
    if (large && (!copyProgramFolder(bin, largeFolder) || !enlargeCounty(largeFolder, largeLeas, largeContacts))) return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = QDir(root.path()).filePath(QString::fromLatin1(var).toLower());
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QString::fromLatin1(var), path);
    }

    const QStringList programArgs = {folder, bin};
    if (large) {
        std::vector<double> demo, big;
        Phases demoPhases, bigPhases;
        for (int run = 0; run <= runs; ++run) {
            const Start d = startOnce(program, programArgs, env);
            const Start b = startOnce(program, {largeFolder, bin}, env);
            if (d.wall < 0 || b.wall < 0) {
                std::fprintf(stderr, "the program did not show its logon window%s\n", d.wall < 0 ? "" : " at the large county");
                return 1;
            }
            if (run == 0) continue;
            demo.push_back(d.wall);
            big.push_back(b.wall);
            demoPhases.add(d);
            bigPhases.add(b);
        }
        std::printf("start to logon window, demo: median %.1f ms; with %d LEAs and %d contacts more: median %.1f ms\n",
                    median(demo), largeLeas, largeContacts, median(big));
        std::printf("reached at (median ms): demo: %s\n", demoPhases.text().c_str());
        std::printf("reached at (median ms): large county: %s\n", bigPhases.text().c_str());
        const std::string figure = "start to logon window at " + std::to_string(largeLeas) + " LEAs and " +
                                   std::to_string(largeContacts) + " contacts, median of " + std::to_string(runs);
        pd::bench::ratioRow(figure.c_str(), median(big), "ms", "the demo's start, same way", median(demo), 2.0);
        return 0;
    }
    std::vector<double> starts, windows, startCpu, windowCpu;
    Phases startPhases, windowPhases;
    for (int run = 0; run <= runs; ++run) {
        const Start s = startOnce(program, programArgs, env);
        const Start w = startOnce(window, {}, env);
        if (s.wall < 0 || w.wall < 0) {
            std::fprintf(stderr, "%s did not show its window\n", s.wall < 0 ? "the program" : "the yardstick");
            return 1;
        }
        if (run == 0) continue;   // the files are read into the cache
        starts.push_back(s.wall);
        windows.push_back(w.wall);
        startCpu.push_back(s.cpu);
        windowCpu.push_back(w.cpu);
        startPhases.add(s);
        windowPhases.add(w);
    }
    std::printf("start to logon window: median %.1f ms (best %.1f, processor %.1f ms) over %d runs\n", median(starts),
                *std::min_element(starts.begin(), starts.end()), median(startCpu), runs);
    std::printf("one window: median %.1f ms (best %.1f, processor %.1f ms)\n", median(windows),
                *std::min_element(windows.begin(), windows.end()), median(windowCpu));
    // main: the libraries loaded and their initializers run; application: the
    // application object made; checks: the start-up's checks done, the logon
    // window about to be made; window: made; painted: shown and painted.
    std::printf("reached at (median ms): program: %s\n", startPhases.text().c_str());
    std::printf("reached at (median ms): one window: %s\n", windowPhases.text().c_str());
    const std::string figure = "start to logon window shown, median of " + std::to_string(runs);
    pd::bench::ratioRow(figure.c_str(), median(starts), "ms", "minimal Qt Widgets window, same way", median(windows),
                        2.0);
    return 0;
}
