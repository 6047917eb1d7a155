/*
 * Runs one rule table over every row of either residence form and adds an error row for each rule
 * that fires. The two public procedures only choose the form, which sets the procedure field and
 * the message wording. The columns are looked up first, then each row meets the rules in table
 * order, and each finding gets a where clause built from that row's keys and residence. The
 * caller's cursor position is saved before the walk and restored after it.
 */
#include "validation_server/ValidateResidenceAttendance.h"

#include "validation_server/ErrorRows.h"
#include "validation_server/modGeneralRoutines.h"

namespace pd::srv::validation {

namespace {

const char* const kCapCumulative = "Grades 1 - 12 Cumulative Enrollment Related to the ADA Reported in section A";
const char* const kMsgElem =
    "Elementary cumulative enrollment on line B-7 must be greater than or equal to the sum of the Elementary ADA "
    "on lines A-2 + A-3 + A-4";

// Selects wording and procedure field only; the conditions do not depend on it.
enum class Form { BS, SUPP };

std::unique_ptr<db::Recordset> ValidateResidenceAttendance(db::Recordset& CurrentValues, Form form) {
    const QString procedureField = form == Form::BS ? QStringLiteral("ATT_SD_BS") : QStringLiteral("ATT_SD_SUPP");
    return RunRuleProcedure(CurrentValues, procedureField, [&](db::Recordset& errors) {
        if (IsEmpty(CurrentValues)) return;
        const long saved = SavePosition(CurrentValues);
        CurrentValues.moveFirst();
        // Every column is looked up before the rules run on any row.
        for (const char* column : ResidenceAttendanceColumns()) (void)CurrentValues.field(QLatin1String(column));
        for (; !CurrentValues.EOF(); CurrentValues.moveNext()) {
            // Rows are the outer loop, so the findings of one residence stay together.
            for (const ResidenceAttendanceRule& rule : ResidenceAttendanceRules()) {
                const Variant fires = EvaluateAttSdComparison(rule.firesWhen, CurrentValues);
                // A condition that comes out Null does not fire. The Null test has to come before
                // toBool.
                if (fires.isNull() || !fires.toBool()) continue;
                AddErrorRow(errors, QString::fromLatin1(rule.section), QString::fromLatin1(rule.line),
                            QString::fromLatin1(rule.column), QStringLiteral("E"), QString::fromLatin1(rule.fieldName),
                            QString::fromLatin1(rule.caption));
                // Built once and used for both clause fields, so they cannot drift apart.
                const QString where = ResidenceWhereClause(CurrentValues);
                SetErrorField(errors, QStringLiteral("Where_Clause"), Variant(where));
                SetErrorField(errors, QStringLiteral("Where_Clause_Description"), Variant(where));
                // The form's rows share the district's keys, so the residence ids are needed to
                // tell which row a finding belongs to.
                SetErrorField(errors, QStringLiteral("Res_County_ID"), CurrentValues.value(QStringLiteral("RES_COUNTY_ID")));
                SetErrorField(errors, QStringLiteral("Res_School_District_ID"),
                              CurrentValues.value(QStringLiteral("RES_SCHOOL_DISTRICT_ID")));
                SetErrorField(errors, QStringLiteral("Error_Msg"),
                              Variant(QString::fromLatin1(form == Form::BS ? rule.messageBS : rule.messageSUPP)));
                CopyKeysToErrorRow(CurrentValues, errors);
            }
        }
        RestorePosition(CurrentValues, saved);
    });
}

}  // namespace

const std::vector<ResidenceAttendanceRule>& ResidenceAttendanceRules() {
    using Op = AttSdComparison::Op;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. Each condition states the failure, not the requirement: a cumulative enrollment of
    // 100 against ADA of 40, 35 and 30 fires because 100 is less than 105, while 105 passes. The
    // values are positional and must follow the member order of the struct.
    static const std::vector<ResidenceAttendanceRule> rules = {
        // Kindergarten is not part of the cumulative enrollment.
        {"B", "7", "A", "ELEM_GRADE1TO12_CUM_ADA", kCapCumulative,
         {{"ELEM_GRADE1TO12_CUM_ADA"}, Op::Less,
          {"ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6", "ELEM_REGSCHL_GRADE7TO8"}},
         kMsgElem, kMsgElem},
        {"B", "7", "B", "HIGH_GRADE1TO12_CUM_ADA", kCapCumulative,
         {{"HIGH_GRADE1TO12_CUM_ADA"}, Op::Less, {"HIGH_REGSCHL_GRADE9TO12"}},
         "High cumulative enrollment on line B-7 must be greater than or equal to line A-5.",
         "High cumulative enrollment on line B-7 must be greater than or equal to line A-5"},
    };
    return rules;
}

const std::vector<const char*>& ResidenceAttendanceColumns() {
    // Holds the columns the rule conditions name plus the two residence ids. A rule that uses a
    // new column needs it added here, or its absence would show only once that rule runs.
    static const std::vector<const char*> columns = {
        "RES_COUNTY_ID",          "RES_SCHOOL_DISTRICT_ID", "ELEM_GRADE1TO12_CUM_ADA", "ELEM_REGSCHL_GRADE1TO3",
        "ELEM_REGSCHL_GRADE4TO6", "ELEM_REGSCHL_GRADE7TO8", "HIGH_REGSCHL_GRADE9TO12", "HIGH_GRADE1TO12_CUM_ADA"};
    return columns;
}

QString ResidenceWhereClause(const db::Recordset& rows) {
    // The label brings its own " AND ", so the parts are simply joined and the first one goes
    // without it.
    auto part = [&](const char* label, const char* column) {
        return QString::fromLatin1(label) + KeyValueText(rows.value(QLatin1String(column)));
    };
    return part("Fiscal_Year = ", "Fiscal_Year") + part(" AND Period_ID = ", "Period_ID") +
           part(" AND County_ID = ", "County_ID") + part(" AND School_District_ID = ", "School_District_ID") +
           part(" AND School_ID = ", "School_ID") + part(" AND Res_County_ID = ", "RES_COUNTY_ID") +
           part(" AND Res_School_District_ID = ", "RES_SCHOOL_DISTRICT_ID");
}

// Shares its rules with the supplemental form and differs in the High School message only by a
// final full stop.
std::unique_ptr<db::Recordset> ValidateATT_SD_BS(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return ValidateResidenceAttendance(CurrentValues, Form::BS);
}

std::unique_ptr<db::Recordset> ValidateATT_SD_SUPP(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return ValidateResidenceAttendance(CurrentValues, Form::SUPP);
}

}  // namespace pd::srv::validation
