#pragma once
// The totals of the charter block grant attendance form (table ATT_CS_BG_U),
// computed for every row passed whatever its record type, from that row's own
// columns: the ADA totals A-41 and the classroom-based totals A-42 of the four
// groups of grade lines (kindergarten to grade 8 Elementary, grades 9 - 12
// High School), and the supplemental instructional hours totals C-9.

#include "calculation_server/CalculateATT_SD.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& AttCsBgUTotals();

bool CalculateATT_CS_BG_U(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
