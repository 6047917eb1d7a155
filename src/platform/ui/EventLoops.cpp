#include "platform/ui/EventLoops.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QThread>
#include <QVariant>

#include <exception>

namespace pd::ui {

namespace {

int gWorkDepth = 0;
int gLoopDepth = 0;
CountedLoop* gInnermost = nullptr;

// A modal window's loop that execWaiting runs, innermost first (the GUI
// thread's alone): the event deliveries its loop makes itself are those at
// notifyDepth while the thread's loop level is one above loopLevel.
struct WaitingExec {
    QPointer<QDialog> dialog;
    int notifyDepth = 0;
    int loopLevel = 0;
    std::exception_ptr thrown;   // what an event's handler threw in the loop
    WaitingExec* outer = nullptr;
};
WaitingExec* gInnermostExec = nullptr;
int gNotifyDepth = 0;   // Application::notify calls under way while a WaitingExec is

// The dynamic property that holds a window's work depth at its last show.
constexpr const char* kWorkAtShow = "pdWorkAtShow";

class ShownWindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A spontaneous show (the window manager restores a minimised
        // window) is the same showing still: the window keeps the work it
        // was shown under, so a window that work runs in stays one.
        if (e->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
                if (!e->spontaneous() || !w->property(kWorkAtShow).isValid()) w->setProperty(kWorkAtShow, gWorkDepth);
        return false;
    }
};

}  // namespace

WorkUnderWay::WorkUnderWay() { ++gWorkDepth; }
WorkUnderWay::~WorkUnderWay() { --gWorkDepth; }

int workDepth() { return gWorkDepth; }

CountedLoop::CountedLoop(QWidget* waitsOn)
    : m_waitsOn(waitsOn), m_outer(gInnermost), m_workAtStart(gWorkDepth) {
    ++gLoopDepth;
    gInnermost = this;
}

CountedLoop::~CountedLoop() {
    gInnermost = m_outer;
    --gLoopDepth;
}

int countedLoopDepth() { return gLoopDepth; }

QWidget* innermostWaitingWindow() { return gInnermost ? gInnermost->m_waitsOn.data() : nullptr; }

int execWaiting(QDialog& dialog) {
    const CountedLoop waiting(&dialog);
    WaitingExec exec{&dialog, gNotifyDepth, QThread::currentThread()->loopLevel(), {}, gInnermostExec};
    gInnermostExec = &exec;
    const int result = dialog.exec();
    gInnermostExec = exec.outer;
    // Thrown again while the loop's count stands, so that an abandon thrown
    // in the loop goes on to the work around it (NestedLoopRun).
    if (exec.thrown) std::rethrow_exception(exec.thrown);
    return result;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Another thread's events are its own (and the loops here are the GUI thread's).
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    WaitingExec* exec = gInnermostExec;
    if (!exec) return QApplication::notify(receiver, event);
    const bool byTheLoop =
        gNotifyDepth == exec->notifyDepth && QThread::currentThread()->loopLevel() == exec->loopLevel + 1;
    ++gNotifyDepth;
    struct Depth {
        ~Depth() { --gNotifyDepth; }
    } depth;
    if (!byTheLoop) return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The loop is left by its exit; execWaiting throws this once it has.
        if (!exec->thrown) exec->thrown = std::current_exception();
        if (exec->dialog) exec->dialog->reject();
        return true;
    }
}

void watchShownWindows() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    qApp->installEventFilter(new ShownWindowWatch(qApp));
}

bool waitsForAPerson(const QWidget* window) {
    if (!window || !window->isVisible()) return false;
    int workAtShow = 0;
    if (const QVariant noted = window->property(kWorkAtShow); noted.isValid()) {
        workAtShow = noted.toInt();
    } else {
        for (const CountedLoop* l = gInnermost; l; l = l->m_outer)
            if (l->m_waitsOn == window) {
                workAtShow = l->m_workAtStart;
                break;
            }
    }
    return gWorkDepth <= workAtShow;
}

bool workUnderWay() { return gWorkDepth > 0 || gLoopDepth > 0; }

bool eventsRunAsCounted() { return gWorkDepth == 0 || (gInnermost && gWorkDepth <= gInnermost->m_workAtStart); }

}  // namespace pd::ui
