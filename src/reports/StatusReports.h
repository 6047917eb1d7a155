#pragma once
// Two previews of the main window: the forms status report (record counts of
// eighteen state forms for every LEA of the county, grouped by district) and
// the certification exception report (the four certification answers as
// YES/NO, one LEA a page). Both are built here and shown in the modal preview
// through the report output; the orientation is set on the print job only.

#include "platform/db/Connection.h"
#include "reports/ReportRun.h"

#include <QString>
#include <memory>

namespace pd {
class FormReport;
}

namespace pd::reports {

// ---- Forms status report
// The heading number, the box, the forms it counts (their codes in the form
// catalog, the form its legend names; none where the catalog has no such
// form) and the legend text.
struct StatusColumn {
    int heading;
    const char* box;
    std::vector<const char*> forms;
    const char* legend;
    // The crosstab's column of the heading ("COL8").
    QString field() const { return QStringLiteral("COL%1").arg(heading); }
};
const std::vector<StatusColumn>& statusColumns();

// The layout as designed: every box visible, the boxes of headings 4 and 12
// to 18 without a form column.
std::unique_ptr<FormReport> makeStatusLayout();

// The crosstab of CHECKLIST for the session's county, year and period: one row
// per district and school, a column per heading ("COL1" to "COL18") holding
// the record count of the heading's forms, their numbers taken from the form
// catalog.
struct StatusQuery {
    QString sql;
    db::Params params;
};
StatusQuery statusQuery(const clsGlobalParam& session);

// Binds the boxes by the rules: the number of distinct schools in the
// period's status rows, the session's period and the corrections periods.
void applyStatusColumnRules(FormReport& rpt, long schools, std::int32_t period, bool correctedP2,
                            bool correctedAnnual);

// The whole command after the printer check: builds, fills and previews the
// report. Returns the report it previewed (for checks), or null.
struct StatusOptions {
    bool correctedP2 = false;
    bool correctedAnnual = false;
};
std::unique_ptr<FormReport> runStatusReport(const ReportContext& rc, const StatusOptions& opt, db::Connection& conn);

// ---- Certification exception report
std::unique_ptr<FormReport> makeCertExceptionLayout();
// The rows for the logon group (2 county, 7 auditor, 3 district, 4 charter);
// an empty statement for a group without a scope.
StatusQuery certExceptionQuery(const ReportContext& rc);

enum class CertExceptionOutcome { Previewed, NoLayout, NoRecords, NotAvailable };
CertExceptionOutcome runCertExceptionReport(const ReportContext& rc, db::Connection& conn);

void registerStatusLayouts();

}  // namespace pd::reports
