#include "exchange/frmReconciliation.h"

#include "foundation/ErrHandler.h"
#include "foundation/SharedDatabase.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmReconciliation");
const QString kInvalidFile = QStringLiteral("Reconciliation operation Cannot be Processed. Invalid File Selected.");

bool isDatabaseFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void info(const QString& text) { ui::msgBox(text, ui::mb::Information | ui::mb::OKOnly); }

}  // namespace

ReconciliationFiles ReconciliationFiles::forProgramFolder(const QString& basePath) {
    const QDir data(basePath + QStringLiteral("/Data"));
    return {data.filePath(QStringLiteral("OVMLEA.db")), data.filePath(QStringLiteral("OVMLEAOLD.db"))};
}

QString reconciliationChoiceRefusal(const QString& path) {
    if (!path.trimmed().endsWith(QStringLiteral(".db"), Qt::CaseInsensitive)) return kInvalidFile;
    if (!QFileInfo(path).isFile()) return QStringLiteral("Reconciliation File is Not Available!");
    if (QFileInfo(path).fileName().toUpper() != kReconciliationFileName) return kInvalidFile;
    if (!isDatabaseFile(path)) return kInvalidFile;
    return QString();
}

QString makeReconciledFilePermanent(const QString& chosen, const ReconciliationFiles& files) {
    gAdoUtil().CloseConn();
    doEvents();
    QString message;
    // A copy that another process's lock stopped says so; any other failure
    // says what failed and why. Either way the file copied over is as it was.
    auto failure = [](const FileCopyResult& copy, const QString& source, const QString& target,
                      const QString& lockedText) {
        if (copy.status == FileCopyResult::Status::Failed)
            return copyFailureText(copy, source, target) + QStringLiteral("\r\nThe working database is as it was.");
        return lockedText;
    };
    const FileCopyResult backup = replaceFileWithCopy(files.working, files.backup);
    if (!backup.ok()) {
        message = failure(backup, files.working, files.backup,
                          QDir::toNativeSeparators(files.working) +
                              QStringLiteral(" is currently open and locked by another process. Please log out now!"));
    } else {
        doEvents();
        const FileCopyResult swap = replaceFileWithCopy(chosen, files.working);
        if (!swap.ok())
            message = failure(swap, chosen, files.working,
                              chosen + QStringLiteral(" is currently open and locked by another process. Please log out now"));
    }
    // Back on the working database, which now holds the reconciled data
    // unless a step failed.
    gParam().ReconciliationMode = 0;
    pointSharedConnectionAt(files.working);
    return message;
}

frmReconciliation::frmReconciliation(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmReconciliation"));
    setWindowTitle(QStringLiteral("Reconciliation"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Reconciled File"), this);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setMinimumWidth(320);
    cmdfile = new QPushButton(QStringLiteral("&Select File"), this);
    cmdfile->setObjectName(QStringLiteral("cmdfile"));
    chkPerm = new QCheckBox(QStringLiteral("Make permanent"), this);
    chkPerm->setObjectName(QStringLiteral("chkPerm"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtFileName, 0, 1, 1, 2);
    grid->addWidget(chkPerm, 1, 0);
    grid->addWidget(cmdfile, 1, 1);
    grid->addWidget(cmdCancel, 1, 2);
    connect(cmdfile, &QPushButton::clicked, this, &frmReconciliation::cmdfile_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReconciliation::cmdCancel_Click);
}

void frmReconciliation::cmdCancel_Click() {
    m_cancelled = true;
    reject();
}

void frmReconciliation::cmdfile_Click() {
    // The window takes no input meanwhile; its file dialog and boxes do.
    {
        ui::InputBlock busy(this);
        guarded(kSource, QStringLiteral("cmdfile_Click"), [&] { selectAndSwitch(); });
    }
    ScreenMouseEnabled(true);
}

void frmReconciliation::selectAndSwitch() {
    txtFileName->clear();
    clsGlobalParam& p = gParam();
    const QString path = ui::getOpenFileName(QStringLiteral("Reconciliation"), QStringLiteral("OVM*.db (OVM*.db)"),
                                             p.BasePath + QStringLiteral("/Data"), this);
    if (path.isEmpty()) return;
    txtFileName->setText(path);
    const QString refusal = reconciliationChoiceRefusal(path);
    if (!refusal.isEmpty()) {
        info(refusal);
        return;
    }
    const QString lockedText = path + QStringLiteral(" is currently open and locked by another process. Cannot continue.");

    if (!chkPerm->isChecked()) {
        if (IsFileLocked(path)) {
            info(lockedText);
            return;
        }
        ScreenMouseEnabled(false);
        pointSharedConnectionAt(path);
        p.ReconciliationMode = -1;
        m_cancelled = false;
        ScreenMouseEnabled(true);
        accept();
        return;
    }

    if (ui::msgBox(QStringLiteral("You have selected the Reconciled file to be made permanent.\r\n"
                                  "Are you sure you want to continue?"),
                   ui::mb::Information | ui::mb::OKCancel | ui::mb::AbandonCancel) != ui::Answer::OK)
        return;
    if (IsFileLocked(path)) {
        info(lockedText);
        return;
    }
    const ReconciliationFiles files = ReconciliationFiles::forProgramFolder(p.BasePath);
    if (IsFileLocked(files.backup)) {
        info(QStringLiteral("OVMLEAOLD.db is already available and currently open and locked by another process. "
                            "Cannot continue."));
        return;
    }
    ScreenMouseEnabled(false);
    const QString failure = makeReconciledFilePermanent(path, files);
    ScreenMouseEnabled(true);
    if (!failure.isEmpty()) {
        info(failure);
        return;
    }
    m_cancelled = false;
    accept();
}

}  // namespace pd
