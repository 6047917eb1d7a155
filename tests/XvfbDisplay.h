#pragma once
// An X server (Xvfb) of a test's own, on a display number it takes itself,
// ended with the object; and a desktop: such a server with a window manager
// (openbox) on it.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <sys/wait.h>

namespace pd::test {

// What a tool wrote into its own file, trimmed; "(nothing)" when it wrote
// nothing.
inline QString toolSaid(const QString& path) {
    QFile f(path);
    const QString said = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
    return said.isEmpty() ? QStringLiteral("(nothing)") : said;
}

// Whether the process a test started still runs, asked of the process itself:
// QProcess::state() learns of the end only once an event loop runs, and a
// case may ask before any has. One that has ended but is not yet reaped (a
// zombie, which kill(pid, 0) still finds) has ended; it is left unreaped
// (WNOWAIT) for QProcess to collect as ever.
inline bool stillRuns(const QProcess& p) {
    if (p.state() == QProcess::NotRunning) return false;
    const auto pid = static_cast<pid_t>(p.processId());
    if (pid <= 0) return false;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno != ECHILD;
    return info.si_pid != pid;
}

// How a process a test started ended, for its failure.
inline QString howItEnded(const QProcess& p) {
    return p.exitStatus() == QProcess::CrashExit ? QStringLiteral("killed") : QStringLiteral("exit code %1").arg(p.exitCode());
}

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay() {
        if (m_x.state() == QProcess::NotRunning) return;
        m_x.terminate();
        if (!m_x.waitForFinished(5000)) m_x.kill();
        m_x.waitForFinished(2000);
    }
    // Starts the server; the reason when it could not. The server stays up
    // when its last client leaves (-noreset): a client that comes and goes
    // before the next one connects does not end the clients to come.
    QString start(const QString& screen = QStringLiteral("1024x768x24")) {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return QStringLiteral("no Xvfb");
        if (!m_files.isValid()) return QStringLiteral("no folder for Xvfb's messages");
        // Xvfb writes the number of the display it took once it listens.
        m_x.setProgram(QStringLiteral("Xvfb"));
        m_x.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"), screen,
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        m_x.setStandardErrorFile(log());
        m_x.start();
        QDeadlineTimer deadline(20000);
        while (!m_x.canReadLine() && !deadline.hasExpired() && m_x.state() != QProcess::NotRunning) m_x.waitForReadyRead(500);
        const QString number = QString::fromLatin1(m_x.readLine()).trimmed();
        if (number.isEmpty()) {
            const QString how = m_x.state() == QProcess::NotRunning ? QStringLiteral("ended, ") + howItEnded(m_x)
                                                                    : QStringLiteral("took no display in 20 s");
            return QStringLiteral("Xvfb %1; it said: %2").arg(how, toolSaid(log()));
        }
        m_name = QLatin1Char(':') + number;
        return QString();
    }
    // ":n", once started.
    QString name() const { return m_name; }
    bool running() const { return stillRuns(m_x); }
    qint64 processId() const { return m_x.processId(); }

private:
    QString log() const { return m_files.filePath(QStringLiteral("Xvfb.log")); }
    QTemporaryDir m_files;
    QProcess m_x;
    QString m_name;
};

// An X server and a window manager of this test's own, ended with the object.
// The window manager's messages go to a file of this desktop's own (its
// output, and its log in a cache folder of its own), and a failure names them.
class Desktop {
public:
    ~Desktop() {
        if (m_wm.state() == QProcess::NotRunning) return;
        m_wm.terminate();
        if (!m_wm.waitForFinished(5000)) m_wm.kill();
        m_wm.waitForFinished(2000);
    }
    // Starts both, the screen of the size ("1024x768"); the reason when it
    // could not. Returns once the window manager runs its loop: it has said
    // so (it runs the command it was given to run once started) and named
    // its check window on the root, within withinMs.
    QString start(const QString& screen, int withinMs = 30000) {
        if (!m_files.isValid()) return QStringLiteral("no folder for the window manager's messages");
        if (const QString why = m_x.start(screen + QStringLiteral("x24")); !why.isEmpty()) return why;
        m_display = m_x.name();
        QDeadlineTimer deadline(withinMs);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("XAUTHORITY"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_files.filePath(QStringLiteral("cache")));
        const QString up = m_files.filePath(QStringLiteral("up"));
        m_wm.setProcessEnvironment(env);
        m_wm.setProgram(QStringLiteral("openbox"));
        m_wm.setArguments({QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                           QStringLiteral("touch '%1'").arg(QString(up).replace(QLatin1Char('\''), QLatin1String("'\\''")))});
        m_wm.setProcessChannelMode(QProcess::MergedChannels);
        m_wm.setStandardOutputFile(output());
        m_wm.start();
        QProcess probe;
        probe.setProcessEnvironment(env);
        while (!deadline.hasExpired()) {
            if (m_wm.state() == QProcess::NotRunning) return failed(QStringLiteral("ended, ") + howItEnded(m_wm));
            if (!m_x.running()) return failed(QStringLiteral("lost its display: Xvfb ended"));
            if (QFile::exists(up)) {
                probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                probe.waitForFinished(5000);
                if (QString::fromLatin1(probe.readAllStandardOutput()).contains(QLatin1String("window id"))) return QString();
            }
            m_wm.waitForFinished(50);   // a turn for the window manager to come up
        }
        return failed(QStringLiteral("did not come up in %1 s on %2").arg(withinMs / 1000.0).arg(m_display));
    }
    QString display() const { return m_display; }
    qint64 windowManager() const { return m_wm.processId(); }
    qint64 server() const { return m_x.processId(); }
    // Whether the server and the window manager still run.
    bool running() const { return m_x.running() && stillRuns(m_wm); }

private:
    QString output() const { return m_files.filePath(QStringLiteral("openbox.out")); }
    QString failed(const QString& how) const {
        const QString said = toolSaid(output());
        QString why = QStringLiteral("openbox %1; it said: %2").arg(how, said);
        const QString log = m_files.filePath(QStringLiteral("cache/openbox/openbox.log"));
        if (QFile::exists(log) && toolSaid(log) != said) why += QStringLiteral("; its log: ") + toolSaid(log);
        return why;
    }
    QTemporaryDir m_files;
    // The window manager goes first, the display after it.
    XvfbDisplay m_x;
    QProcess m_wm;
    QString m_display;
};

// A desktop the cases of a suite share: each case asks for it to be up, and
// one that finds none running (it could not start, or it has ended since)
// starts it again, so that a start that failed fails the case it met, not
// every case after it.
class SharedDesktop {
public:
    // The reason when no desktop runs and none of the screen's size
    // ("1024x768") could be started.
    QString up(const QString& screen) {
        if (m_desktop && m_desktop->running()) return QString();
        m_desktop.reset();
        m_desktop = std::make_unique<Desktop>();
        return m_desktop->start(screen);
    }
    Desktop* operator->() const { return m_desktop.get(); }
    void end() { m_desktop.reset(); }

private:
    std::unique_ptr<Desktop> m_desktop;
};

}  // namespace pd::test
