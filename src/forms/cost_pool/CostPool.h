#pragma once
// The special education extraordinary cost pool form (form 100, table
// SeCostPool): a SELPA's claims, one per student placed in a nonpublic school,
// shown one at a time under the tab "Extraordinary Cost Pool Claim".
//
// Lines name the school (shown only, taken from the NPS directory
// when the claim is added through the add-record dialog); are the
// student's birth and placement dates (month/day/year, both required and
// checked before anything is stored: "Invalid date provided"); A-9 the
// CASEMIS student id; A-10 the total nonpublic school costs; A-11 the
// threshold, open only for a necessary small SELPA (its directory row of type
// 5 carries NSSelpa -1).
//
// The form is checked by the table-driven engine (Check/Save) and has no
// calculation and no printout. A school typed in the dialog joins the NPS
// directory in the transaction that saves its claim.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/FormWindow.h"
#include "forms/nps_lci/NpsDirectory.h"

class QLabel;

namespace pd {

namespace ui {
class MaskedDateBox;
}

class ctlSeCostPool_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlSeCostPool_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    // Lines.
    QString NpsName() const;
    void setNpsName(const QString& v);
    QString NpsCode() const;
    void setNpsCode(const QString& v);
    QString NPSAddress() const;
    void setNPSAddress(const QString& v);
    QString NPSCity() const;
    void setNPSCity(const QString& v);
    QString NPSState() const;
    void setNPSState(const QString& v);
    QString NPSZipCode() const;
    void setNPSZipCode(const QString& v);
    // The date boxes as shown ("__/__/____" when empty).
    QString StudentBirthDate() const;
    QString StudentPlacementDate() const;

    void ctlSeCostPool_11_Disable() { setEnabled(false); }
    void ctlSeCostPool_11_Enable() { setEnabled(true); }
    // The threshold box open (window colour) or closed (grey); its value stays.
    void txtThreSmallSELPA_Enable(bool enabled);

    QLabel* lblNPSName = nullptr;
    QLabel* lblNPSAddress = nullptr;
    QLabel* lblNPSCity = nullptr;
    QLabel* lblNPSState = nullptr;
    QLabel* lblNPSZipCode = nullptr;
    QLabel* lblNPSCode = nullptr;
};

// Whether a date box's text is a whole month/day/year date ("05/__/____",
// "02/30/2002" and an empty box are not).
bool IsValidDate(const QString& shown);

class frmSeCostPool : public FormWindow {
    Q_OBJECT
public:
    explicit frmSeCostPool(QWidget* parent = nullptr);
    static FormWindowDecl declaration();

    ctlSeCostPool_1* ctlSeCostPool_11 = nullptr;
    bool bSmallSelpa() const { return m_bSmallSelpa; }
    // The school chosen by the last Add New (until the claim is saved).
    const nps::Choice& pendingChoice() const { return m_choice; }

protected:
    bool chooseNewRow() override;
    void rowShown() override;
    bool saveAllowed(bool checkSave) override;
    void writeRowExtras(db::Recordset& row) override;
    void saveStatements(db::Connection& conn) override;

private:
    void showSchool(const QString& name, const QString& address, const QString& city, const QString& state,
                    const QString& zip, const QString& code);
    bool m_bSmallSelpa = false;
    nps::Choice m_choice;
};

}  // namespace pd
