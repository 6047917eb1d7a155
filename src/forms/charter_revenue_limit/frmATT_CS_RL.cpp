#include "forms/charter_revenue_limit/frmATT_CS_RL.h"

#include "forms/charter_common/AnnualPrerequisite.h"
#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_1.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_2.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_3.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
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

frmATT_CS_RL::frmATT_CS_RL(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlATT_CS_RL_11 = new ctlATT_CS_RL_1(this);
    ctlATT_CS_RL_22 = new ctlATT_CS_RL_2(this);
    ctlATT_CS_RL_33 = new ctlATT_CS_RL_3(this);
    addPage(ctlATT_CS_RL_11, QStringLiteral("Elementary and High School"));
    addPage(ctlATT_CS_RL_22, QStringLiteral("Supplemental Instructional Hours"));
    addPage(ctlATT_CS_RL_33, QStringLiteral("Days of Operation"));
    m_days = new CharterDaysController(this, ctlATT_CS_RL_33, ctlATT_CS_RL_11->questions());
    Form_Load();
    if (!GParam.SchoolName.isEmpty()) setWindowTitle(windowTitle() + QStringLiteral(" \\ ") + GParam.SchoolName);
}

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
    auto defaultCeaseAnswer = [&] {
        gOptionDayYes = annual;
        if (annual) p1.setOptionDayYes(true);
        else p1.setOptionDayNo(true);
    };
    switch (reason) {
    case FillReason::Load:
        if (!hasRow()) {
            p1.setDater(kNoDate);
            m_days->clearPage();
            defaultCeaseAnswer();
        } else {
            showFirstYearAnswer();
            const bool ceased = charterdays::numberOf(*rows(), QStringLiteral("OptionDay")) == 1;
            gOptionDayYes = ceased;
            p1.setOptionDayYes(ceased);
            p1.setOptionDayNo(!ceased);
            if (annual) {
                gOptionDayYes = true;
                p1.setOptionDayYes(true);
            }
            setDataChanged(false);
            m_days->showRow(true);
        }
        break;
    case FillReason::Cancel:
        if (!hasRow()) {
            p1.setOptionNo(true);
            p1.setDater(kNoDate);
            m_days->clearPage();
        } else {
            p1.setOptionNo(false);
            showFirstYearAnswer();
            m_days->showRow(false);
        }
        break;
    case FillReason::Delete:
        p1.setOptionNo(true);
        p1.setDater(kNoDate);
        m_days->clearPage();
        defaultCeaseAnswer();
        break;
    case FillReason::Save:
        m_days->refreshAfterSave();
        break;
    }
    layoutPages();
    setDataChanged(false);
}

QString frmATT_CS_RL::saveRefusal() {
    ctlATT_CS_RL_1& p1 = *ctlATT_CS_RL_11;
    ctlATT_CS_RL_3& p3 = *ctlATT_CS_RL_33;
    const bool annual = GParam.ReportPeriod == 3;
    const bool calendar = p3.SingleTrack() || p3.MultiTrack();
    if (annual && !calendar) return chartersave::selectTrack();
    if (gOptionDayYes) {
        if (!calendar) return chartersave::selectTrack();
        if (p3.NumberOfSchDayST() == 0 && p3.value(QStringLiteral("NumberOfSchDayMT")) == 0)
            return chartersave::daysMustBeReported();
    }
    if (!p1.OptionNo() && !p1.OptionYes()) return chartersave::answerFirstYear();
    if (annual && p3.MultiTrack() &&
        annualprereq::secondPeriodDataMissing(gAdoUtil().Conn(), GParam, kFormNo))
        return annualprereq::saveRefusalText();
    return chartersave::firstYearDateRefusal(*p1.questions(), p1, GParam.ReportYear);
}

bool frmATT_CS_RL::saveAllowed(bool /*checkSave*/) {
    const QString refusal = saveRefusal();
    if (refusal.isEmpty()) return true;
    ui::msgBox(refusal, ui::mb::Information | ui::mb::OKOnly);
    return false;
}

void frmATT_CS_RL::writeRowExtras(db::Recordset& row) {
    m_days->storeIntoRow(row);
    row.setValue(QStringLiteral("OptionDay"), Variant(std::int16_t(gOptionDayYes ? 1 : 0)));
}

const srv::ParamCollection* frmATT_CS_RL::validationParams() {
    m_params.clear();
    m_params.insert(QStringLiteral("SingleTrack"), Variant(ctlATT_CS_RL_33->SingleTrack()));
    return &m_params;
}

QString frmATT_CS_RL::checkRefusal(db::Connection& conn) {
    return annualprereq::annualCheckRefusal(conn, GParam, kFormNo, ctlATT_CS_RL_33->MultiTrack());
}

void frmATT_CS_RL::saveStatements(db::Connection& conn) { annualprereq::withdrawAnnualCheck(conn, GParam, kFormNo); }

void frmATT_CS_RL::pageEntered(EntryPage* page) {
    if (page == ctlATT_CS_RL_33 &&
        !(GParam.ReportPeriod == 3 && hasRow() && (ctlATT_CS_RL_33->MultiTrack() || ctlATT_CS_RL_33->SingleTrack())))
        return;
    FormWindow::pageEntered(page);
}

void frmATT_CS_RL::closeEvent(QCloseEvent* e) {
    FormWindow::closeEvent(e);
    if (e->isAccepted()) gTrackSwitchRefused = false;
}

}  // namespace pd
