#pragma once
// The printed county office attendance form: lines A-1 to C-5 in an
// Elementary and a High School column, cells that do not apply printed as
// solid dark blocks, and below them the adult education ADA of the county
// office by district of residence (heading and list hidden when there is no
// allocation), under the page header naming the form, county, district, CDS
// code, fiscal year, period and certificate number, over the page footer with
// the program title, version, "Page %p of %P" and the date and time.
//
// Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" the detail (one county office row per page), "Sec45" page
// footer, "Sect65" report footer (empty). Bound boxes are named "txt" plus
// their column; ADA prints as "#,##0.00;(#,##0.00)", hours as "#,##0".

#include "entry_screen_services/FormWindow.h"

#include <QStringList>

namespace pd {

class rptAttCoe : public FormReport {
public:
    rptAttCoe();

    // Binds a copy of the rows with every bound column in its printed form
    // and fills the adult education list of the rows' county office.
    void bind(db::Recordset& rows) override;

    static QStringList boundColumns();
    static QString printedText(const QString& column, const Variant& value);
    // The adult education lines of the county office, year, period and school:
    // each starts a new line with the residence county padded to 20, " - ",
    // the residence district padded to 40 and the ADA as "#,##0.00"; empty
    // without rows.
    static QString adultEducationList(const Variant& county, const Variant& district, const Variant& year,
                                      const Variant& period, const Variant& school);

private:
    void build();
    db::RecordsetPtr m_data;
};

}  // namespace pd
