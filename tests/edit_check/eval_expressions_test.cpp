// The calculator language: literals, operators and their ranks, signs, Boolean
// words, comments, statements and the faults of reading and evaluating.

#include "eval_test_support.h"

using namespace pd;
using evaltest::date;
using evaltest::i16;
using evaltest::Row;
using evaltest::text;

TEST(EvalExpressions, OperatorsRanksAndLiterals)
{
    const Row rows[] = {
        // Empty text.
        {"", Variant()},
        {"     ", Variant()},
        // Numbers are doubles; both "." and "," are decimal points.
        {"42", Variant(42.0)},
        {"1,5 + 1", Variant(2.5)},
        {"1,000", Variant(1.0)},
        {".5", Variant(0.5)},
        // Ranks: highest first, equal ranks from the left.
        {"1 + 2 * 3", Variant(7.0)},
        {"2 ^ 3 ^ 2", Variant(64.0)},
        {"8 / 2 * 2", Variant(8.0)},
        {"8 * 2 / 4", Variant(4.0)},
        {"1 - 2 + 3", Variant(2.0)},
        {"10 - 4 - 3", Variant(3.0)},
        {"1 + 2 - 3 * 4", Variant(-9.0)},
        {"2 * 3 ^ 2", Variant(18.0)},
        {"7 MOD 3 + 1", Variant(2.0)},
        {"7 \\ 2", Variant(7 / 2)},
        {"2 + 3 & 4", text("54")},
        {"1 + 2 = 3", Variant(true)},
        {"1 = 1 OR 1 = 2 AND 1 = 2", Variant(true)},
        {"(1 + 2) * 3", Variant(9.0)},
        {"-(2 + 3) * 2", Variant(-10.0)},
        // Integer division and MOD round their operands half to even.
        {"5.5 \\ 2", Variant(3)},
        {"2.5 MOD 2", Variant(0)},
        {"5 MOD -3", Variant(2)},
        {"-5 MOD 3", Variant(-2)},
        // Signs.
        {"2 * -3", Variant(-6.0)},
        {"3--2", Variant(5.0)},
        {"3 - -2", Variant(5.0)},
        {"-5 + 1", Variant(-4.0)},
        {"1+-2", Variant(-1.0)},
        {"1 -", Variant(1.0)},
        // Texts.
        {"\"abc\" + \"def\"", text("abcdef")},
        {"\"2\" + 3", Variant(5.0)},
        {"1 & 2.5", text("12.5")},
        {"\"a\" & #7/1/2002#", text("a7/1/2002")},
        {"\"x;y\" & \"'\"", text("x;y'")},
        // A doubled quote inside a literal is one quote; brackets inside a
        // literal do not end a bracket group or a function argument.
        {"\"say \"\"hi\"\"\"", text("say \"hi\"")},
        {"\"\"\"\" & \"x\"", text("\"x")},
        {"(\"a)\" & \"(b\") & \"c\"", text("a)(bc")},
        {"LEN(\"a,(b\")", Variant(4.0)},
        {"INSTR(\"x(y\", \"(\")", Variant(2.0)},
        // Comparisons: texts by character code, a number below any text.
        {"\"a\" < \"b\"", Variant(true)},
        {"\"a\" = \"A\"", Variant(false)},
        {"1 < \"a\"", Variant(true)},
        {"1 = \"1\"", Variant(false)},
        {"\"1\" > 5", Variant(true)},
        {"2 <> 3", Variant(true)},
        {"2 <= 2", Variant(true)},
        {"3 >= 4", Variant(false)},
        {"(IIF(0, 1)) = 0", Variant(true)},
        {"(IIF(0, 1)) = \"\"", Variant(true)},
        // Dates.
        {"#7/1/2002# > #6/30/2002#", Variant(true)},
        {"#7/1/2002# - #6/30/2002#", Variant(1.0)},
        {"#6/30/2002# + 1", date(2002, 7, 1)},
        {"#7/1/2002# - 1", date(2002, 6, 30)},
        // Boolean words and NOT.
        {"5 AND 3", Variant(1)},
        {"5 OR 2", Variant(7)},
        {"5 XOR 1", Variant(4)},
        {"3 EQV 5", Variant(-7)},
        {"0 IMP 0", Variant(-1)},
        {"1 = 1 AND 2 = 2", Variant(true)},
        {"1 = 1 XOR 1 = 2", Variant(true)},
        {"1 = 1 EQV 1 = 2", Variant(false)},
        {"1 = 2 IMP 1 = 2", Variant(true)},
        {"NOT 1 = 2 AND 3 = 3", Variant(true)},
        {"NOT 0", Variant(-1)},
        {"1 = 1 AND NOT 2 = 3", Variant(true)},
        // Constants: TRUE and FALSE are numbers (-1 and 0).
        {"TRUE", Variant(-1.0)},
        {"-TRUE", Variant(1.0)},
        {"FALSE = 0", Variant(true)},
        // Comments.
        {"1 + 1 ' the sum", Variant(2.0)},
    };
    clsEval ev;
    for (const Row& r : rows) evaltest::check(ev, r);
}

