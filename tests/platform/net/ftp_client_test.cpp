#include "platform/net/clsFTP.h"

#include "TestSupport.h"
#include "platform/net/LoopbackFtpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using pd::net::clsFTP;

namespace {

QByteArray pattern(qint64 size) {
    QByteArray b(size, '\0');
    for (qint64 i = 0; i < size; ++i) b[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return b;
}

class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        PD_REQUIRE_FTP_SERVER();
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
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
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
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "right-one");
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
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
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
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", 3000);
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
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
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
