#include "platform/net/clsFTP.h"
#include "platform/net/TransferLibrary.h"

#include "TestSupport.h"
#include "platform/net/LoopbackFtpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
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
    // Configured, connected and in the upload directory.
    bool ready(clsFTP& ftp, int port) {
        configure(ftp, port);
        return ftp.Connect() && ftp.SetDirectory("/TRUV/Attendance/2002");
    }
    void configure(clsFTP& ftp, int port, const QString& password = QStringLiteral("S3cret-pw")) {
        ftp.Server = QStringLiteral("127.0.0.1");
        ftp.Port = port;
        ftp.Username = QStringLiteral("TRUVUpload");
        ftp.Password = password;
        ftp.Status = [this](const QString& s) { m_status << s; };
        ftp.AllowUnencrypted = [this] {
            ++m_asked;
            return m_allowPlain;
        };
    }

    pd::test::TempDir m_dir;
    QStringList m_status;
    bool m_allowPlain = true;   // the answer to the question about a plain connection
    int m_asked = 0;
};

}  // namespace

TEST_F(FtpClientTest, UploadsWholeFilesUnderTheirOwnNameWithBlockProgress) {
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
    ASSERT_GT(server.port(), 0) << server.log().toStdString();

    struct Case {
        QString name;
        qint64 size;
        QStringList transfer;   // the progress texts after "Current Directory"
    } cases[] = {
        {"V2_05_999", 999, {"Transfer Complete: 999 Bytes Total"}},
        {"V2_05_2000", 2000, {"Bytes Transferred: 1000", "Bytes Transferred: 2000", "Transfer Complete: 2000 Bytes Total"}},
        {"V2_05_2500", 2500, {"Bytes Transferred: 1000", "Bytes Transferred: 2000", "Transfer Complete: 2500 Bytes Total"}},
        // Names as long as the server takes: the upload's temporary fits too.
        {"V2_05_" + QString(234 - 6, QLatin1Char('l')), 999, {"Transfer Complete: 999 Bytes Total"}},
        {"V2_05_" + QString(255 - 6, QLatin1Char('m')), 999, {"Transfer Complete: 999 Bytes Total"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        m_status.clear();
        const QString local = makeLocal(c.name, c.size);
        clsFTP ftp;
        configure(ftp, server.port());
        ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
        ASSERT_TRUE(ftp.SetDirectory("/TRUV/Attendance/2002")) << ftp.LastError().toStdString();
        QString destination;
        ASSERT_TRUE(ftp.SendFile(local, destination)) << ftp.LastError().toStdString();
        ftp.Disconnect();
        EXPECT_EQ(destination, c.name);
        QStringList expected{"Connected to 127.0.0.1", "Current Directory: /TRUV/Attendance/2002"};
        expected << c.transfer;
        EXPECT_EQ(m_status, expected);
        QFile remote(serverRoot() + "/TRUV/Attendance/2002/" + c.name);
        ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
        EXPECT_EQ(remote.readAll(), pattern(c.size));
        EXPECT_EQ(ftp.securityUsed(), "FTP");   // the test server offers no TLS
    }
    // Each file arrived under its own name alone: no part is left.
    EXPECT_EQ(QDir(serverRoot() + "/TRUV/Attendance/2002").entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"V2_05_2000", "V2_05_2500", "V2_05_999", cases[3].name, cases[4].name}));
}

