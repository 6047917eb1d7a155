/*
 * Fills six totals on each attendance row from one fixed list of sums. The list pairs a target
 * column with its term columns; the calculation walks the rows and hands the list to
 * AssignColumnTotals, which reads, adds and writes. No target is a term of another total, so the
 * list order does not change the results.
 */
#include "calculation_server/CalculateATT_CS_BG_U.h"

#include "calculation_server/modCalcRoutines.h"

namespace pd::srv::calculation {

// The last digit of a grade column is the group, not part of the grade: G1to31 is grades 1 to 3 in
// group 1, G7to84 is grades 7 to 8 in group 4.
const std::vector<ColumnTotal>& AttCsBgUTotals() {
    static const std::vector<ColumnTotal> totals = {
        // the grade lines of the four groups.
        {"RES_ELEM_ADA_TOT",
         {"Kinder1", "G1to31", "G4to61", "G7to81", "Kinder2", "G1to32", "G4to62", "G7to82", "Kinder3", "G1to33",
          "G4to63", "G7to83", "Kinder4", "G1to34", "G4to64", "G7to84"}},
        {"RES_HIGH_ADA_TOT", {"G9to121", "G9to122", "G9to123", "G9to124"}},
        // their classroom-based parts.
        {"ClassTotElem",
         {"ClassKinder1", "ClassG1to31", "ClassG4to61", "ClassG7to81", "ClassKinder2", "ClassG1to32", "ClassG4to62",
          "ClassG7to82", "ClassKinder3", "ClassG1to33", "ClassG4to63", "ClassG7to83", "ClassKinder4", "ClassG1to34",
          "ClassG4to64", "ClassG7to84"}},
        {"ClassTotHigh", {"ClassG9to121", "ClassG9to122", "ClassG9to123", "ClassG9to124"}},
        // C-9: C-1 to C-8 (Elementary), C-1 to C-3 (High School).
        {"ELEM_SUPPL_INS_HR_TOT",
         {"ELEM_SUMMERSCHL_GRADEK12_CORE", "ELEM_SUMMERSCHL_GRADE7TO12", "ELEM_SUMMERSCHL_RET_7TO9",
          "ELEM_SUMMERSCHL_RET_2TO6", "G261Elem", "ELEM_SUMMERSCHL_STAR_2TO6", "G26Star1Elem",
          "ELEM_SUMMERSCHL_7TO8_INT_PGM"}},
        {"HIGH_SUPPL_INS_HR_TOT",
         {"HIGH_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_RET_7TO9"}},
    };
    return totals;
}

bool CalculateATT_CS_BG_U(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        ForEachRow(rows, [&rows] { AssignColumnTotals(rows, AttCsBgUTotals()); });
    });
}

}  // namespace pd::srv::calculation
