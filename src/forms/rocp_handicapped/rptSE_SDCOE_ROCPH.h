#pragma once
// The printed handicapped persons ROC/P form: one page with the ADA and the
// expenditures of lines under the county office's page header
// (form title, with the direct funding line of a charter, county, district,
// CDS code, fiscal year, period, certificate number) and over its footer.
//
// Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" the detail, "Sec45" page footer, "Sect65" report footer (empty).
// Bound boxes are named "txt" plus their column; ADA prints as
// "#,##0.00;(#,##0.00)", expenditures as "#,##0;(#,##0)".

#include "printing/FormReport.h"

namespace pd {

class rptSE_SDCOE_ROCPH : public FormReport {
public:
    rptSE_SDCOE_ROCPH();
};

}  // namespace pd
