/*
 * Watches the raw xcb event stream for a close request aimed at one window while another window is
 * modal, and runs the caller's callback for it. The setup function looks up both atoms once and
 * makes the watch a child of the window, which owns and ends it. The filter only recognises the
 * request and queues the callback; it consumes no event.
 */
#include "foundation/BlockedClose.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>

namespace pd {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    // The caller owns an xcb reply and frees it; after a failed lookup r is null, which free
    // accepts.
    free(r);
    return a;
}

// The window manager's close of a window (WM_DELETE_WINDOW of its
// WM_PROTOCOLS) while a modal window other than it is up.
class BlockedCloseWatch : public QObject, public QAbstractNativeEventFilter {
public:
    BlockedCloseWatch(QWidget& window, std::function<void()> refused, xcb_atom_t protocols, xcb_atom_t deleteWindow)
        : QObject(&window), m_window(&window), m_refused(std::move(refused)), m_protocols(protocols),
          m_delete(deleteWindow) {
        qApp->installNativeEventFilter(this);
    }
    ~BlockedCloseWatch() override {
        if (qApp) qApp->removeNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !m_window) return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, so it is masked off: 0xA1 & 0x7f
        // gives 33, XCB_CLIENT_MESSAGE.
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        if (m->type != m_protocols || m->format != 32 || m->data.data32[0] != m_delete) return false;
        // internalWinId gives 0 for a window with no native handle yet, where winId would create
        // one.
        if (!m_window->internalWinId() || m->window != static_cast<xcb_window_t>(m_window->internalWinId()))
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->window() == m_window || m_pending) return false;
        m_pending = true;
        QPointer<BlockedCloseWatch> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self) return;
            self->m_refused();
            // The callback may destroy the window and this watch with it, hence the second look at
            // self. The flag stays set until here, so an event loop run by the callback queues no
            // second call.
            if (self) self->m_pending = false;
        });
        return false;   // the platform drops it as before
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_refused;
    xcb_atom_t m_protocols;
    xcb_atom_t m_delete;
    bool m_pending = false;
};

}  // namespace

void whenCloseIsBlocked(QWidget& window, std::function<void()> refused) {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;   // no window system that asks
    new BlockedCloseWatch(window, std::move(refused), internAtom(c, "WM_PROTOCOLS"), internAtom(c, "WM_DELETE_WINDOW"));
}

}  // namespace pd
