#pragma once
// Rule procedure of the special education tax allocation form (table
// SpEdTaxAlloc, one row per SELPA of a county office, fiscal year and
// period): the percentages TaxPer of all rows must add up to exactly 100. The
// sum is made in decimal (ten decimal places), so 33.33 + 33.33 + 33.34 is 100;
// an empty percentage counts 0. One error row, with the keys of the row the
// caller stood on. A failure inside gives the unexpected-error row, and the
// caller's row set is back where it stood.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <cstdint>
#include <memory>

namespace pd::srv::validation {

inline constexpr const char* kSpEdTaxAllocProcedureField = "SpEdTaxAlloc";

// A percentage as a whole number of ten-billionths (its decimal value rounded
// at the tenth decimal place); an empty value gives 0.
std::int64_t decimalTenBillionths(const Variant& v);

std::unique_ptr<db::Recordset> ValidateSpEdTaxAlloc(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
