#pragma once
// Page "NPS/LCI ADA" of the charter block grant attendance window: lines B-1
// to B-10 with one entry box per line (Elementary for kindergarten to grade
// 8, High School for grades 9 - 12) and grey placeholders in the other
// column. The entry boxes (Tag "1") take input for a resident or non-resident
// record and are grey for a record of supplemental hours and days; before any
// record was shown or chosen they keep their state.

#include "forms/charter_block_grant/BgUPages.h"
#include "forms/charter_common/NpsLciPage.h"

namespace pd {

class ctlAttCsBgU4 : public NpsLciPage, public BgURecordTypePage {
    Q_OBJECT
public:
    explicit ctlAttCsBgU4(QWidget* parent = nullptr);
    static const NpsLciLayout& layout();

    void SetLEAType(clsGlobalParam& ctx) override;
    void ctlATTCSBGU4_Disable() { Disable(); }
    void ctlATTCSBGU4_Enable() { Enable(); }
};

}  // namespace pd
