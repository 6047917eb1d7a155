// The names of the reporting periods, and what a number that is no period
// gives in a caption and in a message.
#include "TestSupport.h"

#include "foundation/PeriodName.h"

#include <gtest/gtest.h>

using namespace pd;

TEST(PeriodName, ThePeriodsByNameAndAnyOtherNumberEmptyOrNumbered) {
    const struct {
        std::int32_t period;
        const char* caption;   // OtherPeriod::Empty
        const char* message;   // OtherPeriod::Numbered
    } cases[] = {
        {1, "P-1", "P-1"}, {2, "P-2", "P-2"}, {3, "Annual", "Annual"}, {0, "", "period 0"}, {4, "", "period 4"},
        {-1, "", "period -1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(periodName(c.period), QString::fromLatin1(c.caption)) << c.period;
        EXPECT_EQ(periodName(c.period, OtherPeriod::Numbered), QString::fromLatin1(c.message)) << c.period;
    }
}
