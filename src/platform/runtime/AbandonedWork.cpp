#include "platform/runtime/AbandonedWork.h"

#include <atomic>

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

NestedLoopRun::NestedLoopRun() {
    m_level.outer = &current();
    tCurrent = &m_level;
}

NestedLoopRun::~NestedLoopRun() { tCurrent = m_level.outer == &tOwnLoop ? nullptr : m_level.outer; }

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
