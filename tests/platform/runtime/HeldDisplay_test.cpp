// The held display: a number shows the decimals it holds beyond its mask's,
// money shows its cents in twos, a rounded line rounds, and the edited text
// rounds as the shown one does.

#include "platform/runtime/HeldDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>

using namespace pd;
using vb::HeldDecimals;

TEST(HeldDisplay, ShowsTheDecimalsANumberHolds)
{
    struct Case { Variant v; const char* mask; int max; const char* expected; } cases[] = {
        {820.5, "#,##0;(#,##0)", 2, "820.5"},       {2918.5, "#,##0;(#,##0)", 2, "2,918.5"},
        {-2.25, "#,##0;(#,##0)", 2, "(2.25)"},      {820, "#,##0;(#,##0)", 2, "820"},
        {12612800.5, "#,##0", 2, "12,612,800.5"},   {0.987654, "#,##0.00;(#,##0.00)", 10, "0.987654"},
        {1.0123456789, "#,##0.00;(#,##0.00)", 10, "1.0123456789"}, {1225.63, "#,##0.00", 10, "1,225.63"},
        {1234.5, "#,##0.00", 10, "1,234.50"},        {0.1 + 0.2, "#,##0", 10, "0.3"},
        {820.555, "#,##0", 2, "820.56"},             {1234567890.12, "#,##0", 10, "1,234,567,890.12"},
        {0.004, "#,##0", 2, "0"},                    {0, "0.00;(0.00);\"zero\"", 2, "zero"},
        {2.5, "#,##0", 0, "3"},                      {0.125, "0%", 4, "13%"},
        {1234567, "#,##0,", 2, "1,235"},             {"12.5", "#,##0", 2, "13"},
        {2.5, "$#,##0 \"hours\"", 2, "$2.5 hours"}, {Variant::null(), "#,##0", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::formatHeld(c.v, QString::fromUtf8(c.mask), {.maxDecimals = c.max}), QString::fromUtf8(c.expected))
            << vb::strOrEmpty(c.v).toStdString() << " with " << c.mask;
}

TEST(HeldDisplay, MoneyShowsBothCentsAndARoundedLineRounds)
{
    struct Case { double v; const char* mask; int max; HeldDecimals how; const char* expected; } cases[] = {
        {21450.5, "#,##0;(#,##0)", 2, HeldDecimals::Cents, "21,450.50"},
        {241662.37, "#,##0", 2, HeldDecimals::Cents, "241,662.37"},
        {241204.715, "#,##0", 2, HeldDecimals::Cents, "241,204.72"},
        {-3.5, "#,##0;(#,##0)", 2, HeldDecimals::Cents, "(3.50)"},
        {21450, "#,##0", 2, HeldDecimals::Cents, "21,450"},          // whole dollars stay whole
        {3.5712, "#,##0", 10, HeldDecimals::Cents, "3.57"},          // money holds cents, no further decimals
        {2975.600456934, "#,##0.00", 10, HeldDecimals::Cents, "2,975.60"},
        {6944155.29279999, "#,##0.00;(#,##0.00)", 10, HeldDecimals::Cents, "6,944,155.29"},
        {0.000456934, "#,##0.0000", 10, HeldDecimals::Cents, "0.0005"},   // a mask of more decimals shows them
        {1.5, "#,##0.00", 2, HeldDecimals::Cents, "1.50"},
        {8211.4, "#,##0;(#,##0)", 10, HeldDecimals::Rounded, "8,211"},
        {4464.285, "#,##0", 10, HeldDecimals::Rounded, "4,464"},
        {3.57, "#,##0;(#,##0)", 10, HeldDecimals::Shown, "3.57"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::formatHeld(Variant(c.v), QString::fromLatin1(c.mask), {.maxDecimals = c.max, .decimals = c.how}),
                  QString::fromLatin1(c.expected))
            << c.v << " with " << c.mask;
}

TEST(HeldDisplay, TheEditedTextRoundsAsTheShownOne)
{
    // 820.555 is 820.55499999... in binary: a rounding of the binary value
    // would show 820.55 while editing and 820.56 otherwise.
    struct Case { double v; int max; const char* expected; } cases[] = {
        {820.555, 2, "820.56"}, {1234.5, 2, "1234.5"}, {-1234.5, 2, "-1234.5"}, {0.0, 2, "0"},
        {-0.0, 2, "0"},         {12.0, 2, "12"},       {0.987654, 10, "0.987654"}, {1.005, 2, "1.01"},
        {-0.001, 2, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::plainHeld(c.v, c.max), QString::fromLatin1(c.expected)) << c.v;
        // The shown text reads back as the edited one.
        const QString shown = vb::formatHeld(Variant(c.v), QStringLiteral("#,##0.00;(#,##0.00)"), {.maxDecimals = c.max});
        double back = 0.0, edited = 0.0;
        ASSERT_TRUE(vb::shownNumber(shown, &back)) << shown.toStdString();
        ASSERT_TRUE(vb::shownNumber(vb::plainHeld(c.v, c.max), &edited));
        EXPECT_EQ(back, edited) << c.v;
    }
}

// A figure rounded as its mask prints it holds what the mask shows: halves
// away from zero on the decimal form, whatever the binary value (130,839.225,
// 2.675 and 1.005 are held a little below their halves; 0.125 is exact).
TEST(HeldDisplay, RoundedAsShownHoldsWhatTheMaskPrints)
{
    const struct {
        double v;
        int decimals;
        double held;
    } cases[] = {
        {130839.225, 2, 130839.23}, {-130839.225, 2, -130839.23}, {2.675, 2, 2.68},  {1.005, 2, 1.01},
        {0.125, 2, 0.13},           {-0.005, 2, -0.01},           {0.004999, 2, 0.0}, {2.5, 0, 3.0},
        {-2.5, 0, -3.0},            {-870046.5, 0, -870047.0},    {1234.5678, 2, 1234.57}, {0.0, 2, 0.0},
        {25.5 * 5130.95, 2, 130839.23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " at " << c.decimals);
        const double held = vb::roundAsShown(c.v, c.decimals);
        EXPECT_EQ(held, c.held);
        EXPECT_FALSE(std::signbit(held) && held == 0.0);
        const QString mask = c.decimals == 0 ? QStringLiteral("#,##0;(#,##0)") : QStringLiteral("#,##0.00;(#,##0.00)");
        // The mask prints the same figure from the value and from what is held.
        EXPECT_EQ(vb::format(Variant(c.v), mask), vb::format(Variant(held), mask));
    }
}

// A calculation's own rounding takes a scaled figure within two units of its
// last binary place of a half for that half (a decimal half's binary noise:
// the even neighbour) and one three units away for a figure of its own (its
// nearer neighbour), on both sides of the half and for either sign. The
// figures are built unit by unit from an exact half, so each row sits on the
// edge it names; the products and the sum below land there of themselves.
TEST(HeldDisplay, RoundedEvenCountsTwoBinaryUnitsOfAHalfAsTheHalf)
{
    const struct {
        double half;   // an exact half, held whole at 0 places
        int units;     // steps of its last binary place away from it, upwards or downwards
        double held;
    } built[] = {
        {2.5, 2, 2.0},                 {2.5, 3, 3.0},                 {3.5, -2, 4.0},
        {3.5, -3, 3.0},                {100000000.5, 1, 100000000.0}, {100000000.5, 2, 100000000.0},
        {100000000.5, 3, 100000001.0}, {100000001.5, -2, 100000002.0}, {100000001.5, -3, 100000001.0},
        {100000000.5, 0, 100000000.0},
    };
    for (const auto& c : built) {
        double v = c.half;
        for (int i = 0; i < std::abs(c.units); ++i) v = std::nextafter(v, c.units > 0 ? HUGE_VAL : -HUGE_VAL);
        for (double sign : {1.0, -1.0}) {
            SCOPED_TRACE(testing::Message() << std::setprecision(17) << sign * v << ", " << c.units << " units from "
                                            << sign * c.half);
            EXPECT_EQ(vb::roundEvenAsShown(sign * v, 0), sign * c.held);
        }
    }
    const struct {
        const char* what;
        double v;
        int decimals;
        double held;
    } landed[] = {
        // The decimal half 76,919,313.045, scaled two units above it.
        {"8,406,482.30 x 9.15", 8406482.30 * 9.15, 2, 76919313.04},
        // Three units above the half: no noise of it, it carries.
        {"200,000,000.5 + 0.0000001", 200000000.5 + 0.0000001, 0, 200000001.0},
        // One unit below the decimal half 398,489.5.
        {"514.18 x 775", 514.18 * 775, 0, 398490.0},
    };
    for (const auto& c : landed) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vb::roundEvenAsShown(c.v, c.decimals), c.held);
        EXPECT_EQ(vb::roundEvenAsShown(-c.v, c.decimals), -c.held);
    }
}
