// Format masks, Hex, the date helpers and the Windows-1252 character codes.

#include "platform/runtime/Variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace pd;

namespace {

// Gives the number of the VbError that fn throws, or 0 if it returns normally. The unnamed
// namespace keeps this helper local, so a function of the same name in another test file does not
// clash at link time.
int errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(VariantFormat, NumberMasks)
{
    // Masks round half away from zero, unlike the integer conversions: 2.5 gives 3. Zeros in the
    // mask set a least number of digits and never cut the whole part. A comma at the end divides
    // by a thousand, so 1234567 becomes 1,235. A second section formats negatives without adding a
    // minus, and a third formats zero. A result whose digits are all zero loses its sign, as
    // -0.001 does. Text that is no number comes back unchanged.
    struct Case { Variant v; const char* mask; const char* expected; } cases[] = {
        {123, "0000000", "0000123"}, {12345678, "0000000", "12345678"}, {5, "00", "05"}, {123, "00", "123"},
        {2.5, "0", "3"}, {-2.5, "0", "-3"}, {0.4, "0", "0"}, {-0.4, "0", "0"},
        {1234567, "#,##0", "1,234,567"}, {0, "#,##0", "0"}, {999.5, "#,##0", "1,000"}, {-1234, "#,##0", "-1,234"},
        {1234.5, "#,##0.00", "1,234.50"}, {1234, "#,#0", "1,234"}, {2.675, "0.00", "2.68"}, {1.005, "0.00", "1.01"},
        {-1.005, "0.00", "-1.01"}, {0.125, "0.00", "0.13"}, {0.5, "#.##", ".5"}, {12.5, ".00", "12.50"},
        {3.14159, "##0.0000", "3.1416"}, {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {1234.5, "#,##0.00;(#,##0.00)", "1,234.50"}, {-1234.5, "#,##0.00; (#,##0.00)", " (1,234.50)"},
        {-5, "0;(0)", "(5)"}, {7, "(#0)", "(7)"}, {0, "0.00;(0.00);\"zero\"", "zero"},
        {-0.001, "0.00", "0.00"}, {123456789, "000-00-0000", "123-45-6789"}, {1234567, "#,##0,", "1,235"},
        {1234.5, "Fixed", "1234.50"}, {-0.5, "Fixed", "-0.50"}, {1234.5, "Standard", "1,234.50"},
        {1234.5, "Currency", "$1,234.50"}, {-1234.5, "currency", "($1,234.50)"}, {0.125, "Percent", "12.50%"},
        {Variant(Currency{12345000}), "#,##0.00", "1,234.50"}, {"1234.5", "#,##0.00", "1,234.50"},
        {"abc", "#,##0.00", "abc"}, {true, "0", "-1"}, {Variant(), "0.00", "0.00"},
        {1234.5, "General Number", "1234.5"}, {12.5, "", "12.5"}, {12.5, "@@x", "12.5"},
        {0.5, "0.000000000", "0.500000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::format(c.v, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << vb::strOrEmpty(c.v).toStdString() << " with " << c.mask;
    // Null gives empty text under both number and date masks, where vb::str would raise an error.
    EXPECT_EQ(vb::format(Variant::null(), "#,##0"), "");
    EXPECT_EQ(vb::format(Variant::null(), "mm/dd/yyyy"), "");
}

TEST(VariantFormat, TiesAreDecidedOnTheFifteenDigitDecimalForm)
{
    // The digits are the value's 15 significant decimal digits, rounded half
    // away from zero: binary noise never makes or breaks a tie, at any size.
    struct Case { double v; const char* mask; QString expected; } cases[] = {
        {8805941293.0201416, "0.0000", "8805941293.0201"},
        {8805941293.02015, "0.0000", "8805941293.0202"},
        {2.675, "0.00", "2.68"},            // 2.67499999999999982... in binary
        {1.015, "0.00", "1.02"},
        {0.285, "0.00", "0.29"},
        {99.995, "#,##0.00", "100.00"},     // the carry runs through every digit
        {-0.005, "0.00", "-0.01"},
        {-0.0049, "0.00", "0.00"},
        {0.0004, "0", "0"},
        {1234567890123456789.0, "0", "1234567890123460000"},
        {1e308, "0.00", "1" + QString(308, u'0') + ".00"},
        {1.5e-300, "0.00", "0.00"},
    };
    // Rounding happens twice, first to 15 significant digits and then to the mask.
    // 8805941293.02015 has exactly 15 digits, so its last 5 is a true tie and rounds up to .0202.
    // For 1234567890123456789 the first 15 digits round to 123456789012346 and zeros fill the
    // other places, never an exponent.
    for (const Case& c : cases)
        EXPECT_EQ(vb::format(Variant(c.v), QString::fromLatin1(c.mask)), c.expected) << c.v << " with " << c.mask;
}

TEST(VariantFormat, InfinityAndNanAreNoNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The masks cover plain, grouped, named and two-section forms, since each of them must refuse
    // a value that has no digits.
    for (const char* mask : {"0.00", "#,##0", "Currency", "Percent", "General Number", "0;(0)"}) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(errorOf([&] { vb::format(Variant(inf), QString::fromLatin1(mask)); }), err::Overflow);
        EXPECT_EQ(errorOf([&] { vb::format(Variant(-inf), QString::fromLatin1(mask)); }), err::Overflow);
        EXPECT_EQ(errorOf([&] { vb::format(Variant(nan), QString::fromLatin1(mask)); }), err::Overflow);
    }
    // A finite value whose percent no Double holds.
    EXPECT_EQ(errorOf([] { vb::format(Variant(1e308), QStringLiteral("0%")); }), err::Overflow);
    // Text such as "nan" and "inf" is accepted by the C library's number parser, but must not
    // count as a number here.
    for (const Variant& v : {Variant(inf), Variant(nan), Variant(-inf), Variant("nan"), Variant("inf")})
        EXPECT_FALSE(vb::isNumeric(v)) << vb::strOrEmpty(v).toStdString();
}

TEST(VariantFormat, DateMasks)
{
    // The afternoon hour and the one-digit minute and second make 12-hour and 24-hour output and
    // zero padding tell apart.
    const Variant d(QDateTime(QDate(2002, 12, 17), QTime(14, 5, 9), Qt::UTC));
    // The meaning of mm depends on its place: it is the month in mm/dd/yyyy but the minute after
    // an hour, while nn is the minute. An AM/PM marker switches the hour to the 12-hour clock, and
    // its case in the mask is kept in the result. Quoted text is copied as it stands, so the D of
    // "Day" is not read as a day.
    struct Case { const char* mask; const char* expected; } cases[] = {
        {"mm/dd/yyyy", "12/17/2002"}, {"m/d/yyyy", "12/17/2002"}, {"yyyy", "2002"}, {"yy", "02"},
        {"hh:mm:ss AM/PM", "02:05:09 PM"}, {"h:mm am/pm", "2:05 pm"}, {"hh:mm:ss", "14:05:09"},
        {"hh:nn", "14:05"}, {"mmm-dd-yyyy", "Dec-17-2002"}, {"mmm", "Dec"}, {"mmmm", "December"}, {"dd", "17"},
        {"ddd", "Tue"}, {"Short Date", "12/17/2002"}, {"Long Date", "Tuesday, December 17, 2002"},
        {"General Date", "12/17/2002 2:05:09 PM"}, {"Long Time", "2:05:09 PM"}, {"Short Time", "14:05"},
        {"Medium Date", "17-Dec-02"}, {"\"Day\" d", "Day 17"},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::format(d, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected)) << c.mask;

    const Variant jan(QDate(2003, 1, 5));
    EXPECT_EQ(vb::format(jan, "mm/dd/yyyy"), "01/05/2003");
    EXPECT_EQ(vb::format(jan, "m/d/yyyy"), "1/5/2003");
    // A date without a time is at midnight, which the 12-hour clock shows as 12.
    EXPECT_EQ(vb::format(jan, "hh:mm:ss AM/PM"), "12:00:00 AM");
    EXPECT_EQ(vb::format(jan, ""), "1/5/2003");
    EXPECT_EQ(vb::format("1/5/2003", "yyyy-mm-dd"), "2003-01-05");   // date text
    EXPECT_EQ(vb::format(37607, "mm/dd/yyyy"), "12/17/2002");        // a number is a serial
    // Text that cannot be read as a date comes back unchanged and raises no error.
    EXPECT_EQ(vb::format("not a date", "mm/dd/yyyy"), "not a date");
}

TEST(VariantFormat, Hex)
{
    EXPECT_EQ(vb::hex(255), "FF");
    EXPECT_EQ(vb::hex(0), "0");
    // Negative numbers show their 32-bit two's complement pattern, so -1 has eight digits.
    EXPECT_EQ(vb::hex(-1), "FFFFFFFF");
    EXPECT_EQ(vb::hex(-256), "FFFFFF00");
    EXPECT_EQ(vb::hexPadded(10, 4), "000A");
    // The width is a minimum: longer results are not cut down to four digits.
    EXPECT_EQ(vb::hexPadded(-1, 4), "FFFFFFFF");
    EXPECT_EQ(vb::hexPadded(0x12345, 8), "00012345");
}

TEST(DateHelpers, SerialDiffAddParts)
{
    EXPECT_EQ(vb::dateSerial(2002, 12, 17).date(), QDate(2002, 12, 17));
    // Months and days outside their range carry over: month 13 is January of the next year, month
    // 0 the December before, and day 0 the last day of the previous month, which follows leap
    // years. Day -1 of January 2003 is thus one day before December 31.
    EXPECT_EQ(vb::dateSerial(2003, 13, 1).date(), QDate(2004, 1, 1));
    EXPECT_EQ(vb::dateSerial(2003, 3, 0).date(), QDate(2003, 2, 28));
    EXPECT_EQ(vb::dateSerial(2004, 3, 0).date(), QDate(2004, 2, 29));
    EXPECT_EQ(vb::dateSerial(2003, 0, 1).date(), QDate(2002, 12, 1));
    EXPECT_EQ(vb::dateSerial(2003, -1, 1).date(), QDate(2002, 11, 1));
    EXPECT_EQ(vb::dateSerial(2003, 1, 32).date(), QDate(2003, 2, 1));
    EXPECT_EQ(vb::dateSerial(2003, 1, -1).date(), QDate(2002, 12, 30));
    // Short years follow the same split as date text: 3 is 2003 and 45 is 1945.
    EXPECT_EQ(vb::dateSerial(3, 1, 1).date(), QDate(2003, 1, 1));
    EXPECT_EQ(vb::dateSerial(45, 1, 1).date(), QDate(1945, 1, 1));
    EXPECT_EQ(vb::dateSerial(1900, 1, 1).serial, 2.0);
    EXPECT_EQ(errorOf([] { vb::dateSerial(10000, 1, 1); }), err::InvalidProcedureCall);

    const DateValue a = vb::dateSerial(2002, 12, 17);
    const DateValue b = Variant("1/3/2003 11:00 PM").toDate();
    // Whole calendar days are counted and the time of day is ignored. The span is almost 18 days
    // because b is at 11 PM, yet the result is 17, and -17 the other way round.
    EXPECT_EQ(vb::dateDiffDays(a, b), 17);
    EXPECT_EQ(vb::dateDiffDays(b, a), -17);
    // Adding days keeps the time of day, so 11 PM is still there after the month changes.
    const DateValue c = vb::dateAddDays(b, 30);
    EXPECT_EQ(vb::str(Variant(c)), "2/2/2003 11:00:00 PM");
    EXPECT_EQ(vb::year(c), 2003);
    EXPECT_EQ(vb::month(c), 2);
    EXPECT_EQ(vb::day(c), 2);

    const QDateTime wall = QDateTime::currentDateTime();
    const DateValue n = vb::now();
    // The clock is read twice, so the checks allow a small difference instead of asking for equal
    // values.
    EXPECT_LE(std::abs(n.date().daysTo(wall.date())), 1);
    EXPECT_LE(std::abs(n.dateTime().time().secsTo(wall.time())), 5);
}

TEST(AnsiCodes, Windows1252)
{
    struct Case { char16_t ch; int code; } cases[] = {
        {u'A', 65}, {u'\0', 0}, {0x7F, 0x7F}, {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x2026, 0x85},
        {0x0160, 0x8A}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x201D, 0x94}, {0x2014, 0x97}, {0x2122, 0x99},
        {0x0178, 0x9F}, {0xA0, 0xA0}, {0xE9, 0xE9}, {0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::ansiCode(QChar(c.ch)), c.code) << int(c.ch);
        // Each pair is checked in both directions, so the two mappings must be inverses for these
        // characters.
        EXPECT_EQ(vb::fromAnsiCode(static_cast<std::uint8_t>(c.code)), QChar(c.ch)) << c.code;
    }
    // U+0080 must not pass through as code 0x80, because that code belongs to the euro sign.
    // Characters without a code become a question mark.
    for (char16_t unmapped : {char16_t(0x81), char16_t(0x80), char16_t(0x9D), char16_t(0x100), char16_t(0x4E2D)})
        EXPECT_EQ(vb::ansiCode(QChar(unmapped)), '?') << int(unmapped);
}
