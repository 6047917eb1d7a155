/*
 * Joins the four pages into one table-driven window and adds what the plain copying of columns
 * does not cover: the first-year answer, the days of operation and the conditions for saving.
 * After a fill, rowsShown derives the answer from the date and lets the days controller show,
 * clear or refresh its page. Before a save, saveRefusal checks the track, the second-period data
 * and the date, and writeRowExtras lets the controller add the days to the row. The two track
 * globals are shared state that is reset at each fill.
 */
#include "forms/charter_block_grant_eh/frmATT_CS_BG_EHS.h"

#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_1.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_2.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_3.h"
#include "forms/charter_block_grant_eh/ctlAttCsBgEhs4.h"
#include "forms/charter_common/AnnualPrerequisite.h"
#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>

namespace pd {

FormWindowDecl frmATT_CS_BG_EHS::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("ATT_CS_BG_EHS");
    d.moduleName = QStringLiteral("frmATT_CS_BG_EHS");
    d.sizePx = QSize(740, 520);
    // Topics 66 and 67 are the miscellaneous funds and the district ROC/P
    // small high schools pages: the first and third pages have their own.
    d.helpTopics = {431, 117, 433, 68};
    d.tableDriven = true;
    return d;
}

frmATT_CS_BG_EHS::frmATT_CS_BG_EHS(QWidget* parent) : FormWindow(declaration(), parent) {
    setObjectName(QStringLiteral("frmATT_CS_BG_EHS"));
    ctlATT_CS_BG_EHS_11 = new ctlATT_CS_BG_EHS_1(this);
    ctlAttCsBgEhs4_ = new ctlAttCsBgEhs4(this);
    ctlATT_CS_BG_EHS_22 = new ctlATT_CS_BG_EHS_2(this);
    ctlATT_CS_BG_EHS_33 = new ctlATT_CS_BG_EHS_3(this);
    addPage(ctlATT_CS_BG_EHS_11, QStringLiteral("Elementary and High School"));
    addPage(ctlAttCsBgEhs4_, QStringLiteral("NPS/LCI"));
    addPage(ctlATT_CS_BG_EHS_22, QStringLiteral("Supplemental Instructional Hours"));
    addPage(ctlATT_CS_BG_EHS_33, QStringLiteral("Days of Operation"));
    // The controller needs the days page and the first page's questions, so both must exist by
    // now. It must itself exist before Form_Load, because rowsShown works through it.
    m_days = new CharterDaysController(this, ctlATT_CS_BG_EHS_33, ctlATT_CS_BG_EHS_11->questions());
    // The form has no ceased-operation question: the days follow the period
    // and the calendar alone.
    gOptionDayYes = false;
    // The period goes in before the first fill because the reaction to "Yes" depends on it.
    ctlATT_CS_BG_EHS_11->setReportPeriod(GParam.ReportPeriod);
    Form_Load();
    if (!GParam.SchoolName.isEmpty()) setWindowTitle(windowTitle() + QStringLiteral(" \\ ") + GParam.SchoolName);
}

// The answer is derived from the date: a row whose Dater holds a date shows "Yes", any other "No".
void frmATT_CS_BG_EHS::showFirstYearAnswer() {
    if (DaterHoldsDate(ctlATT_CS_BG_EHS_11->Dater())) ctlATT_CS_BG_EHS_11->setOptionYes(true);
    else ctlATT_CS_BG_EHS_11->setOptionNo(true);
}

