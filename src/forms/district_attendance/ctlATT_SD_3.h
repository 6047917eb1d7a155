#pragma once
// Page C of the district attendance form: supplemental instructional hours,
// lines C-1 to C-10, Elementary and High School, in whole hours. The C-10
// totals are filled by the calculation when the form is saved.

#include "entry_screen_services/EntryPage.h"

namespace pd {

class ctlATT_SD_3 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlATT_SD_3(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

}  // namespace pd