TEST(EvalExpressions, FaultsOfReadingAndValues)
{
    const Row rows[] = {
        {"2*-3", Variant(), "*- NOT Expected!!"},
        {"2-+3", Variant(), "+ NOT Expected!!"},
        {"3--", Variant(), "-- NOT Expected!!"},
        {"1 +", Variant(), "+   Not Expected"},
        {"TRUE + 1", Variant(), "+   Not Expected"},
        {"DATE - 1", Variant(), "1   Not Expected"},
        {"NOW()", Variant(), "(   Not Expected"},
        {"\t1", Variant(), "\t   Not Expected"},
        {"(1 + 2", Variant(), "Different Number of Brackets"},
        {"INT 5", Variant(), "Brackets Expected"},
        {"INT", Variant(), "Error in Expression"},
        {"AND 1", Variant(), "No comparison Operand expected\nAND"},
        {"= 1", Variant(), "=   NOT Expected!!"},
        {"1 == 1", Variant(), "No Function Or MemVar Expected\n=="},
        {"1e5", Variant(), "No Function Or MemVar Expected\nE5"},
        {"Y + 1", Variant(), "Function Or Memvar NOT declared\n( Y )"},
        {"FOO(1)", Variant(), "Function Or Memvar NOT declared\n( FOO )"},
        {"\"abc", Variant(), "String Not Completed!\n( \" ) "},
        {"#7/1/2002", Variant(), "String Not Completed!\n( # ) "},
        {"' only a comment", Variant(), "Error in Expression"},
        {"1 +;", Variant(), "Error in Expression"},
        {"+= 5", Variant(), "Operand expected before +="},
        // Value faults carry the runtime's description.
        {"1.2.3", Variant(), "Type mismatch"},
        {"\"abc\" * 2", Variant(), "Type mismatch"},
        {"#13/45/2002#", Variant(), "Type mismatch"},
        {"1 / 0", Variant(), "Division by zero"},
        {"5 \\ 0", Variant(), "Division by zero"},
        {"5 MOD 0", Variant(), "Division by zero"},
        {"NOT \"abc\"", Variant(), "Type mismatch"},
        {"10 ^ 400", Variant(), "Overflow"},
        // A nested part failed: the value is kept, the call is marked failed.
        {"1 + (2 +)", Variant(1.0), "Error In Expression"},
        {"1 / 0; 5", Variant(5.0), "Error In Expression"},
        {"INT(1, 2)", Variant(0.0), "Error In Expression"},
        {"NOT (1 +)", i16(-1), "Error In Expression"},
    };
    clsEval ev;
    for (const Row& r : rows) evaltest::check(ev, r);

    // The flag describes the last call only.
    ev.EvalExpr("1 / 0");
    ASSERT_TRUE(ev.Error());
    EXPECT_TRUE(ev.EvalExpr("2").sameAs(Variant(2.0)));
    EXPECT_FALSE(ev.Error());
    EXPECT_TRUE(ev.ErrDescription().isEmpty());
}

TEST(EvalExpressions, TextLengthLimit)
{
    clsEval ev;
    const QString fits = QStringLiteral("1") + QString(32763, u' ') + QStringLiteral("+ 1");
    ASSERT_EQ(fits.size(), 32767);
    EXPECT_TRUE(ev.EvalExpr(fits).sameAs(Variant(2.0)));
    EXPECT_FALSE(ev.Error());

    const QString tooLong = fits + QStringLiteral("1");
    EXPECT_TRUE(ev.EvalExpr(tooLong).isEmpty());
    EXPECT_TRUE(ev.Error());
    EXPECT_EQ(ev.ErrDescription(), QStringLiteral("Overflow"));
}

TEST(EvalExpressions, ReturnBooleanSwitch)
{
    const Row rows[] = {
        {"2 > 1", Variant(true)},
        {"1 AND 3", Variant(true)},
        {"0 OR 0", Variant(false)},
        {"NOT 5", Variant(true)},
        {"5", Variant(5.0)},
        {"7 MOD 2", Variant(1)},
        {"X := 2 > 1; 7", Variant(true)},   // the mark holds for every statement
    };
    clsEval ev;
    ev.ReturnBoolean(true);
    for (const Row& r : rows) evaltest::check(ev, r);
    ev.ReturnBoolean(false);
    evaltest::check(ev, {"1 AND 3", Variant(1)});
}

