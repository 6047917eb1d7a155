/*
 * Ties three pages to one stored row and works out which first-year and ceased-operation answers
 * to show. The pages are created and registered with the base class before Form_Load; rowsShown
 * then brings answers and days into step with the row and clears the changed mark this leaves. The
 * first reason saveRefusal finds is the one returned.
 */
#include "forms/county_charter_block_grant/frmAttCsBgCoe.h"

#include "entry_screen_services/CertKeys.h"
#include "forms/charter_common/AnnualPrerequisite.h"
#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "forms/county_charter_block_grant/AttCsBgCoePages.h"
#include "forms/county_charter_block_grant/frmAttCoeBgADA.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintState.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pd {

FormWindowDecl frmAttCsBgCoe::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("AttCsBgCoe");
    d.moduleName = QStringLiteral("frmAttCsBgCoe");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {39, 41, 36};
    d.wholeRowWrite = true;
    d.childDeleteQuestion = QStringLiteral("This will delete the ADA allocation.\nDo you really want to delete?");
    d.certKey = [](clsGlobalParam& ctx, db::Recordset& rows) {
        return certkey::twoTableGroupKey(ctx, rows, true, QStringLiteral("AttCsBgCoe"),
                                         QStringLiteral("AttCsBgCoeAda"));
    };
    return d;
}

// Empty by default, which makes cmdADA_Click open the real window. The reference is to a single
// static, so a function set here serves every window of this class until it is cleared.
std::function<void(clsGlobalParam&, QWidget*)>& frmAttCsBgCoe::allocationWindow() {
    static std::function<void(clsGlobalParam&, QWidget*)> open;
    return open;
}

frmAttCsBgCoe::frmAttCsBgCoe(QWidget* parent) : CharterFormWindow(declaration(), kFormNo, parent) {
    setObjectName(QStringLiteral("frmAttCsBgCoe"));
    ctlAttCsBgCoe_11 = new ctlAttCsBgCoe_1(this);
    ctlAttCsBgCoe_22 = new ctlAttCsBgCoe_2(this);
    ctlAttCsBgCoe_33 = new ctlAttCsBgCoe_3(this);
    addPage(ctlAttCsBgCoe_11, QStringLiteral("Elementary and High School"));
    addPage(ctlAttCsBgCoe_22, QStringLiteral("Supplemental Instructional Hours"));
    addPage(ctlAttCsBgCoe_33, QStringLiteral("Days of Operation"));
    // Must precede Form_Load, since rowsShown and showAnswers use days() and the page pointers
    // without a null check.
    setCharterPages(ctlAttCsBgCoe_11->questions(), ctlAttCsBgCoe_33);

    cmdADA = new QPushButton(QStringLiteral("&ADA Allocation"), picControl);
    cmdADA->setObjectName(QStringLiteral("cmdADA"));
    cmdADA->setFont(cmdRecalculate->font());
    cmdADA->setFixedSize(117, 21);
    cmdADA->setAutoDefault(false);
    if (auto* row = qobject_cast<QHBoxLayout*>(picControl->layout())) row->insertWidget(0, cmdADA);
    connect(cmdADA, &QPushButton::clicked, this, &frmAttCsBgCoe::cmdADA_Click);

    gTrackSwitchRefused = false;
    Form_Load();
    if (!GParam.SchoolName.isEmpty()) setWindowTitle(windowTitle() + QStringLiteral(" \\ ") + GParam.SchoolName);
}

// The first-year answer is derived: a stored Dater that holds a date means Yes, otherwise No.
// Ceased is Yes in period 3 whatever OptionDay holds, and in other periods only when OptionDay is
// 1. Pass true only when there is a row, because rows() is dereferenced.
void frmAttCsBgCoe::showAnswers(bool stored) {
    ctlAttCsBgCoe_1& p1 = *ctlAttCsBgCoe_11;
    const bool annual = GParam.ReportPeriod == 3;
    bool ceased = annual;
    if (stored) {
        if (DaterHoldsDate(p1.Dater())) p1.setOptionYes(true);
        else p1.setOptionNo(true);
        ceased = annual || charterdays::numberOf(*rows(), QStringLiteral("OptionDay")) == 1;
    } else {
        p1.setOptionNo(true);
        p1.setDater(kNoDate);
    }
    days()->showCeaseAnswer(ceased);
}

void frmAttCsBgCoe::rowsShown(FillReason reason) {
    // The fills above raised PropChanged: what follows is the program's too.
    setDataChanged(false);
    gTrackSwitchRefused = false;
    switch (reason) {
    case FillReason::Load:
    case FillReason::Cancel:
    case FillReason::Delete:
        // Each of these three fills can end without a row; the window then shows No, no date and
        // an empty days page.
        if (!hasRow()) {
            showAnswers(false);
            days()->clearPage();
        } else {
            // "No" is taken back first, so the answer shown is a change whose
            // reaction runs.
            ctlAttCsBgCoe_11->setOptionNo(false);
            showAnswers(true);
            days()->showRow(reason != FillReason::Cancel);
        }
        break;
    case FillReason::Save:
        // The answers on screen stay as they are after a save; only the days page is refreshed.
        days()->refreshAfterSave();
        break;
    }
    layoutPages();
    // Cleared again because setting the answers and days above can mark the window changed, and a
    // row just shown would then look edited.
    setDataChanged(false);
}

QString frmAttCsBgCoe::saveRefusal() {
    ctlAttCsBgCoe_1& p1 = *ctlAttCsBgCoe_11;
    ctlAttCsBgCoe_3& p3 = *ctlAttCsBgCoe_33;
    if (!p1.OptionYes() && !p1.OptionNo()) return chartersave::answerFirstYear();
    // From here each check runs only while refusal is empty, so the order of the lines is the
    // order of the messages: if the days pass, a bad first-year date is reported before missing
    // P-2 data.
    QString refusal = daysRefusal();
    if (refusal.isEmpty()) refusal = chartersave::firstYearDateRefusal(*p1.questions(), p1, GParam.ReportYear);
    if (refusal.isEmpty() && GParam.ReportPeriod == 3 && !p3.SingleTrack() && !p3.MultiTrack())
        refusal = chartersave::selectTrack();
    if (refusal.isEmpty()) refusal = secondPeriodRefusal();
    return refusal;
}

void frmAttCsBgCoe::Print() {
    // The destructor resets the global flag on every way out of Print, an exception included, so
    // it does not stay set for a later print started elsewhere.
    struct FromWindow {
        FromWindow() { BlockGrantPrintFromWindow = true; }
        ~FromWindow() { BlockGrantPrintFromWindow = false; }
    } fromWindow;
    CharterFormWindow::Print();
}

void frmAttCsBgCoe::cmdADA_Click() {
    if (!hasRow()) {
        ui::msgBox(QStringLiteral("Attendance Charter School Block Grant COE data must be saved before access to ADA "
                                  "allocation is allowed."),
                   ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    guarded(declaration().moduleName, QStringLiteral("cmdADA_Click"), [&] {
        // The allocation works on a copy of this window's context; the
        // window's own context is never rewritten.
        clsGlobalParam ctx = GParam;
        if (allocationWindow()) {
            allocationWindow()(ctx, this);
            return;
        }
        // Lives on the stack although it has a parent: Qt removes it from the parent's children
        // when it is destroyed, so it is not deleted twice.
        frmAttCoeBgADA allocation(ctx, this);
        allocation.showModal();
    });
}

}  // namespace pd
