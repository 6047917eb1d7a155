// The 30 functions, the cutting of argument texts and the list and text utilities.

#include "eval_test_support.h"

#include <QDir>

using namespace pd;
using evaltest::date;
using evaltest::Row;
using evaltest::text;

// Each row is checked by kind as well as value, so Variant(2.0) would not accept an integer 2. A
// row with an error text must fail with exactly that text, and its value is compared too: INT(1,
// 2) has to give 0.0 and record the fault.
TEST(EvalFunctions, ResultsAndArguments)
{
    // Pairs of rows mark the borders between similar functions. INT goes down and FIX towards
    // zero, so -2.5 gives -3 and -2. CDATE takes 7/1/2002 as a date without quotes and rejects the
    // quoted form. MYROUND(2,5, 0) is cut into 2, 5 and 0, so 2 is rounded to 5 places and stays
    // 2.
    const Row rows[] = {
        // A numeric function result is taken as a double.
        {"INT(2.7)", Variant(2.0)},
        {"INT(-2.5)", Variant(-3.0)},
        {"-INT(2.5)", Variant(-2.0)},
        {"FIX(-2.5)", Variant(-2.0)},
        {"ABS(-2.5)", Variant(2.5)},
        {"SGN(-4)", Variant(-1.0)},
        {"SGN(0)", Variant(0.0)},
        {"SQR(16)", Variant(4.0)},
        {"EXP(0)", Variant(1.0)},
        {"LOG(1)", Variant(0.0)},
        {"ATN(0) + SIN(0) + TAN(0)", Variant(0.0)},
        {"COS(0)", Variant(1.0)},
        {"CHR(65)", text("A")},
        {"ASC(\"Abc\")", Variant(65.0)},
        {"VAL(\"12abc\")", Variant(12.0)},
        {"VAL(\" 1 2.5x\")", Variant(12.5)},
        {"VAL(\"x\")", Variant(0.0)},
        {"LEN(12.5)", Variant(4.0)},
        {"LEN(\"a,b\")", Variant(3.0)},
        {"STR(12.5)", text(" 12.5")},
        {"STR(-3)", text("-3")},
        {"CSTR(12.5)", text("12.5")},
        {"CSTR(1 = 1)", text("True")},
        {"CDATE(7/1/2002)", date(2002, 7, 1)},
        {"CDATE(7/1/2002) + 1", date(2002, 7, 2)},
        // Several arguments: commas inside quotes or brackets stay in the argument.
        {"FORMAT(1234.5, \"#,##0.00\")", text("1,234.50")},
        {"FORMAT(0.5)", text("0.5")},
        {"FORMAT(#7/1/2002#, \"mm/dd/yyyy\")", text("07/01/2002")},
        {"INSTR(\"abcabc\", \"c\")", Variant(3.0)},
        {"INSTR(\"abc\", \"z\")", Variant(0.0)},
        {"INSTR(\"abc\", \"C\")", Variant(0.0)},
        {"STRING(3, \"xy\")", text("xxx")},
        {"STRING(2, 65)", text("AA")},
        {"COUNTCHR(\"a,b,,c\", \",\")", Variant(3.0)},
        {"COUNTCHR(\"aaaa\", \"aa\")", Variant(2.0)},
        {"IIF(1 > 2, 1/0, 5)", Variant(5.0)},
        {"IIF(2 > 1, \"y\", \"n\")", text("y")},
        {"IIF(0, 1)", Variant()},
        {"IIF(MAX(1, 2), 3, 4)", Variant(4.0), "Error In Expression"},   // the inner fault is not kept
        // RUP: a fraction rounds up.
        {"RUP(2.1)", Variant(3.0)},
        {"RUP(2)", Variant(2.0)},
        {"RUP(-2.5)", Variant(-2.0)},
        // MYROUND: halves of positive numbers go up; the printing engine's form.
        {"MYROUND(2.345, 2)", Variant(2.35)},
        {"MYROUND(2.5, 0)", Variant(3.0)},
        {"MYROUND(3.5, 0)", Variant(4.0)},
        {"MYROUND(1.005, 2)", Variant(1.01)},
        {"MYROUND(-2.5, 0)", Variant(-2.0)},
        {" myround( 2.345, 1)", Variant(2.3)},
        {"MyRound(10 / 3,2)", Variant(3.33)},
        {"MYROUND(2,5, 0)", Variant(2.0)},   // a decimal comma cuts the arguments
        // Faults of functions and arguments.
        {"MYROUND(5)", Variant(), "MYROUND Argument ( 1 ) not given"},
        {"MYROUND()", Variant(), "MYROUND Argument ( 1 ) not given"},
        {"INSTR(\"abc\")", Variant(), "INSTR Argument ( 1 ) not given"},
        {"INSTR(\"a\"b\")", Variant(), "INSTR error  ( \" ) in Argument ( 0 )"},
        {"CURDIRX", Variant(), "Function CURDIRX  Is NOT Supported!"},
        {"SQR(-1)", Variant(), "Invalid procedure call or argument"},
        {"LOG(0)", Variant(), "Invalid procedure call or argument"},
        {"CHR(256)", Variant(), "Invalid procedure call or argument"},
        {"ASC(\"\")", Variant(), "Invalid procedure call or argument"},
        {"CDATE(\"7/1/2002\")", Variant(), "Type mismatch"},
        {"INT(\"abc\")", Variant(), "Type mismatch"},
        {"INT(1, 2)", Variant(0.0), "Error In Expression"},
        {"SQR(1 +) + 1", Variant(1.0), "Error In Expression"},
    };
    // The rows share one evaluator, so a good row placed after a faulty one also proves that the
    // earlier fault was cleared. No row assigns a variable, so none depends on a value left by
    // another.
    clsEval ev;
    for (const Row& r : rows) evaltest::check(ev, r);
}

