#pragma once
// The printed SELPA allocation forms.
//  rptSpEdTaxAlloc: one line per SELPA (id, name, "% Allocated" and "Amount
//  in $") under the county's special education tax total (Label10 of the page
//  header), closed by the allocated sums and the unallocated percentage and
//  amount (Label13, Label14 of the report footer). Every figure is the one a
//  save would compute now from the county's tax rows and the ratio
//  (selpa::allocationNow): each line's amount is its percentage of the total
//  printed above it, whatever amount the row last stored.
//  rptSelpaADAAlloc: one page per SELPA with the lines.
// Both carry the page header and footer of the county office's forms
// (Section1, Sec45) with the names the print driver fills.

#include "printing/FormReport.h"

namespace pd {

class rptSpEdTaxAlloc : public FormReport {
public:
    rptSpEdTaxAlloc();
    // Binds a copy of the rows whose TaxAmount is computed now, and fills
    // Label10, Label13 and Label14 for the session's county office, year and
    // period. Raises when the total cannot be computed.
    void computeFigures(db::Recordset& rows) override;
};

class rptSelpaADAAlloc : public FormReport {
public:
    rptSelpaADAAlloc();
};

}  // namespace pd
