#pragma once
// The amount tables of the necessary small schools and of the ROC/P small
// schools: one table per kind, read by the calculation server's worksheets
// and by the edit check's rule functions alike, so both give one figure.
//
// ADA bands are continuous and half-open: a band holds its lower bound and
// everything below the next band's lower bound, so no ADA between two bands
// (19.5, 24.5, 50.5) falls through; the last band ends one above its last
// whole number. A staff band pays the staff counts from staffMin to staffMax
// (both included).

#include <cstdint>
#include <optional>
#include <span>

namespace pd::bands {

struct StaffBand {
    double staffMin, staffMax;   // the staff counts the band pays
    double from, below;          // from <= ADA < below
    std::int32_t amount;
};

struct RocpBand {
    double from, below;   // from <= ADA < below
    double employees;     // employees required for full funding
    std::int32_t allocation;
};

// Continuation high school foundation program amounts, by FTE certificated
// employees.
std::span<const StaffBand> continuation();
// Elementary and high school allowances, by certificated teachers.
std::span<const StaffBand> elementary();
std::span<const StaffBand> high();
std::span<const RocpBand> rocp();

// The band holding staff and ADA; none when no band does.
std::optional<std::int32_t> staffAmount(std::span<const StaffBand> table, double staff, double ada);
const RocpBand* rocpBand(double ada);

}  // namespace pd::bands
