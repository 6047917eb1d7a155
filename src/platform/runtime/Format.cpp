// Format(value, mask), Hex and the Windows-1252 character codes. The held
// display (HeldDisplay.cpp) shows numbers through the number masks made here.

#include "platform/runtime/Variant.h"
#include "platform/runtime/AnsiText.h"
#include "platform/runtime/VariantDetail.h"

#include <QStringList>
#include <QVector>
#include <charconv>
#include <cmath>
#include <string>

namespace pd::vb {

namespace {

// Day 0 of the serials, the same day that date reading counts from.
constexpr QDate kBaseDate = QDate::fromJulianDay(2415019);   // 30 Dec 1899

const char* const kMonthNames[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
// Monday comes first because QDate::dayOfWeek gives 1 for Monday; the index is that number less 1.
const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Splits a mask at ";" outside quotes; a backslash keeps the next character.
QStringList splitSections(const QString& mask)
{
    // Quotes and backslashes stay in the sections, since each section is parsed again when it is
    // shown. There is at least one section, even for an empty mask, so callers may take the first
    // unchecked.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'"') quoted = !quoted;
        else if (c == u'\\' && !quoted && i + 1 < mask.size()) {
            cur += c;
            cur += mask.at(++i);
            continue;
        } else if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// What a mask asks for: digit placeholders make it a number mask; else date
// letters make it a date mask; else it is none we know.
enum class MaskKind { Number, Date, Other };

// Quoted and escaped characters do not count. A digit placeholder outweighs date letters wherever
// they stand, so a mask like "0 d" is a number mask.
MaskKind classify(const QString& mask)
{
    bool digits = false, date = false, quoted = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'"') { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == u'\\') { ++i; continue; }
        if (c == u'0' || c == u'#') digits = true;
        switch (c.toLower().unicode()) {
        case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q': case 'c':
            date = true;
            break;
        // A lone "a" is plain text and only these forms make it a date letter. "AMPM" needs no
        // test here, as its "m" already counts.
        case 'a':
            if (mask.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0
                || mask.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0)
                date = true;
            break;
        default: break;
        }
    }
    return digits ? MaskKind::Number : date ? MaskKind::Date : MaskKind::Other;
}

// ---------------------------------------------------------------------------
// Number masks: 0 # , . % literals, "quoted" and \x; sections positive;negative;zero.

struct NumItem {
    // One parsed piece of a section. A placeholder uses ch and a literal uses text; the pieces
    // keep mask order, so literals between digits come out in place.
    enum Kind { Literal, IntDigit, Point, FracDigit } kind;
    QChar ch;          // placeholder '0' / '#', or the literal text's character
    QString text;      // literal text
};

// The digits of a value >= 0 rounded to nFrac decimals, half away from zero,
// as one whole number (the point nFrac digits from the right). The rounding
// works on the value's decimal form of 15 significant digits, so binary noise
// never decides a tie and the tie is the same at every magnitude. A value no
// mask can show (infinity, NaN) raises Overflow.
QString shownDigits(double a, int nFrac)
{
    if (!std::isfinite(a)) raise(err::Overflow);
    if (a == 0.0) return QStringLiteral("0");
    char buf[64];
    // Precision 14 means 14 digits after the first, 15 in all. This is where noise goes: 1.005,
    // stored slightly below that, becomes 1.00500000000000 and shows as 1.01 at two decimals.
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);   // d.ddddddddddddddde[+-]x
    const std::size_t e = text.find('e');
    // Joins the digit before the point with the 14 after it, leaving the point out.
    std::string mantissa = text.substr(0, 1) + text.substr(2, e - 2);   // 15 digits
    const int exponent = std::stoi(text.substr(e + 1));
    // value = mantissa * 10^(exponent - 14); shown = value * 10^nFrac.
    const int shift = exponent - 14 + nFrac;
    // All 15 digits are shown and zeros fill the places below them, so large values never pass
    // through an integer type that could overflow.
    if (shift >= 0) return QString::fromStdString(mantissa + std::string(static_cast<std::size_t>(shift), '0'));
    const int dropped = -shift;
    // The count of leading digits that stay. For 2.345 at two decimals the shift is -12, so 3 of
    // 15 stay: "234", and the next digit, 5, rounds it up to "235".
    const int keep = static_cast<int>(mantissa.size()) - dropped;
    // This must come before the digit at keep is read. 0.0004 at two decimals gives keep = -1 and
    // shows 0; 0.005 gives keep = 0, and its own first digit rounds it up to 1.
    if (keep < 0) return QStringLiteral("0");   // below half of the last shown place
    const bool up = mantissa[static_cast<std::size_t>(keep)] >= '5';
    std::string whole = keep == 0 ? std::string("0") : mantissa.substr(0, static_cast<std::size_t>(keep));
    if (up) {
        int i = static_cast<int>(whole.size()) - 1;
        // The carry runs left through the nines. If none stops it, the number grows by a digit:
        // 9.996 at two decimals goes from "999" to "000" to "1000", which is 10.00.
        for (; i >= 0 && whole[static_cast<std::size_t>(i)] == '9'; --i) whole[static_cast<std::size_t>(i)] = '0';
        if (i < 0) whole.insert(whole.begin(), '1');
        else ++whole[static_cast<std::size_t>(i)];
    }
    return QString::fromStdString(whole);
}

// Shows a, which must not be negative, through one section; the sign comes in separately as
// negative. A first pass parses the section into items and counts its placeholders, then the value
// is scaled and rounded once, and a second pass over the items writes the digits and literals.
QString formatNumberSection(double a, bool negative, const QString& sec)
{
    QVector<NumItem> items;
    bool seenPoint = false, percent = false, grouping = false;
    int nInt = 0, nFrac = 0, firstZeroInt = -1, lastZeroFrac = -1, scaleCommas = 0, pendingCommas = 0;
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec.at(i);
        if (c == u'"') {
            const int end = sec.indexOf(u'"', i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            const QString lit = end < 0 ? sec.mid(i + 1) : sec.mid(i + 1, end - i - 1);
            items.append({NumItem::Literal, QChar(), lit});
            i = end < 0 ? sec.size() : end;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < sec.size()) items.append({NumItem::Literal, QChar(), QString(sec.at(++i))});
            continue;
        }
        if ((c == u'0' || c == u'#') && !seenPoint) {
            // A comma groups thousands only if another whole-number placeholder follows it. Those
            // still pending at the point or the end scale by 1000 each: in "#,##0," the first
            // groups and the last scales, so 1234567 shows 1,235.
            if (pendingCommas > 0) grouping = true;
            pendingCommas = 0;
            if (c == u'0' && firstZeroInt < 0) firstZeroInt = nInt;
            items.append({NumItem::IntDigit, c, QString()});
            ++nInt;
        } else if ((c == u'0' || c == u'#') && seenPoint) {
            if (c == u'0') lastZeroFrac = nFrac;
            items.append({NumItem::FracDigit, c, QString()});
            ++nFrac;
        } else if (c == u',' && !seenPoint) {
            // A comma before the first placeholder is dropped. After the point, a comma or a
            // second point is printed as a literal.
            if (nInt > 0) ++pendingCommas;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            scaleCommas = pendingCommas;
            pendingCommas = 0;
            items.append({NumItem::Point, c, QString()});
        } else {
            if (c == u'%') percent = true;
            items.append({NumItem::Literal, QChar(), QString(c)});
        }
    }
    if (!seenPoint) scaleCommas = pendingCommas;

