/*
 * Puts the three pages into the charter form window, fills the answers that are derived and not
 * stored as such, and decides whether a save may go ahead. The constructor builds the pages before
 * Form_Load, since rowsShown works through the page pointers. rowsShown then brings questions and
 * days page in line with the row after a load, cancel, delete or save, and saveRefusal reads the
 * same pages before a save.
 */
#include "forms/charter_revenue_limit/frmATT_CS_RL.h"

#include "forms/charter_common/AnnualPrerequisite.h"
#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_1.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_2.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_3.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QDate>

namespace pd {


FormWindowDecl frmATT_CS_RL::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("ATT_CS_RL");
    d.moduleName = QStringLiteral("frmATT_CS_RL");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {72, 73, 74};
    return d;
}

frmATT_CS_RL::frmATT_CS_RL(QWidget* parent) : CharterFormWindow(declaration(), kFormNo, parent) {
    ctlATT_CS_RL_11 = new ctlATT_CS_RL_1(this);
    ctlATT_CS_RL_22 = new ctlATT_CS_RL_2(this);
    ctlATT_CS_RL_33 = new ctlATT_CS_RL_3(this);
    addPage(ctlATT_CS_RL_11, QStringLiteral("Elementary and High School"));
    addPage(ctlATT_CS_RL_22, QStringLiteral("Supplemental Instructional Hours"));
    addPage(ctlATT_CS_RL_33, QStringLiteral("Days of Operation"));
    setCharterPages(ctlATT_CS_RL_11->questions(), ctlATT_CS_RL_33);
    // Comes after the pages are made, added and passed to setCharterPages; rowsShown dereferences
    // them and would otherwise meet null pointers.
    Form_Load();
    if (!GParam.SchoolName.isEmpty()) setWindowTitle(windowTitle() + QStringLiteral(" \\ ") + GParam.SchoolName);
}

// The answer follows from the date shown on the page, so Dater must be filled before this runs: a
// date there means Yes, none means No.
void frmATT_CS_RL::showFirstYearAnswer() {
    if (DaterHoldsDate(ctlATT_CS_RL_11->Dater())) ctlATT_CS_RL_11->setOptionYes(true);
    else ctlATT_CS_RL_11->setOptionNo(true);
}

void frmATT_CS_RL::rowsShown(FillReason reason) {
    ctlATT_CS_RL_1& p1 = *ctlATT_CS_RL_11;
    const bool annual = GParam.ReportPeriod == 3;
    // The fills above raised PropChanged: what follows is the program's too.
    setDataChanged(false);
    gTrackSwitchRefused = false;
    // The stored answers: the ceased-operation answer from OptionDay (Yes in
    // the Annual period), the first-year answer from Dater.
    auto storedAnswers = [&] {
        // In the Annual period the answer is Yes without a look at OptionDay; otherwise only the
        // value 1 gives Yes. It reads the current row, so it may be called only when hasRow() is
        // true.
        days()->showCeaseAnswer(annual || charterdays::numberOf(*rows(), QStringLiteral("OptionDay")) == 1);
        showFirstYearAnswer();
    };
    switch (reason) {
    case FillReason::Load:
        // Loading without a row sets neither first-year button, so the question can stay open
        // until saveRefusal asks for it. Cancel and Delete set No instead.
        if (!hasRow()) {
            p1.setDater(kNoDate);
            days()->clearPage();
            days()->showCeaseAnswer(annual);
        } else {
            storedAnswers();
            // Showing the answers can count as a change, so the flag is cleared again before the
            // days page is filled.
            setDataChanged(false);
            days()->showRow(true);
        }
        break;
    case FillReason::Cancel:
        if (!hasRow()) {
            p1.setOptionNo(true);
            p1.setDater(kNoDate);
            days()->clearPage();
            days()->showCeaseAnswer(annual);
        } else {
            // "No" is taken back first, so the answer shown is a change whose
            // reaction runs.
            p1.setOptionNo(false);
            storedAnswers();
            days()->showRow(false);
        }
        break;
    case FillReason::Delete:
        p1.setOptionNo(true);
        p1.setDater(kNoDate);
        days()->clearPage();
        days()->showCeaseAnswer(annual);
        break;
    case FillReason::Save:
        days()->refreshAfterSave();
        break;
    }
    layoutPages();
    // Must stay last: filling and laying out the pages is not an edit by the user.
    setDataChanged(false);
}

// Returns the reason for the first check that fails, or an empty string if the save may proceed.
// The missing track is tested first and ends the method at once. The first-year answer is tested
// before its date, so firstYearDateRefusal runs only when Yes or No has been chosen.
QString frmATT_CS_RL::saveRefusal() {
    ctlATT_CS_RL_1& p1 = *ctlATT_CS_RL_11;
    ctlATT_CS_RL_3& p3 = *ctlATT_CS_RL_33;
    if (GParam.ReportPeriod == 3 && !p3.SingleTrack() && !p3.MultiTrack()) return chartersave::selectTrack();
    QString refusal = daysRefusal();
    if (refusal.isEmpty() && !p1.OptionNo() && !p1.OptionYes()) refusal = chartersave::answerFirstYear();
    if (refusal.isEmpty()) refusal = secondPeriodRefusal();
    if (refusal.isEmpty()) refusal = chartersave::firstYearDateRefusal(*p1.questions(), p1, GParam.ReportYear);
    return refusal;
}

}  // namespace pd
