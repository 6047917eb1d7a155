// A logout or a system shutdown sends the running program SIGTERM, a closed
// terminal SIGHUP. Sent to the real program (the built executable, on an X
// display of the test's own) at each state a person can leave it in, the
// signal ends it within seconds with status 0, asks nothing, and leaves the
// working database whole in its one file with every committed save in it:
// an operation under way finishes first, typing not yet saved is not saved.
//
// The program is driven by a library loaded into it (ShutdownDriver.cpp),
// which says on its output when the state is reached. The display has a
// window manager (openbox), as a person's has: modal windows wait as they
// wait there.

#include "TestSupport.h"
#include "XvfbDisplay.h"

#include "foundation/DatabaseBusy.h"
#include "foundation/clsTableCols.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

using namespace pd;

namespace {

constexpr int kCounty = 99;
constexpr int kFirstDistrict = 900000;

// Every row of a table, as text, in a fixed order.
QStringList rowsOf(db::Connection& c, const QString& table, const QString& where = QStringLiteral("1")) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where, c);
    QStringList out = test::rowsAsText(rs);
    out.sort();
    return out;
}

// What one run of the program showed and how it ended.
struct Ending {
    bool ready = false;
    bool ended = false;
    int exitCode = -1;
    bool crashed = false;
    QStringList before;   // its output lines up to the signal (or the road that arrived last)
    QStringList after;    // and after it
    qint64 endedAfterMs = -1;   // from the signal (or the road that arrived last) to the program's end
    qint64 endedAfterWorkMs = -1;   // from the work's last turn that the driver saw to the end
    std::chrono::steady_clock::time_point endedAt{};   // when the test saw the program end
    QString all() const { return (before + QStringList{QStringLiteral("---- signal ----")} + after).join('\n'); }
};

class ShutdownProgramTest : public ::testing::Test {
protected:
    // The desktop is shared by the suite's cases; a case that finds none up
    // (it could not start, or it ended) starts it again, and each case it
    // fails names the reason.
    static void TearDownTestSuite() { s_display.end(); }
    void SetUp() override {
        QString why;
        for (const char* tool : {"Xvfb", "openbox", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) why = QStringLiteral("no ") + tool;
        if (why.isEmpty()) why = s_display.up(QStringLiteral("1280x1024"));
        if (!why.isEmpty()) {
            if (test::inCI()) FAIL() << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
        root = dir.path() + QStringLiteral("/program");
        test::layOutProgramFolderFromCopy(root);
        const QString bin = test::builtLibraryDir();
        ASSERT_TRUE(QFile::copy(bin + QStringLiteral("/PellucineDesk"), root + QStringLiteral("/PellucineDesk")));
        QFile(root + QStringLiteral("/PellucineDesk")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString& lib : QDir(bin).entryList({QStringLiteral("lib*2002_P*.so")}, QDir::Files))
            ASSERT_TRUE(QFile::link(bin + QLatin1Char('/') + lib, root + QLatin1Char('/') + lib));
        // The values every installation starts with (the certified file's password).
        QFile::remove(root + QStringLiteral("/Data/Installation.ini"));
        ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("/db/Installation.ini"), root + QStringLiteral("/Data/Installation.ini")));
        database = root + QStringLiteral("/Data/OVMLEA.db");
        // A save committed before the run.
        db::Connection c;
        c.open(test::connectionStringFor(database));
        c.execute(QStringLiteral("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, SELECTED) VALUES (990, 'SAVED', 'No')"));
        c.close();
    }

