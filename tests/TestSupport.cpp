/*
 * Gives the tests their surroundings: program folders and databases to work on, child processes
 * with time limits, writers that hold a database's lock, files, folders and disks that refuse
 * writes, and a record of the message boxes shown. The child process functions share one rule: a
 * child leads its own process group, named by its process id, so that endItsGroup can also stop
 * what it started. Objects that change process-wide state, such as the busy timeout, the file size
 * limit or the folder limit, set it in their constructor and put it back or clear it in their
 * destructor, so their scope bounds the effect.
 */
#include "TestSupport.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/files/CheckedFile.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QStringList>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <mutex>
#include <map>
#include <set>

#include <sqlite3.h>

// gtest looks for PrintTo in the namespace of the printed type. QString is a global type, so this
// overload and the next stand outside pd::test; inside it gtest would not find them when it prints
// a failed comparison.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}

namespace pd::test {

// The environment variable wins over the path compiled in, so a built test program can be pointed
// at sources that lie elsewhere.
QString sourceDir() {
    QString dir = qEnvironmentVariable("PD_SOURCE_DIR");
    if (dir.isEmpty()) dir = QStringLiteral(PD_TEST_SOURCE_DIR);
    return dir;
}

// Throws at once, so that no test goes on with a folder that was never made.
TempDir::TempDir() {
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

// Full paths in name order. The order matters, because pd_makedb gets the scripts as its arguments
// in this sequence. A folder that does not exist gives an empty list, not an error.
static QStringList scriptsIn(const QString& folder) {
    QDir d(sourceDir() + "/db/" + folder);
    QStringList out;
    for (const QString& f : d.entryList({"*.sql"}, QDir::Files, QDir::Name)) out << d.filePath(f);
    return out;
}

namespace {

// Starts program with args, its input empty, its output into out (or nowhere
// when out < 0) and its errors into err (the output's pipe when err == out,
// nowhere when err < 0); the child's process id, 0 when it did not start.
pid_t spawnChild(const QString& program, const QStringList& args, int out, int err) {
    // words owns the bytes and argv holds bare pointers into them, so words must be complete
    // before argv is filled and must outlive the spawn call.
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : args) words.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copy, so the child keeps its standard streams although the
    // pipes themselves are opened with O_CLOEXEC. With err == out both streams are copied from the
    // same pipe end, and their text arrives interleaved.
    for (const auto& [fd, into] : {std::pair{STDOUT_FILENO, out}, std::pair{STDERR_FILENO, err}}) {
        if (into >= 0) posix_spawn_file_actions_adddup2(&actions, into, fd);
        else posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);   // a group of its own, led by it
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number instead of setting errno. A failed
    // start is turned into 0, which the callers take for "no child".
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads what fd holds into into, waiting for it until deadline; false at the
// pipe's end or when nothing came in time.
bool readSome(int fd, QByteArray& into, const QDeadlineTimer& deadline) {
    char bytes[65536];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // remainingTime() is -1 for a deadline that never comes, which poll takes as waiting
        // without limit, and 0 for one that has passed, which still picks up bytes already there.
        const int n = ::poll(&ready, 1, static_cast<int>(deadline.remainingTime()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into.append(bytes, got);
        return true;
    }
}

// Waits for the child's end, at most timeoutMs (forever when < 0); kills it
// then. Whether it ended by itself with exit code 0.
bool reap(pid_t pid, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, deadline.isForever() ? 0 : WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (done == 0 && deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::kill(-pid, SIGKILL);   // and what it started
            // SIGKILL cannot be refused, so this wait may block. It collects the exit status,
            // without which the child would stay behind as a zombie.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        if (done == 0) {
            // A poll on no descriptors is a pause of 10 ms, so that the loop does not spin while
            // the child runs.
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 10);
        }
    }
}

}  // namespace

ChildRun runChild(const QString& program, const QStringList& args, int timeoutMs, bool mergeErrors) {
    ChildRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    // The parent closes its copy of the write end right after the spawn. While any write end is
    // open the read side never sees the pipe's end, and the read loop below would run on to the
    // deadline.
    const pid_t pid = spawnChild(program, args, out[1], mergeErrors ? out[1] : -1);
    ::close(out[1]);
    if (pid == 0) {
        ::close(out[0]);
        return run;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (readSome(out[0], run.output, deadline)) {
    }
    ::close(out[0]);
    // The read loop stops at the pipe's end or at the deadline. If the time is not up, the child
    // is awaited without limit; if it is, reap gets 0 and kills a child still running. Output that
    // came late counts as a failure even when the exit code is 0, but run.output keeps what was
    // read.
    const bool inTime = !deadline.hasExpired();
    run.succeeded = reap(pid, inTime ? -1 : 0) && inTime;
    // The child may have ended and left processes of its own behind; its group still reaches them
    // after the child itself has been collected.
    endItsGroup(pid);
    return run;
}

// Failures are not thrown. If a pipe cannot be made, nothing is started; if the program does not
// start, m_pid is 0 and the pipes are at their end, so readLine returns an empty array.
Child::Child(const QString& program, const QStringList& args) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    m_pid = spawnChild(program, args, out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    m_out = out[0];
    m_err = err[0];
}

Child::~Child() {
    // SIGKILL with no time limit: the child cannot ignore the signal, so the wait ends. The pipes
    // are closed after that.
    if (m_pid > 0) end(SIGKILL, -1);
    if (m_out >= 0) ::close(m_out);
    if (m_err >= 0) ::close(m_err);
}

// Bytes beyond the first line stay in m_pending for the next call: "held\nab" returns "held" and
// keeps "ab". A last piece without a line end is not returned but stays pending. An empty array
// can thus mean an empty line, the child's end or a timeout.
QByteArray Child::readLine(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype at = m_pending.indexOf('\n');
    while (at < 0 && m_out >= 0 && readSome(m_out, m_pending, deadline)) at = m_pending.indexOf('\n');
    if (at < 0) return QByteArray();
    const QByteArray line = m_pending.left(at);
    m_pending.remove(0, at + 1);
    return line;
}

// The deadline of 0 takes what the child has already written to its errors and does not wait for
// more.
QByteArray Child::takeErrors() {
    QByteArray errors;
    if (m_err >= 0)
        while (readSome(m_err, errors, QDeadlineTimer(0))) {
        }
    return errors;
}

// The signal asks for the end and reap enforces it when timeoutMs runs out. Setting m_pid to 0
// makes a second call, and the destructor after it, do nothing; the number could by then belong to
// another process.
void Child::end(int sig, int timeoutMs) {
    if (m_pid <= 0) return;
    ::kill(static_cast<pid_t>(m_pid), sig);
    reap(static_cast<pid_t>(m_pid), timeoutMs);
    endItsGroup(m_pid);
    m_pid = 0;
}

// Child processes inherit the environment as it stands when they start, so this must run before
// the programs it is meant for.
void leaveTheSessionBusOut() { qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); }

// The modifier runs in the child between fork and exec, where few calls are allowed; setpgid is
// one of them. Afterwards the group's number equals p's process id, which is what endItsGroup
// expects.
void inItsOwnGroup(QProcess& p) {
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void endItsGroup(qint64 pid) {
    // The check for 0 matters: kill with process id 0 signals the caller's own group, so the test
    // program would kill itself.
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
}

namespace {

// The processes of pid's group and pid's descendants, pid first, each with
// its command line.
std::vector<std::pair<qint64, QString>> processesOf(qint64 pid) {
    struct Seen {
        qint64 parent = 0, group = 0;
        QString command;
    };
    // One snapshot of /proc is taken first and searched afterwards. Processes come and go
    // meanwhile, so an entry that cannot be opened or is cut short is passed over.
    std::map<qint64, Seen> all;
    const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        bool number = false;
        const qint64 p = id.toLongLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid pgrp ...": the name may hold anything up to its last ')'.
        const QByteArray line = stat.readAll();
        // Cutting after the last ')' copes with names that hold brackets or blanks: "12 (a) b) S 7
        // 12 ..." leaves "S 7 12 ...", so rest[1] is the parent 7 and rest[2] the group 12.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 3) continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(p));
        QByteArray words = cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll() : QByteArray();
        // The kernel separates the arguments in cmdline with zero bytes; blanks make them one
        // readable line.
        words.replace('\0', ' ');
        all[p] = {rest[1].toLongLong(), rest[2].toLongLong(), QString::fromLocal8Bit(words).trimmed()};
    }
    std::vector<std::pair<qint64, QString>> out;
    std::set<qint64> taken;
    // Adds a process once, and only if the snapshot holds it. A process can be found both through
    // its group and through its parent.
    const auto take = [&](qint64 p) {
        if (!all.count(p) || !taken.insert(p).second) return false;
        out.emplace_back(p, all[p].command);
        return true;
    };
    take(pid);
    // The group finds processes whose parent has ended, as they no longer hang below pid. The walk
    // by parent finds those that moved to another group.
    for (const auto& [p, seen] : all)
        if (seen.group == pid) take(p);
    // out grows while it is walked, so children of children are found too. The index stays valid
    // when the vector moves its storage, where an iterator would not.
    for (size_t at = 0; at < out.size(); ++at)
        for (const auto& [p, seen] : all)
            if (seen.parent == out[at].first) take(p);
    return out;
}

}  // namespace

QStringList threadStacks(qint64 pid) {
    const bool withGdb = !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty();
    QStringList lines;
    for (const auto& [p, command] : processesOf(pid)) {
        lines << QStringLiteral("---- process %1%2: %3 ----")
                     .arg(p)
                     .arg(p == pid ? QString() : QStringLiteral(" (started by the program)"), command);
        if (!withGdb) {
            lines << QStringLiteral("(no gdb for the threads' stacks)");
            continue;
        }
        QProcess gdb;
        gdb.setProcessChannelMode(QProcess::MergedChannels);
        gdb.start(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(p), QStringLiteral("-ex"),
                                          QStringLiteral("thread apply all bt 30")});
        // A gdb that hangs is killed after two minutes, and what it printed until then is still
        // added to the lines.
        if (!gdb.waitForFinished(120000)) gdb.kill();
        lines << QString::fromLocal8Bit(gdb.readAll()).split(QLatin1Char('\n'));
    }
    return lines;
}

