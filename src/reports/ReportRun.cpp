#include "reports/ReportRun.h"

#include "platform/runtime/VbError.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/FormReport.h"
#include "printing/ReportCaptions.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>

namespace pd::reports {

const QString kCrLf = QStringLiteral("\r\n");
const QString kProgramTitle = QStringLiteral("Pellucine--Velmora Vivoveduvo");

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

QString runStamp(const QDateTime& when) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when, QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
}

QString titleLine(const ReportContext& rc) {
    const bool mode = rc.session.ReconciliationMode != 0 || rc.session.ForecastingMode != 0;
    return reportTitleLine(mode, rc.modeText, rc.corrections);
}

QString fiscalYearCaption(const clsGlobalParam& ctx) {
    return QStringLiteral("Fiscal Year: ") + ctx.FiscalYearText.mid(2);
}

bool printerReady() {
    if (report::printerInstalled() || report::printsToPdfFile(report::programPrinter())) return true;
    ui::msgBox(FormReport::printerProblemText(), ui::mb::Information | ui::mb::OKOnly);
    return false;
}

void setReportOutput(ReportOutput o) { output() = std::move(o); }

void printReport(FormReport& rpt) {
    if (output().print) return output().print(rpt);
    if (!report::printerInstalled() && !report::printsToPdfFile(report::programPrinter()))
        raise(482, FormReport::printerProblemText());
    withJobOrientation(rpt, [&](QPrinter& p) {
        if (rpt.layout().render(p) <= 0) raise(482, QStringLiteral("The report could not be printed."));
    });
}

void previewReport(FormReport& rpt) {
    if (output().preview) return output().preview(rpt);
    rpt.layout().onPrintError = [&rpt](bool& showError) { rpt.DataReport_Error(showError); };
    withJobOrientation(rpt, [&](QPrinter& p) { rpt.layout().preview(p); });
}

void yieldEvents() { QCoreApplication::processEvents(); }

}  // namespace pd::reports
