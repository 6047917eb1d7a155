/*
 * Connects the form windows to the calculation and the checks, and assembles the attendance window
 * from its four pages. The two callbacks are installed during static initialization, so they are
 * in place before a window is created in main. The window itself only declares its table and
 * pages, then starts FormWindow's loading.
 */
#include "forms/district_attendance/frmATT_SD.h"

#include "edit_check/ServerClient.h"
#include "forms/district_attendance/ctlATT_SD_1.h"
#include "forms/district_attendance/ctlATT_SD_2.h"
#include "forms/district_attendance/ctlATT_SD_3.h"
#include "forms/district_attendance/ctlATT_SD_4.h"
#include "foundation/clsGlobalParam.h"

namespace pd {

void installFormServerClient() {
    FormWindowServices& s = formWindowServices();
    s.calculate = [](const QString& table, db::Recordset& rows) { return CalculateTable(table, rows, nullptr); };
    s.validate = [](const QString& table, db::Recordset& rows, clsGlobalParam& ctx,
                    const srv::ParamCollection* params) -> std::function<void()> {
        ValidationOutcome outcome;
        ValidateForSave(table, rows, ctx, params, outcome);
        // An empty function tells the caller there is nothing to show. Otherwise the returned one
        // holds its own copy of the outcome, since the local is gone by the time it is called.
        if (outcome.isEmpty()) return {};
        return [outcome] { outcome.show(); };
    };
}

namespace {

// The constant exists only for the side effect of its initializer.
[[maybe_unused]] const bool kServerClientInstalled = [] {
    installFormServerClient();
    return true;
}();

}  // namespace

FormWindowDecl frmATT_SD::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("ATT_SD");
    d.moduleName = QStringLiteral("frmATT_SD");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {43, 44, 45, 97};
    return d;
}

frmATT_SD::frmATT_SD(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlATT_SD_11 = new ctlATT_SD_1(this);
    ctlATT_SD_22 = new ctlATT_SD_2(this);
    ctlATT_SD_33 = new ctlATT_SD_3(this);
    ctlATT_SD_44 = new ctlATT_SD_4(this);
    addPage(ctlATT_SD_11, QStringLiteral("Regular Elementary and High School ADA"));
    addPage(ctlATT_SD_22, QStringLiteral("ROC/P and Adult ADA"));
    addPage(ctlATT_SD_33, QStringLiteral("Supplemental Instruction"));
    addPage(ctlATT_SD_44, QStringLiteral("Other"));
    // Comes last, when all four pages have been added.
    Form_Load();
}

}  // namespace pd