// The database is built as the program's build builds it: by pd_makedb, which
// runs the scripts and then works out the keys of the rows they wrote.
void buildWorkingDb(const QString& path, bool withData) {
    // The schema scripts come before the data scripts, since the tables must exist before rows go
    // into them.
    QStringList scripts = scriptsIn("schema");
    if (withData) scripts += scriptsIn("data");
    const ChildRun makedb = runChild(QStringLiteral(PD_MAKEDB), QStringList{path} + scripts, 120000, true);
    if (!makedb.succeeded) throw std::runtime_error("cannot build the test database: " + makedb.output.toStdString());
}

QString connectionStringFor(const QString& path) {
    return db::connectionStringFor(path);
}

void layOutProgramFolder(const QString& root, bool withData) {
    QDir r(root);
    for (const char* sub : {"Data", "Import", "Export", "Help"}) r.mkpath(sub);
    buildWorkingDb(r.filePath("Data/OVMLEA.db"), withData);
}

// The order counts: createGlobalParam must come before gParam() is used and createGlobalAdoUtil
// before gAdoUtil(), and the folder with its database is laid out before the connection is opened.
void openProgramSession(const QString& root, bool withData) {
    layOutProgramFolder(root, withData);
    createGlobalParam();
    gParam().BasePath = root;
    createGlobalAdoUtil();
    gAdoUtil().OpenConn();
}

