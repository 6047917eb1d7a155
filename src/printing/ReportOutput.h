#pragma once
// The one place a finished layout leaves the program: printed without a
// dialog, or shown in the preview; and the fiscal-year caption the layouts
// print. Tests put their own output in.

#include "foundation/clsGlobalParam.h"

#include <QString>
#include <functional>

namespace pd {
class FormReport;
}

namespace pd::printing {

// "Fiscal Year: " and the fiscal-year text from its third character on.
QString fiscalYearCaption(const clsGlobalParam& ctx);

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

// Whether a print can go out: a system printer is installed, or the printer
// setup chose "Print to File (PDF)", which needs none. Every command that
// prints asks this, before it opens a window and before each job.
bool printerUsable();

void printReport(FormReport& rpt);
void previewReport(FormReport& rpt);

}  // namespace pd::printing
