/*
 * Converts values between the program's Variants and what SQLite columns hold, in both directions.
 * On the way in, coerceTo fits a value to its field's type and raises when it cannot, and
 * storageForm reduces a value to null, a number or text. On the way out, rawColumn and
 * fromSqlValue take the cell as SQLite keeps it, and fromStorage converts it by the declared type.
 * Dates cross as text through dateToStorage and parseStoredDate, which must agree on the format
 * and on how a serial before the epoch carries its time.
 */
#include "platform/db/Storage.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sqlite3.h>

namespace pd::db::detail {

namespace {

// Day 0 of a date serial, so serial 2 is 1 Jan 1900.
const QDate kEpoch(1899, 12, 30);

// The shortest decimal that reads back as the same float, as a double, so that
// 0.1f is stored as 0.1 rather than 0.10000000149011612.
double singleAsDouble(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buf[64];
    // The last byte of buf is held back for the terminator that strtod needs.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
    if (res.ec != std::errc()) return static_cast<double>(f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// Infinity and NaN do not count as whole, which keeps them out of the integer casts in
// fromStorage.
bool isIntegral(double d) { return std::isfinite(d) && std::floor(d) == d; }

// p may be null when n is 0, as SQLite gives for an empty blob, so the length is tested before a
// byte is read.
Variant fromText(const unsigned char* p, int n) {
    // A text is read as it is stored: Qt's plain conversion drops a
    // byte-order mark (U+FEFF) that begins it.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        QStringDecoder keepsMark(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return Variant(QString(keepsMark(QByteArrayView(reinterpret_cast<const char*>(p), n))));
    }
    return Variant(QString::fromUtf8(reinterpret_cast<const char*>(p), n));
}

}  // namespace

QString dateToStorage(const DateValue& d) {
    // The serial's whole part counts days; its fraction, taken without sign, is
    // the time of day (so -1.25 is 29 Dec 1899 06:00).
    const double serial = d.serial;
    double whole = std::trunc(serial);
    long long secs = std::llround(std::fabs(serial - whole) * 86400.0);
    // A serial between -1 and 0 has day 0 here: -0.25 is written as 30 Dec 1899 06:00, the same
    // text as 0.25, and reads back as 0.25.
    long long days = static_cast<long long>(whole);
    // Rounding to whole seconds can fill the day. For 1.999999 the fraction gives 86399.91,
    // rounded to 86400, which would print as 24:00:00; it becomes day 2 at 00:00:00 instead. Below
    // the epoch the carry goes the other way, from day -1 to day -2.
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    const QDate date = kEpoch.addDays(days);
    return QString::asprintf("%04d-%02d-%02d %02lld:%02lld:%02lld", date.year(), date.month(),
                             date.day(), secs / 3600, (secs / 60) % 60, secs % 60);
}

bool parseStoredDate(const QString& text, DateValue* out) {
    static const QRegularExpression re(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?\s*$)");
    const auto m = re.match(text);
    if (m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Groups that took no part in the match are empty and convert to 0, so a date without a
        // time means midnight. Fractions of a second are matched but dropped.
        const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
        // A text of this form with impossible parts, such as 2024-02-30, is refused here and not
        // passed on to vb::parseDate.
        if (!date.isValid() || h > 23 || mi > 59 || s > 59) return false;
        const long long days = kEpoch.daysTo(date);
        const double frac = (h * 3600 + mi * 60 + s) / 86400.0;
        // Mirrors dateToStorage: before the epoch the time is taken away from the day, so
        // 1899-12-29 06:00:00 is -1 - 0.25 = -1.25.
        out->serial = days < 0 ? static_cast<double>(days) - frac : static_cast<double>(days) + frac;
        return true;
    }
    return vb::parseDate(text, out);
}

Variant storageForm(const Variant& v) {
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null:
        return Variant::null();
    case VarType::Boolean:
        return Variant(v.toBool() ? -1 : 0);
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
        return Variant(static_cast<int>(v.toLong()));
    case VarType::Single:
        return Variant(singleAsDouble(v.toSingle()));
    case VarType::Double:
    case VarType::Decimal:
        return Variant(v.toDouble());
    case VarType::Currency:
        return Variant(v.toCurrency().toDouble());
    case VarType::Date:
        return Variant(dateToStorage(v.toDate()));
    case VarType::String:
        return v;
    }
    return v;
}

Variant rawColumn(sqlite3_stmt* st, int i) {
    // One call into the library (and its connection lock) for the cell.
    return fromSqlValue(sqlite3_column_value(st, i));
}

Variant fromSqlValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Variant(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return fromText(sqlite3_value_text(v), sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        // A blob is decoded as UTF-8 like a text, so the caller gets a String and not bytes.
        return fromText(static_cast<const unsigned char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return Variant::null();
    }
}

// Reading does not raise for a value that does not fit its column: SQLite lets a column hold other
// kinds of value, and such a value comes back raw. Null and columns without a declared type pass
// through unchanged.
Variant fromStorage(const Variant& raw, const ColumnType& type, bool typed) {
    if (raw.isNull() || !typed) return raw;
    const bool number = raw.isNumeric();
    // The 0.0 only fills the place for a text; each use of x below is guarded by number.
    const double x = number ? raw.rawNumber() : 0.0;
    switch (type.adoType) {
    case adType::Date:
    case adType::DBDate:
    case adType::DBTime:
    case adType::DBTimeStamp: {
        if (number) return Variant(DateValue{x});
        DateValue d;
        if (parseStoredDate(raw.rawString(), &d)) return Variant(d);
        return raw;
    }
    case adType::Boolean:
        // Any number but 0 is True, so 1 counts as well as the -1 that storageForm writes.
        if (number) return Variant(x != 0.0);
        {
            const QString t = raw.rawString().trimmed();
            if (t.compare("true", Qt::CaseInsensitive) == 0) return Variant(true);
            if (t.compare("false", Qt::CaseInsensitive) == 0) return Variant(false);
        }
        return raw;
    case adType::SmallInt:
        // The range is tested before the cast, which has no defined result outside it. In a
        // SmallInt column 40000 and 2.5 both stay as stored.
        if (number && isIntegral(x) && x >= -32768 && x <= 32767)
            return Variant(static_cast<std::int16_t>(x));
        return raw;
    case adType::Integer:
        if (number && isIntegral(x) && x >= std::numeric_limits<std::int32_t>::min() &&
            x <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<int>(x));
        return raw;
    case adType::UnsignedTinyInt:
    case adType::TinyInt:
        if (number && isIntegral(x) && x >= 0 && x <= 255)
            return Variant::byteValue(static_cast<std::uint8_t>(x));
        return raw;
    case adType::Single:
        return number ? Variant(static_cast<float>(x)) : raw;
    case adType::Double:
        return number ? Variant(x) : raw;
    case adType::Currency:
        return number ? Variant(Currency::fromDouble(x)) : raw;
    case adType::Decimal:
    case adType::Numeric:
        return number ? Variant::decimal(x) : raw;
    case adType::BigInt:
        // Kept as read: a trip through the double x would round whole numbers beyond 2^53.
        return raw;
    case adType::Char:
    case adType::WChar:
    case adType::VarChar:
    case adType::LongVarChar:
    case adType::VarWChar:
    case adType::LongVarWChar:
        return number ? Variant(vb::str(raw)) : raw;
    default:
        return raw;
    }
}

// The strict counterpart of fromStorage, for values being assigned: a byte or BigInt out of range
// raises Overflow here, where reading would hand the value back as it is.
Variant coerceTo(const Variant& v, const ColumnType& type) {
    if (v.isEmpty() || v.isNull()) return Variant::null();
    // A value that already has the field's type stays as it is.
    if ((v.type() == VarType::Double && type.adoType == adType::Double) ||
        (v.type() == VarType::Long && type.adoType == adType::Integer))
        return v;
    switch (type.adoType) {
    case adType::Date:
    case adType::DBDate:
    case adType::DBTime:
    case adType::DBTimeStamp:
        if (v.isString()) {
            DateValue d;
            // The stored form is tried first; a text that parseStoredDate refuses is left to
            // toDate.
            if (parseStoredDate(v.rawString(), &d)) return Variant(d);
        }
        return Variant(v.toDate());
    case adType::Boolean:
        return Variant(v.toBool());
    case adType::SmallInt:
        return Variant(v.toInt());
    case adType::Integer:
        return Variant(static_cast<int>(v.toLong()));
    case adType::UnsignedTinyInt:
    case adType::TinyInt: {
        // Converted to a wider integer first, so that 256 or -1 is caught and not wrapped into a
        // byte.
        const int x = v.toInt();
        if (x < 0 || x > 255) raise(err::Overflow);
        return Variant::byteValue(static_cast<std::uint8_t>(x));
    }
    case adType::Single:
        return Variant(v.toSingle());
    case adType::Double:
        return Variant(v.toDouble());
    case adType::Currency:
        return Variant(v.toCurrency());
    case adType::Decimal:
    case adType::Numeric:
        return Variant::decimal(v.toDouble());
    case adType::BigInt: {
        const double d = v.toDouble();
        // The limit lies just under 2^63 (about 9.223e18), so llround's result fits 64 bits.
        // Halves round away from zero: 2.5 becomes 3.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) raise(err::Overflow);
        return Variant(static_cast<std::int64_t>(std::llround(d)));
    }
    case adType::Char:
    case adType::WChar:
    case adType::VarChar:
    case adType::LongVarChar:
    case adType::VarWChar:
    case adType::LongVarWChar:
        // The field's definedSize is not looked at, so a text longer than declared passes uncut.
        return v.isString() ? v : Variant(vb::str(v));
    default:
        return v;
    }
}

}  // namespace pd::db::detail
