#pragma once
// Values four layouts need that their bound rows cannot give, filled right
// after the rows are bound: the special education tax allocation's county
// total and unallocated share, the tax form's ERAF summary, the
// list of charter schools taking part in GATE, and the county office's adult
// education ADA lines by district of residence. The layout is told apart by
// its Name; any other layout is left as it is.

#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace pd {

class FormReport;

struct TotalsKeys {
    // The context passed to the driver: the tax total only.
    std::int32_t ctxCountyId = 0, ctxFiscalYear = 0, ctxPeriodId = 0;
};

void setReportTotals(FormReport& rpt, const TotalsKeys& keys);

// The parts, for callers and checks that need one alone.
struct SpEdTaxTotals {
    double taxTotal = 0;           // the county's special education taxes (tax total times the SELPA's ratio)
    QString taxTotalText;          // Label10
    QString unallocatedPercent;    // Label13
    QString unallocatedAmount;     // Label14
};
SpEdTaxTotals spEdTaxTotals(const TotalsKeys& keys);

struct EraSummary {
    bool countyRows = false;       // without county-type rows the summary is hidden
    double a[6] = {0, 0, 0, 0, 0, 0};
};
EraSummary eraSummary();

// The GATE list's caption, or an empty text when no charter school takes part.
QString gateCharterList();
// The adult education lines (each starting with CR LF), or an empty text without rows.
QString adultEducationLines();

}  // namespace pd