void layOutProgramFolderFromCopy(const QString& root) {
    // The template is built on the first call and copied from then on, which spares each later
    // test the run of pd_makedb. templateDir is declared before templ because its folder must
    // exist when the file is built. If the build throws, templ stays uninitialized and the next
    // call tries again.
    static TempDir templateDir;
    static const QString templ = [] {
        const QString file = templateDir.file("OVMLEA.db");
        buildWorkingDb(file);
        return file;
    }();
    QDir r(root);
    for (const char* sub : {"Data", "Import", "Export", "Help"}) r.mkpath(sub);
    const QString target = r.filePath("Data/OVMLEA.db");
    // QFile::copy refuses to overwrite, so a database left from an earlier call has to go first.
    QFile::remove(target);
    if (!QFile::copy(templ, target)) throw std::runtime_error("cannot copy the working database");
}

void makeScriptedDb(const QString& path, const QString& script) {
    QDir().mkpath(QFileInfo(path).path());
    // Opening for writing empties a file that is already there. SQLite takes a file of zero length
    // for an empty database, so the script starts without any earlier tables.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create test database");
    f.close();
    db::Connection c;
    c.open(connectionStringFor(path));
    if (!script.isEmpty()) c.executeScript(script);
    c.close();
}

// Without the variable the folder is the sibling "bin" of the test program's own: a program in
// /b/tests gives /b/bin.
QString builtLibraryDir() {
    const QString fromEnv = qEnvironmentVariable("PD_PROGRAM_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath();
}

void restoreLibraryDir() {
    sys::ComponentLoader::setProgramDir(builtLibraryDir());
}

void removeSmallSchoolDemoRows(db::Connection& conn) {
    // The table name is put in as text because SQL cannot bind a name as a parameter; the names
    // come from this fixed list.
    for (const char* table : {"BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA", "BRL_SD_CSP_NEW"})
        conn.execute(QStringLiteral("DELETE FROM %1 WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND COUNTY_ID = 99 AND "
                                    "SCHOOL_DISTRICT_ID = 99203")
                         .arg(QLatin1String(table)));
    conn.execute(QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO IN (24, 110, 111, 112) AND FISCAL_YEAR = 2002 "
                                "AND PERIOD_ID = 2 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99203"));
}