void frmATT_CS_BG_EHS::rowsShown(FillReason reason) {
    ctlATT_CS_BG_EHS_1& p1 = *ctlATT_CS_BG_EHS_11;
    gOptionDayYes = false;
    gTrackSwitchRefused = false;
    p1.setReportPeriod(GParam.ReportPeriod);
    // The fills above raised PropChanged: what follows is the program's too.
    setDataChanged(false);
    switch (reason) {
    case FillReason::Load:
    case FillReason::Delete:
        // Delete takes the clearing branch whatever hasRow says, as does a Load that finds no row.
        if (reason == FillReason::Load && hasRow()) {
            showFirstYearAnswer();
            // Setting the answer may have marked the data as changed, so the mark is cleared
            // before the controller shows the row.
            setDataChanged(false);
            m_days->showRow(true);
        } else {
            p1.setOptionNo(true);
            p1.setDater(kNoDate);
            m_days->clearPage();
        }
        break;
    case FillReason::Cancel:
        if (!hasRow()) {
            p1.setOptionNo(true);
            p1.setDater(kNoDate);
            m_days->clearPage();
        } else {
            // "No" is taken back first, so the answer below is a change
            // whose reaction runs.
            p1.setOptionNo(false);
            showFirstYearAnswer();
            m_days->showRow(false);
        }
        break;
    case FillReason::Save:
        // After a save the answer and the date stay as they are on the page; only the days are
        // refreshed.
        m_days->refreshAfterSave();
        break;
    }
    layoutPages();
    // Filling the pages must not count as the user's edit, so the mark is cleared once more at the
    // end.
    setDataChanged(false);
}

// Returns the message of the first condition that fails, or an empty string when the save may go
// on. It is not a pure check: a date that passes may be written back to the page in its cleaned
// form.
QString frmATT_CS_BG_EHS::saveRefusal() {
    ctlATT_CS_BG_EHS_1& p1 = *ctlATT_CS_BG_EHS_11;
    ctlATT_CS_BG_EHS_3& p3 = *ctlATT_CS_BG_EHS_33;
    const bool annual = GParam.ReportPeriod == 3;
    if (annual && !p3.SingleTrack() && !p3.MultiTrack()) return chartersave::selectTrack();
    // The database is asked only in the Annual period with the multi-track calendar; the earlier
    // conditions cut the test short.
    if (annual && p3.MultiTrack() && annualprereq::secondPeriodDataMissing(gAdoUtil().Conn(), GParam, kFormNo))
        return annualprereq::saveRefusalText();
    // With "No" the date is not checked at all.
    if (p1.OptionYes()) {
        QString cleaned;
        if (!IsDaterValid(p1.Dater(), &cleaned)) return chartersave::invalidDate();
        if (!cleaned.isEmpty()) p1.setDater(cleaned);
    }
    return QString();
}

bool frmATT_CS_BG_EHS::saveAllowed(bool /*checkSave*/) {
    const QString refusal = saveRefusal();
    if (refusal.isEmpty()) return true;
    ui::msgBox(refusal, ui::mb::Information | ui::mb::OKOnly);
    return false;
}

void frmATT_CS_BG_EHS::writeRowExtras(db::Recordset& row) { m_days->storeIntoRow(row); }

QString frmATT_CS_BG_EHS::checkRefusal(db::Connection& conn) {
    return annualprereq::annualCheckRefusal(conn, GParam, kFormNo, ctlATT_CS_BG_EHS_33->MultiTrack());
}

// For the days page the base handling runs only in the Annual period, with a row and a calendar
// chosen; in P-2, for example, the method returns at once. The other pages go straight to the
// base.
void frmATT_CS_BG_EHS::pageEntered(EntryPage* page) {
    if (page == ctlATT_CS_BG_EHS_33 &&
        !(GParam.ReportPeriod == 3 && hasRow() &&
          (ctlATT_CS_BG_EHS_33->MultiTrack() || ctlATT_CS_BG_EHS_33->SingleTrack())))
        return;
    FormWindow::pageEntered(page);
}

void frmATT_CS_BG_EHS::closeEvent(QCloseEvent* e) {
    FormWindow::closeEvent(e);
    // A refused close leaves the window open, so the flag is reset only once the close is
    // accepted.
    if (e->isAccepted()) gTrackSwitchRefused = false;
}

}  // namespace pd
