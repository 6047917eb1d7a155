#include "exchange/frmTransfer.h"

#include "Fixtures.h"
#include "foundation/frmStatus.h"
#include "platform/net/LoopbackFtpServer.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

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
    QString m_savedStore;
};

}  // namespace

TEST_F(TransferWindowTest, FirstOpeningStoresTheDefaultsAndProtectsAPlainPassword) {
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
    EXPECT_EQ(Settings::get("FTPServer"), "upload.example.test");
    EXPECT_EQ(Settings::get("FTPDirectory"), "/TRUV/Attendance/2002");
    EXPECT_EQ(Settings::get("FTPPort"), "21");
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
        w.show();
        const QString name = QStringLiteral("V2_05_2002_2_") + c.stall;
        const QString file = exportFile(name, 2345);
        choose(file);
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(ui::Answer::Yes);   // sending without TLS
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