// A server that does not say how many bytes it stored (it refuses SIZE, or
// answers it with no number) has not shown that it kept the file whole: the
// upload is refused, the file never takes its name and its temporary goes.
TEST_F(FtpClientTest, AnUploadToAServerThatDoesNotAnswerSizeIsRefused) {
    const struct {
        const char* server;
        pd::test::LoopbackFtpServer::Options options;
    } cases[] = {
        {"SIZE unknown", {.noSize = true}},
        {"213 with no number", {.sizeAnswer = "213 unknown"}},
        {"213 and nothing", {.sizeAnswer = "213 "}},
        {"213 with a number cut by other text", {.sizeAnswer = "213 2500 bytes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", c.options);
        ASSERT_GT(server.port(), 0) << server.log().toStdString();
        const QString local = makeLocal("V2_05_2002_1_99_99201", 2500);
        clsFTP ftp;
        ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
        QString destination;
        EXPECT_FALSE(ftp.SendFile(local, destination));
        ftp.Disconnect();
        EXPECT_TRUE(ftp.LastError().startsWith("V2_05_2002_1_99_99201 was sent, but the server did not say how many "
                                               "bytes it stored."))
            << ftp.LastError().toStdString();
        const QStringList commands = server.commands();
        EXPECT_TRUE(commands.contains("SIZE")) << commands.join(' ').toStdString();
        EXPECT_FALSE(commands.contains("RNFR")) << commands.join(' ').toStdString();
        EXPECT_TRUE(QDir(serverRoot() + "/TRUV/Attendance/2002").entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A part of an earlier upload that the server will not remove is forgotten
// only where the server says it has no such file: in its reply, or in a
// listing of that one name. A refusal of SIZE or of the listing for another
// reason ("550 Permission denied.") says nothing of the kind, nor does a
// listing that leaves out the names beginning with a dot: the part stays in
// the list and is named. An upload that goes through leaves no refusal met
// on the way in LastError.
TEST_F(FtpClientTest, AnEarlierPartIsForgottenOnlyWhereTheServerSaysItIsGone) {
    const QString folder = serverRoot() + "/TRUV/Attendance/2002";
    const QString there = ".pdup-0123456789abcdef.part";
    const QString gone = ".pdup-fedcba9876543210.part";
    {
        QFile f(folder + "/" + there);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier upload's part");
    }
    const struct {
        const char* server;
        pd::test::LoopbackFtpServer::Options options;
        bool goneForgotten;
        bool sent = false;   // the upload itself needs SIZE
    } cases[] = {
        {"SIZE says", {.noDelete = true}, true, true},
        {"no SIZE, the listing says", {.noSize = true, .noDelete = true}, true},
        {"SIZE refused, the listing says", {.noDelete = true, .sizeDenied = true}, true},
        {"SIZE and the listing refused", {.noDelete = true, .sizeDenied = true, .listDenied = true}, false},
        // The listing of the part's name is the folder's: where it shows the
        // names beginning with a dot, a part not in it is gone; where it
        // leaves them out, it says nothing of any part.
        {"SIZE refused, the folder listed with its dot names", {.noDelete = true, .sizeDenied = true, .nlstFolder = "all"},
         true},
        {"SIZE refused, the folder listed without its dot names",
         {.noDelete = true, .sizeDenied = true, .nlstFolder = "visible"}, false},
        // "." and ".." name the folders, not what the folder holds.
        {"SIZE refused, the folder listed without its dot names but . and ..",
         {.noDelete = true, .sizeDenied = true, .nlstFolder = "visible-and-folders"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", c.options);
        ASSERT_GT(server.port(), 0) << server.log().toStdString();
        const QString local = makeLocal("V2_05_2002_1_99_99201", 2500);
        clsFTP ftp;
        ftp.EarlierParts = {there, gone};
        QStringList kept = ftp.EarlierParts;
        ftp.PartsChanged = [&](const QStringList& parts) { kept = parts; };
        ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
        QString destination;
        EXPECT_EQ(ftp.SendFile(local, destination), c.sent) << ftp.LastError().toStdString();
        // The refusals met on the way are no failure of the upload.
        if (c.sent) {
            EXPECT_EQ(ftp.LastError().toStdString(), "");
        }
        ftp.Disconnect();
        for (const QString& part : {there, gone}) {
            SCOPED_TRACE(part.toStdString());
            const bool forgotten = part == gone && c.goneForgotten;
            EXPECT_EQ(kept.contains(part), !forgotten) << kept.join(' ').toStdString();
            EXPECT_EQ(ftp.partsLeftText().contains("An earlier upload's part " + part + " could not be removed"),
                      !forgotten)
                << ftp.partsLeftText().toStdString();
        }
        EXPECT_TRUE(QFile::exists(folder + "/" + there));
    }
}

// The file takes its name only where the server answers RNTO with its
// success, 250. Any other answer (a refusal, a reply of another kind, one
// line far longer than any reply, a line cut short with the connection, one
// that never ends, a line that is no reply) fails the upload, and the part
// is then removed on a connection of its own: the one the rename went out
// on is not used again (where the transfer library failed on it, it may keep
// what it had read of it, and read it again after letting it go: this test
// runs under AddressSanitizer too). What the failure says is true of the
// server once it is said: the part was removed, the server holds nothing of
// the upload; a part the server would not remove is said to be there still,
// and is kept for the next upload to remove.
TEST_F(FtpClientTest, OnlyA250ToTheRenameGivesTheFileItsName) {
    const QString folder = serverRoot() + "/TRUV/Attendance/2002";
    const QString name = "V2_05_2002_1_99_99206";
    const struct {
        const char* answer;   // ftp_server.py --rnto-answer
        // What the error quotes of the answer; null: nothing need be quoted.
        const char* quoted;
        // A reply RNTO can have: the server refused the name. Otherwise no
        // answer came that says what became of the rename.
        bool refused = false;
        bool noDelete = false;   // the server removes no file
    } cases[] = {
        {"text:553 Requested action not taken.", "The server answered: 553 Requested action not taken.", true},
        {"text:550 Rename refused", "The server answered: 550 Rename refused.", true},
        {"text:553 Requested action not taken.", "The server answered: 553 Requested action not taken.", true, true},
        // Replies no rename has: the replies are out of step.
        {"text:350 Ready for destination name.", "with \"350 Ready for destination name.\", which is no reply to it"},
        {"text:226 Transfer complete.", "with \"226 Transfer complete.\", which is no reply to it"},
        // A preliminary reply and no final one: the reply to the next
        // command is read as its final one, which no rename has.
        {"text:150 File status okay.", "which is no reply to it"},
        {"text:125 Data connection already open.", "which is no reply to it"},
        {"long:262144", nullptr},
        {"cut", nullptr},
        {"endless", nullptr},
        {"text:hello", "a line that is no reply (\"hello\")"},
        // Lines that begin as a reply and end none (a reply ends at three
        // digits and a blank).
        {"text:250", "a line that is no reply (\"250\")"},
        {"text:2500 ok", "a line that is no reply (\"2500 ok\")"},
        {"text: 250 ok", "a line that is no reply (\" 250 ok\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.noDelete ? " (no DELE)" : ""));
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw",
                                           {.noDelete = c.noDelete, .rntoAnswer = c.answer});
        ASSERT_GT(server.port(), 0) << server.log().toStdString();
        m_status.clear();
        const QString local = makeLocal(name, 2500);
        clsFTP ftp;
        ftp.Limits = {.connect = 30, .response = 2, .transfer = 2};
        QStringList parts;
        QStringList kept;
        ftp.PartsChanged = [&](const QStringList& now) {
            parts << now;
            kept = now;
        };
        ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
        QString destination;
        EXPECT_FALSE(ftp.SendFile(local, destination));
        ftp.Disconnect();
        const QString error = ftp.LastError();
        ASSERT_FALSE(parts.isEmpty());
        const QString part = parts.first();
        EXPECT_TRUE(clsFTP::isPartName(part)) << part.toStdString();
        if (c.quoted) {
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.quoted))) << error.toStdString();
        }
        if (c.noDelete) {
            EXPECT_TRUE(error.startsWith(name + " arrived whole under its part name " + part +
                                         ", but the server did not give it its name. "))
                << error.toStdString();
            EXPECT_TRUE(error.endsWith(" The part " + part + " is still on the server; the next upload to this folder "
                                                             "removes it."))
                << error.toStdString();
            EXPECT_EQ(kept, QStringList{part});
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{part});
            QFile::remove(folder + "/" + part);
        } else {
            EXPECT_TRUE(error.startsWith(name + (c.refused ? " arrived whole, but the server did not give it its name. "
                                                           : " arrived whole, but no answer to its rename came: ")))
                << error.toStdString();
            // Said removed: nothing of the upload is on the server.
            EXPECT_TRUE(error.contains(QRegularExpression(" Its part " + QRegularExpression::escape(part) +
                                                          " was (then )?removed from the server")))
                << error.toStdString();
            EXPECT_FALSE(error.contains("under its part name")) << error.toStdString();
            EXPECT_FALSE(error.contains("may have given the file its name")) << error.toStdString();
            EXPECT_EQ(kept, QStringList());
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << error.toStdString();
        }
        EXPECT_FALSE(m_status.last().startsWith("Transfer Complete")) << m_status.last().toStdString();
        // The part went on a login of its own, after the rename.
        const QStringList commands = server.commands();
        EXPECT_GT(commands.lastIndexOf("DELE"), commands.lastIndexOf("USER")) << commands.join(' ').toStdString();
        EXPECT_GT(commands.lastIndexOf("USER"), commands.lastIndexOf("RNTO")) << commands.join(' ').toStdString();
    }
}

// Replies that come in more lines than their commands asked for, or in
// pieces: each command's reply is the one that came after it, a connection
// on which one came that no command asked for is never used again, and the
// upload stands or falls by the replies to its own commands. A final 250 to
// the rename after a preliminary reply gives the file its name. The server
// answers SIZE with its reply and one line more in one segment, which the
// transfer library took as the reply to its next command (and which then
// had it read out of its buffer on the rename): this test runs under
// AddressSanitizer too. A line more is read as the next command's reply, in
// step as far as the client can tell: no reply of a request that went out of
// step counts, neither a rename's (RNFR answered with a 250 more) nor its
// refusal (with a 550 more, and the server renamed the file), nor a size.
TEST_F(FtpClientTest, EachCommandIsAnsweredByItsOwnReplyAndAConnectionOutOfStepIsGivenUp) {
    const QString folder = serverRoot() + "/TRUV/Attendance/2002";
    const QString name = "V2_05_2002_1_99_99207";
    const QString script = m_dir.file("replies.json");
    using R = pd::test::ScriptedReply;
    const struct {
        const char* what;
        QList<R> replies;
        bool sent;
        const char* error = "";        // what LastError begins with; empty where sent
        // The command on whose connection a reply came out of step: a new
        // login follows it before the rename.
        const char* givenUpAfter = nullptr;
        bool named = false;   // not sent, but the server gave the file its name, which the error says it may have
    } cases[] = {
        {"SIZE answered with a line more", {R{"SIZE", "after", "213 5\r\n"}}, false,
         "V2_05_2002_1_99_99207 was sent, but the server did not say how many bytes it stored. The server's replies are "
         "out of step with the commands sent: the server answered REST 0 with \"213 5\"",
         "SIZE"},
        {"RNFR answered with a 250 more, RNTO refused",
         {R{"RNFR", "after", "250 Renamed.\r\n"}, R{"RNTO", "instead", "553 Rename refused.\r\n"}}, false,
         "V2_05_2002_1_99_99207 arrived whole, but no answer to its rename came: the server's replies are out of step"},
        {"RNFR answered with a 550 more, the file renamed", {R{"RNFR", "after", "550 No such file\r\n"}}, false,
         "V2_05_2002_1_99_99207 arrived whole, but no answer to its rename came: the server's replies are out of step",
         nullptr, true},
        {"SIZE's reply in two pieces", {R{"SIZE", "split", "", 2}}, true},
        {"RNTO answered 150, then 250", {R{"RNTO", "before", "150 Renaming\r\n"}}, true},
        // The reply quoted is SIZE's, not the one to the command after it.
        {"SIZE answered without a bare number, REST refused",
         {R{"SIZE", "instead", "213 20000 bytes\r\n"}, R{"REST", "instead", "500 unknown\r\n"}}, false,
         "V2_05_2002_1_99_99207 was sent, but the server did not say how many bytes it stored. The server answered: 213 "
         "20000 bytes"},
        {"SIZE answered with another command's reply", {R{"SIZE", "instead", "200 ok\r\n"}}, false,
         "V2_05_2002_1_99_99207 was sent, but the server did not say how many bytes it stored. The server's replies are "
         "out of step with the commands sent: the server answered SIZE .pdup-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder + "/" + name);
        pd::test::scriptReplies(script, c.replies);
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", {.script = script});
        ASSERT_GT(server.port(), 0) << server.log().toStdString();
        m_status.clear();
        const QString local = makeLocal(name, 20000);
        clsFTP ftp;
        ftp.Limits = {.connect = 30, .response = 5, .transfer = 5};
        QStringList kept;
        ftp.PartsChanged = [&](const QStringList& now) { kept = now; };
        ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
        QString destination;
        EXPECT_EQ(ftp.SendFile(local, destination), c.sent) << ftp.LastError().toStdString();
        ftp.Disconnect();
        const QStringList commands = server.commands();
        SCOPED_TRACE(commands.join(' ').toStdString());
        if (c.sent) {
            EXPECT_EQ(ftp.LastError().toStdString(), "");
            EXPECT_EQ(m_status.last(), "Transfer Complete: 20000 Bytes Total");
            QFile remote(folder + "/" + name);
            ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
            EXPECT_EQ(remote.readAll(), pattern(20000));
        } else {
            EXPECT_TRUE(ftp.LastError().startsWith(QString::fromLatin1(c.error))) << ftp.LastError().toStdString();
            EXPECT_FALSE(ftp.LastError().contains("500 unknown")) << ftp.LastError().toStdString();
            EXPECT_EQ(QFile::exists(folder + "/" + name), c.named);
            EXPECT_EQ(ftp.LastError().contains("The server may have given the file its name (" + name + ")"), c.named)
                << ftp.LastError().toStdString();
        }
        EXPECT_EQ(kept, QStringList());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  c.sent || c.named ? QStringList{name} : QStringList());
        // The connection the out-of-step reply came on was let go: the next
        // command (the rename, or the part's removal) went on a login of its
        // own.
        if (c.givenUpAfter) {
            EXPECT_GT(commands.lastIndexOf("USER"), commands.lastIndexOf(c.givenUpAfter)) << commands.join(' ').toStdString();
            EXPECT_LT(commands.lastIndexOf("USER"),
                      std::max(commands.lastIndexOf("RNFR"), commands.lastIndexOf("DELE")))
                << commands.join(' ').toStdString();
        }
    }
}

// A part is forgotten only where the server removed it (DELE's 250) or says
// it has no such file: a DELE answered otherwise (350, 150, 200, 226) leaves
// it in the list, named, both an earlier upload's part and the upload's own
// after a refused rename.
TEST_F(FtpClientTest, APartIsForgottenOnlyOnDelesSuccess) {
    const QString folder = serverRoot() + "/TRUV/Attendance/2002";
    const QString name = "V2_05_2002_1_99_99208";
    const QString earlier = ".pdup-0123456789abcdef.part";
    const QString script = m_dir.file("replies.json");
    const struct {
        const char* dele;   // the reply to DELE, pushed in place of carrying it out; empty: carried out
        bool removed;
    } cases[] = {
        {"350 Pending\r\n", false}, {"150 Opening\r\n", false}, {"200 ok\r\n", false},
        {"226 done\r\n", false},    {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dele);
        {
            QFile f(folder + "/" + earlier);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an earlier upload's part");
        }
        QList<pd::test::ScriptedReply> replies{{"RNTO", "instead", "550 Rename refused\r\n"}};
        if (*c.dele) replies << pd::test::ScriptedReply{"DELE", "instead", c.dele};
        pd::test::scriptReplies(script, replies);
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", {.script = script});
        ASSERT_GT(server.port(), 0) << server.log().toStdString();
        clsFTP ftp;
        ftp.Limits = {.connect = 30, .response = 5, .transfer = 5};
        ftp.EarlierParts = {earlier};
        QStringList kept = ftp.EarlierParts;
        QString own;
        ftp.PartsChanged = [&](const QStringList& now) {
            kept = now;
            for (const QString& part : now)
                if (part != earlier && own.isEmpty()) own = part;
        };
        ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
        QString destination;
        EXPECT_FALSE(ftp.SendFile(makeLocal(name, 2500), destination));
        ftp.Disconnect();
        const QString error = ftp.LastError();
        ASSERT_TRUE(clsFTP::isPartName(own));
        const QStringList onServer = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // Every part on the server is in the list.
        for (const QString& part : onServer) EXPECT_TRUE(kept.contains(part)) << part.toStdString();
        if (c.removed) {
            EXPECT_EQ(onServer, QStringList());
            EXPECT_EQ(kept, QStringList());
            EXPECT_TRUE(error.contains(" Its part " + own + " was removed from the server")) << error.toStdString();
            EXPECT_EQ(ftp.partsLeftText(), "");
        } else {
            EXPECT_EQ(kept, (QStringList{earlier, own}));
            EXPECT_TRUE(error.startsWith(name + " arrived whole under its part name " + own +
                                         ", but the server did not give it its name. The server answered: 550 Rename "
                                         "refused. The part " +
                                         own + " is still on the server"))
                << error.toStdString();
            EXPECT_TRUE(ftp.partsLeftText().startsWith("An earlier upload's part " + earlier +
                                                       " could not be removed from the server"))
                << ftp.partsLeftText().toStdString();
        }
        for (const QString& part : onServer) QFile::remove(folder + "/" + part);
    }
}

// Every command of an upload answered in each way a server may answer out of
// step (a line more after its reply, its reply in pieces, cut with the
// connection, a line far longer than any reply, bytes that are no reply, a
// preliminary reply first): nothing is read that the transfer library did
// not read whole (this test runs under AddressSanitizer too), an upload said
// sent is on the server whole under its name, one said failed is not there
// unless the failure says it may be, and every part on the server is in the
// list of parts for the next upload to remove.
TEST_F(FtpClientTest, EveryCommandsRepliesOutOfStepLeaveTheWordsTrueOfTheServer) {
    const QString folder = serverRoot() + "/TRUV/Attendance/2002";
    const QString name = "V2_05_2002_1_99_99209";
    const QString earlier = ".pdup-00112233445566ff.part";
    const QString script = m_dir.file("replies.json");
    pd::test::scriptReplies(script, {});
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", {.script = script});
    ASSERT_GT(server.port(), 0) << server.log().toStdString();
    using R = pd::test::ScriptedReply;
    const QList<R> shapes = {
        {"", "after", "213 5\r\n"},
        {"", "after", "550 No such file\r\n"},
        {"", "split", "", 2},
        {"", "cut", "25"},
        {"", "instead", "2 " + QByteArray(20000, 'x') + "\r\n"},
        {"", "instead", QByteArray("\x01\xff\x7f 9\r\n", 7)},
        {"", "before", "150 Wait\r\n"},
    };
    const QStringList commands = {"USER", "PASS", "PWD",  "CWD",  "EPRT", "TYPE", "STOR", "SIZE",
                                  "REST", "NOOP", "RNFR", "RNTO", "DELE", "NLST"};
    for (const QString& command : commands) {
        for (R shape : shapes) {
            shape.command = command;
            SCOPED_TRACE((command + QLatin1Char(' ') + shape.mode + QLatin1Char(' ') +
                          QString::fromLatin1(shape.text.left(20)))
                             .toStdString());
            for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden)) QFile::remove(folder + "/" + file);
            {
                QFile f(folder + "/" + earlier);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("an earlier upload's part");
            }
            pd::test::scriptReplies(script, {shape});
            clsFTP ftp;
            ftp.Limits = {.connect = 10, .response = 1, .transfer = 1};
            ftp.EarlierParts = {earlier};
            QStringList kept = ftp.EarlierParts;
            ftp.PartsChanged = [&](const QStringList& now) { kept = now; };
            bool sent = false;
            QString error;
            if (ready(ftp, server.port())) {
                QString destination;
                sent = ftp.SendFile(makeLocal(name, 3000), destination);
            }
            error = ftp.LastError();
            ftp.Disconnect();
            const QStringList onServer = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            if (sent) {
                QFile remote(folder + "/" + name);
                ASSERT_TRUE(remote.open(QIODevice::ReadOnly)) << onServer.join(' ').toStdString();
                EXPECT_EQ(remote.readAll(), pattern(3000));
            } else {
                EXPECT_FALSE(error.isEmpty());
                if (onServer.contains(name)) {
                    EXPECT_TRUE(error.contains("may have given the file its name")) << error.toStdString();
                }
            }
            for (const QString& file : onServer) {
                if (file == name) continue;
                EXPECT_TRUE(kept.contains(file)) << file.toStdString() << "\n" << error.toStdString();
            }
            const QRegularExpressionMatch removed =
                QRegularExpression(QStringLiteral("Its part (\\S+) was (then )?removed")).match(error);
            if (removed.hasMatch()) {
                EXPECT_FALSE(onServer.contains(removed.captured(1))) << error.toStdString();
            }
        }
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
    ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
    QString destination;
    EXPECT_FALSE(ftp.SendFile(local, destination)) << server.log().toStdString();
    EXPECT_FALSE(ftp.LastError().isEmpty());
    EXPECT_FALSE(m_status.last().startsWith("Transfer Complete")) << m_status.last().toStdString();
}

// A server that goes silent at each step of an upload: the caller's turns go
// on while it waits, the wait is named once it lasts (what is known: no reply,
// or no more data taken, for so long, never that the server stopped), and a
// stop ends the operation at once, long before any of the library's time
// limits (30 to 60 seconds), with LastError naming what the client waited
// for and how long. Nothing more is sent after the stop, and nothing takes
// the file's name.
TEST_F(FtpClientTest, AStopEndsTheWaitForASilentServerAtOnceAndNamesTheWait) {
    const struct {
        const char* stall;
        qint64 size;   // of the upload; 0: the stall comes before it
        const char* waitedFor;
        const char* wait;          // how the wait is named
        const char* lastCommand;   // the last the server received; empty: none
    } cases[] = {
        {"connect", 0, "waiting for the server's greeting", "no reply for ", ""},
        {"greeting", 0, "waiting for the reply to AUTH TLS", "no reply for ", "AUTH"},
        {"login", 0, "waiting for the reply to PWD", "no reply for ", "PWD"},
        // The whole file fits in the connection's buffers: the library waits
        // for the server's confirmation itself.
        {"data", 2500,
         "waiting for the server to confirm the data (all 2500 bytes handed to the connection; the server may still "
         "be receiving them)",
         "no reply for ", "STOR"},
        // The buffers fill: the client waits to send the rest.
        {"data", 8 * 1024 * 1024, "sending the data (", "no data taken for ", "STOR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stall) + " " + std::to_string(c.size));
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw",
                                           {.stall = c.stall, .stallAfter = 1000});
        ASSERT_GT(server.port(), 0);
        const QString local = c.size > 0 ? makeLocal("V2_05_2002_1_99_99202", c.size) : QString();
        clsFTP ftp;
        configure(ftp, server.port());
        QElapsedTimer sinceTurn;
        qint64 longestGap = 0;
        QElapsedTimer sinceStop;
        QString noticed;
        ftp.KeepGoing = [&] {
            if (sinceTurn.isValid()) longestGap = std::max(longestGap, sinceTurn.elapsed());
            sinceTurn.start();
            if (!server.stalled() || ftp.waitText().isEmpty()) return true;
            if (!sinceStop.isValid()) sinceStop.start();
            noticed = ftp.waitText();
            return false;
        };
        QString destination;
        bool ok = false;
        if (c.size == 0) {
            ok = ftp.Connect();
        } else {
            ASSERT_TRUE(ftp.Connect() && ftp.SetDirectory("/TRUV/Attendance/2002")) << ftp.LastError().toStdString();
            ok = ftp.SendFile(local, destination);
        }
        ASSERT_TRUE(sinceStop.isValid()) << "never stopped: " << ftp.LastError().toStdString();
        const qint64 stopToEnd = sinceStop.elapsed();
        EXPECT_FALSE(ok);
        EXPECT_TRUE(ftp.stopped());
        EXPECT_LT(stopToEnd, 2000) << "the stop waited for the server";
        EXPECT_LT(longestGap, 1500) << "the caller's events did not run meanwhile";
        QString named = QString::fromLatin1(c.wait);
        named[0] = named[0].toUpper();
        EXPECT_TRUE(noticed.startsWith(named)) << noticed.toStdString();
        EXPECT_TRUE(noticed.contains(QStringLiteral(" while ") + c.waitedFor)) << noticed.toStdString();
        const QString error = ftp.LastError();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cancelled while ") + c.waitedFor)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral(" (") + c.wait)) << error.toStdString();
        for (const QString& text : {noticed, error}) EXPECT_FALSE(text.contains("stopped answering")) << text.toStdString();
        EXPECT_FALSE(error.contains("S3cret-pw"));
        // Nothing more went out after the stall, and nothing bears the name.
        const QStringList commands = server.commands();
        EXPECT_EQ(commands.isEmpty() ? QString() : commands.last(), QString::fromLatin1(c.lastCommand))
            << commands.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(serverRoot() + "/TRUV/Attendance/2002/V2_05_2002_1_99_99202"));
        if (c.size > 0) {
            EXPECT_EQ(QFileInfo(local).size(), c.size);
        }
        ftp.Disconnect();
    }
}

// A server that answers each command 1.5 s late is waited for, not given
// up on: the upload arrives whole, and nothing said of it while it runs calls
// the server stopped. While the client itself waits for a reply, the caller's
// turns come every few hundred milliseconds: each such wait holds several.
// (The wait for the transfer's confirmation and for the commands after it is
// the transfer library's own, with a turn about once a second.)
TEST_F(FtpClientTest, ASlowServerIsWaitedForWithTheCallersTurnsComingAllTheWhile) {
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", {.replyDelay = 1.5});
    ASSERT_GT(server.port(), 0);
    const QString local = makeLocal("V2_05_2002_1_99_99204", 2500);
    clsFTP ftp;
    configure(ftp, server.port());
    // The caller's turns, in runs of the same activity.
    QList<QPair<QString, int>> runs;
    QStringList said;
    ftp.KeepGoing = [&] {
        const QString now = ftp.activity();
        if (runs.isEmpty() || runs.last().first != now) runs.append({now, 0});
        ++runs.last().second;
        if (!ftp.waitText().isEmpty()) said << ftp.waitText();
        return true;
    };
    ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
    QString destination;
    ASSERT_TRUE(ftp.SendFile(local, destination)) << ftp.LastError().toStdString();
    ftp.Disconnect();
    QFile remote(serverRoot() + "/TRUV/Attendance/2002/V2_05_2002_1_99_99204");
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), pattern(2500));
    for (const QString& text : said) EXPECT_FALSE(text.contains("stopped")) << text.toStdString();

    int waits = 0;
    for (const auto& [activity, turns] : runs) {
        const bool clientsOwn = (activity.startsWith("waiting for the reply to ") &&
                                 !activity.contains(QRegularExpression("reply to (RNFR|RNTO|DELE|NOOP)\\b"))) ||
                                activity == "waiting for the server's greeting";
        if (!clientsOwn) continue;
        ++waits;
        EXPECT_GE(turns, 4) << "a wait of 1.5 s for " << activity.toStdString() << " held " << turns << " turns";
    }

    // The greeting, the login, the directory changes, the transfer's commands.
    EXPECT_GE(waits, 8);
}

