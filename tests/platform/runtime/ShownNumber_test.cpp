// The typed-number reader: a whole text as a number box shows it.

#include "platform/runtime/ShownNumber.h"

#include <gtest/gtest.h>

using namespace pd;

TEST(ShownNumber, ReadsTheWholeTextAsABoxShowsIt)
{
    struct Case { const char* in; bool ok; double expected; };
    const Case cases[] = {
        {"1,250,000", true, 1250000},     {" 1,250,000.50 ", true, 1250000.5}, {"(1,500.00)", true, -1500},
        {"-12.5", true, -12.5},           {"$2,000", true, 2000},              {"($3.25)", true, -3.25},
        {"0", true, 0},                   {".5", true, 0.5},                   {"", false, 0},
        {"   ", false, 0},                {"1,25x", false, 0},                 {"12 3", false, 0},
        {"1.2.3", false, 0},              {"1e5", false, 0},                   {"&H10", false, 0},
        {"(-5)", false, 0},               {",100", false, 0},                  {"1,000.5,0", false, 0},
        {"()", false, 0},                 {"-", false, 0},                     {"12,50", false, 0},
        {"1,2,3", false, 0},              {"1,02", false, 0},                  {"1,0000", false, 0},
        {"-1,234.5", true, -1234.5},      {"(12,5)", false, 0},                {"0,998", false, 0},
        {"0,500", false, 0},              {"(0,500)", false, 0},               {"$0,500", false, 0},
        {"012,345", false, 0},            {"0.500", true, 0.5},                {"10,500", true, 10500},
    };
    for (const Case& c : cases) {
        double v = -999;
        EXPECT_EQ(vb::shownNumber(QString::fromUtf8(c.in), &v), c.ok) << c.in;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.expected) << c.in;
        }
    }
}
