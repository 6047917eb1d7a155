// Comparison, arithmetic with type promotion, logical operators and Like.

#include "platform/runtime/Amounts.h"
#include "platform/runtime/Variant.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pd;
using vb::CmpResult;

namespace {

int errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

const Variant kNull = Variant::null();
const Variant kEmpty;
Variant i16(int v) { return Variant(static_cast<std::int16_t>(v)); }
Variant cur(double v) { return Variant(Currency::fromDouble(v)); }

}  // namespace

TEST(VariantCompare, RuntimeRules)
{
    struct Case { Variant a, b; CmpResult expected; bool text; } cases[] = {
        {1, 2.5, CmpResult::Less, false},
        {i16(3), 3.0, CmpResult::Equal, false},
        {cur(1.5), 1.5, CmpResult::Equal, false},
        {cur(0.0001), 0, CmpResult::Greater, false},
        {"abc", "abd", CmpResult::Less, false},
        {"B", "a", CmpResult::Less, false},          // by character code
        {"B", "a", CmpResult::Greater, true},        // ignoring case
        {"ABC", "abc", CmpResult::Equal, true},
        {"10", "9", CmpResult::Less, false},          // two texts compare as text
        {10, "9", CmpResult::Greater, false},         // number with numeric text: numerically
        {"9", 10, CmpResult::Less, false},
        {5, "abc", CmpResult::Less, false},           // number with other text: the number is less
        {"abc", 5, CmpResult::Greater, false},
        {kEmpty, 0, CmpResult::Equal, false},
        {kEmpty, -1, CmpResult::Greater, false},
        {kEmpty, "", CmpResult::Equal, false},
        {kEmpty, "a", CmpResult::Less, false},
        {kEmpty, kEmpty, CmpResult::Equal, false},
        {true, -1, CmpResult::Equal, false},
        {Variant(QDate(2002, 12, 17)), 37607, CmpResult::Equal, false},
        {Variant(QDate(2002, 12, 17)), Variant(QDate(2003, 1, 1)), CmpResult::Less, false},
        {Variant(QDate(2002, 12, 17)), "12/17/2002", CmpResult::Equal, false},
        {Variant(0.1f), 0.1, CmpResult::Greater, false},   // a Single widened is not the Double
        {kNull, 1, CmpResult::Null, false},
        {"a", kNull, CmpResult::Null, false},
        {kNull, kNull, CmpResult::Null, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::compare(c.a, c.b, c.text), c.expected)
            << vb::strOrEmpty(c.a).toStdString() << " vs " << vb::strOrEmpty(c.b).toStdString();
}

TEST(VariantArithmetic, ResultTypesAndPromotion)
{
    struct Case { Variant result; VarType type; double value; } cases[] = {
        {vb::add(i16(1), i16(2)), VarType::Integer, 3},
        {vb::add(i16(32767), i16(1)), VarType::Long, 32768},             // Integer overflows into Long
        {vb::mul(i16(300), i16(300)), VarType::Long, 90000},
        {vb::add(2147483647, 1), VarType::Double, 2147483648.0},          // Long overflows into Double
        {vb::sub(i16(-32768), i16(1)), VarType::Long, -32769},
        {vb::add(Variant::byteValue(200), Variant::byteValue(100)), VarType::Integer, 300},
        {vb::add(Variant::byteValue(2), Variant::byteValue(3)), VarType::Byte, 5},
        {vb::add(true, true), VarType::Integer, -2},
        {vb::add(i16(1), 2), VarType::Long, 3},
        {vb::add(1, 0.5), VarType::Double, 1.5},
        {vb::add(Variant(1.5f), i16(1)), VarType::Single, 2.5},
        {vb::add(Variant(1.5f), 1), VarType::Double, 2.5},                // Single with Long widens to Double
        {vb::add(cur(1.25), 0.5), VarType::Currency, 1.75},
        {vb::mul(cur(1.5), cur(0.0003)), VarType::Currency, 0.0004},      // 0.00045 rounds to even
        {vb::add(Variant::decimal(1.5), 1), VarType::Decimal, 2.5},
        {vb::add(kEmpty, kEmpty), VarType::Integer, 0},
        {vb::add(kEmpty, Variant(2.5)), VarType::Double, 2.5},
        {vb::add(1, "2"), VarType::Double, 3},                            // number + numeric text adds
        {vb::sub("5", "2"), VarType::Double, 3},
        {vb::div(i16(7), i16(2)), VarType::Double, 3.5},
        {vb::intDiv(7.5, 2), VarType::Long, 4},                           // 7.5 rounds to 8 first
        {vb::intDiv(i16(-7), i16(2)), VarType::Integer, -3},
        {vb::mod(10, 3), VarType::Long, 1},
        {vb::mod(-7, 3), VarType::Long, -1},
        {vb::mod(6.5, 4), VarType::Long, 2},                              // 6.5 rounds to 6
        {vb::pow(2, 10), VarType::Double, 1024},
        {vb::neg(i16(-32768)), VarType::Long, 32768},
        {vb::neg(true), VarType::Integer, 1},
        {vb::neg(cur(2)), VarType::Currency, -2},
        {vb::neg("3"), VarType::Double, -3},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(cases[k].result.type(), cases[k].type) << "case " << k;
        EXPECT_DOUBLE_EQ(cases[k].result.toDouble(), cases[k].value) << "case " << k;
    }
}

TEST(VariantArithmetic, TextDatesNullAndErrors)
{
    EXPECT_EQ(vb::add("ab", "cd").rawString(), "abcd");
    EXPECT_EQ(vb::add(kEmpty, "x").rawString(), "x");
    EXPECT_EQ(errorOf([] { vb::add(1, "x"); }), err::TypeMismatch);

    const Variant d(QDate(2002, 12, 31));
    const Variant next = vb::add(d, 1);
    EXPECT_EQ(next.type(), VarType::Date);
    EXPECT_EQ(next.toDate().date(), QDate(2003, 1, 1));
    EXPECT_EQ(vb::sub(d, 0.5).toDate().dateTime(), QDateTime(QDate(2002, 12, 30), QTime(12, 0), Qt::UTC));
    const Variant gap = vb::sub(Variant(QDate(2003, 1, 10)), d);
    EXPECT_EQ(gap.type(), VarType::Double);
    EXPECT_EQ(gap.toDouble(), 10.0);

    for (const Variant& r : {vb::add(kNull, 1), vb::sub(1, kNull), vb::mul(kNull, kNull), vb::div(kNull, 0),
                             vb::intDiv(kNull, 1), vb::mod(1, kNull), vb::pow(kNull, 2), vb::neg(kNull),
                             vb::add("a", kNull)})
        EXPECT_TRUE(r.isNull());

    EXPECT_EQ(errorOf([] { vb::div(1, 0); }), 11);
    EXPECT_EQ(errorOf([] { vb::div(1, kEmpty); }), 11);
    EXPECT_EQ(errorOf([] { vb::div(0, 0); }), err::Overflow);
    EXPECT_EQ(errorOf([] { vb::intDiv(5, 0.4); }), 11);                  // 0.4 rounds to 0
    EXPECT_EQ(errorOf([] { vb::mod(5, 0); }), 11);
    EXPECT_EQ(errorOf([] { vb::mul(1e200, 1e200); }), err::Overflow);
    EXPECT_EQ(errorOf([] { vb::intDiv(3e9, 2); }), err::Overflow);
    EXPECT_EQ(errorOf([] { vb::add(Variant(Currency{INT64_MAX}), cur(1)); }), err::Overflow);
    EXPECT_EQ(errorOf([] { vb::pow(-8, 1.0 / 3); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { vb::add(Variant(QDate(9999, 12, 31)), 1); }), err::Overflow);
}

TEST(VariantArithmetic, ConcatAndLogic)
{
    EXPECT_EQ(vb::concat("a", kNull).rawString(), "a");
    EXPECT_EQ(vb::concat(kNull, 1.5).rawString(), "1.5");
    EXPECT_EQ(vb::concat(kEmpty, true).rawString(), "True");
    EXPECT_TRUE(vb::concat(kNull, kNull).isNull());
    EXPECT_EQ(vb::concat(Variant(QDate(2002, 1, 5)), " x").rawString(), "1/5/2002 x");

    EXPECT_TRUE(vb::notOp(kNull).isNull());
    EXPECT_TRUE(vb::notOp(false).sameAs(Variant(true)));
    EXPECT_TRUE(vb::notOp(i16(0)).sameAs(i16(-1)));
    EXPECT_TRUE(vb::notOp(5).sameAs(Variant(-6)));
    EXPECT_TRUE(vb::notOp(2.5).sameAs(Variant(-3)));                      // 2.5 rounds to 2

    EXPECT_TRUE(vb::andOp(true, false).sameAs(Variant(false)));
    EXPECT_TRUE(vb::orOp(true, false).sameAs(Variant(true)));
    EXPECT_TRUE(vb::andOp(12, 10).sameAs(Variant(8)));
    EXPECT_TRUE(vb::orOp(i16(12), i16(3)).sameAs(i16(15)));
    EXPECT_TRUE(vb::andOp(true, i16(6)).sameAs(i16(6)));

    // Null with the logical operators.
    EXPECT_TRUE(vb::andOp(kNull, false).sameAs(Variant(false)));
    EXPECT_TRUE(vb::andOp(false, kNull).sameAs(Variant(false)));
    EXPECT_TRUE(vb::andOp(kNull, true).isNull());
    EXPECT_TRUE(vb::orOp(kNull, true).sameAs(Variant(true)));
    EXPECT_TRUE(vb::orOp(true, kNull).sameAs(Variant(true)));
    EXPECT_TRUE(vb::orOp(kNull, false).isNull());
    EXPECT_TRUE(vb::andOp(kNull, kNull).isNull());
    EXPECT_TRUE(vb::orOp(kNull, kNull).isNull());
}

TEST(VariantLike, Patterns)
{
    struct Case { const char* text; const char* pattern; bool expected; } cases[] = {
        {"abc", "abc", true}, {"abc", "ab", false}, {"ab", "abc", false}, {"abc", "a?c", true},
        {"ac", "a?c", false}, {"abc", "a*", true}, {"a", "a*", true}, {"xabc", "*b*", true},
        {"abc", "*", true}, {"", "*", true}, {"", "?", false}, {"a1b", "a#b", true}, {"axb", "a#b", false},
        {"C", "[A-F]", true}, {"G", "[A-F]", false}, {"c", "[A-F]", false}, {"5", "[!0-9]", false},
        {"x", "[!0-9]", true}, {"-", "[a-]", true}, {"*", "[*]", true}, {"a", "[*]", false},
        {"a?", "a[?]", true}, {"AB12", "[A-Z][A-Z]##", true}, {"AB1", "[A-Z][A-Z]##", false},
        {"aXbXc", "a*b*c", true}, {"aXbX", "a*b*c", false}, {"abc", "a[]bc", true},
        {"1999-0001", "####-####", true}, {"Abc", "abc", false}, {"e", "[a-cx-z]", false}, {"y", "[a-cx-z]", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.expected)
            << c.text << " Like " << c.pattern;
    EXPECT_EQ(errorOf([] { vb::like("a", "[a"); }), 93);
    EXPECT_EQ(errorOf([] { vb::like("a", "[z-a]"); }), 93);
}

TEST(CompareAmounts, NoiseNeverDecidesAndARealDifferenceAlwaysDoes)
{
    struct Case {
        Variant a, b;
        CmpResult expected;
    };
    const Case cases[] = {
        {0.1 + 0.2, 0.3, CmpResult::Equal},
        {0.124, 0.12, CmpResult::Greater},
        {0.12, 0.124, CmpResult::Less},
        {0.001, 0, CmpResult::Greater},
        {0.0000004, 0, CmpResult::Equal},           // below a millionth
        {1e12 + 500, 1e12, CmpResult::Equal},       // below a billionth of the amount
        {1e12 + 2000, 1e12, CmpResult::Greater},
        {Variant(), 0, CmpResult::Equal},           // Empty reads 0
        {Variant::null(), 0, CmpResult::Null},
        {5, Variant::null(), CmpResult::Null},
        {Variant(Currency{1200}), 0.12, CmpResult::Equal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareAmounts(c.a, c.b), c.expected)
            << vb::strOrEmpty(c.a).toStdString() << " vs " << vb::strOrEmpty(c.b).toStdString();
}
