/*
 * Makes the logon window through a registered factory and can hold the caller until a window has
 * gone. The modal path runs a local event loop, which an event filter on the window, or the
 * window's destruction, brings to an end. The modeless path shows the window and leaves its
 * deletion to Qt.
 */
#include "session/LogonHooks.h"

#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace pd {

namespace {

// Ends the local loop once the watched window is no longer visible.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_window(w), m_loop(loop) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == m_window && (e->type() == QEvent::Hide || e->type() == QEvent::Close)) {
            // A minimised window gets a hide event too but stays visible.
            if (e->type() == QEvent::Close || !m_window->isVisible()) m_loop->quit();
        }
        // The event is only observed; returning false lets the window handle it as usual.
        return false;
    }
private:
    QPointer<QWidget> m_window;
    QEventLoop* m_loop;
};

}  // namespace

LogonHooks& logonHooks() {
    static LogonHooks hooks;
    return hooks;
}

QString logonUnavailableText() {
    return QStringLiteral("The logon window is not available.") + QLatin1Char('\n') +
           QStringLiteral("Cannot continue.");
}

void showModalAndWait(QWidget* window) {
    if (!window) return;
    // Closing deletes the window, so after show() and after the loop only this guarded pointer
    // tells whether it still exists.
    QPointer<QWidget> guard(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    window->installEventFilter(&watcher);
    // Covers a window deleted without a close or hide event; the loop would otherwise keep
    // waiting.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // The window may already have closed itself while being shown.
    if (guard && guard->isVisible()) {
        // quit() has no effect on a loop not yet running, so a window already gone must not reach
        // exec().
        const ui::CountedLoop waiting(window);
        loop.exec(QEventLoop::DialogExec);
    }
    if (guard) guard->removeEventFilter(&watcher);
}

bool ShowLogonWindow(bool modal) {
    QWidget* w = nullptr;
    // Calling an unset std::function would throw, hence the test.
    if (logonHooks().makeLogonWindow) w = logonHooks().makeLogonWindow();
    if (!w) {
        ui::msgBox(logonUnavailableText(), ui::mb::Critical | ui::mb::OKOnly);
        return false;
    }
    if (modal) {
        showModalAndWait(w);
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    return true;
}

}  // namespace pd
