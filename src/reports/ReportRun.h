#pragma once
// What the main window's report commands share: the run stamp of their logs,
// the context they print for, the title line of every layout and the printer
// check. Finished layouts leave the program through printing/ReportOutput.h.

#include "foundation/clsGlobalParam.h"
#include "printing/ReportOutput.h"

#include <QDateTime>
#include <QString>

namespace pd::reports {

extern const QString kCrLf;
extern const QString kProgramTitle;

// "Dec-16-2002 14:07:33": English month abbreviation, two-digit day, year,
// 24-hour time.
QString runStamp(const QDateTime& when = QDateTime::currentDateTime());

// The values a report command reads of the main window.
struct ReportContext {
    clsGlobalParam session;      // a copy of the session context (never written back)
    clsGlobalParam mainCtx;      // the main window's own context copy
    bool corrections = false;    // Period > Corrected > P-2 or Annual is checked
    QString modeText;            // "", "Reconciliation", "Forecasting 2003-2004", ...
};

// The program title, " - " and the mode text in reconciliation or forecasting
// mode, then " - Corrections" while a corrections period is checked.
QString titleLine(const ReportContext& rc);

// True when a printer is installed (or the program printer writes a file);
// otherwise shows the printer-problem message and answers false.
bool printerReady();

}  // namespace pd::reports
