/*
 * Two function-local statics, the wait window's pointer and the progress receiver, carry the state
 * between calls. A connected receiver takes a progress step whole; without one the step goes to
 * the window ShowWaitMsg made, and never creates one.
 */
#include "foundation/WaitMessage.h"

#include "foundation/Utilities.h"
#include "foundation/frmWait.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace pd {

namespace {

// The one wait window, loaded by its first use.
QPointer<frmWait>& waitWindowSlot() {
    static QPointer<frmWait> w;
    return w;
}

ProgressSink& progressSink() {
    static ProgressSink sink;
    return sink;
}

}  // namespace

void ShowWaitMsg(const QString& text) {
    try {
        if (!text.isEmpty()) {
            QPointer<frmWait>& w = waitWindowSlot();
            if (!w) w = new frmWait;
            w->lblMsg->setText(text);
            w->show();
            w->raise();
            ui::setHourglass(true);
            doEvents();
        } else {
            if (QPointer<frmWait>& w = waitWindowSlot()) {
                w->lblMsg->clear();
                w->hide();
                // Deletion nulls the QPointer, so the next non-empty text builds a new window and
                // a repeated empty text finds none to delete.
                delete w.data();
            }
            ui::setHourglass(false);
        }
    } catch (...) {
        // The wait message never interrupts the work it accompanies.
    }
}

void reportProgress(const QString& text) {
    try {
        if (const ProgressSink& sink = progressSink()) {
            sink(text);
            return;
        }
        // An empty text leaves the last message standing, while the events below still run.
        if (QPointer<frmWait>& w = waitWindowSlot(); w && !text.isEmpty()) w->lblMsg->setText(text);
        doEvents();
    } catch (...) {
        // Progress never interrupts the work it reports on.
    }
}

ProgressSink setProgressSink(ProgressSink sink) {
    // A moved-from std::function has an unspecified value, so the slot must be assigned before
    // anything reads it.
    ProgressSink previous = std::move(progressSink());
    progressSink() = std::move(sink);
    return previous;
}

}  // namespace pd
