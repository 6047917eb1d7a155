#include "platform/net/clsFTP.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using pd::net::clsFTP;

namespace {

// The system's Python, where the distribution's pyftpdlib is installed.
QString python() {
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

bool pyftpdlibAvailable() {
    static const bool ok = [] {
        QProcess p;
        p.start(python(), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return ok;
}

QByteArray pattern(qint64 size) {
    QByteArray b(size, '\0');
    for (qint64 i = 0; i < size; ++i) b[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return b;
}

class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pyftpdlibAvailable()) {
            // CI installs it; there a missing server is a failure, not a skip.
            if (qEnvironmentVariableIsSet("CI")) FAIL() << "python3-pyftpdlib is not installed";
            GTEST_SKIP() << "python3-pyftpdlib is not installed";
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("server/TRUV/Attendance/2002"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Export"));
    }
    QString serverRoot() const { return m_dir.file(QStringLiteral("server")); }
    QString makeLocal(const QString& name, qint64 size) {
        const QString path = m_dir.file(QStringLiteral("Export/") + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pattern(size));
        return path;
    }
    void configure(clsFTP& ftp, int port, const QString& password = QStringLiteral("S3cret-pw")) {
        ftp.Server = QStringLiteral("127.0.0.1");
        ftp.Port = port;
        ftp.Username = QStringLiteral("TRUVUpload");
        ftp.Password = password;
        ftp.Status = [this](const QString& s) { m_status << s; };
    }

    pd::test::TempDir m_dir;
    QStringList m_status;
};

}  // namespace

TEST_F(FtpClientTest, UploadsWholeFilesUnderTheirOwnNameWithBlockProgress) {
    LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
    ASSERT_GT(server.port(), 0) << server.log().toStdString();

    struct Case {
        const char* name;
        qint64 size;
        QStringList transfer;   // the progress texts after "Current Directory"
    } cases[] = {
        {"V2_05_999", 999, {"Transfer Complete: 999 Bytes Total"}},
        {"V2_05_2000", 2000, {"Bytes Transferred: 1000", "Bytes Transferred: 2000", "Transfer Complete: 2000 Bytes Total"}},
        {"V2_05_2500", 2500, {"Bytes Transferred: 1000", "Bytes Transferred: 2000", "Transfer Complete: 2500 Bytes Total"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_status.clear();
        const QString local = makeLocal(c.name, c.size);
        clsFTP ftp;
        configure(ftp, server.port());
        ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
        ASSERT_TRUE(ftp.SetDirectory("/TRUV/Attendance/2002")) << ftp.LastError().toStdString();
        QString destination;
        ASSERT_TRUE(ftp.SendFile(local, destination)) << ftp.LastError().toStdString();
        ftp.Disconnect();
        EXPECT_EQ(destination, QString::fromLatin1(c.name));
        QStringList expected{"Connected to 127.0.0.1", "Current Directory: /TRUV/Attendance/2002"};
        expected << c.transfer;
        EXPECT_EQ(m_status, expected);
        QFile remote(serverRoot() + "/TRUV/Attendance/2002/" + c.name);
        ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
        EXPECT_EQ(remote.readAll(), pattern(c.size));
        EXPECT_EQ(ftp.securityUsed(), "FTP");   // the test server offers no TLS
    }
}

TEST_F(FtpClientTest, RefusedLoginIsReportedWithoutThePassword) {
    LoopbackFtpServer server(serverRoot(), "TRUVUpload", "right-one");
    ASSERT_GT(server.port(), 0);
    clsFTP ftp;
    configure(ftp, server.port(), QStringLiteral("Wr0ngPa55"));
    EXPECT_FALSE(ftp.Connect());
    EXPECT_TRUE(ftp.LastError().startsWith("67: ")) << ftp.LastError().toStdString();
    EXPECT_TRUE(ftp.LastError().contains("\r530")) << ftp.LastError().toStdString();
    EXPECT_FALSE(ftp.LastError().contains("Wr0ngPa55"));
    EXPECT_TRUE(m_status.isEmpty());   // no event on a failure
}

TEST_F(FtpClientTest, MissingDirectoryFailsAndKeepsTheErrorAfterLaterSuccess) {
    LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
    ASSERT_GT(server.port(), 0);
    clsFTP ftp;
    configure(ftp, server.port());
    ASSERT_TRUE(ftp.Connect());
    EXPECT_FALSE(ftp.SetDirectory("/TRUV/Nowhere"));
    const QString error = ftp.LastError();
    EXPECT_TRUE(error.contains("\r550")) << error.toStdString();
    EXPECT_TRUE(ftp.SetDirectory("/TRUV/Attendance/2002"));
    EXPECT_EQ(ftp.LastError(), error);   // a success does not clear it
}

TEST_F(FtpClientTest, InterruptedTransferIsAFailure) {
    LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", 3000);
    ASSERT_GT(server.port(), 0);
    const QString local = makeLocal("V2_05_big", 2 * 1024 * 1024);
    clsFTP ftp;
    configure(ftp, server.port());
    ASSERT_TRUE(ftp.Connect());
    ASSERT_TRUE(ftp.SetDirectory("/TRUV/Attendance/2002"));
    QString destination;
    EXPECT_FALSE(ftp.SendFile(local, destination)) << server.log().toStdString();
    EXPECT_FALSE(ftp.LastError().isEmpty());
    EXPECT_FALSE(m_status.last().startsWith("Transfer Complete")) << m_status.last().toStdString();
}

TEST_F(FtpClientTest, LocalProblemsFailBeforeAnythingIsSent) {
    LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
    ASSERT_GT(server.port(), 0);
    clsFTP ftp;
    configure(ftp, server.port());
    ASSERT_TRUE(ftp.Connect());
    ASSERT_TRUE(ftp.SetDirectory("TRUV/Attendance/2002"));   // relative to the login directory

    QString destination;
    EXPECT_FALSE(ftp.SendFile(makeLocal("V_empty", 0), destination));
    EXPECT_EQ(ftp.LastError(), "Attempting to send an empty file");
    EXPECT_FALSE(QFile::exists(serverRoot() + "/TRUV/Attendance/2002/V_empty"));

    destination.clear();
    EXPECT_FALSE(ftp.SendFile(m_dir.file("Export/V_missing"), destination));
    EXPECT_FALSE(ftp.LastError().isEmpty());

    destination = QStringLiteral("renamed");   // a given name is used unchanged
    ASSERT_TRUE(ftp.SendFile(makeLocal("V_named", 10), destination));
    EXPECT_TRUE(QFile::exists(serverRoot() + "/TRUV/Attendance/2002/renamed"));
}

TEST(FtpClientScrub, PasswordIsReplacedEverywhere) {
    clsFTP ftp;
    ftp.Password = QStringLiteral("pw1");
    EXPECT_EQ(ftp.scrub("530 user pw1 refused pw1"), "530 user **** refused ****");
    ftp.Password.clear();
    EXPECT_EQ(ftp.scrub("530 refused"), "530 refused");
}

TEST(FtpClientServer, InvalidServerNameFailsWithoutConnecting) {
    clsFTP ftp;
    ftp.Server = QStringLiteral("bad host/name");
    EXPECT_FALSE(ftp.Connect());
    EXPECT_FALSE(ftp.LastError().isEmpty());
}
