#pragma once
// The revenue-limit worksheets that gather a district's (or the county
// office's) saved results into its revenue limit: the district revenue limit,
// its calculation, adjustment, one-time adjustment and basic aid guarantee
// adjustment worksheets, and the county office revenue limit worksheet. Each
// reads every value it copies before it writes anything, so a missing source
// row leaves the worksheet as it was.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

namespace pd::srv::calculation {

bool CalculateDistRevLt(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateRevCalc(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateRevLtAdj(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateOneTime(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateBAidGAdj(db::Recordset& CurrentValues, const ParamCollection* Params);
// A-11 (MinTeachSal) is an input of the row, as the other purpose ADA is.
bool CalculateCtyRevLmt(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
