#pragma once
// The comparison of amounts that every rule uses, in the validation library and
// in the edit check alike: computed sums against single values.

#include "platform/runtime/Variant.h"

#include <algorithm>
#include <cmath>

namespace pd {

// Two amounts are equal when they differ by less than 0.000001, or, for large
// amounts, by less than one part in a billion of the larger: the noise of
// binary sums never decides (0.1 + 0.2 equals 0.3) and a real difference always
// does (0.124 exceeds 0.12; 0.001 is more than 0). Nothing is rounded first.
inline vb::CmpResult CompareAmounts(double x, double y) {
    const double tolerance = std::max(1e-6, 1e-9 * std::max(std::fabs(x), std::fabs(y)));
    if (std::fabs(x - y) < tolerance) return vb::CmpResult::Equal;
    return x < y ? vb::CmpResult::Less : vb::CmpResult::Greater;
}

// The same on values: Null on either side gives CmpResult::Null; Empty reads 0;
// values that are not both numbers compare by the runtime's rules.
inline vb::CmpResult CompareAmounts(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return vb::CmpResult::Null;
    if (!vb::isNumeric(a) || !vb::isNumeric(b) || a.isString() || b.isString()) return vb::compare(a, b);
    return CompareAmounts(a.isEmpty() ? 0.0 : a.toDouble(), b.isEmpty() ? 0.0 : b.toDouble());
}

// Shorthands of the comparison for computed doubles.
inline bool sameAmount(double x, double y) { return CompareAmounts(x, y) == vb::CmpResult::Equal; }
inline bool amountAbove(double x, double y) { return CompareAmounts(x, y) == vb::CmpResult::Greater; }

}  // namespace pd
