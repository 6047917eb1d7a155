// Comparison, arithmetic and logical operators, and the Like match.

#include "platform/runtime/Variant.h"
#include "platform/runtime/VariantDetail.h"

#include <QVector>
#include <cmath>
#include <limits>

namespace pd::vb {

namespace {

[[noreturn]] void overflow() { raise(err::Overflow); }

// Order of the number types for promotion (wider last).
enum Rank { RankEmpty = 0, RankByte, RankInteger, RankLong, RankSingle, RankDouble, RankCurrency, RankDecimal };

// Empty counts as whole because it stands for 0; compare uses this to choose its exact path.
bool isWhole(VarType t)
{
    return t == VarType::Empty || t == VarType::Boolean || t == VarType::Byte || t == VarType::Integer
        || t == VarType::Long;
}

// Boolean ranks with Integer, and whatever has no rank of its own ranks as Double, so text and
// Date operands pull a product up to Double.
Rank rankOf(VarType t)
{
    switch (t) {
    case VarType::Empty: return RankEmpty;
    case VarType::Byte: return RankByte;
    case VarType::Boolean: case VarType::Integer: return RankInteger;
    case VarType::Long: return RankLong;
    case VarType::Single: return RankSingle;
    case VarType::Currency: return RankCurrency;
    case VarType::Decimal: return RankDecimal;
    default: return RankDouble;   // Double, Date, text read as a number
    }
}

// A number-holding value of a whole type, exactly.
std::int64_t wholeOf(const Variant& v)
{
    // The trip through a double loses nothing, since no whole type holds more than 32 bits.
    return v.isEmpty() ? 0 : static_cast<std::int64_t>(v.rawNumber());
}

double numberOf(const Variant& v)
{
    return v.toDouble();   // Empty 0, text read as a number (13 when not), Null 94
}

// Whole-number result, promoted past its type's range (Byte -> Integer -> Long -> Double).
Variant wholeResult(std::int64_t r, Rank rank)
{
    // The operands' rank is the narrowest type tried, and a result that does not fit moves on to
    // the next: Byte 200 + Byte 100 is 300 and comes back as an Integer, Byte 3 - Byte 5 is -2 and
    // does too. Past the Long range the result becomes a Double instead of raising Overflow.
    if (rank <= RankByte && r >= 0 && r <= 255) return Variant::byteValue(static_cast<std::uint8_t>(r));
    if (rank <= RankInteger && r >= -32768 && r <= 32767) return Variant(static_cast<std::int16_t>(r));
    if (r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<int>(r));
    return Variant(static_cast<double>(r));
}

Variant doubleResult(double r, bool decimal)
{
    // Infinity and NaN are turned into an Overflow error here, so a result passed on from here is
    // finite.
    if (!std::isfinite(r)) overflow();
    return decimal ? Variant::decimal(r) : Variant(r);
}

Variant dateResult(double serial)
{
    detail::checkDateSerial(serial);
    DateValue d;
    d.serial = serial;
    return Variant(d);
}

enum class Op { Add, Sub, Mul };

// Shared body of add, sub and mul, which deal with Null before calling. Text counts as a Double,
// so "5" - 2 gives the Double 3, and text that is no number raises an error in numberOf.
Variant numericOp(const Variant& a, const Variant& b, Op op)
{
    const VarType ta = a.isString() ? VarType::Double : a.type();
    const VarType tb = b.isString() ? VarType::Double : b.type();

    // Date arithmetic: Date +/- number is a Date; Date - Date a count of days.
    if (op != Op::Mul && (ta == VarType::Date || tb == VarType::Date)) {
        // Dates are settled before ranking, because rankOf would make them plain Doubles. A
        // product is left out on purpose of the test above: Date times a number goes on as a
        // Double.
        const double x = numberOf(a), y = numberOf(b);
        if (op == Op::Add) return dateResult(x + y);
        if (ta == VarType::Date && tb == VarType::Date) return doubleResult(x - y, false);
        return dateResult(x - y);
    }

    Rank rank = std::max(rankOf(ta), rankOf(tb));
    // Two Empty operands give the Integer 0.
    if (rank == RankEmpty) rank = RankInteger;
    // Single with Long widens to Double.
    if (rank == RankSingle && (rankOf(ta) == RankLong || rankOf(tb) == RankLong)) rank = RankDouble;

    if (rank <= RankLong) {
        // 64 bits hold the sum, difference or product of two 32-bit values, so r cannot overflow
        // before wholeResult picks its type.
        const std::int64_t x = wholeOf(a), y = wholeOf(b);
        const std::int64_t r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        return wholeResult(r, rank);
    }
    // Currency outranks Double, so a Double or text operand is first rounded to four decimals by
    // toCurrency and the sum is then exact. With a Decimal the rank is higher and the work is done
    // in doubles below.
    if (rank == RankCurrency) {
        const Currency x = a.toCurrency(), y = b.toCurrency();
        Currency r;
        if (op == Op::Mul) {
            // Both scaled by 10^4: the product is scaled by 10^8; round half to even.
            const __int128 p = static_cast<__int128>(x.scaled) * y.scaled;
            __int128 q = p / 10000, rem = p % 10000;
            // Division truncates toward zero, so a negative remainder is moved into 0 to 9999 and
            // q down to the floor; the tie test below then serves both signs. 0.0003 x 0.5 is 3 x
            // 5000 = 15000: q is 1, rem 5000, q is odd, so the result is 2, or 0.0002.
            if (rem < 0) { rem += 10000; --q; }
            if (rem > 5000 || (rem == 5000 && (q & 1))) ++q;
            // Checked while still 128 bits wide, since narrowing first would hide the overflow.
            if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
                overflow();
            r.scaled = static_cast<std::int64_t>(q);
        } else {
            const bool bad = op == Op::Add ? __builtin_add_overflow(x.scaled, y.scaled, &r.scaled)
                                           : __builtin_sub_overflow(x.scaled, y.scaled, &r.scaled);
            if (bad) overflow();
        }
        return Variant(r);
    }
    const double x = numberOf(a), y = numberOf(b);
    const double r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
    if (rank == RankSingle) {
        // The work is done in double and narrowed once. A result too large for a Single is
        // returned as a Double: 3E38 + 3E38 gives about 6E38.
        const float f = static_cast<float>(r);
        if (std::isfinite(f)) return Variant(f);
        return doubleResult(r, false);
    }
    return doubleResult(r, rank == RankDecimal);
}

// Operand of \, Mod, Not, And, Or: rounded half to even to a whole number.
std::int32_t wholeOperand(const Variant& v)
{
    // The words True and False are taken here as -1 and 0 because toLong would reject them as text
    // that is no number. Everything else goes through toLong, which raises Overflow outside 32
    // bits.
    if (v.isEmpty()) return 0;
    if (v.isString()) {
        const QString t = v.rawString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
    }
    return v.toLong();
}

// Result type of \, Mod and the bitwise operators: Byte, Integer or Long.
Rank wholeRank(const Variant& a, const Variant& b)
{
    // Unlike rankOf, this puts Single, Double, Currency, Date and text all at Long, because the
    // operands have already been rounded to whole numbers. Empty with a Byte stays Byte, and two
    // Empty operands give Integer.
    auto r = [](const Variant& v) {
        switch (v.type()) {
        case VarType::Empty: return RankEmpty;
        case VarType::Byte: return RankByte;
        case VarType::Boolean: case VarType::Integer: return RankInteger;
        default: return RankLong;
        }
    };
    const Rank x = std::max(r(a), r(b));
    return x == RankEmpty ? RankInteger : x;
}

// Narrows without a range check, so the caller must know that v fits the rank. The bitwise
// operators and mod keep within their operands' range; intDiv tests its quotient first.
Variant wholeTyped(std::int64_t v, Rank rank)
{
    if (rank == RankByte) return Variant::byteValue(static_cast<std::uint8_t>(v));
    if (rank == RankInteger) return Variant(static_cast<std::int16_t>(v));
    return Variant(static_cast<int>(v));
}

bool textIsBoolWord(const Variant& v)
{
    if (!v.isString()) return false;
    const QString t = v.rawString().trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
}

// Decides whether a logical operator answers with a Boolean: both operands must be Booleans or the
// words for them.
bool boolLike(const Variant& v)
{
    return v.type() == VarType::Boolean || textIsBoolWord(v);
}

template <typename F>
Variant bitwise(const Variant& a, const Variant& b, F f)
{
    // True is -1, all bits set, so the same bit operation serves both logic and numbers: the text
    // "True" And 6 gives 6, as a Long, because 6 is not a Boolean.
    const std::int32_t r = f(wholeOperand(a), wholeOperand(b));
    if (boolLike(a) && boolLike(b)) return Variant(r != 0);
    return wholeTyped(r, wholeRank(a, b));
}

CmpResult cmpNumbers(double x, double y)
{
    return x < y ? CmpResult::Less : x > y ? CmpResult::Greater : CmpResult::Equal;
}

// Compares by character code, not by the rules of a locale; textCompare only ignores case.
CmpResult cmpTexts(const QString& x, const QString& y, bool textCompare)
{
    const int c = QString::compare(x, y, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? CmpResult::Less : c > 0 ? CmpResult::Greater : CmpResult::Equal;
}

// Used when the operands were swapped to reach cmpNumberText; Equal and Null stay as they are.
CmpResult reversed(CmpResult r)
{
    return r == CmpResult::Less ? CmpResult::Greater : r == CmpResult::Greater ? CmpResult::Less : r;
}

// A number (or Date) against a text.
CmpResult cmpNumberText(const Variant& n, const QString& s)
{
    // A Date first tries to read the text as a date and then as a number. Text that reads as
    // neither sorts after the number, so 5 against "abc" is Less, and "abc" against 5 is Greater
    // through reversed.
    double d = 0.0;
    if (n.isDate()) {
        DateValue dv;
        if (parseDate(s, &dv)) return cmpNumbers(n.rawNumber(), dv.serial);
    }
    if (detail::parseNumber(s, &d)) return cmpNumbers(n.rawNumber(), d);
    return CmpResult::Less;
}

}  // namespace

CmpResult compare(const Variant& a, const Variant& b, bool textCompare)
{
    // The order of the tests matters: Null wins over everything, and Empty must be caught beside
    // text, where it acts as an empty string, before it can act as 0 beside a number.
    if (a.isNull() || b.isNull()) return CmpResult::Null;
    if (a.isEmpty() && b.isEmpty()) return CmpResult::Equal;
    if (a.isString() && b.isString()) return cmpTexts(a.rawString(), b.rawString(), textCompare);
    if (a.isString()) {
        if (b.isEmpty()) return cmpTexts(a.rawString(), QString(), textCompare);
        return reversed(cmpNumberText(b, a.rawString()));
    }
    if (b.isString()) {
        if (a.isEmpty()) return cmpTexts(QString(), b.rawString(), textCompare);
        return cmpNumberText(a, b.rawString());
    }
    // Two numbers: whole and Currency values compare exactly.
    const bool exactA = isWhole(a.type()) || a.type() == VarType::Currency;
    const bool exactB = isWhole(b.type()) || b.type() == VarType::Currency;
    if (exactA && exactB) {
        // Both sides are compared as counts of ten-thousandths in 64 bits. A large Currency has
        // more digits than a double can hold, so comparing doubles could make two different
        // amounts equal.
        const std::int64_t x = a.isEmpty() ? 0 : a.toCurrency().scaled;
        const std::int64_t y = b.isEmpty() ? 0 : b.toCurrency().scaled;
        return x < y ? CmpResult::Less : x > y ? CmpResult::Greater : CmpResult::Equal;
    }
    return cmpNumbers(a.isEmpty() ? 0.0 : a.rawNumber(), b.isEmpty() ? 0.0 : b.rawNumber());
}

Variant add(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant::null();
    // Two texts are joined even when both look like numbers: "1" + "2" is "12". Text with Empty
    // stays that text, and text with a number falls through to arithmetic, so "1" + 2 is 3.
    if (a.isString() && b.isString()) return Variant(a.rawString() + b.rawString());
    if (a.isString() && b.isEmpty()) return a;
    if (b.isString() && a.isEmpty()) return b;
    return numericOp(a, b, Op::Add);
}

Variant sub(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant::null();
    return numericOp(a, b, Op::Sub);
}

Variant mul(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant::null();
    return numericOp(a, b, Op::Mul);
}

Variant div(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant::null();
    const double x = numberOf(a), y = numberOf(b);
    // Tested before dividing: 0 / 0 raises Overflow, and any other number over zero raises error
    // 11. The quotient is a Double, or a Decimal when an operand is one, even for whole operands:
    // 6 / 2 is the Double 3.
    if (y == 0.0) raise(x == 0.0 ? err::Overflow : 11);
    return doubleResult(x / y, a.type() == VarType::Decimal || b.type() == VarType::Decimal);
}

Variant intDiv(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant::null();
    const std::int64_t x = wholeOperand(a), y = wholeOperand(b);
    if (y == 0) raise(11);
    const std::int64_t r = x / y;
    const Rank rank = wholeRank(a, b);
    if (rank == RankInteger && (r < -32768 || r > 32767)) return wholeResult(r, RankLong);
    if (r > std::numeric_limits<std::int32_t>::max()) overflow();
    return wholeTyped(r, rank);
}

Variant mod(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant::null();
    const std::int64_t x = wholeOperand(a), y = wholeOperand(b);
    if (y == 0) raise(11);
    // The remainder takes the sign of the left operand: -7 Mod 3 is -1.
    return wholeTyped(x % y, wholeRank(a, b));
}

Variant pow(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant::null();
    const double x = numberOf(a), y = numberOf(b);
    // Zero to a negative power would give infinity, which doubleResult would report as Overflow,
    // so it gets its own error first. NaN, as from a negative base with a fractional exponent, is
    // caught after the call for the same reason.
    if (x == 0.0 && y < 0.0) raise(err::InvalidProcedureCall);
    const double r = std::pow(x, y);
    if (std::isnan(r)) raise(err::InvalidProcedureCall);
    return doubleResult(r, false);
}

Variant neg(const Variant& a)
{
    switch (a.type()) {
    case VarType::Null: return Variant::null();
    case VarType::Empty: return Variant(std::int16_t(0));
    case VarType::Boolean: case VarType::Byte: case VarType::Integer:
        // Boolean and Byte are negated as Integers, since a Byte cannot be negative. -(-32768)
        // widens to the Long 32768, and for a Long -(-2147483648) widens to a Double.
        return wholeResult(-wholeOf(a), RankInteger);
    case VarType::Long: return wholeResult(-wholeOf(a), RankLong);
    case VarType::Single: return Variant(-static_cast<float>(a.rawNumber()));
    case VarType::Decimal: return Variant::decimal(-a.rawNumber());
    case VarType::Currency: {
        const std::int64_t s = a.toCurrency().scaled;
        // The smallest 64-bit value has no positive counterpart, so it cannot be negated.
        if (s == std::numeric_limits<std::int64_t>::min()) overflow();
        return Variant(Currency{-s});
    }
    case VarType::Date: return dateResult(-a.rawNumber());
    default: return Variant(-numberOf(a));
    }
}

Variant concat(const Variant& a, const Variant& b)
{
    // A single Null joins as empty text; the result is Null only when both sides are.
    if (a.isNull() && b.isNull()) return Variant::null();
    return Variant(strOrEmpty(a) + strOrEmpty(b));
}

Variant notOp(const Variant& a)
{
    switch (a.type()) {
    case VarType::Null: return Variant::null();
    case VarType::Boolean: return Variant(!a.toBool());
    case VarType::Empty: return Variant(std::int16_t(-1));
    // The cast keeps the low eight bits: Not 5 is 250 for a Byte, while an Integer 5 gives -6.
    case VarType::Byte: return Variant::byteValue(static_cast<std::uint8_t>(~wholeOf(a)));
    case VarType::Integer: return Variant(static_cast<std::int16_t>(~wholeOf(a)));
    default:
        if (textIsBoolWord(a)) return Variant(!a.toBool());
        return Variant(static_cast<int>(~wholeOperand(a)));
    }
}

Variant andOp(const Variant& a, const Variant& b)
{
    if (a.isNull() && b.isNull()) return Variant::null();
    if (a.isNull() || b.isNull()) {
        // Null And False is False; with anything else the result is unknown.
        const Variant& other = a.isNull() ? b : a;
        // A zero operand clears every bit whatever the Null stands for, so the answer is known and
        // keeps the operand's type; 6 would leave bits undecided and gives Null.
        if (wholeOperand(other) != 0) return Variant::null();
        if (boolLike(other)) return Variant(false);
        return wholeTyped(0, wholeRank(other, other));
    }
    return bitwise(a, b, [](std::int32_t x, std::int32_t y) { return x & y; });
}

Variant orOp(const Variant& a, const Variant& b)
{
    if (a.isNull() && b.isNull()) return Variant::null();
    if (a.isNull() || b.isNull()) {
        // Null Or True is True; with anything else the result is unknown.
        const Variant& other = a.isNull() ? b : a;
        // Only -1 has every bit set and so settles the result: Null Or 5 is still Null.
        if (wholeOperand(other) != -1) return Variant::null();
        if (boolLike(other)) return Variant(true);
        return wholeTyped(-1, wholeRank(other, other));
    }
    return bitwise(a, b, [](std::int32_t x, std::int32_t y) { return x | y; });
}

// ---------------------------------------------------------------------------
// Like

namespace {

// One element of a Like pattern. ch is used by Literal, and negated and ranges by List, where each
// pair is an inclusive range and a single character is stored as a range from itself to itself.
struct LikeToken {
    enum Kind { Literal, AnyOne, AnyRun, Digit, List } kind = Literal;
    ushort ch = 0;
    bool negated = false;
    QVector<QPair<ushort, ushort>> ranges;   // empty list matches no character
};

// Turns the pattern into tokens once, so like need not read the syntax again. A list that is never
// closed, or a range running backwards such as "[z-a]", raises error 93.
QVector<LikeToken> parsePattern(const QString& p)
{
    QVector<LikeToken> out;
    for (int i = 0; i < p.size(); ++i) {
        const ushort c = p.at(i).unicode();
        LikeToken t;
        if (c == '?') t.kind = LikeToken::AnyOne;
        else if (c == '*') t.kind = LikeToken::AnyRun;
        else if (c == '#') t.kind = LikeToken::Digit;
        else if (c == '[') {
            t.kind = LikeToken::List;
            int j = i + 1;
            // An exclamation mark negates only directly after the bracket. Inside a list the signs
            // ?, * and # stand for themselves, so "[*]" matches an asterisk.
            if (j < p.size() && p.at(j) == u'!') { t.negated = true; ++j; }
            const int first = j;
            bool closed = false;
            while (j < p.size()) {
                const ushort x = p.at(j).unicode();
                if (x == ']') { closed = true; break; }
                // For "[a-c]" the a is already stored as the pair a,a, and the hyphen stretches it
                // to a,c. A hyphen that comes first or just before the closing bracket is an
                // ordinary character.
                if (x == '-' && j > first && j + 1 < p.size() && p.at(j + 1) != u']' && !t.ranges.isEmpty()) {
                    // a range: the previous item is its start
                    const ushort lo = t.ranges.last().first;
                    const ushort hi = p.at(j + 1).unicode();
                    if (hi < lo) raise(93);
                    t.ranges.last().second = hi;
                    j += 2;
                    continue;
                }
                t.ranges.append({x, x});
                ++j;
            }
            if (!closed) raise(93);
            // Leaves i on the closing bracket, which the loop's own step then passes.
            i = j;
            if (t.ranges.isEmpty() && !t.negated) continue;   // "[]" matches nothing, takes no character
        } else {
            t.ch = c;
        }
        out.append(t);
    }
    return out;
}

bool tokenMatches(const LikeToken& t, ushort c)
{
    switch (t.kind) {
    case LikeToken::Literal: return c == t.ch;
    case LikeToken::AnyOne: return true;
    case LikeToken::Digit: return c >= '0' && c <= '9';
    case LikeToken::List: {
        bool in = false;
        for (const auto& r : t.ranges)
            if (c >= r.first && c <= r.second) { in = true; break; }
        // With no ranges and negated set, as for "[!]", this accepts any one character.
        return in != t.negated;
    }
    case LikeToken::AnyRun: return true;
    }
    return false;
}

}  // namespace

// Walks the tokens once and tracks all reachable text positions together, so several * in a
// pattern cause no backtracking. For "ab" against "a*" the marks go from 1,0,0 to 0,1,0 after the
// a and to 0,1,1 after the *, so the last position is reached and the match succeeds.
bool like(const QString& text, const QString& pattern)
{
    const QVector<LikeToken> toks = parsePattern(pattern);
    const int n = text.size();
    // reach[i]: the tokens so far can match exactly the first i characters.
    QVector<char> reach(n + 1, 0), next(n + 1, 0);
    reach[0] = 1;
    for (const LikeToken& t : toks) {
        // After the swap, next still holds the marks of an earlier token and must be cleared.
        std::fill(next.begin(), next.end(), 0);
        if (t.kind == LikeToken::AnyRun) {
            bool on = false;
            for (int i = 0; i <= n; ++i) {
                // A run may take no characters or many, so every position from the first reachable
                // one onward becomes reachable.
                on = on || reach[i];
                next[i] = on;
            }
        } else {
            for (int i = 0; i < n; ++i)
                if (reach[i] && tokenMatches(t, text.at(i).unicode())) next[i + 1] = 1;
        }
        reach.swap(next);
    }
    // The whole text must be used up; an empty pattern matches only an empty text.
    return reach[n] != 0;
}

}  // namespace pd::vb