    // Districts of the county office's county, each with its district
    // attendance row when withRows; the ASCII file of those rows when file
    // is given.
    int addDistricts(int count, bool withRows, const QString& file = QString()) {
        db::Connection c;
        c.open(test::connectionStringFor(database));
        const QStringList columns = clsTableCols::columnsOn(c, QStringLiteral("ATT_SD"));
        db::Transaction t(c);
        QFile out(file);
        if (!file.isEmpty()) {
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("ATT_SD," + columns.join(QLatin1Char(',')).toLatin1() + "\r\n");
        }
        const QString lea = QStringLiteral(
            "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, LEA_TYPE, "
            "STAT_TYPE, CHARTER_ID, EXCEPTION_SD_SCH_2501, DISTRICT_TYPE) VALUES (2002, ?, ?, 0, ?, 3, 'OPEN', 'N', 0, 'UNIFIED')");
        for (int r = 1; r <= count; ++r) {
            const int district = kFirstDistrict + r;
            c.execute(lea, {Variant(kCounty), Variant(district), Variant(QStringLiteral("Zz District %1").arg(district))});
            QStringList names, marks;
            db::Params values;
            QByteArray line = "ATT_SD";
            for (const QString& col : columns) {
                QByteArray v;
                if (col == QLatin1String("FISCAL_YEAR")) v = "2002";
                else if (col == QLatin1String("PERIOD_ID")) v = "1";
                else if (col == QLatin1String("COUNTY_ID")) v = QByteArray::number(kCounty);
                else if (col == QLatin1String("SCHOOL_DISTRICT_ID")) v = QByteArray::number(district);
                else if (col == QLatin1String("SCHOOL_ID")) v = "0";
                else if (col == QLatin1String("CERT_KEY")) {
                    line += ',';   // made by the import
                    continue;
                }
                else if (col == QLatin1String("FundingModel")) v = QByteArray::number(r % 2);
                else v = QByteArray::number(r % 997);
                line += ',' + v;
                names << col;
                marks << QStringLiteral("?");
                values.push_back(Variant(QString::fromLatin1(v)));
            }
            if (out.isOpen()) out.write(line + "\r\n");
            if (withRows)
                c.execute(QStringLiteral("INSERT INTO ATT_SD (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
        }
        t.commit();
        c.close();
        return count;
    }

    // Starts the program at the state, sends the signal once the driver says
    // it is there, and waits for the end.
    // atState, when given, sees the running program (its process id) once
    // the state is reached, before the signal.
    // road, when given, is the person's road out that the driver takes at the
    // state ("close": the window manager's close; "exit": File > Exit;
    // "logout": File > Logout) in place of the signal; signal 0 sends none.
    // The members arriving and cues tell what comes after.
    Ending runTo(const QString& state, int signal = SIGTERM, const QString& file = QString(),
                 const std::function<void(qint64)>& atState = {}, const QString& road = QString()) {
        Ending r;
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XAUTHORITY", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("DISPLAY"), s_display->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PD_SHUTDOWN_DRIVER));
        // The sanitizer runtime of a sanitized build is not the first library
        // with the driver in front of it; leaks are not what this test reads.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0:detect_leaks=0"));
        env.insert(QStringLiteral("PD_SHUTDOWN_STATE"), state);
        env.insert(QStringLiteral("PD_SHUTDOWN_FILE"), file);
        env.insert(QStringLiteral("PD_SHUTDOWN_ROAD"), road);
        env.insert(QStringLiteral("PD_SHUTDOWN_DIALOG"), dialog);
        env.insert(QStringLiteral("PD_SHUTDOWN_THEN"), arriving);
        // The program's settings, lock and socket in the test's folder.
        for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = dir.path() + QStringLiteral("/") + QString::fromLatin1(var);
            QDir().mkpath(folder);
            QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(QString::fromLatin1(var), folder);
        }
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        test::inItsOwnGroup(p);
        p.start(root + QStringLiteral("/PellucineDesk"), QStringList());
        if (!p.waitForStarted(10000)) return r;
        const qint64 pid = p.processId();
        QDeadlineTimer readyBy(120000);
        while (!r.ready && !readyBy.hasExpired() && p.state() != QProcess::NotRunning) {
            if (!p.canReadLine()) p.waitForReadyRead(1000);
            while (p.canReadLine()) {
                const QString line = QString::fromLocal8Bit(p.readLine()).trimmed();
                r.before << line;
                if (line == QStringLiteral("READY ") + state) r.ready = true;
                // A box that the state does not bring up waits for nobody.
                if (line.startsWith(QLatin1String("BOX ")) && state != QLatin1String("question")) readyBy.setRemainingTime(0);
            }
        }
        // A program that never reached the state and still runs: what each of
        // its threads is doing, and each of the processes it started, goes
        // into the failure's lines.
        if (!r.ready && p.state() == QProcess::Running)
            r.before << QStringLiteral("---- the program's threads, the state not reached ----") << test::threadStacks(pid);
        if (r.ready && atState) atState(p.processId());
        if (r.ready && !cuedRoad.isEmpty()) p.write("ROAD " + cuedRoad.toLatin1() + "\n");
        if (r.ready && !cuedInput.isEmpty()) p.write(cuedInput.toLatin1() + "\n");
        qint64 arrivedAt = -1, lastTurnAt = -1;
        if (r.ready && road.isEmpty() && signal != 0) {
            ::kill(static_cast<pid_t>(p.processId()), signal);
            arrivedAt = clock.elapsed();
        }
        // The lines the program says from here, each read as it comes: the
        // cues act on theirs, in order.
        size_t cue = 0;
        const auto readLines = [&] {
            while (p.canReadLine()) {
                const QString line = QString::fromLocal8Bit(p.readLine()).trimmed();
                r.after << line;
                if (line == QLatin1String("BUSY")) lastTurnAt = clock.elapsed();
                bool arrived = line.startsWith(QLatin1String("ARRIVES "));
                if (cue < cues.size() && line.startsWith(cues[cue].when)) {
                    const Cue& c = cues[cue++];
                    c.act(p);
                    arrived = arrived || c.arrival;
                }
                if (!arrived) continue;
                arrivedAt = clock.elapsed();
                r.before << r.after;   // what came before the road that arrived
                r.after.clear();
            }
        };
        QDeadlineTimer endBy(r.ready ? 60000 : 1000);
        while (r.ready && p.state() != QProcess::NotRunning && !endBy.hasExpired()) {
            readLines();
            p.waitForReadyRead(200);
        }
        r.ended = p.state() == QProcess::NotRunning || p.waitForFinished(static_cast<int>(std::max<qint64>(endBy.remainingTime(), 0)));
        const qint64 endedAt = clock.elapsed();
        if (r.ended) r.endedAt = std::chrono::steady_clock::now();
        if (r.ended && arrivedAt >= 0) r.endedAfterMs = endedAt - arrivedAt;
        if (r.ended && lastTurnAt >= 0) r.endedAfterWorkMs = endedAt - lastTurnAt;
        if (!r.ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        test::endItsGroup(pid);   // what it started ends with it
        readLines();
        r.crashed = p.exitStatus() == QProcess::CrashExit;
        r.exitCode = p.exitCode();
        return r;
    }

    // How the run ended, and what the database file alone holds.
    // nobodyThere: a signal ended it, so no box may have asked after it.
    void expectCleanEnd(const Ending& r, bool nobodyThere = true) {
        ASSERT_TRUE(r.ready) << "the state was not reached:\n" << r.all().toStdString();
        EXPECT_TRUE(r.ended) << "still running a minute after the signal:\n" << r.all().toStdString();
        EXPECT_FALSE(r.crashed) << r.all().toStdString();
        EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
        if (nobodyThere) {
            for (const QString& line : r.after)
                EXPECT_FALSE(line.startsWith(QLatin1String("BOX "))) << "a box asked after the signal: " << line.toStdString();
        }
        for (const QString& line : r.before + r.after)
            EXPECT_FALSE(line.startsWith(QLatin1String("UNCOUNTED"))) << "events ran in work uncounted:\n" << r.all().toStdString();
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal"))) << "the log was left beside the database";
        // The database file alone, as a copy of it would be.
        const QString alone = dir.path() + QStringLiteral("/alone.db");
        QFile::remove(alone);
        ASSERT_TRUE(QFile::copy(database, alone));
        db::Connection c;
        c.open(test::connectionStringFor(alone));
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE FORM_NO = 990")).toLong(), 1);
        c.close();
    }

    // The program ended within two seconds of what let it go on: the other
    // program's letting go of the lock where the work was written, the
    // signal where the work gave up its wait.
    static void expectEndedInTime(const Ending& r, bool written, std::chrono::steady_clock::time_point letGo) {
        if (written) {
            ASSERT_NE(letGo, std::chrono::steady_clock::time_point{}) << "the lock was never let go";
            const long long after = std::chrono::duration_cast<std::chrono::milliseconds>(r.endedAt - letGo).count();
            EXPECT_LT(after, 2000) << "the program ended " << after << " ms after the other program let go:\n"
                                   << r.all().toStdString();
            std::printf("ended %lld ms after the lock went (%lld ms after the signal)\n", after,
                        static_cast<long long>(r.endedAfterMs));
        } else {
            EXPECT_LT(r.endedAfterMs, 2000) << "the program ended " << r.endedAfterMs << " ms after the signal:\n"
                                            << r.all().toStdString();
            std::printf("ended %lld ms after the signal\n", static_cast<long long>(r.endedAfterMs));
        }
    }

    std::unique_ptr<db::Connection> aloneDatabase() {
        auto c = std::make_unique<db::Connection>();
        c->open(test::connectionStringFor(dir.path() + QStringLiteral("/alone.db")));
        return c;
    }

    test::TempDir dir;
    QString root;
    QString database;
    QString dialog;   // the window the state "dialog" opens
    QString arriving;   // the road the driver takes once the end waits (PD_SHUTDOWN_THEN)
    QString cuedRoad;   // the person's road out, taken once atState has run
    QString cuedInput;   // a line for the driver, written once atState has run
    // What the test does once the program says a line that starts so; an
    // arrival is the road the end's time is counted from.
    struct Cue {
        QString when;
        std::function<void(QProcess&)> act;
        bool arrival = false;
    };
    std::vector<Cue> cues;
    static inline test::SharedDesktop s_display;
};

// The waiting states: nothing under way, a window or box waits for a person.
TEST_F(ShutdownProgramTest, EndsAtOnceFromEveryWaitingStateAndSavesNoTyping) {
    struct Case {
        const char* state;
        int signal;
    };
    const Case cases[] = {
        {"logon", SIGTERM},      {"idle", SIGTERM},       {"idle", SIGHUP},
        {"form", SIGTERM},       {"form-typed", SIGHUP},  {"question", SIGTERM},
    };
    QStringList attendance;
    {
        db::Connection c;
        c.open(test::connectionStringFor(database));
        attendance = rowsOf(c, QStringLiteral("ATT_SD"));
        c.close();
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.state) + (k.signal == SIGTERM ? " SIGTERM" : " SIGHUP"));
        const Ending r = runTo(QString::fromLatin1(k.state), k.signal);
        ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
        // The value typed into the form is not saved; nothing else changed.
        EXPECT_EQ(rowsOf(*aloneDatabase(), QStringLiteral("ATT_SD")), attendance);
    }
}

// A press of Logon queued when the signal comes (the driver sends it in the
// turn that queues the press): the program ends cleanly, and nothing uses
// the logon window after the end has let it go.
TEST_F(ShutdownProgramTest, ASignalWithAPressOfLogonQueuedEndsTheProgram) {
    const Ending r = runTo(QStringLiteral("logon-pressed"), 0);
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
}

// The files the running program has mapped (its libraries), by name.
QStringList mappedFiles(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0) continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(slash))).fileName();
        if (!out.contains(name)) out << name;
    }
    return out;
}

