/*
 * Totals the community school forms of the county office and of charter schools, with one row
 * routine serving both. The entry points differ only in the list they pass: the charter list is
 * the county list plus two classroom-based totals. A change to the county terms therefore changes
 * the charter form too.
 */
#include "calculation_server/CalculateAttCoeCcSe.h"

#include "calculation_server/modCalcRoutines.h"

namespace pd::srv::calculation {

const std::vector<ColumnTotal>& CommunitySchoolTotals() {
    static const std::vector<ColumnTotal> totals = {
        {"TotalADAElementary",
         {"CountyCommunitySchoolsElemantary", "SpecialDayClassElementary", "SpecialDayClassExtendedYearElementary",
          "NonPublicSchoolsLicensedChildrenInstitutionElementary",
          "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended"}},
        {"TotalADAHigh",
         {"CountyCommunitySchoolsHigh", "SpecialDayClassHigh", "SpecialDayClassExtendedYearHigh",
          "NonPublicSchoolsLicensedChildrenInstitutionHigh", "NonPublicSchoolsLicensedChildrenInstitutionHighExtended"}},
    };
    return totals;
}

const std::vector<ColumnTotal>& CharterCommunitySchoolTotals() {
    static const std::vector<ColumnTotal> totals = [] {
        // Copies the county list, so the additions below do not reach the county form.
        std::vector<ColumnTotal> t = CommunitySchoolTotals();
        // Terms are looked up by name, so the spelling has to match the column exactly, Elemantary
        // included. The fifth term is ClassNPSLCIElementaryExtended, so these names cannot be
        // built by putting Class before the ADA names.
        t.push_back({"ClassTotalADAElementary",
                     {"ClassCountyCommunitySchoolsElemantary", "ClassSpecialDayClassElementary",
                      "ClassSpecialDayClassExtendedYearElementary",
                      "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary", "ClassNPSLCIElementaryExtended"}});
        t.push_back({"ClassTotalADAHigh",
                     {"ClassCountyCommunitySchoolsHigh", "ClassSpecialDayClassHigh",
                      "ClassSpecialDayClassExtendedYearHigh", "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh",
                      "ClassNPSLCIHighExtended"}});
        return t;
    }();
    return totals;
}

namespace {

// The list is captured by reference and must outlive the call; both callers pass a function's
// static list, which does.
bool CalculateByResidence(db::Recordset& CurrentValues, const std::vector<ColumnTotal>& totals) {
    return RunCalculation(CurrentValues, [&totals](db::Recordset& rows) {
        ForEachRow(rows, [&] { AssignColumnTotals(rows, totals); });
    });
}

}  // namespace

bool CalculateAttCoeCcSe(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return CalculateByResidence(CurrentValues, CommunitySchoolTotals());
}

bool CalculateAttCoeCHCcSe(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return CalculateByResidence(CurrentValues, CharterCommunitySchoolTotals());
}

}  // namespace pd::srv::calculation