// These results change from run to run, so most checks are on kind, bounds and relations between
// calls instead of fixed values.
TEST(EvalFunctions, ClockFolderAndRandomNumbers)
{
    clsEval ev;
    const Variant today = ev.EvalExpr("DATE");
    ASSERT_TRUE(today.isDate());
    EXPECT_EQ(today.toDate().date(), QDate::currentDate());
    EXPECT_FALSE(today.toDate().hasTime());
    // NOW is read after DATE. Its number holds the same day count plus the time as a fraction, so
    // it cannot be the smaller one.
    const Variant now = ev.EvalExpr("NOW");
    ASSERT_TRUE(now.isDate());
    EXPECT_GE(now.rawNumber(), today.rawNumber());
    const Variant time = ev.EvalExpr("TIME");
    ASSERT_TRUE(time.isDate());
    // A time alone is a fraction of a day with no day part: 18:00 is 0.75.
    EXPECT_LT(time.rawNumber(), 1.0);
    // Qt reports the path with forward slashes, so the expected text is converted to the
    // platform's separators first.
    EXPECT_TRUE(ev.EvalExpr("CURDIR").sameAs(Variant(QDir::toNativeSeparators(QDir::currentPath()))));

    // The draw is kept because RND(0) below must repeat it; another draw between the two calls
    // would break that comparison.
    const Variant r1 = ev.EvalExpr("RND(1)");
    ASSERT_TRUE(r1.isNumeric());
    EXPECT_GE(r1.rawNumber(), 0.0);
    EXPECT_LT(r1.rawNumber(), 1.0);
    EXPECT_TRUE(ev.EvalExpr("RND(0)").sameAs(r1));               // the number last drawn
    EXPECT_TRUE(ev.EvalExpr("RND(-3) = RND(-3)").sameAs(Variant(true)));   // same seed, same number
}