// The logon window waits for nobody's upload: the transfer library (and the
// thirty libraries it brings) is loaded by the first upload, not at start.
TEST_F(ShutdownProgramTest, TheLogonWindowShowsWithoutTheTransferLibrary) {
    QStringList mapped;
    const Ending r = runTo(QStringLiteral("logon"), SIGTERM, QString(), [&](qint64 pid) { mapped = mappedFiles(pid); });
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
    ASSERT_TRUE(mapped.contains(QStringLiteral("libpd_session.so"))) << mapped.join(' ').toStdString();
    EXPECT_TRUE(mapped.filter(QRegularExpression(QStringLiteral("^libcurl"))).isEmpty()) << mapped.join(' ').toStdString();
}

// At the start-up box naming an interrupted export, the signal ends the
// program: no logon window opens.
TEST_F(ShutdownProgramTest, EndsAtTheStartUpBoxWithoutTheLogon) {
    const QString exportFolder = root + QStringLiteral("/Export");
    const QString sealing = QStringLiteral(".sealing-20021216151800-V2_05_2002_1_99_99201_Dec_16_2002_15_18_00");
    {
        QFile f(exportFolder + QLatin1Char('/') + sealing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("content");
        QFile runs(exportFolder + QStringLiteral("/.certified-exports"));
        ASSERT_TRUE(runs.open(QIODevice::WriteOnly));
        runs.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        runs.write("export\t" + sealing.toLatin1() + "\n");
    }
    const Ending r = runTo(QStringLiteral("startup-box"));
    expectCleanEnd(r);
    EXPECT_TRUE(r.before.join('\n').contains(QLatin1String("UP The certified export"))) << r.all().toStdString();
    EXPECT_FALSE(r.after.contains(QStringLiteral("LOGON"))) << "the logon window opened after the signal";
}

// The long operations: the signal comes while the operation runs; it runs on
// to its end, its rows all committed, and then the program ends.
TEST_F(ShutdownProgramTest, AnOperationUnderWayFinishesBeforeTheProgramEnds) {
    const int districts = 6000;
    QString sealed;   // the certified export's file
    {
        SCOPED_TRACE("ASCII import");
        const QString file = root + QStringLiteral("/Import/attendance.txt");
        addDistricts(districts, false, file);
        const Ending r = runTo(QStringLiteral("ascii-import"), SIGTERM, file);
        ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
        EXPECT_GT(r.after.count(QStringLiteral("BUSY")), 0) << "the import had ended before the signal:\n" << r.all().toStdString();
        EXPECT_EQ(aloneDatabase()->scalar(QStringLiteral("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > ?"),
                                          {Variant(kFirstDistrict)}).toLong(),
                  districts);
    }
    {
        SCOPED_TRACE("ASCII export");
        const QString file = root + QStringLiteral("/Export/attendance.txt");
        const Ending r = runTo(QStringLiteral("ascii-export"), SIGHUP, file);
        ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
        EXPECT_GT(r.after.count(QStringLiteral("BUSY")), 0) << "the export had ended before the signal:\n" << r.all().toStdString();
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << "no export file:\n" << r.all().toStdString();
        EXPECT_GT(out.readAll().count("\n"), districts);
    }
    {
        SCOPED_TRACE("certified export");
        {
            // The imported forms checked without errors, as Check/Save leaves them.
            db::Connection c;
            c.open(test::connectionStringFor(database));
            c.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_EDIT_CHECK_DATE = "
                                     "datetime(LAST_MODIFIED_DATE, '+1 minute') WHERE SCHOOL_DISTRICT_ID > ?"),
                      {Variant(kFirstDistrict)});
            c.close();
        }
        const Ending r = runTo(QStringLiteral("certified-export"), SIGTERM);
        ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
        EXPECT_GT(r.after.count(QStringLiteral("BUSY")), 0) << "the export had ended before the signal:\n" << r.all().toStdString();
        // The sealed file in place, nothing of the run left over, and the
        // export recorded.
        const QStringList files = QDir(root + QStringLiteral("/Export"))
                                      .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_FALSE(files.filter(QRegularExpression(QStringLiteral("^V"))).isEmpty())
            << files.join(' ').toStdString() << "\n" << r.all().toStdString();
        EXPECT_TRUE(files.filter(QRegularExpression(QStringLiteral("^\\.(sealing|export)-"))).isEmpty())
            << files.join(' ').toStdString();
        EXPECT_GT(aloneDatabase()->scalar(QStringLiteral("SELECT COUNT(*) FROM EXPORT_FILE_INFO")).toLong(), 0);
        sealed = QDir(root + QStringLiteral("/Export")).filePath(files.filter(QRegularExpression(QStringLiteral("^V"))).value(0));
    }
    {
        SCOPED_TRACE("certified import");
        const Ending r = runTo(QStringLiteral("certified-import"), SIGHUP, sealed);
        ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
        EXPECT_GT(r.after.count(QStringLiteral("BUSY")), 0) << "the import had ended before the signal:\n" << r.all().toStdString();
        // The import ran to its end (a form it skips is skipped whole), or
        // its overwrite question, which nobody answered, abandoned it whole.
        const bool completed = r.after.join('\n').contains(QLatin1String("Import Operation Completed."));
        const long imported = aloneDatabase()
                                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID > ? "
                                                          "AND LAST_IMPORT_DATE IS NOT NULL"),
                                           {Variant(kFirstDistrict)})
                                  .toLong();
        EXPECT_TRUE(imported == 0 || imported == districts) << imported << " of " << districts << " districts imported";
        if (!completed) {
            EXPECT_EQ(imported, 0) << "the import did not end, yet wrote:\n" << r.all().toStdString();
        }
    }
}

// Every road out of the session goes through one door, at each state the
// main window takes it in: nothing ends under an operation. The window
// manager's close of the main window and File > Exit during an export wait
// for it, say so in the main window, and then end the program as File > Exit
// does; a signal does the same with nobody there. (While a modal window is up
// the main window takes no close and no menu command: those states are the
// signals' alone, above.)
TEST_F(ShutdownProgramTest, EveryRoadOutWaitsForTheOperationAndThenEndsAsExit) {
    const int districts = 3000;
    struct Road {
        const char* name;   // the driver's road, empty for a signal
        int signal;
    };
    const Road roads[] = {{"close", 0}, {"exit", 0}, {"", SIGTERM}, {"", SIGHUP}};
    // The print run prints the project's own LEAs; the exports, thousands more.
    const char* const states[] = {"idle", "print", "ascii-export", "certified-export"};
    for (const char* state : states) {
        if (QString::fromLatin1(state) == QLatin1String("ascii-export")) addDistricts(districts, true);
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(state) + " by " + (road.signal == SIGTERM ? "SIGTERM" : road.signal == SIGHUP ? "SIGHUP" : road.name));
            const QString exportFolder = root + QStringLiteral("/Export");
            for (const QString& f : QDir(exportFolder).entryList(QDir::Files | QDir::Hidden)) QFile::remove(exportFolder + '/' + f);
            const QString file = exportFolder + (QString::fromLatin1(state) == QLatin1String("print") ? QStringLiteral("/run.pdf")
                                                                                                      : QStringLiteral("/attendance.txt"));
            const bool operation = QString::fromLatin1(state) != QLatin1String("idle");
            const Ending r = runTo(QString::fromLatin1(state), road.signal, file, {}, QString::fromLatin1(road.name));
            ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r, road.signal != 0));
            if (!operation) continue;
            EXPECT_GT(r.after.count(QStringLiteral("BUSY")), 0) << "the operation had ended before the road:\n" << r.all().toStdString();
            EXPECT_TRUE(r.after.contains(QStringLiteral("WAITS"))) << "nobody was told the end waits:\n" << r.all().toStdString();
            if (QString::fromLatin1(state) == QLatin1String("ascii-export")) {
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << "no export file:\n" << r.all().toStdString();
                EXPECT_GT(out.readAll().count("\n"), districts);
            } else if (QString::fromLatin1(state) == QLatin1String("print")) {
                // The run went to its end: its PDF file written whole.
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << "no PDF file:\n" << r.all().toStdString();
                EXPECT_TRUE(out.readAll().trimmed().endsWith("%%EOF"));
            } else {
                // The export ran to its end: its status shown, nothing of the run left over.
                EXPECT_FALSE(r.after.filter(QRegularExpression(QStringLiteral("^STATUS Export Date"))).isEmpty()) << r.all().toStdString();
                const QStringList files = QDir(exportFolder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
                EXPECT_TRUE(files.filter(QRegularExpression(QStringLiteral("^\\.(sealing|export)-"))).isEmpty())
                    << files.join(' ').toStdString();
            }
        }
    }
}

