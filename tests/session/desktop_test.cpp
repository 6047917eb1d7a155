// The desktop the program's tests run it on: once started, its window
// manager runs and names its check window on the root; a window manager that
// cannot come up fails the start with its own words, whether it said them on
// its output or only into its log.
#include "TestSupport.h"
#include "XvfbDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <unistd.h>


namespace {

// Sets a variable of this process's environment for the object's lifetime.
class Variable {
public:
    Variable(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_was(qgetenv(name)) {
        qputenv(name, value);
    }
    ~Variable() {
        if (m_had) qputenv(m_name, m_was);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_was;
};

// Writes the window manager a desktop finds first on a path that begins
// with folder: a script of body.
bool putWindowManager(const QString& folder, const QByteArray& body) {
    QFile script(folder + QStringLiteral("/openbox"));
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    script.write("#!/bin/sh\n" + body);
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// How many sockets the process holds open.
int socketsOf(qint64 pid) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    int n = 0;
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const ssize_t got = ::readlink(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), target, sizeof target - 1);
        if (got > 0 && qstrncmp(target, "socket:", 7) == 0) ++n;
    }
    return n;
}

// Waits, running no event loop, until the process has ended: it is a zombie
// (or gone) as the system tells of it.
bool endsUnreaped(qint64 pid) {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return true;
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        if (end >= 0 && line.mid(end + 2, 1) == "Z") return true;
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
    return false;
}

}  // namespace

// The X server stays as it was when its last client leaves: what a client
// that came and went left on it (a property of the root) is there for the
// next one, which neither meets a server that reset nor is ended by one.
TEST(Desktop, TheServerKeepsItsStateWhenItsLastClientLeaves) {
    for (const char* tool : {"Xvfb", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) PD_SKIP_UNLESS_CI(std::string("no ") + tool);
    pd::test::XvfbDisplay x;
    ASSERT_EQ(x.start(QStringLiteral("800x600x24")), QString());
    const int unconnected = socketsOf(x.processId());
    const pd::test::ChildRun set = pd::test::runChild(
        QStringLiteral("xprop"), {QStringLiteral("-display"), x.name(), QStringLiteral("-root"), QStringLiteral("-f"),
                                  QStringLiteral("_PD_LEFT"), QStringLiteral("8s"), QStringLiteral("-set"),
                                  QStringLiteral("_PD_LEFT"), QStringLiteral("kept")},
        10000, true);
    ASSERT_TRUE(set.succeeded) << set.output.toStdString();
    // The server has let the client go once it holds no socket more.
    const QDeadlineTimer deadline(10000);
    while (socketsOf(x.processId()) > unconnected && !deadline.hasExpired()) {
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
    ASSERT_EQ(socketsOf(x.processId()), unconnected) << "the server kept its client's connection";
    const pd::test::ChildRun read = pd::test::runChild(
        QStringLiteral("xprop"), {QStringLiteral("-display"), x.name(), QStringLiteral("-root"), QStringLiteral("_PD_LEFT")}, 10000, true);
    EXPECT_TRUE(read.succeeded) << read.output.toStdString();
    EXPECT_TRUE(read.output.contains("\"kept\"")) << read.output.toStdString();
    EXPECT_TRUE(x.running());
}

TEST(Desktop, RunsItsWindowManagerOrFailsWithTheWindowManagersOwnWords) {
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) PD_SKIP_UNLESS_CI(std::string("no ") + tool);
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    {
        pd::test::Desktop desktop;
        ASSERT_EQ(desktop.start(QStringLiteral("800x600")), QString());
        EXPECT_TRUE(desktop.running());
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), desktop.display());
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        ASSERT_TRUE(probe.waitForFinished(10000));
        EXPECT_TRUE(probe.readAllStandardOutput().contains("window id"));
    }
    // Window managers that end at once, each saying why in its own place; the
    // user's cache folder (where a window manager keeps its log by default)
    // is a folder of this test's.
    pd::test::TempDir dir;
    const Variable cache("XDG_CACHE_HOME", QFile::encodeName(dir.file(QStringLiteral("user cache"))));
    const Variable path("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));
    const struct {
        const char* said;
        const char* script;
    } failing[] = {
        {"on its output", "echo 'Openbox-Message: Failed to open the display from the DISPLAY environment variable.'\nexit 1\n"},
        {"on its errors", "echo 'Openbox-Message: Unable to find a valid config file' >&2\nexit 1\n"},
        {"into its log alone",
         "mkdir -p \"$XDG_CACHE_HOME/openbox\"\n"
         "echo 'Openbox-Message: Failed to open the display from the DISPLAY environment variable.' "
         ">\"$XDG_CACHE_HOME/openbox/openbox.log\"\nexit 1\n"},
    };
    for (const auto& f : failing) {
        SCOPED_TRACE(f.said);
        ASSERT_TRUE(putWindowManager(dir.path(), f.script));
        pd::test::Desktop desktop;
        const QString why = desktop.start(QStringLiteral("800x600"));
        const QString words = QString::fromLatin1(f.script).section(QLatin1Char('\''), 1, 1);
        EXPECT_TRUE(why.contains(words)) << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String("exit code 1"))) << why.toStdString();
        EXPECT_FALSE(desktop.running());
    }
    // A window manager that comes up and names its check window but never
    // runs the command it was given to run once started does not run its
    // loop for the start.
    ASSERT_TRUE(putWindowManager(dir.path(), "exec '" + QFile::encodeName(openbox) + "' --sm-disable\n"));
    pd::test::Desktop desktop;
    const QString why = desktop.start(QStringLiteral("800x600"), 3000);
    EXPECT_TRUE(why.contains(QLatin1String("did not come up in 3 s"))) << why.toStdString();
}