// The utilities are called on the class without an evaluator. The length and start arguments are
// variables because the calls write the value they settled on back into them.
TEST(EvalFunctions, ListAndTextUtilities)
{
    // FixSize
    std::int32_t len = -1;
    // A negative length is taken off the text's own length: 3 - 1 leaves 2 characters, and 2 is
    // written back.
    EXPECT_EQ(clsEval::FixSize("abc", len, ""), QStringLiteral("ab"));
    EXPECT_EQ(len, 2);
    len = 4;
    EXPECT_EQ(clsEval::FixSize("ab", len, "*"), QStringLiteral("ab**"));
    len = -5;
    // Here 3 - 5 is below zero, so nothing is left of the text.
    EXPECT_EQ(clsEval::FixSize("abc", len, "*"), QString());

    // Token
    std::int16_t start = 0;
    // The index counts from 0 and positions count from 1. A start of 0 reads from the beginning;
    // FIX fills places 5 to 7 and its delimiter place 8, so start moves on to 9.
    EXPECT_EQ(clsEval::Token("INT^FIX^ABS", 1, "^", start), QStringLiteral("FIX"));
    EXPECT_EQ(start, 9);
    // Index 0 now means the first token from place 9, which is ABS. With no delimiter after it,
    // start ends one past the 11 characters.
    EXPECT_EQ(clsEval::Token("INT^FIX^ABS", 0, "^", start), QStringLiteral("ABS"));
    EXPECT_EQ(start, 12);
    start = 1;
    EXPECT_EQ(clsEval::Token("a::b::c", 2, "::", start), QStringLiteral("c"));
    EXPECT_EQ(start, 8);
    start = 1;
    // An index beyond the last token gives an empty text.
    EXPECT_EQ(clsEval::Token("a^b", 5, "^", start), QString());

    // CountChr: non-overlapping, from the start position.
    std::int32_t from = 0;
    // Matches are taken at places 1 and 3, and the fifth letter is left over. The start of 0 is
    // corrected to 1 in the caller's variable.
    EXPECT_EQ(clsEval::CountChr("aaaaa", "aa", from), 2);
    EXPECT_EQ(from, 1);
    from = 3;
    // Counting from place 3 passes over the comma at place 2 and finds those at 4 and 5.
    EXPECT_EQ(clsEval::CountChr("a,b,,c", ",", from), 2);

    // aAdd, aDel, aFind, tUbound, InLine
    QVector<Variant> a;
    EXPECT_EQ(clsEval::tUbound(a), -1);
    clsEval::aAdd(a, 1);
    clsEval::aAdd(a, "two");
    // Without a value an element is still appended, so the list reaches upper bound 3 after four
    // calls.
    clsEval::aAdd(a);
    clsEval::aAdd(a, 4.0);
    EXPECT_EQ(clsEval::tUbound(a), 3);
    EXPECT_EQ(clsEval::aFind(a, "two"), 1);
    EXPECT_EQ(clsEval::aFind(a, 4.0), 3);
    EXPECT_EQ(clsEval::aFind(a, "TWO"), -1);
    // The arguments are the first index and the number of elements: indexes 1 and 2 go, and 4.0
    // moves down to index 1.
    clsEval::aDel(a, 1, 2);
    ASSERT_EQ(a.size(), 2);
    EXPECT_TRUE(a[0].sameAs(Variant(1)));
    EXPECT_TRUE(a[1].sameAs(Variant(4.0)));
    clsEval::aDel(a, 0, 2);   // would leave nothing: the length stays
    EXPECT_EQ(a.size(), 2);
    clsEval::aDel(a, -1, 1);  // outside the list: nothing happens
    EXPECT_EQ(a.size(), 2);

    Variant target;
    // The value is both stored in the target and returned, so both sides are checked.
    EXPECT_TRUE(clsEval::InLine(target, "v").sameAs(Variant("v")));
    EXPECT_TRUE(target.sameAs(Variant("v")));
}
