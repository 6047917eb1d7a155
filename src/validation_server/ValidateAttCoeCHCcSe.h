#pragma once
// Rule procedure of the charter county community school and special education
// ADA form (table AttCoeCHCcSe, one row per district of residence of one
// charter school, fiscal year and period): on every row, each classroom-based
// line may not exceed the line it is included in, in either column. The ten
// rules are one table (CommunitySchoolClassroomRules()) walked over every row;
// an empty line counts as 0 on either side.
//
// Every error row carries the keys and the residence of the row it is about.
// A failure inside ends the rules: the rows found so far are returned with the
// unexpected-error row, and the caller's row set is back where it stood.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <memory>
#include <vector>

namespace pd::srv::validation {

// One rule: the classroom-based cell (its line, column and field) must not
// exceed the cell of the line it is included in.
struct ClassroomRule {
    const char* line;         // "2", "4", ... (section "A")
    const char* column;       // "A" Elementary, "B" High School
    const char* classroom;    // the classroom-based field, named in the error row
    const char* included;     // the field of the line it is included in
    const char* caption;
    const char* message;
};

// The ten rules in the order they run on each row.
const std::vector<ClassroomRule>& CommunitySchoolClassroomRules();

inline constexpr const char* kAttCoeCHCcSeProcedureField = "AttCoeCHCcSe";

std::unique_ptr<db::Recordset> ValidateAttCoeCHCcSe(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
