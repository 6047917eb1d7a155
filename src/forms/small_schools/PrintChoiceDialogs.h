#pragma once
// The two print-choice dialogs: each offers two printouts as option buttons in
// a frame, with Print and Close (or Cancel) on the right, and leaves its
// answer in a program-wide value that the caller presets to 999 and reads
// after the dialog has closed; 999 afterwards means "print nothing".
//
//   frmTaxSummary              gTaxSummaryType: 1 "School District", 0 "COE"
//                              (written at Print)
//   frmCharterBlockGrantPrint  BlockGrantPrintChoice: 1 "Block Grant COE",
//                              2 "ADA Allocation" (written when an option is
//                              clicked)
//
// Neither reads nor writes the database. Print with no option chosen says
// "Please make a selection" and keeps the dialog open.

#include <QDialog>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace pd {

class PrintChoiceDialog : public QDialog {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdView = nullptr;    // "&Print"
    QPushButton* cmdClose = nullptr;   // "&Close" or "&Cancel"

    // Shows the dialog modal and returns when it has closed. Without a display
    // it shows the dialog and hands it to the headless hook (if any), so a
    // test can press its buttons.
    void showModal();
    static void setHeadlessHook(std::function<void(PrintChoiceDialog&)> hook);

public slots:
    virtual void cmdView_Click() = 0;
    void cmdClose_Click() { close(); }

protected:
    PrintChoiceDialog(const QString& name, const QString& caption, const QString& upper, const QString& lower,
                      const QString& closeCaption, QWidget* parent);
    // Says "Please make a selection"; the dialog stays open.
    static void askForChoice();
    QRadioButton* m_upper = nullptr;
    QRadioButton* m_lower = nullptr;
};

class frmTaxSummary : public PrintChoiceDialog {
    Q_OBJECT
public:
    // Builds the controls and runs the load (the caption by the logon's user
    // group: "Taxes (not applicable to miscellaneous funds)" for a county
    // office, "Taxes" for a county auditor, else "Tax").
    explicit frmTaxSummary(QWidget* parent = nullptr);
    QRadioButton* optDistrict = nullptr;
    QRadioButton* optCOE = nullptr;
    void cmdView_Click() override;
};

class frmCharterBlockGrantPrint : public PrintChoiceDialog {
    Q_OBJECT
public:
    explicit frmCharterBlockGrantPrint(QWidget* parent = nullptr);
    QRadioButton* optBG = nullptr;
    QRadioButton* optADA = nullptr;
    void cmdView_Click() override;
};

// The printing engine's question for the county office charter block grant
// form: shows frmCharterBlockGrantPrint modal, with its Close button only when
// showClose, after presetting BlockGrantPrintChoice to 999.
void askBlockGrantPrintChoice(bool showClose);

// The summary print's question for the taxes program: presets gTaxSummaryType
// to 999, shows frmTaxSummary modal and returns the value it left (999: none).
int askTaxSummaryType();

}  // namespace pd