    // Scaling comes before rounding, so the rounding works on the shown figure: 0.125 in "0%"
    // becomes 12.5 and then 13%.
    if (percent) a *= 100.0;
    for (int k = 0; k < scaleCommas; ++k) a /= 1000.0;

    // Round half away from zero at the shown decimals, then take the digits.
    QString digits = shownDigits(a, nFrac);
    // Padding keeps at least one whole digit in front of the decimals, so the split below holds
    // for small values: 0.05 at two decimals is "5", then "005", then "0" and "05".
    if (digits.size() < nFrac + 1) digits = digits.rightJustified(nFrac + 1, u'0');
    QString intPart = digits.left(digits.size() - nFrac);
    QString fracPart = digits.right(nFrac);
    while (intPart.startsWith(u'0')) intPart.remove(0, 1);
    // No minus is shown on a figure of zeros: -0.004 in "0.00" gives 0.00.
    if (digits.count(u'0') == digits.size()) negative = false;   // rounds to zero

    // From the first "0" on, each whole-number placeholder forces a digit, even a "#": "#,##0"
    // needs one digit, while "0##" shows 5 as 005. Without a "0" the whole part may be empty.
    const int minInt = firstZeroInt < 0 ? 0 : nInt - firstZeroInt;
    const QString padded = intPart.rightJustified(minInt, u'0');
    // Trailing zeros are dropped only where "#" stands, back to the last "0" of the decimals:
    // "0.0##" shows 1.5 as 1.5 and 2 as 2.0.
    int fracShown = nFrac;
    while (fracShown > lastZeroFrac + 1 && fracPart.at(fracShown - 1) == u'0') --fracShown;