// Every table of the database, each row as text, in a fixed order.
QStringList everyRow(db::Connection& c) {
    QStringList out;
    db::Recordset tables;
    tables.open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), c);
    QStringList names;
    for (; !tables.EOF(); tables.moveNext()) names << tables.field(0).value().toString();
    tables.close();
    for (const QString& table : names)
        for (const QString& row : rowsOf(c, QLatin1Char('"') + table + QLatin1Char('"'))) out << table + QLatin1Char(':') + row;
    return out;
}

// The rows added ("+ ") and gone ("- ") from before to after.
QStringList changedRows(const QStringList& before, const QStringList& after) {
    QStringList changed;
    for (const QString& row : after)
        if (!before.contains(row)) changed << QStringLiteral("+ ") + row.left(160);
    for (const QString& row : before)
        if (!after.contains(row)) changed << QStringLiteral("- ") + row.left(160);
    return changed;
}

// The question of a busy database, as the driver says it when it shows.
const QString kDatabaseBusyBox = QStringLiteral("BOX ") + kDatabaseBusyQuestion;

// The roads out, as the driver and the test take them: a signal is sent to
// the program (the test's, or the driver's own in the work's turn), the
// person's roads are the window manager's close, File > Exit and File >
// Logout.
struct RoadOut {
    const char* name;
    int signal;   // 0 for a person's road
    bool nobodyThere() const { return signal != 0; }
    bool operator==(const RoadOut& o) const { return std::strcmp(name, o.name) == 0; }
};
const RoadOut kSigterm{"sigterm", SIGTERM}, kSighup{"sighup", SIGHUP}, kClose{"close", 0}, kExit{"exit", 0},
    kLogout{"logout", 0};

// A road that arrives while another road's end waits for the work under way
// (an export of thousands of districts) is kept with it, the stronger one
// wins, and the end comes once the work has ended: every pair of roads ends
// the program soon after the work, exit 0, with the work's file whole and
// nothing written that nobody chose; only a logout on a logout leaves the
// program running, and there the next person's typing is theirs to save.
TEST_F(ShutdownProgramTest, EveryRoadThatArrivesWhileAnEndWaitsForTheWorkIsKept) {
    const int districts = addDistricts(3000, true);
    QStringList attendance;
    {
        db::Connection c;
        c.open(test::connectionStringFor(database));
        attendance = rowsOf(c, QStringLiteral("ATT_SD"));
        c.close();
    }
    const QString file = root + QStringLiteral("/Export/attendance.txt");
    for (const RoadOut& first : {kExit, kClose, kLogout, kSigterm}) {
        for (const RoadOut& then : {kSigterm, kSighup, kClose, kExit, kLogout}) {
            SCOPED_TRACE(std::string(first.name) + ", then " + then.name);
            QFile::remove(file);
            arriving = QString::fromLatin1(then.name);
            const Ending r = runTo(QStringLiteral("ascii-export"), first.signal, file, {},
                                   first.signal ? QString() : QString::fromLatin1(first.name));
            const bool nobodyThere = first.nobodyThere() || then.nobodyThere();
            ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r, nobodyThere));
            const QStringList lines = r.before + r.after;
            ASSERT_TRUE(r.before.contains(QStringLiteral("WAITS"))) << "the end did not wait for the work:\n" << r.all().toStdString();
            ASSERT_TRUE(r.before.contains(QStringLiteral("ARRIVES ") + arriving)) << r.all().toStdString();
            EXPECT_GT(r.after.count(QStringLiteral("BUSY")), 0) << "the work had ended before the road arrived:\n" << r.all().toStdString();
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << "no export file:\n" << r.all().toStdString();
            EXPECT_GT(out.readAll().count("\n"), districts);
            EXPECT_EQ(rowsOf(*aloneDatabase(), QStringLiteral("ATT_SD")), attendance);
            EXPECT_FALSE(lines.contains(QStringLiteral("SAVE NOT ASKED"))) << "nobody-there outlived its end:\n" << r.all().toStdString();
            if (first == kLogout && then == kLogout) {
                // The logout completed: a person is there again.
                EXPECT_TRUE(lines.contains(QStringLiteral("SAVE ASKED"))) << r.all().toStdString();
                continue;
            }
            EXPECT_FALSE(lines.contains(QStringLiteral("AGAIN"))) << "a session followed the end:\n" << r.all().toStdString();
            EXPECT_GE(r.endedAfterWorkMs, 0) << r.all().toStdString();
            EXPECT_LT(r.endedAfterWorkMs, 2000) << "the program ended " << r.endedAfterWorkMs << " ms after its work:\n"
                                                << r.all().toStdString();
        }
    }
}

// The end of a person's road asks its own question when the database is
// held busy by another program. A signal that comes while it is up lets it
// go and ends the program within two seconds, exit 0, whichever road the
// end is of (a logout's included: it goes back to the logon and ends there),
// with nothing written that nobody chose; with nobody's signal the person
// answers it, and after a logout the next person's typing is theirs to save.
TEST_F(ShutdownProgramTest, ASignalAtTheQuestionOfAnEndEndsTheProgram) {
    QStringList atTheState;
    std::unique_ptr<db::Connection> holder;   // the other program
    const auto release = [&] {
        if (!holder) return;
        holder->execute(QStringLiteral("ROLLBACK"));
        holder->close();
        holder.reset();
    };
    for (const RoadOut& first : {kLogout, kExit, kClose}) {
        for (const int signal : {SIGTERM, SIGHUP, 0}) {
            SCOPED_TRACE(std::string(first.name) + (signal == SIGTERM ? ", SIGTERM" : signal == SIGHUP ? ", SIGHUP" : ", answered"));
            cuedRoad = QString::fromLatin1(first.name);
            cues = {{kDatabaseBusyBox,
                     [&, signal](QProcess& p) {
                         // The other program lets go first, so that only the
                         // question holds the end.
                         release();
                         if (signal) ::kill(static_cast<pid_t>(p.processId()), signal);
                         else p.write("ANSWER\n");
                     },
                     signal != 0}};
            const Ending r = runTo(QStringLiteral("idle"), 0, QString(), [&](qint64) {
                holder = std::make_unique<db::Connection>();
                holder->open(test::connectionStringFor(database));
                atTheState = everyRow(*holder);
                holder->execute(QStringLiteral("BEGIN IMMEDIATE"));
            });
            release();
            ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r, signal != 0));
            const QStringList lines = r.before + r.after;
            ASSERT_FALSE(lines.filter(kDatabaseBusyBox).isEmpty()) << "the end asked nothing:\n" << r.all().toStdString();
            EXPECT_FALSE(lines.contains(QStringLiteral("SAVE NOT ASKED"))) << "nobody-there outlived its end:\n" << r.all().toStdString();
            if (signal) {
                EXPECT_FALSE(lines.contains(QStringLiteral("AGAIN"))) << "a session followed the signal:\n" << r.all().toStdString();
                EXPECT_GE(r.endedAfterMs, 0);
                EXPECT_LT(r.endedAfterMs, 2000) << "the program ended " << r.endedAfterMs << " ms after the signal:\n"
                                                << r.all().toStdString();
            } else if (first == kLogout) {
                // The next person opened a form (its status rows made) and
                // did not save the typing.
                EXPECT_TRUE(lines.contains(QStringLiteral("SAVE ASKED"))) << r.all().toStdString();
                QStringList attendance = atTheState.filter(QRegularExpression(QStringLiteral("^ATT_SD:")));
                attendance.replaceInStrings(QRegularExpression(QStringLiteral("^ATT_SD:")), QString());
                EXPECT_EQ(rowsOf(*aloneDatabase(), QStringLiteral("ATT_SD")), attendance);
                continue;
            }
            const QStringList changed = changedRows(atTheState, everyRow(*aloneDatabase()));
            EXPECT_TRUE(changed.isEmpty()) << "written though nobody chose it:\n"
                                           << changed.join(QLatin1Char('\n')).toStdString() << "\n" << r.all().toStdString();
        }
    }
    cuedRoad.clear();
    cues.clear();
}

