#pragma once
// The certified import window: one click on "&Select File" chooses a certified
// data file, checks it against the logon's scope, merges it into the working
// database and shows the import log.

#include "exchange/CertifiedImport.h"
#include "foundation/clsGlobalParam.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pd {

class frmImport : public QDialog {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdfile = nullptr;
    QPushButton* cmdClose = nullptr;

    // The caller's context (the main window's own copy), kept by reference.
    void setGlobeParam(clsGlobalParam& context) { m_globe = &context; }

    // Whether the main window is in a prior-year corrections period; the
    // program sets this once, tests as they need.
    static void setCorrectionsCheck(std::function<bool()> check);

    // The scope the checks use, from the global context and the handed one.
    exchange::ImportScope scope() const;

    // The last import's log, as shown in the status text window (empty after
    // a refused or failed file).
    QString lastLog() const { return m_lastLog; }

public slots:
    void cmdfile_Click();
    void cmdClose_Click();

private:
    void importFile(const QString& chosen);
    clsGlobalParam* m_globe = nullptr;
    QString m_lastLog;
};

}  // namespace pd
