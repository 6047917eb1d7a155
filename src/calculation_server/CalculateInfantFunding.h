#pragma once
// The operated-unit totals of the infant funding form (table INFANTFUNDING,
// one row per SELPA, fiscal year and period): the two special day class
// operated units from their severe and non-severe parts, and the operated
// total from the severe and non-severe units themselves with the resource
// specialist and DIS units. An empty term counts 0.

#include "calculation_server/CalculateATT_SD.h"

namespace pd::srv::calculation {

// InOpSDC1, InOpSDC2 and InOpTotal, in the order they are assigned.
const std::vector<ColumnTotal>& InfantFundingTotals();

// Fills the totals of every row from that row alone and leaves the rows on
// the row they were on. Reads no table and ignores Params; false after a
// failure inside (a missing column), the totals already assigned keeping
// their values.
bool CalculateInfantFunding(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
