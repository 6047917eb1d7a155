#pragma once
// What the single-row charter attendance windows with the ceased-operation
// question share (the charter revenue-limit form, the county office charter
// block grant form): a first page with the charter questions, a
// days-of-operation page driven by CharterDaysController, and the policy
// around them:
//  - a save the window's saveRefusal() refuses tells the user why and stores
//    nothing; otherwise the days page goes into the row under the period
//    rules and OptionDay records the ceased-operation answer;
//  - Check/Save hands "SingleTrack" (the days page's choice) to the rules and
//    checks the Annual form only once the P-2 form has passed its own check;
//    a P-2 save withdraws the Annual form's check (the form number is the
//    window's);
//  - the days page takes the focus from the tab order only in the Annual
//    period, for a stored row with a calendar chosen;
//  - the program-wide answers (gOptionDayYes, gTrackSwitchRefused) are set
//    from the row whenever the window shows one and cleared when it closes.

#include "entry_screen_services/FormWindow.h"

namespace pd {

class CharterDaysController;
class CharterQuestions;
class DaysOfOperationPage;

class CharterFormWindow : public FormWindow {
    Q_OBJECT
public:
    CharterFormWindow(FormWindowDecl decl, std::int32_t formNo, QWidget* parent = nullptr);

    CharterDaysController* days() const { return m_days; }
    std::int32_t formNo() const { return m_formNo; }

    // The save's checks, in order; empty when the save may go on, else the
    // message that refuses it.
    virtual QString saveRefusal() = 0;

protected:
    // Called by the concrete window once its pages are in place.
    void setCharterPages(CharterQuestions* questions, DaysOfOperationPage* daysPage);
    DaysOfOperationPage* daysPage() const { return m_daysPage; }

    // The save's refusals the charter forms share: with days required (the
    // ceased-operation answer Yes) no calendar or no days; an Annual
    // multi-track form without P-2 data. Empty when they pass.
    QString daysRefusal() const;
    QString secondPeriodRefusal();

    bool saveAllowed(bool checkSave) override;
    void writeRowExtras(db::Recordset& row) override;
    const srv::ParamCollection* validationParams() override;
    QString checkRefusal(db::Connection& conn) override;
    void pageEntered(EntryPage* page) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::int32_t m_formNo;
    CharterDaysController* m_days = nullptr;
    DaysOfOperationPage* m_daysPage = nullptr;
    srv::ParamCollection m_params;
};

}  // namespace pd
