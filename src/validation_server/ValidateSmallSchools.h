#pragma once
// Rule procedures of the three necessary small school forms (one row per
// school): the ADA of all schools of the form together must not exceed the
// district's matching regular ADA on its attendance form (ATT_SD) of the same
// fiscal year, period, county and district. One procedure over a table of the
// three forms (SmallSchoolAdaRule). An empty cell, in a school row or in the
// district's row, counts as 0. At most one error row, carrying the keys of the
// row current at entry. A failure ends in the unexpected-error row.

#include "server_interfaces/ServerInterfaces.h"
#include "platform/db/Recordset.h"

#include <memory>

namespace pd::srv::validation {

struct SmallSchoolAdaRule {
    const char* table;          // BRL_SD_NSES_ADA
    const char* procedureField; // field name of the unexpected-error row
    const char* adaColumn;      // the school's ADA column
    const char* districtSum;    // ATT_SD columns, separated by ","
    const char* line;
    const char* caption;
    const char* message;
};

const std::vector<SmallSchoolAdaRule>& SmallSchoolAdaRules();

std::unique_ptr<db::Recordset> ValidateBRL_SD_NSES_ADA(db::Recordset& CurrentValues, const ParamCollection* Params);
std::unique_ptr<db::Recordset> ValidateBRL_SD_NSHS_ADA(db::Recordset& CurrentValues, const ParamCollection* Params);
std::unique_ptr<db::Recordset> ValidateBRL_SD_NSCHS_ADA(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
