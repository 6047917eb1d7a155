#pragma once
// Rule procedure of the county office charter block grant attendance form
// (table AttCsBgCoe, one row per county-operated charter school, fiscal year
// and period) with its ADA allocation by district of residence (table
// AttCsBgCoeAda). The rules run in this order on the caller's current row:
//  1. the allocation rows of the school, fiscal year and period: each row's
//     classroom-based lines at most their totals (the row's residence on the
//     error row), then each allocation line summed over the rows against the
//     four section A lines of its grade span (an empty value counts as 0);
//  2. in the Annual period, or for a school that ceased operation: the
//     single-track day count (C-1), or for a multi-track calendar the track
//     sums against the school's P-2 row (C-3 to C-12, in P-2 and Annual),
//     each track's classroom-based lines and the track day counts (C-2);
//  3. section A: each classroom-based line at most its total.
// Lines and columns come from the form's line table (AttCsBgCoeLines.h).
// Amounts are compared with CompareAmounts; a day count fits when it is at
// least 1 and at most the number of days of the fiscal year. Every error row
// carries the keys of the form row. Params must hold "SingleTrack"; without
// it, as after any failure inside, the rules end with the unexpected-error row
// "ATT_CS_BG_COE".

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <memory>

namespace pd::srv::validation {

inline constexpr const char* kAttCsBgCoeProcedureField = "ATT_CS_BG_COE";

std::unique_ptr<db::Recordset> ValidateAttCsBgCoe(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