QStringList shownBoxTexts() {
    QStringList out;
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
    return out;
}

::testing::AssertionResult earlierFileAndAnswer(const QString& path, const QByteArray& earlier, ui::Answer answer) {
    {
        // f lives in a block of its own, so it is closed and its bytes have reached the file
        // before the caller's code looks at it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(earlier) != earlier.size())
            return ::testing::AssertionFailure() << "could not write " << path.toStdString();
    }
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(answer);
    return ::testing::AssertionSuccess();
}

// Reads from the current row on and leaves the recordset at its end. A row of 5 and a null becomes
// "5;<Null>", which keeps a null apart from an empty text.
QStringList rowsAsText(db::Recordset& rs) {
    QStringList rows;
    for (; !rs.EOF(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const Variant v = rs.field(i).value();
            cells << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
        }
        rows << cells.join(QLatin1Char(';'));
    }
    return rows;
}

// An unset or blank variable, "0" and "false" in any case mean no; any other value means yes, for
// example "True" or "1".
bool inCI() {
    const QString value = qEnvironmentVariable("CI").trimmed().toLower();
    return !value.isEmpty() && value != QLatin1String("0") && value != QLatin1String("false");
}

namespace {

// The cases (Suite.Name, as gtest names them without a parameter's instance
// or index) the README lists as those that may skip in CI.
QStringList casesThatMaySkipInCI(const QString& readme) {
    // The list: the line that names it, then its items ("  - `Suite.Name`:
    // why", their further lines indented deeper), up to the first line that
    // is neither.
    QStringList cases;
    bool inList = false;
    for (const QString& line : readme.split(QLatin1Char('\n'))) {
        if (!inList) {
            inList = line.contains(QLatin1String("Cases that may skip in CI"));
        } else if (line.startsWith(QLatin1String("  - `"))) {
            // Takes the text between the first two backticks: "  - `Suite.Name`: why" gives
            // "Suite.Name". A blank line is neither an item nor indented, so it ends the list.
            cases << line.section(QLatin1Char('`'), 1, 1);
        } else if (!line.startsWith(QLatin1String("    "))) {
            break;
        }
    }
    return cases;
}

}  // namespace