// Only the transfer library's own time limits call the server stopped: a
// server silent past the limit for a reply, or for the data, fails the
// request with that said, and with what the client waited for. A limit
// reached while the server carries out the rename says that the file may
// have its name (this server gave it); one before it, that it has not.
TEST_F(FtpClientTest, OnlyTheLibrarysTimeLimitSaysTheServerStoppedAnswering) {
    const struct {
        const char* stall;
        qint64 size;   // of the upload; 0: the stall comes before it
        const char* failure;   // what LastError begins with ...
        const char* waitedFor;   // ... and what it names after " while "
        bool named = false;   // the server gave the file its name before it went silent
    } cases[] = {
        {"rename-from", 4096,
         "V2_05_2002_1_99_99205 arrived whole, but the server did not give it its name: the server stopped answering "
         "(nothing for ",
         "waiting for the reply to RNFR .pdup-"},
        {"rename", 4096,
         "V2_05_2002_1_99_99205 arrived whole, but no answer to its rename came: the server stopped answering (nothing for ",
         "waiting for the reply to RNTO V2_05_2002_1_99_99205.", true},
        {"greeting", 0, "The server stopped answering (nothing for ", "waiting for the reply to AUTH TLS."},
        {"login", 0, "The server stopped answering (nothing for ", "waiting for the reply to PWD."},
        {"data", 8 * 1024 * 1024, "V2_05_2002_1_99_99205 was not sent whole: the server stopped answering (nothing for ",
         "sending the data ("},
        // The data connection of the active mode, which the server makes.
        {"connect-back", 4096, "V2_05_2002_1_99_99205 was not sent whole: the server stopped answering (nothing for ",
         "waiting for the server."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stall);
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", {.stall = c.stall, .stallAfter = 1000});
        ASSERT_GT(server.port(), 0);
        clsFTP ftp;
        configure(ftp, server.port());
        ftp.Limits = {.connect = 30, .response = 2, .transfer = 2};
        bool ok = false;
        if (c.size == 0) {
            ok = ftp.Connect();
        } else {
            ASSERT_TRUE(ftp.Connect() && ftp.SetDirectory("/TRUV/Attendance/2002")) << ftp.LastError().toStdString();
            QString destination;
            ok = ftp.SendFile(makeLocal("V2_05_2002_1_99_99205", c.size), destination);
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(ftp.stopped());
        const QString error = ftp.LastError();
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.failure))) << error.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\(nothing for (1 second|[02-9] seconds|[1-9][0-9]+ seconds)\\) while ") +
                                       QRegularExpression::escape(QString::fromLatin1(c.waitedFor)))
                        .match(error)
                        .hasMatch())
            << error.toStdString();
        EXPECT_EQ(error.contains("The server may have given the file its name (V2_05_2002_1_99_99205) all the same: look "
                                 "on the server before sending it again."),
                  c.named)
            << error.toStdString();
        EXPECT_EQ(QFile::exists(serverRoot() + "/TRUV/Attendance/2002/V2_05_2002_1_99_99205"), c.named);
        ftp.Disconnect();
        QFile::remove(serverRoot() + "/TRUV/Attendance/2002/V2_05_2002_1_99_99205");
    }
}

