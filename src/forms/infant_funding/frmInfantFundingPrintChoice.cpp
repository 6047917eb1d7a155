/*
 * Builds a fixed-size modal dialog of four options and turns the chosen one into a call of one of
 * four print routines. The opening window fills the fields through the setters, then calls
 * showModal; a click on View copies the fields into one InfantFundingArgs, the same whichever
 * routine receives it. The fields are passed on unchecked, so a setter left out sends a zero or an
 * empty text to the printout.
 */
#include "forms/infant_funding/frmInfantFundingPrintChoice.h"

#include "entry_screen_services/DialogParts.h"
#include "forms/infant_funding/InfantFundingPrint.h"
#include "platform/ui/MsgBox.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace pd {

namespace {

using dlg::px;

// The hook is a static inside the function, made on first use and shared by all instances of the
// dialog; returning a reference lets setHeadlessHook assign through it.
std::function<void(frmInfantFundingPrintChoice&)>& headlessHook() {
    static std::function<void(frmInfantFundingPrintChoice&)> hook;
    return hook;
}

}  // namespace

frmInfantFundingPrintChoice::frmInfantFundingPrintChoice(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInfantFundingPrintChoice"));
    setWindowTitle(QStringLiteral("Infant Funding Report selection"));
    setModal(true);
    setFixedSize(px(5670), px(2010));

    Frame1 = new QGroupBox(QStringLiteral("Select report type"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(px(120), px(120), px(4005), px(1815));
    // The buttons share Frame1 as parent, so Qt keeps them exclusive: checking one clears the
    // others.
    auto option = [this](const char* name, const char* caption, int top, int width) {
        auto* o = new QRadioButton(QString::fromLatin1(caption), Frame1);
        o->setObjectName(QString::fromLatin1(name));
        o->setGeometry(px(480), px(top), px(width) + 40, px(375));
        return o;
    };
    optAllocationData = option("optAllocationData", "Allocation", 240, 1575);
    optTransfer = option("optTransfer", "Transfer", 600, 1095);
    optJustification = option("optJustification", "Justification", 960, 1335);
    optAllocation = option("optAllocation", "Infant Entitlement", 1320, 1575);

    cmdView = dlg::commandButton(this, QStringLiteral("&View"), QStringLiteral("cmdView"), 4320, 960);
    cmdClose = dlg::commandButton(this, QStringLiteral("&Cancel"), QStringLiteral("cmdClose"), 4320, 1500);
    cmdView->setGeometry(px(4320), px(960), px(1215), px(435));
    cmdClose->setGeometry(px(4320), px(1500), px(1215), px(435));
    cmdView->setDefault(true);
    cmdView->setAutoDefault(true);
    cmdClose->setAutoDefault(false);
    // Tab goes from the two buttons to the options in an order that differs from their places from
    // top to bottom. Each call links onto the end of the one before, so the calls must keep their
    // order.
    setTabOrder(cmdView, cmdClose);
    setTabOrder(cmdClose, optAllocation);
    setTabOrder(optAllocation, optTransfer);
    setTabOrder(optTransfer, optJustification);
    setTabOrder(optJustification, optAllocationData);

    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmInfantFundingPrintChoice::cmdView_Click() {
    void (*routine)(InfantFundingArgs) = nullptr;
    if (optAllocationData->isChecked()) routine = &PrintInfantFundingAllocationData;
    else if (optAllocation->isChecked()) routine = &PrintInfantFundingAllocation;
    else if (optTransfer->isChecked()) routine = &PrintInfantFundingTransfer;
    else if (optJustification->isChecked()) routine = &PrintInfantFundingJustification;
    // A null routine means that no option was checked; the message leaves the dialog open for
    // another try.
    if (!routine) {
        ui::msgBox(QStringLiteral("Please select report type"), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    InfantFundingArgs a;
    a.reportName = m_frmName;
    a.districtId = m_distId;
    a.countyId = m_countId;
    a.reportYear = m_year;
    a.reportPeriod = m_period;
    a.fiscalYearCaption = m_fiscalYearText;
    a.periodText = m_periodText;
    a.countyName = m_countyName;
    a.districtName = m_districtName;
    a.schoolId = m_schoolId;
    a.formNo = m_formNo;
    a.print = false;
    a.blank = false;
    a.heading = 1;
    routine(a);
}

void frmInfantFundingPrintChoice::setHeadlessHook(std::function<void(frmInfantFundingPrintChoice&)> hook) {
    // The hook stays set for later dialogs until it is replaced; an empty function removes it.
    headlessHook() = std::move(hook);
}

void frmInfantFundingPrintChoice::showModal() {
    cmdView->setFocus();
    dlg::runModal<frmInfantFundingPrintChoice>(*this, headlessHook());
}

}  // namespace pd
