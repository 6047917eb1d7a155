/*
 * Checks two program forms row by row and adds an error row for each finding. The ROC/P check
 * first reads a limit from the database, then tests each school's ADA and builds a running total,
 * which it compares with the limit after the last row. The youth check needs no query: it decides
 * with three-valued logic whether a group of columns is in use, and only then tests that group's
 * day count. Both move the cursor of CurrentValues as they go.
 */
#include "validation_server/ValidatePrograms.h"

#include "platform/runtime/Amounts.h"
#include "platform/runtime/VbError.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/modGeneralRoutines.h"

namespace pd::srv::validation {

namespace {

// The key clause of the current row, in the form the dispatcher gives the
// call's first row.
QString rowClause(db::Recordset& rows) {
    // Reads the row the cursor is on, so a clause must be built before the cursor moves.
    auto k = [&](const char* c) { return KeyValueText(rows.value(QString::fromLatin1(c))); };
    return QStringLiteral("Fiscal_Year = ") + k("Fiscal_Year") + QStringLiteral(" AND Period_ID = ") + k("Period_ID") +
           QStringLiteral(" AND County_ID = ") + k("County_ID") + QStringLiteral(" AND School_District_ID = ") +
           k("School_District_ID") + QStringLiteral(" AND School_ID = ") + k("School_ID");
}

double amount(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// Three-valued logic.
enum class Tri { False, True, Null };
Tri tri(bool b) { return b ? Tri::True : Tri::False; }
// Compares with zero. Null is kept apart from False because notOf would turn a False into True and
// let a rule fire on a blank cell.
Tri cmp(const Variant& v, vb::CmpResult wanted) {
    const vb::CmpResult r = CompareAmounts(v, Variant(0));
    if (r == vb::CmpResult::Null) return Tri::Null;
    return tri(r == wanted);
}
Tri isZero(const Variant& v) { return cmp(v, vb::CmpResult::Equal); }
Tri aboveZero(const Variant& v) { return cmp(v, vb::CmpResult::Greater); }
// One False decides the result even beside a Null; True with Null stays Null.
Tri andOf(Tri a, Tri b) {
    if (a == Tri::False || b == Tri::False) return Tri::False;
    if (a == Tri::Null || b == Tri::Null) return Tri::Null;
    return Tri::True;
}
// The mirror of andOf: one True decides, and False with Null stays Null.
Tri orOf(Tri a, Tri b) {
    if (a == Tri::True || b == Tri::True) return Tri::True;
    if (a == Tri::Null || b == Tri::Null) return Tri::Null;
    return Tri::False;
}
// Null stays Null, so a test for Tri::True fails both for the condition and for its opposite.
Tri notOf(Tri a) { return a == Tri::Null ? Tri::Null : tri(a == Tri::False); }

}  // namespace

std::unique_ptr<db::Recordset> ValidateRocpSchool(db::Recordset& CurrentValues, const ParamCollection* Params) {
    return RunRuleProcedure(CurrentValues, QStringLiteral("RocpSchool"), [&](db::Recordset& errors) {
        if (IsEmpty(CurrentValues)) return;
        CurrentValues.moveFirst();
        // The parameter is checked before any row is tested, so a call without a user group yields
        // no rule findings.
        if (!Params || !Params->contains(QStringLiteral("UserGroup")))
            throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
        const QString group = vb::strOrEmpty(Params->value(QStringLiteral("UserGroup"))).toUpper();
        // Both are set together, since the column read from the result must be the one selected.
        QString select, column;
        if (group == QLatin1String("COUNTY")) column = QStringLiteral("ROCPHigh"), select = QStringLiteral("SELECT ROCPHigh FROM AttCoe");
        else if (group == QLatin1String("SCHOOL DISTRICT"))
            column = QStringLiteral("HIGH_REG_OCCU_ADA"), select = QStringLiteral("SELECT HIGH_REG_OCCU_ADA FROM ATT_SD");
        else throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
        db::Params keys;
        // The order must match the markers of the query below. School_ID is left out because the
        // limit belongs to the whole LEA.
        for (const char* c : {"FISCAL_YEAR", "Period_ID", "County_ID", "School_District_ID"}) {
            const Variant v = CurrentValues.value(QString::fromLatin1(c));
            // A Null key would match no attendance row and leave the limit at 0, so that any
            // concurrent ADA would be reported.
            if (v.isNull() || v.isEmpty()) throw VbError(94, QStringLiteral("Invalid use of Null"));
            keys.push_back(v);
        }
        double limit = 0;
        {
            // The block releases the connection before the rows are walked.
            std::unique_ptr<db::Connection> conn = OpenReadConnection();
            db::Recordset b1;
            b1.open(select + QStringLiteral(" WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? AND "
                                            "School_District_ID = ? ORDER BY SCHOOL_ID"),
                    *conn, keys);
            // If several rows match, the one with the lowest SCHOOL_ID gives the limit. If none
            // does, it stays 0.
            if (!b1.EOF()) limit = amount(b1.value(column));
            b1.close();
        }
        // Taken while the cursor is still on the first row, as the loop ends past the last one.
        const QString firstClause = rowClause(CurrentValues);
        double concurrent = 0;
        for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext()) {
            // 350 itself passes, 351 is reported.
            if (CompareAmounts(CurrentValues.value(QStringLiteral("TotalGrades9to12ADASmallHighSchool")), Variant(350)) ==
                vb::CmpResult::Greater) {
                AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("E"),
                            QStringLiteral("TotalGrades9to12ADASmallHighSchool"),
                            QStringLiteral("Total Grades 9-12 ADA in the small high school"));
                SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QStringLiteral("ADA must be less than or equal to 350")));
                SetErrorField(errors, QStringLiteral("Where_Clause"), Variant(rowClause(CurrentValues)));
                CopyKeysToErrorRow(CurrentValues, errors);
            }
            // Rows that broke the 350 limit still count towards the total.
            concurrent += amount(CurrentValues.value(QStringLiteral("ConcurrentlyEnrolledAnnualROCPADASmallHighSchool")));
        }
        // The keys of the next finding are copied from the current row, and after the loop there
        // is none.
        CurrentValues.moveFirst();
        // Fires at most once for the whole form: schools with 40 and 35 make 75, which breaks a
        // limit of 70.
        if (CompareAmounts(concurrent, limit) == vb::CmpResult::Greater) {
            AddErrorRow(errors, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("A"), QStringLiteral("E"),
                        QStringLiteral("ConcurrentlyEnrolledAnnualROCPADASmallHighSchool"),
                        QStringLiteral("Concurrently enrolled ROC/P ADA in the small high school"));
            SetErrorField(errors, QStringLiteral("Error_Msg"),
                          Variant(QStringLiteral("The sum of concurrently enrolled ROC/P ADA in all small high schools must "
                                                 "be less than or equal to line B-1 of ") +
                                  (group == QLatin1String("COUNTY") ? QStringLiteral("Attendance COE")
                                                                    : QStringLiteral("Attendance School District"))));
            SetErrorField(errors, QStringLiteral("Where_Clause"), Variant(firstClause));
            CopyKeysToErrorRow(CurrentValues, errors);
        }
    });
}

