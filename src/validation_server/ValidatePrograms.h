#pragma once
// Rule procedures of two program forms.
//
// ValidateRocpSchool (table RocpSchool, one row per ROC/P, district served and
// small high school of an LEA): rule 1, each school's total grades 9 to 12 ADA
// (line A-2) at most 350; rule 2, the concurrently enrolled ROC/P ADA of all
// schools (line A-3) at most the LEA's own ROC/P ADA, line B-1 of its
// attendance form: AttCoe.ROCPHigh for "County", ATT_SD.HIGH_REG_OCCU_ADA for
// "School District" (Params "UserGroup", any case). An empty A-3 or an empty or
// missing B-1 counts as 0. Every error row carries the key clause of the row it
// names (rule 2: the first row). Failures end in the unexpected-error row
// (field name "RocpSchool").
//
// ValidateHighRiskYouth (table HighRiskYouth): when a group is in use, its
// maximum number of instructional days per year (line A-1 or B-1) lies in 1 to
// 365. Empty values follow the three-valued logic: a comparison with an empty
// value is empty, and an empty condition is not met. Params is not read.

#include "server_interfaces/ServerInterfaces.h"
#include "platform/db/Recordset.h"

#include <memory>

namespace pd::srv::validation {

std::unique_ptr<db::Recordset> ValidateRocpSchool(db::Recordset& CurrentValues, const ParamCollection* Params);
std::unique_ptr<db::Recordset> ValidateHighRiskYouth(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
