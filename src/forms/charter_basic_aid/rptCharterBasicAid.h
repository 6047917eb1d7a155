#pragma once
// The printed forms of the charter basic aid and meal count forms:
//
// rptCS_BA: one line per district of residence (county of residence id and
// name, district of residence id and name, A-1 Total ADA, A-2 classroom-based
// ADA) under the column headings, with the totals of both amounts over every
// row in the report footer.
// rptCS_BA_Blank: the same page with only the two amount columns and no
// totals, for the empty form.
// rptEDS_CS: the school's two counts, A-1 and A-2, with their captions.
//
// Sections: "Section2" report header (empty), "Section1" page header with the
// slots the printing engine fills (lblformname, lblCountyName,
// lblDistrictName, lblCountyID, lblDistrictID, lblSchoolID, lblFiscalYear,
// lblperiod, lblcertkey), "Section3" detail, "Sec45" page footer (the agency,
// the program-title slot Label4, lblVersion, "Page %p of %P", "%d  %T"),
// "Sect65" report footer.

#include "printing/FormReport.h"

namespace pd {

class rptCS_BA : public FormReport {
public:
    // blank: the empty form's layout (rptCS_BA_Blank).
    explicit rptCS_BA(bool blank = false);
};

class rptEDS_CS : public FormReport {
public:
    rptEDS_CS();
};

}  // namespace pd
