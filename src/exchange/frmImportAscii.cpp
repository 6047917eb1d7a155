/*
 * Imports one ASCII form file at a button click. cmdAction_Click drives the whole run: the chosen
 * path goes to checkAsciiFormFile, the accepted result to saveAsciiFormFile, and the returned
 * group log into the text shown at the end. Nothing is saved unless the check accepts the file.
 * Both passes report through the same callback to showProgress, which tells them apart by the
 * total. Local guard objects reset the pointer, the progress bar and the wait message on every way
 * out, exceptions included.
 */
#include "exchange/frmImportAscii.h"
#include "exchange/CertifiedImport.h"

#include "foundation/DatabaseBusy.h"
#include "foundation/ErrHandler.h"
#include "foundation/WaitMessage.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmMessageBox.h"
#include "foundation/frmStatus.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace pd {

frmImportAscii::frmImportAscii(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportAscii"));
    setWindowTitle(QStringLiteral("Importing ASCII Data"));
    mstrDelimiter = QStringLiteral(",");
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Import File"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    // The path comes from the file dialog alone; the import log later quotes this field, so it
    // must not be edited in between.
    txtFile->setReadOnly(true);
    txtFile->setMinimumWidth(420);
    cmdAction = new QPushButton(QStringLiteral("&Select File"), this);
    cmdAction->setObjectName(QStringLiteral("cmdAction"));
    cmdClose = new QPushButton(QStringLiteral("Clos&e"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    prgImport = new QProgressBar(this);
    prgImport->setObjectName(QStringLiteral("prgImport"));
    // Hidden until a usable file has been chosen, and hidden again when the click ends.
    prgImport->setVisible(false);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtFile, 0, 1, 1, 2);
    grid->addWidget(prgImport, 1, 0, 1, 3);
    grid->addWidget(cmdAction, 2, 1);
    grid->addWidget(cmdClose, 2, 2);
    // An unexpected failure goes to the error report; the click has restored the window.
    connect(cmdAction, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("frmImportAscii"), QStringLiteral("cmdAction_Click"), [this] { cmdAction_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmImportAscii::cmdClose_Click() { close(); }

void frmImportAscii::ShowImportCriteriaError(const QString& reason) {
    QString text = exchange::importCriteriaText();
    if (!reason.isEmpty()) text += QStringLiteral("\r\n") + reason;
    ui::msgBox(text, ui::mb::Information | ui::mb::OKOnly);
}

void frmImportAscii::showProgress(long long done, long long total) {
    if (total > 0) {
        // The bar counts in thousandths, whatever the number of rows.
        prgImport->setMaximum(1000);
        // 250 of 2000 rows gives 125. The cap holds the bar at its end if more rows are reported
        // than the total, and the sum is done in long long before it is narrowed to int.
        prgImport->setValue(static_cast<int>(std::min<long long>(1000, done * 1000 / total)));
        ShowWaitMsg(QStringLiteral("Please wait... ") + QLocale::c().toString(done) + QStringLiteral(" of ") +
                    QLocale::c().toString(total) + QStringLiteral(" records written"));
    } else {
        prgImport->setMaximum(0);  // busy: the length of the file is not known in lines
        ShowWaitMsg(QStringLiteral("Please wait... ") + QLocale::c().toString(done) + QStringLiteral(" lines checked"));
    }
    // Repaints the window during a long pass, but leaves clicks and keys out so that none is
    // handled in the middle of the import.
    doEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmImportAscii::cmdAction_Click() {
    // Taken before the dialog opens, so the log carries the time of the click and not that of the
    // save.
    const QDateTime stamp = QDateTime::currentDateTime();
    // The window takes no input meanwhile; its file dialog and boxes do.
    ui::InputBlock busy(this);
    // Emptied first, so a cancelled or refused import does not leave the previous file's form name
    // behind.
    mstrformname.clear();
    // Guards are destroyed in reverse order: the wait message goes first, then this one restores
    // the pointer and the bar, and the input block, declared before it, is lifted last.
    struct Restore {
        frmImportAscii* w;
        ~Restore() {
            ScreenMouseEnabled(true);
            w->prgImport->setVisible(false);
        }
    } restore{this};

    const QString folder = QDir(gParam().BasePath).filePath(QStringLiteral("Import"));
    const QString path = ui::getOpenFileName(QStringLiteral("Import Data File"), QStringLiteral("Text (*.txt)"), folder, this);
    // Cancelling leaves the path of the earlier choice in the field.
    if (path.isEmpty()) return;
    txtFile->setText(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    // A folder or a hidden file is turned away with the same text as a missing one.
    if (!info.exists() || !info.isFile() || info.isHidden()) {
        ui::msgBox(QStringLiteral("Import file is not available"), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    ScreenMouseEnabled(false);
    prgImport->setVisible(true);
    const clsGlobalParam& g = gParam();
    // Filled by position, so the order must match the members of AsciiImportScope. The check and
    // the save get the same scope.
    const exchange::AsciiImportScope scope{g.CountyID, g.DistrictID, g.LogonUserGroup, g.ReportYear, g.ReportPeriod};
    auto progress = [this](long long done, long long total) { showProgress(done, total); };
    // Clears the wait message even when an exception leaves the function. The explicit calls
    // further down are still needed, because this runs only after a message box has been closed.
    struct Wait {
        ~Wait() { ShowWaitMsg(QString()); }
    } wait;
    ShowWaitMsg(QStringLiteral("Please wait..."));
    db::Connection& conn = gAdoUtil().Conn();
    // The file is read as a stream, once to check it and once to write it.
    const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn, path, scope, progress);
    if (!checked.accepted) {
        // The message and the busy pointer are removed before the box opens, not after the user
        // has answered it.
        ShowWaitMsg(QString());
        ScreenMouseEnabled(true);
        ShowImportCriteriaError(checked.reason);
        return;
    }
    mstrformname = checked.main.table;
    exchange::AsciiSaveResult saved;
    // A retry repeats only the save, from the same check result. The loop ends when the save does
    // not report busy or when the user declines; the full flag just selects which question is
    // asked.
    do {
        saved = exchange::saveAsciiFormFile(
            conn, checked, scope,
            [](const QString& message, const QString& caption) {
                // The save calls this when it has a question for the user. The pointer is freed
                // for the answer and then taken again; the wait message returns with the next
                // progress report.
                ShowWaitMsg(QString());
                ScreenMouseEnabled(true);
                const int answer = MessageBox(message, caption);
                ScreenMouseEnabled(false);
                return answer;
            },
            progress);
    } while (saved.busy && (saved.full ? askRetryDatabaseFull() : askRetryDatabaseBusy()));
    // Stored before the outcome is tested, so it holds what the last attempt returned, even a
    // failed one.
    mstrGroupLog = saved.groupLog;
    ShowWaitMsg(QString());
    ScreenMouseEnabled(true);
    if (!saved.saved) {
        // A busy database given up on needs no second message: nothing was written.
        if (!saved.busy) ui::msgBox(saved.message, ui::mb::Critical | ui::mb::OKOnly);
        return;
    }
    const QString log = exchange::asciiImportLog(QLocale::c().toString(stamp, QStringLiteral("MMM-dd-yyyy")),
                                                 QLocale::c().toString(stamp, QStringLiteral("HH:mm:ss")),
                                                 txtFile->text(), mstrGroupLog);
    TransferStatus(log);
}

}  // namespace pd
