/*
 * Stores a Variant's value and converts it between numbers, text, dates and Booleans. The type tag
 * says which field counts: an integer for the whole types and for Currency, as a count of
 * ten-thousandths; a double for Single, Double, Decimal and Date; a string for text. Conversions
 * to a number read through numberOf, which hands text to parseNumber, and the whole-number ones
 * then round through roundWhole. Dates are day counts that splitSerial takes apart, and str writes
 * values back as text. Conversions on the class raise an error for Null and for values that do not
 * fit.
 */
#include "platform/runtime/Variant.h"
#include "platform/runtime/VariantDetail.h"

#include <QTime>
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace pd {

using vb::detail::parseNumber;
using vb::detail::roundWhole;

namespace {

// Day 0 of every date serial here: serial 1 is 31 Dec 1899, and earlier dates are negative.
constexpr QDate kBaseDate = QDate::fromJulianDay(2415019);   // 30 Dec 1899

[[noreturn]] void typeMismatch() { raise(err::TypeMismatch); }
[[noreturn]] void invalidNull() { raise(err::InvalidUseOfNull); }
[[noreturn]] void overflow() { raise(err::Overflow); }

// Only these ASCII characters are trimmed around a number; a no-break space makes the text
// unreadable as one.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Parses decimal digits (with "." and exponent) from ascii; handles overflow.
double decimalFromAscii(const std::string& s, bool negativeExponent)
{
    // from_chars ignores the locale, so the decimal point is a full stop everywhere, and it takes
    // no leading plus, which the callers leave out. When the number is out of range it leaves v
    // alone, so the exponent's sign tells a vanishing number (0) from a huge one (infinity).
    // Callers test for infinity themselves.
    double v = 0.0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range)
        return negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return v;
}

// &H / &O literal digits; up to four hex digits read as a 16-bit value, longer
// ones as a 32-bit value, both in two's complement (as the runtime does).
bool parseRadix(const QString& t, int start, int end, int radix, double* out, int* used)
{
    // The width decides the sign. &HFFFF has four digits and reads as 16 bits, giving -1, while
    // &H0FFFF has five and gives 65535. Octal goes by value instead: &O177777 is 65535, fits 16
    // bits and gives -1.
    std::uint64_t v = 0;
    bool tooLarge = false;
    int i = start;
    for (; i < end; ++i) {
        const ushort c = t.at(i).unicode();
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        // An 8 or 9 ends an octal literal; used then tells the caller where reading stopped.
        if (d >= radix) break;
        v = v * radix + d;
        // Capping v keeps a very long literal from wrapping around 64 bits and looking small
        // again; tooLarge remembers what happened.
        if (v > 0xFFFFFFFFull) {
            tooLarge = true;
            v = 0xFFFFFFFFull;
        }
    }
    const int n = i - start;
    *used = i;
    if (n == 0) return false;
    // A literal beyond 32 bits is still a literal, so it succeeds with infinity and the caller
    // decides what that means: numberOf and val raise Overflow, isNumeric answers false.
    if (tooLarge) {
        *out = std::numeric_limits<double>::infinity();
        return true;
    }
    const bool sixteenBit = radix == 16 ? n <= 4 : v <= 0xFFFF;
    if (sixteenBit) *out = static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    else *out = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    return true;
}

// The value of a number-holding Variant as a Double (no text, no Null).
double numberOf(const Variant& v)
{
    // Text and Null are handled here as well: Null raises an error, unreadable text is a type
    // mismatch, and text too large for a double is an Overflow. Infinity already held in a Double
    // passes through.
    switch (v.type()) {
    case VarType::Empty: return 0.0;
    case VarType::Null: invalidNull();
    case VarType::String: {
        double d = 0.0;
        if (!parseNumber(v.rawString(), &d)) typeMismatch();
        if (!std::isfinite(d)) overflow();
        return d;
    }
    default: return v.rawNumber();
    }
}

double roundToWhole(const Variant& v)
{
    // The runtime rounds the binary value itself: 2.5 -> 2, 3.5 -> 4.
    return roundWhole(numberOf(v), true, false);
}

// Leaves out untouched when the text is neither word, so the caller can go on to read it as a
// number.
bool textAsBool(const QString& s, bool* out)
{
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) { *out = true; return true; }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) { *out = false; return true; }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Currency and DateValue

