#include "exchange/frmTransfer.h"

#include "Fixtures.h"
#include "foundation/frmStatus.h"
#include "platform/files/CheckedFile.h"
#include "platform/net/LoopbackFtpServer.h"
#include "platform/net/clsFTP.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

using namespace pd;
using pd::sys::Settings;

namespace {

class TransferWindowTest : public test::ScriptedDbTest {
protected:
    void SetUp() override {
        openContext(QString());
        m_savedStore = Settings::storePath();
        Settings::setStorePath(dir.file("settings/store.ini"));
        QDir(dir.path()).mkpath("Export");
        QDir(dir.path()).mkpath("server/TRUV/Attendance/2002");
    }
    void TearDown() override {
        ui::FileDialogScript::clear();
        Settings::setStorePath(m_savedStore);
        test::ScriptedDbTest::TearDown();
    }
    void choose(const QString& path) {
        ui::FileDialogScript::clear();
        ui::FileDialogScript::push(path);
    }
    QString exportFile(const QString& name, int size) {
        const QString path = dir.file("Export/" + name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
        return path;
    }
    // Points the settings at a server on 127.0.0.1 and stores the password.
    void useServer(const test::LoopbackFtpServer& server, const QString& password) {
        Settings::set("FTPServer", "127.0.0.1");
        Settings::set("FTPPort", QString::number(server.port()));
        sys::writeProtectedSetting("FTPPassword", password);
    }
    // The window (made after useServer) shown, the file of that name and size
    // chosen, and the question about sending without TLS to be answered Yes;
    // the file's path.
    QString readyToUpload(frmTransfer& w, const QString& name, int size) {
        w.show();
        const QString file = exportFile(name, size);
        choose(file);
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(ui::Answer::Yes);   // sending without TLS
        return file;
    }
    QString m_savedStore;
};

}  // namespace

// The first opening uses the defaults without storing them (opening the
// window writes no setting the person did not change); a password an earlier
// installation left in plain text is stored protected.
TEST_F(TransferWindowTest, FirstOpeningUsesTheDefaultsUnstoredAndProtectsAPlainPassword) {
    {
        QSettings installation(dir.file("Data/Installation.ini"), QSettings::IniFormat);
        installation.setValue("Setting/FTPDefaultServer", "upload.example.test");
    }
    Settings::set("FTPPassword", "Legacy-Pw1");   // left by an earlier installation
    Settings::set("FTPPort", "0");
    frmTransfer w;
    EXPECT_EQ(w.windowTitle(), "Submit Datafile");
    EXPECT_EQ(w.FtpServer, "upload.example.test");
    EXPECT_EQ(w.FtpDirectory, "/TRUV/Attendance/2002");
    EXPECT_EQ(w.FtpUsername, "TRUVUpload");
    EXPECT_EQ(w.FtpPassword, "Legacy-Pw1");
    EXPECT_EQ(w.FtpPort, 21);
    for (const char* key : {"FTPServer", "FTPDirectory", "FTPUsername"}) EXPECT_EQ(Settings::get(key), "") << key;
    EXPECT_EQ(Settings::get("FTPPort"), "0");
    EXPECT_TRUE(sys::isProtectedText(Settings::get("FTPPassword")));
    EXPECT_EQ(sys::readProtectedSetting("FTPPassword"), "Legacy-Pw1");
    EXPECT_TRUE(w.cmdTest->isHidden());
    EXPECT_TRUE(w.Frame1->isHidden());
    EXPECT_EQ(w.height(), frmTransfer::kCollapsedHeight);
}

TEST_F(TransferWindowTest, SettingsFrameGatesTheButtonsUntilOkOrCancel) {
    frmTransfer w;
    w.cmdConfigure_Click();
    EXPECT_EQ(w.height(), frmTransfer::kExpandedHeight);
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(w.cmdSelectFile->isEnabled());
    EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);

    // Only digits reach the port box.
    w.txtPort->clear();
    QTest::keyClicks(w.txtPort, "2a1-");
    EXPECT_EQ(w.txtPort->text(), "21");
    EXPECT_TRUE(w.changed());
    EXPECT_FALSE(w.cmdSelectFile->isEnabled());
    EXPECT_FALSE(w.cmdCancel->isEnabled());

    w.txtServer->setText("  ");
    EXPECT_FALSE(w.cmdOkFTP->isEnabled());
    w.txtServer->setText("127.0.0.1");
    w.txtPort->setText("2121");
    w.txtPassword->setText("New-Pw");
    EXPECT_TRUE(w.cmdOkFTP->isEnabled());
    w.cmdOkFTP_Click();
    EXPECT_EQ(w.FtpPort, 2121);
    EXPECT_EQ(Settings::get("FTPPort"), "2121");
    EXPECT_EQ(sys::readProtectedSetting("FTPPassword"), "New-Pw");
    EXPECT_FALSE(Settings::get("FTPPassword").contains("New-Pw"));
    EXPECT_TRUE(w.cmdSelectFile->isEnabled());
    EXPECT_EQ(w.height(), frmTransfer::kCollapsedHeight);

    // Cancel drops the edits and puts the taken values back.
    w.cmdConfigure_Click();
    w.txtServer->setText("other");
    w.cmdCancelFTP_Click();
    EXPECT_EQ(w.txtServer->text(), "127.0.0.1");
    EXPECT_EQ(w.FtpServer, "127.0.0.1");
    EXPECT_FALSE(w.changed());
}

