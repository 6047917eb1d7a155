#pragma once
// An X server (Xvfb) of a test's own, on a display number it takes itself,
// ended with the object.

#include <QDeadlineTimer>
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

}  // namespace pd::test
