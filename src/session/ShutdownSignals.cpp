#include "session/ShutdownSignals.h"

#include "platform/db/Connection.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace pd {

namespace {

int gSignalPipe[2] = {-1, -1};
std::atomic<bool> gRequested{false};
std::optional<SessionEnd> gPending;   // the road of an end that waits
std::optional<SessionEnd> gClosing;   // the road of the end being carried out
std::optional<SessionEnd> gKept;      // a stronger road that came meanwhile

// Notes the road in slot unless a road as strong is there already.
void keepStronger(std::optional<SessionEnd>& slot, SessionEnd road) {
    if (!slot || static_cast<int>(road) > static_cast<int>(*slot)) slot = road;
}

struct Ender {
    QPointer<QObject> owner;
    std::function<void(SessionEnd)> end;
};
Ender& ender() {
    static Ender e;
    return e;
}

// How long after the signal the waits for a database lock of the work under
// way may go on, the one under way at the signal and every one that begins
// after it: the work a person started before it (a Save, an import, an
// export, a batch run) is written where the other program lets the lock go
// by then, and the program still ends within two seconds of the signal.
constexpr int kWaitUnderWayMs = 1500;

// Nobody is there from a signal on: every box takes its abandoning answer,
// and every wait for a lock that another program holds, the work's and the
// end's own, ends kWaitUnderWayMs after it at the latest; none begins later.
// So what cannot be written by then is left unwritten, and the end waits
// for it no longer.
void setNobodyThere(bool on) {
    if (on) db::Connection::giveUpBusyWaitsWithin(kWaitUnderWayMs);
    else db::Connection::setBusyWaitsGivenUp(false);
    ui::setUnattended(on);
}

void onShutdownSignal(int) {
    // Only what a signal handler may do: note it, and that nobody is there
    // (the event loop may be held in a wait for a lock, which goes on to its
    // end or kWaitUnderWayMs, and the work goes on, its next waits to the
    // same time, to its next question before the loop reads the signal), and
    // wake the event loop.
    const int saved = errno;
    gRequested.store(true);
    db::Connection::giveUpBusyWaitsWithin(kWaitUnderWayMs);
    ui::noteUnattended();
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::send(gSignalPipe[1], &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = saved;
}

void tryToEnd();

// Checks again, while the end waits, whether the work has ended.
QTimer& retryTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, qApp, [] { tryToEnd(); });
    }
    return *timer;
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

QWidget* shownOwner() {
    auto* w = qobject_cast<QWidget*>(ender().owner.data());
    return w && w->isVisible() && ender().end ? w : nullptr;
}

// Tells whoever is at the main window that the end waits.
void sayItWaits() {
    if (auto* main = qobject_cast<QMainWindow*>(shownOwner()))
        if (main->statusBar()->currentMessage() != sessionEndWaitText())
            main->statusBar()->showMessage(sessionEndWaitText());
}

// Whether events run from a loop above the program's own: a modal window's,
// a box's, a menu's.
bool aboveBaseLoop() { return QThread::currentThread()->loopLevel() > 1; }

// Lets go, innermost first, one window that waits for a person: a menu or
// list that is open, the modal window on top (a box, a dialog of the
// program's, one of Qt's own nested boxes such as Page Setup or the file
// dialog's questions), else the window the innermost counted loop waits on.
// Found from what is on screen; a window the work under way runs in stays.
// False when nothing was let go.
bool releaseOneWaiting() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        release(popup);
        return true;
    }
    for (QWidget* w : {QApplication::activeModalWidget(), ui::innermostWaitingWindow()})
        if (ui::waitsForAPerson(w)) {
            release(w);
            return true;
        }
    return false;
}

// One turn of the door: carries the waiting end out, or lets go of what
// waits for nobody and comes back.
void tryToEnd() {
    const bool nobodyThere = ui::unattended();
    if (gClosing) {
        // The end is being carried out (the timer runs only after a signal
        // meanwhile): what it shows waits for nobody.
        if (nobodyThere) releaseOneWaiting();
        return;
    }
    if (!gPending) return retryTimer().stop();
    retryTimer().start();
    if (nobodyThere && releaseOneWaiting()) return;
    // Work under way goes on to its end; the timer comes back meanwhile.
    if (ui::workUnderWay()) return sayItWaits();
    if (aboveBaseLoop()) return;

    retryTimer().stop();
    const SessionEnd road = *gPending;
    gPending.reset();
    gClosing = road;
    if (QWidget* main = shownOwner()) {
        if (auto* window = qobject_cast<QMainWindow*>(main); window && window->statusBar()->currentMessage() == sessionEndWaitText())
            window->statusBar()->clearMessage();
        // A waiting window close ends as File > Exit.
        ender().end(road == SessionEnd::WindowClose ? SessionEnd::Exit : road);
    } else {
        QApplication::closeAllWindows();
    }
    gClosing.reset();
    // A stronger road that came while this end was carried out is not
    // lost: once the end has finished (a logout's back at the logon), it is
    // carried out in turn, and so the program ends.
    if (gKept) {
        gPending = gKept;
        gKept.reset();
        tryToEnd();
    }
}

}  // namespace

void endSession(SessionEnd road) {
    if (road == SessionEnd::Signal) {
        gRequested.store(true);
        setNobodyThere(true);
    }
    if (gClosing) {
        // A second road while the first one is carried out is kept when it
        // is the stronger, for the end's own end; a signal lets go what the
        // end shows meanwhile (a busy database's question).
        if (static_cast<int>(road) > static_cast<int>(*gClosing)) keepStronger(gKept, road);
        if (road == SessionEnd::Signal) {
            retryTimer().start();
            tryToEnd();
        }
        return;
    }
    keepStronger(gPending, road);
    tryToEnd();
}

void setSessionEnder(QObject* owner, std::function<void(SessionEnd)> end) {
    ender().owner = owner;
    ender().end = std::move(end);
}

QString sessionEndWaitText() {
    return QStringLiteral("The program closes once the work under way has finished.");
}

bool shutdownRequested() { return gRequested.load(); }

bool shutdownPending() { return gPending.has_value(); }

void closeForShutdown() { endSession(SessionEnd::Signal); }

void clearShutdown() {
    if (gClosing) return;
    if (QCoreApplication::instance()) retryTimer().stop();
    gPending.reset();
    gKept.reset();
    gRequested.store(false);
    setNobodyThere(false);
}

void installShutdownSignals() {
    if (gSignalPipe[0] >= 0) return;
    ui::watchShownWindows();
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
