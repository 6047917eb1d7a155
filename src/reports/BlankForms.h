#pragma once
// The blank forms run: every chosen form printed as an empty layout once for
// every chosen LEA (LEA by LEA), headed with the LEA, or once with an empty
// heading when no LEA is chosen. The blank row is built in memory with the
// form table's column names (keys and heading values, nothing stored), so no
// form table is written to print a blank form. Layouts come from the report
// catalog; a layout not registered yet is logged and skipped.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/ReportRun.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pd {
class FormReport;
}

namespace pd::reports {

// A row of the main window's LEA list, as the run reads it.
struct BlankLea {
    QString selected;           // "Yes" / "No"
    Variant districtId, schoolId, countyId;
    QString countyName, districtName, districtType, selpaRegion;
    Variant selpaLocation;      // only the SELPA list has it (Empty otherwise)
};

// A row of the forms list.
struct BlankForm {
    QString selected;
    QString formName, displayName, title1;
};

// The column list of the blank row: one item per column of the form table, in
// the table's order, the key columns with the LEA's values and every other
// column Null ("2002 as FISCAL_YEAR,Null as LINE_A1"). Empty when the table
// has no columns (no such table).
QString blankColumnList(db::Connection& conn, const QString& formName, const BlankLea& lea,
                        const clsGlobalParam& session);

// The blank row set: the form table's columns with the blank values, then the
// LEA's open directory row (the directory's keys also as ovm_leas.county_id,
// ovm_leas.school_district_id and ovm_leas.school_id), and the display
// columns some layouts bind. No row when the LEA has no open directory row in
// the main window's county.
db::RecordsetPtr blankRows(db::Connection& conn, const QString& formName, const BlankLea& lea,
                           const clsGlobalParam& session, const clsGlobalParam& mainCtx);

// The layout name chosen first (empty: the catalog's layout of the form).
QString firstBlankLayout(const QString& formName, const BlankLea& lea, bool noLea);
// The final layout of the special sequence, or empty for the ordinary one.
QString specialBlankLayout(const QString& formName);

// The class size penalty form as an empty grid.
std::unique_ptr<FormReport> makeClassSizeBlankLayout();
void registerBlankLayouts();

struct BlankHeading {
    bool noLea = false;
    QString fiscalYearText, periodText;   // the main window's
};
// Heading A (every layout) and heading B (the ordinary sequence only).
void writeHeadingA(FormReport& rpt, const BlankForm& form, db::Recordset& rows, const BlankHeading& h);
void writeHeadingB(FormReport& rpt, db::Recordset& rows, const BlankHeading& h);

class BlankRun {
public:
    BlankRun(ReportContext rc, db::Connection& conn);
    bool noLea = false;
    // Why the LEA may not hold the form (its catalog name), "" when it may:
    // such a pair prints no blank form and the log names it. Unset: none.
    std::function<QString(const BlankLea&, const QString& formName)> notHeld;
    // The whole run over the rows of the two lists. Returns the status text;
    // empty when the run was refused (its messages have been shown).
    QString run(const std::vector<BlankLea>& leas, const std::vector<BlankForm>& forms,
                const QDateTime& started = QDateTime::currentDateTime());
    // The layouts printed, in order, and the failures logged.
    const QStringList& printed() const { return m_printed; }
    const QStringList& failures() const { return m_failures; }

private:
    bool printForm(const BlankLea& lea, const BlankForm& form);
    ReportContext m_rc;
    db::Connection& m_conn;
    QStringList m_printed, m_failures;
    QString m_leaLabel;
};

}  // namespace pd::reports
