/*
 * Supplies the shared pieces of the report commands: log texts, the run stamp, the title line and
 * a printer check that tells the user about a problem.
 */
#include "reports/ReportRun.h"

#include "foundation/Utilities.h"
#include "platform/runtime/VbError.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/FormReport.h"
#include "printing/ReportCaptions.h"

#include <QCoreApplication>
#include <QLocale>

namespace pd::reports {

const QString kCrLf = QStringLiteral("\r\n");
const QString kProgramTitle = QStringLiteral("Pellucine--Velmora Vivoveduvo");

// The locale is fixed, so the month abbreviation stays English whatever the machine's regional
// settings are.
QString runStamp(const QDateTime& when) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when, QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
}

QString titleLine(const ReportContext& rc) {
    // Either mode being nonzero is enough for the mode text to appear.
    const bool mode = rc.session.ReconciliationMode != 0 || rc.session.ForecastingMode != 0;
    return reportTitleLine(mode, rc.modeText, rc.corrections);
}

bool printerReady() {
    if (printing::printerUsable()) return true;
    ui::msgBox(FormReport::printerProblemText(), ui::mb::Information | ui::mb::OKOnly);
    return false;
}

}  // namespace pd::reports
