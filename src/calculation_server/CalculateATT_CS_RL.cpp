/*
 * Computes the ten totals of a charter attendance row by applying a fixed list of column sums to
 * each row in turn. The list holds the column names and AssignColumnTotals does the arithmetic, so
 * a change to the form's lines is a change to the list alone. The terms are all entered columns,
 * never another total, which lets a rerun give the same result.
 */
#include "calculation_server/CalculateATT_CS_RL.h"

#include "calculation_server/modCalcRoutines.h"

namespace pd::srv::calculation {

// The four ADA and classroom-based pairs run parallel: ten terms for Elementary and seven for High
// School, which has one grade span where Elementary has four. Neighbouring columns feed different
// totals: A36, A38 and A40 go into the non-resident ADA totals, A37, A39 and A41 into the
// non-resident classroom-based ones.
const std::vector<ColumnTotal>& AttCsRlTotals() {
    static const std::vector<ColumnTotal> totals = {
        //
        {"Elem_ADA_Tot",
         {"Elem_RegSchl_Kinder", "Elem_RegSchl_Grade1to3", "Elem_RegSchl_Grade4to6", "Elem_RegSchl_Grade7to8",
          "ELEM_SP_ED_SP_DAY_CLASS", "ELEM_SP_ED_NONPUB_56366", "ELEM_SP_ED_NONPUB_56836", "SpDayElem",
          "ExtYrNpNSElem", "ExtYrNpNS1Elem"}},
        {"High_ADA_Tot",
         {"High_RegSchl_Grade9to12", "HIGH_SP_ED_SP_DAY_CLASS", "HIGH_SP_ED_NONPUB_56366", "HIGH_SP_ED_NONPUB_56836",
          "SpDayHigh", "ExtYrNpNSHigh", "ExtYrNpNS1High"}},
        // the classroom-based lines of.
        {"ClassTotElem",
         {"AdaClassEK", "AdaClassE1to3", "AdaClassE4to6", "AdaClassE7to8", "AdaSpEdDayClassE", "AdaSpEdNps56366E",
          "AdaSpEdNps56836E", "ClassA18Elem", "ClassA20Elem", "ClassA22Elem"}},
        {"ClassTotHigh",
         {"AdaClassH9to12", "AdaSpEdDayClassH", "AdaSpEdNps56366H", "AdaSpEdNps56836H", "ClassA18High",
          "ClassA20High", "ClassA22High"}},
        // the non-resident lines.
        {"NRES_ELEM_ADA_TOT",
         {"NRES_ELEM_KINDER", "NRES_ELEM_GRADE1TO3", "NRES_ELEM_GRADE4TO6", "NRES_ELEM_GRADE7TO8", "SpDayNRElem",
          "ExtYrNpNSNRElem", "ExtYrNpNS1NRElem", "A36Elem", "A38Elem", "A40Elem"}},
        {"NRES_HIGH_ADA_TOT",
         {"NRES_HIGH_GRADE9TO12", "SpDayNRHigh", "ExtYrNpNSNRHigh", "ExtYrNpNS1NRHigh", "A36High", "A38High",
          "A40High"}},
        // the non-resident classroom-based lines.
        {"ClassTotNRElem",
         {"AdaNonResClassEK", "AdaNonResClassE1to3", "AdaNonResClassE4to6", "AdaNonResClassE7to8", "ClassA31Elem",
          "ClassA33Elem", "ClassA35Elem", "A37Elem", "A39Elem", "A41Elem"}},
        {"ClassTotNRHigh",
         {"AdaNonResClassH9to12", "ClassA31High", "ClassA33High", "ClassA35High", "A37High", "A39High", "A41High"}},
        // B-10: B-1 to B-9 (Elementary), B-1 to B-3 (High School).
        {"ELEM_SUPPL_INS_HR_TOT",
         {"ELEM_SUMMERSCHL_GRADEK12_CORE", "ELEM_SUMMERSCHL_GRADE7TO12", "ELEM_SUMMERSCHL_RET_7TO9",
          "ELEM_SUMMERSCHL_RET_2TO6", "G261Elem", "ELEM_SUMMERSCHL_STAR_2TO6", "G26Star1Elem",
          "ELEM_SUMMERSCHL_INT_K4", "ELEM_SUMMERSCHL_7TO8_INT_PGM"}},
        {"HIGH_SUPPL_INS_HR_TOT",
         {"HIGH_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_RET_7TO9"}},
    };
    return totals;
}

bool CalculateATT_CS_RL(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        // The callback takes no row argument; it works on the row that ForEachRow has made
        // current, so the recordset is captured by reference.
        ForEachRow(rows, [&rows] { AssignColumnTotals(rows, AttCsRlTotals()); });
    });
}

}  // namespace pd::srv::calculation
