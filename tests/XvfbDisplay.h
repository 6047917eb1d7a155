#pragma once
// An X server (Xvfb) of a test's own, on a display number it takes itself,
// ended with the object; and a desktop: such a server with a window manager
// (openbox) on it.

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace pd::test {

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
    // Starts the server; the reason when it could not.
    QString start(const QString& screen = QStringLiteral("1024x768x24")) {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return QStringLiteral("no Xvfb");
        // Xvfb writes the number of the display it took once it listens.
        m_x.setProgram(QStringLiteral("/bin/sh"));
        m_x.setArguments({QStringLiteral("-c"),
                          QStringLiteral("exec Xvfb -displayfd 1 -screen 0 %1 -nolisten tcp 2>/dev/null").arg(screen)});
        m_x.start();
        QDeadlineTimer deadline(20000);
        while (!m_x.canReadLine() && !deadline.hasExpired() && m_x.state() != QProcess::NotRunning) m_x.waitForReadyRead(500);
        const QString number = QString::fromLatin1(m_x.readLine()).trimmed();
        if (number.isEmpty()) return QStringLiteral("Xvfb did not start");
        m_name = QLatin1Char(':') + number;
        return QString();
    }
    // ":n", once started.
    QString name() const { return m_name; }

private:
    QProcess m_x;
    QString m_name;
};

// An X server and a window manager of this test's own, ended with the object.
class Desktop {
public:
    ~Desktop() {
        if (m_wm.state() == QProcess::NotRunning) return;
        m_wm.terminate();
        if (!m_wm.waitForFinished(5000)) m_wm.kill();
        m_wm.waitForFinished(2000);
    }
    // Starts both, the screen of the size ("1024x768"); the reason when it
    // could not.
    QString start(const QString& screen) {
        if (const QString why = m_x.start(screen + QStringLiteral("x24")); !why.isEmpty()) return why;
        m_display = m_x.name();
        QDeadlineTimer deadline(20000);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("XAUTHORITY"));
        m_wm.setProcessEnvironment(env);
        m_wm.setProgram(QStringLiteral("openbox"));
        m_wm.setArguments({QStringLiteral("--sm-disable")});
        m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_wm.start();
        // The window manager is up once it names its check window on the root.
        QProcess probe;
        probe.setProcessEnvironment(env);
        while (!deadline.hasExpired()) {
            probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            probe.waitForFinished(5000);
            if (QString::fromLatin1(probe.readAllStandardOutput()).contains(QLatin1String("window id"))) return QString();
            if (m_wm.state() == QProcess::NotRunning) return QStringLiteral("openbox ended");
            m_wm.waitForFinished(100);   // a turn for the window manager to come up
        }
        return QStringLiteral("openbox did not come up on ") + m_display;
    }
    QString display() const { return m_display; }
    qint64 windowManager() const { return m_wm.processId(); }

private:
    // The window manager goes first, the display after it.
    XvfbDisplay m_x;
    QProcess m_wm;
    QString m_display;
};

}  // namespace pd::test
