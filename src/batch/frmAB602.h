#pragma once
// The AB 602 window: the logon's SELPA AU, sixteen input boxes on three tabs
// (filled from the SELPA's stored row), Start and the run log.
//
// Filled from the stored row, a box shows the stored number with every
// decimal it holds (up to ten), and a box left as filled writes back the
// stored value itself. The row keeps only the sum of the four ADA boxes
// (A27): on reopening A-1 shows that sum and show 0, so that A27
// is always the sum of the four as they show, the stored sum included; the
// total A-5 shows that sum as they change.

#include "batch/AB602Batch.h"

#include <QDialog>
#include <QString>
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
    // Shows in A-5 the sum of as they show.
    void showAdaTotal();
    // Whether a box (0-based) still shows what the stored row filled in.
    bool untouched(int box) const;
    // The sixteen boxes read whole, as they show their numbers (an empty box
    // is 0); raises, naming the box, when a text is no number.
    batch::AB602Inputs inputs() const;
    // The message naming the first box whose text is no number; empty when
    // every box reads.
    QString inputRefusal() const;

    bool m_filledFromRow = false;
    batch::AB602Inputs m_filled{};          // the stored values the boxes were filled with
    std::array<QString, 16> m_filledText;   // and the texts they were shown as
};

}  // namespace pd
