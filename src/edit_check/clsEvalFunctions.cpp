// The 30 functions of clsEval and the cutting of a function's argument text.

#include "edit_check/clsEval.h"
#include "edit_check/clsEvalInternal.h"

#include <QDir>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace pd {

using evalfn::fault;
using evalfn::textOf;

namespace {

// INT (floor) and FIX (toward 0), keeping the value's own kind.
Variant wholePart(const Variant& v, bool towardZero)
{
    // The two modes differ only below zero: -2.5 gives -3 for INT and -2 for FIX, while 2.5 gives
    // 2 in both.
    auto cut = [towardZero](double d) { return towardZero ? std::trunc(d) : std::floor(d); };
    switch (v.type()) {
    case VarType::Null: return Variant::null();
    case VarType::Empty: return Variant(std::int16_t(0));
    case VarType::Boolean: return Variant(static_cast<std::int16_t>(v.rawNumber()));
    case VarType::Byte: case VarType::Integer: case VarType::Long: return v;
    case VarType::Single: return Variant(static_cast<float>(cut(v.rawNumber())));
    case VarType::Decimal: return Variant::decimal(cut(v.rawNumber()));
    case VarType::Currency: {
        // Currency is cut on its integer form, scaled by 10000, so no amount passes through a
        // double and loses digits.
        const std::int64_t sc = v.toCurrency().scaled;
        std::int64_t whole = sc / 10000 * 10000;
        // Integer division drops toward zero, so INT needs one more whole unit down for a negative
        // amount with a fraction. For -2.5 the scaled value is -25000, whole is -20000, and the
        // step gives -30000, which is -3.
        if (!towardZero && sc < 0 && whole != sc) whole -= 10000;
        return Variant(Currency{whole});
    }
    case VarType::Date: {
        DateValue d;
        d.serial = cut(v.rawNumber());
        return Variant(d);
    }
    default: return Variant(cut(v.toDouble()));
    }
}

// Keeps the value's own kind where the result fits it. Texts and other remaining kinds go through
// a double.
Variant absolute(const Variant& v)
{
    switch (v.type()) {
    case VarType::Null: return Variant::null();
    case VarType::Empty: return Variant(std::int16_t(0));
    case VarType::Boolean: case VarType::Integer: {
        const int x = static_cast<int>(std::fabs(v.rawNumber()));
        // Only the absolute value of -32768 gets here: 32768 does not fit 16 bits, so the result
        // widens to a 32-bit number.
        if (x > 32767) return Variant(x);
        return Variant(static_cast<std::int16_t>(x));
    }
    case VarType::Byte: return v;
    case VarType::Long: {
        const double x = std::fabs(v.rawNumber());
        // There is no wider kind to move to here, so -2147483648 raises Overflow, unlike the
        // 16-bit case above.
        if (x > 2147483647.0) raise(err::Overflow);
        return Variant(static_cast<int>(x));
    }
    case VarType::Single: return Variant(static_cast<float>(std::fabs(v.rawNumber())));
    case VarType::Decimal: return Variant::decimal(std::fabs(v.rawNumber()));
    case VarType::Currency: {
        const std::int64_t sc = v.toCurrency().scaled;
        // The smallest 64-bit value has no positive counterpart, so it must be caught before the
        // negation below.
        if (sc == std::numeric_limits<std::int64_t>::min()) raise(err::Overflow);
        return Variant(Currency{sc < 0 ? -sc : sc});
    }
    default: return Variant(std::fabs(v.toDouble()));
    }
}

// STR: "." as decimal point and a leading blank for a number that is not negative.
QString strOf(const Variant& v)
{
    switch (v.type()) {
    case VarType::Null: raise(err::InvalidUseOfNull);
    case VarType::Boolean: case VarType::Date: return vb::str(v);
    case VarType::Empty: return QStringLiteral(" 0");
    case VarType::String: {
        const Variant d(v.toDouble());
        return (d.rawNumber() >= 0 ? QStringLiteral(" ") : QString()) + vb::str(d);
    }
    default: return (v.rawNumber() >= 0 ? QStringLiteral(" ") : QString()) + vb::str(v);
    }
}

// The pseudo-random sequence: a 24-bit linear congruential generator shared by
// the whole program, as the platform's Rnd keeps it.
std::uint32_t g_rndSeed = 0x50000;

// The sign of x picks the action: a negative x reseeds and then steps, a positive x steps, and 0
// repeats the last number without moving the sequence. Before any step, 0 gives 0x50000 / 16777216
// = 0.01953125.
float rnd(float x)
{
    if (x < 0) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        // The seed comes only from the bits of x, so the same negative argument restarts the same
        // sequence.
        g_rndSeed = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    // The 32-bit product may wrap without harm, because only the low 24 bits are kept.
    if (x != 0) g_rndSeed = (g_rndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
    // The seed is below 2^24, which a float holds exactly, so the result is at least 0 and less
    // than 1.
    return static_cast<float>(g_rndSeed) / 16777216.0f;
}

double checkedDouble(double d)
{
    // Infinity and NaN both become Overflow, so EXP of 1000 is an error instead of an infinite
    // value in the formula.
    if (!std::isfinite(d)) raise(err::Overflow);
    return d;
}

// "text" around a format: the blanks at both ends go, then the first and the
// last character.
QString cutEnds(const QString& text)
{
    const QString t = text.trimmed();
    // Two characters or fewer leave nothing between the ends, so an empty pair of quotes gives an
    // empty text.
    if (t.size() <= 2) return QString();
    return t.mid(1, t.size() - 2);
}

}  // namespace

// The arguments of a function's bracket text, cut in one pass: a comma inside
// a string literal or inside brackets belongs to the argument. The last
// argument is open when its quotes or brackets do not close.
clsEval::ArgList clsEval::splitArgs(const QString& args)
{
    // For A,"x,y",(1,2) the result is three arguments: A, "x,y" and (1,2). An empty bracket text
    // still gives one argument, which is empty.
    ArgList out;
    bool inText = false;
    int depth = 0;
    int start = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QChar ch = args.at(i);
        // A doubled quote inside a literal flips the flag twice, so the scan is still inside the
        // text after it.
        if (ch == u'"') inText = !inText;
        else if (inText) continue;
        else if (ch == u'(') ++depth;
        else if (ch == u')') --depth;
        else if (ch == u',' && depth == 0) {
            out.complete.append(args.mid(start, i - start));
            start = i + 1;
        }
    }
    // The unclosed tail is only flagged and its text is not kept, so the arguments before it stay
    // usable. A surplus closing bracket makes depth negative and ends here as well.
    if (inText || depth != 0) out.openTail = true;
    else out.complete.append(args.mid(start));
    return out;
}