    QString out;
    // The minus goes ahead of the whole section, its literals included: -5 in "$0.00" is -$5.00.
    if (negative) out += u'-';
    // Writes one whole digit and the group comma due after it, judged by the digits still to its
    // right. Padding zeros are grouped like any others.
    auto emitDigit = [&](int idx) {
        out += padded.at(idx);
        const int fromRight = padded.size() - 1 - idx;
        if (grouping && fromRight > 0 && fromRight % 3 == 0) out += u',';
    };
    auto emitAll = [&]() {
        for (int idx = 0; idx < padded.size(); ++idx) emitDigit(idx);
    };
    int k = 0, f = 0;
    // With whole-number placeholders the digits are spread over them. Without any, they are
    // written together at the point, so 12.5 in ".00" still shows 12.50.
    bool intDone = nInt == 0 ? false : true;
    for (const NumItem& it : items) {
        switch (it.kind) {
        case NumItem::Literal: out += it.text; break;
        case NumItem::IntDigit: {
            // The first placeholder also writes the digits that have none of their own: 12345 in
            // "00-00" has a lead of 1 and gives 123-45. A negative lead leaves the first
            // placeholders empty, so 5 in "#,##0" shows just 5.
            const int lead = padded.size() - nInt;   // digits beyond the placeholders
            if (k == 0)
                for (int idx = 0; idx < lead; ++idx) emitDigit(idx);
            const int j = k + lead;
            if (j >= 0) emitDigit(j);
            ++k;
            break;
        }
        case NumItem::Point:
            if (!intDone) { emitAll(); intDone = true; }
            // The point is written even if no decimals follow: 2 in "0.##" gives "2.".
            out += u'.';
            break;
        case NumItem::FracDigit:
            if (f < fracShown) out += fracPart.at(f);
            ++f;
            break;
        }
    }
    if (!intDone) emitAll();   // a mask with no integer placeholders and no point
    return out;
}

// The section is chosen by the value before rounding. A negative section gets the bare amount and
// shows the sign by its own text, such as brackets. An empty or absent section falls back to the
// first, where a negative value gets a minus.
QString formatNumberMask(double v, const QString& mask)
{
    const QStringList secs = splitSections(mask);
    if (v < 0 && secs.size() >= 2 && !secs.at(1).isEmpty()) return formatNumberSection(-v, false, secs.at(1));
    if (v == 0 && secs.size() >= 3 && !secs.at(2).isEmpty()) return formatNumberSection(0.0, false, secs.at(2));
    return formatNumberSection(std::fabs(v), v < 0, secs.at(0));
}

// ---------------------------------------------------------------------------
// Date masks.

struct DateTok {
    // One parsed piece of a date mask. len is the length of the letter run, which picks the form
    // shown, as "d" against "dddd"; for AmPm it is 2 or 1 letters.
    enum Kind { Literal, Day, Month, Minute, Year, Hour, Second, AmPm, Weekday, Quarter, DayOfYear, General } kind;
    int len = 0;
    QString text;   // literal text, or the AM/PM form
};

