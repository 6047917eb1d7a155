/*
 * Walks the caller's rows from first to last, compares pairs of amounts on each and adds an error
 * row for every pair whose first amount is above the second. The pairs, with their line, column
 * and texts, come from a static table, so the loop itself knows no field of a rule by name. The
 * residence fields and the keys are then copied from the row being checked. The caller's position
 * is saved before the walk and handed back through one callback that serves both the normal end
 * and RunRuleProcedure.
 */
#include "validation_server/ValidateAttCoeCHCcSe.h"

#include "platform/runtime/Amounts.h"
#include "server_interfaces/RowPosition.h"
#include "validation_server/ErrorRows.h"

namespace pd::srv::validation {

namespace {

// An empty cell counts as 0.
double amountOf(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

}  // namespace

const std::vector<ClassroomRule>& CommunitySchoolClassroomRules() {
    // Built once, on the first call, and then shared through the returned reference. The order
    // here is the order of the error rows within one checked row. The field strings go to value()
    // as they stand, so their spelling has to match the columns of the row set.
    static const std::vector<ClassroomRule> rules = {
        {"2", "A", "ClassCountyCommunitySchoolsElemantary", "CountyCommunitySchoolsElemantary",
         "Classroom-based ADA included in line A-1", "Line A-2 must be less than or equal to line A-1"},
        {"2", "B", "ClassCountyCommunitySchoolsHigh", "CountyCommunitySchoolsHigh",
         "Classroom-based ADA included in line A-1", "Line A-2 must be less than or equal to line A-1"},
        {"4", "A", "ClassSpecialDayClassElementary", "SpecialDayClassElementary",
         "Classroom-based ADA included in line A-3", "Line A-4 must be less than or equal to line A-3"},
        {"4", "B", "ClassSpecialDayClassHigh", "SpecialDayClassHigh", "Classroom-based ADA included in line A-3",
         "Line A-4 must be less than or equal to line A-3"},
        {"6", "A", "ClassSpecialDayClassExtendedYearElementary", "SpecialDayClassExtendedYearElementary",
         "Classroom-based ADA included in line A-5", "Line A-6 must be less than or equal to line A-5"},
        {"6", "B", "ClassSpecialDayClassExtendedYearHigh", "SpecialDayClassExtendedYearHigh",
         "Classroom-based ADA included in line A-5", "Line A-6 must be less than or equal to line A-5"},
        {"8", "A", "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary",
         "NonPublicSchoolsLicensedChildrenInstitutionElementary", "Classroom-based ADA included in line A-7",
         "Line A-8 must be less than or equal to line A-7"},
        {"8", "B", "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh",
         "NonPublicSchoolsLicensedChildrenInstitutionHigh", "Classroom-based ADA included in line A-7",
         "Line A-8 must be less than or equal to line A-7"},
        {"10", "A", "ClassNPSLCIElementaryExtended", "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
         "Classroom-based ADA included in line A-9", "Line A-10 must be less than or equal to line A-9"},
        {"10", "B", "ClassNPSLCIHighExtended", "NonPublicSchoolsLicensedChildrenInstitutionHighExtended",
         "Classroom-based ADA included in line A-9", "Line A-10 must be less than or equal to line A-9"},
    };
    return rules;
}

std::unique_ptr<db::Recordset> ValidateAttCoeCHCcSe(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    // The 0 stands for an empty set, which has no position to save; restore then leaves the set
    // alone.
    const long saved = IsEmpty(CurrentValues) ? 0 : SavePosition(CurrentValues);
    auto restore = [&] {
        if (saved > 0) RestorePosition(CurrentValues, saved);
    };
    auto errors = RunRuleProcedure(
        CurrentValues, QString::fromLatin1(kAttCoeCHCcSeProcedureField),
        [&](db::Recordset& errors) {
            if (IsEmpty(CurrentValues)) return;
            CurrentValues.moveFirst();
            for (; !CurrentValues.EOF(); CurrentValues.moveNext()) {
                for (const ClassroomRule& rule : CommunitySchoolClassroomRules()) {
                    // With 12.5 in the classroom field and 10 in the other, the row is reported;
                    // an empty classroom field is 0 and passes, while 5 against an empty field is
                    // reported as 5 above 0.
                    const double part = amountOf(CurrentValues.value(QLatin1String(rule.classroom)));
                    const double whole = amountOf(CurrentValues.value(QLatin1String(rule.included)));
                    if (!amountAbove(part, whole)) continue;
                    AddErrorRow(errors, QStringLiteral("A"), QString::fromLatin1(rule.line),
                                QString::fromLatin1(rule.column), QStringLiteral("E"),
                                QString::fromLatin1(rule.classroom), QString::fromLatin1(rule.caption));
                    // These fields belong to the error row just added, so they have to be set
                    // after AddErrorRow and before the next rule adds another.
                    SetErrorField(errors, QStringLiteral("Res_County_ID"),
                                  CurrentValues.value(QStringLiteral("RES_COUNTY_ID")));
                    SetErrorField(errors, QStringLiteral("Res_School_District_ID"),
                                  CurrentValues.value(QStringLiteral("RES_SCHOOL_DISTRICT_ID")));
                    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QString::fromLatin1(rule.message)));
                    CopyKeysToErrorRow(CurrentValues, errors);
                }
            }
            // The walk leaves the set past its last row, so the normal end needs the restore as
            // well.
            restore();
        },
        restore);
    return errors;
}

}  // namespace pd::srv::validation
