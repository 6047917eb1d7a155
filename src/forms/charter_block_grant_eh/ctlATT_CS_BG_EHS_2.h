#pragma once
// Page "Supplemental Instructional Hours" of the charter block grant
// attendance form, elementary/high layout (form 43): section C, lines C-1 to
// C-9, each with an Elementary and a High School box of whole hours. The High
// School boxes of C-4 to C-8 and both totals C-9 (filled by the calculation)
// are grey from the start. SetLEAType locks one half of the school year by
// the period: at P-1 the Elementary hours served from January 1, 2003 (Tag
// "P1": C-5, C-7), at P-2 those served before it (Tag "P2": C-4, C-6). It
// never opens a box, so locks add up over the page's life.

#include "entry_screen_services/EntryPage.h"

namespace pd {

class ctlATT_CS_BG_EHS_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlATT_CS_BG_EHS_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    void SetLEAType(clsGlobalParam& ctx) override;
};

}  // namespace pd
