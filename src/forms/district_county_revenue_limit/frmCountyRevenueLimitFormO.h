#pragma once
// The county office revenue-limit window (Form O, form 90, table
// CountyRevenueLimitFormO): the county office's one row for the fiscal year
// and period on three tabbed pages. The form has no calculation and no check:
// every Save is recorded as checked with no errors.

#include "entry_screen_services/FormWindow.h"

namespace pd {

class ctlCountyRevenueLimitFormO_1;
class ctlCountyRevenueLimitFormO_2;
class ctlCountyRevenueLimitFormO_3;

class frmCountyRevenueLimitFormO : public FormWindow {
    Q_OBJECT
public:
    explicit frmCountyRevenueLimitFormO(QWidget* parent = nullptr);

    static FormWindowDecl declaration();

    ctlCountyRevenueLimitFormO_1* ctlCountyRevenueLimitFormO_11 = nullptr;
    ctlCountyRevenueLimitFormO_2* ctlCountyRevenueLimitFormO_22 = nullptr;
    ctlCountyRevenueLimitFormO_3* ctlCountyRevenueLimitFormO_33 = nullptr;
};

}  // namespace pd
