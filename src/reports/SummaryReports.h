#pragma once
// The summary run of the main window: for every chosen program one summary of
// its rows across the county (or the logon's district or school), printed
// landscape without a dialog on the summary layouts, and one entry per program
// in the run's log. Each program's case is a declaration: the rows it reads
// (source, scope by logon group, grouping), the layouts of its passes, the
// entry's TAB counts, and the captions it sets beyond the common ones.

#include "platform/db/Connection.h"
#include "reports/ReportRun.h"
#include "reports/SummaryLayout.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pd::reports {

// One program handed to the summary procedure.
struct SummaryProgram {
    QString name;       // the catalog's FORM_NAME
    QString title;      // FORM_TITLE1
    QString display;    // FORM_DISPLAY_NAME
};

// The rows of one pass: a statement with bound values. Empty sql: the logon
// has no scope for this summary.
struct SummaryRows {
    QString sql;
    db::Params params;
};

struct SummaryCase {
    QString name;                 // the program name the dispatch compares
    bool anyCase = false;         // compared upper-cased; otherwise with exact case
    int tabsNoRecords = 5, tabsPrinted = 5;
    // The layouts of the passes, in print order, each with the source it reads.
    struct Pass {
        QString layout;
        QString source;
    };
    std::vector<Pass> passes;
    std::function<SummaryRows(const ReportContext&, const QString& source)> rows;
    // Captions and sections the case sets beyond the common ones, after the
    // rows are bound (the rows stand on their first row).
    std::function<void(FormReport&, db::Recordset&, const ReportContext&)> captions;
    bool reportCaption = false;   // the window caption of display, year, period, county, district
    bool taxChoice = false;       // asks the county office or district choice first
};

// The cases in dispatch order, and the one a program name selects (null: none).
const std::vector<SummaryCase>& summaryCases();
const SummaryCase* summaryCaseFor(const QString& programName);

// Every summary layout by name (registered with the report catalog on first use).
const std::vector<SummaryLayoutDecl>& summaryLayouts();
void registerSummaryLayouts();

// The form numbers that have a summary.
bool formHasSummary(int formNo);
// The not-applicable entry of a program without a summary.
QString notApplicableEntry(int formNo, const QString& display);

// One summary run.
class SummaryRun {
public:
    SummaryRun(ReportContext rc, db::Connection& conn);

    // The print choice of the property tax summary: shows the dialog, which
    // sets gTaxSummaryType (999 none, 0 county office, 1 districts; it stays
    // at 999 when the dialog is cancelled).
    std::function<void()> askTaxChoice;

    // Prints the summary of one program and appends its entry to the log.
    void printProgram(const SummaryProgram& p);
    // The whole run over the chosen form numbers, in order: the catalog row of
    // each, its summary or its not-applicable entry. Returns the final text.
    QString run(const QStringList& formNos, const QDateTime& started = QDateTime::currentDateTime());

    const QString& log() const { return m_log; }
    int printedLayouts() const { return m_printed; }
    // The layouts printed, in order.
    const QStringList& printedNames() const { return m_names; }

private:
    void entry(const QString& display, int tabs, const QString& message);
    void setCommonCaptions(FormReport& rpt, const SummaryProgram& p);
    ReportContext m_rc;
    db::Connection& m_conn;
    QString m_log;
    int m_printed = 0;
    QStringList m_names;
};

}  // namespace pd::reports
