#pragma once
// Values three layouts need that their bound rows cannot give: the tax form's
// ERAF summary, the list of charter schools taking part in GATE,
// and the county office's adult education ADA lines by district of
// residence. Each layout fills its own from its FormReport::computeFigures,
// the one hook the print driver calls once the rows are bound.

#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace pd {

class FormReport;

// Fill the named controls of a layout (a control the layout lacks raises
// ItemNotFound): rptTax's section Sect65, hidden without county rows;
// rptGATE's SchoolsList (for a county office's own logon); rptAttCoe's
// lblAdultEdADA and its heading, hidden without rows.
void fillEraSummary(FormReport& rpt);
void fillGateCharterList(FormReport& rpt);
void fillAdultEducationLines(FormReport& rpt);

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
