// Reading dates from text and the date helpers (DateSerial, Now, DateDiff, DateAdd).

#include "platform/runtime/Variant.h"
#include "platform/runtime/VariantDetail.h"

#include <QTime>
#include <cmath>

namespace pd::vb {

namespace {

// Day 0 of the serials: 31 Dec 1899 is 1 and 29 Dec 1899 is -1.
constexpr QDate kBaseDate = QDate::fromJulianDay(2415019);   // 30 Dec 1899

// A cursor over text it only refers to, so the string must outlive it. A failed number() may leave
// i advanced; the caller then gives up on that reader.
struct Reader {
    const QString& t;
    int i = 0;

    bool atEnd() const { return i >= t.size(); }
    QChar peek() const { return atEnd() ? QChar() : t.at(i); }
    void skipBlanks()
    {
        while (!atEnd() && (t.at(i) == u' ' || t.at(i) == u'\t')) ++i;
    }
    // Reads 1..maxDigits decimal digits; the count read goes to *count.
    bool number(int maxDigits, int* value, int* count = nullptr)
    {
        int n = 0, v = 0;
        // isDigit also accepts the digits of other scripts, for which subtracting '0' would give a
        // wrong value; hence the ASCII limit.
        while (!atEnd() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            // One digit too many fails the read rather than being left for the next field, so
            // "1/234/2024" is no date.
            if (++n > maxDigits) return false;
            v = v * 10 + (t.at(i).unicode() - '0');
            ++i;
        }
        if (n == 0) return false;
        *value = v;
        if (count) *count = n;
        return true;
    }
    bool word(QLatin1String w)
    {
        if (t.size() - i < int(w.size())) return false;
        if (QStringView(t).mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        i += int(w.size());
        return true;
    }
};

// Time of day "h:mm[:ss[.fff]] [AM|PM]" or "HH:mm[:ss]"; milliseconds after midnight.
bool readTime(Reader& r, int* msecs)
{
    int h = 0, m = 0, s = 0, ms = 0;
    if (!r.number(2, &h) || r.peek() != u':') return false;
    ++r.i;
    if (!r.number(2, &m)) return false;
    if (r.peek() == u':') {
        ++r.i;
        if (!r.number(2, &s)) return false;
        if (r.peek() == u'.') {
            ++r.i;
            int digits = 0, frac = 0;
            if (!r.number(3, &frac, &digits)) return false;
            // The digit count gives the fraction its weight: ".5" reads 5 and becomes 500 ms,
            // ".05" becomes 50 ms.
            for (; digits < 3; ++digits) frac *= 10;
            ms = frac;
        }
    }
    r.skipBlanks();
    bool pm = false, ampm = false;
    // The two-letter form is tried first: "A" alone would match the start of "AM" and leave an "M"
    // that fails the caller's check for the end.
    if (r.word(QLatin1String("AM")) || r.word(QLatin1String("A"))) ampm = true;
    else if (r.word(QLatin1String("PM")) || r.word(QLatin1String("P"))) ampm = pm = true;
    if (ampm) {
        if (h > 12) return false;
        // 12 drops to 0 before PM adds its 12, so 12 AM is hour 0 and 12 PM is hour 12.
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    if (h > 23 || m > 59 || s > 59) return false;
    *msecs = ((h * 60 + m) * 60 + s) * 1000 + ms;
    return true;
}

// A year of two digits falls in 1930 to 2029: 29 gives 2029, 30 gives 1930.
int windowYear(int y)
{
    return y < 30 ? 2000 + y : 1900 + y;
}

}  // namespace

// *out is written only on success; a failed read leaves it as it was.
bool parseDate(const QString& text, DateValue* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    Reader r{t};

    // A time alone ("10:30 AM") lies on day 0.
    {
        // A second reader looks ahead so that r still stands at the start: "10:30" goes to
        // readTime, "10/3/2024" is read on as a date.
        Reader probe{t};
        int dummy = 0;
        if (probe.number(2, &dummy) && probe.peek() == u':') {
            int ms = 0;
            if (!readTime(r, &ms) || !r.atEnd()) return false;
            out->serial = ms / 86400000.0;
            return true;
        }
    }

    int a = 0, b = 0, c = 0, na = 0, nc = 0;
    if (!r.number(4, &a, &na)) return false;
    const QChar sep = r.peek();
    if (sep != u'/' && sep != u'-') return false;
    ++r.i;
    if (!r.number(2, &b)) return false;
    if (r.peek() != sep) return false;
    ++r.i;
    int y, m, d;
    if (na == 4) {                       // yyyy-MM-dd, yyyy/M/d
        if (!r.number(2, &c)) return false;
        y = a; m = b; d = c;
    } else {                             // M/d/yyyy, M/d/yy
        if (na > 2 || !r.number(4, &c, &nc)) return false;
        if (nc == 3) return false;
        y = nc <= 2 ? windowYear(c) : c;
        m = a; d = b;
    }
    // Refuses days the calendar lacks, such as 2/30, and years written with four digits but below
    // 100.
    if (y < 100 || !QDate::isValid(y, m, d)) return false;
    double serial = static_cast<double>(kBaseDate.daysTo(QDate(y, m, d)));

    if (!r.atEnd()) {
        // Only the year-first form may join its time with "T"; otherwise at least one blank must
        // stand between date and time.
        if (na == 4 && r.peek() == u'T') ++r.i;
        else {
            const int before = r.i;
            r.skipBlanks();
            if (r.i == before) return false;
        }
        int ms = 0;
        if (!readTime(r, &ms) || !r.atEnd()) return false;
        const double frac = ms / 86400000.0;
        // Before day 0 the fraction still counts forward in the day but is taken away from the
        // serial: 29 Dec 1899 06:00 is -1.25, not -0.75.
        serial = serial >= 0 ? serial + frac : serial - frac;
    }
    out->serial = serial;
    return true;
}

bool isDate(const Variant& v)
{
    if (v.isDate()) return true;
    if (!v.isString()) return false;
    DateValue d;
    return parseDate(v.rawString(), &d);
}

DateValue dateSerial(int y, int m, int d)
{
    if (y >= 0 && y < 100) y = windowYear(y);
    // Months beyond 1..12 carry into the year; days beyond the month carry on.
    std::int64_t months = static_cast<std::int64_t>(y) * 12 + (m - 1);
    // Division rounded down, so that a negative month count still leaves mm in 1..12.
    const std::int64_t yy = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int mm = static_cast<int>(months - yy * 12) + 1;
    if (yy < 100 || yy > 9999) raise(err::InvalidProcedureCall);
    // Counting from the first of the month lets the day overflow either way: (2024, 14, 0) becomes
    // February 2025, then 31 Jan 2025.
    const QDate date = QDate(static_cast<int>(yy), mm, 1).addDays(static_cast<qint64>(d) - 1);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999) raise(err::InvalidProcedureCall);
    return DateValue::fromDate(date);
}

DateValue now()
{
    const QDateTime local = QDateTime::currentDateTime();
    // Keep the wall-clock reading; the serial has no time zone.
    return DateValue::fromDateTime(QDateTime(local.date(), local.time(), Qt::UTC));
}

// Counts calendar days and ignores the time of day: 23:59 to 00:01 the next day is 1. The result
// is negative when to lies before from.
int dateDiffDays(const DateValue& from, const DateValue& to)
{
    return static_cast<int>(from.date().daysTo(to.date()));
}

// Moves the date and keeps the time of day. Adding to the serial itself would fail across day 0:
// -1.25 is 06:00, but -1.25 + 2 = 0.75 is 18:00.
DateValue dateAddDays(const DateValue& d, int days)
{
    const QDateTime dt = d.dateTime();
    const DateValue r = DateValue::fromDateTime(QDateTime(dt.date().addDays(days), dt.time(), Qt::UTC));
    detail::checkDateSerial(r.serial);
    return r;
}

int year(const DateValue& d) { return d.date().year(); }
int month(const DateValue& d) { return d.date().month(); }
int day(const DateValue& d) { return d.date().day(); }

}  // namespace pd::vb