// Turns gtest's status into the program's exit code. A run without any case gives 1, a run with
// skips but no failure gives kSkippedExitCode, and a failing status passed in is kept. In CI a
// skip the README does not list turns the status into 1.
int closeTheRun(int status) {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    // Only the list of the cases asked for: no run to close.
    if (GTEST_FLAG_GET(list_tests)) return status;
    if (unit.test_to_run_count() == 0) {
        std::printf("FAILED: the run ran no case (no case of the program matches its filter and shard)\n");
        std::fflush(stdout);
        return 1;
    }
    struct Skipped {
        std::string name, why;
        QString listed;   // "Instance/Suite.Name/3" of a parameterized suite as "Suite.Name"
    };
    std::vector<Skipped> skipped;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(j);
            // should_run() leaves out cases the filter or shard excluded, which were never started
            // and so do not count as skipped.
            if (!test.should_run() || !test.result()->Skipped()) continue;
            std::string why;
            for (int k = 0; k < test.result()->total_part_count(); ++k)
                if (test.result()->GetTestPartResult(k).skipped()) why = test.result()->GetTestPartResult(k).message();
            // For suite "Inst/Suite" and case "Name/3" the full name is printed, while the list is
            // searched for "Suite.Name": the suite's last part and the case's first.
            skipped.push_back({std::string(suite.name()) + '.' + test.name(), why,
                               QString::fromLatin1(suite.name()).section(QLatin1Char('/'), -1) + QLatin1Char('.') +
                                   QString::fromLatin1(test.name()).section(QLatin1Char('/'), 0, 0)});
        }
    }
    if (skipped.empty()) return status;
    QStringList mayskip;
    if (inCI()) {
        QFile readme(sourceDir() + QStringLiteral("/README.md"));
        // If the README cannot be read the list stays empty, so in CI every skipped case then
        // fails the run.
        if (readme.open(QIODevice::ReadOnly)) mayskip = casesThatMaySkipInCI(QString::fromUtf8(readme.readAll()));
    }
    for (const Skipped& s : skipped) {
        std::printf("skipped: %s: %s\n", s.name.c_str(), s.why.empty() ? "(no reason given)" : s.why.c_str());
        if (!inCI()) continue;
        if (mayskip.contains(s.listed)) continue;
        std::printf("FAILED: %s was skipped in CI, and the README's list of the cases that may skip there does not "
                    "name it\n", s.name.c_str());
        status = 1;
    }
    if (status == 0) std::printf("%zu case(s) skipped, none failed\n", skipped.size());
    std::fflush(stdout);
    return status == 0 ? kSkippedExitCode : status;
}

QString pdftoppmPath() { return QStandardPaths::findExecutable(QStringLiteral("pdftoppm")); }

bool pdftotextRuns() {
    // The static runs the program once and keeps the answer for the rest of the process.
    static const bool runs = runChild(QStringLiteral("pdftotext"), {QStringLiteral("-v")}, 10000).succeeded;
    return runs;
}

// A missing file, a failed run and a timeout all give an empty string; readPdfText tells some of
// these cases apart. The "-" sends the text to standard output.
QString pdfText(const QString& path) {
    if (!QFileInfo::exists(path)) return QString();
    const ChildRun p = runChild(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}, 30000);
    if (!p.succeeded) return QString();
    // Form KC replaces compatibility characters by plain ones, so a ligature "ﬁ" in the PDF
    // matches "fi" in a test's expected text.
    return QString::fromUtf8(p.output).normalized(QString::NormalizationForm_KC);
}

::testing::AssertionResult readPdfText(const QString& path, QString* text) {
    const QFileInfo f(path);
    if (!f.exists()) return ::testing::AssertionFailure() << "no PDF file " << path.toStdString();
    if (f.size() == 0) return ::testing::AssertionFailure() << "the PDF file " << path.toStdString() << " is empty";
    *text = pdfText(path);
    if (text->trimmed().isEmpty())
        return ::testing::AssertionFailure() << "the PDF file " << path.toStdString() << " holds no text";
    return ::testing::AssertionSuccess();
}

// BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The busy timeout is
// set to 20 ms so that the code under test is refused quickly. sqlite3_open can leave a handle
// even when it fails, hence the close on either failure.
OtherWriter::OtherWriter(const QString& path) {
    db::Connection::setBusyTimeoutMs(20);
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK ||
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

OtherWriter::~OtherWriter() {
    release();
    // Puts back the default, not the value found at construction, so a timeout a test set itself
    // beforehand is not kept.
    db::Connection::setBusyTimeoutMs(db::Connection::kDefaultBusyTimeoutMs);
}

OtherProcessWriter::OtherProcessWriter(const QString& path) {
    db::Connection::setBusyTimeoutMs(20);
    // Starts this same test program again with a switch and waits up to 30 seconds for its first
    // line. "held" tells that the lock is taken; without waiting for it the test could write
    // before the lock exists.
    m_child = std::make_unique<Child>(QCoreApplication::applicationFilePath(),
                                      QStringList{QStringLiteral("--hold-write-lock"), path});
    m_said = m_child->readLine(30000);
    m_holding = m_said == "held";
    if (!m_holding) {
        // On failure m_said keeps the child's answer and its errors for the test's message, and
        // the reset ends the child.
        m_said += m_child->takeErrors();
        m_child.reset();
    }
}

OtherProcessWriter::~OtherProcessWriter() {
    release();
    db::Connection::setBusyTimeoutMs(db::Connection::kDefaultBusyTimeoutMs);
}

void OtherProcessWriter::release() {
    // The process ends, and the system lets its locks go with it.
    if (m_child) m_child->end(SIGTERM, 10000);
    m_child.reset();
    m_holding = false;
}

int holdWriteLockAndWait(const char* path) {
    // Ends with the test program, whatever ends that.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    sqlite3* db = nullptr;
    if (sqlite3_open(path, &db) != SQLITE_OK || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::printf("not held: %s\n", db ? sqlite3_errmsg(db) : "no connection");
        std::fflush(stdout);
        sqlite3_close(db);
        return 1;
    }
    std::printf("held\n");
    // Standard output to a pipe is buffered in blocks, so without the flush the parent would not
    // see "held" while this process sleeps.
    std::fflush(stdout);
    for (;;) ::pause();   // until a signal ends the process
}

UnwritableFile::UnwritableFile(const QString& path) : m_path(path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return;
    m_mode = st.st_mode & 07777;
    // Root passes over permission bits, so for root the immutable flag is set instead. For others
    // the write bits are removed: 0644 becomes 0444.
    if (::geteuid() == 0) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    } else {
        ::chmod(name.constData(), m_mode & ~0222u);
    }
    // Made when a write is refused, whatever the way: a file's own, or a new
    // name in a folder.
    if (S_ISDIR(st.st_mode)) {
        // A folder is tested by making a new file in it, because a folder itself cannot be opened
        // for writing. If the file could be made, m_made is false and the file is removed again.
        const QByteArray probeName = name + "/.unwritable-probe";
        const int probe = ::open(probeName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        m_made = probe < 0;
        if (probe >= 0) {
            ::close(probe);
            ::unlink(probeName.constData());
        }
        return;
    }
    const int probe = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    m_made = probe < 0;
    if (probe >= 0) ::close(probe);
}

UnwritableFile::~UnwritableFile() {
    const QByteArray name = QFile::encodeName(m_path);
    // The flag has to be cleared before the chmod below, since an immutable file refuses a change
    // of its mode too.
    if (m_immutable) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
    }
    if (m_mode) ::chmod(name.constData(), m_mode);
}

::testing::AssertionResult writeEarlierWorkingDb(const QString& path) {
    QFile packed(sourceDir() + QStringLiteral("/tests/fixtures/working_db_4509f8d.db.qz"));
    if (!packed.open(QIODevice::ReadOnly)) return ::testing::AssertionFailure() << "cannot read " << packed.fileName().toStdString();
    // qUncompress returns an empty array for data it cannot read, so the check below also catches
    // a damaged fixture.
    const QByteArray db = qUncompress(packed.readAll());
    if (db.isEmpty()) return ::testing::AssertionFailure() << "the fixture " << packed.fileName().toStdString() << " does not uncompress";
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(db) != db.size())
        return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    return ::testing::AssertionSuccess();
}

// Makes an insert into the given table run out of room. The trigger adds a blob larger than the
// free pages plus the growth allowed: with 4096-byte pages and 3 free ones it is 23 * 4096 = 94208
// bytes, while at most 3 + 5 pages are to be had. The table and trigger are made before the limit,
// which would otherwise count against them.
FullDisk::FullDisk(db::Connection& conn, const QString& table) : m_conn(conn) {
    m_pages = conn.scalar(QStringLiteral("PRAGMA page_count")).toLong();
    const long bytes = (conn.scalar(QStringLiteral("PRAGMA freelist_count")).toLong() + 20) *
                       conn.scalar(QStringLiteral("PRAGMA page_size")).toLong();
    conn.execute(QStringLiteral("CREATE TABLE full_disk_bulk (x)"));
    conn.execute(QStringLiteral("CREATE TEMP TRIGGER full_disk AFTER INSERT ON main.%1 BEGIN "
                                "INSERT INTO full_disk_bulk VALUES (randomblob(%2)); END")
                     .arg(table)
                     .arg(bytes));
    conn.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(m_pages + 5));
}

FullDisk::~FullDisk() {
    try {
        // Room comes first because dropping also writes. The trigger goes before the table it
        // writes to, and nothing may be thrown out of a destructor.
        makeRoom();
        m_conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.full_disk"));
        m_conn.execute(QStringLiteral("DROP TABLE IF EXISTS full_disk_bulk"));
    } catch (...) {
    }
}