// Another program (a backup, a second copy of this one) holds the database's
// write lock through the whole end. Wherever the signal finds the program
// (at the busy question of a person's road out, at the entry window's save
// question, at a Save's busy question, while a Save waits for the lock), the
// steps of the end wait for the lock no longer than the work under way at the
// signal may (a second and a half after it): each write step is left undone
// then, and the program ends soon, exit 0, asking nothing, with nothing
// written.
TEST_F(ShutdownProgramTest, AnEndWhileAnotherProgramHoldsTheDatabaseWaitsForTheLockNoLongerThanTheWork) {
    const QString lockWait = QStringLiteral("LOCK WAIT");
    struct Case {
        const char* name;
        const char* state;
        const char* road;    // the person's road out taken at the state
        const char* input;   // what the person does at the state
        QString signalAt;    // the line the signal is sent at; empty: at the state
    };
    const Case cases[] = {
        {"logout's busy question", "idle", "logout", "", kDatabaseBusyBox},
        {"Exit's busy question", "idle", "exit", "", kDatabaseBusyBox},
        {"the close's busy question", "idle", "close", "", kDatabaseBusyBox},
        {"the save question", "question", "", "", QString()},
        {"a Save's busy question", "form-typed", "", "SAVE", kDatabaseBusyBox},
        {"a Save's wait for the lock", "form-typed", "", "SAVE", lockWait},
    };
    QStringList atTheState;
    std::unique_ptr<db::Connection> holder;   // the other program
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cuedRoad = QString::fromLatin1(c.road);
        cuedInput = QString::fromLatin1(c.input);
        cues.clear();
        if (!c.signalAt.isEmpty())
            cues = {{c.signalAt, [](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGTERM); }, true}};
        const Ending r = runTo(QString::fromLatin1(c.state), c.signalAt.isEmpty() ? SIGTERM : 0, QString(), [&](qint64) {
            holder = std::make_unique<db::Connection>();
            holder->open(test::connectionStringFor(database));
            atTheState = everyRow(*holder);
            holder->execute(QStringLiteral("BEGIN IMMEDIATE"));
        });
        if (holder) {
            holder->execute(QStringLiteral("ROLLBACK"));
            holder->close();
            holder.reset();
        }
        ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
        ASSERT_GE(r.endedAfterMs, 0) << "no signal was sent:\n" << r.all().toStdString();
        EXPECT_FALSE((r.before + r.after).contains(QStringLiteral("AGAIN"))) << r.all().toStdString();
        // The goal is two seconds; one wait of the busy timeout (5 s) passes
        // any bound below it, so the bound is kept generous.
        EXPECT_LT(r.endedAfterMs, 4000) << "the program ended " << r.endedAfterMs << " ms after the signal:\n"
                                        << r.all().toStdString();
        const QStringList changed = changedRows(atTheState, everyRow(*aloneDatabase()));
        EXPECT_TRUE(changed.isEmpty()) << "written though nobody chose it:\n"
                                       << changed.join(QLatin1Char('\n')).toStdString() << "\n" << r.all().toStdString();
    }
    cuedRoad.clear();
    cuedInput.clear();
    cues.clear();
}

namespace {

// Another program holding the database's write lock (BEGIN IMMEDIATE), on a
// thread of its own so that it lets go at the time it is told while the test
// reads the program's lines; it lets go at the latest as it goes.
class LockHolder {
public:
    using Clock = std::chrono::steady_clock;
    explicit LockHolder(const QString& database) : m_thread([this, path = database.toUtf8()] { hold(path); }) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_took.has_value(); });
    }
    ~LockHolder() {
        letGoAt(Clock::now());
        m_thread.join();
    }
    bool holds() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_took.value_or(false);
    }
    // Lets go at the time, or at once when told earlier since.
    void letGoAt(Clock::time_point at) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_letGoAt || at < *m_letGoAt) m_letGoAt = at;
        m_changed.notify_all();
    }

