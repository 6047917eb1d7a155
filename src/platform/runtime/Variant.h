#pragma once
// The program's one dynamic value: Empty, Null, Boolean (-1/0), Integer (16 bit),
// Long (32 bit), Single, Double, Currency (64-bit count of ten-thousandths),
// Date (days since 30 Dec 1899, time as the fraction) and text.
//
// Conversions, comparisons and text forms follow the classic Basic runtime rules
// and never depend on the machine's locale: "." is the decimal point, dates read
// and print as M/d/yyyy with " h:mm:ss AM/PM" when the time is not midnight.

#include "platform/runtime/ShownNumber.h"
#include "platform/runtime/VbError.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace pd {

enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
    Decimal = 14,   // held as Double; only the type code differs
    Byte = 17,
};

struct Currency {
    std::int64_t scaled = 0;  // value * 10000
    static Currency fromDouble(double v);  // v * 10000 rounded half to even, no tolerance
    double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
};

// A date-time as the runtime holds it: days since 1899-12-30, time in the fraction.
struct DateValue {
    double serial = 0.0;
    static DateValue fromDate(const QDate& d);
    static DateValue fromDateTime(const QDateTime& dt);
    QDate date() const;
    QDateTime dateTime() const;  // wall-clock values, held as Qt::UTC (no zone)
    bool hasTime() const;
    friend bool operator==(DateValue a, DateValue b) { return a.serial == b.serial; }
};

class Variant {
public:
    Variant() : m_i(0) {}                      // Empty
    Variant(bool b) : m_type(VarType::Boolean), m_i(b ? -1 : 0) {}   // Boolean
    Variant(std::int16_t i) : m_type(VarType::Integer), m_i(i) {}    // Integer
    Variant(int l) : m_type(VarType::Long), m_i(l) {}                // Long
    Variant(std::int64_t v);                   // Long when it fits, else Double
    Variant(float f) : m_type(VarType::Single), m_d(static_cast<double>(f)) {}   // Single
    Variant(double d) : m_type(VarType::Double), m_d(d) {}           // Double
    Variant(Currency c);                       // Currency
    Variant(DateValue d);                      // Date
    Variant(const QDate& d);                   // Date
    Variant(const QDateTime& dt);              // Date
    Variant(const QString& s);                 // String
    Variant(const char* s);                    // String (UTF-8)

    Variant(const Variant& o) : m_type(o.m_type) {
        if (o.m_type == VarType::String) new (&m_s) QString(o.m_s);
        else std::memcpy(&m_i, &o.m_i, sizeof m_i);
    }
    Variant(Variant&& o) noexcept : m_type(o.m_type) {
        if (o.m_type == VarType::String) new (&m_s) QString(std::move(o.m_s));
        else std::memcpy(&m_i, &o.m_i, sizeof m_i);
    }
    Variant& operator=(const Variant& o) {
        if (this == &o) return *this;
        if (o.m_type == VarType::String) {
            if (m_type == VarType::String) m_s = o.m_s;
            else new (&m_s) QString(o.m_s);
        } else {
            if (m_type == VarType::String) m_s.~QString();
            std::memcpy(&m_i, &o.m_i, sizeof m_i);
        }
        m_type = o.m_type;
        return *this;
    }
    Variant& operator=(Variant&& o) noexcept {
        if (this == &o) return *this;
        if (o.m_type == VarType::String) {
            if (m_type == VarType::String) m_s = std::move(o.m_s);
            else new (&m_s) QString(std::move(o.m_s));
        } else {
            if (m_type == VarType::String) m_s.~QString();
            std::memcpy(&m_i, &o.m_i, sizeof m_i);
        }
        m_type = o.m_type;
        return *this;
    }
    ~Variant() {
        if (m_type == VarType::String) m_s.~QString();
    }

    static Variant null();
    static Variant empty() { return Variant(); }
    static Variant byteValue(std::uint8_t b);
    static Variant decimal(double d);

    VarType type() const { return m_type; }
    int varType() const { return static_cast<int>(m_type); }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isNumeric() const;   // holds a number type (Boolean counts, as in the runtime)
    bool isString() const { return m_type == VarType::String; }
    bool isDate() const { return m_type == VarType::Date; }

    // Conversions (the runtime's CBool, CInt, CLng, CSng, CDbl, CCur, CDate, CStr).
    // Null raises 94, a text that is not a number raises 13, out of range raises 6.
    // CInt/CLng round half to even.
    bool toBool() const;
    std::int16_t toInt() const;
    std::int32_t toLong() const;
    float toSingle() const;
    double toDouble() const;
    Currency toCurrency() const;
    DateValue toDate() const;
    QString toString() const;   // CStr: Empty gives "", Null raises 94

