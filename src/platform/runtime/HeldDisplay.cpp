// The held display (HeldDisplay.h): a number shows the decimals it holds.

#include "platform/runtime/HeldDisplay.h"
#include "platform/runtime/VariantDetail.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace pd::vb {

namespace {

// The decimals a number holds, counted on its decimal form of 15 significant
// digits rounded at maxDecimals places (binary noise is no decimal of the
// value: 0.1 + 0.2 holds one).
int heldDecimals(double a, int maxDecimals)
{
    // The digits as one whole number, the point maxDecimals places from the right.
    const QString digits = detail::roundedDigits(std::fabs(a), maxDecimals).rightJustified(maxDecimals + 1, u'0');
    int zeros = 0;
    while (zeros < maxDecimals && digits.at(digits.size() - 1 - zeros) == u'0') ++zeros;
    return maxDecimals - zeros;
}

// A number section that shows at least n decimals: placeholders "0" added
// after its last decimal one, or a point and n of them after its last digit
// placeholder. *scaled tells whether the section scales its number (by 100
// with "%", by 1000 with "," ending the whole digits).
QString widenedSection(const QString& sec, int n, bool* scaled)
{
    int point = -1, lastInt = -1, lastFrac = -1, frac = 0;
    bool quoted = false;
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec.at(i);
        if (c == u'"') { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == u'\\') { ++i; continue; }
        if (c == u'%') *scaled = true;
        if (c == u',' && (i + 1 == sec.size() || !(sec.at(i + 1) == u'0' || sec.at(i + 1) == u'#'))) *scaled = true;
        if (c == u'.' && point < 0) point = i;
        else if (c == u'0' || c == u'#') {
            if (point < 0) lastInt = i;
            else { lastFrac = i; ++frac; }
        }
    }
    if (frac >= n) return sec;
    QString out = sec;
    if (point >= 0) out.insert(lastFrac >= 0 ? lastFrac + 1 : point + 1, QString(n - frac, u'0'));
    else if (lastInt >= 0) out.insert(lastInt + 1, u'.' + QString(n, u'0'));
    return out;
}

// How many units of its last binary place a scaled figure may stand off a
// half and still count as that half: the binary noise of a decimal half.
constexpr double kHalfNoiseUnits = 2.0;

}  // namespace

QString formatHeld(const Variant& v, const QString& mask, const HeldDisplay& how)
{
    if (v.isNull() || v.isString() || mask.isEmpty() || how.maxDecimals <= 0 ||
        how.decimals == HeldDecimals::Rounded)
        return format(v, mask);
    QString m;
    if (!detail::numberMask(mask, &m)) return format(v, mask);
    double d = 0.0;
    if (!detail::maskNumber(v, &d)) return format(v, mask);
    // Money holds cents and no more: 2,975.600456934 shows 2,975.60.
    const int most = how.decimals == HeldDecimals::Cents ? std::min(how.maxDecimals, 2) : how.maxDecimals;
    int held = heldDecimals(d, std::min(most, 15));
    if (held == 0) return format(v, mask);
    // Cents come in twos: 21,450.5 is 21,450.50.
    if (how.decimals == HeldDecimals::Cents) held = 2;
    QStringList secs = detail::maskSections(m);
    bool scaled = false;
    // Only the sections of numbers that are not 0 show decimals; the zero section stays.
    for (int i = 0; i < secs.size() && i < 2; ++i) secs[i] = widenedSection(secs.at(i), held, &scaled);
    if (scaled) return format(v, mask);
    return detail::numberInMask(d, secs.join(u';'));
}

double roundAsShown(double v, int decimals)
{
    if (!std::isfinite(v) || v == 0.0) return v;
    const QString digits = detail::roundedDigits(std::fabs(v), decimals).rightJustified(decimals + 1, u'0');
    const QString text = decimals > 0 ? digits.left(digits.size() - decimals) + u'.' + digits.right(decimals) : digits;
    const double r = text.toDouble();
    return r == 0.0 ? 0.0 : (v < 0 ? -r : r);
}

double fifteenDigits(double v)
{
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double out = v;
    std::from_chars(buf, res.ptr, out, std::chars_format::scientific);
    return out;
}

double roundEvenAsShown(double v, int decimals)
{
    if (!std::isfinite(v) || v == 0.0) return v;
    if (decimals < 0 || decimals > 15) return v;
    // A half is decided on the scaled binary value, within kHalfNoiseUnits
    // units of its last place: a decimal half that a product of decimals
    // scaled to its places gives is never further off, and a small amount
    // added to carry a half carries it only when it lands further (0.0000001
    // below 2^28 on a whole-number rounding, 0.000001 below 2^31).
    const double scale = std::pow(10.0, decimals);
    const double scaled = v * scale;
    if (std::fabs(scaled) >= 4503599627370496.0) return v;
    const double whole = std::floor(scaled);
    const double beyondHalf = scaled - whole - 0.5;   // exact below 2^52
    const double lastPlace = std::nextafter(std::fabs(scaled), HUGE_VAL) - std::fabs(scaled);
    double r = beyondHalf < 0 ? whole : whole + 1.0;
    if (std::fabs(beyondHalf) <= kHalfNoiseUnits * lastPlace) r = std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
    r /= scale;
    return r == 0.0 ? 0.0 : r;
}

QString plainHeld(double v, int maxDecimals)
{
    if (v == 0.0 || !std::isfinite(v)) return QStringLiteral("0");
    return formatHeld(Variant(v), QStringLiteral("0"), {.maxDecimals = maxDecimals});
}

}  // namespace pd::vb
