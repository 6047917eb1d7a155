/*
 * Adds up TaxPer over the caller's rows as whole ten-billionths and compares the total with 100
 * exactly, without a tolerance. The loop moves the caller's own cursor, so the position is saved
 * first and put back through one lambda, which also goes to RunRuleProcedure.
 */
#include "validation_server/ValidateSpEdTaxAlloc.h"

#include "server_interfaces/RowPosition.h"
#include "validation_server/ErrorRows.h"

namespace pd::srv::validation {

std::int64_t decimalTenBillionths(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    // The value's decimal text at ten places, read back as a whole number.
    QString text = QString::number(v.toDouble(), 'f', 10);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    // Dropping the point scales by ten billion: 33.33 is "33.3300000000" and becomes 333300000000.
    text.remove(QLatin1Char('.'));
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // Reached above about 922 million, where the digits outgrow 64 bits, and for NaN or infinity.
    if (!ok) throw VbError(err::Overflow, QStringLiteral("Overflow"));
    return negative ? -n : n;
}

std::unique_ptr<db::Recordset> ValidateSpEdTaxAlloc(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    const long saved = IsEmpty(CurrentValues) ? 0 : SavePosition(CurrentValues);
    auto restore = [&] {
        if (saved > 0) RestorePosition(CurrentValues, saved);
    };
    auto errors = RunRuleProcedure(
        CurrentValues, QString::fromLatin1(kSpEdTaxAllocProcedureField),
        [&](db::Recordset& errors) {
            // Without this, no rows would total 0 and be reported.
            if (IsEmpty(CurrentValues)) return;
            std::int64_t total = 0;
            for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext())
                total += decimalTenBillionths(CurrentValues.value(QStringLiteral("TaxPer")));
            // Must precede CopyKeysToErrorRow, because the loop leaves the cursor past the last
            // row.
            restore();
            if (total == 100LL * 10000000000LL) return;
            AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("E"),
                        QStringLiteral("TaxPer"), QStringLiteral("Percentage of Tax Allocation"));
            SetErrorField(errors, QStringLiteral("Error_Msg"),
                          Variant(QStringLiteral("Sum of all Percentage must be equal to 100")));
            CopyKeysToErrorRow(CurrentValues, errors);
        },
        restore);
    return errors;
}

}  // namespace pd::srv::validation
