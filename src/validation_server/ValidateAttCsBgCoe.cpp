/*
 * Checks one attendance row against its stored allocation rows, against the stored second period
 * row and against itself, and adds an error row for each rule that fails. ValidateAttCsBgCoe reads
 * the parameters and the period, then calls runAllocation, runDays when the period asks for it,
 * and runSectionA, all writing to the same error set. The helpers share kSpans, whose entries
 * alternate between a total and the classroom-based part of it; line numbers, field names and
 * captions are derived from the index into it. Missing amounts are treated in two ways: the sums
 * of the allocation take them as 0, while the classroom and track comparisons are skipped.
 */
#include "validation_server/ValidateAttCsBgCoe.h"

#include "foundation/AttCsBgCoeLines.h"
#include "server_interfaces/ServerRoutines.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/RuleValues.h"
#include "validation_server/ValidateATT_CS_RL.h"
#include "validation_server/modGeneralRoutines.h"

#include <array>

namespace pd::srv::validation {

namespace {

using attcsbgcoe::kSpans;
using attcsbgcoe::Span;

// References to the texts of the other charter school procedure, so a change of wording there
// shows here too.
const QString& kDaysCaption = kCsRlDaysCaption;
const QString& kDaysMessage = kCsRlDaysMessage;
const QString& kTrackDaysMessage = kCsRlTrackDaysMessage;
const QString& kSecondPeriodSuffix = kCsRlSecondPeriodSuffix;

QString text(const char* s) { return QString::fromLatin1(s); }

// The track sums C-3 to C-12, span by span (the spans' order): the line's
// short caption and its message.
struct TrackSumText {
    const char* caption;
    const char* message;
};
// Entry i goes with kSpans[i] and is reported as line C-(i + 3). runTrackSums indexes this table
// for every span, so a new span needs its entry here in the same place.
constexpr std::array<TrackSumText, 10> kTrackSums = {{
    {"Kindergarten",
     "The sum of ADA reported on line C-3 for all Tracks must equal the ADA on lines A-1 + A-11 + A-21 + A31"},
    {"Classroom-based",
     "The sum of ADA reported on line C-4 for all Tracks must equal the ADA on lines A-2 + A-12 + A-22 + A32"},
    {"Grades 1 - 3",
     "The sum of ADA reported on line C-5 for all Tracks must equal the ADA on lines A-3 + A-13 + A-23 + A33"},
    {"Classroom-based",
     "The sum of ADA reported on line C-6 for all Tracks must equal the ADA on lines A-4 + A-14 + A-24 + A34"},
    {"Grades 4 - 6",
     "The sum of ADA reported on line C-7 for all Tracks must equal the ADA on lines A-5 + A-15 + A-25 + A35"},
    {"Classroom-based",
     "The sum of ADA reported on line C-8 for all Tracks must equal the ADA on lines A-6 + A-16 + A-26 + A-36"},
    {"Grades 7-8",
     "The sum of ADA reported on line C-9 for all Tracks must equal the ADA on lines A-7 + A-17 + A-27 + A37"},
    {"Classroom-based",
     "The sum of ADA reported on line C-10 for all Tracks must equal the ADA on lines A-8 + A-18 + A-28 + A38"},
    {"Grades 9 - 12",
     "The sum of ADA reported on line C-11 for all Tracks must equal the ADA on lines A-9 + A-19 + A-29 + A39"},
    {"Classroom-based",
     "The sum of ADA reported on line C-12 for all Tracks must equal the ADA on lines A-10 + A-20 + A-30 + A40"},
}};

// The number of a span's line in group g (0: the regular line ).
int lineOf(std::size_t span, std::size_t group) { return int(group) * 10 + int(span) + 1; }
// Its column: grades 9 - 12 stand in the High School column.
QString columnOf(const Span& s) { return s.high ? QStringLiteral("B") : QStringLiteral("A"); }
QString captionOf(std::size_t span) { return text(attcsbgcoe::kRegularLines[span].caption); }

// An error row about the form row (its keys), with the residence given.
void addRow(db::Recordset& errors, db::Recordset& form, const QString& section, const QString& line,
            const QString& column, const QString& field, const QString& caption, const QString& message,
            const Variant& resCounty = Variant(), const Variant& resDistrict = Variant()) {
    AddErrorRow(errors, section, line, column, QStringLiteral("E"), field, caption);
    // The default arguments are empty, so rules about the form as a whole leave the residence
    // fields unset; only the row rule of the allocation passes them.
    if (!resCounty.isEmpty()) SetErrorField(errors, QStringLiteral("Res_County_ID"), resCounty);
    if (!resDistrict.isEmpty()) SetErrorField(errors, QStringLiteral("Res_School_District_ID"), resDistrict);
    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(message));
    CopyKeysToErrorRow(form, errors);
}

// Goes through the key's text to bind a whole number; text that does not parse as one gives 0.
Variant key(const db::Recordset& rows, const char* column) {
    return Variant(static_cast<std::int64_t>(KeyValueText(rows.value(text(column))).toLongLong()));
}

// The values are bound by position, so this order must follow the question marks of the queries.
// The period is left out because one query inserts it and the other fixes it.
db::Params schoolKeys(const db::Recordset& rows) {
    return {key(rows, "FISCAL_YEAR"), key(rows, "County_ID"), key(rows, "School_District_ID"), key(rows, "School_ID")};
}

// A classroom-based value above its total (both present).
bool classroomExceeds(const db::Recordset& rows, const QString& classroom, const QString& total) {
    // A missing value on either side decides nothing: 5 against an empty total passes here, 5
    // against a total of 0 does not.
    const auto t = presentAmount(rows, total);
    const auto c = presentAmount(rows, classroom);
    return t && c && amountSign(*c, *t) > 0;
}

// ---- The ADA allocation ------------------------------------------------------------

void runAllocation(db::Recordset& errors, db::Recordset& form) {
    db::Params params = schoolKeys(form);
    // Index 1 puts the period right after the fiscal year, giving year, period, county, district,
    // school as the query lists them.
    params.insert(params.begin() + 1, key(form, "Period_ID"));
    std::unique_ptr<db::Connection> conn = OpenReadConnection();
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM AttCsBgCoeAda WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? "
                             "AND School_District_ID = ? AND School_ID = ? "
                             "ORDER BY Res_County_ID, Res_School_District_ID"),
              *conn, params);
    // The rows are read after the connection is closed, so they have to be detached from it first.
    rows.disconnect();
    conn->close();

    // The braces set every sum to 0. With no allocation rows the sums stay 0, and each span with a
    // nonzero amount on the form is then reported.
    std::array<double, kSpans.size()> allocated{};
    if (rows.recordCount() > 0) {
        for (rows.moveFirst(); !rows.EOF(); rows.moveNext()) {
            // Odd indexes are the classroom-based spans and i - 1 is the total each belongs to: i
            // = 1 compares line A-2 with line A-1, i = 3 line A-4 with line A-3.
            for (std::size_t i = 1; i < kSpans.size(); i += 2) {
                const Span& classroom = kSpans[i];
                if (!classroomExceeds(rows, text(classroom.allocation), text(kSpans[i - 1].allocation))) continue;
                // An allocation row reports every line in column A, grades 9 - 12 too.
                addRow(errors, form, QStringLiteral("A"), QString::number(lineOf(i, 0)), QStringLiteral("A"),
                       text(classroom.allocation), captionOf(i),
                       QStringLiteral("Line A-%1 must be less than or equal to line A-%2").arg(lineOf(i, 0)).arg(lineOf(i - 1, 0)),
                       rows.value(QStringLiteral("Res_County_ID")), rows.value(QStringLiteral("Res_School_District_ID")));
            }
            // Runs for every row, also one just reported above, so a row that breaks its own rule
            // still counts in the sums.
            for (std::size_t i = 0; i < kSpans.size(); ++i) allocated[i] += amountOrZero(rows, text(kSpans[i].allocation));
        }
    }
    for (std::size_t i = 0; i < kSpans.size(); ++i) {
        const Span& s = kSpans[i];
        double reported = 0;
        for (const char* c : s.form) reported += amountOrZero(form, text(c));
        if (amountSign(allocated[i], reported) == 0) continue;
        const int n = lineOf(i, 0);
        addRow(errors, form, QStringLiteral("A"), QString::number(n), QStringLiteral("A"),
               text(s.form[0]) + QStringLiteral("(3)"), captionOf(i),
               QStringLiteral("The sum of ADA allocated on line A-%1 must equal the ADA on lines A-%1 + A-%2 + A-%3 + A%4")
                   .arg(n)
                   .arg(n + 10)
                   .arg(n + 20)
                   .arg(n + 30));
    }
}

