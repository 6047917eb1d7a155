#pragma once
// The amount tables of the necessary small schools and of the ROC/P small
// schools: one table per kind, read by the calculation server's worksheets
// and by the edit check's rule functions alike, so both give one figure.
//
// Each band is written with the edges its table states (from and to, both
// included). ADA bands are continuous: a band holds its lower edge and
// everything below the next band's lower edge, so no ADA between two bands
// (19.5, 24.5, 50.5) falls through; the top band ends at its last edge
// (286.5 is above the last band). A staff band pays the whole staff counts
// from staffMin to staffMax; a negative or fractional count is in no band.

#include <cstdint>
#include <optional>
#include <span>

namespace pd::bands {

struct StaffBand {
    double staffMin, staffMax;   // the whole staff counts the band pays
    double from, to;             // the ADA edges of the table
    std::int32_t amount;
};

struct RocpBand {
    double from, to;      // the ADA edges of the table
    double employees;     // employees required for full funding
    std::int32_t allocation;
};

// Continuation high school foundation program amounts, by FTE certificated
// employees.
std::span<const StaffBand> continuation();
// Elementary and high school allowances, by certificated teachers.
std::span<const StaffBand> elementary();
std::span<const StaffBand> high();
// The ROC/P bands of the employees required and of the rule functions'
// allocation: edges 0, 51, 101, ... 301, the top band ending at 350.
std::span<const RocpBand> rocp();

// The band holding staff and ADA; none when no band does.
std::optional<std::int32_t> staffAmount(std::span<const StaffBand> table, double staff, double ada);
const RocpBand* rocpBand(double ada);
// The small high school worksheet's service allocation, whose bands have
// edges of their own: 0, 50, 100, ... 300, the top band ending at 350.
std::optional<std::int32_t> rocpServiceAllocation(double ada);

}  // namespace pd::bands
