#pragma once
// The infant funding window (form 102): a SELPA's units for the fiscal year
// and period in three tables, on four tabs:
//  "Infant Funding"              the SELPA's InfantFunding row (main bar)
//  "Allocation"                  its InfantFundingAllocation rows, one per
//                                SELPA district (record bar)
//  "Transfer"                    its InfantFundingTransfer rows of the
//                                direction chosen in "Select Transfer Type"
//                                (record bar)
//  "Programmatic Justification"  the main row's justification (main bar)
//
// The main row goes through the table-driven road of FormWindow: its operated
// totals come from the cell map's formulas, and Check/Save runs the engine's
// rules of the form. A new main row starts from the SELPA parameters' units;
// Save insists on a payment recipient. Tabs 2 to 4 open only once the main
// row is stored, and the justification only while the operated units differ
// from the allocated ones (P-1) or from the period before.
//
// Every write (a main save, a child row's save or delete, a delete of the
// whole form) is one transaction: the rows, the form's status row with its
// certificate number over the three tables and its record count (child rows
// plus the main row), and, from P-1 and P-2, the reset of the later periods'
// checks of the form, whose counts become empty.

#include "entry_screen_services/FormWindow.h"

class QComboBox;
class QGroupBox;

namespace pd {

class ctlInfantFunding_1;
class ctlInfantFunding_2;
class ctlInfantFunding_3;
class ctlInfantFunding_4;

// The certificate number of form 102 for ctx's keys: the CRC-32 of the
// decimal group keys of the main rows given and of the stored allocation and
// transfer rows, in that order, a key of 0 giving nothing. Sets ctx.NumRecord
// to the child rows plus the main rows.
std::int32_t getInfantFundingGroupCertKey(clsGlobalParam& ctx, db::Recordset& mainRows);

class frmInfantFunding : public FormWindow {
    Q_OBJECT
public:
    explicit frmInfantFunding(QWidget* parent = nullptr);
    ~frmInfantFunding() override;

    static FormWindowDecl declaration();
    // The captions of the window's tabs, in order: the form, its allocation
    // rows, its transfer rows, the programmatic justification.
    static QString tabCaption(int tab);
    // How the window names a row of its allocation and transfer tabs: the
    // SELPA AU and the district by name, the transfer by its type ("Transfer
    // In", "Transfer Out"), a school id 0 (the district's own row) not at all.
    static RowKeyWords rowWords();
    static constexpr std::int32_t kFormNo = 102;

    ctlInfantFunding_1* ctlInfantFunding_11 = nullptr;
    ctlInfantFunding_2* ctlInfantFunding_22 = nullptr;
    ctlInfantFunding_3* ctlInfantFunding_33 = nullptr;
    ctlInfantFunding_4* ctlInfantFunding_44 = nullptr;

    // The record bar of tabs 2 and 3.
    QWidget* picRecordBar = nullptr;
    QPushButton* cmdRecFirst = nullptr;
    QPushButton* cmdRecPrevious = nullptr;
    QLineEdit* txtRecPosition = nullptr;   // "n of m"
    QPushButton* cmdRecNext = nullptr;
    QPushButton* cmdRecLast = nullptr;
    QPushButton* cmdRecAddNew = nullptr;
    QPushButton* cmdRecSave = nullptr;
    QPushButton* cmdRecDelete = nullptr;
    QPushButton* cmdRecCancel = nullptr;
    QGroupBox* FrameTransfer = nullptr;
    QComboBox* cboTranType = nullptr;   // "In", "Out"

    bool bJustificationRequired() const { return m_justificationRequired; }
    // The rows of tab 2 and of tab 3 (the chosen direction's); null before read.
    db::Recordset* rsAllocation() const;
    db::Recordset* rsTransfer() const;
    // The transfer direction chosen (0 none, 1 In, 2 Out).
    std::int16_t tranType() const { return m_tranType; }

    // Shows a tab (0-based) as a click on it does: tabs 2 to 4 are refused
    // while the main row is not stored; the justification page opens only
    // when it is required.
    void ChooseTab(int index);
    void ChooseTranType(int index);   // 0 In, 1 Out

    // The record bar.
    void MoveChild(Move where);
    bool AddNewChild();
    bool SaveChild();
    bool DeleteChild();
    void CancelChild();
    // Delete on the main bar: on tab 4 the justification, else the whole form.
    bool DeleteMain();
    // File > Print: the print choice of the four printouts, for the window's
    // SELPA, fiscal year and period; refused while a change is unsaved.
    void Print() override;

protected:
    bool saveAllowed(bool checkSave) override;
    void rowsShown(FillReason reason) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct ChildRows;
    ChildRows& child(int tab) const;
    int childTab() const;   // 1 or 2 (0-based tab) while a child tab is shown, else -1
    void readChild(ChildRows& c);
    void showChild(ChildRows& c);
    void refreshRecordBar();
    void showBars();
    bool hasStoredMain() const;
    void fillAllocatedFromParams();
    // Asks to save a changed child row before the tab or row is left; true
    // when the window may go on.
    bool leaveChild();
    void writeChildRows(db::Recordset& rs, bool deleting);

    std::unique_ptr<ChildRows> m_alloc;
    std::unique_ptr<ChildRows> m_transfer;
    bool m_justificationRequired = false;
    bool m_checkSave = false;
    bool m_childDirty = false;
    std::int16_t m_tranType = 0;
    int m_tab = 0;
};

}  // namespace pd