    // Raw access without conversion (undefined unless the type matches).
    double rawNumber() const;   // any numeric type, Boolean -1/0, Date serial
    const QString& rawString() const;

    // Identity: same type and same value (Null equals Null here; use vb::compare
    // for the runtime's comparison semantics).
    bool sameAs(const Variant& other) const;

private:
    // The value: m_d for Single, Double, Decimal and Date; m_s for String;
    // m_i for the other numbers and Boolean (Currency as ten-thousandths);
    // none for Empty and Null.
    VarType m_type = VarType::Empty;
    union {
        std::int64_t m_i;
        double m_d;
        QString m_s;
    };
};

namespace vb {

// Text form used by string concatenation and CStr, locale-free. Empty gives "";
// Null raises 94 as CStr does (use strOrEmpty where Null may occur).
QString str(const Variant& v);
// Text form where Null and Empty give "" (the & operator's view).
QString strOrEmpty(const Variant& v);
// text.toUpper(), made without the general case mapping when the text is ASCII.
QString upperCase(const QString& text);
// strOrEmpty's text appended to out (a number's text is not made apart first).
void appendStrOrEmpty(QString& out, const Variant& v);

// The runtime's Val: reads a leading number from text, blanks ignored, &H/&O
// prefixes honoured; "" or non-numeric gives 0.
double val(const QString& text);
// The typed-number reader, a whole text as a number box shows it:
// shownNumber in ShownNumber.h.
bool isNumeric(const Variant& v);
bool isDate(const Variant& v);
// Parse a text as a date the runtime would accept (M/d/yyyy, yyyy-MM-dd, with an
// optional time); false when it is no date.
bool parseDate(const QString& text, DateValue* out);

// Rounding.
double roundHalfEven(double v, int decimals = 0);   // the runtime's Round
double fix(double v);                                // towards zero
double intFloor(double v);                           // Int: towards minus infinity

// Comparison with the runtime's rules: numbers numerically, text with text by
// character code (or ignoring case when textCompare), number with numeric text
// numerically, number with other text: the number is less; Empty as 0 or "".
// Null on either side gives CmpResult::Null.
enum class CmpResult { Less = -1, Equal = 0, Greater = 1, Null = 2 };
CmpResult compare(const Variant& a, const Variant& b, bool textCompare = false);

// Arithmetic and operators with the runtime's type promotion; Null propagates.
Variant add(const Variant& a, const Variant& b);       // + (text + text joins)
Variant sub(const Variant& a, const Variant& b);
Variant mul(const Variant& a, const Variant& b);
Variant div(const Variant& a, const Variant& b);       // / : Double; 0 divisor raises 11
Variant intDiv(const Variant& a, const Variant& b);    // \ .
Variant mod(const Variant& a, const Variant& b);
Variant pow(const Variant& a, const Variant& b);
Variant neg(const Variant& a);
Variant concat(const Variant& a, const Variant& b);    // & : Null only when both Null
Variant notOp(const Variant& a);
Variant andOp(const Variant& a, const Variant& b);
Variant orOp(const Variant& a, const Variant& b);

// The wildcard match of the runtime's Like: ? * # [list] [!list]; compares by
// character code (callers upper-case both sides for a case-free match).
bool like(const QString& text, const QString& pattern);

// Format(value, mask) for the masks the program uses: "0", "00", "0000000",
// "#,##0", "#,##0.00", "0.00", "Currency", "Fixed", "Standard", "Percent",
// date masks ("mm/dd/yyyy", "m/d/yyyy", "yyyy", "hh:mm:ss AM/PM", "Short Date",
// "Long Date", "General Date") and "" (the same as str()). Null gives "". Custom
// masks: 0 # , . % literals, "quoted" and \x, sections positive;negative;zero;
// date letters d m y h n s and AM/PM. Numbers round half away from zero.
QString format(const Variant& v, const QString& mask);
// The held display, Format that shows the decimals a number holds:
// formatHeld in HeldDisplay.h.
// Hex of a 32-bit value, upper case, no leading zeros (the runtime's Hex).
QString hex(std::int32_t v);
// Hex padded to width with leading zeros.
QString hexPadded(std::int32_t v, int width);

// Date arithmetic.
DateValue dateSerial(int year, int month, int day);
DateValue now();
int dateDiffDays(const DateValue& from, const DateValue& to);
DateValue dateAddDays(const DateValue& d, int days);
int year(const DateValue& d);
int month(const DateValue& d);
int day(const DateValue& d);

// Single-byte code of a character in the Windows-1252 code page; '?' (63) for a
// character outside it.
std::uint8_t ansiCode(QChar c);
QChar fromAnsiCode(std::uint8_t b);

}  // namespace vb
}  // namespace pd