TEST(EvalExpressions, DeepNestingFailsInsteadOfCrashing)
{
    clsEval ev;
    auto nested = [](int levels) { return QString(levels, u'(') + QStringLiteral("1") + QString(levels, u')'); };
    EXPECT_TRUE(ev.EvalExpr(nested(150)).sameAs(Variant(1.0)));
    EXPECT_FALSE(ev.Error());

    ev.EvalExpr(nested(16000));
    EXPECT_TRUE(ev.Error());
    EXPECT_EQ(ev.ErrDescription(), QStringLiteral("Error In Expression"));
}

TEST(EvalExpressions, NestedCallsOverLongTextsAreReadInOnePass)
{
    // 150 nested INSTR calls over a text of 31,000 characters, half of them
    // commas: every level cuts its arguments once, so this is quick.
    const int levels = 150;
    QString commas;
    for (int i = 0; i < (32700 - 11 * levels) / 2; ++i) commas += QStringLiteral("a,");
    QString formula = QStringLiteral("\"") + commas + QStringLiteral("b\"");
    for (int i = 0; i < levels; ++i) formula = QStringLiteral("INSTR(") + formula + QStringLiteral(",\"1\")");
    // The innermost call finds "b" at its place (31051); the next finds "1" in
    // that number (2), every further one finds no "1" (0).
    formula.replace(QStringLiteral("b\"),\"1\")"), QStringLiteral("b\"),\"b\")"));
    ASSERT_LE(formula.size(), 32767);
    clsEval ev;
    const Variant v = ev.EvalExpr(formula);
    EXPECT_FALSE(ev.Error()) << ev.ErrDescription().toStdString();
    EXPECT_TRUE(v.sameAs(Variant(0.0))) << evaltest::show(v);
}

TEST(EvalExpressions, ProducedTextsHaveACap)
{
    const Row rows[] = {
        {"STRING(2147483647, 65)", Variant(), "Out of string space"},
        {"LEN(STRING(1048576, 65))", Variant(1048576.0)},
        {"LEN(STRING(1048577, 65))", Variant(0.0), "Error In Expression"},   // the inner part failed
        {"A := STRING(600000, 65); B := A & A; 1", Variant(1.0), "Error In Expression"},
        {"A := STRING(600000, 65); B := A + A; 1", Variant(1.0), "Error In Expression"},
        {"LEN(STRING(500000, 65) & STRING(500000, 66))", Variant(1000000.0)},
    };
    clsEval ev;
    for (const Row& r : rows) evaltest::check(ev, r);
}

TEST(EvalExpressions, LongFlatChainsKeepTheirOrder)
{
    // n terms joined by the operator, each term the given text.
    auto chain = [](int n, const QString& term, const QString& op) {
        QStringList terms;
        for (int i = 0; i < n; ++i) terms << term;
        return terms.join(op);
    };
    struct Case {
        const char* name;
        QString formula;
        Variant expected;
    } cases[] = {
        {"16,000 ones added", chain(16000, "1", "+"), Variant(16000.0)},
        {"plus and minus from the left", chain(5000, "3-1", "+"), Variant(10000.0)},
        {"products inside a sum", chain(4000, "2*3", "+"), Variant(24000.0)},
        {"powers before products before sums", chain(3000, "2^2*1-3", "+"), Variant(3000.0)},
        {"texts joined in order", chain(2000, "\"ab\"", "&"), Variant(QString("ab").repeated(2000))},
        {"an assignment over a long sum", "S := " + chain(6000, "1", "+") + "; S", Variant(6000.0)},
    };
    clsEval ev;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.formula.size(), 32767);
        const Variant v = ev.EvalExpr(c.formula);
        EXPECT_FALSE(ev.Error()) << ev.ErrDescription().toStdString();
        EXPECT_TRUE(v.sameAs(c.expected)) << evaltest::show(v);
    }
}

TEST(EvalExpressions, EveryOperatorOfAHigherRankGoesFirstWhereverItStands)
{
    // The product is taken before the sum is begun: A is read by the product
    // (still 1) before A++ steps it, so the sum is 1 + 2 * 1.
    const Row rows[] = {
        {"A := 1; B := 2; A++ + B * A", Variant(3.0)},
        {"A", Variant(2.0)},
        {"C := 5; C-- - 2 * C - 1 * C", Variant(-10.0)},
        {"C", Variant(4.0)},
        // An assignment is chosen over an operator of lower rank before it.
        {"D := 1; 2 & D += 3", text("24")},
        {"D", Variant(4.0)},
    };
    clsEval ev;
    for (const Row& r : rows) evaltest::check(ev, r);
}
