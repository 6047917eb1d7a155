#pragma once
// The printed property tax forms.
//  rptTax: a block per row (its tax type 'County' or 'School District', the
//  county and district of residence, lines in dollars), county
//  rows first; closed by the ERAF block "Report for the Educational Revenue
//  Augumentation Fund (ERAF)" whose six values A1 to A6 the print driver fills
//  (or hides the block when the county has no County rows).
//  rptTaxMisc: a block per district of residence with lines.
// Both carry the page header and footer of the county office's forms.

#include "printing/FormReport.h"

namespace pd {

class rptTax : public FormReport {
public:
    rptTax();
    void computeFigures(db::Recordset& rows) override;
};

class rptTaxMisc : public FormReport {
public:
    rptTaxMisc();
};

}  // namespace pd