// A settings store that cannot be written: opening the window and taking
// the settings unchanged (Advanced.., OK) write nothing and ask nothing; a
// changed setting that cannot be stored is said once, with that the upload
// can go ahead, and the upload goes ahead with it. The store keeps what it
// held.
TEST_F(TransferWindowTest, AStoreThatCannotBeWrittenHoldsNoWindowBackAndAChangeIsUsedAllTheSame) {
    PD_REQUIRE_FTP_SERVER();
    test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123");
    ASSERT_GT(server.port(), 0);
    useServer(server, "Pw-123");
    Settings::set("FTPPort", "1");   // no server there
    const auto stored = [&] {
        QFile store(dir.file("settings/store.ini"));
        return store.open(QIODevice::ReadOnly) ? store.readAll() : QByteArray();
    };
    const QByteArray before = stored();
    // A box asking to write the store again would be answered Cancel.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::pushMany({ui::Answer::Cancel, ui::Answer::Cancel, ui::Answer::Cancel});
    test::FolderFileSizeLimit full(dir.file("settings"), 0);
    frmTransfer w;
    w.show();
    w.cmdConfigure_Click();
    w.cmdOkFTP_Click();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << ui::MsgBoxScript::shown().front().text.toStdString();
    EXPECT_EQ(w.FtpPort, 1);

    ui::MsgBoxScript::clear();
    w.cmdConfigure_Click();
    w.txtPort->setText(QString::number(server.port()));
    w.cmdOkFTP_Click();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].text, "store.ini could not be written: " + files::systemReason(EFBIG) +
                                                      ".\r\nThe FTP settings changed were not all saved. This window uses "
                                                      "them until it is closed: the upload can go ahead.");
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style & 7, ui::mb::OKOnly);
    EXPECT_EQ(w.FtpPort, server.port());
    EXPECT_TRUE(w.Frame1->isHidden());
    EXPECT_TRUE(w.cmdSelectFile->isEnabled());

    const QString name = "V2_05_2002_1_99_99201_store";
    choose(exportFile(name, 2345));
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);   // sending without TLS
    w.cmdSelectFile_Click();
    EXPECT_EQ(w.lblStatus->text(), "Upload Complete");
    EXPECT_TRUE(QFile::exists(dir.file("server/TRUV/Attendance/2002/" + name)));
    EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u) << ui::MsgBoxScript::shown().back().text.toStdString();
    EXPECT_EQ(stored(), before);
}

// Settings longer than their boxes take in typing (a folder of 265
// characters, a server name, user name and password each longer) are shown
// whole and kept whole: the settings taken unchanged, or with only the port
// changed, write nothing else; a change dropped with Cancel writes nothing.
TEST_F(TransferWindowTest, SettingsLongerThanTheirBoxesAreKeptWholeAndOnlyAChangeIsWritten) {
    QString folder = "/TRUV/Attendance/2002";
    while (folder.size() < 265) folder += "/Second-Period-Certified";
    folder.truncate(265);
    const QString server = QString("upload-").repeated(16) + "example.test";
    const QString user = "TRUVUpload-" + QString("u").repeated(40);
    const QString password = "Pw-" + QString("p").repeated(40);
    const struct {
        const char* how;
        QString port;   // typed in the port box; empty: left alone
        bool ok;        // OK, else Cancel
    } cases[] = {
        {"OK, nothing changed", {}, true},
        {"OK, the port changed", "2121", true},
        {"Cancel after the port changed", "2121", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Settings::set("FTPServer", server);
        Settings::set("FTPDirectory", folder);
        Settings::set("FTPUsername", user);
        Settings::set("FTPPort", "21");
        sys::writeProtectedSetting("FTPPassword", password);
        const QString storedPassword = Settings::get("FTPPassword");
        frmTransfer w;
        w.show();
        w.cmdConfigure_Click();
        EXPECT_EQ(w.txtDirectory->text(), folder);
        EXPECT_EQ(w.txtPassword->text(), password);
        if (!c.port.isEmpty()) w.txtPort->setText(c.port);
        c.ok ? w.cmdOkFTP_Click() : w.cmdCancelFTP_Click();
        EXPECT_EQ(Settings::get("FTPServer"), server);
        EXPECT_EQ(Settings::get("FTPDirectory"), folder);
        EXPECT_EQ(Settings::get("FTPUsername"), user);
        EXPECT_EQ(Settings::get("FTPPassword"), storedPassword);   // not written again
        EXPECT_EQ(Settings::get("FTPPort"), c.ok && !c.port.isEmpty() ? c.port : QString("21"));
        EXPECT_EQ(w.FtpServer, server);
        EXPECT_EQ(w.FtpDirectory, folder);
        EXPECT_EQ(w.FtpUsername, user);
        EXPECT_EQ(w.FtpPassword, password);
    }
}

// The settings' boxes show the default server path whole.
TEST_F(TransferWindowTest, TheDirectoryBoxShowsTheWholePath) {
    frmTransfer w;
    w.cmdConfigure_Click();
    w.show();
    QApplication::processEvents();
    for (QLineEdit* box : {w.txtDirectory, w.txtServer}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setText("/TRUV/Attendance/2002");
        QStyleOptionFrame frame;
        frame.initFrom(box);
        frame.rect = box->rect();
        frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
        const QRect text = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
        // The line edit keeps two pixels on each side of its text.
        EXPECT_GE(text.width() - 4, box->fontMetrics().horizontalAdvance(box->text()))
            << "the box is " << box->width() << " pixels wide";
    }
}

TEST_F(TransferWindowTest, ClosingWithUntakenEditsAsks) {
    frmTransfer w;
    w.show();
    w.cmdConfigure_Click();
    w.txtDirectory->setText("/elsewhere");
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::No);
    w.close();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].text,
              "Some of the FTP parameters have changed. Close this form and lose changes?");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtDirectory->text(), "/elsewhere");
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.close();
    EXPECT_FALSE(w.isVisible());
}

// The test server offers no TLS: the window asks before anything goes out in
// clear, No by default; No sends nothing, Yes uploads and the log says how.
TEST_F(TransferWindowTest, WithoutTlsTheUploadAsksFirstAndOnlyYesSends) {
    PD_REQUIRE_FTP_SERVER();
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        const bool yes = answer == ui::Answer::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123");
        ASSERT_GT(server.port(), 0);
        useServer(server, "Pw-123");
        frmTransfer w;
        const QString name = yes ? "V2_05_2002_2_01" : "V2_05_2002_2_02";
        const QString file = exportFile(name, 2345);
        choose(file);
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(answer);
        w.cmdSelectFile_Click();
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        const ui::ShownBox& question = ui::MsgBoxScript::shown().front();
        EXPECT_EQ(question.text, "The server does not offer an encrypted connection. Send the password unencrypted?");
        EXPECT_EQ(question.style & 0xF, ui::mb::YesNo);
        EXPECT_EQ(ui::defaultAnswer(question.style), ui::Answer::No);
        EXPECT_FALSE(w.uploading());
        EXPECT_TRUE(w.cmdSelectFile->isEnabled());
        const QStringList commands = server.commands();
        EXPECT_EQ(commands.contains("USER"), yes);
        EXPECT_EQ(commands.contains("PASS"), yes);
        EXPECT_EQ(QFile::exists(dir.file("server/TRUV/Attendance/2002/" + name)), yes);
        if (!yes) {
            EXPECT_NE(w.lblStatus->text(), "Upload Complete");
            continue;
        }
        EXPECT_EQ(w.lblStatus->text(), "Upload Complete");
        QFile remote(dir.file("server/TRUV/Attendance/2002/" + name));
        ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
        EXPECT_EQ(remote.size(), 2345);
        ASSERT_NE(frmStatus::lastShown(), nullptr);
        const QString log = frmStatus::lastShown()->txtStatus->toPlainText();
        EXPECT_TRUE(log.startsWith("Submit Datafile.. Date & Time:  "));
        EXPECT_TRUE(log.contains(file));
        EXPECT_TRUE(log.contains("Connection: FTP (the server offered no TLS; sending unencrypted was allowed)"));
        EXPECT_TRUE(log.contains("Operation Completed."));
        EXPECT_FALSE(log.contains("Pw-123"));
        frmStatus::lastShown()->close();
    }
}