private:
    void hold(const QByteArray& path) {
        sqlite3* db = nullptr;
        const bool took = sqlite3_open(path.constData(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_took = took;
        m_changed.notify_all();
        while (!m_letGoAt || Clock::now() < *m_letGoAt) {
            if (m_letGoAt) m_changed.wait_until(lock, *m_letGoAt);
            else m_changed.wait(lock);
        }
        if (took) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<bool> m_took;
    std::optional<Clock::time_point> m_letGoAt;
    std::thread m_thread;
};

}  // namespace

// The person's Save, or the ASCII import they started, waits for the lock
// another program holds when the signal comes. The wait goes on for a while:
// where the other program lets go about a second after the signal, the work
// is written whole; where it holds the lock for twelve seconds, the wait
// gives up, nothing of the work is written and the database is as it was.
// A signal that comes late in the wait leaves it its own busy timeout: it
// ends there, before the other program lets go, and nothing is written.
// Either way the program ends exit 0, asking nothing, within two seconds of
// what let it go on: the other program's letting go where the work is
// written (the work's own pace after the lock is the machine's), the signal
// where it gives up.
TEST_F(ShutdownProgramTest, ASignalLetsAWaitUnderWayForTheLockGoOnForAWhile) {
    const QString lockWait = QStringLiteral("LOCK WAIT");
    const QString file = root + QStringLiteral("/Import/attendance.txt");
    const int districts = addDistricts(20, false, file);
    const QString attendance = QStringLiteral("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > %1").arg(kFirstDistrict);
    struct Work {
        const char* name;
        const char* state;
        const char* input;   // what starts the work once the lock is held
    };
    const Work works[] = {{"a Save", "form-typed", "SAVE"}, {"an ASCII import", "ascii-import-window", "START"}};
    struct Hold {
        const char* name;
        int ms;   // from the signal
        bool written;
        int signalAfterMs = 0;   // from the start of the wait
    };
    const Hold holds[] = {{"the lock held a second", 1000, true},
                          {"the lock held twelve seconds", 12000, false},
                          // Half a second of the wait's own timeout left at the
                          // signal, the lock going half a second after that.
                          {"the signal late in the wait, the lock held a second", 1000, false,
                           db::Connection::kDefaultBusyTimeoutMs - 500}};
    for (const Work& work : works) {
        for (const Hold& hold : holds) {
            SCOPED_TRACE(std::string(work.name) + ", " + hold.name);
            {
                // No district's attendance yet: the Save adds its row, the
                // import all of its rows (asking nothing).
                db::Connection c;
                c.open(test::connectionStringFor(database));
                c.execute(QStringLiteral("DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > ?"), {Variant(kFirstDistrict)});
            }
            QStringList atTheState;
            std::unique_ptr<LockHolder> holder;
            LockHolder::Clock::time_point letGo{};
            cuedInput = QString::fromLatin1(work.input);
            cues = {{lockWait,
                     [&](QProcess& p) {
                         // The signal's moment in the wait is what the case
                         // is about; the program's lines wait meanwhile.
                         std::this_thread::sleep_for(std::chrono::milliseconds(hold.signalAfterMs));
                         ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
                         letGo = LockHolder::Clock::now() + std::chrono::milliseconds(hold.ms);
                         holder->letGoAt(letGo);
                     },
                     true}};
            const Ending r = runTo(QString::fromLatin1(work.state), 0, file, [&](qint64) {
                db::Connection c;
                c.open(test::connectionStringFor(database));
                atTheState = everyRow(c);
                c.close();
                holder = std::make_unique<LockHolder>(database);
            });
            const bool held = holder && holder->holds();
            holder.reset();
            ASSERT_TRUE(held) << "the other program did not get the lock";
            ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
            ASSERT_GE(r.endedAfterMs, 0) << "the work never waited for the lock:\n" << r.all().toStdString();
            EXPECT_NO_FATAL_FAILURE(expectEndedInTime(r, hold.written, letGo));
            const QStringList changed = changedRows(atTheState, everyRow(*aloneDatabase()));
            if (!hold.written) {
                EXPECT_TRUE(changed.isEmpty()) << "written though the lock outlasted the wait:\n"
                                               << changed.join(QLatin1Char('\n')).toStdString() << "\n" << r.all().toStdString();
            }
            // The work whole: the Save's row, every row of the import's file.
            const long rows = !hold.written ? 0 : work.input == std::string("SAVE") ? 1 : districts;
            EXPECT_EQ(aloneDatabase()->scalar(attendance).toLong(), rows)
                << "written: " << changed.join(QLatin1Char('\n')).toStdString() << "\n" << r.all().toStdString();
        }
    }
    cuedInput.clear();
    cues.clear();
}

// The work a person started is under way at the signal, before its first
// wait for the lock that another program took just before it: the ASCII
// import checking its file, the certified import with its file chosen, a
// batch run at its first turn, the All certified export at its first turn
// that holds no lock (the copy taken, the file being made). Every wait of
// the work after the signal goes on to one time, 1.5 s after it: where the
// other program lets go a quarter second after the work's first wait the
// work is written whole; where it holds on for twelve seconds nothing of the
// work is written and the database is as it was. Either way the program ends
// exit 0, asking nothing, within two seconds of what let it go on (as above).
TEST_F(ShutdownProgramTest, EveryWaitOfTheWorkUnderWayAtASignalGoesOnToOneTime) {
    const QString lockWait = QStringLiteral("LOCK WAIT");
    const QString file = root + QStringLiteral("/Import/attendance.txt");
    const int districts = addDistricts(20, false, file);
    const QString exportFolder = root + QStringLiteral("/Export");
    const auto sealedFiles = [&] { return QDir(exportFolder).entryList({QStringLiteral("V*")}, QDir::Files); };
    const auto scalar = [](db::Connection& c, const char* sql) {
        return c.scalar(QString::fromLatin1(sql), {Variant(kFirstDistrict)}).toLong();
    };
    QString sealed;   // the certified export's file, the certified import's
    struct Work {
        const char* name;
        const char* state;
        // What the database and the folders hold before the work, on the working database.
        std::function<void(db::Connection&)> prepare;
        // What the work written whole leaves, on the database alone; the
        // lines that are missing.
        std::function<QStringList(db::Connection&)> missing;
    };
    const Work works[] = {
        {"an ASCII import", "ascii-import-window",
         [&](db::Connection& c) { c.execute(QStringLiteral("DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > ?"), {Variant(kFirstDistrict)}); },
         [&](db::Connection& c) {
             const long rows = scalar(c, "SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > ?");
             return rows == districts ? QStringList() : QStringList{QStringLiteral("%1 of %2 rows").arg(rows).arg(districts)};
         }},
        {"the All certified export", "certified-export-window",
         [&](db::Connection& c) {
             // The imported forms checked without errors, as Check/Save leaves them.
             c.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_EDIT_CHECK_DATE = "
                                      "datetime(LAST_MODIFIED_DATE, '+1 minute') WHERE SCHOOL_DISTRICT_ID > ?"),
                       {Variant(kFirstDistrict)});
             for (const QString& f : QDir(exportFolder).entryList(QDir::Files | QDir::Hidden)) QFile::remove(exportFolder + '/' + f);
         },
         [&](db::Connection& c) {
             QStringList missing;
             if (sealedFiles().isEmpty()) missing << QStringLiteral("the sealed file");
             if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM EXPORT_FILE_INFO")).toLong() == 0) missing << QStringLiteral("the export's record");
             return missing;
         }},
        {"the certified import", "certified-import-window",
         // None of the file's rows is there: the import asks nothing.
         [&](db::Connection& c) {
             c.execute(QStringLiteral("DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > ?"), {Variant(kFirstDistrict)});
             c.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET LAST_IMPORT_DATE = NULL WHERE SCHOOL_DISTRICT_ID > ?"),
                       {Variant(kFirstDistrict)});
         },
         [&](db::Connection& c) {
             const long imported =
                 scalar(c, "SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID > ? AND LAST_IMPORT_DATE IS NOT NULL");
             const long rows = scalar(c, "SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > ?");
             return imported == districts && rows == districts
                        ? QStringList()
                        : QStringList{QStringLiteral("%1 of %2 districts imported, %3 rows").arg(imported).arg(districts).arg(rows)};
         }},
        {"a batch run", "batch-window", [](db::Connection&) {},
         [](db::Connection& c) {
             return c.scalar(QStringLiteral("SELECT COUNT(*) FROM DistBTS WHERE CERT_KEY IS NOT NULL")).toLong() > 0
                        ? QStringList()
                        : QStringList{QStringLiteral("the district revenue limits")};
         }},
    };
    struct Hold {
        const char* name;
        int ms;   // from the signal
        bool written;
    };
    // From the work's first wait after the signal. The lock that outlasts
    // the work first: the database is then as the next work needs it.
    const Hold holds[] = {{"the lock held twelve seconds", 12000, false}, {"the lock held a quarter second", 250, true}};
    for (const Work& work : works) {
        for (const Hold& hold : holds) {
            SCOPED_TRACE(std::string(work.name) + ", " + hold.name);
            {
                db::Connection c;
                c.open(test::connectionStringFor(database));
                work.prepare(c);
            }
            QStringList atTheState;
            std::unique_ptr<LockHolder> holder;
            LockHolder::Clock::time_point letGo{};
            cuedInput = QStringLiteral("HOLD\nSTART");
            cues = {{QStringLiteral("HELD"),
                     [&](QProcess& p) {
                         // What the database holds at the signal (the
                         // certification answers the export's start saved
                         // are the person's), then the other program's lock.
                         db::Connection c;
                         c.open(test::connectionStringFor(database));
                         atTheState = everyRow(c);
                         c.close();
                         holder = std::make_unique<LockHolder>(database);
                         ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
                     },
                     true},
                    // The work's first wait: the other program lets go a
                    // while after it, whatever the work took to get there.
                    {lockWait, [&](QProcess&) {
                         letGo = LockHolder::Clock::now() + std::chrono::milliseconds(hold.ms);
                         holder->letGoAt(letGo);
                     }}};
            const bool exports = work.state == std::string("certified-export-window");
            const bool importsSealed = work.state == std::string("certified-import-window");
            const Ending r = runTo(QString::fromLatin1(work.state), 0, importsSealed ? sealed : file);
            const bool held = holder && holder->holds();
            holder.reset();
            ASSERT_TRUE(held) << "the other program did not get the lock";
            ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
            ASSERT_GE(r.endedAfterMs, 0) << "the work was not held at its first turn:\n" << r.all().toStdString();
            EXPECT_FALSE(r.before.contains(lockWait)) << "the work waited for the lock before the signal:\n" << r.all().toStdString();
            EXPECT_TRUE(r.after.contains(lockWait)) << "the work met no lock after the signal:\n" << r.all().toStdString();
            EXPECT_NO_FATAL_FAILURE(expectEndedInTime(r, hold.written, letGo));
            if (hold.written) {
                const QStringList missing = work.missing(*aloneDatabase());
                EXPECT_TRUE(missing.isEmpty()) << "the work not written whole, missing: " << missing.join(", ").toStdString()
                                               << "\n" << r.all().toStdString();
            } else {
                const QStringList changed = changedRows(atTheState, everyRow(*aloneDatabase()));
                EXPECT_TRUE(changed.isEmpty()) << "written though the lock outlasted the wait:\n"
                                               << changed.join(QLatin1Char('\n')).toStdString() << "\n" << r.all().toStdString();
                if (exports) {
                    EXPECT_TRUE(sealedFiles().isEmpty()) << "a sealed file was left: " << sealedFiles().join(' ').toStdString();
                }
            }
            const QStringList files = QDir(exportFolder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
            EXPECT_TRUE(files.filter(QRegularExpression(QStringLiteral("^\\.(sealing|export)-"))).isEmpty())
                << files.join(' ').toStdString();
            if (exports && hold.written) {
                ASSERT_FALSE(sealedFiles().isEmpty()) << "no file to import";
                sealed = exportFolder + QLatin1Char('/') + sealedFiles().value(0);
            }
        }
    }
    cuedInput.clear();
    cues.clear();
}

