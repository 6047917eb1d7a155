#pragma once
// The two layouts of the charter block grant elementary/high form (form 43).
//
// rptAttCsBgEhsForm, the printed form, which the report catalog makes for the
// form name "ATT_CS_BG_EHS": the date instruction commenced and section A
// (lines ), then sections B (NPS/LCI) and C (supplemental hours),
// then the days of operation, single track and the five tracks side by side,
// each with an Elementary and a High School column (a column a line does not
// use is a dark block), under the usual page header and over the usual page
// footer. Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" the date and section A (each row starts a page), "Section3b"
// sections B and C, "Section3c" the days, "Sec45" page footer, "Sect65"
// report footer (empty). Bound boxes are named "txt" plus their column; ADA
// prints as "#,##0.00;(#,##0.00)", enrollment, hours, days and the waiver as
// "#,##0;(#,##0)", Dater as stored.
//
// rptATT_CS_BG_EHS, the GATE calculation worksheet that the revenue reports
// print: the title "GATE Calculation" and lines bound to the
// worksheet's fields (PerADAAmt1999_00 ... DistFunding), which are no columns
// of the form, with the same page header and footer.

#include "printing/FormReport.h"

#include <QStringList>

namespace pd {

class rptAttCsBgEhsForm : public FormReport {
public:
    rptAttCsBgEhsForm();
    void bind(db::Recordset& rows) override;

    // The bound columns, in printed order (Dater first).
    static QStringList boundColumns();
    // The printed form of a value of the column.
    static QString printedText(const QString& column, const Variant& value);
};

class rptATT_CS_BG_EHS : public FormReport {
public:
    rptATT_CS_BG_EHS();
    // The worksheet's bound fields, in line order.
    static QStringList boundFields();
};

}  // namespace pd
