/*
 * Keeps one running copy per lock name and finds the program's window by its caption. WeAreAlone
 * takes the lock and installs onActivate, which answers a second copy's SetFocusToApplication by
 * running the set handler or, without one, by searching for the program title. The lock and the
 * search state are module variables shared by these functions.
 */
#include "foundation/AppInstance.h"

#include "foundation/Globals.h"
#include "platform/runtime/Variant.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace pd {

namespace {

// Module state: the lock while this copy holds it, and the window search under way.
std::unique_ptr<sys::SingleInstance> applicationMutex;
// Set by FindWindowWild before it calls EnumWinProc, which reads the pattern and stores the match.
QString searchPattern;
QPointer<QWidget> foundWindow;
std::function<void()> activationHandler;

constexpr int kCaptionLength = 127;

void bringForward(QWidget* w) {
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

void onActivate() {
    if (activationHandler) {
        activationHandler();
        return;
    }
    if (QWidget* w = FindWindowWild(ui::programTitle(), false)) bringForward(w);
}

}  // namespace

std::int32_t GetProcessID() { return static_cast<std::int32_t>(sys::processId()); }

// The version is part of the name, so copies of different versions do not exclude each other.
QString lockName() {
    return ui::programTitle() + QLatin1Char('-') + QString::number(kVersionMajor) + QLatin1Char('.') +
           QString::number(kVersionMinor) + QLatin1Char('.') + QString::number(kVersionRevision) +
           QStringLiteral("_APPLICATION_MUTEX");
}

// Not a mere query: when no other copy holds the lock, this call takes it.
bool IsAppInstance() { return !WeAreAlone(lockName()); }

bool WeAreAlone(const QString& name) {
    if (applicationMutex && applicationMutex->held()) {
        if (applicationMutex->name() == name) return true;   // ours already
        // A lock under another name is given up first, and is not taken back if the new one fails.
        EndApp();
    }
    // Runs on the first call only, so the application object must exist by then for the release to
    // be registered.
    static const bool cleanupRegistered = [] {
        // The lock's socket goes with the application object, before statics.
        if (QCoreApplication::instance()) qAddPostRoutine([] { applicationMutex.reset(); });
        return true;
    }();
    (void)cleanupRegistered;
    applicationMutex = std::make_unique<sys::SingleInstance>(name);
    // Set before the lock is tried, so a request cannot arrive at a holder without a handler.
    applicationMutex->setActivationHandler(onActivate);
    if (applicationMutex->tryAcquire()) return true;
    applicationMutex.reset();
    return false;
}

void EndApp() { applicationMutex.reset(); }

void SetFocusToApplication() {
    // The temporary object only signals; it never tries to take the lock.
    sys::SingleInstance(lockName()).signalRunningCopy();
}

QWidget* FindWindowWild(const QString& pattern, bool caseSensitive) {
    searchPattern = caseSensitive ? pattern : pattern.toUpper();
    foundWindow = nullptr;
    // Widgets need a QApplication; with a plain QCoreApplication, or none, the search finds
    // nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!EnumWinProc(w, caseSensitive)) break;
    return foundWindow.data();
}

bool EnumWinProc(QWidget* window, bool caseSensitive) {
    if (!window || !window->isVisible() || window->parentWidget()) return true;
    QString caption = window->windowTitle().left(kCaptionLength);
    if (caption.isEmpty()) return true;
    // The pattern was upper-cased under the same flag, so both calls must be given the same
    // caseSensitive value.
    if (!caseSensitive) caption = caption.toUpper();
    if (vb::like(caption, searchPattern)) {
        foundWindow = window;
        return false;
    }
    return true;
}

// An empty function brings back the default search by title.
void SetActivationHandler(std::function<void()> handler) { activationHandler = std::move(handler); }

}  // namespace pd