// A server that answers everything but QUIT: the upload stands, and the end
// of the session sends QUIT without waiting for the goodbye (the transfer
// library's limit for it is a minute).
TEST_F(FtpClientTest, TheEndOfASessionDoesNotWaitForASilentServersGoodbye) {
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", {.stall = "quit"});
    ASSERT_GT(server.port(), 0);
    const QString local = makeLocal("V2_05_2002_1_99_99203", 2500);
    clsFTP ftp;
    ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
    QString destination;
    ASSERT_TRUE(ftp.SendFile(local, destination)) << ftp.LastError().toStdString();
    QElapsedTimer ending;
    ending.start();
    ftp.Disconnect();
    EXPECT_LT(ending.elapsed(), 2000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.stalled(); }, 5000)) << server.log().toStdString();
    EXPECT_EQ(server.commands().last(), "QUIT");
    QFile remote(serverRoot() + "/TRUV/Attendance/2002/V2_05_2002_1_99_99203");
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), pattern(2500));
}

// A server whose disk is full or fills during the upload, or a line cut on
// the way: the failure says what failed in the server's words, not a stale
// text of the transfer library, and nothing half-sent is left on the server,
// under the file's name or another.
TEST_F(FtpClientTest, AFailedUploadSaysWhatFailedAndLeavesNoPartOnTheServer) {
    constexpr qint64 kSize = 2 * 1024 * 1024;
    const struct {
        const char* what;
        int cutAfter;
        int room;
        const char* reply;
    } cases[] = {
        {"the server's disk is full", 0, 0, "426 "},
        {"the server's disk fills half way", 0, static_cast<int>(kSize / 2), "426 "},
        {"the line is cut after 100,000 bytes", 100000, -1, "426 Connection closed; transfer aborted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = serverRoot() + "/TRUV/Attendance/2002";
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", c.cutAfter, QString(), c.room);
        ASSERT_GT(server.port(), 0);
        const QString local = makeLocal("V2_05_2002_1_99_99201", kSize);
        clsFTP ftp;
        ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
        QString destination;
        EXPECT_FALSE(ftp.SendFile(local, destination)) << server.log().toStdString();
        const QString error = ftp.LastError();
        // The line begins with the file's name, no error number before it.
        EXPECT_TRUE(error.startsWith("V2_05_2002_1_99_99201 was not sent whole")) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("The server answered: ") + c.reply)) << error.toStdString();
        EXPECT_FALSE(error.contains("inet_ntop")) << error.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << error.toStdString();
        EXPECT_FALSE(m_status.isEmpty() || m_status.last().startsWith("Transfer Complete"));
    }
}

