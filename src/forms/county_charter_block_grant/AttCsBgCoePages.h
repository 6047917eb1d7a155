#pragma once
// The three pages of the county office charter block grant attendance window
// (form 49, table AttCsBgCoe), each line's boxes named "txt" plus the column
// the form's line table gives it (foundation/AttCsBgCoeLines.h):
//  - ctlAttCsBgCoe_1, placed as ctlAttCsBgCoe_11: the ceased-operation and
//    first-year questions with the date instruction commenced, and lines A-1
//    to A-42 in an Elementary and a High School column. Grades 9 - 12 are
//    entered in the High School column, everything else in the Elementary
//    one; the other cell of is a grey box of the row, the other
//    cell of a grey placeholder ("Unused" + line) that stands
//    for no column; are the totals the calculation fills.
//  - ctlAttCsBgCoe_2, placed as ctlAttCsBgCoe_22: the supplemental
//    instructional hours B-1 to B-9 in whole hours.
//  - ctlAttCsBgCoe_3, placed as ctlAttCsBgCoe_33: the days-of-operation page
//    of the charter forms, lines C-1 to C-12.
// Every box keeps the state it was created with; SetLEAType of page A only
// follows the answers (the date box by the first-year answer, the
// ceased-operation answers closed in the Annual period).

#include "entry_screen_services/EntryPage.h"
#include "forms/charter_common/CharterQuestions.h"
#include "forms/charter_common/DaysOfOperationPage.h"

namespace pd {

class ctlAttCsBgCoe_1 : public EntryPage, public CharterAnswers {
    Q_OBJECT
public:
    explicit ctlAttCsBgCoe_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    void SetLEAType(clsGlobalParam& ctx) override;
    // A placeholder "Unused11" to "Unused40", or null.
    QWidget* unused(int line) const;

protected:
    // High School A-9 follows the last Elementary box at the page's foot: the
    // page goes back to its top before the box comes into view.
    void scrollIntoView(QWidget* w) override;
};

class ctlAttCsBgCoe_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlAttCsBgCoe_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

class ctlAttCsBgCoe_3 : public DaysOfOperationPage {
    Q_OBJECT
public:
    explicit ctlAttCsBgCoe_3(QWidget* parent = nullptr)
        : DaysOfOperationPage(QStringLiteral("ctlAttCsBgCoe_33"), QStringLiteral("ctlAttCsBgCoe_3"), parent) {}
};

}  // namespace pd
