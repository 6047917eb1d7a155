/*
 * Builds its six sums from the form's shared line table instead of spelling out the columns, then
 * applies them row by row. Each list is built once, on first use.
 */
#include "calculation_server/CalculateAttCsBgCoe.h"

#include "calculation_server/modCalcRoutines.h"
#include "foundation/AttCsBgCoeLines.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& AttCsBgCoeTotals() {
    static const std::vector<ColumnTotal> totals = [] {
        using namespace attcsbgcoe;
        ColumnTotal adaElem{kAdaTotalElem, {}}, adaHigh{kAdaTotalHigh, {}};
        ColumnTotal classElem{kClassTotalElem, {}}, classHigh{kClassTotalHigh, {}};
        // Group by group, the grade spans in their order within each group.
        for (std::size_t g = 0; g < 4; ++g)
            for (const Span& s : kSpans) {
                // A span's two flags pick one of four totals. A high, non-classroom span adds
                // form[0] to adaHigh in the first group, then form[1] to form[3], four terms in
                // all.
                ColumnTotal& t = s.high ? (s.classroom ? classHigh : adaHigh) : (s.classroom ? classElem : adaElem);
                t.terms.push_back(s.form[g]);
            }
        ColumnTotal hoursElem{kHoursLines.back().elem, {}}, hoursHigh{kHoursLines.back().high, {}};
        // The last entry names the targets, so it is left out of the terms: with five entries, 0
        // to 3 are summed into entry 4.
        for (std::size_t i = 0; i + 1 < kHoursLines.size(); ++i) {
            hoursElem.terms.push_back(kHoursLines[i].elem);
            if (kHoursLines[i].highOpen) hoursHigh.terms.push_back(kHoursLines[i].high);
        }
        return std::vector<ColumnTotal>{adaElem, adaHigh, classElem, classHigh, hoursElem, hoursHigh};
    }();
    return totals;
}

bool CalculateAttCsBgCoe(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        ForEachRow(rows, [&rows] { AssignColumnTotals(rows, AttCsBgCoeTotals()); });
    });
}

}  // namespace pd::srv::calculation