// The main window's close while the ASCII import runs in its window over it
// is refused at once, naming the import's window, and the import goes on to
// its end (the program then ends by File > Exit).
TEST_F(ShutdownProgramTest, TheMainWindowsCloseDuringTheAsciiImportIsRefusedAtOnce) {
    const QString file = root + QStringLiteral("/Import/attendance.txt");
    const int districts = addDistricts(6000, false, file);
    const Ending r = runTo(QStringLiteral("ascii-import"), 0, file, {}, QStringLiteral("close"));
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r, false));
    const QStringList lines = r.before + r.after;
    const qsizetype refused = lines.indexOf(QRegularExpression(QStringLiteral("BOX The program cannot close while the window .*")));
    ASSERT_GE(refused, 0) << r.all().toStdString();
    EXPECT_TRUE(lines[refused].contains(QLatin1String("\"Importing ASCII Data\""))) << lines[refused].toStdString();
    EXPECT_GT(lines.mid(refused).count(QStringLiteral("BUSY")), 0) << "refused only after the import:\n" << r.all().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("EXITS"))) << r.all().toStdString();
    EXPECT_EQ(aloneDatabase()->scalar(QStringLiteral("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > ?"),
                                      {Variant(kFirstDistrict)}).toLong(),
              districts);
}

// The ASCII import's overwrite question, up when the signal comes: nobody
// answers it, every answer of it goes on with the import, so the import is
// abandoned at once with nothing of it written, and the question is not
// asked again for the next existing row.
TEST_F(ShutdownProgramTest, AShutdownAtTheOverwriteQuestionAbandonsTheImport) {
    const QString file = root + QStringLiteral("/Import/attendance.txt");
    const int districts = addDistricts(3000, true, file);   // every row of the file exists ...
    {
        // ... but the last one, a new row.
        db::Connection c;
        c.open(test::connectionStringFor(database));
        c.execute(QStringLiteral("DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = ?"), {Variant(kFirstDistrict + districts)});
        c.close();
    }
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        const Ending r = runTo(QStringLiteral("overwrite"), signal, file);
        ASSERT_NO_FATAL_FAILURE(expectCleanEnd(r));
        EXPECT_EQ(r.after.filter(QRegularExpression(QStringLiteral("^OVERWRITE "))).size(), 1) << r.all().toStdString();
        // Nothing of the import: no row added, no LEA's form marked imported.
        const auto alone = aloneDatabase();
        EXPECT_EQ(alone->scalar(QStringLiteral("SELECT COUNT(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID > ?"), {Variant(kFirstDistrict)})
                      .toLong(),
                  districts - 1);
        EXPECT_EQ(alone->scalar(QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID > ? "
                                               "AND LAST_IMPORT_DATE IS NOT NULL"),
                                {Variant(kFirstDistrict)})
                      .toLong(),
                  0)
            << "the import wrote rows nobody chose";
    }
}


// The places in the sources that open a window and wait for it, and the
// way (ShutdownDriver.cpp's wayTo, or a state of the driver) that brings
// each up in the running program. "*" marks the counted run itself, which
// every way goes through.
struct OpeningSite {
    const char* file;   // under src/
    const char* call;   // a piece of the line
    const char* ways;   // blank-separated
};
const OpeningSite kOpeningSites[] = {
    {"platform/ui/EventLoops.cpp", "dialog.exec()", "*"},
    {"platform/ui/MsgBox.cpp", "dialog->exec()", "question"},
    {"platform/ui/FileDialog.cpp", "execWaiting(dialog)", "file-chooser file-not-found file-replace"},
    {"platform/report/Report.cpp", "execWaiting(dialog) == QDialog::Accepted", "preview-print"},
    {"platform/report/Report.cpp", "execWaiting(*dialog)", "preview page-setup"},
    {"app/main.cpp", "app.exec()", "idle"},
    {"main_window/frmMain.cpp", "execWaiting(about)", "about"},
    {"main_window/RegisterFormWindows.cpp", "execWaiting(*m_dialog)", "tool:frmImportAscii tool:frmTransfer"},
    {"parameters/ValuePairWindow.cpp", "execWaiting(*this)", "tool:frmParam"},
    {"entry_screen_services/DialogParts.h", "execWaiting(w)", "new-record"},
    {"entry_screen_services/frmNewRec.cpp", "runModal", "new-record"},
    {"entry_screen_services/FormWindow.cpp", "execWaiting(*this)", "form"},
    {"entry_screen_services/PeriodCopyDialog.cpp", "runModal", "period-copy"},
    {"entry_screen_services/frmCORRECTION_REASON.cpp", "runModal", "correction-reason"},
    {"entry_screen_services/frmFormNote.cpp", "runModal", "note"},
    {"exchange/frmQuestions.cpp", "runModal", "export-questions"},
    {"session/frmLogon.cpp", "showModalAndWait(w)", "reference-update"},
    {"session/ContactPassword.cpp", "execWaiting(dlg)", "contact-password"},
    {"session/modMain.cpp", "execWaiting(dialog)", "printer-setup"},
    {"session/frmAbout.cpp", "dlg->open()", "system-information"},
    {"session/UserTools.cpp", "showModalAndWait(w)", "user-information"},
    {"session/LogonHooks.cpp", "showModalAndWait(w)", "logon"},
    {"session/LogonHooks.cpp", "loop.exec(QEventLoop::DialogExec)", "logon user-information"},
    {"revenue_reports/frmRevReport.cpp", "execWaiting(*this)", "tool:frmRevReport"},
    {"foundation/frmStatus.cpp", "execWaiting(dlg)", "status-save"},
    {"foundation/frmStatus.cpp", "execWaiting(w)", "status"},
    {"foundation/frmMessageBox.cpp", "exec()", "overwrite"},
    {"forms/nps_lci/frmNpsLciEstimate.cpp", "runModal", "tool:frmNpsLciEstimate"},
    {"forms/nps_lci/frmNewRecNpsNpaLci.cpp", "runModal", "nps-npa-new-record"},
    {"forms/gate/frmGateCharter.cpp", "runModal", "gate-charter"},
    {"forms/infant_funding/frmInfantFundingPrintChoice.cpp", "runModal", "infant-funding-print-choice"},
    {"forms/small_schools/PrintChoiceDialogs.cpp", "runModal", "tax-summary block-grant-print"},
    {"forms/small_schools/frmAddSchool.cpp", "runModal", "add-school"},
    {"forms/small_schools/SmallSchoolForms.cpp", "runModal", "small-school-new-record"},
    {"forms/small_schools/frmFEFHFundingModel.cpp", "runModal", "tool:frmFEFHFundingModel"},
    {"forms/class_size_penalty/frmBRL_SD_CSP_NEW.cpp", "execWaiting(*this)", "class-size-penalty"},
};
// States of the driver among the ways; the overwrite question has a test of
// its own (it needs an import file), below.
const std::set<QString> kStateWays = {QStringLiteral("idle"), QStringLiteral("logon"), QStringLiteral("form"),
                                      QStringLiteral("question")};
