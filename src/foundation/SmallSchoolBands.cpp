#include "foundation/SmallSchoolBands.h"

#include <limits>

namespace pd::bands {

namespace {

constexpr double kAnyFew = -std::numeric_limits<double>::infinity();

const StaffBand kContinuation[] = {
    {1, 1, 1, 20, 22240},        {2, 2, 1, 20, 44480},        {3, 3, 1, 20, 112020},
    {4, 4, 20, 39, 134260},      {5, 5, 39, 58, 156500},      {6, 6, 58, 72, 178740},
    {7, 7, 72, 87, 200980},      {8, 8, 87, 101, 223220},     {9, 9, 101, 115, 245460},
    {10, 10, 115, 130, 267700},  {11, 11, 130, 144, 289940},  {12, 12, 144, 172, 312180},
    {13, 13, 172, 211, 334420},  {14, 14, 211, 249, 356660},  {15, 15, 249, 287, 378900},
};
const StaffBand kElementary[] = {
    {1, 1, 1, 25, 102400}, {2, 2, 25, 49, 204800}, {3, 3, 49, 73, 307200}, {4, 4, 73, 97, 409600},
};
const StaffBand kHigh[] = {
    {kAnyFew, 2, 1, 20, 83140},   {3, 3, 1, 20, 369720},        {4, 4, 20, 39, 452860},
    {5, 5, 39, 58, 536000},       {6, 6, 58, 72, 619140},       {7, 7, 72, 87, 702280},
    {8, 8, 87, 101, 785420},      {9, 9, 101, 115, 868560},     {10, 10, 115, 130, 951700},
    {11, 11, 130, 144, 1034840},  {12, 12, 144, 172, 1117980},  {13, 13, 172, 211, 1201120},
    {14, 14, 211, 249, 1284260},  {15, 15, 249, 287, 1367400},
};
const RocpBand kRocp[] = {
    {0, 51, 0.5, 29315},     {51, 101, 0.83, 48664},  {101, 151, 1.0, 58631}, {151, 201, 1.17, 68598},
    {201, 251, 1.33, 77979}, {251, 301, 1.5, 87946},  {301, 351, 1.67, 97914},
};

}  // namespace

std::span<const StaffBand> continuation() { return kContinuation; }
std::span<const StaffBand> elementary() { return kElementary; }
std::span<const StaffBand> high() { return kHigh; }
std::span<const RocpBand> rocp() { return kRocp; }

std::optional<std::int32_t> staffAmount(std::span<const StaffBand> table, double staff, double ada) {
    for (const StaffBand& b : table)
        if (ada >= b.from && ada < b.below && staff >= b.staffMin && staff <= b.staffMax) return b.amount;
    return std::nullopt;
}

const RocpBand* rocpBand(double ada) {
    for (const RocpBand& b : kRocp)
        if (ada >= b.from && ada < b.below) return &b;
    return nullptr;
}

}  // namespace pd::bands
