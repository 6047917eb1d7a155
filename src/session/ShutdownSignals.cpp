#include "session/ShutdownSignals.h"

#include "main_window/frmMain.h"

#include <QApplication>
#include <QSocketNotifier>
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
bool gClosing = false;

void onShutdownSignal(int) {
    // Only what a signal handler may do: note it, and wake the event loop.
    const int saved = errno;
    gRequested.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::send(gSignalPipe[1], &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = saved;
}

}  // namespace

bool shutdownRequested() { return gRequested.load(); }

void closeForShutdown() {
    if (gClosing) return;   // a second signal while the first one closes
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
