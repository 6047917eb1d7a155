#include "platform/ui/EventLoops.h"

#include <QDialog>

namespace pd::ui {

namespace {

int gWorkDepth = 0;
int gLoopDepth = 0;
CountedLoop* gInnermost = nullptr;
int gGuardedDepth = 0;

}  // namespace

WorkUnderWay::WorkUnderWay() { ++gWorkDepth; }
WorkUnderWay::~WorkUnderWay() { --gWorkDepth; }

int workDepth() { return gWorkDepth; }

CountedLoop::CountedLoop(QWidget* waitsOn)
    : m_waitsOn(waitsOn), m_outer(gInnermost), m_guardedAtStart(gGuardedDepth), m_workAtStart(gWorkDepth) {
    ++gLoopDepth;
    gInnermost = this;
    gGuardedDepth = 0;
}

CountedLoop::~CountedLoop() {
    gGuardedDepth = m_guardedAtStart;
    gInnermost = m_outer;
    --gLoopDepth;
}

int& guardedDepth() { return gGuardedDepth; }

int countedLoopDepth() { return gLoopDepth; }

QWidget* innermostWaitingWindow() { return gInnermost ? gInnermost->m_waitsOn.data() : nullptr; }

int execWaiting(QDialog& dialog) {
    const CountedLoop waiting(&dialog);
    return dialog.exec();
}

bool workUnderWay() { return gWorkDepth > 0 || gLoopDepth > 0; }

bool eventsRunAsCounted() { return gWorkDepth == 0 || (gInnermost && gWorkDepth <= gInnermost->m_workAtStart); }

}  // namespace pd::ui