Currency Currency::fromDouble(double v)
{
    const double x = v * 10000.0;
    // The limit becomes 2^63 as a double, the first value a 64-bit integer cannot hold, hence the
    // "greater or equal". It must be tested before the cast below, which is undefined outside the
    // range.
    if (!std::isfinite(x) || std::fabs(x) >= 9223372036854775807.0) overflow();
    // The product's own binary value decides a tie: no tolerance widens it.
    Currency c;
    // Ties go to the even count: 0.03125 x 10000 is exactly 312.5 and is kept as 312, or 0.0312.
    c.scaled = static_cast<std::int64_t>(roundWhole(x, true, false));
    return c;
}

DateValue DateValue::fromDate(const QDate& d)
{
    DateValue v;
    v.serial = static_cast<double>(kBaseDate.daysTo(d));
    return v;
}

DateValue DateValue::fromDateTime(const QDateTime& dt)
{
    // The date and clock time are taken as they stand in dt, with no change of time zone. 06:00 on
    // 29 Dec 1899 is one day before the base and becomes -1.25; splitSerial reads it back the same
    // way.
    const double days = static_cast<double>(kBaseDate.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    DateValue v;
    // Before the base day the serial's fraction still counts forward from midnight.
    v.serial = days >= 0 ? days + frac : days - frac;
    return v;
}

QDate DateValue::date() const
{
    std::int64_t days = 0;
    int ms = 0;
    // Taking the floor of the serial would be wrong before the base day: -1.25 belongs to day -1,
    // not -2.
    vb::detail::splitSerial(serial, &days, &ms);
    return kBaseDate.addDays(days);
}

QDateTime DateValue::dateTime() const
{
    std::int64_t days = 0;
    int ms = 0;
    vb::detail::splitSerial(serial, &days, &ms);
    // UTC has no clock changes, so every time of day exists and the stored time comes back
    // unshifted.
    return QDateTime(kBaseDate.addDays(days), QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
}

// The time is judged after rounding to milliseconds, so a tiny binary remainder in the serial does
// not count as a time.
bool DateValue::hasTime() const
{
    std::int64_t days = 0;
    int ms = 0;
    vb::detail::splitSerial(serial, &days, &ms);
    return ms != 0;
}

// ---------------------------------------------------------------------------
// Construction

Variant::Variant(std::int64_t v)
{
    // A value outside 32 bits becomes a Double, which is exact up to 2^53 and the nearest double
    // beyond that.
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
        m_type = VarType::Long;
        m_i = v;
    } else {
        m_type = VarType::Double;
        m_d = static_cast<double>(v);
    }
}
// Keeps the scaled count itself, so storing an amount rounds nothing.
Variant::Variant(Currency c) : m_type(VarType::Currency), m_i(c.scaled) {}
Variant::Variant(DateValue d) : m_type(VarType::Date), m_d(d.serial) {}
Variant::Variant(const QDate& d) : Variant(DateValue::fromDate(d)) {}
Variant::Variant(const QDateTime& dt) : Variant(DateValue::fromDateTime(dt)) {}
Variant::Variant(const QString& s) : m_type(VarType::String), m_s(s) {}
Variant::Variant(const char* s) : m_type(VarType::String), m_s(QString::fromUtf8(s)) {}

Variant Variant::null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

Variant Variant::byteValue(std::uint8_t b)
{
    Variant v;
    v.m_type = VarType::Byte;
    v.m_i = b;
    return v;
}

// A Decimal is a double with another tag: it has a double's precision, and the tag only steers
// result types.
Variant Variant::decimal(double d)
{
    Variant v(d);
    v.m_type = VarType::Decimal;
    return v;
}

// Speaks of the stored type alone: Date, Empty and text are not numeric here, while vb::isNumeric
// also accepts Empty and text that reads as a number.
bool Variant::isNumeric() const
{
    switch (m_type) {
    case VarType::Integer: case VarType::Long: case VarType::Single: case VarType::Double:
    case VarType::Currency: case VarType::Boolean: case VarType::Decimal: case VarType::Byte:
        return true;
    default:
        return false;
    }
}

// Reads the field without converting or raising. Text, Null and Empty all give 0, so check the
// type first. A very large Currency can lose its last digits in the division; toCurrency returns
// it exactly.
double Variant::rawNumber() const
{
    switch (m_type) {
    case VarType::Single: case VarType::Double: case VarType::Decimal: case VarType::Date:
        return m_d;
    case VarType::Currency:
        return static_cast<double>(m_i) / 10000.0;
    case VarType::Integer: case VarType::Long: case VarType::Boolean: case VarType::Byte:
        return static_cast<double>(m_i);
    default:
        return 0.0;
    }
}

const QString& Variant::rawString() const
{
    // The shared empty string gives the returned reference something lasting to point to when the
    // value is no text.
    static const QString empty;
    return m_type == VarType::String ? m_s : empty;
}

// Tests identity, not the language's equality: an Integer 1 and a Long 1 differ, and Null is the
// same as Null, where compare would answer Null.
bool Variant::sameAs(const Variant& other) const
{
    if (m_type != other.m_type) return false;
    switch (m_type) {
    case VarType::Empty: case VarType::Null:
        return true;
    case VarType::String:
        return m_s == other.m_s;
    case VarType::Single: case VarType::Double: case VarType::Decimal: case VarType::Date:
        return m_d == other.m_d;
    default:
        return m_i == other.m_i;
    }
}

// ---------------------------------------------------------------------------
// Conversions

bool Variant::toBool() const
{
    switch (m_type) {
    case VarType::Empty: return false;
    case VarType::Null: invalidNull();
    case VarType::String: {
        bool b = false;
        // The words are tried before the number, since parseNumber would reject them. "0" is
        // False, "2" is True, and "yes" raises a type mismatch.
        if (textAsBool(rawString(), &b)) return b;
        return numberOf(*this) != 0.0;
    }
    case VarType::Currency: return m_i != 0;
    default: return rawNumber() != 0.0;
    }
}

std::int16_t Variant::toInt() const
{
    if (m_type == VarType::Boolean || m_type == VarType::Integer || m_type == VarType::Byte)
        return static_cast<std::int16_t>(m_i);
    const double r = roundToWhole(*this);
    // The range is tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 goes to the even
    // 32768 and overflows. Written as a negated test so that NaN, which fails every comparison, is
    // refused too.
    if (!(r >= -32768.0 && r <= 32767.0)) overflow();
    return static_cast<std::int16_t>(r);
}

std::int32_t Variant::toLong() const
{
    if (m_type == VarType::Boolean || m_type == VarType::Integer || m_type == VarType::Byte
        || m_type == VarType::Long)
        return static_cast<std::int32_t>(m_i);
    // Only types that may hold a fraction or a larger value come this far. The test below has the
    // same negated form as in toInt and must stay ahead of the cast.
    const double r = roundToWhole(*this);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow();
    return static_cast<std::int32_t>(r);
}

float Variant::toSingle() const
{
    const double d = numberOf(*this);
    // Handled before the cast, which is not defined for a finite double beyond the float range. An
    // excess of up to one part in ten million is pulled back to the largest Single; more raises
    // Overflow.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
        // Values that round to FLT_MAX still fit.
        if (std::fabs(d) - static_cast<double>(FLT_MAX) > static_cast<double>(FLT_MAX) * 1e-7) overflow();
        return d < 0 ? -FLT_MAX : FLT_MAX;
    }
    return static_cast<float>(d);
}