TEST_F(TransferWindowTest, RefusedLoginShowsTheReasonNotThePassword) {
    PD_REQUIRE_FTP_SERVER();
    test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123");
    ASSERT_GT(server.port(), 0);
    useServer(server, "Wrong-Pw9");
    frmTransfer w;
    choose(exportFile("V2_05_x", 10));
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);   // sending without TLS
    w.cmdSelectFile_Click();
    EXPECT_TRUE(w.lblStatus->text().contains("530")) << w.lblStatus->text().toStdString();
    EXPECT_FALSE(w.lblStatus->text().contains("Wrong-Pw9"));
    EXPECT_FALSE(w.uploading());
    EXPECT_TRUE(w.cmdSelectFile->isEnabled());
}

// The server's disk fills during the upload: the status line says which file
// was not sent and the server's answer, and the server keeps no part of it.
TEST_F(TransferWindowTest, AServerWithAFullDiskKeepsNoPartAndTheStatusSaysWhy) {
    PD_REQUIRE_FTP_SERVER();
    test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", 0, QString(), 65536);
    ASSERT_GT(server.port(), 0);
    useServer(server, "Pw-123");
    frmTransfer w;
    choose(exportFile("V2_05_2002_2_03", 1363968 + 100000));
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);   // sending without TLS
    w.cmdSelectFile_Click();
    const QString status = w.lblStatus->text();
    EXPECT_TRUE(status.contains("V2_05_2002_2_03 was not sent whole")) << status.toStdString();
    EXPECT_TRUE(status.contains("The server answered: 426 ")) << status.toStdString();
    EXPECT_EQ(QDir(dir.file("server/TRUV/Attendance/2002")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(w.uploading());
    EXPECT_TRUE(w.cmdSelectFile->isEnabled());
}

// A server that goes silent during the upload: the window's events go on
// and its progress window says how long no reply came and what it waits
// for; Cancel there ends the upload at once with that named, and records nothing: no
// "Upload Complete", no upload log, no file under its name on the server,
// the local file as it was.
TEST_F(TransferWindowTest, CancelStopsAnUploadToASilentServerAtOnceAndRecordsNothing) {
    PD_REQUIRE_FTP_SERVER();
    const struct {
        const char* stall;
        const char* waitedFor;
    } cases[] = {
        {"connect", "waiting for the server's greeting"},
        {"greeting", "waiting for the reply to AUTH TLS"},
        {"login", "waiting for the reply to PWD"},
        {"data", "waiting for the server to confirm the data (all 2345 bytes handed to the connection; the server may "
                 "still be receiving them)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stall);
        test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", {.stall = c.stall, .stallAfter = 1000});
        ASSERT_GT(server.port(), 0);
        useServer(server, "Pw-123");
        frmTransfer w;
        const QString name = QStringLiteral("V2_05_2002_2_") + c.stall;
        const QString file = readyToUpload(w, name, 2345);
        const frmStatus* logBefore = frmStatus::lastShown();

        // The person at the window: reads the progress window, and once it
        // says that no reply came for a while, clicks its Cancel.
        QString notice;
        QElapsedTimer sinceCancel;
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
            QDialog* progress = w.progressWindow();
            if (!progress || sinceCancel.isValid()) return;
            EXPECT_TRUE(progress->isVisible());
            const QString text = progress->findChild<QLabel*>("lblProgress")->text();
            if (!server.stalled() || !text.startsWith("No reply for ")) return;
            notice = text;
            sinceCancel.start();
            progress->findChild<QPushButton*>("cmdStop")->click();
        });
        person.start();
        w.cmdSelectFile_Click();
        person.stop();

        ASSERT_TRUE(sinceCancel.isValid()) << "never cancelled: " << w.lblStatus->text().toStdString();
        EXPECT_LT(sinceCancel.elapsed(), 2000) << "Cancel waited for the server";
        EXPECT_TRUE(notice.contains(c.waitedFor)) << notice.toStdString();
        const QString status = w.lblStatus->text();
        EXPECT_TRUE(status.startsWith(QStringLiteral("Cancelled while ") + c.waitedFor + " (no reply for "))
            << status.toStdString();
        EXPECT_EQ(frmStatus::lastShown(), logBefore) << "the upload log was shown";
        EXPECT_FALSE(QFile::exists(dir.file("server/TRUV/Attendance/2002/" + name)));
        QFile local(file);
        ASSERT_TRUE(local.open(QIODevice::ReadOnly));
        EXPECT_EQ(local.readAll(), QByteArray(2345, 'x'));
        EXPECT_FALSE(w.uploading());
        EXPECT_EQ(w.progressWindow(), nullptr);
        EXPECT_TRUE(w.cmdSelectFile->isEnabled());
        EXPECT_TRUE(w.cmdCancel->isEnabled());
    }
}

