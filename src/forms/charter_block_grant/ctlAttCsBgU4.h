#pragma once
// Page "NPS/LCI ADA" of the charter block grant attendance window: lines B-1
// to B-10 with one entry box per line (Elementary for kindergarten to grade
// 8, High School for grades 9 - 12) and grey placeholders in the other
// column. The entry boxes (Tag "1") take input for a resident or non-resident
// record and are grey for a record of supplemental hours and days; before any
// record was shown or chosen they keep their state.

#include "forms/charter_common/NpsLciPage.h"

#include <cstdint>

namespace pd {

class ctlAttCsBgU4 : public NpsLciPage {
    Q_OBJECT
public:
    explicit ctlAttCsBgU4(QWidget* parent = nullptr);
    static const NpsLciLayout& layout();

    // The record type of the row the window shows or adds (1 resident, 11
    // non-resident, 2 hours and days, 0 none yet).
    void setRecordType(std::int16_t type) { m_recordType = type; }
    std::int16_t recordType() const { return m_recordType; }

    void SetLEAType(clsGlobalParam& ctx) override;
    void ctlATTCSBGU4_Disable() { Disable(); }
    void ctlATTCSBGU4_Enable() { Enable(); }

private:
    std::int16_t m_recordType = 0;
};

}  // namespace pd