void FullDisk::makeRoom() { m_conn.scalar(QStringLiteral("PRAGMA max_page_count = 1073741823")); }

void OtherWriter::release() {
    if (!m_db) return;
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
    m_db = nullptr;
}

namespace {
// Writes the kept boxes that a file size limit held back (defined with the keeper below).
void writeBoxesHeldBack();
}  // namespace

struct FileSizeLimit::Saved {
    struct rlimit limit {};
    void (*handler)(int) = SIG_DFL;
};

FileSizeLimit::FileSizeLimit(qint64 bytes) : m_saved(std::make_unique<Saved>()) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_saved->limit), 0);
    // SIGXFSZ ends a process by default; ignored, it lets the write fail with EFBIG, which the
    // code under test can report.
    m_saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = m_saved->limit;
    // The hard limit stays as it was, so the destructor can raise the soft limit again without
    // special rights.
    small.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved->limit);
    // The limit is lifted before the handler returns, so no write can meet the old handler while
    // the small limit stands. Then there is room for the boxes held back.
    std::signal(SIGXFSZ, m_saved->handler);
    writeBoxesHeldBack();
}

namespace {

// The folder and room of the FolderFileSizeLimit in force, read by the write
// that stands in for the system's.
struct FolderRoom {
    QByteArray folder;   // canonical, native
    qint64 bytes = 0;
};
std::atomic<const FolderRoom*> gFolderRoom{nullptr};

ssize_t writeWithFolderRoom(int fd, const void* data, size_t n) {
    if (const FolderRoom* room = gFolderRoom.load()) {
        char target[PATH_MAX];
        const ssize_t length =
            ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        // readlink adds no closing zero, so its length decides. A failed call gives an empty path,
        // which matches no folder, and the write goes through unchanged.
        const QByteArray path(target, length > 0 ? static_cast<qsizetype>(length) : 0);
        // True for files directly in the folder. For "/tmp/a" the last slash must be at index 6:
        // "/tmp/a/x" matches, "/tmp/a/b/x" has it at 8 and "/tmp/ab/x" at 7.
        if (path.lastIndexOf('/') == room->folder.size() && path.startsWith(room->folder)) {
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            if (at >= room->bytes) {
                errno = EFBIG;
                return -1;
            }
            // A write across the limit is cut short, as the system does it: with 100 bytes of room
            // and the position at 90, a write of 50 becomes 10, and the next one at 100 fails with
            // EFBIG.
            n = std::min<size_t>(n, static_cast<size_t>(room->bytes - at));
        }
    }
    return ::write(fd, data, n);
}

}  // namespace

struct FolderFileSizeLimit::Installed {
    FolderRoom room;
    files::testing::WriteOverride write{writeWithFolderRoom};
};

FolderFileSizeLimit::FolderFileSizeLimit(const QString& folder, qint64 bytes)
    : m_installed(std::make_unique<Installed>()) {
    // The links in /proc/self/fd show resolved paths, so the folder must be canonical to compare
    // equal. The result is empty when the folder does not exist.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    EXPECT_FALSE(canonical.isEmpty()) << folder.toStdString() << " is no folder";
    m_installed->room = {QFile::encodeName(canonical), bytes};
    EXPECT_EQ(gFolderRoom.exchange(&m_installed->room), nullptr) << "one folder limit at a time";
}

// The pointer is cleared before m_installed is destroyed, so a later write does not read a room
// that is gone.
FolderFileSizeLimit::~FolderFileSizeLimit() { gFolderRoom = nullptr; }


namespace {

// A box's text on one line: the tab, the line ends and the backslash escaped.
QString escapedLine(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t')) out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) out += QStringLiteral("\\r");
        else out += c;
    }
    return out;
}

// The reverse of escapedLine. An escaped character other than t, n and r stands for itself, which
// covers the doubled backslash; a single backslash at the end is kept.
QString unescapedLine(const QString& line) {
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('\\') || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const QChar n = line[++i];
        out += n == QLatin1Char('t') ? QChar('\t') : n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
    }
    return out;
}

