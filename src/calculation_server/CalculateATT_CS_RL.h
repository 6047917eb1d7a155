#pragma once
// The totals of the charter school revenue-limit attendance form (table
// ATT_CS_RL): the resident and non-resident ADA totals and classroom-based
// totals of both columns and the supplemental
// instructional hours totals (B-10).

#include "calculation_server/CalculateATT_SD.h"

namespace pd::srv::calculation {

// The ten totals of an ATT_CS_RL row, in the order they are assigned.
const std::vector<ColumnTotal>& AttCsRlTotals();

// Fills the ten totals on every row from that row alone (an empty term counts
// 0) and leaves the rows on the row they were on. Reads no table and
// no parameter. False after a failure inside.
bool CalculateATT_CS_RL(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
