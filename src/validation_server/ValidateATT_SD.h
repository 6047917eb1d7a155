#pragma once
// Rule procedure of the district attendance form (table ATT_SD, one row per
// school district, fiscal year and period).
//
// The rules of the form all have one shape: a cell of the form (section, line,
// column), a type, the column the error is about, the line's caption, the
// message, and a condition that is a conjunction of comparisons between sums of
// the row's columns (or the number 0). They are kept as data in AttSdRuleTable.cpp
// and walked by one loop here.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <memory>
#include <vector>

namespace pd::srv::validation {

// One comparison of a rule's condition: the sum of the left columns compared
// with the sum of the right columns; no right columns means the number 0.
struct AttSdComparison {
    enum class Op { Less, Greater, Equal };
    std::vector<const char*> left;
    Op op;
    std::vector<const char*> right;
};

// One rule of the district attendance form. It fires when every comparison of
// whenAll is true; a comparison with an empty (Null) operand is not true.
struct AttSdRule {
    int number;               // position in the fixed order (1-based)
    const char* section;      // "A" .. "D"
    const char* line;         // "5", "12", ...
    const char* column;       // "A" Elementary, "B" High School
    const char* type;         // "E" error, "W" warning
    const char* fieldName;    // the form column the error row names
    const char* caption;      // the line's caption on the form
    const char* message;      // Error_Msg
    std::vector<AttSdComparison> whenAll;
};

// The rules in the order they run.
const std::vector<AttSdRule>& AttSdRules();

// The field name of the row that reports a failure inside the rules.
inline constexpr const char* kAttSdProcedureField = "ATT_SD";

// Evaluates one comparison on the current row of rows: Boolean true or false,
// or Null when an operand is empty. The two sides compare as amounts
// (CompareAmounts): 0.1 + 0.2 equals 0.3, 0.124 exceeds 0.12. Raises when a
// column is missing or there is no current row.
Variant EvaluateAttSdComparison(const AttSdComparison& c, const db::Recordset& rows);

// Adds an error row for every rule of rules that fires on the current row of
// CurrentValues, in the rules' order, with the row's keys.
void AddFiringRules(const std::vector<AttSdRule>& rules, db::Recordset& CurrentValues, db::Recordset& errors);

// Checks the row on which CurrentValues stands (the first row: the dispatcher
// moved there) by the rules of AttSdRules(), in order, and returns the error
// rows; an empty CurrentValues gives an empty error set. Params is not read.
// A failure inside ends the rules with the unexpected-error row "ATT_SD".
std::unique_ptr<db::Recordset> ValidateATT_SD(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
