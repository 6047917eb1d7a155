// A logout or a system shutdown sends the running program SIGTERM, a closed
// terminal SIGHUP. Sent to the real program (the built executable, on an X
// display of the test's own) at each state a person can leave it in, the
// signal ends it within seconds with status 0, asks nothing, and leaves the
// working database whole in its one file with every committed save in it:
// an operation under way finishes first, typing not yet saved is not saved.
//
// The program is driven by a library loaded into it (ShutdownDriver.cpp),
// which says on its output when the state is reached.

#include "TestSupport.h"
#include "XvfbDisplay.h"

#include "foundation/clsTableCols.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

using namespace pd;

namespace {

constexpr int kCounty = 99;
constexpr int kFirstDistrict = 900000;

// Every row of a table, as text, in a fixed order.
QStringList rowsOf(db::Connection& c, const QString& table, const QString& where = QStringLiteral("1")) {
    QStringList out;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where, c);
    for (; !rs.EOF(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.field(i).value().toString();
        out << cells.join(QLatin1Char(';'));
    }
    out.sort();
    return out;
}

// What one run of the program showed and how it ended.
struct Ending {
    bool ready = false;
    bool ended = false;
    int exitCode = -1;
    bool crashed = false;
    QStringList before;   // its output lines up to the signal
    QStringList after;    // and after it
    QString all() const { return (before + QStringList{QStringLiteral("---- signal ----")} + after).join('\n'); }
};

class ShutdownProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_display = new test::XvfbDisplay;
        s_why = s_display->start(QStringLiteral("1280x1024x24"));
    }
    static void TearDownTestSuite() {
        delete s_display;
        s_display = nullptr;
    }
    void SetUp() override {
        if (!s_why.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI")) FAIL() << s_why.toStdString();
            GTEST_SKIP() << s_why.toStdString();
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
    // state ("close": the window manager's close; "exit": File > Exit) in
    // place of the signal.
    Ending runTo(const QString& state, int signal = SIGTERM, const QString& file = QString(),
                 const std::function<void(qint64)>& atState = {}, const QString& road = QString()) {
        Ending r;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XAUTHORITY", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("DISPLAY"), s_display->name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PD_SHUTDOWN_DRIVER));
        // The sanitizer runtime of a sanitized build is not the first library
        // with the driver in front of it; leaks are not what this test reads.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0:detect_leaks=0"));
        env.insert(QStringLiteral("PD_SHUTDOWN_STATE"), state);
        env.insert(QStringLiteral("PD_SHUTDOWN_FILE"), file);
        env.insert(QStringLiteral("PD_SHUTDOWN_ROAD"), road);
        // The program's settings, lock and socket in the test's folder.
        for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = dir.path() + QStringLiteral("/") + QString::fromLatin1(var);
            QDir().mkpath(folder);
            QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(QString::fromLatin1(var), folder);
        }
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(root + QStringLiteral("/PellucineDesk"), QStringList());
        if (!p.waitForStarted(10000)) return r;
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
        if (r.ready && atState) atState(p.processId());
        if (r.ready && road.isEmpty()) ::kill(static_cast<pid_t>(p.processId()), signal);
        r.ended = p.waitForFinished(r.ready ? 60000 : 1000);
        if (!r.ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        while (p.canReadLine()) r.after << QString::fromLocal8Bit(p.readLine()).trimmed();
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

    std::unique_ptr<db::Connection> aloneDatabase() {
        auto c = std::make_unique<db::Connection>();
        c->open(test::connectionStringFor(dir.path() + QStringLiteral("/alone.db")));
        return c;
    }

    test::TempDir dir;
    QString root;
    QString database;
    static inline test::XvfbDisplay* s_display = nullptr;
    static inline QString s_why;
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

}  // namespace
