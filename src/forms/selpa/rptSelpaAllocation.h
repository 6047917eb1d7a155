#pragma once
// The printed SELPA allocation forms.
//  rptSpEdTaxAlloc: one line per SELPA (id, name, "% Allocated" and "Amount
//  in $") under the county's special education tax total (Label10 of the page
//  header), closed by the allocated sums and the unallocated percentage and
//  amount (Label13, Label14 of the report footer), which the print driver
//  fills.
//  rptSelpaADAAlloc: one page per SELPA with the lines.
// Both carry the page header and footer of the county office's forms
// (Section1, Sec45) with the names the print driver fills.

#include "printing/FormReport.h"

namespace pd {

class rptSpEdTaxAlloc : public FormReport {
public:
    rptSpEdTaxAlloc();
};

class rptSelpaADAAlloc : public FormReport {
public:
    rptSelpaADAAlloc();
};

}  // namespace pd