double Variant::toDouble() const
{
    return numberOf(*this);
}

Currency Variant::toCurrency() const
{
    switch (m_type) {
    case VarType::Currency: return Currency{m_i};
    case VarType::Boolean: case VarType::Integer: case VarType::Long: case VarType::Byte:
        // These types hold at most 32 bits, so the multiplication cannot overflow 64.
        return Currency{m_i * 10000};
    default: return Currency::fromDouble(numberOf(*this));
    }
}

DateValue Variant::toDate() const
{
    DateValue d;
    switch (m_type) {
    case VarType::Date: d.serial = m_d; return d;
    case VarType::Null: invalidNull();
    case VarType::String:
        if (!vb::parseDate(rawString(), &d)) typeMismatch();
        return d;
    default:
        // A number is taken as a day count and must lie in the date range; Empty gives serial 0,
        // the base day at midnight.
        d.serial = numberOf(*this);
        vb::detail::checkDateSerial(d.serial);
        return d;
    }
}

QString Variant::toString() const
{
    return vb::str(*this);
}

// ---------------------------------------------------------------------------

namespace vb {

namespace detail {

// Accepts the text only if all of it, apart from blanks at the ends, is a number; out is set only
// on success. Success can still mean infinity, for digits or an exponent too large, so callers
// check with isfinite.
bool parseNumber(const QString& text, double* out)
{
    int b = 0, e = text.size();
    while (b < e && isBlank(text.at(b))) ++b;
    while (e > b && isBlank(text.at(e - 1))) --e;
    if (b == e) return false;

    if (text.at(b) == u'&') {
        int i = b + 1;
        // A bare & means octal: "&17" is 1 x 8 + 7 = 15.
        int radix = 8;
        if (i < e && (text.at(i) == u'H' || text.at(i) == u'h')) { radix = 16; ++i; }
        else if (i < e && (text.at(i) == u'O' || text.at(i) == u'o')) { ++i; }
        int used = i;
        double v = 0.0;
        if (!parseRadix(text, i, e, radix, &v, &used) || used != e) return false;
        *out = v;
        return true;
    }

    // The number is rebuilt in s as plain ASCII, without a plus or grouping commas, in the form
    // decimalFromAscii needs.
    std::string s;
    int i = b;
    if (text.at(i) == u'+' || text.at(i) == u'-') {
        if (text.at(i) == u'-') s.push_back('-');
        ++i;
    }
    int digits = 0;
    const int wholeStart = i;
    for (; i < e; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') { s.push_back(char(c.unicode())); ++digits; }
        else if (c == u',' && digits > 0) continue;   // thousands grouping
        else break;
    }
    // Has to look at the original text, since the commas are already gone from s. It lets "1,234"
    // through and refuses "12,5".
    if (!detail::groupedWhole(text, wholeStart, i)) return false;
    if (i < e && text.at(i) == u'.') {
        s.push_back('.');
        for (++i; i < e && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
            s.push_back(char(text.at(i).unicode()));
            ++digits;
        }
    }
    // Digits on either side of the point are enough, so ".5" and "5." are numbers and "." is not.
    if (digits == 0) return false;
    bool negExp = false;
    if (i < e && (text.at(i) == u'e' || text.at(i) == u'E')) {
        s.push_back('e');
        ++i;
        if (i < e && (text.at(i) == u'+' || text.at(i) == u'-')) {
            negExp = text.at(i) == u'-';
            if (negExp) s.push_back('-');
            ++i;
        }
        int expDigits = 0;
        for (; i < e && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
            s.push_back(char(text.at(i).unicode()));
            ++expDigits;
        }
        // An exponent mark with no digits makes the whole text no number, where val would just
        // ignore the mark.
        if (expDigits == 0) return false;
    }
    if (i != e) return false;
    *out = decimalFromAscii(s, negExp);
    return true;
}

// Rounds to a whole number, a half going to the even neighbour or away from zero as halfEven says.
// With tolerant set, values a few binary steps from a half count as the half.
double roundWhole(double x, bool halfEven, bool tolerant)
{
    if (!std::isfinite(x) || std::fabs(x) >= 4503599627370496.0) return x;  // 2^52: already whole
    const double f = std::floor(x);
    // Measured from the floor, so it is 0 or more for negatives as well. For -2.5, f is -3 and
    // frac 0.5: half to even sees the odd -3 and gives -2, half away from zero gives -3.
    const double frac = x - f;
    // The tolerance grows with x because the spacing of doubles does; for 100.5 it is about
    // 0.00000000000009.
    const double tol = tolerant ? std::max(std::fabs(x), 1.0) * 4.0 * DBL_EPSILON : 0.0;
    if (std::fabs(frac - 0.5) <= tol) {
        if (halfEven) return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
        return x < 0 ? f : f + 1.0;
    }
    return frac < 0.5 ? f : f + 1.0;
}

// The whole part is the day and the size of the fraction is the time after midnight, for negative
// serials too: -1.25 gives day -1 and 21,600,000 ms, which is 06:00.
void splitSerial(double serial, std::int64_t* days, int* msecs)
{
    const double ip = std::trunc(serial);
    const double frac = std::fabs(serial - ip);
    std::int64_t d = static_cast<std::int64_t>(ip);
    std::int64_t ms = std::llround(frac * 86400000.0);
    // A fraction just under a full day can round up to 24:00, which is no time of day, so it
    // carries: 2.9999999999 becomes day 3 at 0 ms.
    if (ms >= 86400000) {
        ms -= 86400000;
        d += serial < 0 ? -1 : 1;
    }
    *days = d;
    *msecs = static_cast<int>(ms);
}

void splitSerialSeconds(double serial, std::int64_t* days, int* secs)
{
    int ms = 0;
    splitSerial(serial, days, &ms);
    // Rounding to whole seconds can reach 24:00 again, from 23:59:59.5 on, so the carry is
    // repeated here.
    int s = (ms + 500) / 1000;
    if (s >= 86400) {
        s -= 86400;
        *days += serial < 0 ? -1 : 1;
    }
    *secs = s;
}

// Expects 0 to 86399. Hours 0 and 12 both print as 12: 0 gives "12:00:00 AM" and 45296 gives
// "12:34:56 PM".
QString timeText12(int secs)
{
    const int h = secs / 3600, m = secs / 60 % 60, s = secs % 60;
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h12)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

QString dateText(double serial)
{
    std::int64_t days = 0;
    int secs = 0;
    splitSerialSeconds(serial, &days, &secs);
    // Day 0 stands for a time without a date, so only the time is printed, and serial 0 itself
    // gives "12:00:00 AM". On other days midnight is left out: 2 gives "1/1/1900" and 2.5 gives
    // "1/1/1900 12:00:00 PM".
    if (days == 0) return timeText12(secs);
    const QDate d = kBaseDate.addDays(days);
    const QString ds = QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
    if (secs == 0) return ds;
    return ds + u' ' + timeText12(secs);
}

// Writes into buf and returns the length; no terminating zero is added, so callers must use that
// length.
int doubleChars(double v, int significantDigits, char (&buf)[64])
{
    if (v == 0.0) {   // also -0
        buf[0] = '0';
        return 1;
    }
    // A whole number of fewer digits than the significant ones prints as an integer.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // Below this limit a whole number has no more digits than may be shown, so the quicker integer
    // form gives all of them.
    const double wholeLimit = kPowers[std::clamp(significantDigits, 0, 18)];
    if (std::fabs(v) < wholeLimit && v == std::trunc(v))
        return int(std::to_chars(buf, buf + sizeof buf, static_cast<qint64>(v)).ptr - buf);
    // The general form drops trailing zeros and, at 15 digits, hides binary noise: 0.1 + 0.2
    // prints as 0.3. Very large and very small numbers get an exponent, whose e is made a capital
    // below.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, significantDigits);
    for (char* c = buf; c != res.ptr; ++c)
        if (*c == 'e') *c = 'E';
    return int(res.ptr - buf);
}

QString doubleText(double v, int significantDigits)
{
    char buf[64];
    return QString::fromLatin1(buf, doubleChars(v, significantDigits, buf));
}

void checkDateSerial(double serial)
{
    // The negated form also refuses NaN. The small margin at the top, just under a millisecond,
    // lets binary noise in the last moment pass.
    if (!(serial >= kMinDateSerial && serial < kMaxDateSerial + 1e-8)) overflow();
}

}  // namespace detail

QString str(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty: return QString();
    case VarType::Null: invalidNull();
    case VarType::Boolean: return v.rawNumber() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Integer: case VarType::Long: case VarType::Byte:
        return QString::number(static_cast<qint64>(v.rawNumber()));
    // Seven digits are what a Single reliably holds; more would show the noise of its conversion
    // to double, such as 0.100000001490116 for 0.1.
    case VarType::Single: return detail::doubleText(v.rawNumber(), 7);
    case VarType::Double: case VarType::Decimal: return detail::doubleText(v.rawNumber(), 15);
    case VarType::Currency: {
        const std::int64_t sc = v.toCurrency().scaled;
        // Negated as unsigned, because the smallest 64-bit value has no positive signed form.
        const std::uint64_t mag = sc < 0 ? 0 - static_cast<std::uint64_t>(sc) : static_cast<std::uint64_t>(sc);
        QString s = (sc < 0 ? QStringLiteral("-") : QString()) + QString::number(mag / 10000);
        std::uint64_t frac = mag % 10000;
        if (frac != 0) {
            // Padding restores the zeros lost in the remainder: 10005 splits into 1 and 5, and the
            // 5 must become "0005" to give "1.0005". The loop below then trims 2500 to "25"; it
            // ends because frac is not 0.
            QString f = QString::number(frac).rightJustified(4, u'0');
            while (f.endsWith(u'0')) f.chop(1);
            s += u'.' + f;
        }
        return s;
    }
    case VarType::Date: return detail::dateText(v.rawNumber());
    case VarType::String: return v.rawString();
    }
    return QString();
}

