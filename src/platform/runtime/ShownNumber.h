#pragma once
// The typed-number reader: the one rule by which a text typed, pasted or
// imported into a number box reads as a number.

#include <QString>

namespace pd::vb {

// A whole text as a number box shows it: blanks around it, an optional "$",
// "," between groups of three digits before the point, "." decimals, and a
// sign or parentheses for a negative ("(1,250.50)" gives -1250.5). False for an
// empty text and for any text that is not wholly such a number ("1,250x",
// "12 3", "12,50", "1.2.3", "0,500").
bool shownNumber(const QString& text, double* out);

}  // namespace pd::vb
