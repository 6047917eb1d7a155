#pragma once
// The one text of a parameter of the fiscal year that the parameters tables do
// not hold, for every reader: the calculation server, the small school
// allowance and the batch.

#include "platform/runtime/Variant.h"

#include <QString>

namespace pd {

// The failure of a calculation that needs a parameter of the fiscal year that
// the parameters tables do not hold (no row for the year, or the column
// empty): a missing rate or amount is no 0, so nothing is computed with it.
// kind names the table's values: "state parameter" (Param), "preload value"
// (the LEA's Preload row).
inline QString missingParameterText(const QString& column, const Variant& fiscalYear,
                                    const QString& kind = QStringLiteral("state parameter")) {
    return QStringLiteral("The %1 %2 has no value for fiscal year %3.")
        .arg(kind, column,
             fiscalYear.isNull() || fiscalYear.isEmpty() ? QStringLiteral("(none)") : vb::strOrEmpty(fiscalYear));
}

}  // namespace pd
