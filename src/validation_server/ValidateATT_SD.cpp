#include "validation_server/ValidateATT_SD.h"

#include "validation_server/ErrorRows.h"
#include "validation_server/modGeneralRoutines.h"
#include "platform/runtime/Amounts.h"

namespace pd::srv::validation {

namespace {

// The sum of the columns on the current row; Null when any term is Null.
// Every column is read, so a missing column always fails.
Variant SumOfColumns(const std::vector<const char*>& columns, const db::Recordset& rows) {
    Variant sum;
    bool first = true;
    for (const char* column : columns) {
        const Variant v = rows.value(QString::fromLatin1(column));
        sum = first ? v : vb::add(sum, v);
        first = false;
    }
    return sum;
}

// A side of a comparison: one column's value as it stands, a sum of columns,
// or the number 0 for no columns.
Variant Operand(const std::vector<const char*>& columns, const db::Recordset& rows) {
    if (columns.empty()) return Variant(0);
    return SumOfColumns(columns, rows);
}

bool RuleFires(const AttSdRule& rule, const db::Recordset& rows) {
    // Every comparison is evaluated (a conjunction of the runtime evaluates
    // both parts); the rule fires only when all of them are true.
    bool allTrue = true;
    for (const AttSdComparison& c : rule.whenAll) {
        const Variant result = EvaluateAttSdComparison(c, rows);
        if (result.isNull() || !result.toBool()) allTrue = false;
    }
    return allTrue;
}

}  // namespace

Variant EvaluateAttSdComparison(const AttSdComparison& c, const db::Recordset& rows) {
    const vb::CmpResult r = CompareAmounts(Operand(c.left, rows), Operand(c.right, rows));
    if (r == vb::CmpResult::Null) return Variant::null();
    switch (c.op) {
    case AttSdComparison::Op::Less: return Variant(r == vb::CmpResult::Less);
    case AttSdComparison::Op::Greater: return Variant(r == vb::CmpResult::Greater);
    case AttSdComparison::Op::Equal: return Variant(r == vb::CmpResult::Equal);
    }
    return Variant(false);
}

std::unique_ptr<db::Recordset> ValidateATT_SD(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunRuleProcedure(CurrentValues, QString::fromLatin1(kAttSdProcedureField), [&](db::Recordset& errors) {
        if (IsEmpty(CurrentValues)) return;
        // One row per district: only the row the dispatcher stands on (the
        // first) is checked, and the rows are not moved.
        AddFiringRules(AttSdRules(), CurrentValues, errors);
    });
}

void AddFiringRules(const std::vector<AttSdRule>& rules, db::Recordset& CurrentValues, db::Recordset& errors) {
    for (const AttSdRule& rule : rules) {
        if (!RuleFires(rule, CurrentValues)) continue;
        AddErrorRow(errors, QString::fromLatin1(rule.section), QString::fromLatin1(rule.line),
                    QString::fromLatin1(rule.column), QString::fromLatin1(rule.type),
                    QString::fromLatin1(rule.fieldName), QString::fromLatin1(rule.caption));
        SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QString::fromLatin1(rule.message)));
        CopyKeysToErrorRow(CurrentValues, errors);
    }
}

}  // namespace pd::srv::validation
