#pragma once
// The page frame of the printed worksheets: the identity header (section
// "Section1": the title lblFormName, county, district, fiscal year, period,
// "CDS CODE" with the county, district and school ids, the certificate
// number) and the page footer (section "Sec45": the agency line, the title
// label Label4, the version, "Page %p of %P" and "%d  %T"). The printing
// routines fill the labels by name.

#include "platform/report/Report.h"

#include <QString>

namespace pd {

// Sets up the report's page header as the identity header; its title label
// holds designedTitle until the printing routine sets it.
void addWorksheetPageHeader(report::Report& r, const QString& designedTitle = QString());
// Sets up the report's page footer.
void addWorksheetPageFooter(report::Report& r);

}  // namespace pd