QVector<DateTok> parseDateMask(const QString& m)
{
    QVector<DateTok> out;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        if (c == u'"') {
            const int end = m.indexOf(u'"', i + 1);
            out.append({DateTok::Literal, 0, end < 0 ? m.mid(i + 1) : m.mid(i + 1, end - i - 1)});
            i = end < 0 ? m.size() : end;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < m.size()) out.append({DateTok::Literal, 0, QString(m.at(++i))});
            continue;
        }
        // The AM/PM forms are matched before the letter runs, since the "M" in them would
        // otherwise be taken for a month. The mask's own text is kept because its case decides the
        // case shown.
        if (m.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out.append({DateTok::AmPm, 2, m.mid(i, 5)});
            i += 4;
            continue;
        }
        if (m.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out.append({DateTok::AmPm, 1, m.mid(i, 3)});
            i += 2;
            continue;
        }
        if (m.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            // The text is set here and not taken from the mask, so this form shows capitals
            // however it is written.
            out.append({DateTok::AmPm, 2, QStringLiteral("AM/PM")});
            i += 3;
            continue;
        }
        const QChar l = c.toLower();
        int run = 1;
        while (i + run < m.size() && m.at(i + run).toLower() == l) ++run;
        DateTok t{DateTok::Literal, run, QString()};
        switch (l.unicode()) {
        case 'd': t.kind = DateTok::Day; break;
        case 'm': t.kind = DateTok::Month; break;
        // A single "y" is the day of the year; two or more are the year.
        case 'y': t.kind = run == 1 ? DateTok::DayOfYear : DateTok::Year; break;
        case 'h': t.kind = DateTok::Hour; break;
        case 'n': t.kind = DateTok::Minute; break;
        case 's': t.kind = DateTok::Second; break;
        case 'w': t.kind = DateTok::Weekday; break;
        case 'q': t.kind = DateTok::Quarter; break;
        case 'c': t.kind = DateTok::General; break;
        default:
            // Only one character is taken, whatever the run, and the skip at the end of the loop
            // is passed over, so repeated characters each come out.
            out.append({DateTok::Literal, 0, QString(c)});
            continue;
        }
        out.append(t);
        i += run - 1;
    }
    // "m" / "mm" right after an hour or right before seconds is the minute.
    for (int k = 0; k < out.size(); ++k) {
        // The neighbours are sought past literals, so the ":" in "h:mm" does not matter. In
        // "mm/dd/yyyy hh:mm" the first "mm" has a day after it and stays the month; the second
        // follows the hour and becomes the minute. "mmm" and longer are always the month.
        if (out[k].kind != DateTok::Month || out[k].len > 2) continue;
        int p = k - 1;
        while (p >= 0 && out[p].kind == DateTok::Literal) --p;
        int q = k + 1;
        while (q < out.size() && out[q].kind == DateTok::Literal) ++q;
        if ((p >= 0 && out[p].kind == DateTok::Hour) || (q < out.size() && out[q].kind == DateTok::Second))
            out[k].kind = DateTok::Minute;
    }
    return out;
}

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

