#pragma once
// Rule procedure of the county-operated charter schools attendance form
// (table SciCs, one row per school, fiscal year and period). It checks pages
// A and B of the row on which the rows stand (the first: the dispatcher moved
// there) with 57 fixed rules, 55 errors and 2 warnings, in their numbered
// order. Most of them share one shape: a classroom-based line may not exceed
// the line it is included in; those are generated from the pairs of lines
// (SciCsClassroomPairs()) and merged with the rules of other shapes by number.
//
// Values compare as stored: an empty (Null) operand decides nothing, so a rule
// that reads one never fires. No table is read and Params is not used. A
// failure inside ends the rules with the unexpected-error row "Sci_Cs".

#include "validation_server/ValidateATT_SD.h"

namespace pd::srv::validation {

// One classroom-based line and the line it is included in, in one or both
// columns. The rule of column A has the number ruleA (0: none), the rule of
// column B ruleB.
struct SciCsClassroomPair {
    int ruleA;
    int ruleB;
    const char* section;   // "A" or "B"
    const char* line;      // the classroom-based line's number without section, "2"
    const char* classElem;
    const char* classHigh;
    const char* inclElem;
    const char* inclHigh;
    const char* caption;
    const char* message;
};

const std::vector<SciCsClassroomPair>& SciCsClassroomPairs();

// The 57 rules in the order they run.
const std::vector<AttSdRule>& SciCsRules();

inline constexpr const char* kSciCsProcedureField = "Sci_Cs";

std::unique_ptr<db::Recordset> ValidateSciCs(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