// ---- Days of operation ------------------------------------------------------------

db::RecordsetPtr readSecondPeriodRow(const db::Recordset& form) {
    // The period is fixed in the query, so the amounts come from the stored second period row even
    // when the form being checked is itself for period 2. Without such a row the result is null
    // and the caller skips the track sums.
    std::unique_ptr<db::Connection> conn = OpenReadConnection();
    auto p2 = std::make_unique<db::Recordset>();
    p2->open(QStringLiteral("SELECT * FROM AttCsBgCoe WHERE Fiscal_Year = ? AND Period_ID = 2 AND County_ID = ? "
                            "AND School_District_ID = ? AND School_ID = ?"),
             *conn, schoolKeys(form));
    p2->disconnect();
    conn->close();
    if (p2->recordCount() == 0) return nullptr;
    p2->moveFirst();
    return p2;
}

// The five tracks of a line, or the four section A lines of the P-2 row; an
// empty value leaves the sum undecided.
std::optional<double> sumOf(const db::Recordset& rows, const QStringList& columns) {
    double sum = 0;
    for (const QString& c : columns) {
        const auto v = presentAmount(rows, c);
        // One missing value ends the sum: 10, 20 and an empty cell give no result rather than 30.
        if (!v) return std::nullopt;
        sum += *v;
    }
    return sum;
}

