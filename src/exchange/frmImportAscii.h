#pragma once
// The ASCII import window: the user picks an ASCII form file; the window
// checks it whole, then writes it (asking before it overwrites a stored
// record) and shows the import log in the status text window.

#include "exchange/AsciiImport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace pd {

class frmImportAscii : public QDialog {
    Q_OBJECT
public:
    explicit frmImportAscii(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdAction = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* prgImport = nullptr;

    QString mstrformname;
    QString mstrDelimiter;
    QString mstrGroupLog;

    // The import: file dialog, checks, save, log.
    void cmdAction_Click();
    void cmdClose_Click();
    static void ShowImportCriteriaError(const QString& reason = QString());

private:
    // The wait message with the lines read (total 0) or the rows written.
    void showProgress(long long done, long long total);
};

}  // namespace pd
