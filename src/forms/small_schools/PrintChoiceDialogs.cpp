/*
 * Asks which of two printouts is wanted and leaves the answer in a global value. The base class
 * builds the frame, the two option buttons and the two push buttons; each derived dialog gives the
 * options their own names and decides when the answer is written. The ask functions at the end
 * keep the required order: preset the global to 999, build a fresh dialog, show it, and only then
 * let the answer be read.
 */
#include "forms/small_schools/PrintChoiceDialogs.h"

#include "entry_screen_services/DialogParts.h"
#include "foundation/clsGlobalParam.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintState.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace pd {

namespace {

using dlg::px;

// A function-local static is created on first use, so a hook can be set at any time. Both dialogs
// share this one hook.
std::function<void(PrintChoiceDialog&)>& headlessHook() {
    static std::function<void(PrintChoiceDialog&)> hook;
    return hook;
}

}  // namespace

PrintChoiceDialog::PrintChoiceDialog(const QString& name, const QString& caption, const QString& upper,
                                     const QString& lower, const QString& closeCaption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(px(4260), px(1680));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(px(120), px(60), px(2595), px(1425));
    m_upper = new QRadioButton(upper, Frame1);
    m_upper->setGeometry(px(240), px(360), px(2235), px(300));
    m_lower = new QRadioButton(lower, Frame1);
    m_lower->setGeometry(px(240), px(840), px(2235), px(300));

    cmdView = dlg::commandButton(this, QStringLiteral("&Print"), QStringLiteral("cmdView"), 2880, 240);
    cmdClose = dlg::commandButton(this, closeCaption, QStringLiteral("cmdClose"), 2880, 840);
    cmdView->setDefault(true);
    setTabOrder(cmdView, cmdClose);
    setTabOrder(cmdClose, m_upper);
    setTabOrder(m_upper, m_lower);

    // cmdView_Click is pure virtual here; the call is resolved at the click, when the derived
    // dialog is complete.
    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &PrintChoiceDialog::cmdClose_Click);
}

void PrintChoiceDialog::setHeadlessHook(std::function<void(PrintChoiceDialog&)> hook) {
    headlessHook() = std::move(hook);
}

void PrintChoiceDialog::showModal() {
    cmdView->setFocus();
    dlg::runModal<PrintChoiceDialog>(*this, headlessHook());
}

void PrintChoiceDialog::askForChoice() {
    ui::msgBox(QStringLiteral("Please make a selection"), ui::mb::Information);
}

// ---- Tax summary -------------------------------------------------------------

frmTaxSummary::frmTaxSummary(QWidget* parent)
    : PrintChoiceDialog(QStringLiteral("frmTaxSummary"), QStringLiteral("Tax"), QStringLiteral("School District"),
                        QStringLiteral("COE"), QStringLiteral("&Cancel"), parent) {
    optDistrict = m_upper;
    optDistrict->setObjectName(QStringLiteral("optDistrict"));
    optCOE = m_lower;
    optCOE->setObjectName(QStringLiteral("optCOE"));
    // Without session parameters the dialog keeps the plain caption "Tax", since gParam() is read
    // only after this test.
    if (hasGlobalParam()) {
        if (gParam().LogonUserGroup == 2) setWindowTitle(QStringLiteral("Taxes (not applicable to miscellaneous funds)"));
        else if (gParam().LogonUserGroup == 7) setWindowTitle(QStringLiteral("Taxes"));
    }
}

void frmTaxSummary::cmdView_Click() {
    if (!optDistrict->isChecked() && !optCOE->isChecked()) {
        askForChoice();
        return;
    }
    // Written only here, so leaving by Cancel keeps the preset 999.
    gTaxSummaryType = optDistrict->isChecked() ? 1 : 0;
    close();
}

// ---- Charter block grant -------------------------------------------------------

frmCharterBlockGrantPrint::frmCharterBlockGrantPrint(QWidget* parent)
    : PrintChoiceDialog(QStringLiteral("frmCharterBlockGrantPrint"), QStringLiteral("Block Grant COE"),
                        QStringLiteral("Block Grant COE"), QStringLiteral("ADA Allocation"), QStringLiteral("&Close"),
                        parent) {
    optBG = m_upper;
    optBG->setObjectName(QStringLiteral("optBG"));
    optADA = m_lower;
    optADA->setObjectName(QStringLiteral("optADA"));
    // The click itself stores the answer, which is why cmdView_Click tests the global value and
    // not the buttons.
    connect(optBG, &QRadioButton::clicked, this, [] { BlockGrantPrintChoice = 1; });
    connect(optADA, &QRadioButton::clicked, this, [] { BlockGrantPrintChoice = 2; });
}

void frmCharterBlockGrantPrint::cmdView_Click() {
    if (BlockGrantPrintChoice == 999) {
        askForChoice();
        return;
    }
    close();
}

void askBlockGrantPrintChoice(bool showClose) {
    // The preset must come before the dialog: an answer left from an earlier print would let Print
    // pass with no option chosen.
    BlockGrantPrintChoice = 999;
    frmCharterBlockGrantPrint dlg;
    dlg.cmdClose->setVisible(showClose);
    dlg.showModal();
}

int askTaxSummaryType() {
    gTaxSummaryType = 999;
    frmTaxSummary dlg;
    dlg.showModal();
    return gTaxSummaryType;
}

}  // namespace pd
