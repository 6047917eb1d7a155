#include "platform/runtime/AbandonedWork.h"

#include <atomic>
#include <exception>

namespace pd {

using abandon_detail::Level;

namespace {

// Each thread's own loop, and the nested loop its work runs now (null: its
// own loop). Only the thread itself reads or changes them.
thread_local Level tOwnLoop;
thread_local Level* tCurrent = nullptr;

Level& current() { return tCurrent ? *tCurrent : tOwnLoop; }

void endUnderWay(Level& level) {
    level.underWay = false;
    level.held = false;
    level.missed = false;
}

std::atomic<int> gMissedCount{0};

}  // namespace

AbandonedWork::AbandonedWork()
    : std::runtime_error("The work was abandoned: nobody was there to answer its question.") {
    Level& level = current();
    if (level.underWay) return;   // the first abandon's holder keeps it
    level.underWay = true;
    level.held = level.procedures > 0;
    level.missed = false;
}

ProcedureRun::ProcedureRun() : m_level(&current()), m_outermost(++m_level->procedures == 1) {}

ProcedureRun::~ProcedureRun() {
    --m_level->procedures;
    if (!m_outermost || !m_level->underWay || !m_level->held) return;
    if (m_level->missed) ++gMissedCount;
    endUnderWay(*m_level);
}

NestedLoopRun::NestedLoopRun() : m_exceptionsAtStart(std::uncaught_exceptions()) {
    m_level.outer = &current();
    tCurrent = &m_level;
}

NestedLoopRun::~NestedLoopRun() {
    Level& outer = *m_level.outer;
    tCurrent = &outer == &tOwnLoop ? nullptr : &outer;
    // An exception that leaves the loop takes the loop's abandon with it: the
    // work around the loop, which the exception reaches, is the work whose
    // question went unanswered. A loop that ends as it should ends its own.
    if (!m_level.underWay || std::uncaught_exceptions() <= m_exceptionsAtStart) return;
    if (outer.underWay) {
        outer.missed = outer.missed || m_level.missed;
        return;
    }
    outer.underWay = true;
    outer.held = outer.procedures > 0;
    outer.missed = m_level.missed;
}

bool abandonUnderWay() { return current().underWay; }

void refuseWriteWhileAbandoning() {
    Level& level = current();
    if (!level.underWay) return;
    // Work that reaches a write step after its abandon went on past it.
    level.missed = true;
    throw AbandonedWork();
}

void noteAbandonMissed() {
    Level& level = current();
    if (level.underWay) level.missed = true;
}

void dropAbandon() {
    for (Level* level = &current(); level; level = level->outer)
        if (level->underWay && !level->held) endUnderWay(*level);
}

int missedAbandons() { return gMissedCount; }

}  // namespace pd
