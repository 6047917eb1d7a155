// Memory variables: assignments, increments, statements, trailing values and
// the members that read and write the variables.

#include "eval_test_support.h"

using namespace pd;
using evaltest::i16;
using evaltest::Row;
using evaltest::text;

namespace {

Variant valueOf(const clsEval& ev, const QString& name)
{
    const EvalTable t = ev.VarNamesAndValues();
    for (const auto& row : t)
        if (row[0].isString() && row[0].rawString() == name) return row[1];
    return Variant::null();   // no such variable
}

}  // namespace

TEST(EvalMemVars, AssignmentsIncrementsAndStatements)
{
    // Each row runs on the same object, in order: variables live from call to call.
    const Row rows[] = {
        {"X := 4", Variant(4.0)},
        {"-X + 1", Variant(-3.0)},
        {"X++ + X", Variant(8.0)},   // the right operand is read before the left one steps
        {"X", Variant(5.0)},
        {"++X", Variant(6.0)},
        {"X--", Variant(6.0)},
        {"X", Variant(5.0)},
        {"x := 3; X", Variant(3.0)},   // names ignore case
        {"X := 5; X * 2", Variant(10.0)},
        {"X", Variant(5.0)},
        {"X := 1 = 1", Variant(true)},   // := binds tighter than =
        {"X", Variant(1.0)},
        {"Z += 2", Variant(2.0)},        // a new variable counts as zero
        {"T &= \"x\"", text("x")},
        {"Q := 10; Q -= 3; Q *= 2; Q /= 7; Q ^= 3; Q \\= 3", Variant(2)},
        {"S := \"ab\"; S &= \"cd\"; S", text("abcd")},
        {"A := 0; A : 7", Variant(7.0)},   // a lone ":" assigns
        {"A", Variant(7.0)},
        {"(W := 3) + W", Variant(6.0)},  // an assignment in brackets is seen outside
        {"V := 2; V := V * 10; V + 1", Variant(21.0)},
        {"K := 1;", Variant(), "Error in Expression"},
        {"K", Variant(1.0)},
        {";5", Variant(5.0)},
        {"N := IIF(0, 1)", Variant()},
        {"N", Variant(), "Function Or Memvar NOT declared\n( N )"},   // holds nothing
        {"N += 4", Variant(4.0)},
        {"Y + 1", Variant(), "Function Or Memvar NOT declared\n( Y )"},
        {"B := 1; 1 / 0; B := 2", Variant(2.0), "Error In Expression"},
        {"B", Variant(2.0)},
    };
    clsEval ev;
    for (const Row& r : rows) evaltest::check(ev, r);

    const QStringList expectedNames = {"X", "Z", "T", "Q", "S", "A", "W", "V", "K", "N", "B"};
    EXPECT_EQ(ev.VarNames(), expectedNames);
    EXPECT_TRUE(valueOf(ev, "Q").sameAs(Variant(2)));

    // A statement that fails keeps the assignments made before the fault.
    ev.EvalExpr("C := 9; C / 0");
    EXPECT_TRUE(ev.Error());
    EXPECT_EQ(ev.ErrDescription(), QStringLiteral("Division by zero"));
    EXPECT_TRUE(valueOf(ev, "C").sameAs(Variant(9.0)));

    ev.ClearMemVars();
    evaltest::check(ev, {"X", Variant(), "Function Or Memvar NOT declared\n( X )"});
}

TEST(EvalMemVars, TrailingValues)
{
    clsEval ev;
    // The rule engine's call: the list at index 0 is never read.
    const Variant v = ev.EvalExpr("NAME & NUM", {EvalList{"Q", 1.1}, "NAME", "A", "NUM", 1});
    EXPECT_FALSE(ev.Error()) << ev.ErrDescription().toStdString();
    EXPECT_TRUE(v.sameAs(text("A1")));
    EXPECT_TRUE(valueOf(ev, "Q").isNull());
    EXPECT_EQ(ev.VarNames(), (QStringList{"NAME", "NUM"}));

    // A nested list past index 0 is read from its own index 1; names are upper-cased.
    ev.EvalExpr("P + R", {"first", EvalList{"ignored", "p", 2}, "r", 3});
    EXPECT_FALSE(ev.Error());
    EXPECT_TRUE(valueOf(ev, "P").sameAs(Variant(2)));
    EXPECT_TRUE(valueOf(ev, "R").sameAs(Variant(3)));

    // A single trailing value is not read.
    ev.EvalExpr("1", {"ONLY"});
    EXPECT_FALSE(ev.Error());
    EXPECT_TRUE(valueOf(ev, "ONLY").isNull());

    // A name without a value fails the call.
    EXPECT_TRUE(ev.EvalExpr("1", {"x", "LONELY"}).isEmpty());
    EXPECT_TRUE(ev.Error());
    EXPECT_EQ(ev.ErrDescription(), QStringLiteral("Subscript out of range"));

    // An empty text is answered before the trailing values are read.
    ev.ClearMemVars();
    ev.EvalExpr("  ", {"x", "E", 5});
    EXPECT_FALSE(ev.Error());
    EXPECT_TRUE(ev.VarValues().isEmpty());
}

TEST(EvalMemVars, ReadingAndWritingTheVariables)
{
    clsEval ev;
    // With no variable.
    EXPECT_THROW(ev.VarNames(), VbError);
    EXPECT_TRUE(ev.VarValues().isEmpty());
    ASSERT_EQ(ev.VarAndVal1D().size(), 2);
    EXPECT_TRUE(ev.VarAndVal1D()[0].isEmpty() && ev.VarAndVal1D()[1].isEmpty());
    const EvalTable none = ev.VarNamesAndValues();
    ASSERT_EQ(none.size(), 1u);
    ASSERT_EQ(none[0].size(), 3u);
    EXPECT_TRUE(none[0][0].isEmpty() && none[0][1].isEmpty() && none[0][2].isEmpty());

    // Two-dimensional write: unreadable rows are skipped.
    ev.VarNamesAndValues({{"a", 1.5}, {"b"}, {Variant::null(), 3}, {"c", "txt", "extra"}});
    EXPECT_EQ(ev.VarNames(), (QStringList{"A", "C"}));
    const EvalTable t = ev.VarNamesAndValues();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[1][0].sameAs(text("C")));
    EXPECT_TRUE(t[1][1].sameAs(text("txt")));
    EXPECT_TRUE(t[1][2].isEmpty());
    evaltest::check(ev, {"A * 2", Variant(3.0)});

    // One-dimensional write and read.
    ev.VarAndVal1D({Variant(), "a", 10, "d", "dd"});
    const QVector<Variant> flat = ev.VarAndVal1D();
    ASSERT_EQ(flat.size(), 6);
    EXPECT_TRUE(flat[0].sameAs(text("A")));
    EXPECT_TRUE(flat[1].sameAs(Variant(10)));
    EXPECT_TRUE(flat[4].sameAs(text("D")));
    EXPECT_TRUE(flat[5].sameAs(text("dd")));
    EXPECT_EQ(ev.VarValues().size(), 3);
    try {
        ev.VarAndVal1D({Variant(), "lonely"});
        ADD_FAILURE() << "a name without a value must raise";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
    }
}
