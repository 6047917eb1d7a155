#include "calculation_server/CalculateInfantFunding.h"

#include "calculation_server/modCalcRoutines.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& InfantFundingTotals() {
    // The total sums the severe and non-severe units, never the two operated
    // columns, so stale values there cannot reach it.
    static const std::vector<ColumnTotal> totals = {
        {"InOpSDC1", {"InSeSDC1", "InNSeSDC1"}},
        {"InOpSDC2", {"InSeSDC2", "InNSeSDC2"}},
        {"InOpTotal", {"InOpRs", "InOpDIS", "InSeSDC1", "InSeSDC2", "InNSeSDC1", "InNSeSDC2"}},
    };
    return totals;
}

bool CalculateInfantFunding(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        ForEachRow(rows, [&] { AssignColumnTotals(rows, InfantFundingTotals()); });
    });
}

}  // namespace pd::srv::calculation