// A slow server (each reply 1.5 s late, the data read at 20,000 bytes a
// second) receives an upload of 200,000 bytes whole: "Upload Complete", and
// the progress window never calls it stopped. While the bytes handed over
// wait for the server, it says that they may still be on their way, and the
// bar says what it counts.
TEST_F(TransferWindowTest, ASlowServerCompletesAndIsNeverSaidToHaveStopped) {
    PD_REQUIRE_FTP_SERVER();
    test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", {.replyDelay = 1.5, .readRate = 20000});
    ASSERT_GT(server.port(), 0);
    useServer(server, "Pw-123");
    frmTransfer w;
    const QString name = QStringLiteral("V2_05_2002_2_slow");
    readyToUpload(w, name, 200000);

    // What the person at the window reads, each text once as it comes.
    QStringList read;
    QString fullBar;
    QTimer person;
    person.setInterval(20);
    QObject::connect(&person, &QTimer::timeout, [&] {
        QDialog* progress = w.progressWindow();
        if (!progress) return;
        const QString text = progress->findChild<QLabel*>("lblProgress")->text();
        if (read.isEmpty() || read.last() != text) read << text;
        const auto* bar = progress->findChild<QProgressBar*>("barProgress");
        if (bar->value() == bar->maximum()) fullBar = bar->text();
    });
    person.start();
    w.cmdSelectFile_Click();
    person.stop();

    EXPECT_EQ(w.lblStatus->text(), "Upload Complete");
    QFile remote(dir.file("server/TRUV/Attendance/2002/" + name));
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), QByteArray(200000, 'x'));
    for (const QString& text : read) EXPECT_FALSE(text.contains("stopped")) << text.toStdString();
    EXPECT_FALSE(read.filter("while waiting for the server to confirm the data (all 200000 bytes handed to the "
                             "connection; the server may still be receiving them).")
                     .isEmpty())
        << read.join('\n').toStdString();
    EXPECT_EQ(fullBar, "100% handed to the connection");
}

// A Cancel while the server carries out the rename (RNTO sent, no reply
// yet): the status says that the server may have given the file its name,
// as this one did, and nothing is recorded.
TEST_F(TransferWindowTest, ACancelDuringTheRenameSaysTheFileMayHaveItsName) {
    PD_REQUIRE_FTP_SERVER();
    const struct {
        const char* stall;
        const char* command;
        bool named;   // whether the server gave the file its name before it went silent
    } cases[] = {
        {"rename-from", "RNFR", false},
        {"rename", "RNTO", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stall);
        test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", {.stall = c.stall});
        ASSERT_GT(server.port(), 0);
        useServer(server, "Pw-123");
        frmTransfer w;
        const QString name = QStringLiteral("V2_05_2002_2_") + c.stall;
        readyToUpload(w, name, 2345);
        const frmStatus* logBefore = frmStatus::lastShown();
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
            QDialog* progress = w.progressWindow();
            if (progress && server.stalled() &&
                progress->findChild<QLabel*>("lblProgress")->text().contains(QLatin1String(c.command)))
                progress->findChild<QPushButton*>("cmdStop")->click();
        });
        person.start();
        w.cmdSelectFile_Click();
        person.stop();

        const QString status = w.lblStatus->text();
        EXPECT_TRUE(status.startsWith(QStringLiteral("Cancelled while waiting for the reply to ") + c.command))
            << status.toStdString();
        EXPECT_EQ(status.contains("The server may have given the file its name (" + name + ") all the same"), c.named)
            << status.toStdString();
        EXPECT_EQ(QFile::exists(dir.file("server/TRUV/Attendance/2002/" + name)), c.named);
        EXPECT_EQ(frmStatus::lastShown(), logBefore) << "the upload log was shown";
        EXPECT_FALSE(w.uploading());
    }
}

