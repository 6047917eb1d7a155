#pragma once
// Rule procedure of the charter basic aid form (table CS_BA): one row per
// district of residence of a charter school's pupils with A-1 ADA_TOT and A-2
// ClassADA. Each row's classroom-based ADA may not exceed its ADA total, and
// the form's sums may not exceed the school's charter block grant totals of
// the same fiscal year and period (ATT_CS_BG_U, line A-41 for the ADA, A-42
// for the classroom-based ADA): of the non-resident rows (TYPE 11) for a
// school of a unified district, else of the resident rows (TYPE 1).
//
// Params: "DistrictType" (text; only "UNIFIED" in any case is told apart) and
// "LogonDistrictID" (a whole number; 67041 skips every rule). Failures end in
// the unexpected-error row with the rows found so far.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <memory>

namespace pd::srv::validation {

inline constexpr const char* kCsBaProcedureField = "CS_BA";

std::unique_ptr<db::Recordset> ValidateCS_BA(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
