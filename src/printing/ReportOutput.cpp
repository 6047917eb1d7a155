/*
 * Sends a report to the program printer or to the preview, unless a handler given to
 * setReportOutput takes the call instead. The built-in paths turn the shared printer to the
 * layout's orientation for the job and restore it afterwards, even when an exception passes
 * through.
 */
#include "printing/ReportOutput.h"

#include "platform/report/Report.h"
#include "platform/runtime/VbError.h"
#include "printing/FormReport.h"

#include <QPageLayout>
#include <QPrinter>

namespace pd::printing {

namespace {

ReportOutput& output() {
    static ReportOutput o;
    return o;
}

// Runs fn with the program printer turned to the layout's orientation, and
// turns it back after, whatever happens.
template <class Fn>
void withJobOrientation(FormReport& rpt, Fn fn) {
    QPrinter& printer = report::programPrinter();
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setPageOrientation(rpt.layout().orientation);
    try {
        fn(printer);
    } catch (...) {
        printer.setPageOrientation(before);
        throw;
    }
    printer.setPageOrientation(before);
}

}  // namespace

QString fiscalYearCaption(const clsGlobalParam& ctx) {
    return QStringLiteral("Fiscal Year: ") + ctx.FiscalYearText.mid(2);
}

void setReportOutput(ReportOutput o) { output() = std::move(o); }

bool printerUsable() { return report::printerInstalled() || report::printsToPdfFile(report::programPrinter()); }

void printReport(FormReport& rpt) {
    // The handler comes before the printer check, so it also runs where no usable printer exists.
    if (output().print) return output().print(rpt);
    if (!printerUsable()) raise(482, FormReport::printerProblemText());
    withJobOrientation(rpt, [&](QPrinter& p) {
        // A result of 0 or less counts as failure; the raise passes through withJobOrientation,
        // which restores the orientation first.
        if (rpt.layout().render(p) <= 0) raise(482, QStringLiteral("The report could not be printed."));
    });
}

void previewReport(FormReport& rpt) {
    if (output().preview) return output().preview(rpt);
    // The handler holds rpt by reference, so rpt must outlive any use of it.
    rpt.layout().onPrintError = [&rpt](bool& showError) { rpt.DataReport_Error(showError); };
    withJobOrientation(rpt, [&](QPrinter& p) { rpt.layout().preview(p); });
}

}  // namespace pd::printing