namespace {

// The hidden parts of uploads in a folder of the test server.
QStringList partsIn(const QString& folder) {
    return QDir(folder).entryList({".pdup-*.part"}, QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// Every stopped upload leaves its part on the server; the next upload to that
// folder removes the parts this installation left there and no other (another
// installation's part, a file whose name the settings hold but no upload
// gives), and names a part that the server does not let it remove.
TEST_F(TransferWindowTest, TheNextUploadRemovesThePartsEarlierStoppedUploadsLeft) {
    PD_REQUIRE_FTP_SERVER();
    const QString folder = dir.file("server/TRUV/Attendance/2002");
    // Every server of the test is the one server: on the first one's port.
    int port = 0;
    const auto samePort = [&](test::LoopbackFtpServer::Options options) {
        options.port = port;
        return options;
    };
    // An upload stopped in the middle of its data: its part stays, and the
    // settings held it while its data went out (a program ended then by
    // force would still know of it).
    // An upload to a server that goes silent as options say, cancelled by
    // the person once it has (atStall sees that moment first); its status.
    const auto cancelledAtStall = [&](const QString& name, const test::LoopbackFtpServer::Options& options,
                                      const std::function<void()>& atStall) {
        test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", samePort(options));
        EXPECT_GT(server.port(), 0);
        port = server.port();
        useServer(server, "Pw-123");
        frmTransfer w;
        readyToUpload(w, name, 2345);
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
            if (QDialog* progress = w.progressWindow(); progress && server.stalled()) {
                if (atStall) atStall();
                progress->findChild<QPushButton*>("cmdStop")->click();
            }
        });
        person.start();
        w.cmdSelectFile_Click();
        person.stop();
        return w.lblStatus->text();
    };
    const auto stoppedUpload = [&](const QString& name) {
        const QStringList before = partsIn(folder);
        QString keptWhileSending;
        QStringList onServerWhileSending;   // the parts there, but those there before
        const QString status = cancelledAtStall(name, {.stall = "data", .stallAfter = 1000}, [&] {
            keptWhileSending = Settings::get("FTPUploadParts");
            onServerWhileSending = partsIn(folder);
            for (const QString& part : before) onServerWhileSending.removeAll(part);
        });
        ASSERT_TRUE(status.startsWith("Cancelled while ")) << status.toStdString();
        ASSERT_EQ(onServerWhileSending.size(), 1);
        EXPECT_TRUE(keptWhileSending.contains(onServerWhileSending.constFirst() + " TRUVUpload@127.0.0.1:" +
                                              QString::number(port) + " /TRUV/Attendance/2002"))
            << keptWhileSending.toStdString();
    };
    // An upload to the folder that goes through; what its status says. The
    // server's log of it is kept.
    QString serverLog;
    const auto upload = [&](const QString& name, const test::LoopbackFtpServer::Options& options) {
        test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", samePort(options));
        EXPECT_GT(server.port(), 0);
        useServer(server, "Pw-123");
        frmTransfer w;
        readyToUpload(w, name, 2345);
        w.cmdSelectFile_Click();
        serverLog = server.log();
        return w.lblStatus->text();
    };

    // Each stopped upload leaves its own; the second removed the first's
    // before it went out.
    ASSERT_NO_FATAL_FAILURE(stoppedUpload("V2_05_2002_2_p1"));
    const QStringList first = partsIn(folder);
    ASSERT_EQ(first.size(), 1);
    // The folder as the user may type it, with a slash at its end, is the same folder.
    Settings::set("FTPDirectory", "/TRUV/Attendance/2002/");
    ASSERT_NO_FATAL_FAILURE(stoppedUpload("V2_05_2002_2_p2"));
    Settings::set("FTPDirectory", "/TRUV/Attendance/2002");
    const QStringList ours = partsIn(folder);
    ASSERT_EQ(ours.size(), 1);
    EXPECT_NE(ours, first);
    // Another installation's upload under way, and a file of the folder that
    // the settings name among this installation's parts.
    const QString others = ".pdup-00112233445566ff.part";
    // Names an upload never gives, one of them beginning, one ending, as a part's name does.
    const QStringList notParts{"victim", ".pdup-0123456789abcdef.part.old", "old.pdup-0123456789abcdef.part"};
    for (const QString& kept : QStringList{others} + notParts) {
        QFile f(folder + "/" + kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not ours");
    }
    // And one that the server no longer has (a stop during the rename): it
    // is forgotten without a word.
    for (const QString& kept : notParts)
        Settings::set("FTPUploadParts",
                      Settings::get("FTPUploadParts") + "\n" + kept + " TRUVUpload@127.0.0.1 /TRUV/Attendance/2002");
    Settings::set("FTPUploadParts", Settings::get("FTPUploadParts") +
                                        "\n.pdup-bbbbbbbbbbbbbbbb.part TRUVUpload@127.0.0.1 /TRUV/Attendance/2002");
    // This installation's part in another folder, for an upload to that one.
    const QString elsewhere = ".pdup-aaaaaaaaaaaaaaaa.part TRUVUpload@127.0.0.1 /TRUV";
    Settings::set("FTPUploadParts", Settings::get("FTPUploadParts") + "\n" + elsewhere);
    {
        QFile f(dir.file("server/TRUV/.pdup-aaaaaaaaaaaaaaaa.part"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ours, in another folder");
    }

    // A server that lets nobody remove a file: the parts are named and kept.
    const QString refused = upload("V2_05_2002_2_p3", {.noDelete = true});
    EXPECT_TRUE(refused.startsWith("Upload Complete\n")) << refused.toStdString();
    for (const QString& part : ours)
        EXPECT_TRUE(refused.contains("An earlier upload's part " + part + " could not be removed from the server: 550 "))
            << refused.toStdString();
    EXPECT_FALSE(refused.contains(".pdup-bbbbbbbbbbbbbbbb.part")) << refused.toStdString();
    EXPECT_FALSE(Settings::get("FTPUploadParts").contains(".pdup-bbbbbbbbbbbbbbbb.part"));
    for (const QString& kept : notParts)
        EXPECT_TRUE(refused.contains("\"" + kept +
                                     "\" is kept among the earlier uploads' parts but is no name an upload gives: it "
                                     "was left alone."))
            << refused.toStdString();
    QStringList all = QStringList{others} + ours;
    all.sort();
    EXPECT_EQ(partsIn(folder), all) << "no part was to go";
    // A failed upload names them beside its failure.
    const QString failed = upload("V2_05_2002_2_p3b", {.cutAfter = 1000, .noDelete = true});
    EXPECT_FALSE(failed.startsWith("Upload Complete")) << failed.toStdString();
    for (const QString& part : ours)
        EXPECT_TRUE(failed.contains("An earlier upload's part " + part + " could not be removed from the server: 550 "))
            << failed.toStdString();

    // The next upload to the folder removes this installation's parts and
    // nothing else, and has no more to say.
    EXPECT_EQ(upload("V2_05_2002_2_p4", {}), "Upload Complete");
    EXPECT_EQ(partsIn(folder), QStringList{others});
    for (const QString& kept : notParts) EXPECT_TRUE(QFile::exists(folder + "/" + kept)) << kept.toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/V2_05_2002_2_p4"));
    EXPECT_EQ(Settings::get("FTPUploadParts"), elsewhere);
    EXPECT_TRUE(QFile::exists(dir.file("server/TRUV/.pdup-aaaaaaaaaaaaaaaa.part")));
    // Nothing was asked of the server for the part of the other folder.
    EXPECT_FALSE(serverLog.contains(".pdup-aaaaaaaaaaaaaaaa.part")) << serverLog.toStdString();

    // A Cancel while the server says nothing of a part's removal says so.
    ASSERT_NO_FATAL_FAILURE(stoppedUpload("V2_05_2002_2_p5"));
    const QString cancelled = cancelledAtStall("V2_05_2002_2_p6", {.stall = "dele"}, {});
    EXPECT_TRUE(cancelled.startsWith("Cancelled while waiting for the reply to DELE .pdup-")) << cancelled.toStdString();
    EXPECT_FALSE(QFile::exists(folder + "/V2_05_2002_2_p6"));
}

// The settings' disk has no room, from before the upload on or from the
// middle of its data on: the upload goes on to its end all the same (sent,
// named, its log shown, or cancelled as the person asked), no box stops it,
// however many records of its parts fail (an earlier upload's part removed
// as well), and its result says in one line what the settings could not
// record. A part they still name though it is gone is forgotten by the next
// upload.
TEST_F(TransferWindowTest, SettingsThatCannotBeWrittenStopNoUploadAndTheResultSaysWhatWasNotRecorded) {
    PD_REQUIRE_FTP_SERVER();
    const QString folder = dir.file("server/TRUV/Attendance/2002");
    const QString notRecorded =
        "Not recorded in the settings (store.ini could not be written: " + files::systemReason(EFBIG) + "): ";
    const struct {
        const char* what;
        bool fullFromTheStart;   // else from the middle of the data on
        bool cancelled;          // the server goes silent in the data and the person cancels
        test::LoopbackFtpServer::Options options;
        bool earlierPart = false;   // an earlier upload's part on the server, which the settings name
    } cases[] = {
        {"full before, sent", true, false, {}},
        {"full before, cancelled in the data", true, true, {.stall = "data", .stallAfter = 1000}},
        {"full in the data, sent", false, false, {.readRate = 20000}},
        {"full before, an earlier part removed, sent", true, false, {}, true},
    };
    const QString earlierPart = ".pdup-0123456789abcdef.part";
    // Every server of the test is the one server: on the first one's port.
    int port = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LoopbackFtpServer::Options options = c.options;
        options.port = port;
        test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", options);
        ASSERT_GT(server.port(), 0);
        port = server.port();
        useServer(server, "Pw-123");
        frmTransfer w;
        const QString name = QStringLiteral("V2_05_2002_2_full_") + QString::number(&c - cases);
        readyToUpload(w, name, 60000);
        if (c.earlierPart) {
            QFile part(folder + "/" + earlierPart);
            ASSERT_TRUE(part.open(QIODevice::WriteOnly));
            part.write("an earlier upload's part");
            const QString before = Settings::get("FTPUploadParts");
            Settings::set("FTPUploadParts", (before.isEmpty() ? QString() : before + "\n") + earlierPart +
                                                " TRUVUpload@127.0.0.1 /TRUV/Attendance/2002");
        }
        const QString recordedBefore = Settings::get("FTPUploadParts");
        const frmStatus* logBefore = frmStatus::lastShown();
        std::optional<test::FolderFileSizeLimit> full;
        if (c.fullFromTheStart) full.emplace(dir.file("settings"), 0);
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
            QDialog* progress = w.progressWindow();
            if (!progress) return;
            if (!full && progress->findChild<QProgressBar*>("barProgress")->value() > 0)
                full.emplace(dir.file("settings"), 0);
            if (c.cancelled && server.stalled()) progress->findChild<QPushButton*>("cmdStop")->click();
        });
        person.start();
        w.cmdSelectFile_Click();
        person.stop();
        full.reset();

        const QStringList parts = partsIn(folder);
        const QStringList lines = w.lblStatus->text().split('\n');
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u) << "a box besides the question about TLS: "
                                                         << ui::MsgBoxScript::shown().back().text.toStdString();
        if (c.cancelled) {
            // Its part stays on the server, and the settings could not say so.
            ASSERT_EQ(parts.size(), 1) << parts.join(' ').toStdString();
            ASSERT_EQ(lines.size(), 2) << w.lblStatus->text().toStdString();
            EXPECT_TRUE(lines[0].startsWith("Cancelled while ")) << lines[0].toStdString();
            EXPECT_EQ(lines[1], notRecorded + "the part " + parts[0] +
                                    " left on the server (the next upload to this folder does not remove it).");
            EXPECT_FALSE(QFile::exists(folder + "/" + name));
            EXPECT_EQ(frmStatus::lastShown(), logBefore) << "the upload log was shown";
            EXPECT_EQ(Settings::get("FTPUploadParts"), recordedBefore);
            QFile::remove(folder + "/" + parts[0]);   // removed by hand, as the line asks
            continue;
        }
        QFile remote(folder + "/" + name);
        ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
        EXPECT_EQ(remote.size(), 60000);
        EXPECT_EQ(parts, QStringList());
        ASSERT_NE(frmStatus::lastShown(), logBefore) << "no upload log was shown";
        if (c.earlierPart) {
            // The settings still name the parts removed (or found gone).
            QStringList gone;
            for (const QString& record : recordedBefore.split('\n', Qt::SkipEmptyParts)) gone << record.section(' ', 0, 0);
            ASSERT_GE(gone.size(), 1);
            EXPECT_EQ(Settings::get("FTPUploadParts"), recordedBefore);
            ASSERT_EQ(lines.size(), 2) << w.lblStatus->text().toStdString();
            EXPECT_EQ(lines[0], "Upload Complete");
            EXPECT_EQ(lines[1], notRecorded + "that the part" + (gone.size() == 1 ? " " : "s ") + gone.join(", ") +
                                    (gone.size() == 1 ? " is" : " are") +
                                    " gone from the server (the next upload to this folder forgets " +
                                    (gone.size() == 1 ? "it" : "them") + ").");
            EXPECT_TRUE(frmStatus::lastShown()->txtStatus->toPlainText().contains(lines[1]))
                << frmStatus::lastShown()->txtStatus->toPlainText().toStdString();
            continue;
        }
        if (c.fullFromTheStart) {
            // Nothing is left that the settings should hold.
            EXPECT_EQ(w.lblStatus->text(), "Upload Complete");
            EXPECT_EQ(Settings::get("FTPUploadParts"), recordedBefore);
            continue;
        }
        // The settings still name the upload's own part, which is gone.
        const QStringList recorded = Settings::get("FTPUploadParts").split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(recorded.size(), 1) << Settings::get("FTPUploadParts").toStdString();
        const QString part = recorded[0].section(' ', 0, 0);
        EXPECT_TRUE(pd::net::clsFTP::isPartName(part)) << part.toStdString();
        ASSERT_EQ(lines.size(), 2) << w.lblStatus->text().toStdString();
        EXPECT_EQ(lines[0], "Upload Complete");
        EXPECT_EQ(lines[1], notRecorded + "that the part " + part +
                                " is gone from the server (the next upload to this folder forgets it).");
        // The upload's log says it too.
        EXPECT_TRUE(frmStatus::lastShown()->txtStatus->toPlainText().contains(lines[1]))
            << frmStatus::lastShown()->txtStatus->toPlainText().toStdString();
    }
    // With room again, the next upload forgets the part that is gone, without a word.
    test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", {.port = port});
    ASSERT_GT(server.port(), 0);
    useServer(server, "Pw-123");
    frmTransfer w;
    readyToUpload(w, "V2_05_2002_2_room", 2345);
    w.cmdSelectFile_Click();
    EXPECT_EQ(w.lblStatus->text(), "Upload Complete");
    EXPECT_EQ(Settings::get("FTPUploadParts"), "");
}