// A server that keeps 100,000 of 2,700,000 bytes and confirms the transfer
// all the same: the size it says it stored is asked before the rename, the
// mismatch refused with both counts, and the file never takes its name. Each
// upload goes under a name of its own: a "<name>.part" already on the server
// (another's) is neither written over nor removed, whether the upload fails
// or succeeds.
TEST_F(FtpClientTest, AShortStoreIsRefusedAndTheUploadsTemporaryIsItsOwn) {
    const QString folder = serverRoot() + "/TRUV/Attendance/2002";
    const QString name = "V2_05_2002_1_99_99201";
    const QStringList others = {name + ".part", "." + name + ".part"};
    for (const QString& other : others) {
        QFile f(folder + "/" + other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("another upload's part");
    }
    const auto othersKept = [&] {
        for (const QString& other : others) {
            QFile f(folder + "/" + other);
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != "another upload's part") return false;
        }
        return true;
    };
    const struct {
        const char* what;
        int keep;
        bool sent;
    } cases[] = {
        {"the server keeps 100,000 bytes and answers 226", 100000, false},
        {"the server keeps all but the last byte", 2700000 - 1, false},
        {"the server keeps nothing", 0, false},
        {"the server keeps it all", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_status.clear();
        QFile::remove(folder + "/" + name);
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", 0, QString(), -1, c.keep);
        ASSERT_GT(server.port(), 0);
        const QString local = makeLocal(name, 2700000);
        clsFTP ftp;
        ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
        QString destination;
        EXPECT_EQ(ftp.SendFile(local, destination), c.sent) << ftp.LastError().toStdString();
        ftp.Disconnect();
        const QStringList commands = server.commands();
        SCOPED_TRACE(commands.join(' ').toStdString());
        EXPECT_TRUE(commands.contains("SIZE")) << commands.join(' ').toStdString();
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& other : others) left.removeOne(other);
        EXPECT_TRUE(othersKept());
        if (c.sent) {
            EXPECT_EQ(left, QStringList{name});
            EXPECT_EQ(m_status.last(), "Transfer Complete: 2700000 Bytes Total");
            EXPECT_LT(commands.indexOf("SIZE"), commands.indexOf("RNFR"));
        } else {
            EXPECT_EQ(ftp.LastError(), QStringLiteral("%1 was not stored whole: the server stored %2 of the 2700000 bytes "
                                                      "sent.")
                                           .arg(name)
                                           .arg(c.keep));
            EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
            EXPECT_FALSE(commands.contains("RNFR"));
            EXPECT_FALSE(m_status.last().startsWith("Transfer Complete")) << m_status.last().toStdString();
        }
    }
}

