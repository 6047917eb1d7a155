#pragma once
// Rule procedures of two special education forms.
//
// SE_SDCOE_ROCPH (ROC/P for handicapped persons, one row per district or
// county office, fiscal year and period): in the Annual period only, on each
// of the three lines, ADA and expenditures go together. The six rules are one
// table (RocpHandicappedRules()) walked over every Annual row; a rule whose
// either side is empty does not hold, and the test is equality with 0 (a
// negative amount counts as not 0).
//
// SECOSTPOOL (the extraordinary cost pool claims of a SELPA): no claim may
// have a total nonpublic school cost that is not above 0 (empty, 0 or below).
// One error row however many claims fail, with the keys of the first of them.
// The rule looks at all the rows whatever the caller's filter, and the filter
// is back in force on every path out.
//
// Both trap failures: the rows found so far are returned with the
// unexpected-error row, and the caller's row set is back where it stood.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <memory>
#include <vector>

namespace pd::srv::validation {

struct RocpHandicappedRule {
    const char* line;      // "1", "2", "3" (section "A")
    const char* column;    // "A" the ADA rule, "B" the expenditures rule
    const char* ada;       // the line's ADA column (named in the error row)
    const char* exp;       // the line's expenditures column
    const char* caption;
    bool adaZero;          // true: ADA 0 with expenditures; false: ADA without expenditures
    const char* message;
};

// The six rules in the order they run on each Annual row.
const std::vector<RocpHandicappedRule>& RocpHandicappedRules();

inline constexpr const char* kRocpHandicappedProcedureField = "SeSdCoeRocpH";
inline constexpr const char* kCostPoolProcedureField = "SeCostPool";

std::unique_ptr<db::Recordset> ValidateSE_SDCOE_ROCPH(db::Recordset& CurrentValues, const ParamCollection* Params);
std::unique_ptr<db::Recordset> ValidateSeCostPool(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