QString formatDateMask(double serial, const QString& mask)
{
    std::int64_t days = 0;
    int secs = 0;
    // Date and time of day come from this one split, so every token of the mask shows the same
    // moment.
    detail::splitSerialSeconds(serial, &days, &secs);
    const QDate d = kBaseDate.addDays(days);
    const int h = secs / 3600, mi = secs / 60 % 60, s = secs % 60;
    const QVector<DateTok> toks = parseDateMask(mask);
    bool twelve = false;
    // Found in a pass of its own because AM/PM usually stands after the hour and must still switch
    // it to twelve hours.
    for (const DateTok& t : toks) twelve = twelve || t.kind == DateTok::AmPm;

    QString out;
    for (const DateTok& t : toks) {
        switch (t.kind) {
        case DateTok::Literal: out += t.text; break;
        // Five or more letters call format again on the whole day alone. The masks passed there
        // hold at most four "d" in a run, so the call goes no deeper.
        case DateTok::Day:
            if (t.len == 1) out += QString::number(d.day());
            else if (t.len == 2) out += two(d.day());
            else if (t.len == 3) out += QString::fromLatin1(kDayNames[d.dayOfWeek() - 1]).left(3);
            else if (t.len == 4) out += QString::fromLatin1(kDayNames[d.dayOfWeek() - 1]);
            else if (t.len == 5) out += format(Variant(DateValue{double(days)}), QStringLiteral("m/d/yyyy"));
            else out += format(Variant(DateValue{double(days)}), QStringLiteral("dddd, mmmm d, yyyy"));
            break;
        case DateTok::Month:
            if (t.len == 1) out += QString::number(d.month());
            else if (t.len == 2) out += two(d.month());
            else if (t.len == 3) out += QString::fromLatin1(kMonthNames[d.month() - 1]).left(3);
            else out += QString::fromLatin1(kMonthNames[d.month() - 1]);
            break;
        case DateTok::Minute: out += t.len == 1 ? QString::number(mi) : two(mi); break;
        case DateTok::Second: out += t.len == 1 ? QString::number(s) : two(s); break;
        case DateTok::Year:
            if (t.len == 2) out += two(d.year() % 100);
            else out += QString::number(d.year()).rightJustified(4, u'0');
            break;
        case DateTok::DayOfYear: out += QString::number(d.dayOfYear()); break;
        case DateTok::Hour: {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            const int hh = twelve ? (h % 12 == 0 ? 12 : h % 12) : h;
            out += t.len == 1 ? QString::number(hh) : two(hh);
            break;
        }
        case DateTok::AmPm: {
            const bool upper = t.text.at(0).isUpper();
            QString w = t.len == 2 ? QString(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"))
                                   : QString(h < 12 ? QStringLiteral("A") : QStringLiteral("P"));
            out += upper ? w : w.toLower();
            break;
        }
        // Turns Qt's Monday = 1 to Sunday = 7 into Sunday = 1 to Saturday = 7: 7 % 7 + 1 is 1.
        case DateTok::Weekday: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        case DateTok::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DateTok::General: out += detail::dateText(serial); break;
        }
    }
    return out;
}

// The value as a number for a number mask; false for text that is no number.
bool numberForMask(const Variant& v, double* out)
{
    // Text that is no finite number returns false and is shown as it stands, while a value that is
    // not text raises Overflow below. So false means that v holds text, and format relies on this
    // when it returns rawString.
    if (v.isString()) return detail::parseNumber(v.rawString(), out) && std::isfinite(*out);
    *out = v.isEmpty() ? 0.0 : v.rawNumber();
    // Infinity and NaN are no number a mask can show.
    if (!std::isfinite(*out)) raise(err::Overflow);
    return true;
}

// The value as a Date serial for a date mask; false when it is none.
bool serialForMask(const Variant& v, double* out)
{
    if (v.isString()) {
        DateValue d;
        // Text is tried as a date first and as a serial after that, so "1/1/2024" and "45292" show
        // the same day.
        if (parseDate(v.rawString(), &d)) { *out = d.serial; return true; }
        if (!detail::parseNumber(v.rawString(), out)) return false;
    } else {
        *out = v.isEmpty() ? 0.0 : v.rawNumber();
    }
    // The upper limit has a slack of 1e-8 day, a little under a millisecond. A number outside the
    // range is no date, and format then shows its plain text.
    return *out >= detail::kMinDateSerial && *out < detail::kMaxDateSerial + 1e-8;
}

// An empty result means that the mask is no name listed here. *isDate is written only on a match,
// so callers set it to false beforehand.
QString namedMask(const QString& mask, bool* isDate)
{
    static const struct { const char* name; const char* mask; bool date; } kNamed[] = {
        {"Currency", "$#,##0.00;($#,##0.00)", false},
        {"Fixed", "0.00", false},
        {"Standard", "#,##0.00", false},
        {"Percent", "0.00%", false},
        {"Short Date", "m/d/yyyy", true},
        {"Medium Date", "dd-mmm-yy", true},
        {"Long Date", "dddd, mmmm d, yyyy", true},
        {"Long Time", "h:mm:ss AM/PM", true},
        {"Medium Time", "hh:mm AM/PM", true},
        {"Short Time", "hh:mm", true},
    };
    for (const auto& n : kNamed) {
        if (mask.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *isDate = n.date;
            return QString::fromLatin1(n.mask);
        }
    }
    return QString();
}

}  // namespace

namespace detail {

QStringList maskSections(const QString& mask) { return splitSections(mask); }

// *expanded is filled in either case: with the mask behind a name, or with the mask itself.
bool numberMask(const QString& mask, QString* expanded)
{
    bool namedDate = false;
    const QString named = namedMask(mask, &namedDate);
    *expanded = named.isEmpty() ? mask : named;
    return named.isEmpty() ? classify(mask) == MaskKind::Number : !namedDate;
}

bool maskNumber(const Variant& v, double* out) { return numberForMask(v, out); }

QString numberInMask(double v, const QString& mask) { return formatNumberMask(v, mask); }

QString roundedDigits(double a, int decimals) { return shownDigits(a, decimals); }

}  // namespace detail

