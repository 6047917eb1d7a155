#pragma once
// The error log report "Edit Check Report": the errors and warnings of a check,
// two lines per finding, under a header naming the form, the LEA, the fiscal
// year and the period. Both roads of the edit check show it: the validation
// road over the server's error rows, the engine road over Error_LOG joined with
// the cell map. Fields bind by column name without regard to case, so either
// row set fits.

#include "foundation/clsGlobalParam.h"
#include "platform/report/Report.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace pd {

class VbError;

namespace db {
class Recordset;
}

class rptErrorLog {
public:
    rptErrorLog();

    // The context whose fields the header shows; set before Init.
    clsGlobalParam GParam;

    // The rows to list (not owned).
    void setDataSource(db::Recordset* rows) { m_report.setDataSource(rows); }
    db::Recordset* dataSource() const { return m_report.dataSource(); }

    // Sets the header and footer texts, the visible detail fields and the
    // preview window's size from GParam. Called once, after the data source and
    // GParam are set.
    void Init();

    // The print error of the report: with no printer installed it shows the
    // printer message and sets showError to false. With a printer it does
    // nothing.
    void DataReport_Error(int jobType, int cookie, const VbError* error, bool& showError);
    static QString printerProblemText();

    // Shows the report modally as a print preview on the printer (printing is
    // done from there). When a preview hook is installed it is called instead;
    // in a headless run without a hook nothing is shown.
    void Show(QPrinter& printer, QWidget* parent = nullptr);
    // Tests (and batch runs) see the report here instead of a preview window;
    // an empty hook restores the preview.
    static void setPreviewHook(std::function<void(rptErrorLog&)> hook);

    // The layout, for rendering and for reading captions and visibility.
    report::Report& layout() { return m_report; }
    report::Control* control(const QString& name) { return m_report.findControl(name); }
    int renderToPdf(const QString& path) { return m_report.renderToPdf(path); }

private:
    void build();
    report::Report m_report;
};

}  // namespace pd
