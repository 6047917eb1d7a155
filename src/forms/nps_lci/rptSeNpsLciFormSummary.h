#pragma once
// The printed summary of the NPS/LCI form (landscape): one block per row of
// the LEA, fiscal year and period, of both types, with the school or agency
// (code above name, "(User Added)" when typed), the institution's name and
// address, its license number under which the type stands, the ADA, tuition
// costs, pupils receiving related services and related costs, and the totals
// of the four numbers after the last row.
//
// Sections: "Section1" page header (the county office's header and the column
// headings), "Section3" one row, "Sect65" the totals, "Sec45" page footer.

#include "printing/FormReport.h"

namespace pd {

class rptSeNpsLciFormSummary : public FormReport {
public:
    rptSeNpsLciFormSummary();
};

}  // namespace pd
