#include "exchange/frmImportAscii.h"
#include "exchange/CertifiedImport.h"

#include "foundation/DatabaseBusy.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmMessageBox.h"
#include "foundation/frmStatus.h"
#include "platform/ui/FileDialog.h"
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
    txtFile->setReadOnly(true);
    txtFile->setMinimumWidth(420);
    cmdAction = new QPushButton(QStringLiteral("&Select File"), this);
    cmdAction->setObjectName(QStringLiteral("cmdAction"));
    cmdClose = new QPushButton(QStringLiteral("Clos&e"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    prgImport = new QProgressBar(this);
    prgImport->setObjectName(QStringLiteral("prgImport"));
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

void frmImportAscii::showProgress(int done, int total) {
    prgImport->setMaximum(std::max(total, 1));
    prgImport->setValue(done);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmImportAscii::cmdAction_Click() {
    const QDateTime stamp = QDateTime::currentDateTime();
    setEnabled(false);
    mstrformname.clear();
    struct Enable {
        frmImportAscii* w;
        ~Enable() {
            ScreenMouseEnabled(true);
            w->prgImport->setVisible(false);
            w->setEnabled(true);
        }
    } enable{this};

    const QString folder = QDir(gParam().BasePath).filePath(QStringLiteral("Import"));
    const QString path = ui::getOpenFileName(QStringLiteral("Import Data File"), QStringLiteral("Text (*.txt)"), folder, this);
    if (path.isEmpty()) return;
    txtFile->setText(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.isHidden()) {
        ui::msgBox(QStringLiteral("Import file is not available"), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ShowImportCriteriaError(QStringLiteral("The file could not be read: ") + file.errorString());
            return;
        }
        bytes = file.readAll();
    }  // the file is closed here, before anything is checked or written

    ScreenMouseEnabled(false);
    prgImport->setVisible(true);
    const clsGlobalParam& g = gParam();
    const exchange::AsciiImportScope scope{g.CountyID, g.DistrictID, g.LogonUserGroup, g.ReportYear, g.ReportPeriod};
    auto progress = [this](int done, int total) { showProgress(done, total); };
    db::Connection& conn = gAdoUtil().Conn();
    const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn, bytes, scope, progress);
    if (!checked.accepted) {
        ScreenMouseEnabled(true);
        ShowImportCriteriaError(checked.reason);
        return;
    }
    mstrformname = checked.main.table;
    exchange::AsciiSaveResult saved;
    do {
        saved = exchange::saveAsciiFormFile(
            conn, checked, scope,
            [](const QString& message, const QString& caption) {
                ScreenMouseEnabled(true);
                const int answer = MessageBox(message, caption);
                ScreenMouseEnabled(false);
                return answer;
            },
            progress);
    } while (saved.busy && askRetryDatabaseBusy());
    mstrGroupLog = saved.groupLog;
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
