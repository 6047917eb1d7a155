#include "exchange/frmImport.h"

#include "exchange/CertifiedFilePassword.h"
#include "exchange/SqlRows.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/WaitMessage.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmMessageBox.h"
#include "foundation/frmStatus.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/InputBlock.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmImport");

std::function<bool()>& correctionsSlot() {
    static std::function<bool()> check;
    return check;
}

void info(const QString& text) { ui::msgBox(text, ui::mb::Information | ui::mb::OKOnly); }

}  // namespace

void frmImport::setCorrectionsCheck(std::function<bool()> check) { correctionsSlot() = std::move(check); }

frmImport::frmImport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImport"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Import File"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setMinimumWidth(360);
    cmdfile = new QPushButton(QStringLiteral("&Select File"), this);
    cmdfile->setObjectName(QStringLiteral("cmdfile"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtFileName, 0, 1, 1, 2);
    grid->addWidget(cmdfile, 1, 1);
    grid->addWidget(cmdClose, 1, 2);
    connect(cmdfile, &QPushButton::clicked, this, &frmImport::cmdfile_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmImport::cmdClose_Click);
    setWindowTitle(QStringLiteral("Importing Certified Data"));
}

void frmImport::cmdClose_Click() { accept(); }

exchange::ImportScope frmImport::scope() const {
    const clsGlobalParam& global = gParam();
    const clsGlobalParam& local = m_globe ? *m_globe : global;
    exchange::ImportScope s;
    s.year = global.ReportYear;
    s.period = global.ReportPeriod;
    s.logonUserGroup = global.LogonUserGroup;
    s.selpaAu = global.bSelpaAu != 0;
    s.county = local.CountyID;
    s.district = local.DistrictID;
    s.school = local.SchoolId;
    s.auRegion = local.AURegion;
    s.corrections = correctionsSlot() ? correctionsSlot()() : false;
    return s;
}

void frmImport::cmdfile_Click() {
    // The window takes no input meanwhile; its file dialog and boxes do.
    ui::InputBlock busy(this);
    m_lastLog.clear();
    txtFileName->clear();
    // The names the export gives first; any other file as well, for a file
    // is taken by what it holds, whatever its name.
    const QString chosen = ui::getOpenFileName(QStringLiteral("Import Data File"), QStringLiteral("V* (V*);;All Files (*)"),
                                               gParam().BasePath + QStringLiteral("/Import"), this);
    if (chosen.isEmpty()) {
        doEvents();
        ScreenMouseEnabled(true);
        return;
    }
    txtFileName->setText(chosen);
    if (!QFileInfo(chosen).isFile()) {
        info(QStringLiteral("Import file is not available"));
        doEvents();
        return;
    }
    doEvents();
    guarded(kSource, QStringLiteral("cmdfile_Click"), [&] { importFile(chosen); });
    ScreenMouseEnabled(true);
}

void frmImport::importFile(const QString& chosen) {
    const QDateTime importTime = clockTime();   // the log and the stored dates read this one time
    ScreenMouseEnabled(false);
    const QString password = exchange::certifiedFilePassword(gParam().BasePath);
    if (password.isEmpty()) {
        ScreenMouseEnabled(true);
        info(exchange::missingPasswordText());
        return;
    }
    // The chosen file is only read: it is checked and decrypted into memory,
    // a copy that goes with the source object and never reaches the disk.
    exchange::CertifiedSource source;
    ShowWaitMsg(QStringLiteral("Checking the certified data file..."));
    const exchange::ImportScope s = scope();
    db::Connection& working = gAdoUtil().Conn();
    QString reason;
    exchange::SeenValues seen;
    const bool accepted = source.open(chosen, password) == exchange::CertifiedSource::Failure::None &&
                          exchange::acceptCertifiedFile(source.conn(), working, s, &reason, &seen);
    if (!accepted) {
        ShowWaitMsg(QString());
        ScreenMouseEnabled(true);
        // The value that refused the file is named, as the ASCII import does.
        info(exchange::importCriteriaText() + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
        return;
    }
    exchange::MergeResult merged;
    do {
        merged = exchange::mergeCertifiedFile(
            source.conn(), working, s, importTime, [](const QString& text, const QString& caption) {
                ScreenMouseEnabled(true);
                const int answer = MessageBox(text, caption);
                ScreenMouseEnabled(false);
                return answer;
            },
            &seen);
    } while (merged.busy && (merged.full ? askRetryDatabaseFull() : askRetryDatabaseBusy()));
    source.close();
    ShowWaitMsg(QString());
    ScreenMouseEnabled(true);
    if (merged.busy) return;   // given up on: nothing of the file was written
    if (!merged.ok) {
        // Nothing of the file was written: the merge is one transaction. The
        // box tells why and what to do in the user's terms, with the
        // technical reason (never a statement) on its second line.
        ui::msgBox(exchange::failureBoxText(QStringLiteral("The certified data file could not be imported; nothing was written."),
                                            merged.reason, merged.toDo, merged.technical),
                   ui::mb::Critical | ui::mb::OKOnly);
        return;
    }
    m_lastLog = exchange::importLogText(importTime, chosen, merged.log, merged.leftOut);
    TransferStatus(m_lastLog);
}

}  // namespace pd