// Argument k (from 1) of the cut argument list.
QString clsEval::takeArg(const ArgList& args, int k, bool required, const QString& name)
{
    const int complete = static_cast<int>(args.complete.size());
    // Complete arguments are served before the open tail is looked at, so a broken last argument
    // faults only when a function asks for it. A required argument of blanks alone counts as
    // given.
    if (k >= 1 && k <= complete) {
        const QString& a = args.complete.at(k - 1);
        if (required && a.isEmpty())
            fault(name + QStringLiteral(" Argument ( ") + QString::number(k) + QStringLiteral(" ) not given"));
        return a;
    }
    if (args.openTail)
        fault(name + QStringLiteral(" error  ( \" ) in Argument ( ") + QString::number(complete) + QStringLiteral(" )"));
    if (required)
        fault(name + QStringLiteral(" Argument ( ") + QString::number(complete) + QStringLiteral(" ) not given"));
    // Only an optional argument that is absent reaches this point, and the caller gets an empty
    // text.
    return QString();
}

// Tries the names one by one, by exact upper-case match. Functions of one argument evaluate the
// whole bracket text, while those with several use arg to get the text of each and evaluate it
// themselves. Failures leave through raise or fault, not through a return value.
Variant clsEval::callFunction(const QString& name, const QString& args)
{
    // The argument text is cut once, when a function first asks for an argument.
    std::optional<ArgList> cut;
    // Returns the argument's text, not its value, so a function can choose the order of evaluation
    // or leave an argument unevaluated.
    auto arg = [&](int k, bool required) {
        if (!cut) cut = splitArgs(args);
        return takeArg(*cut, k, required, name);
    };
    auto is = [&name](const char* n) { return name == QLatin1String(n); };

    if (is("INT")) return wholePart(evalNested(args), false);
    if (is("FIX")) return wholePart(evalNested(args), true);
    if (is("ABS")) return absolute(evalNested(args));
    if (is("ATN") || is("COS") || is("EXP") || is("LOG") || is("SIN") || is("SQR") || is("TAN")) {
        const double x = evalNested(args).toDouble();
        if (is("ATN")) return Variant(std::atan(x));
        if (is("COS")) return Variant(std::cos(x));
        if (is("EXP")) return Variant(checkedDouble(std::exp(x)));
        if (is("LOG")) {
            // Zero is refused together with negative numbers, since neither has a real logarithm.
            if (x <= 0) raise(err::InvalidProcedureCall);
            return Variant(std::log(x));
        }
        if (is("SIN")) return Variant(std::sin(x));
        if (is("SQR")) {
            if (x < 0) raise(err::InvalidProcedureCall);
            return Variant(std::sqrt(x));
        }
        return Variant(std::tan(x));
    }
    if (is("RND")) return Variant(rnd(evalNested(args).toSingle()));
    if (is("SGN")) {
        const double x = evalNested(args).toDouble();
        return Variant(static_cast<std::int16_t>(x > 0 ? 1 : x < 0 ? -1 : 0));
    }
    if (is("CHR")) {
        const std::int32_t code = evalNested(args).toLong();
        if (code < 0 || code > 255) raise(err::InvalidProcedureCall);
        return Variant(QString(vb::fromAnsiCode(static_cast<std::uint8_t>(code))));
    }
    if (is("VAL")) return Variant(vb::val(textOf(evalNested(args))));
    if (is("LEN")) {
        const Variant v = evalNested(args);
        if (v.isNull()) return Variant::null();
        return Variant(static_cast<int>(textOf(v).size()));
    }
    if (is("DATE")) {
        DateValue d = vb::now();
        // A date serial counts days before the decimal point and the time of day after it, so the
        // floor removes the time; TIME below keeps just that fraction.
        d.serial = std::floor(d.serial);
        return Variant(d);
    }
    if (is("NOW")) return Variant(vb::now());
    if (is("TIME")) {
        DateValue d = vb::now();
        d.serial -= std::floor(d.serial);
        return Variant(d);
    }
    if (is("CURDIR")) return Variant(QDir::toNativeSeparators(QDir::currentPath()));
    if (is("STR")) {
        const Variant v = evalNested(args);
        if (v.isNull()) return Variant::null();
        return Variant(strOf(v));
    }
    if (is("FORMAT")) {
        const Variant v = evalNested(arg(1, true));
        // The mask is taken as written and is not evaluated, so a variable name in its place would
        // not be looked up.
        const QString mask = cutEnds(arg(2, false));
        return Variant(vb::format(v, mask));
    }
    if (is("INSTR")) {
        // Both texts are fetched before either is evaluated, so a missing argument faults before
        // any nested formula runs.
        const QString t2 = arg(2, true);
        const QString t1 = arg(1, true);
        const Variant v1 = evalNested(t1);
        const Variant v2 = evalNested(t2);
        if (v1.isNull() || v2.isNull()) return Variant::null();
        const QString s1 = textOf(v1), s2 = textOf(v2);
        // An empty search text is found at position 1, except in an empty text, where the answer
        // is 0.
        if (s2.isEmpty()) return Variant(s1.isEmpty() ? 0 : 1);
        // indexOf counts from 0 and gives -1 for no match, so adding 1 yields positions from 1 and
        // 0 for not found.
        return Variant(static_cast<int>(s1.indexOf(s2, 0, Qt::CaseSensitive) + 1));
    }
    if (is("STRING")) {
        const std::int32_t count = evalNested(arg(1, true)).toLong();
        const Variant what = evalNested(arg(2, true));
        if (count < 0) raise(err::InvalidProcedureCall);
        // The length is checked before the text is built, so a huge count raises an error without
        // taking the memory.
        evalfn::requireTextLength(count);
        QChar ch;
        if (what.isNumeric()) {
            const std::int32_t code = what.toLong();
            // Any whole number is brought into 0 to 255: 321 becomes 65, and -1 becomes 255
            // because 256 is added before the second remainder.
            ch = vb::fromAnsiCode(static_cast<std::uint8_t>(((code % 256) + 256) % 256));
        } else {
            const QString t = textOf(what);
            if (t.isEmpty()) raise(err::InvalidProcedureCall);
            ch = t.at(0);
        }
        return Variant(QString(count, ch));
    }
    if (is("COUNTCHR")) {
        const QString s1 = textOf(evalNested(arg(1, true)));
        const QString s2 = textOf(evalNested(arg(2, true)));
        std::int32_t start = 1;
        return Variant(static_cast<int>(CountChr(s1, s2, start)));
    }
    if (is("IIF")) {
        const Variant cond = evalNested(arg(1, true));
        // Only the chosen branch is evaluated, so IIF(N=0,0,1/N) does not divide by zero when N is
        // 0.
        const QString chosen = arg(cond.toBool() ? 2 : 3, false);
        return evalNested(chosen);
    }
    if (is("ASC")) {
        const QString t = textOf(evalNested(args));
        if (t.isEmpty()) raise(err::InvalidProcedureCall);
        return Variant(static_cast<std::int16_t>(vb::ansiCode(t.at(0))));
    }
    if (is("RUP")) {
        // A value whose STR text shows a decimal point rounds up to the next whole number.
        const Variant v = evalNested(args);
        if (v.isNull()) return Variant::null();
        // 2.1 shows a point and gives 2 + 1 = 3, -2.5 gives -3 + 1 = -2, and 4 stays 4.
        const bool fraction = strOf(v).contains(u'.');
        return vb::add(wholePart(v, false), Variant(std::int16_t(fraction ? 1 : 0)));
    }
    if (is("MYROUND")) {
        // x + 1/10^(n+2), rounded to n places with halves to even: a half of a
        // positive number goes up (2.345 -> 2.35, 2.5 -> 3).
        const Variant x = evalNested(arg(1, true));
        const Variant n1 = evalNested(arg(2, true));
        // With n = 2 the addition is 1 / 10^4 = 0.0001, so 2.345 becomes 2.3451 before rounding.
        const double nudge = 1.0 / std::pow(10.0, n1.toDouble() + 2.0);
        const double shifted = x.toDouble() + nudge;
        const Variant n2 = evalNested(arg(2, true));
        return Variant(vb::roundHalfEven(shifted, n2.toLong()));
    }
    if (is("CDATE")) {
        DateValue d;
        // The bracket text itself is parsed as a date; it does not go through evalNested like the
        // arguments of the other functions.
        if (!vb::parseDate(args, &d)) raise(err::TypeMismatch);
        return Variant(d);
    }
    if (is("CSTR")) return Variant(textOf(evalNested(args)));

    // Reached when no name above matched. fault does not return, so no value is needed after it.
    fault(QStringLiteral("Function ") + name + QStringLiteral("  Is NOT Supported!"));
}

}  // namespace pd
