#pragma once
// The printed charter school revenue-limit attendance form: the
// ceased-operation answer (hidden in the Annual period), the date instruction
// commenced, lines and B-1 to B-10 in an Elementary and a High
// School column (a column a line does not use is a dark block), and section C
// with the single-track days and the five tracks side by side, under the page
// header naming the form, county, district, CDS code, fiscal year, period and
// certificate number, over the page footer with the program title, version,
// "Page %p of %P" and the date and time.
//
// Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" the answers and the resident lines (one per row, so each row
// starts a page), "Section3b" the non-resident lines, "Section3c" section B
// and the days of operation, "Sec45" page footer, "Sect65" report footer
// (empty). The report catalog makes it for the form name "ATT_CS_RL". Bound
// boxes are named "txt" plus their column; ADA prints as
// "#,##0.00;(#,##0.00)", enrollment, hours, days and the waiver as
// "#,##0;(#,##0)", Dater as stored and CEASE "Yes" or "No" from OptionDay.

#include "entry_screen_services/FormWindow.h"

#include <QStringList>

namespace pd {

class rptATT_CS_RL : public FormReport {
public:
    rptATT_CS_RL();

    // Binds a copy of the rows with every bound column in its printed form.
    void bind(db::Recordset& rows) override;

    // The bound columns, in printed order (CEASE and Dater first).
    static QStringList boundColumns();
    // The printed form of a value of the column.
    static QString printedText(const QString& column, const Variant& value);

private:
    void build();
    db::RecordsetPtr m_data;
};

}  // namespace pd
