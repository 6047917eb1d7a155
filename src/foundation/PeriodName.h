#pragma once
// The names of the reporting periods, as every window, message and printout
// shows them.

#include <QString>
#include <cstdint>

namespace pd {

// What periodName gives for a number that is no reporting period.
enum class OtherPeriod {
    Empty,      // "" (a caption left empty)
    Numbered,   // "period N" (a message that must still name it)
};

// "P-1", "P-2" or "Annual" for the periods 1, 2 and 3.
QString periodName(std::int32_t period, OtherPeriod other = OtherPeriod::Empty);

}  // namespace pd
