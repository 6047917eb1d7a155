/*
 * Puts the shared charter rules into the hooks of FormWindow: refuse a save, add the days page and
 * OptionDay to the row, pass the track choice to the rules and refuse an Annual check. The hooks
 * work through the days page and its controller, so setCharterPages must run before they are used.
 */
#include "forms/charter_common/CharterFormWindow.h"

#include "forms/charter_common/AnnualPrerequisite.h"
#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>

namespace pd {

CharterFormWindow::CharterFormWindow(FormWindowDecl decl, std::int32_t formNo, QWidget* parent)
    : FormWindow(std::move(decl), parent), m_formNo(formNo) {}

void CharterFormWindow::setCharterPages(CharterQuestions* questions, DaysOfOperationPage* daysPage) {
    m_daysPage = daysPage;
    m_days = new CharterDaysController(this, daysPage, questions);
}

QString CharterFormWindow::daysRefusal() const {
    if (!gOptionDayYes) return QString();
    if (!m_daysPage->SingleTrack() && !m_daysPage->MultiTrack()) return chartersave::selectTrack();
    // Either count is enough: 175 single-track days with 0 multi-track days passes.
    if (m_daysPage->NumberOfSchDayST() == 0 && m_daysPage->value(QStringLiteral("NumberOfSchDayMT")) == 0)
        return chartersave::daysMustBeReported();
    return QString();
}

QString CharterFormWindow::secondPeriodRefusal() {
    // The tests run left to right, so the database is asked only for an Annual multi-track form.
    if (GParam.ReportPeriod == 3 && m_daysPage->MultiTrack() &&
        annualprereq::secondPeriodDataMissing(gAdoUtil().Conn(), GParam, m_formNo))
        return annualprereq::saveRefusalText();
    return QString();
}

bool CharterFormWindow::saveAllowed(bool /*checkSave*/) {
    const QString refusal = saveRefusal();
    if (refusal.isEmpty()) return true;
    ui::msgBox(refusal, ui::mb::Information | ui::mb::OKOnly);
    return false;
}

void CharterFormWindow::writeRowExtras(db::Recordset& row) {
    m_days->storeIntoRow(row);
    row.setValue(QStringLiteral("OptionDay"), Variant(std::int16_t(gOptionDayYes ? 1 : 0)));
}

const srv::ParamCollection* CharterFormWindow::validationParams() {
    // The caller gets a pointer to this member, so the contents hold only until the next call.
    m_params.clear();
    m_params.insert(QStringLiteral("SingleTrack"), Variant(m_daysPage->SingleTrack()));
    return &m_params;
}

QString CharterFormWindow::checkRefusal(db::Connection& conn) {
    return annualprereq::annualCheckRefusal(conn, GParam, m_formNo, m_daysPage->MultiTrack());
}

void CharterFormWindow::pageEntered(EntryPage* page) {
    // Returning early skips the base handling for the days page alone; other pages reach it
    // regardless.
    if (page == m_daysPage &&
        !(GParam.ReportPeriod == 3 && hasRow() && (m_daysPage->MultiTrack() || m_daysPage->SingleTrack())))
        return;
    FormWindow::pageEntered(page);
}

void CharterFormWindow::closeEvent(QCloseEvent* e) {
    FormWindow::closeEvent(e);
    // The base class may refuse the close, and then the answers must survive for the window still
    // open.
    if (e->isAccepted()) {
        gTrackSwitchRefused = false;
        gOptionDayYes = false;
    }
}

}  // namespace pd
