/*
 * Holds the band tables and finds the band for an ADA, together with a staff count where the table
 * has one. A band reaches up to the next band's lower edge, so a fractional ADA between two
 * printed edges still finds its band. Input outside the bands gives an empty result, not an error,
 * and the caller decides what that means.
 */
#include "foundation/SmallSchoolBands.h"

#include <cmath>
#include <limits>

namespace pd::bands {

namespace {

const StaffBand kContinuation[] = {
    {1, 1, 1, 19, 22240},        {2, 2, 1, 19, 44480},        {3, 3, 1, 19, 112020},
    {4, 4, 20, 38, 134260},      {5, 5, 39, 57, 156500},      {6, 6, 58, 71, 178740},
    {7, 7, 72, 86, 200980},      {8, 8, 87, 100, 223220},     {9, 9, 101, 114, 245460},
    {10, 10, 115, 129, 267700},  {11, 11, 130, 143, 289940},  {12, 12, 144, 171, 312180},
    {13, 13, 172, 210, 334420},  {14, 14, 211, 248, 356660},  {15, 15, 249, 286, 378900},
};
const StaffBand kElementary[] = {
    {1, 1, 1, 24, 102400}, {2, 2, 25, 48, 204800}, {3, 3, 49, 72, 307200}, {4, 4, 73, 96, 409600},
};
const StaffBand kHigh[] = {
    {0, 2, 1, 19, 83140},         {3, 3, 1, 19, 369720},        {4, 4, 20, 38, 452860},
    {5, 5, 39, 57, 536000},       {6, 6, 58, 71, 619140},       {7, 7, 72, 86, 702280},
    {8, 8, 87, 100, 785420},      {9, 9, 101, 114, 868560},     {10, 10, 115, 129, 951700},
    {11, 11, 130, 143, 1034840},  {12, 12, 144, 171, 1117980},  {13, 13, 172, 210, 1201120},
    {14, 14, 211, 248, 1284260},  {15, 15, 249, 286, 1367400},
};
const RocpBand kRocp[] = {
    {0, 50, 0.5, 29315},      {51, 100, 0.83, 48664},   {101, 150, 1.0, 58631}, {151, 200, 1.17, 68598},
    {201, 250, 1.33, 77979},  {251, 300, 1.5, 87946},   {301, 350, 1.67, 97914},
};
struct AllocationBand {
    double from, to;
    std::int32_t allocation;
};
// The edges lie one below those of kRocp: an ADA of 50 gives 48664 here but belongs to the 29315
// band there.
const AllocationBand kServiceAllocation[] = {
    {0, 49, 29315},  {50, 99, 48664},  {100, 149, 58631}, {150, 199, 68598},
    {200, 249, 77979}, {250, 299, 87946}, {300, 350, 97914},
};

// Whether the band holds the ADA: from its lower edge up to the next band's
// lower edge, the top band up to its last edge included.
template <class Band>
bool holds(std::span<const Band> table, const Band& band, double ada) {
    // Written as a negation so that a NaN is turned away too.
    if (!(ada >= band.from)) return false;
    double next = std::numeric_limits<double>::infinity();
    // Bands sharing a lower edge, such as the three from 1 to 19, are skipped, so each ends at 20
    // and holds 19.6. The top band has no next one: 286.5 is outside 249 to 286.
    for (const Band& b : table)
        if (b.from > band.from && b.from < next) next = b.from;
    return std::isinf(next) ? ada <= band.to : ada < next;
}

template <class Band>
const Band* bandHolding(std::span<const Band> table, double ada) {
    for (const Band& b : table)
        if (holds(table, b, ada)) return &b;
    return nullptr;
}

}  // namespace

std::span<const StaffBand> continuation() { return kContinuation; }
std::span<const StaffBand> elementary() { return kElementary; }
std::span<const StaffBand> high() { return kHigh; }
std::span<const RocpBand> rocp() { return kRocp; }

std::optional<std::int32_t> staffAmount(std::span<const StaffBand> table, double staff, double ada) {
    // A fractional count such as 2.5 gets no amount; it is not rounded.
    if (!(staff >= 0) || staff != std::floor(staff)) return std::nullopt;
    // Both must fit the same band: in kElementary 2 staff with ADA 30 give 204800, but with ADA 20
    // nothing.
    for (const StaffBand& b : table)
        if (staff >= b.staffMin && staff <= b.staffMax && holds(table, b, ada)) return b.amount;
    return std::nullopt;
}

const RocpBand* rocpBand(double ada) { return bandHolding(std::span<const RocpBand>(kRocp), ada); }

std::optional<std::int32_t> rocpServiceAllocation(double ada) {
    const AllocationBand* b = bandHolding(std::span<const AllocationBand>(kServiceAllocation), ada);
    if (!b) return std::nullopt;
    return b->allocation;
}

}  // namespace pd::bands
