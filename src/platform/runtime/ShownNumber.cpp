// The typed-number reader (ShownNumber.h): a whole text as a number box shows it.

#include "platform/runtime/ShownNumber.h"
#include "platform/runtime/VariantDetail.h"

#include <cmath>

namespace pd::vb {

namespace detail {

// Whether the digits of text[b, e) before a decimal point are grouped the one
// way a number is written: no separator at all, or "," between groups of three
// after a first group of one to three digits that does not start with 0
// ("1,234,567"). "12,5", "1,2,3", "1,234," and "0,500" are no number.
bool groupedWhole(const QString& text, int b, int e)
{
    int first = -1;   // digits before the first separator
    int run = 0;      // digits since the last separator
    for (int i = b; i < e; ++i) {
        if (text.at(i) == u',') {
            if (first < 0) {
                // A leading 0 is no thousands digit: "0,500" and "01,000" group nothing.
                if (run < 1 || run > 3 || text.at(b) == u'0') return false;
                first = run;
            } else if (run != 3) {
                return false;
            }
            run = 0;
        } else {
            ++run;
        }
    }
    return first < 0 || run == 3;
}

}  // namespace detail

bool shownNumber(const QString& text, double* out)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(u'$')) t = t.mid(1).trimmed();
    if (t.isEmpty()) return false;
    // Digits, grouping commas between groups of three before the point, one
    // decimal point and a leading sign only: no exponent, no radix prefix, no
    // blank inside.
    bool point = false, digit = false;
    int wholeStart = 0, wholeEnd = t.size();
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) digit = true;
        else if (c == u',' && !point && digit) continue;
        else if (c == u'.' && !point) {
            point = true;
            wholeEnd = i;
        } else if ((c == u'-' || c == u'+') && i == 0 && !negative) {
            wholeStart = 1;
        } else {
            return false;
        }
    }
    if (!digit || !detail::groupedWhole(t, wholeStart, wholeEnd)) return false;
    double v = 0.0;
    if (!detail::parseNumber(t, &v) || !std::isfinite(v)) return false;
    *out = negative ? -v : v;
    return true;
}

}  // namespace pd::vb
