/*
 * Turns a filter text such as NAME LIKE 'A*' AND QTY > 5 into a tree of tests and decides whether
 * a row passes it. Criteria::parse has a Parser cut the whole text into tokens, then build
 * CriteriaNode objects by recursive descent, turning field names into column indexes and fitting
 * literals to the field's type on the way. Text that does not parse therefore raises VbError
 * before a row is looked at. Criteria::matches only walks the finished tree, with compareValues
 * and likeMatch settling single tests, so one parsed filter serves many rows that share its column
 * order.
 */
#include "platform/db/Criteria.h"

#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"

#include <cmath>

namespace pd::db::detail {

namespace {

constexpr int kBadCriteria = 3001;

// Quotes the whole criteria text beside the reason. Being noreturn, it lets callers carry on below
// a check as if the check had passed.
[[noreturn]] void bad(const QString& why, const QString& text) {
    throw VbError(kBadCriteria,
                  QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or "
                                 "are in conflict with one another. (%1 in \"%2\")")
                      .arg(why, text));
}

// Boolean and Date count as numbers here, so a date against a plain number compares numerically.
// Text does not count, even when it reads as a number; compareValues handles that case itself.
bool isNumberLike(const Variant& v) {
    switch (v.type()) {
    case VarType::Boolean: case VarType::Integer: case VarType::Long: case VarType::Single:
    case VarType::Double: case VarType::Currency: case VarType::Date: case VarType::Decimal:
    case VarType::Byte:
        return true;
    default:
        return false;
    }
}

// Expects a value that isNumberLike accepts. Currency goes through its own conversion; the other
// types are read from the raw number.
double numberOf(const Variant& v) {
    if (v.type() == VarType::Currency) return v.toCurrency().toDouble();
    return v.rawNumber();
}

template <typename T>
int sign(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

}  // namespace

// Orders two values as -1, 0 or 1. Numbers win over text where possible: 10 against "9" gives 1,
// although as text "10" would sort before "9". Two texts are compared as text even when both look
// numeric.
int compareValues(const Variant& a, const Variant& b) {
    const bool an = isNumberLike(a), bn = isNumberLike(b);
    if (an && bn) return sign(numberOf(a), numberOf(b));
    if (an || bn) {
        const Variant& text = an ? b : a;
        // Tried before the date reading, so a date against a text such as "45000" is compared with
        // the number 45000.
        if (text.isString() && vb::isNumeric(text)) {
            const double t = vb::val(text.rawString());
            return an ? sign(numberOf(a), t) : sign(t, numberOf(b));
        }
        if (text.isString()) {
            // A date against a text that reads as a date compares as dates.
            DateValue d;
            if ((an ? a : b).isDate() && parseStoredDate(text.rawString(), &d))
                return an ? sign(numberOf(a), d.serial) : sign(d.serial, numberOf(b));
        }
    }
    // Reached by two texts, and by a number against a text that reads neither as a number nor, for
    // a date, as a date. Case is ignored.
    const QString sa = vb::strOrEmpty(a), sb = vb::strOrEmpty(b);
    const int c = sa.compare(sb, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The pattern has to cover the whole text, and case is ignored by folding both sides to upper
// case. An empty pattern matches only an empty text. For "ABCBD" against "A*BD", the first try
// after the star fails at C; the star is then stretched until BD lines up with the end.
bool likeMatch(const QString& text, const QString& pattern) {
    const QString t = text.toUpper(), p = pattern.toUpper();
    // Iterative match with back-tracking to the last run wildcard.
    int ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == '_' || p[pi] == t[ti])) {
            ++ti; ++pi;
        } else if (pi < p.size() && (p[pi] == '*' || p[pi] == '%')) {
            // Notes where the wildcard stands and lets it take no characters at first; the branch
            // below lengthens it when the rest fails to match.
            starP = pi++;
            starT = ti;
        } else if (starP >= 0) {
            // Gives the last wildcard one more character and retries the pattern after it. starT
            // grows on each retry, so the loop ends.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '%')) ++pi;
    // The text is used up here and trailing run wildcards are skipped, so any pattern left over
    // means characters that were not found.
    return pi == p.size();
}

// Never stands for an ordering test against NULL, such as QTY < NULL, which no row passes.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, IsNotNull, Never };

// One node of the filter tree. And and Or nodes have both children and no test of their own; a
// Test node has no children and uses field, op and value.
struct CriteriaNode {
    enum Kind { And, Or, Test } kind = Test;
    std::unique_ptr<CriteriaNode> left, right;
    int field = -1;
    Op op = Op::Eq;
    Variant value;

    // Leaves the row and the tree unchanged. The row must have a value at each field index the
    // tree names, since the index is not checked here.
    bool eval(const std::vector<Variant>& row) const {
        switch (kind) {
        case And: return left->eval(row) && right->eval(row);
        case Or: return left->eval(row) || right->eval(row);
        case Test: break;
        }
        const Variant& v = row[static_cast<size_t>(field)];
        const bool null = v.isNull() || v.isEmpty();
        switch (op) {
        // The null tests come before the early return below, which would otherwise make IS NULL
        // false for the very rows it looks for.
        case Op::IsNull: return null;
        case Op::IsNotNull: return !null;
        case Op::Never: return false;
        default: break;
        }
        // A null or empty value fails every remaining test, the negative ones too: neither QTY <>
        // 5 nor NAME NOT LIKE 'A*' passes a row whose field is null.
        if (null) return false;
        if (op == Op::Like || op == Op::NotLike) {
            // The pattern is held as text even when it was written as a number, because test()
            // stores the token's text for LIKE.
            const bool m = likeMatch(vb::str(v), value.rawString());
            return op == Op::Like ? m : !m;
        }
        const int c = compareValues(v, value);
        switch (op) {
        case Op::Eq: return c == 0;
        case Op::Ne: return c != 0;
        case Op::Lt: return c < 0;
        case Op::Gt: return c > 0;
        case Op::Le: return c <= 0;
        case Op::Ge: return c >= 0;
        default: return false;
        }
    }
};

namespace {

enum class Tok { End, LParen, RParen, Op, Ident, Str, Num, Date };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

// Works in two passes: the constructor fills m_toks, then parse() reads it from front to back. OR
// is handled outermost, then AND, then parentheses and single tests. It keeps references to the
// two callbacks, so they must outlive it.
class Parser {
public:
    Parser(const QString& text, const std::function<int(const QString&)>& fieldIndex,
           const std::function<int(int)>& fieldType)
        : m_text(text), m_fieldIndex(fieldIndex), m_fieldType(fieldType) {
        tokenize();
    }

    std::unique_ptr<CriteriaNode> parse() {
        auto root = orExpr();
        // Refuses leftovers: in "A=1 B=2" the tree is complete after 1, and B would otherwise be
        // ignored silently.
        if (peek().kind != Tok::End) bad(QStringLiteral("unexpected '%1'").arg(peek().text), m_text);
        return root;
    }

private:
    // The order of the checks matters only where first characters overlap, as with signs and dots.
    // An End token is always added last, and peek() and next() rely on it.
    void tokenize() {
        const QString& s = m_text;
        int i = 0;
        const int n = s.size();
        while (i < n) {
            const QChar c = s[i];
            if (c.isSpace()) { ++i; continue; }
            if (c == '(') { m_toks.push_back({Tok::LParen, "("}); ++i; continue; }
            if (c == ')') { m_toks.push_back({Tok::RParen, ")"}); ++i; continue; }
            if (c == '=' ) { m_toks.push_back({Tok::Op, "="}); ++i; continue; }
            if (c == '<' || c == '>' || c == '!') {
                QString op(c);
                // Takes the second character of <=, >=, <> and != when it is there. With "!="
                // rewritten to "<>" below, test() sees just six operator texts.
                if (i + 1 < n && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[++i];
                ++i;
                if (op == "!") bad(QStringLiteral("unknown operator '!'"), m_text);
                if (op == "!=") op = "<>";
                m_toks.push_back({Tok::Op, op});
                continue;
            }
            if (c == '\'' || c == '"') {
                QString out;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (s[i] == c) {
                        // A doubled quote stands for one: 'O''Brien' gives O'Brien. The other kind
                        // of quote is an ordinary character inside.
                        if (i + 1 < n && s[i + 1] == c) { out += c; i += 2; continue; }
                        ++i;
                        closed = true;
                        break;
                    }
                    out += s[i++];
                }
                if (!closed) bad(QStringLiteral("unclosed quote"), m_text);
                m_toks.push_back({Tok::Str, out});
                continue;
            }
            if (c == '#') {
                const int end = s.indexOf('#', i + 1);
                if (end < 0) bad(QStringLiteral("unclosed date"), m_text);
                m_toks.push_back({Tok::Date, s.mid(i + 1, end - i - 1).trimmed()});
                i = end + 1;
                continue;
            }
            if (c == '[') {
                const int end = s.indexOf(']', i + 1);
                if (end < 0) bad(QStringLiteral("unclosed '['"), m_text);
                // Everything up to the closing bracket is taken as it stands, so a field name may
                // hold spaces or signs.
                m_toks.push_back({Tok::Ident, s.mid(i + 1, end - i - 1)});
                i = end + 1;
                continue;
            }
            // There is no arithmetic, so a sign is accepted only as the start of a number: QTY>-1
            // gives the operator > and the number -1.
            const bool signedNumber = (c == '-' || c == '+') && i + 1 < n &&
                                      (s[i + 1].isDigit() || s[i + 1] == '.');
            if (c.isDigit() || signedNumber || (c == '.' && i + 1 < n && s[i + 1].isDigit())) {
                int j = i + 1;
                while (j < n && (s[j].isDigit() || s[j] == '.')) ++j;
                if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                    int k = j + 1;
                    if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                    // The exponent is taken only when a digit follows. "12e" gives the number 12
                    // and then the word e.
                    if (k < n && s[k].isDigit()) {
                        j = k;
                        while (j < n && s[j].isDigit()) ++j;
                    }
                }
                m_toks.push_back({Tok::Num, s.mid(i, j - i)});
                i = j;
                continue;
            }
            if (c.isLetter() || c == '_') {
                int j = i + 1;
                while (j < n && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '$')) ++j;
                // A qualified name "T.COL" names the column.
                while (j + 1 < n && s[j] == '.' && (s[j + 1].isLetter() || s[j + 1] == '_')) {
                    j += 2;
                    while (j < n && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '$')) ++j;
                }
                m_toks.push_back({Tok::Ident, s.mid(i, j - i)});
                i = j;
                continue;
            }
            bad(QStringLiteral("unexpected character '%1'").arg(c), m_text);
        }
        m_toks.push_back({Tok::End, QString()});
    }

