#pragma once
// The two totals of the handicapped persons ROC/P form (SE_SDCOE_ROCPH, one
// row per district or county office, fiscal year and period): ADA_TOT, the
// sum of the three ADA lines, and EXP_TOT, the sum of the three expenditure
// lines, in every period. An empty line counts 0.

#include "calculation_server/CalculateATT_SD.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& RocpHandicappedTotals();

// Fills both totals of every row and leaves the rows on the row they were on;
// reads no table. False after a failure inside (a missing column).
bool CalculateSE_SDCOE_ROCPH(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
