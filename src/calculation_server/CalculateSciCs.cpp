/*
 * Computes the elementary and high school hour totals of each row by running a fixed list of
 * column sums over the rows.
 */
#include "calculation_server/CalculateSciCs.h"

#include "calculation_server/modCalcRoutines.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& SciCsTotals() {
    // The two lists are not parallel: the elementary total has nine terms, the high school total
    // three. The names must match the recordset's columns, since a missing one makes the
    // calculation fail.
    static const std::vector<ColumnTotal> totals = {
        {"ELEM_SUPPL_INS_HR_TOT",
         {"ELEM_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_STAR_2TO6", "G261Elem",
          "G26Star1Elem", "ELEM_SUMMERSCHL_7TO8_INT_PGM", "GradesKto12CoreInstructionElementary",
          "Grades712RemedialInstructionElementary", "GradesK4IntensiveReadingElementary"}},
        {"HIGH_SUPPL_INS_HR_TOT",
         {"HIGH_SUMMERSCHL_RET_7TO9", "GradesKto12CoreInstructionHigh", "Grades712RemedialInstructionHigh"}},
    };
    return totals;
}

bool CalculateSciCs(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        ForEachRow(rows, [&] { AssignColumnTotals(rows, SciCsTotals()); });
    });
}

}  // namespace pd::srv::calculation
