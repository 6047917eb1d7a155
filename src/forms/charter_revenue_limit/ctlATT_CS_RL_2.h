#pragma once
// Page "Supplemental Instructional Hours" of the charter revenue-limit
// attendance form: lines B-1 to B-10 in whole hours, Elementary and High
// School. The High School column takes entry on B-1 to B-3 only; both B-10
// totals are filled by the calculation when the form is saved. The page's
// SetLEAType changes nothing: every box keeps its design state.

#include "entry_screen_services/EntryPage.h"

namespace pd {

class ctlATT_CS_RL_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlATT_CS_RL_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    void SetLEAType(clsGlobalParam& /*ctx*/) override {}
};

}  // namespace pd
