// A shutdown signal during an upload to a server that has gone silent.
#include "../session/StartupFixture.h"
#include "TestSupport.h"
#include "ending_main.h"

#include "exchange/frmTransfer.h"
#include "foundation/frmStatus.h"
#include "main_window/RegisterFormWindows.h"
#include "main_window/frmMain.h"
#include "platform/net/LoopbackFtpServer.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"
#include "session/ShutdownSignals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <csignal>

using namespace pd;

namespace {

class UploadShutdownTest : public test::StartupTest {
protected:
    void SetUp() override {
        test::StartupTest::SetUp();
        installShutdownSignals();
        registerFormWindows();
    }
    void TearDown() override {
        clearShutdown();
        ui::FileDialogScript::clear();
        for (const char* key : {"FTPServer", "FTPPort", "FTPPassword", "FTPDirectory", "FTPUsername"})
            sys::Settings::remove(QString::fromLatin1(key));
        test::StartupTest::TearDown();
    }
    test::TempDir dir;
};

}  // namespace

// The upload window is up over the main window and its upload waits for a
// server that has gone silent (before its greeting, after it, after the
// login, in the middle of the data). A SIGTERM then ends the program within two seconds,
// not after the transfer library's time limits, exit code 0, and the upload
// records nothing: no upload log, no file under its name on the server, the
// local file as it was.
TEST_F(UploadShutdownTest, ASignalEndsAnUploadToASilentServerWithinTwoSecondsRecordingNothing) {
    PD_REQUIRE_FTP_SERVER();
    QDir(dir.path()).mkpath("server/TRUV/Attendance/2002");
    for (const char* stall : {"connect", "greeting", "login", "data"}) {
        SCOPED_TRACE(stall);
        // A session of its own: the last case's end closed the one before.
        test::resetProgramState();
        test::openProgramSession(dir.path(), false);
        clearShutdown();
        test::LoopbackFtpServer server(dir.file("server"), "TRUVUpload", "Pw-123", {.stall = stall, .stallAfter = 1000});
        ASSERT_GT(server.port(), 0);
        sys::Settings::set("FTPServer", "127.0.0.1");
        sys::Settings::set("FTPPort", QString::number(server.port()));
        sys::writeProtectedSetting("FTPPassword", "Pw-123");
        const QString name = QStringLiteral("V2_05_2002_3_") + stall;
        const QString file = dir.file("Export/" + name);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2345, 'x'));
        }
        ui::FileDialogScript::clear();
        ui::FileDialogScript::push(file);
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(ui::Answer::Yes);   // sending without TLS
        const frmStatus* logBefore = frmStatus::lastShown();

        test::EndingMain w;
        w.show();
        // The person: opens the upload window from the main window, chooses
        // the file; the signal comes once the server has gone silent.
        bool chosen = false;
        QElapsedTimer sinceSignal;
        QTimer person;
        person.setInterval(10);
        QObject::connect(&person, &QTimer::timeout, [&] {
            auto* upload = qobject_cast<frmTransfer*>(QApplication::activeModalWidget());
            if (upload && !chosen) {
                chosen = true;
                QTimer::singleShot(0, upload, [upload] { upload->cmdSelectFile->click(); });
            }
            if (chosen && !sinceSignal.isValid() && server.stalled()) {
                ASSERT_EQ(::raise(SIGTERM), 0);
                sinceSignal.start();
            }
        });
        person.start();
        QTimer::singleShot(0, &w, [&w] { w.mnuUploadCertifiedData_Click(); });
        // Bounded, past the transfer library's own limits (30 to 60 seconds).
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(90000);
        while (w.isVisible() && limit.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        person.stop();
        const qint64 ended = sinceSignal.isValid() ? sinceSignal.elapsed() : -1;

        ASSERT_TRUE(sinceSignal.isValid()) << "the upload never reached the silent server";
        EXPECT_FALSE(w.isVisible());
        EXPECT_LT(ended, 2000) << "the program ended " << ended << " ms after the signal";
        EXPECT_EQ(w.exitCodes, std::vector<int>{0});
        EXPECT_EQ(frmStatus::lastShown(), logBefore) << "the upload log was shown";
        EXPECT_FALSE(QFile::exists(dir.file("server/TRUV/Attendance/2002/" + name)));
        QFile local(file);
        ASSERT_TRUE(local.open(QIODevice::ReadOnly));
        EXPECT_EQ(local.readAll(), QByteArray(2345, 'x'));
        // Whatever is left runs to its end before the next case.
        for (int turn = 0; turn < 50 && QApplication::activeModalWidget(); ++turn) QCoreApplication::processEvents();
    }
}
