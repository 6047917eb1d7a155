// The main window's certification, export and exchange commands: the
// certified export (questions window, then the export of the exchange
// library), the ASCII export, the certification letters and the import
// windows. The work itself is done by the exchange library; the commands
// collect the selection, keep the window disabled while it runs, and show
// what it reports.

#include "main_window/frmMain.h"

#include "exchange/AsciiExport.h"
#include "exchange/CertificationLetters.h"
#include "exchange/CertifiedExport.h"
#include "exchange/CertifiedFilePassword.h"
#include "exchange/frmQuestions.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/WaitMessage.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "main_window/RecordsetModel.h"
#include "main_window/ToolWindowRegistry.h"
#include "platform/report/Report.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/InputBlock.h"
#include "printing/ReportOutput.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <optional>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmMain");

// Holds the replacement for the printer as a function-local static, built on first use. It is
// returned by reference so that setLetterOutput can assign it and printLetter can test it. While
// it is empty, letters go to the printer.
std::function<void(report::Report&)>& letterOutput() {
    static std::function<void(report::Report&)> out;
    return out;
}

// Turns the grid's text array into the exchange library's list. The array is read as at(column,
// row), so each LEA is one row of nine columns and their order must match the field order of the
// list's element. An empty result gives an empty list, which the callers test.
exchange::LeaList leaList(const frmMain::TextArray& a) {
    exchange::LeaList out;
    if (a.isEmptyResult()) return out;
    for (int r = 0; r < a.rows(); ++r)
        out.push_back({a.at(0, r), a.at(1, r), a.at(2, r), a.at(3, r), a.at(4, r), a.at(5, r), a.at(6, r), a.at(7, r),
                       a.at(8, r)});
    return out;
}

// Works as leaList does, with five columns for each program. The column order again has to match
// the element's fields, since they are filled by position.
exchange::ProgramList programList(const frmMain::TextArray& a) {
    exchange::ProgramList out;
    if (a.isEmptyResult()) return out;
    for (int r = 0; r < a.rows(); ++r) out.push_back({a.at(0, r), a.at(1, r), a.at(2, r), a.at(3, r), a.at(4, r)});
    return out;
}

// That an export of one program was asked with several ticked: each ticked
// program by its name and number, and which of them the forms list of the
// LEA with the focus does not show (a tick made in another LEA's list).
QString onlyOneProgramText(const exchange::ProgramList& programs, const RecordsetModel* shownList) {
    // Each program becomes one phrase, and the phrases are joined with semicolons. With forms 1
    // and 2 ticked and only form 1 in the list, the text reads "A (form 1); B (form 2), which the
    // list of the LEA with the focus does not show".
    QStringList named;
    for (const exchange::ExportProgram& p : programs) {
        bool shown = false;
        // Stops at the first match. Without a model the loop does not run at all, so each program
        // is then named as not shown. Both numbers are trimmed because padding would otherwise
        // make equal form numbers differ.
        for (int r = 0; shownList && r < shownList->rowCount() && !shown; ++r)
            shown = shownList->text(r, QStringLiteral("FORM_NO")).trimmed() == p.formNo.trimmed();
        named << p.displayName.trimmed() + QStringLiteral(" (form ") + p.formNo.trimmed() + QLatin1Char(')') +
                     (shown ? QString() : QStringLiteral(", which the list of the LEA with the focus does not show"));
    }
    return QStringLiteral("Only one program can be selected for export. Ticked: ") + named.join(QStringLiteral("; ")) +
           QStringLiteral(". Try again");
}

// Handed to the letter runs as the place where each finished letter goes. A replacement output
// takes the letter as it is, and neither the printer nor the letter's orientation is touched.
// Otherwise the letter is printed in portrait on the program's shared printer, which then gets its
// earlier orientation back.
void printLetter(report::Report& letter) {
    if (const auto& out = letterOutput()) {
        out(letter);
        return;
    }
    QPrinter& printer = report::programPrinter();
    // Orientation is passed on as a number, 2 for landscape and 1 for portrait. A printer standing
    // at landscape is therefore set to 1 for the letter and back to 2 afterwards.
    const int before = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    SetPrinterOrientation(&printer, 1);
    letter.orientation = QPageLayout::Portrait;
    const int pages = letter.render(printer);
    SetPrinterOrientation(&printer, before);
    // Tested only after the orientation is put back, so a letter that gave no pages still leaves
    // the shared printer as it was found. The exception ends the run that asked for the letter
    // unless that run handles it.
    if (pages <= 0) throw std::runtime_error("the letter could not be sent to the printer");
}

}  // namespace

