/*
 * Adds up the ADA and expenditure columns of each row, with a list of totals and their terms
 * driving the shared total routines.
 */
#include "calculation_server/CalculateSE_SDCOE_ROCPH.h"

#include "calculation_server/modCalcRoutines.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& RocpHandicappedTotals() {
    // Neither total is a term of the other, so their order does not affect the results.
    static const std::vector<ColumnTotal> totals = {
        {"ADA_TOT", {"ADA_HADICAPPED_PERSONS", "ADA_DEAF_PERSONS", "ADA_ORTHO_HANDICAP"}},
        {"EXP_TOT", {"EXP_HADICAPPED_PERSONS", "EXP_DEAF_PERSONS", "EXP_ORTHO_HANDICAP"}},
    };
    return totals;
}

bool CalculateSE_SDCOE_ROCPH(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        ForEachRow(rows, [&] { AssignColumnTotals(rows, RocpHandicappedTotals()); });
    });
}

}  // namespace pd::srv::calculation
