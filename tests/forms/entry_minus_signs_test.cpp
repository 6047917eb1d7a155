// Which boxes of a form take a minus sign, read from the forms' page
// declarations for the checks of imported values.
#include "forms/EntryMinusSigns.h"

#include <gtest/gtest.h>

namespace pd {
namespace {

TEST(EntryMinusSigns, TheBoxesOfTheFormsPagesSayWhetherTheyTakeAMinusSign) {
    const struct {
        const char* table;
        const char* column;
        int takes;  // 1 yes, 0 no, -1 not known
    } cases[] = {
        {"ATT_SD", "ELEM_REGSCHL_KINDER", 0},
        {"att_sd", "elem_regschl_kinder", 0},  // names in any case
        {"Tax", "Secured", 1},
        {"DistrictLimitK12", "AverageDailyAttendanceADA", 1},  // "if loss, enter as negative"
        {"DistrictLimitK12", "SecondPrincipalADA", 0},
        {"ATT_SD", "NO_SUCH_BOX", -1},
        {"NO_SUCH_FORM", "ELEM_REGSCHL_KINDER", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const std::optional<bool> takes = formEntryTakesMinusSign(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        EXPECT_EQ(takes ? int(*takes) : -1, c.takes);
    }
}

}  // namespace
}  // namespace pd
