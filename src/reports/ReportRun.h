#pragma once
// What the main window's report commands share: the run stamp of their logs,
// the context they print for, the title line of every layout, the printer
// check, and the one place a finished layout leaves the program (printed
// without a dialog, or shown in the preview). Tests put their own output in.

#include "foundation/clsGlobalParam.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace pd {
class FormReport;
}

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

// "Fiscal Year: " and the fiscal-year text from its third character on.
QString fiscalYearCaption(const clsGlobalParam& ctx);

// True when a printer is installed (or the program printer writes a file);
// otherwise shows the printer-problem message and answers false.
bool printerReady();

// Where finished layouts go.
struct ReportOutput {
    // Prints without a dialog, in the layout's orientation, on the print job
    // only (the printer's own setting is put back afterwards).
    std::function<void(FormReport&)> print;
    // Shows the modal preview.
    std::function<void(FormReport&)> preview;
};
// An empty member keeps the program's own way for it.
void setReportOutput(ReportOutput output);
void printReport(FormReport& rpt);
void previewReport(FormReport& rpt);

// Pending window events run (the original yields while a print spools).
void yieldEvents();

}  // namespace pd::reports
