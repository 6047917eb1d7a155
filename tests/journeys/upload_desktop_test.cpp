// The upload on a real desktop (Xvfb and openbox, 1024 x 768): the main
// window's close, as the window manager sends it while an upload is under
// way, is refused with a notice that stands beside the upload's progress
// window, whose Cancel it speaks of, and the upload goes on to its end while
// the notice is up.
//
// The test below starts the desktop and runs this program again on it, with
// the journey here (DISABLED_, so that no other run starts it) as its only
// test.

#include "DesktopSession.h"
#include "UploadJourney.h"
#include "WindowManagerClose.h"

#include "exchange/frmTransfer.h"
#include "main_window/frmMain.h"
#include "platform/net/LoopbackFtpServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace pd;
using namespace pd::journey;

namespace {

class UploadOnADesktop : public DesktopJourney {};

TEST_F(UploadOnADesktop, DISABLED_TheMainWindowsCloseDuringAnUploadIsRefusedBesideItsProgressAndTheUploadGoesOn) {
    PD_REQUIRE_FTP_SERVER();
    ProgramRun& run = *program;
    const QString serverRoot = dir.file(QStringLiteral("server"));
    QDir().mkpath(serverRoot);
    test::WriteWatch::otherProgram(serverRoot);   // the server writes there
    // A server that takes its time: the upload lasts some seconds.
    test::LoopbackFtpServer server(serverRoot, QStringLiteral("county99"), QStringLiteral("upload-pass"),
                                   {.replyDelay = 0.3, .readRate = 50000});
    ASSERT_GT(server.port(), 0);
    const QString file = dir.file(QStringLiteral("Export/V2_05_2002_1_99_99201_Dec_16_2002_15_17_22"));
    ASSERT_NO_FATAL_FAILURE(writeUploadFile(file, 150000));

    bool closeSent = false;
    QPointer<QMessageBox> notice;
    QStringList otherBoxes, covers;
    bool framedBeside = false;   // the notice, framed by the window manager, beside the progress window
    qsizetype commandsAtNotice = -1;
    bool movedWhileUp = false;
    QString status;
    run.player.allowNamed(QStringLiteral("frmTransferProgress"));   // the upload's progress, over it
    run.player.allowNamed(QStringLiteral("frmStatus"));   // the upload's log, closed by the person
    bool logShown = false;
    // The notice is answered once the journey has seen what it looks for.
    run.boxes()->holdEachBoxUntil([&](QMessageBox& box) {
        return !box.text().startsWith(QLatin1String("An upload is under way")) || (framedBeside && movedWhileUp);
    });
    run.player.expectNamed(QStringLiteral("frmTransfer"), [&](QWidget& x) {
        auto& t = static_cast<frmTransfer&>(x);
        setUpUploadTo(t, server.port(), file);
        // The person: once the data goes out, closes the main window by its
        // frame; reads the notice and watches the upload while it is up.
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
            QDialog* progress = t.progressWindow();
            if (!progress) return;
            const auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("barProgress"));
            if (!closeSent && bar->value() > 0) {
                closeSent = true;
                EXPECT_TRUE(test::closeAsTheWindowManagerDoes(run.main())) << "no X display";
                return;
            }
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* log = qobject_cast<QDialog*>(top); log && log->objectName() == QLatin1String("frmStatus") &&
                                                              log->isVisible()) {
                    logShown = true;
                    log->reject();
                }
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible()) continue;
                if (box->text().startsWith(QLatin1String("The server does not offer an encrypted connection")))
                    continue;   // answered Yes
                if (!box->text().startsWith(QLatin1String("An upload is under way"))) {
                    // Another box (the old nested one): noted.
                    if (!otherBoxes.contains(box->text())) otherBoxes << box->text();
                    continue;
                }
                if (!notice) notice = box, commandsAtNotice = server.commands().size();
                // Once the window manager has framed it.
                if (windowFrame(*box) == box->geometry()) continue;
                if (windowFrame(*box).intersects(windowFrame(*progress)))
                    covers << QStringLiteral("the notice's frame at %1,%2 %3x%4 covers the progress window's at %5,%6 %7x%8")
                                  .arg(windowFrame(*box).x()).arg(windowFrame(*box).y())
                                  .arg(windowFrame(*box).width()).arg(windowFrame(*box).height())
                                  .arg(windowFrame(*progress).x()).arg(windowFrame(*progress).y())
                                  .arg(windowFrame(*progress).width()).arg(windowFrame(*progress).height());
                else
                    framedBeside = true;
            }
            // The server hears the upload's next commands while it is up.
            if (notice && notice->isVisible() && server.commands().size() > commandsAtNotice) movedWhileUp = true;
        });
        person.start();
        t.cmdSelectFile->click();
        person.stop();
        status = t.lblStatus->text();
        t.cmdCancel->click();
    });
    run.menu(QStringLiteral("mnuUploadCertifiedData"));
    ASSERT_TRUE(waitFor([&] { return run.player.idle(); }, 60000)) << "the upload window did not show";

    run.boxes()->holdEachBoxUntil({});
    EXPECT_TRUE(closeSent) << "the upload sent no data: " << status.toStdString();
    EXPECT_TRUE(logShown) << "the upload's log did not show";
    EXPECT_TRUE(otherBoxes.isEmpty()) << otherBoxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(commandsAtNotice < 0) << "the close brought no notice";
    covers.removeDuplicates();
    EXPECT_TRUE(covers.isEmpty()) << covers.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(framedBeside) << "the notice was never seen framed beside the progress window";
    EXPECT_TRUE(movedWhileUp) << "the upload stood still while the notice was up";
    EXPECT_EQ(status, QStringLiteral("Upload Complete")) << server.log().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(serverRoot).filePath(QFileInfo(file).fileName())));
    EXPECT_TRUE(run.main().isVisible()) << "the main window closed during the upload";
}

TEST(OnARealDesktop, TheMainWindowsCloseDuringAnUploadIsRefusedBesideItsProgressAndTheUploadGoesOn) {
    if (!desktopTools()) GTEST_SKIP();
    runOnADesktop(QStringLiteral("1024x768"), QStringLiteral("UploadOnADesktop.DISABLED_*"), QString(), 1);
}

}  // namespace