namespace {

// Why the label of the window does not show its text whole in it, or the
// window does not stand within its screen, or fits no screen of 1024 x 768;
// empty when it does and it fits. A word is what lies between blanks, a
// folder's path broken after each "/".
QString unreadable(const QLabel& label) {
    const QWidget& window = *label.window();
    QStringList faults;
    if (label.heightForWidth(label.width()) > label.height())
        faults << QStringLiteral("its lines need %1 pixels, it has %2").arg(label.heightForWidth(label.width())).arg(label.height());
    for (const QString& word : label.text().split(QRegularExpression("\\s+|(?<=/)"), Qt::SkipEmptyParts))
        if (label.fontMetrics().horizontalAdvance(word) > label.contentsRect().width())
            faults << QStringLiteral("\"%1\" is wider than the label").arg(word);
    if (!window.rect().contains(QRect(label.mapTo(&window, QPoint(0, 0)), label.size())))
        faults << QStringLiteral("the label runs out of the window");
    const QRect frame = window.frameGeometry();
    if (frame.width() > 1024 || frame.height() > 768)
        faults << QStringLiteral("the window is %1 x %2").arg(frame.width()).arg(frame.height());
    if (const QScreen* screen = window.screen(); screen && !screen->availableGeometry().contains(frame)) {
        const QRect room = screen->availableGeometry();
        faults << QStringLiteral("the window (%1,%2 %3 x %4) runs off its screen (%5,%6 %7 x %8)")
                      .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                      .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height());
    }
    return faults.isEmpty() ? QString() : label.text() + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
}

}  // namespace

