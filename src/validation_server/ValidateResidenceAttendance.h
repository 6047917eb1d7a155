#pragma once
// Rule procedure of the two attendance forms kept by district of residence:
// basic-aid choice attendance (ATT_SD_BS) and supplemental attendance
// (ATT_SD_SUPP). Both hold one row per county and district of residence under
// the district's keys, and both check their line B-7 (grades 1 - 12
// cumulative enrollment) against section A. The rules are one small table
// (ResidenceAttendanceRules) walked over every row; the two forms differ only
// in the wording of the High School message.
//
// Every error row names the row it is about: its keys, its residence ids in
// Res_County_ID / Res_School_District_ID, and a where clause of its own keys
// and residence (so two residences' findings never share one clause).

#include "validation_server/ValidateATT_SD.h"

namespace pd::srv::validation {

// One rule: the cell, the column the error row names, the caption, the
// condition, and the message of each form.
struct ResidenceAttendanceRule {
    const char* section;
    const char* line;
    const char* column;        // "A" Elementary, "B" High School
    const char* fieldName;
    const char* caption;
    AttSdComparison firesWhen;
    const char* messageBS;     // ATT_SD_BS
    const char* messageSUPP;   // ATT_SD_SUPP
};

// The rules in the order they run on each row.
const std::vector<ResidenceAttendanceRule>& ResidenceAttendanceRules();

// The columns the rules read; a row set without one of them yields only the
// unexpected-error row.
const std::vector<const char*>& ResidenceAttendanceColumns();

// The where clause of the current row: its five keys and its residence.
QString ResidenceWhereClause(const db::Recordset& rows);

std::unique_ptr<db::Recordset> ValidateATT_SD_BS(db::Recordset& CurrentValues, const ParamCollection* Params);
std::unique_ptr<db::Recordset> ValidateATT_SD_SUPP(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
