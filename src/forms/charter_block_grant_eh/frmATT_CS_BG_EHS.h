#pragma once
// The charter block grant attendance window, elementary/high layout (form 43,
// table ATT_CS_BG_EHS): one charter school's row for the fiscal year and
// period on four tabbed pages, "Elementary and High School" (the first-year
// question and section A), "NPS/LCI" (section B), "Supplemental
// Instructional Hours" (section C) and "Days of Operation" (section D).
// No menu, grid or button opens it; the edit check's days rule reads the
// stored row instead of the window.
//
// The form is computed and checked by the table-driven engine (no server):
// Save writes the row, computes and C-9 from the cell map's
// formulas, keys the row and writes the status row in one transaction;
// Check/Save then checks the stored row with the engine. What the window adds
// to FormWindow:
//  - opening and Cancel derive the first-year answer from Dater and the
//    calendar from the track columns, without changing the row;
//  - a save is refused, with the reason, when an Annual form has no track
//    choice, when an Annual multi-track form has no P-2 data, or when the
//    first year's date is no date; otherwise the days page goes into the row
//    under the period rules, in the save's one transaction;
//  - an Annual Check/Save stores the row as a Save does and runs the check
//    only when the P-2 form has passed its own; a P-2 save withdraws the
//    Annual form's check.
// The pages read the period from the window's context, never the session's.

#include "entry_screen_services/FormWindow.h"

namespace pd {

class ctlATT_CS_BG_EHS_1;
class ctlATT_CS_BG_EHS_2;
class ctlATT_CS_BG_EHS_3;
class ctlAttCsBgEhs4;
class CharterDaysController;

class frmATT_CS_BG_EHS : public FormWindow {
    Q_OBJECT
public:
    explicit frmATT_CS_BG_EHS(QWidget* parent = nullptr);

    static FormWindowDecl declaration();
    static constexpr std::int32_t kFormNo = 43;

    ctlATT_CS_BG_EHS_1* ctlATT_CS_BG_EHS_11 = nullptr;   // Elementary and High School
    ctlAttCsBgEhs4* ctlAttCsBgEhs4_ = nullptr;            // NPS/LCI
    ctlATT_CS_BG_EHS_2* ctlATT_CS_BG_EHS_22 = nullptr;   // Supplemental Instructional Hours
    ctlATT_CS_BG_EHS_3* ctlATT_CS_BG_EHS_33 = nullptr;   // Days of Operation

    CharterDaysController* days() const { return m_days; }

    // The save's checks, in order; empty when the save may go on, else the
    // message that refuses it.
    QString saveRefusal();

protected:
    void rowsShown(FillReason reason) override;
    bool saveAllowed(bool checkSave) override;
    void writeRowExtras(db::Recordset& row) override;
    QString checkRefusal(db::Connection& conn) override;
    void pageEntered(EntryPage* page) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showFirstYearAnswer();
    CharterDaysController* m_days = nullptr;
};

}  // namespace pd
