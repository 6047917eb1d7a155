/*
 * Adds an error row for each rule that the first row of CurrentValues breaks against its
 * allocation and transfer rows. The rule body runs as a callback of RunRuleProcedure. One pass
 * over the allocation rows fills four sums, which the first rules compare with the form's own
 * totals; the justification and transfer rules then run their own queries. The queries share one
 * connection and one key list, and the connection is closed before the transfer rows are walked.
 */
#include "validation_server/ValidateInfantFunding.h"

#include "platform/runtime/Amounts.h"
#include "platform/runtime/VbError.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/modGeneralRoutines.h"

namespace pd::srv::validation {

namespace {

// A sum that turns Null at the first Null it meets.
struct NullableSum {
    // Once null is set this holds only the part added before the Null, so readers test null first.
    double value = 0;
    bool null = false;
    // Empty counts 0, while a Null ends the sum for good: 2, Null, 3 leaves value 2 and null true.
    // With no rows at all the sum is 0 and not Null, unlike SUM in SQL.
    void add(const Variant& v) {
        if (null) return;
        if (v.isNull()) {
            null = true;
            return;
        }
        value += v.isEmpty() ? 0.0 : v.toDouble();
    }
};

bool hasValue(const Variant& v) { return !v.isNull() && !v.isEmpty(); }

// Both sides hold a value and the amounts differ.
bool differs(const Variant& a, const Variant& b) {
    // A missing side means "no difference": 3 against Null is not a change, 3 against 0 is.
    return hasValue(a) && hasValue(b) && !sameAmount(a.toDouble(), b.toDouble());
}

// A sum over no rows takes part as 0, so it differs from a form total of 5.
bool sumDiffers(const NullableSum& sum, const Variant& v) {
    return !sum.null && hasValue(v) && !sameAmount(sum.value, v.toDouble());
}

// A missing key raises instead of being bound, because "= NULL" matches no row in SQL and would
// look like a form without allocations.
Variant key(const db::Recordset& rows, const char* column) {
    const Variant v = rows.value(QLatin1String(column));
    if (!hasValue(v))
        raise(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null (%1)").arg(QLatin1String(column)));
    // The cast cuts off any fraction, so a whole number is bound whatever numeric type the column
    // has.
    return Variant(static_cast<std::int64_t>(v.toDouble()));
}

// The operated columns of lines B-1 to B-6 (without the period prefix).
const char* const kOperated[] = {"AllocSDC1SeOp", "AllocSDC2SeOp", "AllocSDC1NSeOp",
                                 "AllocSDC2NseOp", "AllocResSpltOp", "AllocDISOp"};
// arg() puts the prefix in place of every %1, so one text serves both periods' columns. SQL adds
// the six columns within a row before it sums over the rows.
const char* const kAllocatedSum =
    "SUM(%1AllocSDC1Se + %1AllocSDC2Se + %1AllocSDC1NSe + %1AllocSDC2Nse + %1AllocResSplt + %1AllocDIS)";
// The markers are bound by position: the parameter lists below must keep the order district,
// school, county, year, period.
const char* const kKeyWhere =
    " WHERE school_district_id = ? AND School_ID = ? AND County_ID = ? AND Fiscal_Year = ? AND Period_ID = ?";

// The error row is added first, so that the message and the keys have a row to go to.
void raiseRule(db::Recordset& errors, db::Recordset& row, const char* section, const char* line,
               const char* field, const char* caption, const char* message) {
    AddErrorRow(errors, QLatin1String(section), QLatin1String(line), QStringLiteral("A"), QStringLiteral("E"),
                QLatin1String(field), QLatin1String(caption));
    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QLatin1String(message)));
    CopyKeysToErrorRow(row, errors);
}

}  // namespace

