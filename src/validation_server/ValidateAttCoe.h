#pragma once
// Rule procedures of the county office attendance form (table AttCoe) and of
// its adult education allocation (table AeCoe, one row per district of
// residence). The two tables are tied by one figure: line B-4 High School
// (AdultsHigh) equals the sum of the allocation's ADA of the same county
// office, fiscal year, period and school. Each side tests the tie against the
// other table's stored rows; the other rules of the form are data
// (AttCoeRules()) walked like the district attendance rules.
//
// Both trap failures: the rows found so far are returned with the
// unexpected-error row, and the caller's row set is back where it stood.

#include "validation_server/ValidateATT_SD.h"

namespace pd::srv::validation {

// Rules 2 to 23 of the county office attendance form, in the order they run.
const std::vector<AttSdRule>& AttCoeRules();

inline constexpr const char* kAttCoeProcedureField = "AttCoe";
inline constexpr const char* kAeCoeProcedureField = "AeCoe";

// Checks the current row of CurrentValues (the first row: the dispatcher
// moved there): the adult education tie, then AttCoeRules(). Params is not read.
std::unique_ptr<db::Recordset> ValidateAttCoe(db::Recordset& CurrentValues, const ParamCollection* Params);

// Checks the allocation rows against the stored attendance row of the office
// of the first row: the sum of ADA over the rows of that office (an empty ADA
// counts as 0; rows of another office are not added) must equal AdultsHigh.
// At most one error row. Params is not read.
std::unique_ptr<db::Recordset> ValidateAeCoe(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
