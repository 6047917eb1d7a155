#pragma once
// The AB 602 window: the logon's SELPA AU, sixteen input boxes on three tabs
// (filled from the SELPA's stored row), Start and the run log.

#include "batch/AB602Batch.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace pd {

class frmAB602 : public QDialog {
public:
    explicit frmAB602(QWidget* parent = nullptr);

    void cmdStart_Click();
    // Runs every SELPA AU of the chosen entry; returns the log shown.
    QString SelpaProcess();

    QComboBox* dcoSelpa = nullptr;
    QTabWidget* STab = nullptr;
    std::array<QLineEdit*, 16> txtA{};
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFromStoredRow();
    // The sixteen boxes read whole, as they show their numbers (an empty box
    // is 0); raises, naming the box, when a text is no number.
    batch::AB602Inputs inputs() const;
    // The message naming the first box whose text is no number; empty when
    // every box reads.
    QString inputRefusal() const;
};

}  // namespace pd
