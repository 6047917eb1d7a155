#pragma once
// The totals of the two county community school and special education ADA
// forms, kept by district of residence: the county office's (ATTCOECCSE,
// lines into the Total ADA line A-6) and a charter school's
// (ATTCOECHCCSE, the same five lines into A-11 and their classroom-based
// parts into A-12). An empty line counts as 0, so a row always has its totals.

#include "calculation_server/CalculateATT_SD.h"

namespace pd::srv::calculation {

// The two Total ADA columns of both forms.
const std::vector<ColumnTotal>& CommunitySchoolTotals();
// Those and the two classroom-based totals of the charter form.
const std::vector<ColumnTotal>& CharterCommunitySchoolTotals();

// Fill the totals of every row from that row alone and leave the rows on the
// row they were on. Read no table; false after a failure inside (a missing
// column), the totals already assigned keeping their values.
bool CalculateAttCoeCcSe(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateAttCoeCHCcSe(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
