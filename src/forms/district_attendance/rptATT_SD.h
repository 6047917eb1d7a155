#pragma once
// The printed school district attendance form: every line of pages A to D
// (A-1 to D-11) in an Elementary and a High School column, cells that do not
// apply to their column printed as solid dark blocks, under a page header
// naming the form, county, district, CDS code, fiscal year, period and
// certificate number, over a page footer with the program title, version,
// "Page %p of %P" and the date and time. One district's row takes two pages.
//
// Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" the first half of a row's lines (A-1 to C-1, one per row, so each
// row starts a page), "Section3b" the second half (C-2 to D-11), "Sec45" page
// footer, "Sect65" report footer (empty). Bound boxes are named "txt" plus
// their column; ADA prints as "#,##0.00;(#,##0.00)", hours and counts as
// "#,##0;(#,##0)".

#include "entry_screen_services/FormWindow.h"

#include <QStringList>

namespace pd {

class rptATT_SD : public FormReport {
public:
    rptATT_SD();

    // Binds a copy of the rows: a row number (each row starts a page) and the
    // bound columns, which the fields print in their formats.
    void bind(db::Recordset& rows) override;

    // The 75 bound columns, in printed order.
    static QStringList boundColumns();

private:
    void build();
    db::RecordsetPtr m_data;
};

}  // namespace pd
