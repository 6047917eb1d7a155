#pragma once
// Which event loops run while the program's work is under way. Work under way
// is an action that has its windows wait for it (InputBlock holds one); an
// event loop may run from inside it only as a counted loop: the work's own
// turns (doEvents) or a window that waits for a person's answer (a message
// box, the overwrite question). The shutdown reads both: it ends nothing
// while work or a counted loop is under way, and it lets go only windows
// that wait for a person (waitsForAPerson), whatever opened them.

#include "platform/runtime/AbandonedWork.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

class QDialog;

namespace pd::ui {

// Marks work under way for its lifetime. Nests.
class WorkUnderWay {
public:
    WorkUnderWay();
    ~WorkUnderWay();
    WorkUnderWay(const WorkUnderWay&) = delete;
    WorkUnderWay& operator=(const WorkUnderWay&) = delete;
};

// How many WorkUnderWay scopes are open.
int workDepth();

// An event loop run on purpose for its lifetime: waitsOn is the window whose
// answer the loop waits for, null for the work's own turns. Nests.
class CountedLoop {
public:
    explicit CountedLoop(QWidget* waitsOn = nullptr);
    ~CountedLoop();
    CountedLoop(const CountedLoop&) = delete;
    CountedLoop& operator=(const CountedLoop&) = delete;

private:
    QPointer<QWidget> m_waitsOn;
    CountedLoop* m_outer = nullptr;
    // A procedure that an event of the loop runs is the outermost of its
    // own, whatever runs the loop (platform/runtime/AbandonedWork.h).
    NestedLoopRun m_procedures;
    int m_workAtStart = 0;   // the work under way when the loop began
    friend QWidget* innermostWaitingWindow();
    friend bool eventsRunAsCounted();
    friend bool waitsForAPerson(const QWidget*);
};

// How many counted loops run.
int countedLoopDepth();

// The window the innermost counted loop waits on; null when there is none or
// the innermost loop is the work's own.
QWidget* innermostWaitingWindow();

// Runs a modal window's own loop as a counted one that waits on it: every
// window the program shows modal goes through here (or msgBox). Returns
// what QDialog::exec returns. An exception that an event's handler throws
// in the window's loop (an abandon thrown where no procedure runs) does not
// cross Qt's loop, under the program's application object (Application):
// the window is rejected, so that the loop ends by its own exit, and the
// exception is thrown again here once the loop has returned.
int execWaiting(QDialog& dialog);

// The program's application object: it hands an exception thrown by an
// event that a modal window's loop (execWaiting) delivers to that loop, as
// above. Elsewhere an exception goes on as it was thrown.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Notes, for every window shown from now on, the work under way at its show
// (a filter on the application's events; once, a second call does nothing).
// A restore from minimised is no new show: the window keeps its note.
void watchShownWindows();

// Whether the window waits for a person: it is shown and no work under way
// began since it was shown (so it is not the window the work runs in). A
// window shown before watchShownWindows counts as shown when its counted
// loop began, or with no work under way.
bool waitsForAPerson(const QWidget* window);

// Whether work is under way or a counted loop runs: nothing may end then.
bool workUnderWay();

// Whether events run now as the rule allows: no work under way, or from
// inside a counted loop that no later work has begun under.
bool eventsRunAsCounted();

}  // namespace pd::ui
