#pragma once
// The row totals of the property tax form (TAX: the ten tax amounts into
// Total; CollegeERAF and EstExcessERAF never count) and of the miscellaneous
// funds form (TAXMISC: royalties and bonuses plus payments in lieu of taxes).
// Each row's total comes from that row alone, added left to right, nothing
// rounded; an empty amount counts 0. No table is read.

#include "calculation_server/CalculateATT_SD.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& TaxTotals();
const std::vector<ColumnTotal>& TaxMiscTotals();

// Every row gets its total; the rows are left on the row they were on. False
// after a failure inside (a missing column), the rows before keeping their new
// totals.
bool CalculateTax(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateTaxMisc(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