// Passing an empty function sends the letters to the printer again.
void frmMain::setLetterOutput(std::function<void(report::Report&)> output) { letterOutput() = std::move(output); }

// Pairs menu item names with their handlers. The spelling counts, including the lower-case
// "mnunew_BlankCert", which its own handler uses again to look the item up.
void frmMain::connectExportItems() {
    static const std::pair<const char*, void (frmMain::*)()> items[] = {
        {"mnu_Export_Selected", &frmMain::mnu_Export_Selected_Click},
        {"mnu_ALL_Export", &frmMain::mnu_ALL_Export_Click},
        {"mnuNew_ExportASCII", &frmMain::mnuNew_ExportASCII_Click},
        {"mnuNew_Certification", &frmMain::mnuNew_Certification_Click},
        {"mnu_Coe_Certification", &frmMain::mnu_Coe_Certification_Click},
        {"mnunew_BlankCert", &frmMain::mnunew_BlankCert_Click},
        {"mnuNew_ImportASCII", &frmMain::mnuNew_ImportASCII_Click},
        {"mnuNew_ImportCertified", &frmMain::mnuNew_ImportCertified_Click},
    };
    connectHandlers(items);
}

// Gives -1 when there is no grid or no current row, a value that restoreLeaRow ignores, so callers
// can pass the result back without testing it.
int frmMain::rememberLeaRow() const { return dgLEA && dgLEA->currentIndex().isValid() ? dgLEA->currentIndex().row() : -1; }

// The row is a position in the grid, not an LEA. If a refresh left fewer rows, for example 5 rows
// when row 7 was remembered, the selection is left alone.
void frmMain::restoreLeaRow(int row) {
    if (!dgLEA || row < 0 || !dgLEA->model() || row >= dgLEA->model()->rowCount()) return;
    dgLEA->selectRow(row);
}

frmMain::TextArray frmMain::GetExportSelected() {
    // The count is the only sign of whether rows were ticked. With two rows ticked it moves from 0
    // to 2 and the array is returned. With none ticked it stays at 0, and the LEA that GetSelected
    // fell back to is dropped for a new nine-column array. ExportCertified sets the count to zero
    // first, so any tick shows as a change.
    const std::int16_t before = mintLEACount;
    TextArray ticked = GetSelected();
    // GetSelected falls back to the LEA with the focus when nothing is ticked;
    // the export's list holds the ticked rows only.
    if (mintLEACount == before) return TextArray(9);
    return ticked;
}

// Returns true when the command must stop, and the user has been told by then. The callers put it
// on the left of an "or", so the questions window does not open after a refusal.
bool frmMain::refusedForReadOnlyDatabase() {
    // The answers and the export are written to the working database: one
    // that cannot be written is said before the questions are asked.
    if (!gAdoUtil().Conn().isReadOnly()) return false;
    ui::msgBox(exchange::readOnlyExportText(), ui::mb::Critical | ui::mb::OKOnly);
    return true;
}

// Two sources feed the window: year and period come from the program-wide gParam(), the names from
// this window's own GParam. The school name is filled in for user group 4 only and is empty for
// the others. False means that the export must not start.
bool frmMain::askCertificationQuestions() {
    exchange::frmQuestions w(gAdoUtil().Conn(), this);
    w.CtyId = m_logonScope.CountyID;
    w.distid = m_logonScope.DistrictID;
    w.SchId = m_logonScope.SchoolId;
    w.YearId = gParam().ReportYear;
    w.PeriodId = gParam().ReportPeriod;
    w.SchDistName = GParam.DistrictName;
    w.SchName = gParam().UserGroup == 4 ? GParam.EditSchoolName : QString();
    return w.showModal();
}

