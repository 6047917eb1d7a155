#pragma once
// The totals of the county office charter block grant attendance form (table
// AttCsBgCoe), from each row's own columns: the ADA totals A-41 (kindergarten
// to grade 8 in the Elementary column, grades 9 - 12 in the High School
// column, each over the regular line and the three extended-year groups), the
// classroom-based totals A-42 likewise, and the two supplemental
// instructional hours totals of B-9, which go into the crossed columns
// (the Elementary hours into TotalSupplementalInstructionalHoursHigh).

#include "calculation_server/CalculateATT_SD.h"

namespace pd::srv::calculation {

// The six totals, in the order they are assigned, built from the form's line
// table.
const std::vector<ColumnTotal>& AttCsBgCoeTotals();

// Fills the six totals on every row (an empty term counts 0) and
// leaves the rows on the row they were on. False after a failure inside.
bool CalculateAttCsBgCoe(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