void runTrackSums(db::Recordset& errors, db::Recordset& form, const db::Recordset& p2, bool annual) {
    for (std::size_t i = 0; i < kSpans.size(); ++i) {
        const Span& s = kSpans[i];
        QStringList tracks, second;
        // A track's column name is the track's prefix followed by the span's field, so the left
        // side adds one span over all tracks of the form, and the right side adds its four lines
        // in the second period row.
        for (const char* t : kCsRlTracks) tracks << text(t) + text(s.trackField);
        for (const char* c : s.form) second << text(c);
        const auto a = sumOf(form, tracks);
        const auto b = sumOf(p2, second);
        // The rule is skipped unless both sums are complete, so a half-filled calendar is not
        // reported as a difference.
        if (!a || !b || amountSign(*a, *b) == 0) continue;
        addRow(errors, form, QStringLiteral("C"), QString::number(i + 3), s.high && s.classroom ? QStringLiteral("B") : QStringLiteral("A"),
               QStringLiteral("A") + text(s.trackField) + QStringLiteral("(1)"), text(kTrackSums[i].caption),
               text(kTrackSums[i].message) + (annual ? kSecondPeriodSuffix : QString()));
    }
}

void runDays(db::Recordset& errors, db::Recordset& form, bool singleTrack, int period, int fiscalYear) {
    // A single-track calendar has only its day count to check; the return keeps it away from all
    // the track rules below.
    if (singleTrack) {
        if (!CsRlDaysFitYear(amountOrZero(form, QStringLiteral("NumberOfSchDayST")), fiscalYear))
            addRow(errors, form, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("A"),
                   QStringLiteral("NumberOfSchDayST"), kDaysCaption, kDaysMessage);
        return;
    }
    // Other periods get here when the school has ceased operation. They skip the track sums but
    // still go through the track checks that follow.
    if (period == 2 || period == 3) {
        if (db::RecordsetPtr p2 = readSecondPeriodRow(form)) runTrackSums(errors, form, *p2, period == 3);
    }
    // The callback writes a row for a classroom rule that a track breaks, while the result tells
    // about the day counts. Those are therefore reported once for the form, not once per track.
    const bool daysError = CheckTracks(form, AttCsRlTrackClassroomRules(), fiscalYear,
                                       [&](const QString& track, const CsRlTrackClassroomRule& r) {
                                           addRow(errors, form, QStringLiteral("C"), text(r.line), text(r.column),
                                                  track + text(r.classroomField), text(r.caption),
                                                  text(r.messageHead) + track + QStringLiteral(")"));
                                       });
    if (daysError)
        addRow(errors, form, QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("A"),
               QStringLiteral("NumberOfSchDayMT"), kDaysCaption, kTrackDaysMessage);
}

