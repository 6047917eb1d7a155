// The report commands of File > Print: the report loop ("&Reports"), the blank
// forms ("&Blank Reports"), the summaries ("&Summary"), the forms status
// report ("&Status ") and the certification exception report. The runs
// themselves live in src/reports; the window gives them its lists, its context
// and its menu states, and shows their logs in the status text window.

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/WaitMessage.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "forms/small_schools/PrintChoiceDialogs.h"
#include "main_window/frmMain.h"
#include "platform/report/Report.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"
#include "reports/BlankForms.h"
#include "reports/ReportLoop.h"
#include "reports/StatusReports.h"
#include "reports/SummaryReports.h"

#include <QAction>
#include <QTableView>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmMain");

Variant cell(db::Recordset& rs, const char* name) {
    const QString n = QLatin1String(name);
    return rs.hasField(n) ? rs.value(n) : Variant();
}
// Why the LEA of the ids may not hold the form, by the rule of the exports.
QString notHeldBy(const exchange::PairNotHeld& held, const QString& county, const QString& district,
                  const QString& school, const QString& formName) {
    exchange::ExportLea l;
    l.countyId = county;
    l.districtId = district;
    l.schoolId = school;
    exchange::ExportProgram p;
    p.formName = formName;
    return held(l, p);
}
void toFirstRow(db::Recordset& rs) {
    if (rs.recordCount() > 0) rs.moveFirst();
}
QString cellText(db::Recordset& rs, const char* name) {
    const Variant v = cell(rs, name);
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

}  // namespace

void frmMain::connectReportItems() {
    static const std::pair<const char*, void (frmMain::*)()> items[] = {
        {"mnuNew_Reports", &frmMain::mnuNew_Reports_Click},
        {"mnuNew_BlankReports", &frmMain::mnuNew_BlankReports_Click},
        {"mnuNew_SummaryPrint", &frmMain::mnuNew_SummaryPrint_Click},
        {"mnuStatus", &frmMain::mnuStatus_Click},
        {"mnuPrintCertException", &frmMain::mnuPrintCertException_Click},
    };
    connectHandlers(items);
}

namespace {

reports::ReportContext contextOf(const frmMain& w) {
    reports::ReportContext rc;
    rc.session = gParam();
    rc.mainCtx = w.GParam;
    rc.corrections = w.menuItem(QStringLiteral("mnu_PY_P2"))->isChecked() ||
                     w.menuItem(QStringLiteral("mnu_PY_Annual"))->isChecked();
    rc.modeText = ModeTitle;
    return rc;
}

}  // namespace

// Runs the body as one print run (a PDF file chosen in the printer setup gets
// every job of it) while the window takes no input, reports a failure with the
// procedure's name, shows the status text the body returns once the run has
// ended, and puts the wait message and the LEA grid's row back. The window is
// not disabled: the boxes, dialogs and previews the body shows are windows of
// their own and stay usable.
void frmMain::printCommand(const QString& procedure, const std::function<QString()>& body) {
    const int row = dgLEA && dgLEA->currentIndex().isValid() ? dgLEA->currentIndex().row() : -1;
    QString status;
    {
        ui::InputBlock busy(this);
        report::PrintCommandRun run;
        guarded(kSource, procedure, [&] { status = body(); });
        status = run.end(status);   // its PDF file written, or its log says it was not
    }
    ShowWaitMsg(QString());
    if (!status.isEmpty()) TransferStatus(status);
    if (row >= 0 && dgLEA && dgLEA->model() && row < dgLEA->model()->rowCount()) dgLEA->selectRow(row);
    activateWindow();
}

void frmMain::mnuNew_Reports_Click() {
    if (!reports::printerReady()) return activateWindow();
    if (!CheckSelection(true, true)) return;
    mintSavedFormPosition = rsForm ? static_cast<std::int16_t>(rsForm->absolutePosition()) : -1;
    mintSavedLEAPosition = rsDist ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
    printCommand(QStringLiteral("mnuNew_Reports_Click"), [&]() -> QString {
        mintLEACount = 0;
        mintProgramCount = 0;
        if (!rsDist || rsDist->absolutePosition() == -1) {
            ui::msgBox(QStringLiteral("Operation not valid. Cannot continue"), ui::mb::Critical | ui::mb::OKOnly);
            return QString();
        }
        const TextArray leas = GetSelected();
        const TextArray programs = GetSelectedProgram();
        if (mintLEACount == 0 || mintProgramCount == 0) {
            ui::msgBox(mintLEACount == 0 ? QStringLiteral("Select one or more LEA(s) and try again")
                                         : QStringLiteral("Select one or more program(s) and try again"),
                       ui::mb::Information | ui::mb::OKOnly);
            return QString();
        }
        std::vector<reports::LoopLea> list;
        for (int r = 0; r < leas.rows(); ++r) list.push_back({leas(0, r), leas(1, r), leas(4, r), leas(6, r)});
        QStringList forms;
        for (int r = 0; r < programs.rows(); ++r) forms << programs(1, r);
        const clsGlobalParam windowCtx = GParam;
        reports::ReportLoop loop(contextOf(*this), gAdoUtil().Conn());
        loop.contextChanged = [this](const clsGlobalParam& c) { GParam = c; };
        loop.notHeld = [held = notHeldRule(gAdoUtil().Conn(), gParam().ReportYear)](const reports::LoopLea& lea,
                                                                                    const QString& formName) {
            return notHeldBy(held, lea.countyId, lea.districtId, lea.schoolId, formName);
        };
        const QString text = loop.run(list, forms);
        GParam = windowCtx;
        return text;
    });
}