const QString kDrivenByItsOwnTest = QStringLiteral("overwrite");

// Each line of the sources that opens a window and waits for it ("file:
// line"): a modal run (exec, open, the counted runs), not their declarations.
QStringList openingCallsInTheSources() {
    static const QRegularExpression call(QStringLiteral(
        "(?:(?:\\.|->)\\s*open|\\bexec)\\s*\\(\\s*\\)|\\b(?:runModal|execWaiting|showModalAndWait)\\s*(?:<[^>]*>)?\\s*\\(|\\.exec\\s*\\(\\s*QEventLoop"));
    static const QRegularExpression declaration(QStringLiteral("^\\s*(?:int|void|bool)\\s+(?:runModal|execWaiting|showModalAndWait)\\s*\\("));
    QStringList found;
    const QString src = test::sourceDir() + QStringLiteral("/src/");
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString code = line.section(QStringLiteral("//"), 0, 0);
            if (call.match(code).hasMatch() && !declaration.match(code).hasMatch())
                found << path.mid(src.size()) + QStringLiteral(": ") + code.trimmed();
        }
    }
    return found;
}

// The list of sites is the sources' own: every opening call has its row
// (a new one fails here until its window is driven below), and every row
// still names a call.
TEST(ShutdownDialogSources, EveryPlaceThatOpensAWindowHasItsWayInTheTable) {
    const QStringList calls = openingCallsInTheSources();
    ASSERT_GT(calls.size(), 30) << "the sources were not found";
    QStringList unlisted;
    for (const QString& c : calls) {
        const QString file = c.section(QStringLiteral(": "), 0, 0);
        const QString line = c.section(QStringLiteral(": "), 1);
        const bool listed = std::any_of(std::begin(kOpeningSites), std::end(kOpeningSites), [&](const OpeningSite& s) {
            return file == QLatin1String(s.file) && line.contains(QLatin1String(s.call));
        });
        if (!listed) unlisted << c;
    }
    EXPECT_TRUE(unlisted.isEmpty()) << "opened, but driven by no way of the shutdown's test:\n"
                                    << unlisted.join(QLatin1Char('\n')).toStdString();
    for (const OpeningSite& s : kOpeningSites) {
        const bool found = std::any_of(calls.begin(), calls.end(), [&](const QString& c) {
            return c.startsWith(QLatin1String(s.file) + QStringLiteral(": ")) && c.section(QStringLiteral(": "), 1).contains(QLatin1String(s.call));
        });
        EXPECT_TRUE(found) << "no longer in the sources: " << s.file << " " << s.call;
    }
}

// Every window the program can open waits for a person: a SIGTERM while it
// is up (the one on top, over the main window or the logon) ends the
// program within two seconds with status 0, asks nothing, and writes
// nothing nobody chose: the database as it was, a file that stands where
// a question asked to replace it kept. The windows are those of the
// sources' table, the registered tool windows the program reports, and Qt's
// own nested ones (Page Setup, the file dialog's replace and not-found
// questions), some during an operation's work (the preview under the cert
// exception report's command, the file chooser under the ASCII import's).
TEST_F(ShutdownProgramTest, EveryWindowThatWaitsForAPersonIsLetGoByASignal) {
    const QString kept = root + QStringLiteral("/Export/kept.pdf");
    const auto standingFile = [&] {
        QFile f(kept);
        if (f.open(QIODevice::WriteOnly)) f.write("kept as it was\n");
    };
    {
        // The forecasting copies the parameter windows read, as the switch
        // to forecasting mode makes them.
        db::Connection c;
        c.open(test::connectionStringFor(database));
        for (const char* table : {"Param", "Preload", "LeaSelpaParams"})
            c.execute(QStringLiteral("CREATE TABLE %1Actual AS SELECT * FROM %1").arg(QLatin1String(table)));
        c.close();
    }
    // The database as the running program has it when the window is up:
    // what its end must leave.
    QStringList atTheWindow;
    const auto readWhileUp = [&](qint64) {
        db::Connection c;
        c.open(test::connectionStringFor(database));
        atTheWindow = everyRow(c);
        c.close();
    };

    std::set<QString> ways = {QStringLiteral("page-setup"), QStringLiteral("file-replace"), QStringLiteral("file-not-found")};
    for (const OpeningSite& s : kOpeningSites)
        for (const QString& w : QString::fromLatin1(s.ways).split(QLatin1Char(' ')))
            if (w != QLatin1String("*") && w != kDrivenByItsOwnTest) ways.insert(w);
    // The registered tool windows, as the running program has them.
    standingFile();
    dialog = QStringLiteral("about");
    const Ending about = runTo(QStringLiteral("dialog"), SIGTERM, kept);
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd(about));
    const QStringList toolLine = about.before.filter(QRegularExpression(QStringLiteral("^TOOLS ")));
    ASSERT_EQ(toolLine.size(), 1) << about.all().toStdString();
    const QStringList tools = toolLine.front().mid(6).split(QLatin1Char(','), Qt::SkipEmptyParts);
    EXPECT_GT(tools.size(), 8) << toolLine.front().toStdString();
    for (const QString& t : tools) ways.insert(QStringLiteral("tool:") + t);

    for (const QString& way : ways) {
        SCOPED_TRACE(way.toStdString());
        standingFile();
        const bool state = kStateWays.count(way) > 0;
        dialog = state ? QString() : way;
        atTheWindow.clear();
        const Ending r = runTo(state ? way : QStringLiteral("dialog"), SIGTERM, kept, readWhileUp);
        EXPECT_NO_FATAL_FAILURE(expectCleanEnd(r));
        if (!r.ready) continue;
        EXPECT_GE(r.endedAfterMs, 0);
        EXPECT_LT(r.endedAfterMs, 2000) << "the program ended " << r.endedAfterMs << " ms after the signal:\n" << r.all().toStdString();
        const QStringList changed = changedRows(atTheWindow, everyRow(*aloneDatabase()));
        EXPECT_FALSE(atTheWindow.isEmpty());
        EXPECT_TRUE(changed.isEmpty()) << "written though nobody chose it:\n"
                                       << changed.join(QLatin1Char('\n')).toStdString() << "\n" << r.all().toStdString();
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("kept as it was\n"));
    }
}

}  // namespace