// Where str raises an error on Null, this gives empty text; concat relies on that.
QString strOrEmpty(const Variant& v)
{
    if (v.isNull() || v.isEmpty()) return QString();
    return str(v);
}

QString upperCase(const QString& text)
{
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (in[i].unicode() >= 128) return text.toUpper();
    QString out(n, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        o[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c);
    }
    return out;
}

// Gives the same text as strOrEmpty but writes numbers straight from a stack buffer, without a
// temporary QString. The digit counts 7 and 15 must stay equal to those in str, or the two would
// differ.
void appendStrOrEmpty(QString& out, const Variant& v)
{
    char buf[64];
    switch (v.type()) {
    case VarType::Empty: case VarType::Null: return;
    case VarType::Integer: case VarType::Long: case VarType::Byte:
        out.append(QLatin1String(buf, std::to_chars(buf, buf + sizeof buf, static_cast<qint64>(v.rawNumber())).ptr));
        return;
    case VarType::Single: out.append(QLatin1String(buf, detail::doubleChars(v.rawNumber(), 7, buf))); return;
    case VarType::Double: case VarType::Decimal:
        out.append(QLatin1String(buf, detail::doubleChars(v.rawNumber(), 15, buf)));
        return;
    case VarType::String: out.append(v.rawString()); return;
    default: out.append(str(v)); return;
    }
}