// A name with a control character would carry a second command to the
// server in the clean-up of a failed upload (and in the rename): it is
// refused before anything is sent, and the server's files stay.
TEST_F(FtpClientTest, ANameWithAControlCharacterIsRefusedAndNoOtherFileIsTouched) {
    const QString folder = serverRoot() + "/TRUV/Attendance/2002";
    {
        QFile f(folder + "/victim");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
    ASSERT_GT(server.port(), 0);
    const QString local = makeLocal("V_local", 100);
    for (const QString& name : {QStringLiteral("V2\r\nDELE victim\r\n"), QStringLiteral("V2\nDELE victim\n"),
                                QStringLiteral("V2\rDELE victim\r"), QStringLiteral("V2\tx"), QStringLiteral("V2\x7f"),
                                QStringLiteral("V2\x01")}) {
        SCOPED_TRACE(name.toStdString());
        clsFTP ftp;
        ASSERT_TRUE(ready(ftp, server.port())) << ftp.LastError().toStdString();
        const int before = server.commands().size();
        QString destination = name;
        EXPECT_FALSE(ftp.SendFile(local, destination));
        EXPECT_EQ(ftp.LastError(), "Invalid remote file name: " + name);
        ftp.Disconnect();
        const QStringList sent = server.commands().mid(before);
        for (const char* command : {"STOR", "DELE", "RNFR", "RNTO"}) EXPECT_FALSE(sent.contains(command)) << command;
        QFile victim(folder + "/victim");
        ASSERT_TRUE(victim.open(QIODevice::ReadOnly)) << "another file on the server was removed";
        EXPECT_EQ(victim.readAll(), "kept");
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"victim"});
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

TEST_F(FtpClientTest, WithoutTlsNothingIsSentUntilThePlainConnectionIsAllowed) {
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "refused");
        pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
        ASSERT_GT(server.port(), 0);
        m_allowPlain = allow;
        m_asked = 0;
        clsFTP ftp;
        configure(ftp, server.port());
        const bool connected = ftp.Connect();
        EXPECT_EQ(m_asked, 1);
        EXPECT_EQ(connected, allow) << ftp.LastError().toStdString();
        EXPECT_EQ(ftp.declinedUnencrypted(), !allow);
        // The first connection asked for TLS and stopped when it was refused;
        // a user name only ever goes out on the second, after a yes.
        const QStringList commands = server.commands();
        ASSERT_FALSE(commands.isEmpty());
        EXPECT_EQ(commands.first(), "AUTH");
        if (allow) {
            EXPECT_TRUE(commands.contains("USER"));
            EXPECT_TRUE(ftp.SetDirectory("/TRUV/Attendance/2002"));
            QString destination;
            EXPECT_TRUE(ftp.SendFile(makeLocal("V2_05_plain", 10), destination)) << ftp.LastError().toStdString();
            EXPECT_EQ(ftp.securityUsed(), "FTP");
            // The refused AUTH was answered by the plain connection: no failure is left.
            EXPECT_EQ(ftp.LastError().toStdString(), "");
            EXPECT_EQ(m_asked, 1);   // asked once per connection
        } else {
            EXPECT_FALSE(commands.contains("USER"));
            EXPECT_FALSE(commands.contains("PASS"));
            EXPECT_FALSE(ftp.LastError().isEmpty());
            EXPECT_TRUE(m_status.isEmpty());
        }
    }
}

