#pragma once
// District worksheets of the revenue-limit batch: meals for needy pupils, PERS
// and safety personnel, GATE funding (also run for a county office).

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

namespace pd::srv::calculation {

bool CalculateDistMeals(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculatePersSfty(db::Recordset& CurrentValues, const ParamCollection* Params);
// The "UserGroup" item of Params chooses the district or the county form.
bool CalculateHighRiskYouthBP(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateDistBts(db::Recordset& CurrentValues, const ParamCollection* Params);
// Local revenue: the sum of the tax rows naming the district as district of residence.
bool CalculateDistLoRev(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateCharterRevenueAdj(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateFundsTr(db::Recordset& CurrentValues, const ParamCollection* Params);
// Revenue limit ADA: the regular P-2 ADA is the P-2 ADA less the ADA excluded.
bool CalculateBrlSdRlAda(db::Recordset& CurrentValues, const ParamCollection* Params);
// Community day school funding; line A-22 prices the waiver ADA at the base
// revenue limit per ADA of the district revenue limit worksheet.
bool CalculateCdsSd(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateAeSd(db::Recordset& CurrentValues, const ParamCollection* Params);
// Supplemental instruction; a small district's intensive reading program gets
// no full amount, as in the two other capped-hours programs.
bool CalculateSuppIns(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateGateProcess(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
