#pragma once
// Rule procedures of two revenue-limit forms.
//
// Charter school revenue limit (table CharterRevenueLimitK12): on every row,
// A-2 the non-resident classroom-based ADA may not exceed A-1 the total
// non-resident ADA (equal passes; an empty line on either side passes).
//
// Necessary small school revenue limit (table DistSchlLimitK12): the schools
// listed must be those of the three necessary small school ADA forms
// (BRL_SD_NSES_ADA, BRL_SD_NSHS_ADA, BRL_SD_NSCHS_ADA) of the district, year
// and period, and as many:
//  1. "School list should not be different": for the school of every row
//     that no ADA form lists (once per school, with the keys of its first
//     row), and once more when an ADA form lists a school that no row holds
//     (with the keys of the first row);
//  2. the caller's row count against the rows of the three ADA forms together
//     gives "Same number of schools should be added again" when they differ.
// Both are errors on line A-1, field "Type". The ADA forms are read through
// the server's own read-only connection, every value bound.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <memory>

namespace pd::srv::validation {

std::unique_ptr<db::Recordset> ValidateCharterRevenueLimitK12(db::Recordset& CurrentValues,
                                                              const ParamCollection* Params);
std::unique_ptr<db::Recordset> ValidateDistSchlLimitK12(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
