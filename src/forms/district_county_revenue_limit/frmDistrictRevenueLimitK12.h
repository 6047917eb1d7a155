#pragma once
// The district revenue-limit window (form 92, table DistrictLimitK12): the
// district's one row for the fiscal year and period on four tabbed pages. The
// form has no calculation and no check: every Save is recorded as checked with
// no errors. Before every save (closing included) the PERS rate for school
// safety personnel (line C-10) must lie in [0, 1); otherwise the window says
// so, nothing is stored and a close stays cancelled.

#include "entry_screen_services/FormWindow.h"

namespace pd {

class ctlDistrictLimitK12_1;
class ctlDistrictLimitK12_2;
class ctlDistrictLimitK12_3;
class ctlDistrictLimitK12_4;

class frmDistrictRevenueLimitK12 : public FormWindow {
    Q_OBJECT
public:
    explicit frmDistrictRevenueLimitK12(QWidget* parent = nullptr);

    static FormWindowDecl declaration();
    static inline const char* kPersRateMessage = "PERS Rate for School Safety Personnel Should be >=0 and < 1";
    // Whether a PERS rate may be saved: 0 <= rate < 1.
    static bool persRateAccepted(double rate) { return rate >= 0.0 && rate < 1.0; }

    ctlDistrictLimitK12_1* ctlDistrictLimitK12_11 = nullptr;
    ctlDistrictLimitK12_2* ctlDistrictLimitK12_22 = nullptr;
    ctlDistrictLimitK12_3* ctlDistrictLimitK12_33 = nullptr;
    ctlDistrictLimitK12_4* ctlDistrictLimitK12_44 = nullptr;

protected:
    bool saveAllowed(bool checkSave) override;
};

}  // namespace pd
