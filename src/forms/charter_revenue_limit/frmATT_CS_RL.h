#pragma once
// The charter school revenue-limit attendance window (form 41, table
// ATT_CS_RL): one charter school's row for the fiscal year and period on three
// tabbed pages, "Elementary and High School" (the two questions and section
// A), "Supplemental Instructional Hours" (section B) and "Days of Operation"
// (section C). Everything a form window does comes from FormWindow; this
// window adds the answers and the days page around it:
//  - opening and Cancel derive the first-year answer from Dater, the
//    ceased-operation answer from OptionDay (Yes in the Annual period) and
//    the calendar from the track columns, without changing the row;
//  - a save is refused, with the reason, when a track or the days are
//    missing where they must be reported, when the first-year question is
//    unanswered, when an Annual multi-track save has no P-2 data, or when the
//    first year's date is no date of the fiscal year; otherwise the days page
//    goes into the row under the period rules and OptionDay records the
//    answer, in the save's one transaction;
//  - Check/Save hands "SingleTrack" to the rules, runs in the Annual period
//    only when the P-2 form has passed its check, and a P-2 save withdraws
//    the Annual form's check.

#include "forms/charter_common/CharterFormWindow.h"

namespace pd {

class ctlATT_CS_RL_1;
class ctlATT_CS_RL_2;
class ctlATT_CS_RL_3;
class frmATT_CS_RL : public CharterFormWindow {
    Q_OBJECT
public:
    explicit frmATT_CS_RL(QWidget* parent = nullptr);

    static FormWindowDecl declaration();
    static constexpr std::int32_t kFormNo = 41;

    ctlATT_CS_RL_1* ctlATT_CS_RL_11 = nullptr;   // Elementary and High School
    ctlATT_CS_RL_2* ctlATT_CS_RL_22 = nullptr;   // Supplemental Instructional Hours
    ctlATT_CS_RL_3* ctlATT_CS_RL_33 = nullptr;   // Days of Operation

    db::Recordset* rsFormRow() const { return rows(); }

    QString saveRefusal() override;

protected:
    void rowsShown(FillReason reason) override;

private:
    void showFirstYearAnswer();
};

}  // namespace pd