// ---- Section A ------------------------------------------------------------------

void runSectionA(db::Recordset& errors, db::Recordset& form) {
    for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t i = 1; i < kSpans.size(); i += 2) {
            const Span& classroom = kSpans[i];
            if (!classroomExceeds(form, text(classroom.form[g]), text(kSpans[i - 1].form[g]))) continue;
            const int n = lineOf(i, g);
            addRow(errors, form, QStringLiteral("A"), QString::number(n), columnOf(classroom),
                   text(classroom.form[g]) + QStringLiteral("(2)"),
                   QStringLiteral("Classroom-based ADA included in line A-%1").arg(n - 1),
                   QStringLiteral("Line A-%1 must be less than or equal to line A-%2").arg(n).arg(n - 1));
        }
}

}  // namespace

std::unique_ptr<db::Recordset> ValidateAttCsBgCoe(db::Recordset& CurrentValues, const ParamCollection* Params) {
    return RunRuleProcedure(CurrentValues, QString::fromLatin1(kAttCsBgCoeProcedureField), [&](db::Recordset& errors) {
        // Tested before the empty check, so a call without the parameter raises even when there
        // are no rows.
        if (!Params || !Params->contains(QStringLiteral("SingleTrack")))
            raise(err::InvalidProcedureCall, QStringLiteral("The parameter SingleTrack was not given"));
        if (IsEmpty(CurrentValues)) return;
        const Variant single = Params->value(QStringLiteral("SingleTrack"));
        // Only a Boolean true means single track; a value of another type, such as the number 1,
        // is handled as multi-track.
        const bool singleTrack = single.type() == VarType::Boolean && single.toBool();
        bool ceased = false;
        // The field is optional in the row set. Without it, or with an empty value or 0 in it, the
        // school counts as operating.
        if (CurrentValues.hasField(QStringLiteral("OptionDay")))
            ceased = amountSign(amountOrZero(CurrentValues, QStringLiteral("OptionDay")), 0) > 0;
        const Variant p = CurrentValues.value(QStringLiteral("Period_ID"));
        // A missing period becomes 0, which matches none of the period tests, so the day rules
        // then run only for a school that has ceased.
        const int period = p.isNull() || p.isEmpty() ? 0 : static_cast<int>(p.toLong());
        const int fiscalYear = static_cast<int>(CurrentValues.value(QStringLiteral("FISCAL_YEAR")).toLong());

        // This order is also the order of the error rows.
        runAllocation(errors, CurrentValues);
        if (period == 3 || ceased) runDays(errors, CurrentValues, singleTrack, period, fiscalYear);
        runSectionA(errors, CurrentValues);
    });
}

}  // namespace pd::srv::validation