// Every text the progress window shows reads whole in it, and the window fits
// a screen of 1024 x 768 and stands within its own as it grows: the client's
// own texts, as each of the server's silences brings them, for a file named
// as the certified export names its files, in the default folder or one of
// 265 characters, the upload window where it opens or in a corner of the
// screen. A wait says that the upload goes on and that Cancel stops it.
TEST_F(TransferWindowTest, EveryTextOfTheProgressWindowReadsWholeAndAWaitSaysWhatToDo) {
    PD_REQUIRE_FTP_SERVER();
    QString longFolder = "/TRUV/Attendance/2002";
    for (int i = 1; i <= 4; ++i)
        longFolder += "/" + QStringLiteral("Second-Period-Certified-Data-of-the-County-Office-%1").arg(i).leftJustified(60, 'x');
    ASSERT_EQ(longFolder.size(), 265);
    ASSERT_TRUE(QDir().mkpath(dir.file("server") + longFolder));
    const struct {
        const char* stall;
        int size;   // of the file
        QString folder{};      // the default's when empty
        bool inTheCorner = false;   // the upload window at the screen's bottom right
    } cases[] = {
        {"connect", 2345},     // the greeting
        {"login", 2345},       // a command's reply
        {"data", 8 * 1024 * 1024},   // the data, which the server no longer takes
        {"data", 2345},        // the confirmation of the data handed over
        {"dele", 2345},        // an earlier part's removal
        {"rename", 2345},      // the rename
        {"login", 2345, {}, true},
        {"data", 2345, longFolder},
        {"data", 2345, longFolder, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stall) + " " + std::to_string(c.size) + (c.folder.isEmpty() ? "" : " long folder") +
                     (c.inTheCorner ? " in the corner" : ""));
        test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", {.stall = c.stall, .stallAfter = 1000});
        ASSERT_GT(server.port(), 0);
        useServer(server, "Pw-123");
        Settings::set("FTPDirectory", c.folder);
        Settings::set("FTPUploadParts", ".pdup-0123456789abcdef.part TRUVUpload@127.0.0.1 " +
                                            (c.folder.isEmpty() ? QStringLiteral("/TRUV/Attendance/2002") : c.folder));
        frmTransfer w;
        readyToUpload(w, QStringLiteral("V2_05_2002_1_99_99201_Dec_16_2002_15_17_22"), c.size);
        if (c.inTheCorner) {
            const QRect room = w.screen()->availableGeometry();
            const QRect frame = w.frameGeometry();
            w.move(w.pos() + room.bottomRight() - frame.bottomRight());
        }
        QStringList faults, shown;
        QString wait;
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
            QDialog* progress = w.progressWindow();
            if (!progress) return;
            const auto* label = progress->findChild<QLabel*>("lblProgress");
            if (shown.isEmpty() || shown.last() != label->text()) {
                shown << label->text();
                faults << unreadable(*label);
            }
            if (wait.isEmpty() && server.stalled() && label->text().startsWith("No ")) {
                wait = label->text();
                progress->findChild<QPushButton*>("cmdStop")->click();
            }
        });
        person.start();
        w.cmdSelectFile_Click();
        person.stop();
        ASSERT_FALSE(wait.isEmpty()) << "no wait was shown: " << shown.join(" | ").toStdString();
        EXPECT_TRUE(wait.endsWith("\nThe upload goes on while the server takes its time; click Cancel to stop it."))
            << wait.toStdString();
        faults.removeAll(QString());
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        if (!c.folder.isEmpty()) {
            EXPECT_TRUE(shown.contains("Current Directory: " + c.folder)) << shown.join(" | ").toStdString();
        }
    }
    Settings::remove("FTPUploadParts");
    Settings::remove("FTPDirectory");
}

// The main window's close during an upload is refused with a box that says
// that an upload is under way. The box waits for nobody: the upload goes on
// to its end while the box is up over its progress.
TEST_F(TransferWindowTest, TheBoxRefusingTheProgramsCloseDuringAnUploadLetsTheUploadGoOn) {
    PD_REQUIRE_FTP_SERVER();
    test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", {.replyDelay = 0.3, .readRate = 50000});
    ASSERT_GT(server.port(), 0);
    useServer(server, "Pw-123");
    frmTransfer w;
    const QString name = QStringLiteral("V2_05_2002_2_close");
    readyToUpload(w, name, 100000);
    // Every box opens as a window and waits for its button.
    struct OnScreen {
        OnScreen() { ui::MsgBoxScript::setOnScreen(true); }
        ~OnScreen() { ui::MsgBoxScript::setOnScreen(false); }
    } onScreen;
    EXPECT_FALSE(frmTransfer::refuseCloseDuringUpload()) << "no upload is under way yet";

    // The person: lets the password go unencrypted, closes the main window
    // once the upload has logged on (as its blocked close does), and watches
    // the server while the box is up.
    bool refused = false;
    QPointer<QMessageBox> notice;
    bool sawBox = false;
    int commandsAtRefusal = 0;
    bool movedWhileUp = false;
    QElapsedTimer upFor;
    QTimer person;
    person.setInterval(20);
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->text().startsWith("The server does not offer an encrypted connection"))
            return ui::buttonFor(*box, ui::Answer::Yes)->click();
        QDialog* progress = w.progressWindow();
        if (!refused && progress && server.commands().contains("PWD")) {
            refused = true;
            commandsAtRefusal = static_cast<int>(server.commands().size());
            upFor.start();
            // From the event loop, as the main window's blocked close comes.
            QTimer::singleShot(0, &w, [] { EXPECT_TRUE(frmTransfer::refuseCloseDuringUpload()); });
            return;
        }
        // The box, found on screen, beside the progress window and its Cancel.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top);
                !notice && box && box->isVisible() && box->text().startsWith("An upload is under way")) {
                notice = box, sawBox = true;
                EXPECT_FALSE(box->frameGeometry().intersects(progress->frameGeometry()))
                    << "the box at " << box->frameGeometry().x() << "," << box->frameGeometry().y() << " covers the "
                    << "progress window at " << progress->frameGeometry().x() << "," << progress->frameGeometry().y();
            }
        if (notice && notice->isVisible() && server.commands().size() > commandsAtRefusal) movedWhileUp = true;
        // A box that held the upload still: the person answers it in the end.
        if (notice && !movedWhileUp && upFor.elapsed() > 10000) notice->button(QMessageBox::Ok)->click();
    });
    person.start();
    w.cmdSelectFile_Click();
    person.stop();

    ASSERT_TRUE(refused) << w.lblStatus->text().toStdString();
    ASSERT_TRUE(sawBox) << "no box was up";
    EXPECT_TRUE(notice.isNull()) << "the box outlived the upload it spoke of";
    EXPECT_TRUE(movedWhileUp) << "the upload stood still while the box was up";
    EXPECT_EQ(w.lblStatus->text(), "Upload Complete");
    QFile remote(dir.file("server/TRUV/Attendance/2002/" + name));
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.size(), 100000);
    const auto& shown = ui::MsgBoxScript::shown();
    const auto box = std::find_if(shown.begin(), shown.end(), [](const ui::ShownBox& b) {
        return b.text.startsWith("An upload is under way");
    });
    ASSERT_NE(box, shown.end());
    EXPECT_EQ(box->text, "An upload is under way in the window \"Submit Datafile\", and it goes on: the program cannot "
                         "close until the upload has ended. To stop the upload, click Cancel in its window.");
    EXPECT_EQ(box->style & 7, ui::mb::OKOnly);
    EXPECT_FALSE(frmTransfer::refuseCloseDuringUpload()) << "the upload has ended";
}

