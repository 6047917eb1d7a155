#pragma once
// The printed county office attendance form: lines A-1 to C-5 in an
// Elementary and a High School column, cells that do not apply printed as
// solid dark blocks, and below them the adult education ADA of the county
// office by district of residence (heading and list hidden when there is no
// allocation; the print driver fills it), under the page header naming the form, county, district, CDS
// code, fiscal year, period and certificate number, over the page footer with
// the program title, version, "Page %p of %P" and the date and time.
//
// Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" the detail (one county office row per page), "Sec45" page
// footer, "Sect65" report footer (empty). Bound boxes are named "txt" plus
// their column; ADA prints as "#,##0.00;(#,##0.00)", hours as "#,##0".

#include "printing/FormReport.h"

#include <QStringList>

namespace pd {

namespace attcoe {
// The page header and footer of the county office's printed forms, with the
// names the print driver fills, and the report's title, page and font.
void buildReportPage(report::Report& r, const QString& title);
// True when a one-line text of these pages (Courier New, a font of fixed
// pitch) is wider than a box of widthTwips: its box then wraps it on a second
// line.
bool wrapsIn(const QString& text, double widthTwips, double fontSize);
}  // namespace attcoe

class rptAttCoe : public FormReport {
public:
    rptAttCoe();

    // Binds a copy of the rows with every bound column in its printed form.
    void bind(db::Recordset& rows) override;
    // The adult education lines by district of residence.
    void computeFigures(db::Recordset& rows) override;

    static QStringList boundColumns();
    static QString printedText(const QString& column, const Variant& value);

private:
    void build();
};

// The printed adult education allocation: one line per district of
// residence (county and district names, ADA as "#,##0.00;(#,##0.00)") under
// the same page header and footer.
class rptAeCoe : public FormReport {
public:
    rptAeCoe();
    void bind(db::Recordset& rows) override;
};

}  // namespace pd
