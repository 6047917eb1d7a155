#pragma once
// The print driver: prints or previews the report of one entry screen for the
// LEA, fiscal year and period of a context. It finds the form's layout in the
// report catalog, reads the form's rows (PrintQueries), binds them, fills the
// totals (ReportTotals) and the header captions (ReportCaptions), and shows
// the report in the modal preview or, inside the main window's report loop
// (ReportLoopActive), prints it at once and writes the print log. The
// charter block grant form prints its three kinds of rows in one report
// (FormReport::bindFurther), under the wait message.
//
// While a print runs the print commands are disabled (PrintActivity); a
// driver call made meanwhile does nothing. Every failure is reported (the
// "Exception" box; a PDF file that could not be written in the box of a
// file not written, Retry printing again and Cancel keeping the earlier
// file), logged inside the report loop, and answered with Failed.

#include "printing/FormReport.h"
#include "printing/PrintState.h"

#include <QString>
#include <functional>

namespace pd {

class clsGlobalParam;

enum class PrintOutcome {
    Printed,         // sent to the printer or written to a file
    Previewed,       // shown in the preview
    NothingToPrint,  // the form has no rows for the LEA
    NoLayout,        // the catalog has no layout for the form ("Not yet implemented")
    NoChoice,        // the block grant choice was closed without a choice
    Busy,            // another print is running
    Failed,          // a failure was reported
};

enum class PrintTarget { Preview, Printer, Pdf };

// What the layers above give the driver.
struct PrintServices {
    // True while a prior-year corrections period is chosen in the main window.
    std::function<bool()> correctionPeriod;
    // The county office charter block grant print choice, modal; it leaves its
    // answer in BlockGrantPrintChoice. showClose: offer the Close button.
    std::function<void(bool showClose)> blockGrantChoice;
    // Shows (non-empty text) or takes down (empty) the wait message.
    std::function<void(const QString&)> waitMessage;
};
PrintServices& printServices();

// The driver. table names the form's table (from the program's own lists);
// summary asks for the NPS/LCI summary. For the ADA allocation choice of the
// county office charter block grant form the table becomes "ATTCSBGCOEADA".
PrintOutcome mPrintForm(const clsGlobalParam& ctx, QString& table, bool summary = false);

// Prints a given layout of the form through the same steps to a chosen target
// (the preview, the program's printer without a dialog, or a PDF file at
// pdfPath). pages, when given, receives the number of pages rendered.
PrintOutcome printFormReport(const clsGlobalParam& ctx, const QString& table, FormReport& rpt, PrintTarget target,
                             const QString& pdfPath = QString(), int* pages = nullptr);

// Tests and batch runs see a preview here instead of a window; an empty hook
// restores the preview window.
void setFormReportPreviewHook(std::function<void(FormReport&)> hook);

}  // namespace pd