TEST_F(TransferWindowTest, MissingOrCancelledFileSendsNothing) {
    frmTransfer w;
    choose(dir.file("Export/V_gone"));
    ui::MsgBoxScript::clear();
    w.cmdSelectFile_Click();
    // The dialog accepts only an existing file: a missing one is no choice.
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_TRUE(w.txtExportMDB->text().isEmpty());
    EXPECT_TRUE(w.isEnabled());

    choose(QString());
    ui::MsgBoxScript::clear();
    w.cmdSelectFile_Click();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_TRUE(w.txtExportMDB->text().isEmpty());
    EXPECT_TRUE(w.isEnabled());
}

// A stored port that is not a whole number ("5.", a server's name) opens the
// window all the same: it shows the stored text in the port box, says what
// is wrong, uploads nothing until a port is taken, and writes the one taken.
TEST_F(TransferWindowTest, AStoredPortThatIsNoWholeNumberOpensTheWindowAndSaysWhatIsWrong) {
    for (const QString& stored : QStringList{"5.", "ftp.example.test"}) {
        SCOPED_TRACE(stored.toStdString());
        Settings::set("FTPPort", stored);
        ui::MsgBoxScript::clear();
        frmTransfer w;
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << ui::MsgBoxScript::shown().front().text.toStdString();
        const QString problem = "The FTP port stored in the settings, \"" + stored + "\", is not a whole number.";
        EXPECT_TRUE(w.lblStatus->text().startsWith(problem)) << w.lblStatus->text().toStdString();
        // Nothing is uploaded, nor a file asked for.
        choose(exportFile("V2_05_2002_2_port", 100));
        w.cmdSelectFile_Click();
        EXPECT_TRUE(w.lblStatus->text().startsWith(problem)) << w.lblStatus->text().toStdString();
        EXPECT_TRUE(w.txtExportMDB->text().isEmpty());
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
        w.cmdConfigure_Click();
        EXPECT_EQ(w.txtPort->text(), stored);
        EXPECT_FALSE(w.cmdOkFTP->isEnabled());
        w.txtPort->setText("21");
        w.cmdOkFTP_Click();
        EXPECT_EQ(Settings::get("FTPPort"), "21");
        EXPECT_EQ(w.FtpPort, 21);
        EXPECT_EQ(w.lblStatus->text(), "");
    }
}

// Two servers on one host hold folders of their own: a part one of them
// keeps is removed from it by the next upload to it, whatever went to the
// other in between, and the other leaves it recorded.
TEST_F(TransferWindowTest, APartsRecordNamesItsServerByHostAndPort) {
    PD_REQUIRE_FTP_SERVER();
    QDir(dir.path()).mkpath("second/TRUV/Attendance/2002");
    const QString firstFolder = dir.file("server/TRUV/Attendance/2002");
    const QString secondFolder = dir.file("second/TRUV/Attendance/2002");
    // The first server keeps the part of an upload stopped in its data.
    int firstPort = 0;
    {
        test::LoopbackFtpServer first(dir.file("server"), "TRUVUpload", "Pw-123", {.stall = "data", .stallAfter = 1000});
        ASSERT_GT(first.port(), 0);
        firstPort = first.port();
        useServer(first, "Pw-123");
        frmTransfer w;
        readyToUpload(w, "V2_05_2002_2_one", 2345);
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
            if (QDialog* progress = w.progressWindow(); progress && first.stalled())
                progress->findChild<QPushButton*>("cmdStop")->click();
        });
        person.start();
        w.cmdSelectFile_Click();
        person.stop();
        ASSERT_TRUE(w.lblStatus->text().startsWith("Cancelled while ")) << w.lblStatus->text().toStdString();
    }
    const QStringList left = partsIn(firstFolder);
    ASSERT_EQ(left.size(), 1);
    const QString record = Settings::get("FTPUploadParts");
    EXPECT_EQ(record, left[0] + " TRUVUpload@127.0.0.1:" + QString::number(firstPort) + " /TRUV/Attendance/2002");
    // An upload to the second server, the same folder on the same host.
    const auto upload = [&](const QString& root, const QString& name, int port) {
        test::LoopbackFtpServer server(root, "TRUVUpload", "Pw-123", {.port = port});
        EXPECT_GT(server.port(), 0);
        useServer(server, "Pw-123");
        frmTransfer w;
        readyToUpload(w, name, 2345);
        w.cmdSelectFile_Click();
        return w.lblStatus->text();
    };
    EXPECT_EQ(upload(dir.file("second"), "V2_05_2002_2_two", 0), "Upload Complete");
    EXPECT_TRUE(QFile::exists(secondFolder + "/V2_05_2002_2_two"));
    EXPECT_EQ(Settings::get("FTPUploadParts"), record);
    EXPECT_EQ(partsIn(firstFolder), left);
    // The next upload to the first server removes its part.
    EXPECT_EQ(upload(dir.file("server"), "V2_05_2002_2_three", firstPort), "Upload Complete");
    EXPECT_EQ(partsIn(firstFolder), QStringList());
    EXPECT_EQ(Settings::get("FTPUploadParts"), "");
}
