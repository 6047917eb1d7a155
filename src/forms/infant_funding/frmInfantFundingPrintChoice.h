#pragma once
// The infant funding print choice: four option buttons in the frame "Select
// report type" ("Allocation", "Transfer", "Justification", "Infant
// Entitlement"), none chosen at first, with View (Enter) and Cancel (Esc).
// View previews the chosen printout with the values the opening window set;
// with no option chosen it says "Please select report type". The dialog stays
// open after a preview, and reads nothing of the database itself.

#include <QDialog>
#include <cstdint>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace pd {

class frmInfantFundingPrintChoice : public QDialog {
    Q_OBJECT
public:
    explicit frmInfantFundingPrintChoice(QWidget* parent = nullptr);

    // What the opening window sets before it shows the dialog.
    void setmfrmName(const QString& v) { m_frmName = v; }
    void setmDistId(std::int32_t v) { m_distId = v; }
    void setmCountID(std::int32_t v) { m_countId = v; }
    void setmrptYEAR(std::int32_t v) { m_year = v; }
    void setmrptPERIOD(std::int32_t v) { m_period = v; }
    void setmFiscalYearText(const QString& v) { m_fiscalYearText = v; }
    void setmPeriodText(const QString& v) { m_periodText = v; }
    void setmCountyName(const QString& v) { m_countyName = v; }
    void setmDistrictName(const QString& v) { m_districtName = v; }
    void setmschlid(std::int32_t v) { m_schoolId = v; }
    void setmFormNumber(std::int16_t v) { m_formNo = v; }

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optAllocationData = nullptr;   // "Allocation"
    QRadioButton* optTransfer = nullptr;
    QRadioButton* optJustification = nullptr;
    QRadioButton* optAllocation = nullptr;       // "Infant Entitlement"
    QPushButton* cmdView = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdView_Click();
    void cmdClose_Click() { close(); }

    // Shows the dialog modal and returns once it has closed. Without a display
    // it shows the dialog and hands it to the headless hook (if any), so a
    // test can play the user.
    void showModal();
    static void setHeadlessHook(std::function<void(frmInfantFundingPrintChoice&)> hook);

private:
    QString m_frmName, m_fiscalYearText, m_periodText, m_countyName, m_districtName;
    std::int32_t m_distId = 0, m_countId = 0, m_year = 0, m_period = 0, m_schoolId = 0;
    std::int16_t m_formNo = 0;
};

}  // namespace pd
