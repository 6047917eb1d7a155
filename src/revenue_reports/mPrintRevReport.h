#pragma once
// Prints or previews one revenue report: the computed worksheet of a program
// for one LEA (or one of the program funding worksheets that share a
// worksheet table), the AB 602 worksheet of a SELPA AU, or one of the NPS/LCI
// estimate reports. It chooses the layout, reads the rows, fills the header,
// footer and per-report labels and prints without a dialog or shows the
// modal preview (740 by 520 pixels, from which the report can be printed or
// saved as PDF). It returns the status text for the caller's run log:
// "Report Printed", "No Records to Print", or "" when there is no layout.

#include "printing/FormReport.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace pd {

// True once a preview has been shown and closed; only the revenue report
// window clears it.
extern bool gRevReportShown;

QString mPrintRevReport(std::int32_t fiscalYear, std::int32_t periodId, std::int32_t countyId,
                        const QString& countyName, std::int32_t districtId, const QString& districtName,
                        std::int32_t schoolId, const QString& programName, const QString& formTitle,
                        const QString& reportKey, const bool& preview, const QString& fiscalYearText);

// The layout a program name or report key chooses; null when neither has one.
std::unique_ptr<FormReport> revenueReportLayout(const QString& programName, const QString& reportKey);

// The texts mPrintRevReport writes that do not come from a row.
QString revReportTitle(bool correctionsChecked);   // the footer title label
// (the period label: periodName, "" leaving the designed label)

// Where the finished layout goes. Tests and batch runs install their own
// output (e.g. a PDF file); an empty function restores the preview window and
// the program's printer.
using RevReportOutput = std::function<void(FormReport& rpt, bool preview)>;
void setRevReportOutput(RevReportOutput output);

}  // namespace pd
