#pragma once
// The printed county-operated charter schools form: the lines of the three
// pages as the window declares them, in an Elementary and a High School
// column, cells that take no value (closed at design, or a placeholder)
// printed as solid dark blocks. Page A fills the first printed page of a
// school, pages B and C the second. The page header names the form, county,
// district, school, CDS code, fiscal year, period and certificate number; the
// page footer carries the program title, version, "Page %p of %P" and the
// date and time (the print driver fills them by name).
//
// The page header and footer are those of the charter forms. Sections:
// "Section2" report header (empty), "Section1" page header,
// "Section3" page A (a header of each row), "Section3b" pages B and C (the
// detail), "Sec45" page footer, "Sect65" report footer (empty). Bound fields
// are named "txt" plus their column and print in their box's format.

#include "printing/FormReport.h"

#include <QStringList>

namespace pd {

class rptSciCs : public FormReport {
public:
    rptSciCs();

    void bind(db::Recordset& rows) override;

    static QStringList boundColumns();
    static QString printedText(const QString& column, const Variant& value);
};

}  // namespace pd
