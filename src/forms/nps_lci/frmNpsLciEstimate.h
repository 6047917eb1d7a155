#pragma once
// "NPS/LCI Estimate Reporting": runs the NPS/LCI estimate for the logon's
// SELPA scope with Start, showing the LEA being computed, the step, the
// percentage and a bar, and ends with the run's log in the status text window.

#include "foundation/clsGlobalParam.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace pd {

class frmNpsLciEstimate : public QDialog {
    Q_OBJECT
public:
    explicit frmNpsLciEstimate(QWidget* parent = nullptr);

    // The main window's context, read only (never copied or changed).
    void setGlobeParam(clsGlobalParam& ctx) { GParam = &ctx; }
    void showModal();
    static void setHeadlessHook(std::function<void(frmNpsLciEstimate&)> hook);

    QLabel* lblStatus = nullptr;
    QLabel* lblBatchName = nullptr;
    QLabel* lblPercent = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdClose = nullptr;
    // The bar's width in twips as last set.
    int barTwips() const { return m_barTwips; }

public slots:
    void cmdStart_Click();

private:
    void setBar(int twips);
    clsGlobalParam* GParam = nullptr;
    int m_barTwips = 0;
};

}  // namespace pd