std::unique_ptr<db::Recordset> ValidateHighRiskYouth(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunRuleProcedure(CurrentValues, QStringLiteral("HighRiskYouth"), [&](db::Recordset& errors) {
        if (IsEmpty(CurrentValues)) return;
        // Reads at the time of the call, so the same lambda follows the cursor from row to row.
        auto v = [&](const char* c) { return CurrentValues.value(QString::fromLatin1(c)); };
        // An empty count is not out of range. 0 and 366 are, 1 and 365 are not.
        auto outOfRange = [](const Variant& days) {
            if (days.isNull() || days.isEmpty()) return false;
            return CompareAmounts(days, Variant(1)) == vb::CmpResult::Less ||
                   CompareAmounts(days, Variant(365)) == vb::CmpResult::Greater;
        };
        // Splits a label such as "A-1" into section "A" and line "1", so the section must be a
        // single letter.
        auto fire = [&](const char* line, const char* field, const char* message) {
            AddErrorRow(errors, QString::fromLatin1(line).left(1), QString::fromLatin1(line).mid(2), QStringLiteral("A"),
                        QStringLiteral("E"), QString::fromLatin1(field),
                        QStringLiteral("Maximum number of Instructional days/year"));
            SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(QString::fromLatin1(message)));
            CopyKeysToErrorRow(CurrentValues, errors);
        };
        for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext()) {
            // The group is unused when the first three cells are zero, or when there are
            // non-instructional-day hours but zero days of enrollment. Days 0 with 10
            // supplementary hours and no other hours makes it used, and the 0 is then reported.
            const Tri unusedA = orOf(andOf(andOf(isZero(v("NumberOfSchDaysFT")), isZero(v("SuppAcademicHoursFT"))),
                                           isZero(v("NonAcademicHoursInsDaysFT"))),
                                     andOf(aboveZero(v("NonAcademicHoursNonInsDaysFT")), isZero(v("DaysOfEnrollmentFT"))));
            // A Null need not silence the rule. Days 400 makes the first part False even beside
            // Null hours, and if the second part is False too, the finding is raised. Days 0
            // beside Null hours can leave the condition Null, and nothing is raised.
            if (notOf(unusedA) == Tri::True && outOfRange(v("NumberOfSchDaysFT")))
                fire("A-1", "NumberOfSchDaysFT",
                     "Maximum number of instructional days/year on line A-1 must be greater than 0 and less than or "
                     "equal to 365");
            // Starts at True, the neutral value for andOf. One nonzero cell among the five makes
            // the group used; zeros with a Null give Null and no finding.
            Tri unusedB = Tri::True;
            for (const char* c : {"NumberOfSchDaysTY", "SuppAcademicHoursTY", "NonAcademicHoursInsDaysTY",
                                  "NonAcademicHoursNonInsDaysTY", "DaysOfEnrollmentTY"})
                unusedB = andOf(unusedB, isZero(v(c)));
            if (notOf(unusedB) == Tri::True && outOfRange(v("NumberOfSchDaysTY")))
                fire("B-1", "NumberOfSchDaysTY",
                     "Maximum number of instructional days/year on line B-1 must be greater than 0 and less than or "
                     "equal to 365");
        }
    });
}

}  // namespace pd::srv::validation
