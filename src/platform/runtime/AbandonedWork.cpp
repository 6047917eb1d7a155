#include "platform/runtime/AbandonedWork.h"

#include <atomic>

namespace pd {

namespace {

std::atomic<bool> gUnderWay{false};
std::atomic<bool> gMissed{false};
std::atomic<int> gMissedCount{0};

}  // namespace

AbandonedWork::AbandonedWork()
    : std::runtime_error("The work was abandoned: nobody was there to answer its question.") {
    gUnderWay = true;
}

bool abandonUnderWay() { return gUnderWay; }

void refuseWriteWhileAbandoning() {
    if (!gUnderWay) return;
    // Work that reaches a write step after its abandon went on past it.
    gMissed = true;
    throw AbandonedWork();
}

void noteAbandonMissed() {
    if (gUnderWay) gMissed = true;
}

void endAbandon() {
    if (gUnderWay.exchange(false) && gMissed) ++gMissedCount;
    gMissed = false;
}

void dropAbandon() {
    gUnderWay = false;
    gMissed = false;
}

int missedAbandons() { return gMissedCount; }

}  // namespace pd
