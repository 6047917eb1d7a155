#pragma once
// A form's printed report: a layout of named sections and controls bound to the
// form's rows joined with the LEA's directory row. The print driver fills the
// identification captions by section and control name; a form's report adds
// its lines.

#include "platform/db/Recordset.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pd {

class FormReport {
public:
    FormReport();
    virtual ~FormReport() = default;
    FormReport(const FormReport&) = delete;
    FormReport& operator=(const FormReport&) = delete;

    // A form's printout shows what its boxes hold: a number prints the
    // decimals it holds beyond its line's mask, up to those an entry box takes
    // (kHeldDecimals), so a stored 820.5 on a line shown "#,##0" prints
    // "820.5" and every printed total adds up from its printed lines.
    static constexpr int kHeldDecimals = vb::kBoxDecimals;
    // A number as a form's printout shows it in the mask (for reports that
    // print texts they make themselves); money shows its cents in twos.
    static QString printedNumber(const Variant& value, const QString& mask,
                                 vb::HeldDecimals held = vb::HeldDecimals::Shown);

    report::Report& layout() { return m_layout; }
    // A control by name in any section (case-insensitive), or null.
    report::Control* control(const QString& name) { return m_layout.findControl(name); }
    // A control of a named section (both names case-insensitive), or null.
    report::Control* control(const QString& section, const QString& name) { return m_layout.control(section, name); }

    // The layout's name in the report catalog ("rptATT_SD"); the driver tells
    // the layouts that need totals apart by it.
    QString Name;
    // The form table whose columns the layout's fields print, where the
    // catalog does not name the layout after it (empty: the catalog's name).
    // Its entry boxes tell which fields print money (markMoneyFields).
    QString fieldsTable;

    // Binds the report to the rows (which the caller keeps open while the
    // report lives). The default binds them as they are.
    virtual void bind(db::Recordset& rows) { m_layout.setDataSource(&rows); }

    // The charter block grant form prints, after the rows bound by bind(), the
    // pages of its non-resident rows and of its supplemental hours and days
    // rows (either may be empty), in the same report. The driver hands them
    // over before bind(); the caller keeps them open while the report lives.
    // The default prints none of them.
    virtual void bindFurther(db::Recordset& /*nonResident*/, db::Recordset& /*supplemental*/) {}

    // Figures and lists a layout computes itself from the form's rows or the
    // database once the print driver has bound them (a blank form's rows never
    // get here): the one hook for what bound rows cannot give (ReportTotals.h
    // fills the shared ones). The default computes none.
    virtual void computeFigures(db::Recordset& /*rows*/) {}

    // The print error: with no printer installed it shows the printer message
    // and sets showError to false; with a printer it does nothing.
    void DataReport_Error(bool& showError);
    static QString printerProblemText();

protected:
    // Binds a copy of the rows: a running row number ROW_NO (1, 2, ...), then
    // each of the columns as the text printed(column, value) gives (the
    // report layer prints texts as they stand). The copy lives with the report.
    void bindPrinted(db::Recordset& rows, const QStringList& columns,
                     const std::function<QString(const QString& column, const Variant& value)>& printed);
    // An empty row set of ROW_NO (long) and the columns as text, for printed
    // rows a report fills itself.
    static db::RecordsetPtr printedRowSet(const QStringList& columns);

    report::Report m_layout;
    db::RecordsetPtr m_printedRows;
};

}  // namespace pd
