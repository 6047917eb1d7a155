#pragma once
// Page "Elementary and High School" of the charter block grant attendance
// form, elementary/high layout (form 43): the first-year question with the
// date instruction commenced (Dater), and section A, lines, each
// with an Elementary and a High School box. Every box keeps the state it was
// created with: the grey boxes (the High School column of kindergarten to
// grade 8, the Elementary column of grades 9 to 12, and the totals A-17 and
// A-18 that the calculation fills) only show their values. The Tags are
// designer data that nothing reads, so SetLEAType changes no box.
//
// "Yes" opens the date box, except in P-1, where it empties and closes it as
// "No" does; the period is the window's (setReportPeriod). The page raises
// DaterEnabled and DaterDisabled as the date box opens and closes.

#include "entry_screen_services/EntryPage.h"
#include "forms/charter_common/CharterQuestions.h"

namespace pd {

class ctlATT_CS_BG_EHS_1 : public EntryPage, public CharterAnswers {
    Q_OBJECT
public:
    explicit ctlATT_CS_BG_EHS_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    void setReportPeriod(int period) { m_period = period; }

    void SetLEAType(clsGlobalParam& ctx) override;

signals:
    void DaterEnabled();
    void DaterDisabled();

private:
    int m_period = 0;
};

}  // namespace pd
