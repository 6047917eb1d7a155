#pragma once
// Page D of the district attendance form: independent study, CalWORKs,
// apprentice hours, cumulative enrollment and the community day school
// additional funds, lines D-1 to D-11, Elementary and High School. Line D-2
// closes for ROC/P types 1 and 5 (of the context handed to SetLEAType).

#include "entry_screen_services/EntryPage.h"

namespace pd {

class ctlATT_SD_4 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlATT_SD_4(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

}  // namespace pd
