#pragma once
// "Add New Record" of the NPS/LCI form (101) and the cost pool form (100): the
// NPS or NPA and, on the NPS/LCI form, the licensed children's institution of
// a new row, each picked from its directory or, with "Not listed" ticked,
// typed. Picking fills the half's code and address boxes (read-only) and shows
// "User Added" for an entry a user added; typing converts names, addresses
// and cities to proper case and states to upper case, and Enter moves along
// each half's boxes.
//
// "&Add Record" checks the entries (blank names and codes), refuses a choice
// the form already holds for the LEA, fiscal year, period and SELPA location
// (picked or typed alike), and closes with the choice (choice()). A typed
// entry reaches its directory only when the window saves the new row.
//
// The dialog reads the window's context (its LEA, year, period, form number).

#include "forms/nps_lci/NpsDirectory.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pd {

class frmNewRecNpsNpaLci : public QDialog {
    Q_OBJECT
public:
    // npsNpaType: 0 nonpublic schools, 1 nonpublic agencies (the cost pool
    // form always 0).
    frmNewRecNpsNpaLci(const clsGlobalParam& ctx, int npsNpaType, QWidget* parent = nullptr);

    // The choice of a successful "&Add Record" (chosen false otherwise).
    const nps::Choice& choice() const { return m_choice; }

    // Shows the dialog modal; headless, the hook (when set) plays the user.
    void showModal();
    static void setHeadlessHook(std::function<void(frmNewRecNpsNpaLci&)> hook);

    // The NPS/NPA half.
    QComboBox* dcoNPSNPAName = nullptr;
    QLabel* lblNPSNPA = nullptr;
    QLineEdit* txtName1 = nullptr;
    QLabel* lblNPSNPACode = nullptr;
    QLineEdit* txtCode1 = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtCity1 = nullptr;
    QLineEdit* txtState1 = nullptr;
    QLineEdit* txtZip1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* lblUserAdded1 = nullptr;
    // The LCI half (hidden on the cost pool form).
    QWidget* picLCI = nullptr;
    QComboBox* dcoLCIName = nullptr;
    QLabel* lblLci = nullptr;
    QLineEdit* txtName2 = nullptr;
    QLineEdit* txtcode2 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity2 = nullptr;
    QLineEdit* txtState2 = nullptr;
    QLineEdit* txtZip2 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLabel* lblUserAdded2 = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdCancel = nullptr;

    bool mNpsNpaNotListed = false;
    bool mLciNotListed = false;

    // Picks the entry of a list by its shown name (a user's click); false when
    // the list has no such entry.
    bool pick(QComboBox* list, const QString& name);

public slots:
    void cmdAddNew_Click();
    void cmdCancel_Click() { reject(); }
    void Check1_Click();
    void Check2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool lciForm() const { return m_formNo == 101; }
    void buildHalf(QWidget* host, bool lci);
    void showChoice(bool lci, bool click);
    void EnableNpsNpaFields(bool enabled);
    void EnableLciFields(bool enabled);
    nps::Entry entryOf(bool lci) const;
    QLineEdit* nextInChain(QLineEdit* box) const;

    clsGlobalParam m_ctx;
    int m_formNo = 0;
    int m_type = 0;
    db::RecordsetPtr m_npsNpaRows;
    db::RecordsetPtr m_lciRows;
    nps::Choice m_choice;
};

}  // namespace pd
