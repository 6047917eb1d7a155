#pragma once
// The printed county office charter block grant attendance form and its ADA
// allocation.
//
// rptAttCsBgCoe: the ceased-operation answer (hidden in the Annual period),
// the date instruction commenced, lines and B-1 to B-9 in an
// Elementary and a High School column (the crossed columns printed where the
// page shows them; a column a line does not use is a dark block), and section
// C with the single-track days and the five tracks side by side, in the page
// frame of the charter forms. Sections: "Section2", "Section1" page header,
// "Section3" the answers and A-1 to A-20 (each row starts a page),
// "Section3b", "Section3c" section B and the days, "Sec45" page
// footer, "Sect65". ADA prints as "#,##0.00;(#,##0.00)", hours, days and the
// waiver as "#,##0;(#,##0)", Dater as stored and CEASE "Yes" or "No".
//
// rptAttCoeBgADA: one block per district of residence (county and district
// of residence with their names, then lines in the amount
// format), in the same page frame under the title "Attendance Charter School
// Block Grant COE - ADA Allocation".

#include "printing/FormReport.h"

#include <QStringList>

namespace pd {

class rptAttCsBgCoe : public FormReport {
public:
    rptAttCsBgCoe();
    void bind(db::Recordset& rows) override;

    static QStringList boundColumns();
    static QString printedText(const QString& column, const Variant& value);
};

class rptAttCoeBgADA : public FormReport {
public:
    rptAttCoeBgADA();
    void bind(db::Recordset& rows) override;

    static QStringList boundColumns();
    static QString printedText(const QString& column, const Variant& value);
};

}  // namespace pd