void frmMain::mnuNew_BlankReports_Click() {
    QAction* item = menuItem(QStringLiteral("mnuNew_BlankReports"));
    mintBlankWithoutLEA = 0;
    mintSavedFormPosition = rsForm ? static_cast<std::int16_t>(rsForm->absolutePosition()) : -1;
    mintSavedLEAPosition = rsDist ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
    item->setChecked(true);
    struct Uncheck {
        QAction* item;
        ~Uncheck() { item->setChecked(false); }
    } uncheck{item};
    if (!reports::printerReady()) return activateWindow();
    if (!CheckSelection(true, true)) return;
    printCommand(QStringLiteral("mnuNew_BlankReports_Click"), [&]() -> QString {
        mintLEACount = 0;
        mintProgramCount = 0;
        GetSelected();
        GetSelectedProgram();
        if (mintLEACount == 0 || mintProgramCount == 0) return QString();
        std::vector<reports::BlankLea> leas;
        auto d = rsDist->clone();
        for (d->moveFirst(); !d->EOF(); d->moveNext()) {
            reports::BlankLea l;
            l.selected = cellText(*d, "SELECTED");
            l.districtId = cell(*d, "DISTRICT_ID");
            l.schoolId = cell(*d, "SCHOOL_ID");
            l.countyId = cell(*d, "COUNTY_ID");
            l.countyName = cellText(*d, "COUNTY_NAME");
            l.districtName = cellText(*d, "DISTRICT_NAME");
            l.districtType = cellText(*d, "DISTRICT_TYPE");
            l.selpaRegion = cellText(*d, "SELPA_REGION");
            l.selpaLocation = cell(*d, "SELPA_LOCATION");
            leas.push_back(l);
        }
        // The ticked programs, those the list of the LEA with the focus
        // leaves out included.
        std::vector<reports::BlankForm> forms;
        const std::unique_ptr<db::Recordset> f = openTickedPrograms();
        if (!f) return QString();
        for (toFirstRow(*f); !f->EOF(); f->moveNext())
            forms.push_back({cellText(*f, "SELECTED"), cellText(*f, "FORM_NAME"), cellText(*f, "FORM_DISPLAY_NAME"),
                             cellText(*f, "FORM_TITLE1")});
        reports::BlankRun run(contextOf(*this), gAdoUtil().Conn());
        run.noLea = mintBlankWithoutLEA == 1;
        run.notHeld = [held = notHeldRule(gAdoUtil().Conn(), gParam().ReportYear)](const reports::BlankLea& lea,
                                                                                   const QString& formName) {
            return notHeldBy(held, lea.countyId.toString(), lea.districtId.toString(), lea.schoolId.toString(), formName);
        };
        const QString text = run.run(leas, forms);
        mintBlankWithoutLEA = 0;
        return text;
    });
    mintBlankWithoutLEA = 0;
    SyncRS2SavedValues();
}

void frmMain::mnuNew_SummaryPrint_Click() {
    mintSavedFormPosition = rsForm ? static_cast<std::int16_t>(rsForm->absolutePosition()) : -1;
    mintSavedLEAPosition = rsDist ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
    if (!reports::printerReady()) return activateWindow();
    if (!CheckSelection(false, true)) return;
    if (!rsDist || rsDist->absolutePosition() == -1) {
        ui::msgBox(QStringLiteral("Operation not valid. Cannot continue"), ui::mb::Critical | ui::mb::OKOnly);
        return activateWindow();
    }
    const QDateTime started = QDateTime::currentDateTime();
    const TextArray programs = GetSelectedProgram();
    if (mintProgramCount == 0) {
        ui::msgBox(QStringLiteral("Select one or more program(s) and try again"), ui::mb::Information | ui::mb::OKOnly);
        return activateWindow();
    }
    printCommand(QStringLiteral("mnuNew_SummaryPrint_Click"), [&] {
        QStringList forms;
        for (int r = 0; r < programs.rows(); ++r) forms << programs(1, r);
        reports::SummaryRun run(contextOf(*this), gAdoUtil().Conn());
        run.askTaxChoice = [] { askTaxSummaryType(); };
        return run.run(forms, started);
    });
}

void frmMain::mnuStatus_Click() {
    if (!reports::printerReady()) return activateWindow();
    guarded(kSource, QStringLiteral("mnuStatus_Click"), [&] {
        reports::StatusOptions opt;
        opt.correctedP2 = menuItem(QStringLiteral("mnu_PY_P2"))->isChecked();
        opt.correctedAnnual = menuItem(QStringLiteral("mnu_PY_Annual"))->isChecked();
        reports::runStatusReport(contextOf(*this), opt, gAdoUtil().Conn());
    });
    ShowWaitMsg(QString());
    activateWindow();
}

// One preview, as Status: its Print is a print of its own, so that the file
// the printer setup chose is written when Print is pressed, not when the
// preview closes (a print run would keep the file open until its end).
void frmMain::mnuPrintCertException_Click() {
    if (!reports::printerReady()) return activateWindow();
    {
        ui::InputBlock busy(this);
        guarded(kSource, QStringLiteral("mnuPrintCertException_Click"),
                [&] { reports::runCertExceptionReport(contextOf(*this), gAdoUtil().Conn()); });
    }
    ShowWaitMsg(QString());
    activateWindow();
}

}  // namespace pd
