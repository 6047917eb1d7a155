/*
 * Holds the shared print settings and counts nested prints, so that runningChanged fires only when
 * the outermost PrintRun begins and when it ends.
 */
#include "printing/PrintState.h"

namespace pd {

std::int16_t BlockGrantPrintChoice = 999;
bool BlockGrantPrintFromWindow = false;
std::int16_t gTaxSummaryType = 0;
bool ReportLoopActive = false;
QString PrintLogText;
QString PrintSource;

namespace printing {

PrintActivity& PrintActivity::instance() {
    static PrintActivity activity;
    return activity;
}

PrintRun::PrintRun() {
    PrintActivity& a = PrintActivity::instance();
    // A run started inside another takes the depth from 1 to 2 and emits nothing.
    if (a.m_depth++ == 0) emit a.runningChanged(true);
}

PrintRun::~PrintRun() {
    PrintActivity& a = PrintActivity::instance();
    if (--a.m_depth == 0) emit a.runningChanged(false);
}

bool printRunning() { return PrintActivity::instance().running(); }

}  // namespace printing
}  // namespace pd
