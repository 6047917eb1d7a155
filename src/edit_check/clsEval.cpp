// The reader and the operator evaluation of clsEval, its memory variables and
// its list utilities. The functions live in clsEvalFunctions.cpp.

#include "edit_check/clsEval.h"
#include "edit_check/clsEvalInternal.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <vector>

namespace pd {

namespace evalfn {

// Never returns. The reading code relies on that, for example when a closing quote is missing: the
// lines after the call assume the quote was found.
void fault(const QString& description)
{
    throw VbError(kExpressionFault, description);
}

QString textOf(const Variant& v)
{
    return vb::str(v);
}

// Called with the length a result would have, so an oversized text is refused before memory is
// taken for it.
void requireTextLength(qsizetype length)
{
    if (length > kMaxProducedText) raise(err::OutOfStringSpace);
}

}  // namespace evalfn

using evalfn::fault;

namespace {

constexpr int kMaxTextLength = 32767;
// Counts evaluations inside one another: the 200th level still runs and the 201st raises the
// error.
constexpr int kMaxNesting = 200;
constexpr int kOutOfStackSpace = 28;

// Each letter is a kind of item that may come next: N a number, A a word or comparison sign, f a
// function or variable, Q a quoted text or date, H an opening bracket, Z a run of signs, p "++" or
// "--". Later sets add o for an operator sign, v for an operator word, X for the end, and R after
// a variable.
const QString kStartSet = QStringLiteral("NAfQHZp");
const QString kSignChars = QStringLiteral("+-:=*\\/^&");

// The comparison signs stand here with the words because read collects them in the same branch.
// Words from the formula are put in upper case before the lookup.
const QStringList& operatorWords()
{
    static const QStringList words = {QStringLiteral("="),   QStringLiteral("MOD"), QStringLiteral("OR"),
                                      QStringLiteral("AND"), QStringLiteral("<>"),  QStringLiteral("<="),
                                      QStringLiteral(">="),  QStringLiteral("<"),   QStringLiteral(">"),
                                      QStringLiteral("XOR"), QStringLiteral("IMP"), QStringLiteral("EQV")};
    return words;
}

// Every entry is two characters long. read depends on that when it looks ahead by two characters
// to see whether a variable is being assigned.
const QStringList& assignmentOperators()
{
    static const QStringList ops = {QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="),
                                    QStringLiteral("/="), QStringLiteral("\\="), QStringLiteral("^="),
                                    QStringLiteral(":="), QStringLiteral("&=")};
    return ops;
}

// Letters outside A to Z cannot begin or continue a name.
bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool isAsciiDigit(QChar c)
{
    const ushort u = c.unicode();
    return u >= '0' && u <= '9';
}

// A higher rank is applied earlier. "+=" is not in the table and takes the 15 of "+", while ":=",
// "<=" and ">=" have entries of their own and never reach that step.
int rankOf(const QString& op)
{
    static const struct { const char* op; int rank; } kRanks[] = {
        {"^", 22}, {"/", 20}, {"*", 19}, {"\\", 18}, {"MOD", 17}, {"-", 16}, {"+", 15},
        {"&", 14}, {":=", 13}, {":", 13}, {"=", 12}, {"<>", 11}, {"<", 10}, {">", 9},
        {"<=", 8}, {">=", 7}, {"AND", 5}, {"OR", 4}, {"XOR", 3}, {"EQV", 2}, {"IMP", 1},
    };
    for (const auto& r : kRanks)
        if (op == QLatin1String(r.op)) return r.rank;
    // A compound assignment takes the rank of its first sign.
    if (op.size() == 2 && op.at(1) == u'=') return rankOf(op.left(1));
    return 0;
}

// The zero that stands in for a variable that holds nothing, by the kind of the
// other operand.
Variant zeroOf(const Variant& v)
{
    // In x + 5 the unset x counts as 0, next to a text it counts as an empty text, and next to a
    // date as the zero date. Kinds without a case of their own, such as Empty, get the text "0".
    switch (v.type()) {
    case VarType::Long: case VarType::Single: case VarType::Double: case VarType::Currency:
        return Variant(0.0);
    case VarType::Date: return Variant(DateValue{});
    case VarType::String: return Variant(QString());
    case VarType::Boolean: return Variant(false);
    default: return Variant(QStringLiteral("0"));
    }
}

std::int32_t wholeOperand(const Variant& v)
{
    if (v.isEmpty()) return 0;
    return v.toLong();
}

// XOR, EQV and IMP (AND, OR and NOT come from the runtime): bitwise on 32-bit
// whole numbers; Boolean when both operands are Boolean.
Variant logical(const QString& op, const Variant& a, const Variant& b)
{
    // Null on either side gives Null, before any conversion to a whole number is tried.
    if (a.isNull() || b.isNull()) return Variant::null();
    const std::int32_t x = wholeOperand(a), y = wholeOperand(b);
    std::int32_t r = 0;
    // Worked on bits, 5 XOR 3 is 6, 5 EQV 3 is -7 and 5 IMP 3 is -5.
    if (op == QLatin1String("XOR")) r = x ^ y;
    else if (op == QLatin1String("EQV")) r = ~(x ^ y);
    else r = ~x | y;   // IMP
    if (a.type() == VarType::Boolean && b.type() == VarType::Boolean) return Variant(r != 0);
    // Two operands of the small kinds give a 16-bit result. Numbers written in a formula are read
    // as Double and so lead to the 32-bit one.
    auto small = [](const Variant& v) {
        return v.isEmpty() || v.type() == VarType::Boolean || v.type() == VarType::Integer
            || v.type() == VarType::Byte;
    };
    if (small(a) && small(b)) return Variant(static_cast<std::int16_t>(r));
    return Variant(static_cast<int>(r));
}

// "+": two texts join; an Empty operand leaves the other as it is; otherwise the
// runtime's addition (a text that reads as a number counts as that number).
Variant plus(const Variant& a, const Variant& b)
{
    // Null is left out of the shortcut, so Empty plus Null goes to the runtime's addition and does
    // not return one side as it is.
    if (a.isEmpty() && !b.isEmpty() && !b.isNull()) return b;
    if (b.isEmpty() && !a.isEmpty() && !a.isNull()) return a;
    return vb::add(a, b);
}

Variant comparison(const QString& op, const Variant& a, const Variant& b)
{
    // Null is handed on as Null: such a comparison is neither true nor false.
    const vb::CmpResult c = clsEval::compareValues(a, b);
    if (c == vb::CmpResult::Null) return Variant::null();
    if (op == QLatin1String("=")) return Variant(c == vb::CmpResult::Equal);
    if (op == QLatin1String("<>")) return Variant(c != vb::CmpResult::Equal);
    if (op == QLatin1String("<")) return Variant(c == vb::CmpResult::Less);
    if (op == QLatin1String(">")) return Variant(c == vb::CmpResult::Greater);
    if (op == QLatin1String("<=")) return Variant(c != vb::CmpResult::Greater);
    return Variant(c != vb::CmpResult::Less);   // >=
}

// The length of the text "&" or "+" would make of two values; 0 when the
// result is no text.
qsizetype joinedLength(const QString& op, const Variant& l, const Variant& r)
{
    const bool join = op == QLatin1String("&") || (op == QLatin1String("+") && l.isString() && r.isString());
    if (!join) return 0;
    auto length = [](const Variant& v) -> qsizetype {
        if (v.isString()) return v.rawString().size();
        return v.isNull() || v.isEmpty() ? 0 : 24;   // a number's or a date's text
    };
    return length(l) + length(r);
}

Variant binary(const QString& op, const Variant& l, const Variant& r)
{
    // The length is tested before any operator runs, so the joined text is not built first. For
    // operators that join no text the length is 0 and the test passes.
    evalfn::requireTextLength(joinedLength(op, l, r));
    if (op == QLatin1String("^")) return vb::pow(l, r);
    if (op == QLatin1String("/")) return vb::div(l, r);
    if (op == QLatin1String("*")) return vb::mul(l, r);
    if (op == QLatin1String("\\")) return vb::intDiv(l, r);
    if (op == QLatin1String("MOD")) return vb::mod(l, r);
    if (op == QLatin1String("-")) return vb::sub(l, r);
    if (op == QLatin1String("+")) return plus(l, r);
    if (op == QLatin1String("&")) return vb::concat(l, r);
    if (op == QLatin1String("AND")) return vb::andOp(l, r);
    if (op == QLatin1String("OR")) return vb::orOp(l, r);
    if (op == QLatin1String("XOR") || op == QLatin1String("EQV") || op == QLatin1String("IMP"))
        return logical(op, l, r);
    // What is left at this point are the six comparison signs; comparison takes any it does not
    // name as ">=".
    return comparison(op, l, r);
}

// The error's own description comes first, then the standard text of its number. Other exceptions
// give their what() text, or a general one if that is empty.
QString describe(const std::exception& e)
{
    if (const auto* vbe = dynamic_cast<const VbError*>(&e)) {
        if (!vbe->description().isEmpty()) return vbe->description();
        return standardErrorText(vbe->number());
    }
    const QString what = QString::fromLocal8Bit(e.what());
    return what.isEmpty() ? QStringLiteral("Unexpected error") : what;
}

}  // namespace

// The reading state of one evaluation.
struct clsEval::Frame {
    QString text;
    int pos = 0;
    int statementStart = 0;
    // The set of item kinds allowed at pos. Each branch of read replaces it after taking an item,
    // which is how the grammar is kept.
    QString expected = kStartSet;
    // A minus sign that was read but not yet applied. It waits for the next operand.
    bool pendingMinus = false;
    QString pendingFunction;
    Tok::Marker pendingPrefix = Tok::None;
    QVector<Tok> toks;
    // Set by a comparison, a logical operator or NOT. evaluate uses it to decide whether the
    // result may become a Boolean.
    bool usedBoolean = false;
    // Evaluations nested in this one set it through the pointer m_nestedFailed. Reading goes on
    // and the failure is reported at the end.
    bool nestedFailed = false;

