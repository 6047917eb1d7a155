/*
 * Checks the attendance rows of one school and returns an error row for each finding. A first pass
 * looks for the hours-and-days row (TYPE 2), whose values decide the calendar used for the later
 * checks; a second pass sends such rows to the day and track checks and the others to the ADA and
 * enrollment checks. Some checks also query the stored P-2 rows through a short-lived read
 * connection. The work moves the caller's row set and clears its filter, so both are put back at
 * the end, and on failure before the failure is reported.
 */
#include "validation_server/ValidateATT_CS_BG_U.h"

#include "server_interfaces/ServerRoutines.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/RuleValues.h"
#include "validation_server/ValidateATT_CS_RL.h"
#include "validation_server/modGeneralRoutines.h"

#include <optional>

namespace pd::srv::validation {

namespace {

const QString kHoursWhere = QStringLiteral("Supplemental Hours and Days of Operation");
const QString& kDaysCaption = kCsRlDaysCaption;
const QString& kDaysMessage = kCsRlDaysMessage;
const QString& kTrackDaysMessage = kCsRlTrackDaysMessage;
const QString& kSecondPeriodSuffix = kCsRlSecondPeriodSuffix;
const QString kEnrollmentCaption =
    QStringLiteral("Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A");

QString text(const char* s) { return QString::fromLatin1(s); }

// A missing type becomes -1, which is not 2, so such a row is treated as an ADA row.
long typeOf(const db::Recordset& rows) {
    const Variant v = rows.value(QStringLiteral("TYPE"));
    return v.isNull() || v.isEmpty() ? -1 : v.toLong();
}

// An error row about the current row: its keys and residence, the where
// clause given (empty: the one the row was added with) and the message.
void addRow(db::Recordset& errors, db::Recordset& rows, const QString& section, const QString& line,
            const QString& column, const QString& field, const QString& caption, const QString& where,
            const QString& message) {
    AddErrorRow(errors, section, line, column, QStringLiteral("E"), field, caption);
    if (!where.isEmpty()) SetErrorField(errors, QStringLiteral("Where_Clause"), Variant(where));
    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(message));
    SetErrorField(errors, QStringLiteral("Res_County_ID"), rows.value(QStringLiteral("RES_COUNTY_ID")));
    SetErrorField(errors, QStringLiteral("Res_School_District_ID"), rows.value(QStringLiteral("RES_SCHOOL_DISTRICT_ID")));
    // Must come last, since it saves the fields set above. It raises when a key column is lacking,
    // which ends the rules and leads to the unexpected-error row.
    CopyKeysToErrorRow(rows, errors);
}

Variant key(const db::Recordset& rows, const char* column) {
    // A key whose text is not a whole number becomes 0, as toLongLong returns 0 on failure.
    return Variant(static_cast<std::int64_t>(KeyValueText(rows.value(text(column))).toLongLong()));
}

db::Params schoolKeys(const db::Recordset& rows) {
    // The order must match the question marks in kSchoolP2. The period has no parameter because it
    // is fixed at 2 in the SQL text.
    return {key(rows, "FISCAL_YEAR"), key(rows, "COUNTY_ID"), key(rows, "SCHOOL_DISTRICT_ID"), key(rows, "SCHOOL_ID")};
}

const QString kSchoolP2 = QStringLiteral(" FROM ATT_CS_BG_U WHERE Fiscal_Year = ? AND Period_ID = 2 AND County_ID = ? "
                                         "AND School_District_ID = ? AND School_ID = ?");

// Whether the school of the row has resident rows for P-2.
bool hasSecondPeriodResidents(const db::Recordset& rows) {
    std::unique_ptr<db::Connection> conn = OpenReadConnection();
    // The added Type condition has no placeholder of its own, so the same four keys still fit.
    const Variant n = conn->scalar(QStringLiteral("SELECT COUNT(*)") + kSchoolP2 + QStringLiteral(" AND Type = 1"),
                                   schoolKeys(rows));
    conn->close();
    return !n.isNull() && n.toLong() > 0;
}

// The P-2 section A sums of the school by grade span (each span's four blocks
// over every P-2 row, an empty value counting as 0); nothing when the school
// has no P-2 row.
db::RecordsetPtr readSecondPeriodSums(const db::Recordset& rows) {
    QStringList sums;
    for (const BgUTrackSumRule& r : AttCsBgUTrackSumRules()) {
        QStringList terms;
        // For a base name X the result is SUM(ifnull(X1, 0) + ... + ifnull(X4, 0)) AS X. Without
        // ifnull, one empty block would make the whole row's sum null and SUM would skip that row.
        for (int n = 1; n <= 4; ++n) terms << QStringLiteral("ifnull(%1%2, 0)").arg(text(r.p2Base)).arg(n);
        sums << QStringLiteral("SUM(%1) AS %2").arg(terms.join(QStringLiteral(" + ")), text(r.p2Base));
    }
    std::unique_ptr<db::Connection> conn = OpenReadConnection();
    auto p2 = std::make_unique<db::Recordset>();
    p2->open(QStringLiteral("SELECT COUNT(*) AS NumRows, ") + sums.join(QStringLiteral(", ")) + kSchoolP2, *conn,
             schoolKeys(rows));
    // Detached before the connection closes, because the sums are read afterwards.
    p2->disconnect();
    conn->close();
    if (p2->recordCount() == 0) return nullptr;
    p2->moveFirst();
    // An aggregate query without GROUP BY returns one row even when nothing matches, so the count,
    // not the number of result rows, tells whether P-2 data exists.
    if (amountOrZero(*p2, QStringLiteral("NumRows")) <= 0) return nullptr;
    return p2;
}

// What the first pass learns and the later checks share. The period and fiscal year come from the
// first row, the other two flags from the first hours-and-days row; without such a row they stay
// false.
struct Setup {
    bool ceased = false;
    bool annual = false;
    bool singleTrack = false;
    int fiscalYear = 0;
};

void runDays(db::Recordset& errors, db::Recordset& rows, const Setup& s) {
    // A single-track calendar has just its day count to check, so the track checks below are
    // skipped.
    if (s.singleTrack) {
        if (!CsRlDaysFitYear(amountOrZero(rows, QStringLiteral("NumberOfSchDayST")), s.fiscalYear))
            addRow(errors, rows, QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("A"),
                   QStringLiteral("NumberOfSchDayST"), kDaysCaption, kHoursWhere, kDaysMessage);
        return;
    }
    const long period = rows.value(QStringLiteral("PERIOD_ID")).toLong();
    // A period 2 row gets here only when ceased is set, as the caller otherwise passes on period 3
    // alone. Either way the tracks are compared with the P-2 sums.
    if (period == 2 || period == 3) {
        if (db::RecordsetPtr p2 = readSecondPeriodSums(rows)) {
            for (const BgUTrackSumRule& r : AttCsBgUTrackSumRules()) {
                double tracks = 0;
                for (const char* t : kCsRlTracks) tracks += amountOrZero(rows, text(t) + text(r.trackField));
                // A difference in either direction is an error: tracks of 40 and 35 against a P-2
                // sum of 80 are reported, 40 and 40 are not. Empty tracks count as 0.
                if (amountSign(tracks, amountOrZero(*p2, text(r.p2Base))) == 0) continue;
                addRow(errors, rows, QStringLiteral("D"), text(r.line), text(r.column), text(r.fieldName),
                       text(r.caption), kHoursWhere, text(r.message) + (period == 3 ? kSecondPeriodSuffix : QString()));
            }
        }
    }
    // The tracks of this row: a day count found wrong counts for this row only.
    const bool daysError =
        CheckTracks(rows, AttCsBgUTrackClassroomRules(), s.fiscalYear, [&](const QString& track, const BgUTrackClassroomRule& r) {
            addRow(errors, rows, QStringLiteral("D"), text(r.line), text(r.column), track + text(r.classroomField),
                   text(r.caption), kHoursWhere, text(r.messageHead) + track + QStringLiteral(")"));
        });
    // One row covers the day counts however many tracks are wrong, unlike the classroom findings,
    // which the callback adds as CheckTracks reports them.
    if (daysError)
        addRow(errors, rows, QStringLiteral("D"), QStringLiteral("2"), QStringLiteral("A"),
               QStringLiteral("NumberOfSchDayMT"), kDaysCaption, kHoursWhere,
               s.ceased ? kDaysMessage : kTrackDaysMessage);
}

void runPairs(db::Recordset& errors, db::Recordset& rows, const std::vector<BgUPairRule>& rules, const QString& where) {
    for (const BgUPairRule& r : rules) {
        const auto total = presentAmount(rows, r.total);
        const auto classroom = presentAmount(rows, r.classroom);
        // Reports classroom ADA above its total. With a total of 50, a classroom value of 50.5
        // fails and 50 passes; if either is empty, the pair is skipped rather than read as 0.
        if (!total || !classroom || amountSign(*classroom, *total) <= 0) continue;
        addRow(errors, rows, r.section, r.line, r.column, r.fieldName, r.caption, where, r.message);
    }
}

void runAdaRow(db::Recordset& errors, db::Recordset& rows) {
    // This label replaces the key clause in Where_Clause; Where_Clause_Description keeps the key
    // clause.
    const QString where = AttCsBgURecordLabel(rows.value(QStringLiteral("TYPE")), rows.value(QStringLiteral("FORM_NO")));
    runPairs(errors, rows, AttCsBgUSectionARules(), where);
    runPairs(errors, rows, AttCsBgUSectionBRules(), where);
    for (const BgUEnrollmentRule& r : AttCsBgUEnrollmentRules()) {
        // Enrollment of 99 against ADA lines of 60 and 40 is reported (99 < 100). A single empty
        // ADA line drops the whole check.
        if (!enrollmentBelowAda(rows, text(r.enrollment), r.adaLines)) continue;
        addRow(errors, rows, QStringLiteral("A"), QStringLiteral("43"), text(r.column), text(r.enrollment),
               kEnrollmentCaption, where, text(r.message));
    }
    // Kept after the enrollment rules because rows are returned in the order they are added.
    runPairs(errors, rows, AttCsBgUSectionBAgainstARules(), where);
}

}  // namespace