TEST_F(FtpClientTest, NoAnswerGivenMeansNoPlainConnection) {
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw");
    ASSERT_GT(server.port(), 0);
    clsFTP ftp;
    configure(ftp, server.port());
    ftp.AllowUnencrypted = nullptr;
    EXPECT_FALSE(ftp.Connect());
    EXPECT_TRUE(ftp.declinedUnencrypted());
    EXPECT_FALSE(server.commands().contains("USER"));
}

// The server makes its own certificate authority and trusts nothing in the
// clear; the client trusts that authority alone and verifies the server.
TEST_F(FtpClientTest, ServerOfferingTlsCarriesLoginAndFileEncryptedWithoutAsking) {
    PD_REQUIRE_FTPS_SERVER();
    const QString authority = m_dir.file("test-authority.pem");
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", 0, authority);
    ASSERT_GT(server.port(), 0) << server.log().toStdString();
    const QString local = makeLocal("V2_05_tls", 2500);
    clsFTP ftp;
    configure(ftp, server.port());
    ftp.CaFile = authority;
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString() << server.log().toStdString();
    ASSERT_TRUE(ftp.SetDirectory("/TRUV/Attendance/2002")) << ftp.LastError().toStdString();
    QString destination;
    ASSERT_TRUE(ftp.SendFile(local, destination)) << ftp.LastError().toStdString() << server.log().toStdString();
    ftp.Disconnect();

    QFile remote(serverRoot() + "/TRUV/Attendance/2002/V2_05_tls");
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), pattern(2500));
    EXPECT_EQ(ftp.securityUsed(), "FTPS");
    EXPECT_EQ(m_asked, 0);
    EXPECT_EQ(m_status, (QStringList{"Connected to 127.0.0.1", "Current Directory: /TRUV/Attendance/2002",
                                     "Bytes Transferred: 1000", "Bytes Transferred: 2000",
                                     "Transfer Complete: 2500 Bytes Total"}));
    // TLS before the user name, private data protection before the transfer,
    // and the data connection itself came up encrypted.
    const QStringList commands = server.commands();
    EXPECT_EQ(commands.indexOf("AUTH"), 0);
    ASSERT_GE(commands.indexOf("USER"), 0);
    ASSERT_GE(commands.indexOf("PROT"), 0);
    ASSERT_GE(commands.indexOf("STOR"), 0);
    EXPECT_LT(commands.indexOf("PROT"), commands.indexOf("STOR"));
    EXPECT_TRUE(server.log().contains("DATA TLS")) << server.log().toStdString();
}

