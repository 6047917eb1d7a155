/*
 * Checks two special education forms row by row and adds an error row where amounts contradict
 * each other or a cost is not positive. The ROC/P check applies a constant rule table to the rows
 * of one period and restores the caller's row position. The cost pool check lifts the caller's
 * filter, stops at the first failing claim and puts the filter back. The two treat an empty amount
 * differently: the first skips the rule, the second reports an error.
 */
#include "validation_server/ValidateRocpHandicappedCostPool.h"

#include "platform/runtime/Amounts.h"
#include "server_interfaces/RowPosition.h"
#include "validation_server/ErrorRows.h"

namespace pd::srv::validation {

namespace {

bool empty(const Variant& v) { return v.isNull() || v.isEmpty(); }

}  // namespace

const std::vector<RocpHandicappedRule>& RocpHandicappedRules() {
    // The rules come in two groups over the same three lines, first those for ADA 0 and then those
    // for expenditures 0. The table is built on the first call and lives until the program ends,
    // so the returned reference stays valid.
    static const std::vector<RocpHandicappedRule> rules = {
        {"1", "A", "ADA_HADICAPPED_PERSONS", "EXP_HADICAPPED_PERSONS", "Visually Handicapped Persons", true,
         "Line A-1 ADA must be greater than 0 if line A-1 Expenditures are greater than 0 "},
        {"2", "A", "ADA_DEAF_PERSONS", "EXP_DEAF_PERSONS", "Deaf Persons", true,
         "Line A-2 ADA must be greater than 0 if line A-2 Expenditures are greater than 0 "},
        {"3", "A", "ADA_ORTHO_HANDICAP", "EXP_ORTHO_HANDICAP", "Orthopedically Handicapped Persons", true,
         "Line A-3 ADA must be greater than 0 if line A-3 Expenditures are greater than 0 "},
        {"1", "B", "ADA_HADICAPPED_PERSONS", "EXP_HADICAPPED_PERSONS", "Visually Handicapped Persons", false,
         "Line A-1 Expenditures must be greater than 0 if line A-1 ADA is greater than 0 "},
        {"2", "B", "ADA_DEAF_PERSONS", "EXP_DEAF_PERSONS", "Deaf Persons", false,
         "Line A-2 Expenditures must be greater than 0 if line A-2 ADA is greater than 0 "},
        {"3", "B", "ADA_ORTHO_HANDICAP", "EXP_ORTHO_HANDICAP", "Orthopedically Handicapped Persons", false,
         "Line A-3 Expenditures must be greater than 0 if line A-3 ADA is greater than 0 "},
    };
    return rules;
}

std::unique_ptr<db::Recordset> ValidateSE_SDCOE_ROCPH(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    const long saved = IsEmpty(CurrentValues) ? 0 : SavePosition(CurrentValues);
    auto restore = [&] {
        if (saved != 0) RestorePosition(CurrentValues, saved);
    };
    return RunRuleProcedure(
        CurrentValues, QString::fromLatin1(kRocpHandicappedProcedureField),
        [&](db::Recordset& errors) {
            if (IsEmpty(CurrentValues)) return;
            for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext()) {
                const Variant period = CurrentValues.value(QStringLiteral("PERIOD_ID"));
                // An empty period is skipped like a period other than 3, without an error.
                if (empty(period) || period.toLong() != 3) continue;
                for (const RocpHandicappedRule& rule : RocpHandicappedRules()) {
                    const Variant ada = CurrentValues.value(QLatin1String(rule.ada));
                    const Variant exp = CurrentValues.value(QLatin1String(rule.exp));
                    if (empty(ada) || empty(exp)) continue;
                    const bool adaZero = sameAmount(ada.toDouble(), 0.0);
                    const bool expZero = sameAmount(exp.toDouble(), 0.0);
                    // The flag selects which side must be 0 for the rule to fire. ADA 0 with
                    // expenditures 500 fires the column A rule, ADA 12.5 with expenditures 0 fires
                    // the column B rule, and two zeros or two nonzero amounts fire neither. A line
                    // can therefore add at most one error per row.
                    if (rule.adaZero ? !(adaZero && !expZero) : !(!adaZero && expZero)) continue;
                    AddErrorRow(errors, QStringLiteral("A"), QString::fromLatin1(rule.line),
                                QString::fromLatin1(rule.column), QStringLiteral("E"), QString::fromLatin1(rule.ada),
                                QString::fromLatin1(rule.caption));
                    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QString::fromLatin1(rule.message)));
                    CopyKeysToErrorRow(CurrentValues, errors);
                }
            }
            restore();
        },
        restore);
}

std::unique_ptr<db::Recordset> ValidateSeCostPool(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    // Must be read before the rule clears the filter, since putBack has no other record of it.
    const QString callersFilter = CurrentValues.filter();
    auto putBack = [&] {
        // Exceptions are swallowed so that a failure to reset the filter cannot replace the result
        // or an earlier error. The comparison makes a second call do nothing once the filter is
        // back.
        try {
            if (CurrentValues.filter() != callersFilter) CurrentValues.setFilter(callersFilter);
        } catch (...) {
        }
    };
    return RunRuleProcedure(
        CurrentValues, QString::fromLatin1(kCostPoolProcedureField),
        [&](db::Recordset& errors) {
            if (!callersFilter.isEmpty()) CurrentValues.setFilter(QString());
            // Tested after the filter is lifted, because a filter that hides the whole set would
            // otherwise make it look empty and skip the rule.
            if (!IsEmpty(CurrentValues)) {
                for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext()) {
                    const Variant cost = CurrentValues.value(QStringLiteral("TotalNonPubSinglePlace"));
                    // An empty cost does not pass: it falls through to the error just as 0 or -5
                    // does.
                    if (!empty(cost) && amountAbove(cost.toDouble(), 0.0)) continue;
                    AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("A"),
                                QStringLiteral("E"), QStringLiteral("TotalNonPubSinglePlace"),
                                QStringLiteral("Total Nonpublic School Costs for this Student"));
                    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QStringLiteral("Must be greater than Zero")));
                    CopyKeysToErrorRow(CurrentValues, errors);
                    // Leaving here keeps the result to one error row, whose keys were copied while
                    // the first failing claim was still current.
                    break;
                }
            }
            putBack();
        },
        putBack);
}

}  // namespace pd::srv::validation
