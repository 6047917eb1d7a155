/*
 * Checks that the ADA reported for a district's small schools does not exceed the ADA in the
 * district's own attendance record. The three public procedures differ only in the table name they
 * pass, which selects an entry of SmallSchoolAdaRules(). The shared routine then sums the district
 * columns in the database, sums one column over the caller's rows, and adds a single error row if
 * the second total is greater.
 */
#include "validation_server/ValidateSmallSchools.h"

#include "platform/runtime/Amounts.h"
#include "server_interfaces/RowPosition.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/modGeneralRoutines.h"

#include <QStringList>

namespace pd::srv::validation {

const std::vector<SmallSchoolAdaRule>& SmallSchoolAdaRules() {
    // The column list is split at commas with no trimming, so it must contain no spaces. Where it
    // runs over two literals, the comma at the end of the first is needed, or two column names
    // would fuse into one. The columns should agree with the lines named in the message: eight for
    // elementary, five for high school, one for continuation.
    static const std::vector<SmallSchoolAdaRule> rules = {
        {"BRL_SD_NSES_ADA", "BRL_SD_NSES", "ELEM_ADA_GRADEK8",
         "ELEM_REGSCHL_KINDER,ELEM_REGSCHL_GRADE1TO3,ELEM_REGSCHL_GRADE4TO6,ELEM_REGSCHL_GRADE7TO8,ELEM_REGSCHL_OPP,"
         "ELEM_REGSCHL_HOME,ELEM_SP_EDU_SP_DAY_CLASS,ELEM_EXT_YEAR_SP_EDU_DAY_CLASS",
         "2", "Elementary Grades K-8 ADA",
         "Elementary ADA must be less than or equal to the sum of lines A-1 + A-2 + A-3 + A-4 + A-7 + A-8 + A-9 + "
         "A-13 in the Elementary Column of the School District Attendance Entry Screen"},
        {"BRL_SD_NSHS_ADA", "BRL_SD_NSHS", "HIGH_ADA_GRADE9TO12",
         "HIGH_REGSCHL_GRADE9TO12,HIGH_REGSCHL_OPP,HIGH_REGSCHL_HOME,HIGH_SP_EDU_SP_DAY_CLASS,"
         "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS",
         "2", "High School Grades 9-12 ADA",
         "High School ADA must be less than or equal to the sum of lines A-5 + A-7 + A-8 + A-9 + A-13 in the High "
         "Column of the School District Attendance entry screen"},
        {"BRL_SD_NSCHS_ADA", "BRL_SD_NSCHS", "HIGH_ADA", "HIGH_REGSCHL_CONT", "3",
         "High School Continuation Education ADA",
         "Continuation High School ADA must be less than or equal to the line A6 in the High Column of the School "
         "District Attendance entry screen"},
    };
    return rules;
}

namespace {

double orZero(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// The table argument must match an entry of SmallSchoolAdaRules() exactly, including case, because
// the rule found is used without a further test.
std::unique_ptr<db::Recordset> validateSmallSchoolAda(const char* table, db::Recordset& CurrentValues) {
    const SmallSchoolAdaRule* rule = nullptr;
    for (const SmallSchoolAdaRule& r : SmallSchoolAdaRules())
        if (qstrcmp(r.table, table) == 0) rule = &r;
    return RunRuleProcedure(CurrentValues, QString::fromLatin1(rule->procedureField), [&](db::Recordset& errors) {
        if (IsEmpty(CurrentValues)) return;
        // The district's total: the columns summed, each empty one as 0; no
        // row gives 0.
        QStringList terms;
        // One NULL operand makes a whole SQL sum NULL, which orZero would then turn into a
        // district total of 0. COALESCE keeps the other columns in the sum.
        for (const QString& c : QString::fromLatin1(rule->districtSum).split(u','))
            terms << QStringLiteral("COALESCE(%1, 0)").arg(c);
        std::unique_ptr<db::Connection> conn = OpenReadConnection();
        // The keys come from the caller's current row, so this has to run before the loop below
        // moves to the end.
        const Variant district = conn->scalar(
            QStringLiteral("SELECT ") + terms.join(QStringLiteral(" + ")) +
                QStringLiteral(" AS TOT_ADA FROM ATT_SD WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? "
                               "AND SCHOOL_DISTRICT_ID = ?"),
            {CurrentValues.value(QStringLiteral("FISCAL_YEAR")), CurrentValues.value(QStringLiteral("PERIOD_ID")),
             CurrentValues.value(QStringLiteral("COUNTY_ID")),
             CurrentValues.value(QStringLiteral("SCHOOL_DISTRICT_ID"))});
        // The schools' total over every row of the form.
        const long saved = SavePosition(CurrentValues);
        double schools = 0;
        for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext())
            schools += orZero(CurrentValues.value(QString::fromLatin1(rule->adaColumn)));
        // The loop ends past the last row. The position must be back before CopyKeysToErrorRow
        // reads the keys for the error.
        RestorePosition(CurrentValues, saved);
        // Equal totals pass. Schools with 60.5, empty and 40 sum to 100.5, which is an error
        // against a district total of 100 but not against 100.5.
        if (CompareAmounts(Variant(schools), Variant(orZero(district))) != vb::CmpResult::Greater) return;
        AddErrorRow(errors, QStringLiteral("A"), QString::fromLatin1(rule->line), QStringLiteral("A"),
                    QStringLiteral("E"), QString::fromLatin1(rule->adaColumn), QString::fromLatin1(rule->caption));
        SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QString::fromLatin1(rule->message)));
        CopyKeysToErrorRow(CurrentValues, errors);
    });
}

}  // namespace

std::unique_ptr<db::Recordset> ValidateBRL_SD_NSES_ADA(db::Recordset& CurrentValues, const ParamCollection*) {
    return validateSmallSchoolAda("BRL_SD_NSES_ADA", CurrentValues);
}
std::unique_ptr<db::Recordset> ValidateBRL_SD_NSHS_ADA(db::Recordset& CurrentValues, const ParamCollection*) {
    return validateSmallSchoolAda("BRL_SD_NSHS_ADA", CurrentValues);
}
std::unique_ptr<db::Recordset> ValidateBRL_SD_NSCHS_ADA(db::Recordset& CurrentValues, const ParamCollection*) {
    return validateSmallSchoolAda("BRL_SD_NSCHS_ADA", CurrentValues);
}

}  // namespace pd::srv::validation
