/*
 * Computes the Total column of tax rows and of miscellaneous fund rows. Both entry points run the
 * same row loop and differ only in the list of terms they pass to it.
 */
#include "calculation_server/CalculateTax.h"

#include "calculation_server/modCalcRoutines.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& TaxTotals() {
    static const std::vector<ColumnTotal> totals = {
        {"Total",
         {"Secured", "Unsecured", "HOX", "Subventions", "DistributionTimberYieldTax", "DistributionPriorYearTax",
          "ReleasePriorYearTaxImpound", "SupplementalTax", "EducationalRevenueAugmentationFund",
          "PriorYearRestrictedMonie"}},
    };
    return totals;
}

const std::vector<ColumnTotal>& TaxMiscTotals() {
    // The target is also named Total, but with terms of its own: 300 and 200 give 500.
    static const std::vector<ColumnTotal> totals = {
        {"Total", {"RoyaltiesBonuses", "FederalStateCountyLieuofTaxe"}},
    };
    return totals;
}

namespace {

bool CalculateRowTotals(db::Recordset& CurrentValues, const std::vector<ColumnTotal>& totals) {
    // Capturing the list by reference is enough, as both callers pass a static list that outlives
    // the call.
    return RunCalculation(CurrentValues, [&totals](db::Recordset& rows) {
        ForEachRow(rows, [&] { AssignColumnTotals(rows, totals); });
    });
}

}  // namespace

bool CalculateTax(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return CalculateRowTotals(CurrentValues, TaxTotals());
}

bool CalculateTaxMisc(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return CalculateRowTotals(CurrentValues, TaxMiscTotals());
}

}  // namespace pd::srv::calculation
