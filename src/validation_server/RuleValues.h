#pragma once
// How the rule procedures read the numbers of a row: as amounts compared with
// CompareAmounts (floating-point noise never decides), an empty value either
// counting as 0 or deciding nothing, as each rule says.

#include "platform/db/Recordset.h"
#include "platform/runtime/Amounts.h"

#include <optional>

namespace pd::srv::validation {

// -1, 0 or 1 as a is below, equal to or above b.
inline int amountSign(double a, double b) {
    switch (CompareAmounts(a, b)) {
    case vb::CmpResult::Less: return -1;
    case vb::CmpResult::Greater: return 1;
    default: return 0;
    }
}

// A column's value as an amount, an empty value counting as 0.
inline double amountOrZero(const db::Recordset& rows, const QString& column) {
    const Variant v = rows.value(column);
    return (v.isNull() || v.isEmpty()) ? 0.0 : v.toDouble();
}

// A column's value, or nothing when it is empty.
inline std::optional<double> presentAmount(const db::Recordset& rows, const QString& column) {
    const Variant v = rows.value(column);
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toDouble();
}

// An enrollment below the sum of the ADA lines it relates to; an empty value
// on either side decides nothing.
template <typename Columns>
bool enrollmentBelowAda(const db::Recordset& rows, const QString& enrollmentColumn, const Columns& adaColumns) {
    const auto enrollment = presentAmount(rows, enrollmentColumn);
    if (!enrollment) return false;
    double sum = 0;
    for (const auto& c : adaColumns) {
        const auto v = presentAmount(rows, QString::fromLatin1(c));
        if (!v) return false;
        sum += *v;
    }
    return amountSign(*enrollment, sum) < 0;
}

}  // namespace pd::srv::validation
