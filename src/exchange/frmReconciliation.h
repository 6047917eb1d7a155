#pragma once
// The reconciliation dialog: takes a reconciled copy of the working database
// into use, either for the session (the shared connection points at it and
// the session enters reconciliation mode) or for good (it replaces the working
// database, whose previous content stays as the backup).

#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pd {

// The files of the switch, all in the program folder's Data folder.
struct ReconciliationFiles {
    QString working;   // Data/OVMLEA.db
    QString backup;    // Data/OVMLEAOLD.db
    static ReconciliationFiles forProgramFolder(const QString& basePath);
};

// The one accepted file name, compared without regard to case.
inline const QString kReconciliationFileName = QStringLiteral("OVMLEA_RECON.DB");

// Why a chosen path is refused before anything changes; empty when it passes.
// Checks the extension, that the file exists, its name, and that it is a
// database file.
QString reconciliationChoiceRefusal(const QString& path);

// Makes chosen the working database: the working database is copied over the
// backup, then the chosen file over the working database, each through a
// temporary file renamed into place, so a failure leaves the target as it was.
// The shared connection is closed first and reopened on the working database
// at the end, whatever happened. Returns the message to show on failure, or
// the empty text.
QString makeReconciledFilePermanent(const QString& chosen, const ReconciliationFiles& files);

class frmReconciliation : public QDialog {
    Q_OBJECT
public:
    explicit frmReconciliation(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdfile = nullptr;
    QCheckBox* chkPerm = nullptr;
    QPushButton* cmdCancel = nullptr;

    bool GetCancel() const { return m_cancelled; }

public slots:
    void cmdfile_Click();
    void cmdCancel_Click();

private:
    void selectAndSwitch();
    bool m_cancelled = false;
};

}  // namespace pd
