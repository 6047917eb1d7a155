#pragma once
// Charter school funding worksheets that a client computes by naming their
// table (no batch step runs them).

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

namespace pd::srv::calculation {

bool CalculateCatBlkFund(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateBlkFund(db::Recordset& CurrentValues, const ParamCollection* Params);
// The general purpose block grants: the inputs are the rows' own ADA columns
// (and, for the county office form, its local revenue TotTax).
bool CalculateWsCsBg(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateWsCsBgCoe(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