// Null gives an empty string and an empty mask the value's plain text. Otherwise the mask is
// resolved to a kind, and a value that does not fit that kind is shown as plain text and not
// refused.
QString format(const Variant& v, const QString& mask)
{
    if (v.isNull()) return QString();
    if (mask.isEmpty()) return strOrEmpty(v);

    // The two "General" names have no placeholder mask to expand to, so they are handled before
    // the table of names is asked.
    if (mask.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0) {
        double d = 0.0;
        if (!numberForMask(v, &d)) return v.rawString();
        return str(Variant(d));
    }
    if (mask.compare(QLatin1String("General Date"), Qt::CaseInsensitive) == 0) {
        double s = 0.0;
        if (!serialForMask(v, &s)) return strOrEmpty(v);
        return detail::dateText(s);
    }

    bool namedDate = false;
    const QString named = namedMask(mask, &namedDate);
    const QString m = named.isEmpty() ? mask : named;
    // A name takes its kind from the table; only a mask written out is classified by its
    // characters.
    const MaskKind kind = named.isEmpty() ? classify(m) : namedDate ? MaskKind::Date : MaskKind::Number;

    switch (kind) {
    case MaskKind::Number: {
        double d = 0.0;
        if (!numberForMask(v, &d)) return v.rawString();
        return formatNumberMask(d, m);
    }
    case MaskKind::Date: {
        double s = 0.0;
        if (!serialForMask(v, &s)) return strOrEmpty(v);
        return formatDateMask(s, m);
    }
    // A mask with neither digit placeholders nor date letters has no effect on the value.
    case MaskKind::Other: break;
    }
    return strOrEmpty(v);
}

// The unsigned cast shows a negative number as its 32-bit pattern: -1 gives FFFFFFFF.
QString hex(std::int32_t v)
{
    return QString::number(static_cast<std::uint32_t>(v), 16).toUpper();
}

// width is a minimum: longer results are not cut, so 0x1234 at width 2 stays 1234.
QString hexPadded(std::int32_t v, int width)
{
    return hex(v).rightJustified(width, u'0');
}

// ---------------------------------------------------------------------------
// Windows-1252

namespace {
// 0x80..0x9F; 0 marks a code the page leaves undefined.
const char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
}  // namespace

// "?" stands both for itself and for a character without a code, so a caller that must tell them
// apart has to compare the character too, as ansiText does.
std::uint8_t ansiCode(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<std::uint8_t>(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == u) return static_cast<std::uint8_t>(0x80 + i);
    return '?';
}

// Total over all 256 bytes: a byte without an entry in the table becomes the character of the same
// number.
QChar fromAnsiCode(std::uint8_t b)
{
    if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0) return QChar(kCp1252High[b - 0x80]);
    return QChar(static_cast<ushort>(b));
}

QByteArray ansiText(const QString& text, QString* unmapped)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the basic plane is two code units and one character.
        const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        // A surrogate pair is never looked up and gives a single "?"; a lone surrogate goes
        // through ansiCode and ends as "?" too.
        std::uint8_t code = units == 1 ? ansiCode(c) : std::uint8_t('?');
        // The five codes the page leaves undefined are read as the control
        // characters of their numbers (fromAnsiCode) and written back so.
        if (code == '?' && c.unicode() >= 0x80 && c.unicode() <= 0x9F && fromAnsiCode(static_cast<std::uint8_t>(c.unicode())) == c)
            code = static_cast<std::uint8_t>(c.unicode());
        // A real question mark in the text is not reported as unmapped.
        if (code == '?' && c != QLatin1Char('?') && unmapped) {
            const QStringView one = QStringView(text).mid(i, units);
            // Text already in unmapped counts as reported, so one string can gather the characters
            // of several calls without repeats.
            if (!unmapped->contains(one)) *unmapped += one.toString();
        }
        out += static_cast<char>(code);
        // Steps over the second half of a pair, which would otherwise give a second "?".
        i += units - 1;
    }
    return out;
}

}  // namespace pd::vb
