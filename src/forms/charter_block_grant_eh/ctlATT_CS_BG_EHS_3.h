#pragma once
// Page "Days of Operation" of the charter block grant attendance form,
// elementary/high layout (form 43): the days-of-operation page of the charter
// forms with the lines D-1 (single-track days), D-2 (the shown track's days)
// and D-3 to D-7a (its ADA reported at P-2, each grade span followed by its
// classroom-based part), placed as ctlATT_CS_BG_EHS_33.
//
// SetLEAType opens the controls by the period and the calendar shown, not by
// any answer of the first page: in the Annual period the controls marked "A"
// are open (their usual colour), in P-1 and P-2 they are grey; then the
// calendar decides which of them can be used: the single-track box when it
// holds days, else the waiver, the track list and the multi-track boxes when a
// track is shown, else none. Outside the Annual period the two calendar
// options and the waiver stay closed.

#include "forms/charter_common/DaysOfOperationPage.h"

namespace pd {

class ctlATT_CS_BG_EHS_3 : public DaysOfOperationPage {
    Q_OBJECT
public:
    explicit ctlATT_CS_BG_EHS_3(QWidget* parent = nullptr);

    void SetLEAType(clsGlobalParam& ctx) override;
};

}  // namespace pd