// Reads the number at the start of the text and ignores what follows: "12abc" is 12, "1 2 3" is
// 123, and "1,234" is 1 because a comma stops it. Text with no number gives 0 instead of an error;
// only a number too large raises Overflow.
double val(const QString& text)
{
    // Blanks, tabs and line feeds are ignored wherever they stand.
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n') t.append(c);
    const int e = t.size();
    if (e == 0) return 0.0;

    if (t.at(0) == u'&') {
        int i = 1, radix = 8;
        if (i < e && (t.at(i) == u'H' || t.at(i) == u'h')) { radix = 16; ++i; }
        else if (i < e && (t.at(i) == u'O' || t.at(i) == u'o')) { ++i; }
        double v = 0.0;
        int used = i;
        // Unlike parseNumber, this does not compare used with the end, so characters after the
        // digits are ignored.
        if (!parseRadix(t, i, e, radix, &v, &used)) return 0.0;
        if (!std::isfinite(v)) overflow();
        return v;
    }

    std::string s;
    int i = 0;
    if (t.at(0) == u'+' || t.at(0) == u'-') {
        if (t.at(0) == u'-') s.push_back('-');
        i = 1;
    }
    int digits = 0;
    for (; i < e && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i) { s.push_back(char(t.at(i).unicode())); ++digits; }
    if (i < e && t.at(i) == u'.') {
        s.push_back('.');
        for (++i; i < e && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i) { s.push_back(char(t.at(i).unicode())); ++digits; }
    }
    if (digits == 0) return 0.0;
    bool negExp = false;
    if (i < e && (t.at(i) == u'e' || t.at(i) == u'E' || t.at(i) == u'd' || t.at(i) == u'D')) {
        int j = i + 1;
        // The exponent is gathered apart and joined only once a digit is found, so "5e" and "5e-"
        // read as 5. The letter d is accepted as well and written as e for from_chars.
        std::string ex = "e";
        if (j < e && (t.at(j) == u'+' || t.at(j) == u'-')) {
            negExp = t.at(j) == u'-';
            if (negExp) ex.push_back('-');
            ++j;
        }
        int expDigits = 0;
        for (; j < e && t.at(j) >= u'0' && t.at(j) <= u'9'; ++j) { ex.push_back(char(t.at(j).unicode())); ++expDigits; }
        if (expDigits > 0) s += ex;
        else negExp = false;
    }
    const double d = decimalFromAscii(s, negExp);
    if (!std::isfinite(d)) overflow();
    return d;
}

