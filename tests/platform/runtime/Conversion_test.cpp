// Conversions between the runtime's value types, their text forms and Val.

#include "platform/runtime/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

using namespace pd;

namespace {

// Runs the callable and turns a thrown VbError into its number, or 0 when nothing is thrown, so
// success and failure are checked by the same EXPECT_EQ. Any other exception type passes through
// and fails the test.
int errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

// Arguments left out mean midnight. UTC has no daylight-saving gaps, so every time of day given
// here exists on every date.
Variant dateAt(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return Variant(QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC));
}

}  // namespace

TEST(VariantConversion, WholeNumbersRoundHalfToEven)
{
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.4999 is no tie and
    // simply gives 2. A Currency holds ten-thousandths, so Currency{25000} is 2.5 and follows the
    // same rule. Text is parsed first and then rounded, True counts as -1 and an empty Variant as
    // 0.
    struct Case { Variant in; int expected; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.4, 0},
        {"2.5", 2}, {" 12 ", 12}, {"-7", -7}, {"1e3", 1000}, {"&H1F", 31}, {"1,234", 1234},
        {true, -1}, {false, 0}, {Variant(), 0}, {Variant(Currency{25000}), 2}, {Variant(Currency{35000}), 4},
        {Variant(7.5f), 8},
    };
    for (const Case& c : cases) {
        // The values all fit in 16 bits, so toLong and toInt must agree on every row.
        EXPECT_EQ(c.in.toLong(), c.expected) << vb::strOrEmpty(c.in).toStdString();
        EXPECT_EQ(c.in.toInt(), c.expected) << vb::strOrEmpty(c.in).toStdString();
    }
    EXPECT_EQ(Variant(-2.5).toLong(), -2);
    // The range check has to follow the rounding: this value lies above the largest 32-bit
    // integer, yet rounds down to exactly that integer.
    EXPECT_EQ(Variant(2147483647.4).toLong(), 2147483647);
    EXPECT_EQ(Variant(-2147483648.0).toLong(), std::numeric_limits<std::int32_t>::min());
}