TEST_F(FtpClientTest, ServerWithAnUntrustedCertificateIsRefused) {
    PD_REQUIRE_FTPS_SERVER();
    const QString authority = m_dir.file("test-authority.pem");
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", "S3cret-pw", 0, authority);
    ASSERT_GT(server.port(), 0);
    clsFTP ftp;
    configure(ftp, server.port());   // the system's store does not know the test's certificate
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(m_asked, 0);
    EXPECT_FALSE(server.commands().contains("USER"));
    // Said plainly first; the transfer library's own text on a second line.
    const QStringList lines = ftp.LastError().split('\n');
    ASSERT_EQ(lines.size(), 2) << ftp.LastError().toStdString();
    EXPECT_EQ(lines[0], "The FTP server's certificate is not trusted: nothing was sent. Ask the server's administrator "
                        "for a certificate that this computer trusts.");
    EXPECT_TRUE(lines[1].startsWith("60: ")) << lines[1].toStdString();
}

// Not built under AddressSanitizer, whose shadow and quarantine mappings
// cannot be scanned byte by byte: the normal build runs the scan.
#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Counts the places in this process's writable memory where needle stands,
// other than the needle itself.
int copiesInMemory(const char* needle, std::size_t length) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int found = 0;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3) continue;
        // Private writable mappings: the heap, the stacks, anonymous memory.
        if (perms[0] != 'r' || perms[1] != 'w' || perms[3] != 'p') continue;
        if (line.find(" /dev/") != std::string::npos || line.find("[vvar]") != std::string::npos) continue;
        const char* p = reinterpret_cast<const char*>(from);
        const char* end = reinterpret_cast<const char*>(to);
        while (p < end) {
            const void* hit = memmem(p, static_cast<std::size_t>(end - p), needle, length);
            if (!hit) break;
            if (hit != needle) ++found;
            p = static_cast<const char*>(hit) + 1;
        }
    }
    return found;
}

}  // namespace

TEST_F(FtpClientTest, NoByteCopyOfThePasswordOutlivesTheClient) {
    // A password made at run time, so that no constant holds its bytes.
    QString password = QStringLiteral("Pw-");
    for (int i = 0; i < 6; ++i) password += QChar(u'a' + static_cast<char16_t>(QRandomGenerator::global()->bounded(26)));
    password += QStringLiteral("-x9");
    pd::test::LoopbackFtpServer server(serverRoot(), "TRUVUpload", password);
    ASSERT_GT(server.port(), 0);
    {
        clsFTP ftp;
        configure(ftp, server.port(), password);
        ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
        ASSERT_TRUE(ftp.SetDirectory("/TRUV/Attendance/2002"));
        QString destination;
        ASSERT_TRUE(ftp.SendFile(makeLocal("V2_05_mem", 1500), destination));
    }
    // The needle is built on the stack a character at a time.
    char needle[32] = {};
    const qsizetype length = password.size();
    for (qsizetype i = 0; i < length; ++i) needle[i] = static_cast<char>(password.at(i).unicode());
    EXPECT_EQ(copiesInMemory(needle, static_cast<std::size_t>(length)), 0);
    std::memset(needle, 0, sizeof needle);
}
#endif

// The transfer library is found by its name and major version; one that is
// not there gives its reason and no function, and a client on it fails its
// connection with that reason rather than crashing.
TEST(FtpTransferLibrary, LoadsEveryFunctionOrNoneWithTheReason) {
    const pd::net::TransferLibrary curl = pd::net::loadTransferLibrary(QStringLiteral("curl"), 4);
    ASSERT_TRUE(curl.usable()) << curl.failure.toStdString();
    EXPECT_TRUE(curl.easy_init && curl.easy_setopt && curl.easy_getinfo && curl.easy_strerror && curl.easy_cleanup &&
                curl.slist_append && curl.slist_free_all && curl.global_init_mem && curl.multi_init &&
                curl.multi_add_handle && curl.multi_remove_handle && curl.multi_perform && curl.multi_poll &&
                curl.multi_info_read && curl.multi_cleanup);

    const pd::net::TransferLibrary missing = pd::net::loadTransferLibrary(QStringLiteral("pd-no-such-transfer-library"), 4);
    EXPECT_FALSE(missing.usable());
    EXPECT_TRUE(missing.failure.contains(QLatin1String("pd-no-such-transfer-library"))) << missing.failure.toStdString();
    EXPECT_EQ(missing.easy_init, nullptr);
    EXPECT_EQ(missing.easy_setopt, nullptr);

    // A library of that name without the functions (the C library) is no
    // transfer library either.
    const pd::net::TransferLibrary wrong = pd::net::loadTransferLibrary(QStringLiteral("c"), 6);
    EXPECT_FALSE(wrong.usable());
    EXPECT_TRUE(wrong.failure.contains(QLatin1String("curl_"))) << wrong.failure.toStdString();
    EXPECT_EQ(wrong.easy_init, nullptr);
}
