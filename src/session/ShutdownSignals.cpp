#include "session/ShutdownSignals.h"

#include "foundation/Utilities.h"
#include "main_window/frmMain.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace pd {

namespace {

int gSignalPipe[2] = {-1, -1};
std::atomic<bool> gRequested{false};
bool gPending = false;
bool gClosing = false;

void onShutdownSignal(int) {
    // Only what a signal handler may do: note it, and wake the event loop.
    const int saved = errno;
    gRequested.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::send(gSignalPipe[1], &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = saved;
}

// Checks again, while the shutdown waits, whether the work has ended.
QTimer& retryTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, qApp, [] { closeForShutdown(); });
    }
    return *timer;
}

// The window in front that waits for a person: a menu or list that is open,
// else the modal window (a box, a dialog, an entry window).
QWidget* waitingWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    return QApplication::activeModalWidget();
}

// Lets the code that waits on the window go on: a box is answered as nobody
// there would answer it, any other window is closed through its own close
// path (which asks nothing now), a dialog that stays is rejected.
void release(QWidget* w) {
    if (ui::answerUnattended(w)) return;
    QPointer<QWidget> guard(w);
    w->close();
    if (!guard || !guard->isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->reject();
    if (guard && guard->isVisible()) guard->hide();
}

// Whether events run from inside work (an operation's doEvents) or from a
// loop above the program's own: a modal window's, a box's, a menu's.
bool underWork() { return doEventsDepth() > 0; }
bool aboveBaseLoop() { return QThread::currentThread()->loopLevel() > 1; }

}  // namespace

bool shutdownRequested() { return gRequested.load(); }

bool shutdownPending() { return gPending; }

void closeForShutdown() {
    if (gClosing) return;   // a second signal while the first one closes
    gRequested.store(true);
    ui::setUnattended(true);
    gPending = true;
    // Work under way goes on to its end; the timer comes back meanwhile.
    if (underWork()) {
        retryTimer().start();
        return;
    }
    // A window that waits for a person is let go, one per turn: the code
    // that waits on it goes on to its end first.
    if (QWidget* waiting = waitingWindow()) {
        retryTimer().start();
        release(waiting);
        return;
    }
    if (aboveBaseLoop()) {
        retryTimer().start();
        return;
    }
    retryTimer().stop();
    gPending = false;
    gClosing = true;
    frmMain* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frmMain*>(w); m && m->isVisible()) main = m;
    if (main)
        main->close();
    else
        QApplication::closeAllWindows();
    gClosing = false;
}

void clearShutdown() {
    if (gClosing) return;
    if (QCoreApplication::instance()) retryTimer().stop();
    gPending = false;
    gRequested.store(false);
    ui::setUnattended(false);
}

void installShutdownSignals() {
    if (gSignalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        gSignalPipe[0] = gSignalPipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        while (::recv(gSignalPipe[0], bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
        }
        closeForShutdown();
    });
    struct sigaction action {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace pd
