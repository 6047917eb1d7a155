#pragma once
// The revenue-limit batch window: the batch type by logon group, the tax boxes
// of a district user, Start, Abort, Delete, the progress display and the run
// log. The runs themselves are RevenueLimitBatch's.

#include "batch/RevenueLimitBatch.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pd {

class frmBatch : public QDialog {
public:
    explicit frmBatch(QWidget* parent = nullptr);

    // The calculator the runs use; by default the configured calculation
    // server, created once per run.
    void setCalculator(batch::RevenueLimitBatch::Calculator calc) { m_calculator = std::move(calc); }
    bool running() const { return m_running; }

    void cmdStart_Click();
    void cmdAbort_Click();
    void cmdDelete_Click();
    void cmdTax_Click();
    void SetControls();

    QComboBox* cboBatch = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblBatchName = nullptr;
    QLabel* lblPercent = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Shape1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtLocRev = nullptr;
    QLineEdit* txtMisc = nullptr;
    QLineEdit* txtTotCharter = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdAbort = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdTax = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    batch::BatchContext context() const;
    void setHeightTwips(int twips);
    void showProgress(const batch::BatchProgress& p);
    void setIdle();
    void fillTaxBoxes();

    batch::RevenueLimitBatch::Calculator m_calculator;
    bool m_abortRequested = false;
    bool m_running = false;
    bool m_closeAfterRun = false;
};

}  // namespace pd
