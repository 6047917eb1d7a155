/*
 * Turns a reporting period's number into its printed name; for other numbers the caller's choice
 * decides between "period N" and "".
 */
#include "foundation/PeriodName.h"

namespace pd {

QString periodName(std::int32_t period, OtherPeriod other) {
    switch (period) {
    case 1: return QStringLiteral("P-1");
    case 2: return QStringLiteral("P-2");
    case 3: return QStringLiteral("Annual");
    default: return other == OtherPeriod::Numbered ? QStringLiteral("period %1").arg(period) : QString();
    }
}

}  // namespace pd
