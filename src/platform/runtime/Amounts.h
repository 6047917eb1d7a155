#pragma once
// The one comparison of computed amounts that every rule uses. Two doubles are
// the same amount when they differ by less than 0.000001, or, for large
// amounts, by less than one part in a billion of the larger: floating-point
// noise (0.1 + 0.2 against 0.3) never decides, a real difference (0.124
// against 0.12, an imported third decimal) always does. Nothing is rounded
// first.

#include <algorithm>
#include <cmath>

namespace pd {

inline bool sameAmount(double a, double b) {
    const double diff = std::fabs(a - b);
    if (diff < 0.000001) return true;
    return diff < 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

// a > b by a real difference (not by noise).
inline bool amountAbove(double a, double b) { return a > b && !sameAmount(a, b); }

}  // namespace pd