// The file this program keeps its boxes in. What the system refuses to write
// (a test's file size limit stands, or the disk is full) is held back in
// memory, and an empty file beside it marks that, until a write has room: once
// the limit is lifted, at the next box, at the program's end. A mark left
// after the program has ended says that lines of it never reached the file.
class BoxFile {
public:
    BoxFile(int fd, QByteArray mark) : m_fd(fd), m_mark(std::move(mark)) {}

    // New lines go behind those held back and writing starts at the front, so the file keeps the
    // order in which the boxes were shown.
    void keep(const QByteArray& line) {
        const std::lock_guard<std::mutex> held(m_lock);
        m_held += line;
        writeHeld();
    }
    // Whether every line is in the file now.
    bool writeHeldBack() {
        const std::lock_guard<std::mutex> held(m_lock);
        return writeHeld();
    }
    qsizetype bytesHeld() {
        const std::lock_guard<std::mutex> held(m_lock);
        return m_held.size();
    }
    const QByteArray& mark() const { return m_mark; }

private:
    // The caller must hold m_lock. Bytes leave m_held only after the system took them, so a
    // refused write loses nothing and the next call goes on from the same byte.
    bool writeHeld() {
        while (!m_held.isEmpty()) {
            const ssize_t n = ::write(m_fd, m_held.constData(), size_t(m_held.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // An empty file can be made where no byte more may be written.
                const int markFd = ::open(m_mark.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (markFd >= 0) ::close(markFd);
                m_marked = true;
                return false;
            }
            m_held.remove(0, n);   // a part of a line written: the rest follows it
        }
        if (m_marked) ::unlink(m_mark.constData());
        m_marked = false;
        return true;
    }

    std::mutex m_lock;
    const int m_fd;
    const QByteArray m_mark;
    QByteArray m_held;
    bool m_marked = false;
};

BoxFile* gBoxFile = nullptr;   // lives to the program's end

void writeBoxesHeldBack() {
    if (gBoxFile) gBoxFile->writeHeldBack();
}

// The last chance to write. A mark that is still needed stays on disk, where boxesHeldBack finds
// it.
void writeBoxesHeldBackAtEnd() {
    if (!gBoxFile || gBoxFile->writeHeldBack()) return;
    std::fprintf(stderr, "%lld bytes of the boxes shown were never written; %s marks it\n",
                 static_cast<long long>(gBoxFile->bytesHeld()), gBoxFile->mark().constData());
}

}  // namespace

void keepEveryBoxShown() {
    const QString folder = qEnvironmentVariable("PD_SHOWN_BOXES_DIR");
    if (folder.isEmpty()) return;
    // The process id in the name gives each test program running at the same time its own file.
    const QString name = QStringLiteral("boxes-%1").arg(::getpid());
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".tsv")));
    // Appended line by line, so that a program that ends abruptly keeps what it showed.
    const int fd = QDir().mkpath(folder) ? ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    if (fd < 0) {
        // The run's check of the questions shown would miss every box of this program.
        std::fprintf(stderr, "the boxes shown cannot be kept in %s: %s\n", path.constData(), std::strerror(errno));
        std::exit(1);
    }
    // gBoxFile is set before the exit handler and the keeper are registered, as both reach the
    // file through it.
    gBoxFile = new BoxFile(fd, QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".held"))));
    std::atexit(writeBoxesHeldBackAtEnd);
    ui::MsgBoxScript::setKeeper([](const ui::ShownBox& b) {
        // Four fields parted by tabs. The text is escaped, so its own tabs and line ends cannot
        // break the one line, four fields form that boxesKept relies on.
        gBoxFile->keep((QStringList{b.site, QString::number(b.style), QString::number(b.abandons), escapedLine(b.text)}
                            .join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    });
}

QStringList boxesHeldBack(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("boxes-*.held")}, QDir::Files, QDir::Name);
}

std::vector<ui::ShownBox> boxesKept(const QString& folder) {
    std::vector<ui::ShownBox> boxes;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("boxes-*.tsv")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QStringList parts = QString::fromUtf8(raw).split(QLatin1Char('\t'));
            // The piece after the last line end is empty and has one field, so it is dropped here,
            // as is a line cut off before its third tab.
            if (parts.size() != 4) continue;
            ui::ShownBox b;
            b.site = parts[0];
            b.style = parts[1].toInt();
            b.abandons = parts[2].toInt();
            b.text = unescapedLine(parts[3]);
            boxes.push_back(b);
        }
    }
    return boxes;
}

}  // namespace pd::test
