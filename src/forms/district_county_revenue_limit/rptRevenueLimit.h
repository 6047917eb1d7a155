#pragma once
// The printed revenue-limit forms, rptDistrictLimitK12 and
// rptCountyRevenueLimitFormO: every line of the form's pages with its caption,
// line number, unit and value, under the page's headings, between the page
// header (form title, county, district, CDS code, fiscal year, period,
// certificate number) and the page footer (program title, version, page
// number, date and time). Both are drawn from the pages' own declarations, so
// the printed lines are the lines on screen. A row too long for one page goes
// on in a second section on the next page.
//
// Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" the row's lines (and "Section3b" the rest of them where the form
// takes two pages), "Sec45" page footer, "Sect65" report footer (empty).
// Both layouts are in the report catalog under their names.
// Values are bound as "txt" plus their column and print in their box's format.

#include "entry_screen_services/EntryPage.h"
#include "printing/FormReport.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace pd {

class rptRevenueLimit : public FormReport {
public:
    // A line printed above the lines of each row of a form kept in several
    // rows (the school or the district of residence the row is about): its
    // bold caption and a text made from the row.
    struct RowHeading {
        QString caption;
        std::function<QString(db::Recordset& row)> text;
    };

    rptRevenueLimit(const QString& name, const QString& title, std::vector<EntryPageDecl> pages,
                    std::vector<RowHeading> headings = {}, QString rowOrder = QString());

    static std::unique_ptr<FormReport> districtLimitK12();
    static std::unique_ptr<FormReport> countyRevenueLimitFormO();

    void bind(db::Recordset& rows) override;

    // The bound columns in printed order, and a value as it prints.
    QStringList boundColumns() const;
    QString printedText(const QString& column, const Variant& value) const;

private:
    void build(const QString& title);
    std::vector<EntryPageDecl> m_pages;
    std::vector<RowHeading> m_headings;
    QString m_rowOrder;   // the rows' print order (columns of the bound rows), "" as given
    db::RecordsetPtr m_data;
};

}  // namespace pd