// A desktop the cases of a suite share is started again by the next case that
// asks for it when it could not start, and when it has ended since; while it
// runs, each case gets the same one.
TEST(Desktop, ASharedDesktopThatIsDownIsStartedAgainForTheNextCase) {
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) PD_SKIP_UNLESS_CI(std::string("no ") + tool);
    pd::test::SharedDesktop shared;
    {
        pd::test::TempDir dir;
        const Variable cache("XDG_CACHE_HOME", QFile::encodeName(dir.file(QStringLiteral("user cache"))));
        const Variable path("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));
        ASSERT_TRUE(putWindowManager(dir.path(), "echo 'Openbox-Message: no display for this case'\nexit 1\n"));
        const QString why = shared.up(QStringLiteral("800x600"));
        EXPECT_TRUE(why.contains(QLatin1String("no display for this case"))) << why.toStdString();
    }
    ASSERT_EQ(shared.up(QStringLiteral("800x600")), QString());
    ASSERT_TRUE(shared->running());
    const QString display = shared->display();
    ASSERT_EQ(shared.up(QStringLiteral("800x600")), QString());
    EXPECT_EQ(shared->display(), display);
    // A desktop that ended while no event loop ran since (as between the
    // cases of a suite that runs none) is down for the next case all the same.
    const struct {
        const char* killed;
        qint64 (pd::test::Desktop::*pid)() const;
    } ended[] = {
        {"the window manager", &pd::test::Desktop::windowManager},
        {"the X server", &pd::test::Desktop::server},
    };
    for (const auto& e : ended) {
        SCOPED_TRACE(e.killed);
        const qint64 pid = (shared.operator->()->*e.pid)();
        ASSERT_GT(pid, 0);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        ASSERT_TRUE(endsUnreaped(pid)) << "it did not end";
        EXPECT_FALSE(shared->running());
        ASSERT_EQ(shared.up(QStringLiteral("800x600")), QString());
        EXPECT_NE((shared.operator->()->*e.pid)(), pid) << "the desktop that ended was given to the next case";
        EXPECT_TRUE(shared->running());
    }
    ::kill(static_cast<pid_t>(shared->windowManager()), SIGKILL);
    const QDeadlineTimer deadline(10000);
    while (shared->running() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(shared->running()) << "the window manager did not end";
    ASSERT_EQ(shared.up(QStringLiteral("800x600")), QString());
    EXPECT_TRUE(shared->running());
}