// Builds the request, runs the export, refreshes both grids and then reports the outcome. With
// bSelected the lists hold the ticked LEAs and the selected programs, otherwise all of them. The
// callers have already checked the database and asked the questions.
void frmMain::ExportCertified(bool bSelected, bool bCorrections) {
    guarded(kSource, QStringLiteral("ExportCertified"), [&] {
        mintLEACount = 0;
        mintProgramCount = 0;
        exchange::CertifiedExportRequest r;
        r.bSelected = bSelected;
        r.bCorrections = bCorrections;
        r.session = gParam();
        r.logon = {m_logonScope.CountyID, m_logonScope.DistrictID, m_logonScope.SchoolId};
        r.programFolder = gParam().BasePath;
        r.exportTime = clockTime();
        r.password = exchange::certifiedFilePassword(r.programFolder);
        // A busy or full working database as the export is recorded: asked
        // over the sealed file, which waits for the answer.
        r.retryRecord = [](const std::exception& failure) {
            // The wait text is emptied before the question and put back only when the user wants
            // another try. Returning false tells the export to give up recording.
            ShowWaitMsg(QString());
            const bool again = askRetryAfter(failure);
            if (again) ShowWaitMsg(QStringLiteral("Exporting Certified Data..."));
            return again;
        };
        // Settled before the wait text and the input block go up, so this return has neither of
        // them to take down.
        if (r.password.isEmpty()) {
            ui::msgBox(exchange::missingPasswordText(), ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        ShowWaitMsg(QStringLiteral("Exporting Certified Data..."));
        // Kept in an optional so that the block can be lifted early with reset(). On an exception
        // the destructor lifts it instead.
        std::optional<ui::InputBlock> busy(std::in_place, this);
        r.leas = leaList(bSelected ? GetExportSelected() : GetSelectedALL());
        r.programs = programList(bSelected ? GetSelectedProgram() : GetSelectedProgramALL());
        r.notHeld = notHeldRule(gAdoUtil().Conn(), gParam().ReportYear);
        exchange::CertifiedExportResult result = exchange::runCertifiedExport(r, gAdoUtil().Conn());
        // The flag spans the refresh only, and the wait text is emptied by the call that follows
        // it.
        KeepWaitWindow = true;
        RefreshTopandBottomGrid(true);
        KeepWaitWindow = false;
        ShowWaitMsg(QString());
        // Input has to work again before a message box or the status window opens, because the
        // user must be able to answer it.
        busy.reset();
        using Outcome = exchange::CertifiedExportResult::Outcome;
        switch (result.outcome) {
        case Outcome::RefusedCorrected:
            ui::msgBox(result.message, ui::mb::Information | ui::mb::OKOnly);
            break;
        case Outcome::Failed:
            ui::msgBox(result.message, ui::mb::Critical | ui::mb::OKOnly);
            break;
        case Outcome::Cancelled:   // the user's answer: nothing more to say
            break;
        // An export that wrote nothing is not treated as a failure. Its log is shown in the same
        // way as that of a full export.
        case Outcome::NothingExported:
        case Outcome::Exported:
            TransferStatus(result.log);
            break;
        }
    });
    // Repeated outside the guarded block because a failure inside it can leave the wait text
    // standing.
    ShowWaitMsg(QString());
}

// What both certified export commands do when the export has returned: the
// window enabled, the forms grid and its selection buttons disabled, the LEA
// grid back on its row. A cancelled questions window changes nothing.
void frmMain::afterExport(bool ran, int row) {
    setEnabled(true);
    if (ran) {
        if (dgForms) dgForms->setEnabled(false);
        cmdSelection(0)->setEnabled(false);
        cmdSelection(1)->setEnabled(false);
    }
    activateWindow();
    restoreLeaRow(row);
    // ExportCertified sets this flag around its refresh. An exception there skips the line that
    // clears it, so it is cleared once more here.
    KeepWaitWindow = false;
}

// The checks run from cheapest to most demanding: selection, writable database, questions. Only
// when all three pass does the export begin.
void frmMain::mnu_Export_Selected_Click() {
    const int row = rememberLeaRow();
    bool ran = false;
    guarded(kSource, QStringLiteral("mnu_Export_Selected"), [&] {
        if (!CheckSelection(true, true)) {
            restoreLeaRow(row);
            return;
        }
        if (refusedForReadOnlyDatabase() || !askCertificationQuestions()) {
            restoreLeaRow(row);
            return;
        }
        // Set before the export is called, so an export that fails still counts as run and
        // afterExport disables the forms grid.
        ran = true;
        // Both positions are taken before the export because it refreshes the two grids. A missing
        // recordset is stored as -1.
        mintSavedFormPosition = rsForm ? static_cast<std::int16_t>(rsForm->absolutePosition()) : -1;
        mintSavedLEAPosition = rsDist ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
        ExportCertified(true, leaCorrectionsMode());
    });
    afterExport(ran, row);
}

void frmMain::mnu_ALL_Export_Click() {
    const int row = rememberLeaRow();
    bool ran = false;
    guarded(kSource, QStringLiteral("mnu_ALL_Export_Click"), [&] {
        // No selection is checked because this command takes all LEAs and programs. The row is put
        // back by afterExport on this path too.
        if (refusedForReadOnlyDatabase() || !askCertificationQuestions()) return;
        ran = true;
        mintSavedFormPosition = rsForm ? static_cast<std::int16_t>(rsForm->absolutePosition()) : -1;
        mintSavedLEAPosition = rsDist ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
        ExportCertified(false, leaCorrectionsMode());
    });
    afterExport(ran, row);
}

// Writes one program for one or more LEAs to a text file. It reads the LEAs through GetSelected
// itself, so with nothing ticked the LEA with the focus is exported, unlike in the certified
// export.
void frmMain::mnuNew_ExportASCII_Click() {
    const QDateTime started = clockTime();   // the log's one time
    const QString clock = started.toString(QStringLiteral("HH:mm:ss"));
    const int row = rememberLeaRow();
    bool restore = false;
    guarded(kSource, QStringLiteral("mnuNew_ExportASCII_Click"), [&] {
        if (!CheckSelection(true, true)) {
            restoreLeaRow(row);
            return;
        }
        mintSavedFormPosition = rsForm ? static_cast<std::int16_t>(rsForm->absolutePosition()) : -1;
        mintSavedLEAPosition = rsDist ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
        mintLEACount = 0;
        mintProgramCount = 0;
        // Positions count from 1, so anything lower means that no LEA is current. The null test
        // must come first.
        if (!rsDist || rsDist->absolutePosition() < 1) {
            ui::msgBox(QStringLiteral("Operation not valid. Cannot continue"), ui::mb::Critical | ui::mb::OKOnly);
            activateWindow();
            return;
        }
        std::optional<ui::InputBlock> busy(std::in_place, this);
        // From here on the forms grid and its buttons end up disabled, even if the user then
        // cancels the file dialog. The earlier returns leave them as they were.
        restore = true;
        const exchange::LeaList leas = leaList(GetSelected());
        if (leas.empty()) {
            ui::msgBox(QStringLiteral("Select one or more LEA(s) and try again"), ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        const exchange::ProgramList programs = programList(GetSelectedProgram());
        // Zero and several programs are both refused, with different texts: none ticked asks for a
        // selection, while three ticked are listed by name and form number.
        if (programs.size() != 1) {
            ui::msgBox(programs.empty() ? QStringLiteral("Select a program and try again")
                                        : onlyOneProgramText(programs, formsModel()),
                       ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        // The Export folder and the name made from the program are suggestions; the path that
        // comes back from the dialog is the one used.
        const QString exportFolder = QDir(gParam().BasePath).filePath(QStringLiteral("Export"));
        const QString path = ui::getSaveFileName(
            QStringLiteral("Export ASCII File"), QStringLiteral("Text (*.txt)"),
            QDir(exportFolder).filePath(exchange::asciiSuggestedName(programs.front().displayName)), this);
        // An empty path means that the dialog was cancelled. The input block is lifted as the
        // optional goes out of scope.
        if (path.isEmpty()) return;
        exchange::AsciiExportRequest r;
        r.program = programs.front();
        r.leas = leas;
        r.notHeld = notHeldRule(gAdoUtil().Conn(), gParam().ReportYear);
        r.reportYear = gParam().ReportYear;
        r.reportPeriod = gParam().ReportPeriod;
        r.path = path;
        exchange::AsciiExportResult result;
        {
            // The inner braces end the hourglass before a failure message can open.
            ui::HourglassGuard hourglass;
            result = exchange::writeAsciiFormFile(r, gAdoUtil().Conn());
        }
        if (!result.completed) {
            ui::msgBox(result.message, ui::mb::Critical | ui::mb::OKOnly);
            return;
        }
        const QString log = exchange::asciiExportLog(result, r.program.displayName, QDir::toNativeSeparators(path),
                                                     started, clock);
        // When no record was exported, the file at the chosen path is removed. The log has been
        // composed by then and is still shown.
        if (!result.recordsExported) QFile::remove(path);
        busy.reset();
        TransferStatus(log);
    });
    ShowWaitMsg(QString());
    applyLeaLayout();   // the CORRECTED column shows in a corrections period only
    setEnabled(true);
    if (restore) {
        if (dgForms) dgForms->setEnabled(false);
        cmdSelection(0)->setEnabled(false);
        cmdSelection(1)->setEnabled(false);
    }
    restoreLeaRow(row);
    activateWindow();
}

namespace {

// Starts from the program-wide session and replaces the county's ID and name with those of this
// window, so the letters carry the window's county. The version text is worked out only if
// gVersionText is empty.
exchange::LetterContext letterContext(const frmMain& w, bool correctionMode) {
    exchange::LetterContext ctx;
    ctx.session = gParam();
    ctx.session.CountyID = w.GParam.CountyID;
    ctx.session.CountyName = w.GParam.CountyName;
    ctx.session.FiscalYearText = gParam().FiscalYearText;
    ctx.session.PeriodText = gParam().PeriodText;
    ctx.correctionMode = correctionMode;
    ctx.modeText = ModeTitle;
    ctx.versionText = gVersionText.isEmpty() ? versionText() : gVersionText;
    return ctx;
}

// True means that there is no usable printer and the user has been told. The callers test it
// before they block input or show a wait text, so they can simply leave.
bool noPrinter() {
    if (printing::printerUsable()) return false;
    showNoPrinterMessage();
    return true;
}

}  // namespace

// Prints letters for the chosen LEAs and programs. Both counts are set to zero first, because the
// selection calls further down work with them.
void frmMain::mnuNew_Certification_Click() {
    const int row = rememberLeaRow();
    mintLEACount = 0;
    mintProgramCount = 0;
    if (noPrinter()) {
        activateWindow();
        return;
    }
    guarded(kSource, QStringLiteral("mnuNew_Certification_Click"), [&] {
        if (!CheckSelection(true, true)) {
            restoreLeaRow(row);
            return;
        }
        if (!rsDist || rsDist->absolutePosition() < 1) {
            ui::msgBox(QStringLiteral("Operation not valid. Cannot continue"), ui::mb::Critical | ui::mb::OKOnly);
            return;
        }
        const QString start = exchange::letterStartTime(QDateTime::currentDateTime());
        ShowWaitMsg(QStringLiteral("Printing Certificate..."));
        std::optional<ui::InputBlock> busy(std::in_place, this);
        const exchange::LeaList leas = leaList(GetSelected());
        const exchange::ProgramList programs = programList(GetSelectedProgram());
        // Ends without a message if either list is empty. The wait text is already up at this
        // point and is removed by the call after the guarded block.
        if (leas.empty() || programs.empty()) return;
        QString log;
        {
            // Lives for one run of letters: end() takes what the run returns and gives the log.
            // The braces close it before the wait text goes and the status is shown.
            report::PrintCommandRun run;
            log = run.end(exchange::runCertificationLetters(gAdoUtil().Conn(), letterContext(*this, leaCorrectionsMode()),
                                                            leas, programs, start, printLetter,
                                                            notHeldRule(gAdoUtil().Conn(), gParam().ReportYear)));
        }
        ShowWaitMsg(QString());
        busy.reset();
        TransferStatus(log);
    });
    ShowWaitMsg(QString());
    setEnabled(true);
    restoreLeaRow(row);
    activateWindow();
}

// Works from the selected programs alone: no LEA list is read or passed on, which is why only the
// program count is reset. An empty program list is handed to the run as it is.
void frmMain::mnu_Coe_Certification_Click() {
    if (noPrinter()) {
        activateWindow();
        return;
    }
    const int row = rememberLeaRow();
    guarded(kSource, QStringLiteral("mnu_Coe_Certification_Click"), [&] {
        if (!CheckSelection(false, true)) return;
        mintSavedFormPosition = rsForm ? static_cast<std::int16_t>(rsForm->absolutePosition()) : -1;
        mintSavedLEAPosition = rsDist ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
        std::optional<ui::InputBlock> busy(std::in_place, this);
        ShowWaitMsg(QStringLiteral("Printing COE Certification"));
        const QString start = exchange::letterStartTime(QDateTime::currentDateTime());
        // The input block and the wait text are already up here. On this return the optional lifts
        // the block, and the wait text is emptied after the guarded block.
        if (!rsDist || rsDist->absolutePosition() < 1) {
            ui::msgBox(QStringLiteral("Operation not valid. Cannot continue"), ui::mb::Critical | ui::mb::OKOnly);
            return;
        }
        mintProgramCount = 0;
        const exchange::ProgramList programs = programList(GetSelectedProgram());
        QString log;
        {
            report::PrintCommandRun run;
            log = run.end(exchange::runCoeCertification(gAdoUtil().Conn(), letterContext(*this, leaCorrectionsMode()),
                                                        programs, start, printLetter));
        }
        ShowWaitMsg(QString());
        busy.reset();
        TransferStatus(log);
    });
    ShowWaitMsg(QString());
    setEnabled(true);
    restoreLeaRow(row);
    activateWindow();
}

void frmMain::mnunew_BlankCert_Click() {
    // Must be reset before CheckSelection. The run below asks whether it is 1, and nothing in this
    // body sets it to that, so a 1 has to come from code called in between.
    mintBlankWithoutLEA = 0;
    const int row = rememberLeaRow();
    QAction* item = menuItem(QStringLiteral("mnunew_BlankCert"));
    // The item stays checked while the command runs. Both ways out, the missing printer and the
    // normal end, have to uncheck it.
    item->setChecked(true);
    if (noPrinter()) {
        item->setChecked(false);
        activateWindow();
        return;
    }
    guarded(kSource, QStringLiteral("mnunew_BlankCert_Click"), [&] {
        if (!CheckSelection(true, true)) {
            restoreLeaRow(row);
            return;
        }
        mintLEACount = 0;
        const exchange::LeaList leas = leaList(GetSelected());
        const exchange::ProgramList programs = programList(GetSelectedProgram());
        std::optional<ui::InputBlock> busy(std::in_place, this);
        ShowWaitMsg(QStringLiteral("Printing Blank Certification"));
        const QString start = exchange::letterStartTime(QDateTime::currentDateTime());
        QString log;
        {
            report::PrintCommandRun run;
            // Neither list is tested for being empty here. They go to the run together with the
            // flag that says whether the blank is wanted without an LEA.
            log = run.end(exchange::runBlankCertification(gAdoUtil().Conn(), letterContext(*this, leaCorrectionsMode()),
                                                          leas, programs, mintBlankWithoutLEA == 1, start, printLetter,
                                                          notHeldRule(gAdoUtil().Conn(), gParam().ReportYear)));
        }
        ShowWaitMsg(QString());
        busy.reset();
        TransferStatus(log);
    });
    ShowWaitMsg(QString());
    setEnabled(true);
    activateWindow();
    item->setChecked(false);
    restoreLeaRow(row);
}

void frmMain::mnuNew_ImportASCII_Click() {
    guarded(kSource, QStringLiteral("mnuNew_ImportASCII_Click"), [&] {
        // The program-wide county and this window's county must be the same. With 10 in one and 12
        // in the other, the import window is not even created.
        if (gParam().CountyID != GParam.CountyID) {
            ui::msgBox(QStringLiteral("Keep your Highlighted County to Logon County and try again."),
                       ui::mb::Critical | ui::mb::OKOnly);
            return;
        }
        std::unique_ptr<ToolWindow> w = createToolWindowOrSay(toolwin::ImportAscii);
        if (!w) return;
        showImportWindow(std::move(w));
    });
    // Outside the guarded block on purpose: showImportWindow disables the main window during its
    // refresh, and an exception there would skip its own line that enables it.
    setEnabled(true);
}

// Takes over the window, shows it until it is closed, then refreshes both grids. Whether the forms
// grid and the two selection buttons were usable is read beforehand and put back at the end, so an
// import does not change it.
void frmMain::showImportWindow(std::unique_ptr<ToolWindow> w) {
    const int row = rememberLeaRow();
    const bool formsUsable = dgForms && dgForms->isEnabled();
    const bool selectAll = cmdSelection(0)->isEnabled();
    const bool deselectAll = cmdSelection(1)->isEnabled();
    mintSavedFormPosition = rsForm ? static_cast<std::int16_t>(rsForm->absolutePosition()) : -1;
    mintSavedLEAPosition = rsDist ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
    w->showModal();
    // The import window is destroyed before the grids are read again, so it no longer exists
    // during the refresh.
    w.reset();
    setEnabled(false);
    RefreshTopandBottomGrid(false);
    setEnabled(true);
    // Has to follow the refresh, which may leave the grid with other rows or another selection.
    restoreLeaRow(row);
    if (dgForms) dgForms->setEnabled(formsUsable);
    cmdSelection(0)->setEnabled(selectAll);
    cmdSelection(1)->setEnabled(deselectAll);
    activateWindow();
}

void frmMain::mnuNew_ImportCertified_Click() {
    guarded(kSource, QStringLiteral("mnuNew_ImportCertified_Click"), [&] {
        std::unique_ptr<ToolWindow> w = createToolWindowOrSay(toolwin::Import);
        if (!w) return;
        // The window's own parameters are handed over before it is shown. Unlike the ASCII import,
        // this command does not compare the counties.
        w->setGlobeParam(GParam);
        showImportWindow(std::move(w));
    });
    setEnabled(true);
}

}  // namespace pd
