#pragma once
// Field lookups by a Latin-1 name, remembered per thread. Code that computes a
// worksheet asks the same row layouts for the same names LEA after LEA; the
// answer is found here with a comparison of the name instead of hashing it.
//
// A name table gets a serial when it is built (newNameTableSerial) and is not
// changed afterwards; serials are never given twice, so an answer remembered
// for a serial stays right for as long as anything holds that table.

#include <QLatin1String>

#include <cstdint>

namespace pd::db::detail {

std::uint64_t newNameTableSerial();

// The index remembered for the name in the table of that serial, or
// kNotRemembered.
constexpr int kNotRemembered = -2;
int recalledIndex(std::uint64_t serial, QLatin1String name);
void rememberIndex(std::uint64_t serial, QLatin1String name, int index);

}  // namespace pd::db::detail
