#pragma once
// Staff and ADA at the edges of the small-school amount bands, with the amount
// each gives. The calculation server's worksheets and the edit check's rule
// functions are both run over this one table, so the two give one figure.

#include <cstdint>

namespace bandcases {

enum class Kind { Continuation, Elementary, High };

struct StaffCase {
    Kind kind;
    double staff, ada;
    std::int32_t amount;   // 0: no band holds it
};

inline constexpr StaffCase kStaffCases[] = {
    {Kind::Continuation, 1, 1, 22240},      {Kind::Continuation, 1, 19, 22240},
    {Kind::Continuation, 1, 19.5, 22240},   {Kind::Continuation, 1, 20, 0},
    {Kind::Continuation, 3, 19.5, 112020},  {Kind::Continuation, 4, 19.5, 0},
    {Kind::Continuation, 4, 20, 134260},    {Kind::Continuation, 4, 38.5, 134260},
    {Kind::Continuation, 4, 39, 0},         {Kind::Continuation, 8, 100.5, 223220},
    {Kind::Continuation, 15, 286, 378900},  {Kind::Continuation, 15, 287, 0},
    {Kind::Continuation, 1, 0.5, 0},        {Kind::Continuation, 1.5, 10, 0},
    // The top band ends at its last edge.
    {Kind::Continuation, 15, 286.5, 0},
    {Kind::Elementary, 1, 24, 102400},      {Kind::Elementary, 1, 24.5, 102400},
    {Kind::Elementary, 1, 25, 0},           {Kind::Elementary, 2, 25, 204800},
    {Kind::Elementary, 2, 48.5, 204800},    {Kind::Elementary, 4, 96, 409600},
    {Kind::Elementary, 4, 96.5, 0},         {Kind::Elementary, 4, 97, 0},
    {Kind::Elementary, 1, 0.5, 0},
    {Kind::High, 0, 10, 83140},             {Kind::High, 2, 19.5, 83140},
    {Kind::High, 3, 19.5, 369720},          {Kind::High, 3, 20, 0},
    {Kind::High, 4, 20, 452860},            {Kind::High, 15, 249, 1367400},
    {Kind::High, 15, 286, 1367400},         {Kind::High, 15, 286.5, 0},
    {Kind::High, 15, 287, 0},
    // A negative or fractional staff count is in no band, in every table.
    {Kind::Continuation, -1, 10, 0},        {Kind::Continuation, 2.5, 10, 0},
    {Kind::Elementary, 1.5, 10, 0},         {Kind::Elementary, -1, 10, 0},
    {Kind::Elementary, 2.5, 30, 0},
    {Kind::High, 1.5, 10, 0},               {Kind::High, -1, 10, 0},
    {Kind::High, 2.5, 10, 0},               {Kind::High, 0.5, 10, 0},
};

struct RocpCase {
    double ada;
    double employees;                // employees required; 0 outside every band
    std::int32_t allocation;         // the rule functions' allocation; 0 outside every band
    std::int32_t serviceAllocation;  // the worksheet's, whose bands start at 0, 50, 100, ...
};

inline constexpr RocpCase kRocpCases[] = {
    {0, 0.5, 29315, 29315},       {49.5, 0.5, 29315, 29315},    {50, 0.5, 29315, 48664},
    {50.5, 0.5, 29315, 48664},    {51, 0.83, 48664, 48664},     {100, 0.83, 48664, 58631},
    {100.5, 0.83, 48664, 58631},  {101, 1.0, 58631, 58631},     {300.5, 1.5, 87946, 97914},
    {350, 1.67, 97914, 97914},    {350.5, 0, 0, 0},             {351, 0, 0, 0},
    {-1, 0, 0, 0},
};

}  // namespace bandcases