TEST(VariantConversion, ErrorsOfConversions)
{
    EXPECT_EQ(errorOf([] { Variant(32767.5).toInt(); }), err::Overflow);   // rounds to 32768
    EXPECT_EQ(errorOf([] { Variant(-32768.5).toInt(); }), 0);              // rounds to -32768
    // The value fits a 32-bit Long but not the 16-bit range of toInt, whose upper limit is 32767.
    EXPECT_EQ(errorOf([] { Variant(40000).toInt(); }), err::Overflow);
    EXPECT_EQ(errorOf([] { Variant(2147483648.0).toLong(); }), err::Overflow);
    EXPECT_EQ(errorOf([] { Variant(1e300).toSingle(); }), err::Overflow);
    EXPECT_EQ(errorOf([] { Variant(1e300).toCurrency(); }), err::Overflow);
    // This text has the shape of a number and only its size is too great, so it overflows; the
    // malformed texts below are type mismatches.
    EXPECT_EQ(errorOf([] { Variant("1e400").toDouble(); }), err::Overflow);
    // A group separator stands only between groups of three digits before the
    // point: "12,5" is no number, never 125; a first group of 0 is no group: "0,998" is never 998.
    for (const char* text : {"abc", "", "  ", "12abc", "1.2.3", "--1", "1e", ",5", "&HXYZ", "12/17/2002", "12,5",
                             "12,50", "1,2,3", "1,234,", "1,2345", "1,234.5,6", "0,998", "0,500", "-0,500",
                             "00,500", "01,000", "0,000.5"})
        EXPECT_EQ(errorOf([&] { Variant(text).toDouble(); }), err::TypeMismatch) << text;
    // The first element spells out std::pair because the list's element type is deduced from it
    // alone; the bare braces after it then convert to that type.
    for (const auto& [text, value] : {std::pair{"1,234", 1234.0}, {"12,345,678.5", 12345678.5}, {"-1,000", -1000.0}})
        EXPECT_DOUBLE_EQ(Variant(text).toDouble(), value) << text;
    EXPECT_EQ(errorOf([] { Variant("maybe").toBool(); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { Variant("x").toDate(); }), err::TypeMismatch);
    // The text has the shape of a date, but February has no 30th. Text conversion rejects such a
    // day, whereas vb::dateSerial carries it into the next month.
    EXPECT_EQ(errorOf([] { Variant("2/30/2003").toDate(); }), err::TypeMismatch);
    // Null must raise its own error in these conversions and not turn into 0 or empty text, which
    // is what an empty Variant gives. The list type is written out because each lambda has a type
    // of its own and only std::function can hold them together.
    for (auto fn : std::initializer_list<std::function<void()>>{
             [] { Variant::null().toInt(); }, [] { Variant::null().toLong(); },
             [] { Variant::null().toDouble(); }, [] { Variant::null().toBool(); },
             [] { Variant::null().toString(); }, [] { Variant::null().toDate(); },
             [] { Variant::null().toCurrency(); }})
        EXPECT_EQ(errorOf(fn), err::InvalidUseOfNull);
}

TEST(VariantConversion, TextReadAsNumberOrBoolean)
{
    EXPECT_DOUBLE_EQ(Variant(" -3.75 ").toDouble(), -3.75);
    EXPECT_DOUBLE_EQ(Variant("+.5").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(Variant("1.5E-3").toDouble(), 0.0015);
    // Eight hex digits are read as a signed 32-bit pattern, so all bits set means -1 and not
    // 4294967295.
    EXPECT_DOUBLE_EQ(Variant("&HFFFFFFFF").toDouble(), -1.0);
    EXPECT_DOUBLE_EQ(Variant("&O17").toDouble(), 15.0);
    EXPECT_TRUE(Variant("TRUE").toBool());
    EXPECT_FALSE(Variant("false").toBool());
    // Text other than the words true and false is read as a number, and a nonzero one is True:
    // "-2" is True, "0.0" is False.
    EXPECT_TRUE(Variant("-2").toBool());
    EXPECT_FALSE(Variant("0.0").toBool());
    EXPECT_FALSE(Variant().toBool());
    EXPECT_EQ(Variant().toString(), QString());
    // The scaled field counts ten-thousandths, so 0.1 is stored as 1000.
    EXPECT_EQ(Variant("0.1").toCurrency().scaled, 1000);
    EXPECT_EQ(Variant(1.23455).toCurrency().scaled, 12346);   // tie goes to even
    EXPECT_EQ(Variant(1.23445).toCurrency().scaled, 12344);
    // A 64-bit integer takes its type from its size: 5 fits in 32 bits and becomes a Long,
    // 5000000000 does not and becomes a Double.
    EXPECT_EQ(Variant(std::int64_t(5)).type(), VarType::Long);
    EXPECT_EQ(Variant(std::int64_t(5000000000)).type(), VarType::Double);
    EXPECT_EQ(Variant::decimal(1.5).varType(), 14);
    EXPECT_EQ(Variant::byteValue(200).varType(), 17);
    // The byte is unsigned; read as a signed one, 200 would come out as -56.
    EXPECT_EQ(Variant::byteValue(200).toLong(), 200);
}

TEST(VariantConversion, CurrencyFromDoubleRoundsTheProductHalfToEvenWithoutTolerance)
{
    // The product v * 10000 as the machine computes it decides; a product just
    // below a half stays below it.
    struct Case { double v; std::int64_t scaled; } cases[] = {
        {0.00015, 1},          // 1.4999999999999998
        {-0.00015, -1},
        {0.00025, 2},          // exactly 2.5: to even
        {0.00035, 4},          // exactly 3.5: to even
        {1.23445, 12344},      // 12344.5: to even
        {0.00016, 2},
        {1234567.89, 12345678900},
    };
    for (const Case& c : cases) {
        // The direct conversion and the one through Variant must give the same count of
        // ten-thousandths, so neither may add a rounding step of its own.
        EXPECT_EQ(Currency::fromDouble(c.v).scaled, c.scaled) << c.v;
        EXPECT_EQ(Variant(c.v).toCurrency().scaled, c.scaled) << c.v;
    }
}

TEST(VariantConversion, DatesFromNumbersAndText)
{
    // A date is a serial number of days counted from 12/30/1899, which is day 0; 1/1/1900 is
    // therefore day 2. The fraction is the part of the day gone by, so 6:00 PM adds 18/24 = 0.75.
    EXPECT_EQ(Variant(37607.0).toDate().date(), QDate(2002, 12, 17));
    EXPECT_EQ(Variant("12/17/2002").toDate().serial, 37607.0);
    EXPECT_DOUBLE_EQ(Variant("12/17/2002 6:00 PM").toDate().serial, 37607.75);
    EXPECT_EQ(DateValue::fromDate(QDate(1899, 12, 30)).serial, 0.0);
    EXPECT_EQ(DateValue::fromDate(QDate(1900, 1, 1)).serial, 2.0);
    // 13:05:09 is second 47109 of 86400, a fraction that binary cannot hold exactly. Reading the
    // time back must round to whole seconds, or the comparison with QTime(13, 5, 9) would fail.
    const DateValue dt = dateAt(2002, 12, 17, 13, 5, 9).toDate();
    EXPECT_TRUE(dt.hasTime());
    EXPECT_EQ(dt.dateTime().time(), QTime(13, 5, 9));
    EXPECT_EQ(dt.date(), QDate(2002, 12, 17));
    EXPECT_FALSE(Variant(QDate(2002, 12, 17)).toDate().hasTime());
    // A number has no shape to mismatch, so a serial far beyond the calendar is an overflow.
    EXPECT_EQ(errorOf([] { Variant(1e9).toDate(); }), err::Overflow);
}

TEST(VariantText, NumbersPrintAsTheRuntimeDoes)
{
    // Doubles print with at most 15 significant digits, which turns 0.1 + 0.2 into 0.3, and
    // Singles with at most 7, so 12345678.0f becomes 1.234568E+07. Exponent form starts where the
    // whole part needs more digits than that, as at 1E+15, and for small values below 0.0001:
    // 0.0001 stays plain and 0.00001 becomes 1E-05. Negative zero prints without its sign.
    struct Case { Variant in; const char* expected; } cases[] = {
        {0.0, "0"}, {-0.0, "0"}, {1.0, "1"}, {-2.5, "-2.5"}, {0.1, "0.1"}, {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"}, {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {1.5e16, "1.5E+16"},
        {0.0001, "0.0001"}, {0.00001, "1E-05"}, {-1.25e-7, "-1.25E-07"}, {2.0 / 3 * 100, "66.6666666666667"},
        {Variant(0.1f), "0.1"}, {Variant(1234567.0f), "1234567"}, {Variant(12345678.0f), "1.234568E+07"},
        {Variant(3.14159274f), "3.141593"}, {-123456789012345.0, "-123456789012345"}, {-1e15, "-1E+15"},
        {999999999999999.0, "999999999999999"}, {Variant(-1234567.0f), "-1234567"}, {Variant(10000000.0f), "1E+07"},
        {Variant(Currency{12345000}), "1234.5"}, {Variant(Currency{-1}), "-0.0001"}, {Variant(Currency{20000}), "2"},
        {Variant(std::int16_t(-32768)), "-32768"}, {Variant(2147483647), "2147483647"},
        {true, "True"}, {false, "False"}, {Variant(), ""}, {"text", "text"}, {Variant::decimal(2.5), "2.5"},
        {Variant::byteValue(255), "255"},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::str(c.in), QString::fromUtf8(c.expected));
}

TEST(VariantText, DatesPrintDateTimeOrBoth)
{
    // A time of midnight is left out of the text, and month, day and hour carry no leading zero.
    EXPECT_EQ(vb::str(dateAt(2002, 12, 17)), "12/17/2002");
    EXPECT_EQ(vb::str(dateAt(2002, 1, 5, 13, 5, 9)), "1/5/2002 1:05:09 PM");
    EXPECT_EQ(vb::str(dateAt(2002, 1, 5, 0, 0, 1)), "1/5/2002 12:00:01 AM");
    EXPECT_EQ(vb::str(dateAt(2002, 1, 5, 12, 0, 0)), "1/5/2002 12:00:00 PM");
    // Day 0 stands for no date, so only the time is printed. With serial 0.0 both parts are zero,
    // and the midnight time is printed so that the text is not empty.
    EXPECT_EQ(vb::str(Variant(DateValue{0.75})), "6:00:00 PM");
    EXPECT_EQ(vb::str(Variant(DateValue{0.0})), "12:00:00 AM");
    EXPECT_EQ(vb::str(Variant(DateValue{2.0})), "1/1/1900");
    // Within half a second of midnight the text rounds to the next day.
    EXPECT_EQ(vb::str(Variant(DateValue{37607.0 + 86399.7 / 86400.0})), "12/18/2002");
    // This is the difference between the two functions: strOrEmpty turns Null into empty text,
    // while str raises an error.
    EXPECT_EQ(vb::strOrEmpty(Variant::null()), "");
    EXPECT_EQ(errorOf([] { vb::str(Variant::null()); }), err::InvalidUseOfNull);
}

TEST(VariantText, AppendedTextIsTheTextOfTheValue)
{
    // Appended after a prefix, each value adds exactly strOrEmpty's text.
    const Variant values[] = {Variant(), Variant::null(), Variant(0), Variant(-42), Variant(std::int16_t(7)),
                              Variant(0.0), Variant(-0.0), Variant(2.5), Variant(1e15), Variant(-123456789012345.0),
                              Variant(1e16), Variant(1.0 / 3), Variant(1e-7), Variant(7.25f), Variant(0.1f), Variant(16777216.0f),
                              Variant(true), Variant(Currency{-12345}), Variant(DateValue{37607.5}), Variant("a b")};
    for (const Variant& v : values) {
        // The prefix shows that appending keeps what is already in the string. For an empty
        // Variant and for Null the result must stay "x".
        QString text = QStringLiteral("x");
        vb::appendStrOrEmpty(text, v);
        EXPECT_EQ(text, QStringLiteral("x") + vb::strOrEmpty(v)) << text.toStdString();
    }
}

TEST(VariantText, UpperCaseIsToUpper)
{
    // The characters _ { } @ and ` lie just outside the ASCII letter ranges, so a range test that
    // is off by one would change them. The sharp s becomes SS, which makes the result longer than
    // the input. In the last text the final "e" is a literal of its own because it would otherwise
    // be read as another digit of the hex escape.
    for (const QString& t : {QString(), QStringLiteral("HighRiskYouthBP"), QStringLiteral("a_z{}@`09"),
                            QStringLiteral("stra\u00dfe"), QString::fromUtf8("stra\xc3\x9f\xc4\xb1" "e")})
        EXPECT_EQ(vb::upperCase(t), t.toUpper()) << t.toStdString();
}

TEST(VariantText, ValReadsTheLeadingNumber)
{
    struct Case { const char* in; double expected; } cases[] = {
        {"  12 34abc", 1234}, {"1.5e2", 150}, {"1.5E+2x", 150}, {"2d1", 20}, {"&H1F", 31}, {"&HFFFF", -1},
        {"&H10000", 65536}, {"&o17", 15}, {"&17", 15}, {"abc", 0}, {"", 0}, {"-3.7", -3.7}, {"- 3", -3},
        {"+4", 4}, {".5", 0.5}, {"1.2.3", 1.2}, {"12e", 12}, {"12e-", 12}, {"1,234", 1}, {"\t7\n8", 78},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(vb::val(QString::fromUtf8(c.in)), c.expected) << c.in;
}

TEST(VariantText, IsNumericAndIsDate)
{
    for (const Variant& v : {Variant(), Variant(1), Variant(true), Variant(" 1.5 "), Variant("-1e3"), Variant("&H10"),
                             Variant("1,000"), Variant(Currency{1})})
        EXPECT_TRUE(vb::isNumeric(v)) << vb::strOrEmpty(v).toStdString();
    // An empty Variant is numeric, but empty text is not, and neither is a date, although it is
    // held as a number. The last two texts look like numbers but fit no result: 1e999 exceeds a
    // Double and nine hex digits exceed 32 bits.
    for (const Variant& v : {Variant::null(), Variant(""), Variant("abc"), Variant("1 2"), Variant("$1"), Variant("12,5"),
                             Variant(QDate(2002, 1, 1)), Variant("1e999"), Variant("&H123456789")})
        EXPECT_FALSE(vb::isNumeric(v)) << vb::strOrEmpty(v).toStdString();
    EXPECT_TRUE(vb::isDate(Variant("12/17/2002")));
    EXPECT_TRUE(vb::isDate(Variant(QDate(2002, 1, 1))));
    // A number can be converted by toDate, yet it does not count as a date here.
    EXPECT_FALSE(vb::isDate(Variant(37607)));
    EXPECT_FALSE(vb::isDate(Variant("2/29/2003")));
    EXPECT_FALSE(vb::isDate(Variant::null()));
}

TEST(VariantText, ParseDateForms)
{
    // Two-digit years split between 29 and 30: 29 is 2029 and 30 is 1930. In 12-hour times, 12 am
    // is hour 0 and 12 PM is hour 12.
    struct Case { const char* in; QDate date; QTime time; } ok[] = {
        {"12/17/2002", {2002, 12, 17}, {0, 0}},
        {"01/05/2002", {2002, 1, 5}, {0, 0}},
        {"2002-12-17", {2002, 12, 17}, {0, 0}},
        {"1/5/02", {2002, 1, 5}, {0, 0}},
        {"1/5/29", {2029, 1, 5}, {0, 0}},
        {"1/5/30", {1930, 1, 5}, {0, 0}},
        {"1/5/99", {1999, 1, 5}, {0, 0}},
        {"2/29/2004", {2004, 2, 29}, {0, 0}},
        {" 12/17/2002 1:05 PM ", {2002, 12, 17}, {13, 5}},
        {"12/17/2002 12:30:15 am", {2002, 12, 17}, {0, 30, 15}},
        {"12/17/2002 12:00 PM", {2002, 12, 17}, {12, 0}},
        {"2002-12-17 23:59:58", {2002, 12, 17}, {23, 59, 58}},
        {"12-17-2002", {2002, 12, 17}, {0, 0}},
    };
    for (const Case& c : ok) {
        DateValue d;
        // A failed parse ends the test here, since the checks below would read a date that was not
        // set.
        ASSERT_TRUE(vb::parseDate(QString::fromUtf8(c.in), &d)) << c.in;
        EXPECT_EQ(d.date(), c.date) << c.in;
        EXPECT_EQ(d.dateTime().time(), c.time) << c.in;
    }
    DateValue t;
    // A time alone is accepted and lands on day 0, so the serial is only the fraction 10.5 / 24 =
    // 0.4375.
    ASSERT_TRUE(vb::parseDate("10:30 AM", &t));
    EXPECT_DOUBLE_EQ(t.serial, 10.5 / 24);
    // Month 13 is refused and not swapped with the day. A year has two or four digits, an hour of
    // 13 cannot carry PM, and the separators may not be mixed. Digits alone are no date text,
    // although the number 37607 is a valid serial.
    for (const char* bad : {"", "2/30/2003", "13/1/2002", "0/1/2002", "1/32/2002", "2/29/2003", "1/5/203",
                            "12/17/2002 25:00", "12/17/2002 13:00 PM", "12/17/2002 10:60", "12/17", "abc",
                            "12/17/2002x", "12/17-2002", "2002-13-01", "37607"}) {
        DateValue d;
        EXPECT_FALSE(vb::parseDate(QString::fromUtf8(bad), &d)) << bad;
    }
}

TEST(VariantIdentity, SameAsComparesTypeAndValue)
{
    EXPECT_TRUE(Variant(1).sameAs(Variant(1)));
    // Equal numbers of different types are not the same: this compares a Long 1 with an Integer 1,
    // the next line with a Double 1.
    EXPECT_FALSE(Variant(1).sameAs(Variant(std::int16_t(1))));
    EXPECT_FALSE(Variant(1).sameAs(Variant(1.0)));
    EXPECT_TRUE(Variant::null().sameAs(Variant::null()));
    EXPECT_FALSE(Variant::null().sameAs(Variant()));
    EXPECT_TRUE(Variant("a").sameAs(Variant(QStringLiteral("a"))));
    EXPECT_TRUE(Variant(true).isNumeric());
    EXPECT_FALSE(Variant(QDate(2000, 1, 1)).isNumeric());
}

TEST(VariantIdentity, CopiesMovesAndAssignmentsKeepTypeAndValue)
{
    // Every kind of value assigned over every other: text over numbers and
    // numbers over text included.
    const Variant values[] = {Variant(), Variant::null(), Variant(true), Variant(std::int16_t(-7)), Variant(70000),
                              Variant(2.5f), Variant(1e300), Variant(Currency{12345}), Variant(QDate(2001, 7, 1)),
                              Variant(QStringLiteral("text")), Variant::byteValue(200), Variant::decimal(0.1),
                              Variant(QString())};
    for (const Variant& from : values) {
        const Variant copy(from);
        EXPECT_TRUE(copy.sameAs(from)) << int(from.type());
        Variant held(copy);
        // The move takes from a separate copy, so the shared values stay intact for the later
        // rounds.
        const Variant moved(std::move(held));
        EXPECT_TRUE(moved.sameAs(from)) << int(from.type());
        // Thirteen values over thirteen give 169 pairs, including each type over itself, so the
        // old content is replaced in every combination of text and plain number.
        for (const Variant& over : values) {
            Variant a(over);
            a = from;
            EXPECT_TRUE(a.sameAs(from)) << int(over.type()) << " <- " << int(from.type());
            Variant b(over);
            Variant taken(from);
            b = std::move(taken);
            EXPECT_TRUE(b.sameAs(from)) << int(over.type()) << " <- " << int(from.type());
            // Assigning a value to itself must not release the text it is about to copy.
            a = a;   // itself
            EXPECT_TRUE(a.sameAs(from));
        }
    }
    // A copied text is its own: changing the copy leaves the original.
    Variant text(QStringLiteral("abc"));
    Variant other = text;
    other = Variant(QStringLiteral("xyz"));
    EXPECT_EQ(text.toString(), "abc");
    // rawNumber does not convert text and gives 0 for it without an error. For a Currency it gives
    // the amount itself, 12345 / 10000 = 1.2345.
    EXPECT_EQ(other.rawNumber(), 0.0);
    EXPECT_EQ(Variant(Currency{12345}).rawNumber(), 1.2345);
    EXPECT_EQ(Variant(std::int64_t(1) << 40).type(), VarType::Double);
}

TEST(Rounding, RoundFixInt)
{
    // The tie is decided on the scaled product as a Double: 2.675 * 100 comes out as 267.5 and
    // rounds to 268, while 1.005 * 100 comes out just below 100.5 and gives 1.0.
    struct Case { double v; int dec; double expected; } cases[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {2.675, 2, 2.68}, {2.665, 2, 2.66}, {0.125, 2, 0.12},
        {0.135, 2, 0.14}, {1.005, 2, 1.0}, {-1.255, 2, -1.26}, {1234.5678, 2, 1234.57}, {1.23456, 4, 1.2346},
        {0.1 + 0.2, 2, 0.3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(vb::roundHalfEven(c.v, c.dec), c.expected) << c.v;
    EXPECT_EQ(errorOf([] { vb::roundHalfEven(1.0, -1); }), err::InvalidProcedureCall);
    // fix cuts toward zero and intFloor goes down, so they differ only for negative fractions:
    // -2.7 becomes -2 with fix, and -2.2 becomes -3 with intFloor.
    EXPECT_EQ(vb::fix(-2.7), -2.0);
    EXPECT_EQ(vb::fix(2.7), 2.0);
    EXPECT_EQ(vb::intFloor(-2.2), -3.0);
    EXPECT_EQ(vb::intFloor(2.7), 2.0);
}

TEST(VbErrorTexts, StandardTextsAndRaise)
{
    EXPECT_EQ(standardErrorText(13), "Type mismatch");
    EXPECT_EQ(standardErrorText(3021),
              "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
              "current record.");
    // A number without a text of its own gets the general one.
    EXPECT_EQ(standardErrorText(12345), "Application-defined or object-defined error");
    try {
        // The qualifier keeps this call apart from the C library's raise(int), which would send a
        // signal to the process. FAIL is reached only if nothing was thrown.
        pd::raise(11);
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 11);
        EXPECT_EQ(e.description(), "Division by zero");
        EXPECT_STREQ(e.what(), "Division by zero");
    }
    try {
        pd::raise(5, "Bad index");
        FAIL();
    } catch (const VbError& e) {
        // A text passed to raise takes the place of the standard one.
        EXPECT_EQ(e.description(), "Bad index");
    }
}
