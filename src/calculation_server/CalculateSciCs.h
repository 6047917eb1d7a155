#pragma once
// The totals of the county-operated charter schools attendance form (SCICS,
// the school's one row): the supplemental instructional hours of page C into
// line C-10, Elementary and High School. The ADA lines of pages A and B and the
// apprentice hours of line C-11 enter no total. An empty term counts 0; no
// table is read.

#include "calculation_server/CalculateATT_SD.h"

namespace pd::srv::calculation {

// The two totals, each with its terms in the order they are added.
const std::vector<ColumnTotal>& SciCsTotals();

// Fills the totals of every row passed and leaves the rows on the row they
// were on; false after a failure inside (a missing column), the totals already
// assigned keeping their values.
bool CalculateSciCs(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