    const Token& peek() const { return m_toks[m_pos]; }
    // Stays on the End token instead of moving past it, so reading on after the text has ended
    // gives End again and the caller's own check reports the error.
    Token next() { return m_toks[m_pos < m_toks.size() - 1 ? m_pos++ : m_pos]; }
    // Keywords are recognised among Ident tokens only, so a quoted 'NULL' remains ordinary text.
    bool isWord(const Token& t, const char* w) const {
        return t.kind == Tok::Ident && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    static std::unique_ptr<CriteriaNode> join(CriteriaNode::Kind k, std::unique_ptr<CriteriaNode> l,
                                              std::unique_ptr<CriteriaNode> r) {
        auto n = std::make_unique<CriteriaNode>();
        n->kind = k;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    std::unique_ptr<CriteriaNode> orExpr() {
        auto l = andExpr();
        while (isWord(peek(), "OR")) {
            next();
            l = join(CriteriaNode::Or, std::move(l), andExpr());
        }
        return l;
    }

    // Takes whole AND chains before orExpr sees an OR, so A=1 OR B=2 AND C=3 means A=1 OR (B=2 AND
    // C=3).
    std::unique_ptr<CriteriaNode> andExpr() {
        auto l = primary();
        while (isWord(peek(), "AND")) {
            next();
            l = join(CriteriaNode::And, std::move(l), primary());
        }
        return l;
    }

    std::unique_ptr<CriteriaNode> primary() {
        if (peek().kind == Tok::LParen) {
            next();
            // Starts again from the loosest operator, which lets parentheses hold any expression
            // and nest.
            auto e = orExpr();
            if (peek().kind != Tok::RParen) bad(QStringLiteral("missing ')'"), m_text);
            next();
            return e;
        }
        return test();
    }

    std::unique_ptr<CriteriaNode> test() {
        const Token name = next();
        if (name.kind != Tok::Ident) bad(QStringLiteral("a field name is expected"), m_text);
        QString fieldName = name.text;
        int field = m_fieldIndex(fieldName);
        // The full name is tried first; only if that fails is T.COL looked up as COL.
        if (field < 0 && fieldName.contains('.')) field = m_fieldIndex(fieldName.section('.', -1));
        if (field < 0)
            throw VbError(err::ItemNotFound,
                          QStringLiteral("Item cannot be found in the collection corresponding to "
                                         "the requested name or ordinal. (%1)")
                              .arg(fieldName));
        auto node = std::make_unique<CriteriaNode>();
        node->field = field;

        const Token t = next();
        if (isWord(t, "IS")) {
            bool negate = false;
            if (isWord(peek(), "NOT")) { next(); negate = true; }
            if (!isWord(next(), "NULL")) bad(QStringLiteral("NULL expected after IS"), m_text);
            node->op = negate ? Op::IsNotNull : Op::IsNull;
            return node;
        }
        if (isWord(t, "LIKE") || isWord(t, "NOT")) {
            // Reading LIKE here leaves t on the word NOT, which is how the next line tells the two
            // operators apart.
            if (isWord(t, "NOT") && !isWord(next(), "LIKE"))
                bad(QStringLiteral("LIKE expected after NOT"), m_text);
            node->op = isWord(t, "LIKE") ? Op::Like : Op::NotLike;
            const Token v = next();
            if (v.kind != Tok::Str && v.kind != Tok::Num)
                bad(QStringLiteral("a quoted pattern is expected after LIKE"), m_text);
            node->value = Variant(v.text);
            return node;
        }
        if (t.kind != Tok::Op) bad(QStringLiteral("an operator is expected after %1").arg(fieldName), m_text);
        static const struct { const char* text; Op op; } ops[] = {
            {"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}};
        for (const auto& o : ops)
            if (t.text == QLatin1String(o.text)) node->op = o.op;

        const Token v = next();
        if (isWord(v, "NULL")) {
            // Equality with NULL is treated as a null test: F = NULL acts as F IS NULL, and F <>
            // NULL as F IS NOT NULL.
            node->op = node->op == Op::Eq ? Op::IsNull : node->op == Op::Ne ? Op::IsNotNull : Op::Never;
            return node;
        }
        node->value = literal(v, m_fieldType(field));
        return node;
    }

    // The literal in the form the field's values take, so that comparisons are
    // made as the field's type would make them.
    Variant literal(const Token& v, int type) {
        const QString kind = typeKind(type);
        Variant value;
        switch (v.kind) {
        case Tok::Str: value = Variant(v.text); break;
        case Tok::Num: {
            bool ok = false;
            const double d = v.text.toDouble(&ok);
            if (!ok) bad(QStringLiteral("bad number '%1'").arg(v.text), m_text);
            // Whole numbers within the range of int become int: 1e3 is stored as 1000, while 2.5
            // and 3000000000 stay Double. The bound is checked before the cast, which is undefined
            // for values that do not fit.
            value = (std::floor(d) == d && std::fabs(d) < 2147483648.0) ? Variant(static_cast<int>(d))
                                                                         : Variant(d);
            break;
        }
        case Tok::Date: {
            DateValue dv;
            if (!parseStoredDate(v.text, &dv)) bad(QStringLiteral("bad date #%1#").arg(v.text), m_text);
            value = Variant(dv);
            break;
        }
        case Tok::Ident:
            if (isWord(v, "TRUE")) { value = Variant(true); break; }
            if (isWord(v, "FALSE")) { value = Variant(false); break; }
            [[fallthrough]];
        default:
            bad(QStringLiteral("a value is expected"), m_text);
        }
        // A text field gets a text literal, so CODE < 9 compares text with text and "10" comes
        // before "9".
        if (kind == "STRING") return value.isString() ? value : Variant(vb::str(value));
        if (kind == "DATE" && value.isString()) {
            DateValue dv;
            if (!parseStoredDate(value.rawString(), &dv))
                bad(QStringLiteral("'%1' is no date").arg(value.rawString()), m_text);
            return Variant(dv);
        }
        // Quoted numbers are accepted for number and Boolean fields. A text that is no number is
        // refused now rather than compared as text row by row.
        if ((kind == "NUMBER" || type == adType::Boolean) && value.isString()) {
            const QString t = value.rawString().trimmed();
            if (type == adType::Boolean && t.compare("true", Qt::CaseInsensitive) == 0) return Variant(true);
            if (type == adType::Boolean && t.compare("false", Qt::CaseInsensitive) == 0) return Variant(false);
            if (!vb::isNumeric(value)) bad(QStringLiteral("'%1' is no number").arg(t), m_text);
            return Variant(vb::val(t));
        }
        return value;
    }

    QString m_text;
    const std::function<int(const QString&)>& m_fieldIndex;
    const std::function<int(int)>& m_fieldType;
    std::vector<Token> m_toks;
    size_t m_pos = 0;
};

}  // namespace

// Defined after CriteriaNode, whose full definition is needed to destroy the tree.
Criteria::~Criteria() = default;

std::shared_ptr<const Criteria> Criteria::parse(const QString& text,
                                                const std::function<int(const QString&)>& fieldIndex,
                                                const std::function<int(int)>& fieldType) {
    Parser p(text, fieldIndex, fieldType);
    std::shared_ptr<Criteria> c(new Criteria());
    c->m_root = p.parse();
    return c;
}

// A filter without a tree passes every row. An empty text does not lead here: parse refuses it for
// want of a field name.
bool Criteria::matches(const std::vector<Variant>& row) const {
    return m_root ? m_root->eval(row) : true;
}

}  // namespace pd::db::detail