std::unique_ptr<db::Recordset> ValidateInfantFunding(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunRuleProcedure(CurrentValues, QString::fromLatin1(kInfantFundingProcedureField), [&](db::Recordset& errors) {
        // Leaves before the cursor is touched, as there is no first row to take keys from.
        if (IsEmpty(CurrentValues)) return;
        const long saved = SavePosition(CurrentValues);
        CurrentValues.moveFirst();
        db::Recordset& row = CurrentValues;

        const Variant district = key(row, "School_District_ID");
        const Variant school = key(row, "School_ID");
        const Variant county = key(row, "County_ID");
        const Variant year = key(row, "Fiscal_Year");
        const Variant period = key(row, "Period_ID");
        // Period 3 also reads the P2 columns, for example P2AllocSDC1SeOp.
        const QString prefix = period.toLong() == 1 ? QStringLiteral("P1") : QStringLiteral("P2");
        const QString where = QLatin1String(kKeyWhere);
        const db::Params keys{district, school, county, year, period};

        std::unique_ptr<db::Connection> conn = OpenReadConnection();
        db::Recordset alloc;
        alloc.open(QStringLiteral("SELECT * FROM InfantFundingAllocation") + where, *conn, keys);
        alloc.disconnect();

        NullableSum operated, cert, cls, disOperated;
        const bool anyAllocation = !IsEmpty(alloc);
        // A missing allocation does not end the check. The sums stay 0 and are still compared with
        // the form's totals.
        if (!anyAllocation) {
            raiseRule(errors, row, "B", "", "InSeSDC1", "Allocation", "Allocation must have at least one record");
        } else {
            for (alloc.moveFirst(); !alloc.EOF(); alloc.moveNext()) {
                // The six columns of every row go into one sum, so a single Null in any of them
                // silences the operated total rule. Rows with 2 and 3 units give 5.
                for (const char* c : kOperated) operated.add(alloc.value(prefix + QLatin1String(c)));
                cert.add(alloc.value(QStringLiteral("InDTSCert")));
                cls.add(alloc.value(QStringLiteral("InDTSClass")));
                disOperated.add(alloc.value(prefix + QStringLiteral("AllocDISOp")));
            }
        }

        // The suffix (1) tells this finding from the other one on line A-5, which ends in (2).
        if (sumDiffers(operated, row.value(QStringLiteral("InOpTotal"))))
            raiseRule(errors, row, "A", "5", "InAllocTotal(1)", "Total",
                      "Sum of Operated Units of all records of Allocation must be equal to Total Operated of "
                      "Infant Funding");
        if (sumDiffers(cert, row.value(QStringLiteral("InDTSCert"))))
            raiseRule(errors, row, "A", "6", "InDTSCert", "Certificated",
                      "Sum of DIS FTE Certificated Of Allocation must be equal to DIS FTE Certificated of Infant "
                      "Funding");
        if (sumDiffers(cls, row.value(QStringLiteral("InDTSClass"))))
            raiseRule(errors, row, "A", "7", "InDTSClass", "Classified",
                      "Sum of DIS FTE Classified of Allocation must be equal to DIS FTE Classified of Infant "
                      "Funding");
        // The flags are tested here because a sum with a Null holds only a partial value. 1.5
        // certificated and 0.5 classified match 2 operated units. The sums span all rows, so a
        // surplus in one row can offset a shortage in another.
        if (anyAllocation && !cert.null && !cls.null && !disOperated.null &&
            !sameAmount(cert.value + cls.value, disOperated.value))
            raiseRule(errors, row, "B", "6", "InSeSDC2", "Designated Instruction & Services",
                      "Sum of DIS FTE Certificated (B-7) + Sum of DIS FTE Classified (B-8) must be equal to DIS "
                      "(B-6) by Districts");

        // I5: changed units need a justification.
        const char* const operatedCols[] = {"InOpSDC1", "InOpSDC2", "InOpRs", "InOpDIS"};
        // Paired by index with operatedCols, so both lists must keep the same order. Only period 1
        // uses this one.
        const char* const allocatedCols[] = {"InAllocSDC1", "InAllocSDC2", "InAllocRs", "InAllocDIS"};
        bool changed = false;
        if (period.toLong() == 1) {
            for (int i = 0; i < 4 && !changed; ++i)
                changed = differs(row.value(QLatin1String(allocatedCols[i])), row.value(QLatin1String(operatedCols[i])));
        } else {
            db::Recordset prior;
            // The same keys with the period lowered by one: period 2 is compared with period 1.
            prior.open(QStringLiteral("SELECT * FROM InfantFunding") + where, *conn,
                       {district, school, county, year, Variant(static_cast<std::int64_t>(period.toLong() - 1))});
            prior.disconnect();
            if (IsEmpty(prior)) {
                // With nothing to compare against, the units count as changed and a justification
                // is required.
                changed = true;
            } else {
                prior.moveFirst();
                for (int i = 0; i < 4 && !changed; ++i)
                    changed = differs(prior.value(QLatin1String(operatedCols[i])),
                                      row.value(QLatin1String(operatedCols[i])));
            }
        }
        const Variant justification = row.value(QStringLiteral("Justification"));
        // A text of blanks counts as missing, just like Null.
        if (changed && (justification.isNull() || vb::strOrEmpty(justification).trimmed().isEmpty()))
            raiseRule(errors, row, "D", "1", "Justification", "Justification for redistribution of Units",
                      "Justification must be filled");

        // I6: the allocated units against the total allocated and the net transfers.
        const Variant allocatedTotal =
            conn->scalar(QStringLiteral("SELECT ") + QString::fromLatin1(kAllocatedSum).arg(prefix) +
                             QStringLiteral(" FROM InfantFundingAllocation") + where,
                         keys);
        // Grouping leaves at most one row for each transfer type.
        db::Recordset transfers;
        transfers.open(QStringLiteral("SELECT SUM(TrSDC1 + TrSDC2 + TrRs + TrDIS) AS TotTransfer, TrType "
                                      "FROM InfantFundingTransfer") +
                           where + QStringLiteral(" GROUP BY TrType"),
                       *conn, keys);
        // The rows are detached before the connection closes, since the loop below still reads
        // them.
        transfers.disconnect();
        conn->close();
        // Type 1 adds and type 2 subtracts; other types leave net alone. With 3 in and 1 out net
        // is 2, so a form total of 10 needs 12 allocated units.
        double net = 0;
        if (!IsEmpty(transfers)) {
            for (transfers.moveFirst(); !transfers.EOF(); transfers.moveNext()) {
                const Variant type = transfers.value(QStringLiteral("TrType"));
                const Variant total = transfers.value(QStringLiteral("TotTransfer"));
                // A group without a total counts 0, so it cannot switch the rule off.
                const double amount = hasValue(total) ? total.toDouble() : 0.0;
                // GROUP BY puts rows with a Null type into a group of their own, which belongs to
                // neither direction.
                if (!hasValue(type)) continue;
                if (type.toLong() == 1) net += amount;
                else if (type.toLong() == 2) net -= amount;
            }
        }
        const Variant formTotal = row.value(QStringLiteral("InAllocTotal"));
        // Without allocation rows the SUM is Null, and this rule stays silent.
        if (hasValue(allocatedTotal) && hasValue(formTotal) &&
            !sameAmount(formTotal.toDouble() + net, allocatedTotal.toDouble()))
            raiseRule(errors, row, "A", "5", "InAllocTotal(2)", "Total",
                      "Sum of Allocated Units (B-1 to B-6) of all records of allocation must be equal to Total "
                      "Allocated of Infant Funding + (Sum of Transfer In - Sum of Transfer Out) of all records of "
                      "Transfer");
        RestorePosition(CurrentValues, saved);
    });
}

}  // namespace pd::srv::validation
