#pragma once
// Page "Days of Operation" of the charter revenue-limit attendance form: the
// days-of-operation page of the charter forms (single track or tracks A to E,
// lines C-1 to C-12), placed as ctlATT_CS_RL_33.

#include "forms/charter_common/DaysOfOperationPage.h"

namespace pd {

class ctlATT_CS_RL_3 : public DaysOfOperationPage {
    Q_OBJECT
public:
    explicit ctlATT_CS_RL_3(QWidget* parent = nullptr)
        : DaysOfOperationPage(QStringLiteral("ctlATT_CS_RL_33"), QStringLiteral("ctlATT_CS_RL_3"), parent) {}
};

}  // namespace pd
