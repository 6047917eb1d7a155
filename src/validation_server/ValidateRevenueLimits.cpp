/*
 * Compares the caller's revenue-limit rows with a limit and adds one error row for each breach
 * found. The charter check needs only the two amounts on the row itself. The small school check
 * reads the district's schools from three ADA tables, then compares them with the caller's rows
 * first as a set and then as a count. Both run inside RunRuleProcedure, walk the caller's own row
 * set, and so must put its position back afterwards. CopyKeysToErrorRow takes the keys from the
 * current row, so the position matters whenever an error is added.
 */
#include "validation_server/ValidateRevenueLimits.h"

#include "platform/runtime/Amounts.h"
#include "server_interfaces/RowPosition.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/modGeneralRoutines.h"

#include <QSet>

namespace pd::srv::validation {

namespace {

// A table name cannot be bound as an SQL parameter, so these fixed names are joined into the query
// text. The school set and the row count are both built from this list, so a change here affects
// both rules of the small school check.
const char* const kAdaForms[] = {"BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA"};

// The order must match the question marks in kDistrictWhere: year, period, county, district.
// Values are bound by position, so swapping two would query the wrong district.
db::Params districtKeys(db::Recordset& rs) {
    return {rs.value(QStringLiteral("Fiscal_Year")), rs.value(QStringLiteral("Period_ID")),
            rs.value(QStringLiteral("County_ID")), rs.value(QStringLiteral("School_District_ID"))};
}

const QString kDistrictWhere =
    QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?");

// A Null key has to stop the check before any query. In SQL a comparison with NULL is not true, so
// the ADA queries would return nothing and the caller's schools would all be reported as
// different.
void requireKeys(const db::Params& keys) {
    for (const Variant& v : keys)
        if (v.isNull() || v.isEmpty()) throw VbError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

}  // namespace

std::unique_ptr<db::Recordset> ValidateCharterRevenueLimitK12(db::Recordset& CurrentValues,
                                                              const ParamCollection* /*Params*/) {
    // Taken before anything moves the rows. An empty set has no position to save, and the 0 makes
    // restore do nothing.
    const long saved = IsEmpty(CurrentValues) ? 0 : SavePosition(CurrentValues);
    auto restore = [&] {
        if (saved > 0) RestorePosition(CurrentValues, saved);
    };
    return RunRuleProcedure(
        CurrentValues, QStringLiteral("CharterRevenueLimitK12"),
        [&](db::Recordset& errors) {
            if (IsEmpty(CurrentValues)) return;
            for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext()) {
                const Variant total = CurrentValues.value(QStringLiteral("TotalNonResidentADA"));
                const Variant classroom = CurrentValues.value(QStringLiteral("NonResidentClassrommBasedADA"));
                if (total.isNull() || total.isEmpty() || classroom.isNull() || classroom.isEmpty()) continue;
                // Only a classroom-based amount above the total goes on to the error: 12 against a
                // total of 10 is reported, 10 against 10 is not.
                if (!amountAbove(classroom.toDouble(), total.toDouble())) continue;
                AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("E"),
                            QStringLiteral("NonResidentClassrommBasedADA"),
                            QStringLiteral("Non-Resident classroom based ADA"));
                SetErrorField(errors, QStringLiteral("Error_Msg"),
                              Variant(QStringLiteral("Line A-2 must be less than or equal to line A-1")));
                CopyKeysToErrorRow(CurrentValues, errors);
            }
            restore();
        },
        restore);
}

std::unique_ptr<db::Recordset> ValidateDistSchlLimitK12(db::Recordset& CurrentValues,
                                                        const ParamCollection* /*Params*/) {
    const long saved = IsEmpty(CurrentValues) ? 0 : SavePosition(CurrentValues);
    auto restore = [&] {
        if (saved > 0) RestorePosition(CurrentValues, saved);
    };
    return RunRuleProcedure(
        CurrentValues, QStringLiteral("DistSchlLimitK12"),
        [&](db::Recordset& errors) {
            if (IsEmpty(CurrentValues)) return;
            CurrentValues.moveFirst();
            // The keys of the first row stand for the whole set; the later rows are not checked
            // for belonging to the same district.
            const db::Params district = districtKeys(CurrentValues);
            requireKeys(district);
            const std::unique_ptr<db::Connection> conn = OpenReadConnection();

            // The schools of the three ADA forms and their row count.
            QSet<qlonglong> adaSchools;
            // Counts rows, while adaSchools keeps distinct schools. A school listed in two forms
            // adds 2 here but only one entry to the set.
            long adaRows = 0;
            for (const char* table : kAdaForms) {
                db::Recordset rs;
                rs.open(QStringLiteral("SELECT SCHOOL_ID FROM ") + QString::fromLatin1(table) + kDistrictWhere,
                        *conn, district);
                for (; !rs.EOF(); rs.moveNext()) {
                    ++adaRows;
                    adaSchools.insert(rs.value(QStringLiteral("SCHOOL_ID")).toLong());
                }
            }
            // Rule 1, for the school of every row (once per school).
            QSet<qlonglong> seen;
            for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext()) {
                const Variant id = CurrentValues.value(QStringLiteral("School_ID"));
                if (id.isNull() || id.isEmpty()) throw VbError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
                const qlonglong school = id.toLong();
                // Marking the school before the ADA lookup keeps a repeated school from being
                // reported twice. The set is also needed after the loop, to find ADA schools that
                // the caller lacks.
                if (seen.contains(school)) continue;
                seen.insert(school);
                if (adaSchools.contains(school)) continue;
                AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("E"),
                            QStringLiteral("Type"), QStringLiteral("Type"));
                SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QStringLiteral("School list should not be different")));
                CopyKeysToErrorRow(CurrentValues, errors);
            }
            // ... and an ADA-form school without a revenue-limit row (the keys
            // of the first row).
            CurrentValues.moveFirst();
            // A flag is enough because one row covers the missing schools, however many there are.
            // With caller schools 10 and 11 and ADA rows 10, 12 and 12, the loop above reports 11,
            // this step adds one row for 12, and the count rule adds a third because 3 differs
            // from 2.
            bool missing = false;
            for (qlonglong school : adaSchools)
                if (!seen.contains(school)) missing = true;
            if (missing) {
                AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("E"),
                            QStringLiteral("Type"), QStringLiteral("Type"));
                SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QStringLiteral("School list should not be different")));
                CopyKeysToErrorRow(CurrentValues, errors);
            }

            // Rule 2: as many rows as the ADA forms hold together.
            if (adaRows != CurrentValues.recordCount()) {
                CurrentValues.moveFirst();
                AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("E"),
                            QStringLiteral("Type"), QStringLiteral("Type"));
                SetErrorField(errors, QStringLiteral("Error_Msg"),
                              Variant(QStringLiteral("Same number of schools should be added again")));
                CopyKeysToErrorRow(CurrentValues, errors);
            }
            restore();
        },
        restore);
}

}  // namespace pd::srv::validation
