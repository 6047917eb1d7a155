#pragma once
// Page A of the district attendance form: regular and extended-year ADA,
// lines, Elementary and High School. Boxes open by the district's
// grade span alone.

#include "entry_screen_services/EntryPage.h"

namespace pd {

class ctlATT_SD_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlATT_SD_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

}  // namespace pd
