#pragma once
// The one builder of the worksheet layouts: it turns a declaration of
// WorksheetLayouts into a report layout with the identity header, the page
// footer and the declared lines, and binds the layout to a worksheet's rows.
//
// A declared block longer than a few lines is printed as a chain of sections
// ("Section3", "Section3_2", ...) that repeat together for every row, so a
// long worksheet flows onto the next page between two lines, never through
// one. sectionControl finds a control in any section of the chain.

#include "printing/FormReport.h"
#include "revenue_reports/WorksheetLayouts.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace pd {

class rptWorksheet : public FormReport {
public:
    explicit rptWorksheet(const revreport::WorksheetLayoutDecl& decl);

    // A new layout of a declared layout name (case-insensitive); null for
    // a name that is not declared.
    static std::unique_ptr<rptWorksheet> make(const QString& layoutName);
    // Registers every layout that a report key names with the report catalog.
    static void registerLayouts();

    const revreport::WorksheetLayoutDecl& declaration() const { return m_decl; }

    // A control of a declared section, or of the page header ("Section1") or
    // footer ("Sec45"); names without regard to case; null when absent.
    report::Control* sectionControl(const QString& section, const QString& name);

    // Binds a copy of the rows, in their present order, with a running row
    // number ROW_NO in front; the rows are left on their first row.
    void bind(db::Recordset& rows) override;

private:
    void build();

    const revreport::WorksheetLayoutDecl& m_decl;
    QHash<QString, QStringList> m_chains;   // upper-cased declared name -> the sections printing it
    db::RecordsetPtr m_boundRows;
};

// The control of a section of any revenue report layout: through the chain of
// a worksheet layout, else by the layout's own section and control names.
report::Control* revReportControl(FormReport& rpt, const QString& section, const QString& name);

}  // namespace pd
