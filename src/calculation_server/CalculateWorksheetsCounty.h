#pragma once
// County office worksheets of the revenue-limit batch. Each row of a call is
// computed from the forms of its own keys.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

namespace pd::srv::calculation {

bool CalculateCtyPersSfty(db::Recordset& CurrentValues, const ParamCollection* Params);
// Without an attendance row of the county office its lines are 0.
bool CalculateCtyCds(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateCtyBts(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateCtyLocRev(db::Recordset& CurrentValues, const ParamCollection* Params);
// Without an attendance row the pupil hours are 0.
bool CalculateCtySuppIns(db::Recordset& CurrentValues, const ParamCollection* Params);
// Without an attendance or revenue-limit form row their lines are 0.
bool CalculateCtySpClass(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
