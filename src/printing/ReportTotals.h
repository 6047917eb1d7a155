#pragma once
// Values three layouts need that their bound rows cannot give, filled right
// after the rows are bound: the tax form's ERAF summary, the list
// of charter schools taking part in GATE, and the county office's adult
// education ADA lines by district of residence. The layout is told apart by
// its Name; any other layout is left as it is. (The special education tax
// allocation computes its own figures: FormReport::computeFigures.)

#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace pd {

class FormReport;

void setReportTotals(FormReport& rpt);

// The parts, for callers and checks that need one alone.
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
