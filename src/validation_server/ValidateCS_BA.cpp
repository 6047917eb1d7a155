/*
 * Checks each row's classroom-based amount against its total, adds both up over all rows and
 * compares the two sums with totals queried from ATT_CS_BG_U. The keys for that query come from
 * the first row, so the rows are expected to belong to one school, year and period. The district
 * type selects which block grant rows are summed and how the message names them. The steps depend
 * on the row position: keys are read before the walk, and the set goes back to its first row
 * before the sum errors copy their keys.
 */
#include "validation_server/ValidateCS_BA.h"

#include "platform/runtime/Amounts.h"
#include "platform/runtime/VbError.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/modGeneralRoutines.h"

namespace pd::srv::validation {

namespace {

const QString kCaptionA1 = QStringLiteral("ADA Total");
const QString kCaptionA2 = QStringLiteral("Classroom-based ADA included in line A-1");

// A sum that turns Null at the first Null it meets.
struct NullableSum {
    // Once null is set, value no longer counts: 5, Null, 3 leaves null true whatever value holds.
    // An empty cell is different and adds 0.
    double value = 0;
    bool null = false;
    void add(const Variant& v) {
        if (null) return;
        if (v.isNull()) {
            null = true;
            return;
        }
        value += v.isEmpty() ? 0.0 : v.toDouble();
    }
};

// A key of the first row as a bound whole number; an empty or Null key raises.
Variant key(const db::Recordset& rows, const char* column) {
    const Variant v = rows.value(QLatin1String(column));
    if (v.isNull() || v.isEmpty())
        raise(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null (%1)").arg(QLatin1String(column)));
    // The cast drops any fraction, so the query compares whole numbers.
    return Variant(static_cast<std::int64_t>(v.toDouble()));
}

// The block grant total fails the rule when it is Null or below the form's sum
// (a Null sum passes against a total).
bool exceedsBlockGrant(const Variant& total, const NullableSum& sum) {
    // The order of the tests matters: a missing total fails even when the form's sum is Null too.
    // With both present, a total of 90 against a sum of 100 fails, and 100 against 100 passes.
    if (total.isNull() || total.isEmpty()) return true;
    if (sum.null) return false;
    return CompareAmounts(total.toDouble(), sum.value) == vb::CmpResult::Less;
}

}  // namespace

std::unique_ptr<db::Recordset> ValidateCS_BA(db::Recordset& CurrentValues, const ParamCollection* Params) {
    return RunRuleProcedure(CurrentValues, QString::fromLatin1(kCsBaProcedureField), [&](db::Recordset& errors) {
        if (IsEmpty(CurrentValues)) return;
        // Saved only after the empty check, since a set without rows has no position to return to.
        const long saved = SavePosition(CurrentValues);
        CurrentValues.moveFirst();

        if (!Params || !Params->contains(QStringLiteral("DistrictType")) ||
            !Params->contains(QStringLiteral("LogonDistrictID")))
            raise(err::InvalidProcedureCall, QStringLiteral("The parameters DistrictType and LogonDistrictID were not given"));
        // Upper case makes the comparison with UNIFIED below independent of how the caller writes
        // it; a missing value becomes an empty text and counts as not unified.
        const QString districtType = vb::strOrEmpty(Params->value(QStringLiteral("DistrictType"))).toUpper();
        const Variant logon = Params->value(QStringLiteral("LogonDistrictID"));
        if (!vb::isNumeric(logon) || logon.isNull() || logon.isEmpty())
            raise(err::TypeMismatch, QStringLiteral("Type mismatch (LogonDistrictID)"));
        // For this one logon district no rule runs and no error row is added. The position is put
        // back here because the return bypasses the restore at the end.
        if (logon.toLong() == 67041) {
            RestorePosition(CurrentValues, saved);
            return;
        }
        const bool unified = districtType == QLatin1String("UNIFIED");

        // The block grant rows of the school of the first row.
        const Variant year = key(CurrentValues, "Fiscal_Year");
        // All keys are taken before the walk, while the first row is current; after the loop there
        // is no current row to read them from.
        const Variant period = key(CurrentValues, "Period_ID");
        const Variant county = key(CurrentValues, "County_ID");
        const Variant district = key(CurrentValues, "School_District_ID");
        const Variant school = key(CurrentValues, "School_ID");

        // Rule 1 on every row, and the two sums.
        NullableSum ada, classroom;
        for (; !CurrentValues.EOF(); CurrentValues.moveNext()) {
            const Variant total = CurrentValues.value(QStringLiteral("ADA_TOT"));
            const Variant cls = CurrentValues.value(QStringLiteral("ClassADA"));
            if (CompareAmounts(cls, total) == vb::CmpResult::Greater) {
                AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("E"),
                            QStringLiteral("ClassADA"), kCaptionA2);
                SetErrorField(errors, QStringLiteral("Res_County_ID"), CurrentValues.value(QStringLiteral("Res_County_ID")));
                SetErrorField(errors, QStringLiteral("Res_School_District_ID"),
                              CurrentValues.value(QStringLiteral("Res_School_District_ID")));
                SetErrorField(errors, QStringLiteral("Error_Msg"),
                              Variant(QStringLiteral("Line A-2 must be less than or equal to line A-1")));
                CopyKeysToErrorRow(CurrentValues, errors);
            }
            // Outside the test, so the amounts of a row just reported still go into the sums.
            ada.add(total);
            classroom.add(cls);
        }
        // The loop ended past the last row. The sum errors below copy their keys from the current
        // row, which is the first one from here on.
        CurrentValues.moveFirst();

        std::unique_ptr<db::Connection> conn = OpenReadConnection();
        db::Recordset bg;
        // Sums without grouping give exactly one row, even when nothing matches; both are then
        // Null and both rules below report an error. A row with Null in one of two added columns
        // drops out of that sum.
        bg.open(QStringLiteral("SELECT SUM(RES_ELEM_ADA_TOT + RES_HIGH_ADA_TOT), SUM(ClassTotElem + ClassTotHigh) "
                               "FROM ATT_CS_BG_U WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? "
                               "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND TYPE = ?"),
                *conn, {year, period, county, district, school, Variant(unified ? 11 : 1)});
        bg.disconnect();
        conn->close();
        bg.moveFirst();
        // Read by position, so the order has to stay that of the select list.
        const Variant adaTotal = bg.field(0).value();
        const Variant classTotal = bg.field(1).value();
        // Follows the same flag as the TYPE value bound above, so the message names the rows that
        // were summed.
        const QString whose = unified ? QStringLiteral("Non Resident") : QStringLiteral("Resident");

        if (exceedsBlockGrant(adaTotal, ada)) {
            AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("E"),
                        QStringLiteral("ADA_TOT"), kCaptionA1);
            SetErrorField(errors, QStringLiteral("Error_Msg"),
                          Variant(QStringLiteral("Sum of ADA totals must be less than or equal to Charter School "
                                                 "Block Grant ADA totals A-41 for ") +
                                  whose));
            CopyKeysToErrorRow(CurrentValues, errors);
        }
        // Independent of the rule before it: one call can report both sums, one or neither.
        if (exceedsBlockGrant(classTotal, classroom)) {
            AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("E"),
                        QStringLiteral("ClassADA"), kCaptionA2);
            SetErrorField(errors, QStringLiteral("Error_Msg"),
                          Variant(QStringLiteral("Sum of Classroom ADA totals must be less than or equal to Charter "
                                                 "School Block Grant Classroom-based ADA totals A-42 for ") +
                                  whose));
            CopyKeysToErrorRow(CurrentValues, errors);
        }
        RestorePosition(CurrentValues, saved);
    });
}

}  // namespace pd::srv::validation
