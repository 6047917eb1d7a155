#pragma once
// A real FTP server on 127.0.0.1 (the distribution's pyftpdlib), started by a
// test and ended by its process id when the object goes.

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace pd::test {

// The system's Python, where the distribution's pyftpdlib is installed.
inline QString python() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// A real FTP server on 127.0.0.1, started for one test and ended by its pid.
class LoopbackFtpServer {
public:
    LoopbackFtpServer(const QString& root, const QString& user, const QString& password, int cutAfter = 0) {
        const QString script = pd::test::sourceDir() + QStringLiteral("/tests/platform/net/ftp_server.py");
        QStringList args{script, "--root", root, "--user", user, "--password", password};
        if (cutAfter > 0) args << "--cut-after" << QString::number(cutAfter);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(python(), args);
        if (!m_process.waitForStarted(10000)) return;
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(10000);
        m_port = m_process.readLine().trimmed().toInt();
    }
    ~LoopbackFtpServer() {
        const qint64 pid = m_process.processId();
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (!m_process.waitForFinished(5000) && pid > 0) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }
    int port() const { return m_port; }
    QString log() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    int m_port = 0;
};

inline bool pyftpdlibAvailable() {
    static const bool ok = [] {
        QProcess p;
        p.start(python(), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return ok;
}


// Skips a test when pyftpdlib is missing, except under CI, which installs it
// (there the missing server is a failure).
#define PD_REQUIRE_FTP_SERVER()                                                        \
    do {                                                                               \
        if (!::pd::test::pyftpdlibAvailable()) {                                       \
            if (qEnvironmentVariableIsSet("CI")) FAIL() << "python3-pyftpdlib is missing"; \
            GTEST_SKIP() << "python3-pyftpdlib is not installed";                      \
        }                                                                              \
    } while (0)

}  // namespace pd::test
