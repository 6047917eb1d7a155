#pragma once
// Page "Elementary and High School" of the charter revenue-limit attendance
// form: the first-year and ceased-operation questions (CharterQuestions), and
// section A, lines for resident and for non-resident
// pupils, each with an Elementary and a High School box. The grey boxes (the
// High School column of kindergarten to grade 8, the Elementary column of
// grades 9 to 12, and the totals that the
// calculation fills) only show their values; every other box takes entry.
// The Tags are designer data: no rule of the page reads them.

#include "entry_screen_services/EntryPage.h"
#include "forms/charter_common/CharterQuestions.h"

namespace pd {

class ctlATT_CS_RL_1 : public EntryPage, public CharterAnswers {
    Q_OBJECT
public:
    explicit ctlATT_CS_RL_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    // The date box follows the first-year answer; in the Annual period the
    // ceased-operation answers are closed. No box depends on the LEA.
    void SetLEAType(clsGlobalParam& ctx) override;

protected:
    // High School A-9, the first open box of its column, brings the page back
    // to its top before the box is brought into view.
    void scrollIntoView(QWidget* w) override;
};

}  // namespace pd