bool isNumeric(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty: return true;
    case VarType::String: {
        double d = 0.0;
        // Text that reads as infinity is refused, because converting it would raise Overflow.
        return parseNumber(v.rawString(), &d) && std::isfinite(d);
    }
    // Infinity and NaN are held by a number type, yet are no number.
    default: return v.isNumeric() && std::isfinite(v.rawNumber());
    }
}

// Rounds half to even at a number of decimals; a negative count raises an error. With none, the
// binary value decides a tie exactly, since no scaling has added noise.
double roundHalfEven(double v, int decimals)
{
    if (decimals < 0) raise(err::InvalidProcedureCall);
    if (decimals == 0) return roundWhole(v, true, false);
    // 10^22 is the largest power of ten a double holds exactly; beyond it the value is returned as
    // it is.
    if (decimals > 22) return v;
    const double scale = std::pow(10.0, decimals);
    const double x = v * scale;
    // From 2^52 on the scaled value has no fraction left to round, so v is returned without the
    // error a trip through the scale could add.
    if (!std::isfinite(x) || std::fabs(x) >= 4503599627370496.0) return v;
    // Scaling can push a decimal half slightly off, so this call is tolerant: 1.015 x 100 may land
    // just under 101.5, still counts as the half, and goes to the even 102, giving 1.02.
    const double r = roundWhole(x, true, true) / scale;
    // Turns a negative zero into a plain 0.
    return r == 0.0 ? 0.0 : r;
}

double fix(double v) { return std::trunc(v); }
double intFloor(double v) { return std::floor(v); }

}  // namespace vb
}  // namespace pd