    bool expects(char cls) const { return expected.contains(QLatin1Char(cls)); }
    void addValue(const Variant& v)
    {
        Tok t;
        t.kind = Tok::Value;
        t.value = v;
        toks.append(t);
    }
    void addOperator(const QString& op)
    {
        Tok t;
        t.kind = Tok::Op;
        t.text = op;
        toks.append(t);
    }
    // Clears what belongs to one statement. usedBoolean and nestedFailed are kept, so a failure in
    // an early statement still marks the whole evaluation.
    void restart()
    {
        expected = kStartSet;
        pendingMinus = false;
        pendingFunction.clear();
        pendingPrefix = Tok::None;
        toks.clear();
    }
};

clsEval::clsEval()
{
    // The locale's decimal separator: the second character of 1.5 as text.
    const QString oneAndAHalf = vb::str(Variant(1.5));
    m_decimalSeparator = oneAndAHalf.size() > 1 ? oneAndAHalf.at(1) : QChar(u'.');

    // The names are in upper case because read looks words up in that form. A function missing
    // here is taken for a variable and reported as not declared.
    const QString names = QStringLiteral("INT^FIX^ABS^ATN^COS^EXP^LOG^RND^SGN^SIN^SQR^TAN^CHR^VAL^LEN^")
        + QStringLiteral("DATE^NOW^TIME^CURDIR^STR^FORMAT^INSTR^STRING^COUNTCHR^IIF^ASC^RUP^MYROUND^CDATE^CSTR");
    // Token moves pos behind each "^": after INT it stands at 5. Behind the last name it is one
    // past the length, which ends the loop.
    std::int16_t pos = 1;
    while (pos <= names.size()) aAdd(m_functions, Variant(Token(names, 0, QStringLiteral("^"), pos)));
}

// ---------------------------------------------------------------------------
// Evaluating

Variant clsEval::EvalExpr(const QString& sExpression, const EvalList& aParArr)
{
    // Error state and description are written anew on each call, so a success clears an earlier
    // failure. After an exception the value is Empty; after a failure in a nested part the
    // computed value is still returned.
    Outcome o = evaluate(sExpression, &aParArr);
    m_error = o.failed;
    m_errDescription = o.failed ? o.description : QString();
    return o.value;
}

Variant clsEval::evalNested(const QString& text)
{
    // A failure inside the brackets does not stop the outer formula at once. It marks the flag of
    // the surrounding evaluation, which carries on with the value returned here. Outside any
    // evaluation the pointer is null and nothing is marked.
    bool* const mine = m_nestedFailed;
    Outcome o = evaluate(text, nullptr);
    m_nestedFailed = mine;
    if (o.failed && mine) *mine = true;
    return o.value;
}

clsEval::Outcome clsEval::evaluate(const QString& source, const EvalList* trailing)
{
    Outcome out;
    Frame f;
    bool* const outer = m_nestedFailed;
    m_nestedFailed = &f.nestedFailed;
    // The pointer leads to a flag in this call's own Frame, so it has to be put back on every way
    // out, exceptions included.
    struct Restore {
        bool*& slot;
        bool* value;
        ~Restore() { slot = value; }
    } restore{m_nestedFailed, outer};
    // The counter goes down again even when an exception passes through, so a failed formula does
    // not use up nesting for later ones.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(m_depth);

    // Only the space character counts as a blank.
    int b = 0, e = source.size();
    while (b < e && source.at(b) == u' ') ++b;
    while (e > b && source.at(e - 1) == u' ') --e;
    f.text = source.mid(b, e - b);
    // A formula that is empty or made of blanks is no failure: it returns an Empty value.
    if (f.text.isEmpty()) return out;

    Variant value;
    try {
        // Bracket groups, arguments, NOT and statements nest calls; a depth no
        // formula reaches ends the nesting before the stack runs out.
        if (m_depth > kMaxNesting) raise(kOutOfStackSpace, QStringLiteral("Out of stack space"));
        // Element 0 of the list is skipped, so a list with fewer than two elements sets nothing.
        // The variables stay set for later formulas until ClearMemVars.
        if (trailing && trailing->size() >= 2) loadList(*trailing);
        if (f.text.size() > kMaxTextLength) raise(err::Overflow);
        read(f);
        // The text has to end where an end is allowed: "3 +" stops here because an operand is
        // still due, and so does a formula that ends with ";".
        if (!f.expects('X')) fault(QStringLiteral("Error in Expression"));
        // With several statements this runs the last one, and its value is the result.
        value = runTokens(f.toks);
        if (m_returnBoolean && f.usedBoolean) {
            // 5 AND 3 gives 1, which is not 0 and becomes True. Null stays Null, and any text
            // counts as True because compareValues puts texts above numbers.
            const vb::CmpResult c = compareValues(value, Variant(0.0));
            value = c == vb::CmpResult::Null ? Variant::null() : Variant(c != vb::CmpResult::Equal);
        }
    } catch (const ui::Abandoned&) {
        throw;   // nobody chose the formula's data: the whole check ends
    } catch (const std::exception& ex) {
        out.failed = true;
        out.description = describe(ex);
        return out;
    }
    out.value = value;
    // The value is kept next to the failure mark, unlike in the branch above, which returns
    // without one.
    if (f.nestedFailed) {
        out.failed = true;
        out.description = QStringLiteral("Error In Expression");
    }
    return out;
}

// A ";" ends the statement read so far. Its value is dropped; the statement acts
// through its assignments. A statement that fails marks the whole evaluation as
// failed (at its end) but reading goes on.
void clsEval::endStatement(Frame& f, int end)
{
    const QString statement = f.text.mid(f.statementStart, end - f.statementStart).trimmed();
    // An empty statement, as between two semicolons, is passed over without being counted as a
    // failure.
    if (!statement.isEmpty()) {
        if (!f.expects('X')) {
            f.nestedFailed = true;
        } else {
            try {
                runTokens(f.toks);
            } catch (const ui::Abandoned&) {
                throw;
            } catch (const std::exception&) {
                f.nestedFailed = true;
            }
        }
    }
    // Done after a failure too, so the next statement does not begin with leftover tokens or a
    // waiting minus.
    f.restart();
    f.statementStart = end + 1;
}

// Takes one item per turn and appends it to the token list; nothing is combined here except nested
// parts, which are evaluated at once. The order of the branches matters: an item whose kind is not
// expected falls through to the later ones and ends in a fault.
void clsEval::read(Frame& f)
{
    const QString& s = f.text;
    const int n = s.size();
    while (true) {
        while (f.pos < n && s.at(f.pos) == u' ') ++f.pos;
        // The end of the text is accepted here in any state. evaluate then checks that an end was
        // allowed.
        if (f.pos >= n) return;
        const QChar raw = s.at(f.pos);
        const QChar c = raw.toUpper();

        // 1. End of a statement.
        if (c == u';') {
            endStatement(f, f.pos);
            ++f.pos;
            continue;
        }

        // 2. A number: every "." and "," stands for the decimal point.
        if ((isAsciiDigit(c) || c == u'.' || c == u',') && f.expects('N')) {
            int j = f.pos;
            while (j < n && (isAsciiDigit(s.at(j)) || s.at(j) == u'.' || s.at(j) == u',')) ++j;
            QString run = s.mid(f.pos, j - f.pos);
            for (QChar& ch : run)
                if (ch == u'.' || ch == u',') ch = m_decimalSeparator;
            double d = Variant(run).toDouble();
            // The minus belongs to the number itself, before any operator is applied: -2^2 is read
            // as (-2)^2 and gives 4.
            if (f.pendingMinus) d = -d;
            f.pendingMinus = false;
            f.addValue(Variant(d));
            f.expected = QStringLiteral("AvZoX");
            f.pos = j;
            continue;
        }

        // 3. A name, an operator word or a comparison sign.
        if (f.expects('A') && (isAsciiLetter(c) || c == u'<' || c == u'=' || c == u'>')) {
            int j = f.pos;
            // Signs are gathered only where an operator may stand. Elsewhere j stays where it is,
            // so a formula that begins with "=" is refused below.
            if (f.expects('v'))
                while (j < n && (s.at(j) == u'<' || s.at(j) == u'=' || s.at(j) == u'>')) ++j;
            if (j == f.pos && isAsciiLetter(c)) {
                ++j;
                while (j < n && (isAsciiLetter(s.at(j)) || isAsciiDigit(s.at(j)))) ++j;
            }
            if (j == f.pos) fault(QString(raw) + QStringLiteral("   NOT Expected!!"));
            const QString word = s.mid(f.pos, j - f.pos).toUpper();

            if (operatorWords().contains(word)) {
                if (!f.expects('v')) fault(QStringLiteral("No comparison Operand expected\n") + word);
                f.addOperator(word);
                // MOD is arithmetic, so it alone does not turn the result into a Boolean.
                if (word != QLatin1String("MOD")) f.usedBoolean = true;
                f.expected = QStringLiteral("ZpAfNHQ");
                f.pos = j;
                continue;
            }
            if (!f.expects('f')) fault(QStringLiteral("No Function Or MemVar Expected\n") + word);

            if (word == QLatin1String("NOT")) {
                // NOT takes the whole rest of the text as its operand, further statements
                // included: NOT 1=2 AND 1=1 is NOT (1=2 AND 1=1), which is True. Reading therefore
                // jumps to the end.
                const Variant operand = evalNested(s.mid(j));
                f.addValue(vb::notOp(operand));
                f.usedBoolean = true;
                f.expected = QStringLiteral("X");
                f.pos = n;
                continue;
            }

            // These words need no brackets. They have to be tested before isFunction, which also
            // knows NOW, DATE, TIME and CURDIR and would demand an opening bracket.
            if (word == QLatin1String("TRUE") || word == QLatin1String("FALSE") || word == QLatin1String("NOW")
                || word == QLatin1String("DATE") || word == QLatin1String("TIME")
                || word.startsWith(QLatin1String("CURDIR"))) {
                Variant v;
                if (word == QLatin1String("TRUE")) v = Variant(true);
                else if (word == QLatin1String("FALSE")) v = Variant(false);
                else v = callFunction(word, QString());
                if (v.isNumeric()) {
                    double d = v.toDouble();
                    v = Variant(f.pendingMinus ? -d : d);
                }
                f.pendingMinus = false;
                f.addValue(v);
                f.expected = QStringLiteral("AovX");
                f.pos = j;
                continue;
            }

            if (isFunction(word)) {
                f.pendingFunction = word;
                // After a function name only an opening bracket is allowed; blanks before it are
                // skipped.
                f.expected = QStringLiteral("H");
                f.pos = j;
                continue;
            }

            // A memory variable: it must hold a value, unless an assignment follows.
            int k = j;
            while (k < n && s.at(k) == u' ') ++k;
            const bool assigned = assignmentOperators().contains(s.mid(k, 2));
            // An unset variable is accepted only as the target of an assignment. R in the set
            // means that a variable was just read, so a second one directly after it, as in "a b",
            // is refused.
            const int idx = varIndex(word);
            const bool holds = idx >= 0 && !m_varValues.at(idx).isEmpty();
            if (!assigned && !(!f.expects('R') && holds))
                fault(QStringLiteral("Function Or Memvar NOT declared\n( ") + word + QStringLiteral(" )"));
            // The variable goes into the list by name and not by value. resolve reads it when its
            // operator is applied, so assignments made before that point are seen.
            Tok t;
            t.kind = Tok::Ref;
            t.text = word;
            t.negate = f.pendingMinus;
            f.pendingMinus = false;
            // A waiting "++" or "--" is used up by this variable. The set that follows has no p,
            // so ++a++ is refused.
            if (f.pendingPrefix != Tok::None) {
                t.marker = f.pendingPrefix;
                f.pendingPrefix = Tok::None;
                f.expected = QStringLiteral("ZoAvfRX");
            } else {
                f.expected = QStringLiteral("ZpoAfvRX");
            }
            f.toks.append(t);
            f.pos = j;
            continue;
        }

        // 4. A run of operator signs.
        if (f.expects('Z') && kSignChars.contains(c) && f.pos + 1 < n) {
            QString run(c);
            if (kSignChars.contains(s.at(f.pos + 1))) run += s.at(f.pos + 1);
            // For "+-" the plus is taken now and the minus is read again as a sign: 3+-2 is 3 +
            // (-2), which gives 1.
            if (run == QLatin1String("-+") || run == QLatin1String("+-")) run.truncate(1);
            const bool moreAfterRun = f.pos + run.size() < n;

            if (f.expects('p') && (run == QLatin1String("++") || run == QLatin1String("--"))) {
                const bool inc = run == QLatin1String("++");
                // Directly after a variable the sign pair works on that variable. Otherwise it
                // waits for the name that has to follow.
                if (!f.toks.isEmpty() && f.toks.last().kind == Tok::Ref) {
                    f.toks.last().marker = inc ? Tok::PostInc : Tok::PostDec;
                    f.expected = QStringLiteral("ZoXAvX");
                } else {
                    f.pendingPrefix = inc ? Tok::PreInc : Tok::PreDec;
                    f.expected = QStringLiteral("Af");
                }
                f.pos += 2;
                continue;
            }
            // Reached where "++" and "--" are not accepted, as after a number. The first minus is
            // kept for the coming operand and the second becomes the operator, so 3--2 gives 5.
            if (run == QLatin1String("--") && moreAfterRun && !f.pendingMinus) {
                f.pendingMinus = true;   // 3--2 is 3 - (-2): the second "-" is read again
                f.pos += 1;
                continue;
            }
            // An assignment sign at the very end of the text is not taken here and ends in the
            // fault below.
            if (assignmentOperators().contains(run) && moreAfterRun) {
                f.addOperator(run);
                f.expected = QStringLiteral("AfNHQ");
                f.pos += 2;
                continue;
            }
            if (run.size() == 1 && f.expects('o')) {
                f.addOperator(run);
                f.expected = QStringLiteral("AfNHQ");
                // After plus or minus a signed operand or a prefix "++" may follow, which the
                // other operator signs do not allow.
                if (run == QLatin1String("+") || run == QLatin1String("-")) f.expected += QStringLiteral("Zp");
                f.pos += 1;
                continue;
            }
            // No operator may stand here, so the minus is the sign of the operand to come.
            if (run == QLatin1String("-") && !f.pendingMinus) {
                f.pendingMinus = true;
                f.pos += 1;
                continue;
            }
            fault(run + QStringLiteral(" NOT Expected!!"));
        }

        // 5. Literals, bracket groups, comments, signs.
        if (c == u'"' && f.expects('Q')) {
            // A doubled quote inside the literal stands for one quote character.
            QString text;
            int close = -1;
            // "a""b" gives the text a"b: the pair adds one quote and k skips the second. A single
            // quote ends the literal.
            for (int k = f.pos + 1; k < n; ++k) {
                if (s.at(k) != u'"') {
                    text += s.at(k);
                } else if (k + 1 < n && s.at(k + 1) == u'"') {
                    text += u'"';
                    ++k;
                } else {
                    close = k;
                    break;
                }
            }
            if (close < 0) fault(QStringLiteral("String Not Completed!\n( \" ) "));
            f.addValue(Variant(text));
            f.expected = QStringLiteral("ZoAvX");
            f.pos = close + 1;
            continue;
        }
        if (c == u'#' && f.expects('Q')) {
            const int close = s.indexOf(u'#', f.pos + 1);
            if (close < 0) fault(QStringLiteral("String Not Completed!\n( # ) "));
            DateValue d;
            // The text between the # signs has to read as a date; otherwise a type mismatch ends
            // the evaluation.
            if (!vb::parseDate(s.mid(f.pos + 1, close - f.pos - 1), &d)) raise(err::TypeMismatch);
            f.addValue(Variant(d));
            f.expected = QStringLiteral("ZoAvX");
            f.pos = close + 1;
            continue;
        }
        if (c == u'(' && f.expects('H')) {
            int depth = 0, close = -1;
            // Brackets inside a string literal do not count; a group whose quotes
            // do not pair is matched by its brackets alone (and fails later).
            for (const bool skipTexts : {true, false}) {
                bool inText = false;
                depth = 0;
                for (int k = f.pos; k < n; ++k) {
                    // With quotes respected, the bracket inside LEN(")") is passed over and the
                    // group is the literal ")". The search starts on the opening bracket, so depth
                    // returns to 0 exactly at its partner.
                    if (skipTexts && s.at(k) == u'"') inText = !inText;
                    else if (inText) continue;
                    else if (s.at(k) == u'(') ++depth;
                    else if (s.at(k) == u')' && --depth == 0) { close = k; break; }
                }
                if (close >= 0) break;
            }
            if (close < 0) fault(QStringLiteral("Different Number of Brackets"));
            const QString group = s.mid(f.pos + 1, close - f.pos - 1);
            Variant v;
            // A function receives the raw text between the brackets. A plain group is evaluated as
            // a formula of its own, with its own reading state but the same memory variables.
            if (!f.pendingFunction.isEmpty()) {
                const QString name = f.pendingFunction;
                f.pendingFunction.clear();
                v = callFunction(name, group);
            } else {
                v = evalNested(group);
            }
            // A numeric result becomes a Double and takes the waiting minus: -(2+3) gives -5.
            if (v.isNumeric()) {
                const double d = v.toDouble();
                v = Variant(f.pendingMinus ? -d : d);
            }
            f.pendingMinus = false;
            f.addValue(v);
            f.expected = QStringLiteral("AvXZo");
            f.pos = close + 1;
            continue;
        }
        // Tested before the comment and minus branches, so neither can slip in between a function
        // name and its bracket.
        if (f.expected == QLatin1String("H")) fault(QStringLiteral("Brackets Expected"));
        // An apostrophe outside a literal begins a comment that runs to the end of the text,
        // across any further semicolons.
        if (c == u'\'') {
            f.pos = n;
            continue;
        }
        // Handles a minus where no run of signs is allowed, as after "*" and a blank: 3 * -2 gives
        // -6.
        if (c == u'-' && !f.pendingMinus) {
            f.pendingMinus = true;
            ++f.pos;
            continue;
        }
        fault(QString(raw) + QStringLiteral("   Not Expected"));
    }
}

// ---------------------------------------------------------------------------
// Operators

Variant clsEval::runTokens(QVector<Tok>& toks)
{
    // Operands and operators must alternate, operand first and last.
    if (toks.isEmpty()) fault(QStringLiteral("Error in Expression"));
    // Even places have to hold operands and odd places operators. The index arithmetic below
    // depends on this: operator i is token 2i + 1, between tokens 2i and 2i + 2.
    for (int i = 0; i < toks.size(); ++i) {
        const bool operand = toks.at(i).kind != Tok::Op;
        if (i % 2 == 0 && !operand) fault(QStringLiteral("Operand expected before ") + toks.at(i).text);
        if (i % 2 == 1 && operand) fault(QStringLiteral("Operator expected between two operands"));
    }
    // An even count means that the last token is an operator with no right operand.
    if (toks.size() % 2 == 0) fault(QStringLiteral("Error in Expression"));

    // A lone operand still goes through resolve, so a++ on its own changes the variable.
    if (toks.size() == 1) return resolve(toks.first(), Variant());

    // The operators' ranks and kinds, read once.
    const int opCount = static_cast<int>(toks.size() / 2);
    std::vector<int> ranks(static_cast<std::size_t>(opCount));
    std::vector<char> assignments(static_cast<std::size_t>(opCount));
    bool anyAssignment = false;
    for (int i = 0; i < opCount; ++i) {
        const QString& op = toks.at(2 * i + 1).text;
        ranks[i] = rankOf(op);
        assignments[i] = assignmentOperators().contains(op);
        anyAssignment = anyAssignment || assignments[i];
    }

    // Operator i stands between operands i and i + 1. Applying it joins its
    // right operand into its left one: the result takes the place of the
    // left operand, found through owner (the operand that took operand j in,
    // ending at one still standing). Its right operand is always its own
    // i + 1: only the operator itself joins that one.
    std::vector<int> owner(static_cast<std::size_t>(opCount) + 1);
    for (int j = 0; j <= opCount; ++j) owner[j] = j;
    // Follows owner to the operand that still stands, then points every operand on the way
    // straight at it, so later searches are short. In 2*3+4 the product moves into operand 0, and
    // the plus, whose left operand is 1, is led there.
    const auto standing = [&owner](int j) {
        int root = j;
        while (owner[root] != root) root = owner[root];
        while (owner[j] != root) {
            const int next = owner[j];
            owner[j] = root;
            j = next;
        }
        return root;
    };
    // The right operand is resolved first, then the left one.
    const auto applyOperator = [&](int i) {
        const int at = standing(i);
        Tok& left = toks[2 * at];
        const Tok& right = toks.at(2 * i + 2);
        // The right side is read first, and this order shows when a variable changes: with a = 1,
        // a + a++ reads 1 on the right, sets a to 2, reads 2 on the left and gives 3. Each side
        // also tells an unset variable on the other which kind of zero to use.
        const Variant r = resolve(right, zeroOf(currentValueOf(left)));
        const Variant l = resolve(left, r);
        // Only a variable can be assigned to. If the left side is already a computed value the
        // target is empty and nothing is stored.
        const QString target = left.kind == Tok::Ref ? left.text : QString();
        const Variant result = apply(toks.at(2 * i + 1).text, l, r, target);
        Tok t;
        t.kind = Tok::Value;
        t.value = result;
        // The result replaces the variable token, so its "++" or minus is not carried out a second
        // time.
        left = t;
        owner[i + 1] = at;
    };

    if (!anyAssignment) {
        // The highest level first, equal levels from the left (+ and - share
        // one level, * and / another). Applying an operator leaves the other
        // operators' levels as they are, so the whole order is known at the
        // start: each level in turn, from the left.
        const auto level = [](int rank) { return rank == 15 ? 16 : (rank == 19 ? 20 : rank); };
        int top = 0;
        for (int r : ranks) top = std::max(top, level(r));
        // One list per level, filled from the left: 2+3*4 applies level 20 before level 16 and
        // gives 14, and 10-4+3 has both operators on level 16 and gives 9.
        std::vector<std::vector<int>> byLevel(static_cast<std::size_t>(top) + 1);
        for (int i = 0; i < opCount; ++i) byLevel[static_cast<std::size_t>(level(ranks[i]))].push_back(i);
        for (int lv = top; lv >= 0; --lv)
            for (int i : byLevel[static_cast<std::size_t>(lv)]) applyOperator(i);
        // Each result moves left, so after the last operator the value of the whole formula is in
        // the first token.
        return resolve(toks.first(), Variant());
    }

    // With an assignment the choice depends on what stands before it, so each
    // step makes the choice as a scan from the left would:
    //   the highest rank first, equal ranks from the left; + and - share one
    //   level, * and / another; an assignment counts 13 once chosen.
    // The scan carries the best rank b so far; each stretch of operators acts
    // on it as a function of b, kept in a tree of stretches: an applied
    // operator becomes a stretch that changes nothing, and each choice is the
    // root's answer for b = 1.
    constexpr int kRanks = 23;   // b and the ranks are 0 to 22
    // A table with an entry for each possible incoming rank b, which lets a stretch be evaluated
    // without scanning its operators again.
    struct Stretch {
        std::array<std::int8_t, kRanks> out{};   // b after the stretch
        std::array<int, kRanks> last{};          // the last operator chosen in it, or -1
    };
    // The neutral stretch: b passes through unchanged and no operator is chosen. It stands for
    // applied operators and for unused leaves.
    const auto nothing = [] {
        Stretch st;
        for (int b = 0; b < kRanks; ++b) {
            st.out[b] = static_cast<std::int8_t>(b);
            st.last[b] = -1;
        }
        return st;
    };
    const auto single = [&](int k) {
        Stretch st;
        const int r = ranks[k];
        for (int b = 0; b < kRanks; ++b) {
            int out = b, last = -1;
            // Counting 13 lets the right side go first: in a += 2 + 3 the "+=" has rank 15 but
            // leaves 13 behind, so the plus with 15 is chosen and a is raised by 5.
            if (assignments[k] && b < r) {
                out = 13;
                last = k;
            } else if ((r == 16 && b == 15) || (r == 20 && b == 19)) {
                // A minus after a chosen plus raises b to 16 but leaves the choice on the plus, so
                // the two are applied from the left. Division after multiplication works the same
                // way.
                out = r;
            } else if (b < r) {
                out = r;
                last = k;
            }
            st.out[b] = static_cast<std::int8_t>(out);
            st.last[b] = last;
        }
        return st;
    };
    // The order of the two stretches matters: the right one starts from the rank the left one ends
    // with, and a choice made in the right one replaces that of the left.
    const auto join = [](const Stretch& left, const Stretch& right) {
        Stretch st;
        for (int b = 0; b < kRanks; ++b) {
            const int mid = left.out[b];
            st.out[b] = right.out[mid];
            st.last[b] = right.last[mid] >= 0 ? right.last[mid] : left.last[b];
        }
        return st;
    };
    // The leaves are filled up to a power of two, so the children of node n are 2n and 2n + 1.
    // With 5 operators there are 8 leaves, operator k sits at 8 + k and the root at 1.
    int leaves = 1;
    while (leaves < opCount) leaves *= 2;
    std::vector<Stretch> tree(static_cast<std::size_t>(2 * leaves), nothing());
    for (int k = 0; k < opCount; ++k) tree[static_cast<std::size_t>(leaves + k)] = single(k);
    // Built from the bottom up, because a node can be joined only when both of its children are
    // ready.
    for (int n = leaves - 1; n >= 1; --n) tree[n] = join(tree[2 * n], tree[2 * n + 1]);
    // next and prev link the operators not yet applied, so one can be taken out without moving the
    // others. -1 marks either end.
    std::vector<int> next(static_cast<std::size_t>(opCount));   // the operators still standing, in order
    for (int i = 0; i < opCount; ++i) next[i] = i + 1 < opCount ? i + 1 : -1;
    std::vector<int> prev(static_cast<std::size_t>(opCount));
    for (int i = 0; i < opCount; ++i) prev[i] = i - 1;
    int first = 0;
    while (first >= 0) {
        const int found = tree[1].last[1];
        // When only IMP is left, with its rank of 1, nothing exceeds the starting rank and the
        // root answers -1. The leftmost standing operator is then taken.
        const int chosen = found >= 0 ? found : first;   // nothing ranks above 1: the first
        applyOperator(chosen);
        // Takes the applied operator out of the chain. If it was the leftmost, first moves on, and
        // -1 there ends the loop.
        if (prev[chosen] >= 0) next[prev[chosen]] = next[chosen];
        else first = next[chosen];
        if (next[chosen] >= 0) prev[next[chosen]] = prev[chosen];
        int n = leaves + chosen;
        // The applied operator's leaf is neutralised and only the nodes above it are joined again.
        // With 8 leaves that is 3 joins per step and not a new scan.
        tree[n] = nothing();
        for (n /= 2; n >= 1; n /= 2) tree[n] = join(tree[2 * n], tree[2 * n + 1]);
    }
    return resolve(toks.first(), Variant());
}

// Looks at the value without carrying out "++" or "--" and without creating the variable, so it
// can be called before the operand is really read.
Variant clsEval::currentValueOf(const Tok& t) const
{
    return t.kind == Tok::Ref ? varValue(t.text) : t.value;
}

Variant clsEval::resolve(const Tok& t, const Variant& other)
{
    if (t.kind != Tok::Ref) return t.value;
    const Variant v = varValue(t.text);
    // An unset variable is created with 0 and read as the zero that suits the other operand. A
    // waiting "++" or minus has no effect in this case. In a := 5 the 0 is replaced at once by
    // apply.
    if (v.isEmpty()) {
        setVar(t.text, Variant(std::int16_t(0)));
        return zeroOf(other);
    }
    Variant operand = v;
    const Variant one(std::int16_t(1));
    // With a = 5, a++ yields 5 and leaves 6, while ++a yields 6 and leaves 6.
    switch (t.marker) {
    case Tok::PostInc: setVar(t.text, vb::add(v, one)); break;
    case Tok::PostDec: setVar(t.text, vb::sub(v, one)); break;
    case Tok::PreInc: operand = vb::add(v, one); setVar(t.text, operand); break;
    case Tok::PreDec: operand = vb::sub(v, one); setVar(t.text, operand); break;
    case Tok::None: break;
    }
    // The minus changes the operand and not the stored variable: with a = 5, -++a gives -6 and
    // leaves a at 6.
    if (t.negate && operand.isNumeric()) operand = Variant(-operand.toDouble());
    return operand;
}

Variant clsEval::apply(const QString& op, const Variant& l, const Variant& r, const QString& target)
{
    // A plain assignment ignores the left value. It returns what it stored, so it can be part of a
    // larger expression.
    if (op == QLatin1String(":=") || op == QLatin1String(":")) {
        if (!target.isEmpty()) setVar(target, r);
        return r;
    }
    if (assignmentOperators().contains(op)) {
        // The first character is the operator to apply: with a = 5, a += 2 works out 5 + 2, stores
        // 7 and returns it.
        const Variant result = binary(op.left(1), l, r);
        if (!target.isEmpty()) setVar(target, result);
        return result;
    }
    return binary(op, l, r);
}

// Formula comparisons and aFind both use this order.
vb::CmpResult clsEval::compareValues(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return vb::CmpResult::Null;
    // A number (a date counts as one) is below any text.
    const auto number = [](const Variant& v) { return v.isNumeric() || v.isDate(); };
    // The kinds are kept apart, so the number 5 and the text "5" are never equal: the number is
    // less.
    if (number(a) && b.isString()) return vb::CmpResult::Less;
    if (a.isString() && number(b)) return vb::CmpResult::Greater;
    return vb::compare(a, b, false);
}

// ---------------------------------------------------------------------------
// Memory variables

int clsEval::varIndex(const QString& name) const
{
    // The search respects case. It finds names from formulas because these are stored and looked
    // up in upper case.
    return static_cast<int>(m_varNames.indexOf(name));
}

// An unknown variable and one that holds Empty look the same to the caller.
Variant clsEval::varValue(const QString& name) const
{
    const int i = varIndex(name);
    return i < 0 ? Variant() : m_varValues.at(i);
}

// Names and values are two lists joined by position, so a new variable has to be appended to both.
void clsEval::setVar(const QString& name, const Variant& value)
{
    const int i = varIndex(name);
    if (i >= 0) {
        m_varValues[i] = value;
    } else {
        m_varNames.append(name);
        m_varValues.append(value);
    }
}

void clsEval::ClearMemVars()
{
    m_varNames.clear();
    m_varValues.clear();
}

void clsEval::loadList(const EvalList& a)
{
    // Pairs of name and value start at element 1: a list of x, "A", 5, "B", 7 sets A to 5 and B to
    // 7. Element 0 is skipped in a nested list as well.
    std::size_t i = 1;
    while (i < a.size()) {
        if (a[i].isList()) {
            loadList(a[i].items());
            ++i;
            continue;
        }
        const QString name = vb::str(a[i].value()).toUpper();
        // A name at the end without a value raises an error. The pairs before it have already been
        // stored.
        if (i + 1 >= a.size()) raise(err::SubscriptOutOfRange);
        if (a[i + 1].isList()) raise(err::TypeMismatch);   // a variable holds one value
        setVar(name, a[i + 1].value());
        i += 2;
    }
}

void clsEval::VarNamesAndValues(const EvalTable& aArray)
{
    for (const auto& row : aArray) {
        // A row needs a name and a value. Shorter rows are passed over and further columns are
        // ignored.
        if (row.size() < 2) continue;
        try {
            setVar(vb::str(row[0]).toUpper(), row[1]);
        } catch (const VbError&) {
            // an element that cannot be read is skipped
        }
    }
}

EvalTable clsEval::VarNamesAndValues() const
{
    EvalTable out;
    if (m_varNames.isEmpty()) {
        // With no variables the table has one row of three Empty cells and is not empty.
        out.push_back(std::vector<Variant>(3));
        return out;
    }
    for (int i = 0; i < m_varNames.size(); ++i)
        out.push_back({Variant(m_varNames.at(i)), m_varValues.at(i), Variant()});
    return out;
}

QVector<Variant> clsEval::VarValues() const
{
    return m_varValues;
}

QStringList clsEval::VarNames() const
{
    // With no variables this raises an error, whereas VarValues returns an empty list.
    if (m_varNames.isEmpty()) raise(err::SubscriptOutOfRange);
    return m_varNames;
}

void clsEval::VarAndVal1D(const EvalList& aArray)
{
    loadList(aArray);
}

QVector<Variant> clsEval::VarAndVal1D() const
{
    QVector<Variant> out;
    // Two Empty elements stand for "no variables". Otherwise names and values alternate from index
    // 0.
    if (m_varNames.isEmpty()) return QVector<Variant>(2);
    for (int i = 0; i < m_varNames.size(); ++i) {
        out.append(Variant(m_varNames.at(i)));
        out.append(m_varValues.at(i));
    }
    return out;
}

// ---------------------------------------------------------------------------
// List and text utilities

void clsEval::aAdd(QVector<Variant>& aDynamicArray, const Variant& vWhatToAdd)
{
    aDynamicArray.append(vWhatToAdd);
}

void clsEval::aDel(QVector<Variant>& a, std::int32_t lBegin, std::int32_t lHowManyToDelete)
{
    // The sums use 64 bits, so large arguments cannot overflow them. Deleting 2 elements from
    // index 1 of A, B, C, D copies D to index 1 and cuts the length to 2, leaving A, D.
    const std::int64_t ub = static_cast<std::int64_t>(a.size()) - 1;
    // Move the later elements down; an index outside the list ends the work.
    for (std::int64_t i = lBegin; i <= ub - lHowManyToDelete; ++i) {
        const std::int64_t from = i + lHowManyToDelete;
        if (i < 0 || i > ub || from < 0 || from > ub) return;
        a[static_cast<int>(i)] = a[static_cast<int>(from)];
    }
    const std::int64_t newSize = a.size() - static_cast<std::int64_t>(lHowManyToDelete);
    if (newSize < 1) return;   // would leave no element: the list keeps its length
    // The length can grow only through a negative delete count; this limits how far.
    if (newSize > (1LL << 28)) return;
    a.resize(static_cast<int>(newSize));
}

QString clsEval::FixSize(const QString& sString, std::int32_t& lNewLen, const QString& sAppendChr)
{
    // A negative length counts back from the end and the result is written back to the caller:
    // "ABCDE" with -2 gives the length 3 and returns "ABC".
    if (lNewLen < 0) lNewLen = static_cast<std::int32_t>(sString.size()) + lNewLen;
    if (lNewLen <= 0) return QString();
    if (sString.size() >= lNewLen) return sString.left(lNewLen);
    // Only the first character of sAppendChr is used for filling, or a blank if it is empty.
    const QChar fill = sAppendChr.isEmpty() ? QChar(u' ') : sAppendChr.at(0);
    return sString + QString(lNewLen - sString.size(), fill);
}

QString clsEval::Token(const QString& s, std::int16_t iFirstDeliInStr, const QString& sDelimiters,
                       std::int16_t& lStartPos)
{
    // Fields are counted from 0 and positions from 1. In "A^B^C", field 1 from position 1 is "B",
    // and lStartPos moves to 5, ready for the next call.
    if (lStartPos <= 0) lStartPos = 1;
    const int len = s.size();
    const int dl = sDelimiters.size();
    int pos = lStartPos;   // 1-based
    for (int field = 0;; ++field) {
        // An empty delimiter is never found, so field 0 is then the whole rest of the text.
        const int found = (dl == 0 || pos > len) ? -1 : s.indexOf(sDelimiters, pos - 1) + 1;   // 1-based, 0 none
        if (field == iFirstDeliInStr) {
            if (found > 0) {
                lStartPos = static_cast<std::int16_t>(found + dl);
                return s.mid(pos - 1, found - pos);
            }
            lStartPos = static_cast<std::int16_t>(len + 1);
            return pos <= len ? s.mid(pos - 1) : QString();
        }
        // If the text has fewer fields than asked for, or the index is negative, the result is
        // empty and the position moves past the end, so that a loop over the fields stops.
        if (found <= 0 || iFirstDeliInStr < 0) {
            lStartPos = static_cast<std::int16_t>(len + 1);
            return QString();
        }
        pos = found + dl;
    }
}

std::int32_t clsEval::CountChr(const QString& s, const QString& sChrs, std::int32_t& lStartPos)
{
    if (lStartPos <= 0) lStartPos = 1;
    if (sChrs.isEmpty()) return 0;
    std::int32_t count = 0;
    int from = lStartPos - 1;
    while (from < s.size()) {
        const int at = s.indexOf(sChrs, from, Qt::CaseSensitive);
        if (at < 0) break;
        ++count;
        // The search goes on behind the whole match, so matches do not overlap: "aa" is counted
        // twice in "aaaa".
        from = at + static_cast<int>(sChrs.size());
    }
    return count;
}

std::int32_t clsEval::aFind(const QVector<Variant>& aArray, const Variant& vValue)
{
    // A comparison that throws ends the search, and the value counts as not found.
    try {
        for (int i = 0; i < aArray.size(); ++i)
            if (compareValues(aArray.at(i), vValue) == vb::CmpResult::Equal) return i;
    } catch (const std::exception&) {
    }
    return -1;
}

// The last valid index, which is -1 for an empty list.
std::int32_t clsEval::tUbound(const QVector<Variant>& aArray)
{
    return static_cast<std::int32_t>(aArray.size()) - 1;
}

// Stores the value and also returns it, so an assignment can stand inside a larger expression.
Variant clsEval::InLine(Variant& vVariable, const Variant& vValue)
{
    vVariable = vValue;
    return vValue;
}

bool clsEval::isFunction(const QString& name) const
{
    // Names are compared as texts against the list filled by the constructor, so the word has to
    // arrive in upper case as read supplies it.
    return aFind(m_functions, Variant(name)) >= 0;
}

}  // namespace pd
