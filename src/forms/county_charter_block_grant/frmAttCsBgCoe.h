#pragma once
// The county office charter block grant attendance window (form 49, table
// AttCsBgCoe): one county-operated charter school's row for the fiscal year
// and period on three tabbed pages, "Elementary and High School" (the two
// questions and section A), "Supplemental Instructional Hours" (section B)
// and "Days of Operation" (section C: single track, or five tracks kept side
// by side in 55 columns behind one set of boxes).
//
// What the window adds to FormWindow:
//  - the row is written whole (wholeRowWrite); Save computes the totals
//    (A-41, A-42, B-9) and writes the row, its certificate key, the
//    certificate number over the row and its ADA allocation, and the status
//    row in one transaction; a P-2 save withdraws the Annual form's check;
//  - a save is refused, with the reason, in this order: the first-year
//    question unanswered; with days required (the ceased-operation answer Yes,
//    forced in the Annual period) no calendar or no days; the first year's
//    date no real date, or not in the fiscal year; an Annual form without a
//    calendar; an Annual multi-track form without P-2 data;
//  - Check/Save hands "SingleTrack" to the rules and checks the Annual form
//    only once the P-2 form has passed its own check;
//  - Delete removes the school's ADA allocation with the row, in the one
//    transaction;
//  - answering the ceased-operation question or choosing the calendar is an
//    edit: the window is marked changed and the stored row stays as it is
//    until a save;
//  - "&ADA Allocation" opens the allocation window once the row is stored,
//    with the window's own context.
// The ceased-operation answer of the window is reset whenever the window
// shows a row, so nothing of another school's window carries over.

#include "forms/charter_common/CharterFormWindow.h"

#include <functional>

namespace pd {

class ctlAttCsBgCoe_1;
class ctlAttCsBgCoe_2;
class ctlAttCsBgCoe_3;
class frmAttCsBgCoe : public CharterFormWindow {
    Q_OBJECT
public:
    explicit frmAttCsBgCoe(QWidget* parent = nullptr);

    static FormWindowDecl declaration();
    static constexpr std::int32_t kFormNo = 49;

    ctlAttCsBgCoe_1* ctlAttCsBgCoe_11 = nullptr;   // Elementary and High School
    ctlAttCsBgCoe_2* ctlAttCsBgCoe_22 = nullptr;   // Supplemental Instructional Hours
    ctlAttCsBgCoe_3* ctlAttCsBgCoe_33 = nullptr;   // Days of Operation
    QPushButton* cmdADA = nullptr;

    // The save's checks, in order; empty when the save may go on.
    QString saveRefusal() override;
    // Print asks for the form or its ADA allocation, with the choice's Close
    // button, as a print from this window does.
    void Print() override;

    // Stands in for the allocation window when set (tests): opens it for the
    // given context and returns when it has closed.
    static std::function<void(clsGlobalParam&, QWidget* parent)>& allocationWindow();

public slots:
    void cmdADA_Click();

protected:
    void rowsShown(FillReason reason) override;

private:
    void showAnswers(bool stored);
};

}  // namespace pd