std::unique_ptr<db::Recordset> ValidateATT_CS_BG_U(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    // The caller's view of its rows comes back as it was, also after a failure.
    const QString callerFilter = CurrentValues.isOpen() ? CurrentValues.filter() : QString();
    std::optional<db::Bookmark> callerRow;
    // Runs twice after a trapped failure, once before the failure row is added and once at the
    // end, so it has to be repeatable. The filter goes first, since setting it moves the current
    // row and would undo the bookmark. Swallowing failures keeps it from replacing the result.
    auto restore = [&] {
        try {
            CurrentValues.setFilter(callerFilter);
            if (callerRow) CurrentValues.setBookmark(*callerRow);
        } catch (...) {
            // A row that is gone leaves the rows on their first row.
        }
    };
    auto errors = RunRuleProcedure(
        CurrentValues, QString::fromLatin1(kAttCsBgUProcedureField),
        [&](db::Recordset& errors) {
            if (!CurrentValues.isOpen()) return;
            // Taken before the filter is cleared, while the caller's row is still current.
            if (!CurrentValues.EOF() && !CurrentValues.BOF()) callerRow = CurrentValues.bookmark();
            CurrentValues.setFilter(QString());
            if (IsEmpty(CurrentValues)) return;
            CurrentValues.moveFirst();
            Setup s;
            s.annual = CurrentValues.value(QStringLiteral("PERIOD_ID")).toLong() == 3;
            s.fiscalYear = static_cast<int>(CurrentValues.value(QStringLiteral("FISCAL_YEAR")).toLong());
            // The first hours-and-days row decides the calendar and the answer.
            bool hoursRow = false;
            for (; !CurrentValues.EOF(); CurrentValues.moveNext()) {
                if (typeOf(CurrentValues) != 2) continue;
                hoursRow = true;
                // Row sets without an OptionDay column are accepted and leave ceased false.
                if (CurrentValues.hasField(QStringLiteral("OptionDay")))
                    s.ceased = amountSign(amountOrZero(CurrentValues, QStringLiteral("OptionDay")), 0) > 0;
                s.singleTrack = amountSign(amountOrZero(CurrentValues, QStringLiteral("NumberOfSchDayST")), 0) > 0;
                break;
            }
            // The search may have run past the last row, and both the query and the error row
            // below take their keys from the current row.
            CurrentValues.moveFirst();
            // The database is asked last, only for an annual report with no hours-and-days row.
            if (s.annual && !hoursRow && hasSecondPeriodResidents(CurrentValues))
                addRow(errors, CurrentValues, QStringLiteral("D"), QStringLiteral("1"), QString(),
                       QStringLiteral("Days of Operation"), QStringLiteral("Days of Operation"), kHoursWhere,
                       QStringLiteral("Days of Operation data must be entered when P-2 data is present"));
            for (CurrentValues.moveFirst(); !CurrentValues.EOF(); CurrentValues.moveNext()) {
                if (typeOf(CurrentValues) == 2) {
                    // Hours-and-days rows of other periods are checked only when ceased is set;
                    // otherwise they pass without findings.
                    if (CurrentValues.value(QStringLiteral("PERIOD_ID")).toLong() == 3 || s.ceased)
                        runDays(errors, CurrentValues, s);
                } else {
                    runAdaRow(errors, CurrentValues);
                }
            }
        },
        restore);
    restore();
    return errors;
}

}  // namespace pd::srv::validation
