/*
 * Checks one charter school row and adds an error row for each rule it breaks. ValidateATT_CS_RL
 * reads the calendar type, the period and whether the school ceased operation, then runs section C
 * where it applies and section A in every period. Section C splits by calendar: a single-track row
 * gets one day count, a multi-track row is compared with the stored P-2 row and then goes through
 * CheckTracks. No step moves the caller's rows, since each error row takes its keys from the
 * current one.
 */
#include "validation_server/ValidateATT_CS_RL.h"

#include "foundation/Utilities.h"
#include "platform/runtime/Amounts.h"
#include "server_interfaces/ServerRoutines.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/RuleValues.h"
#include "validation_server/modGeneralRoutines.h"

#include <cmath>
#include <limits>
#include <optional>

namespace pd::srv::validation {

namespace {

// Bound as references: binding copies nothing, so it does not depend on the header's strings
// having been constructed first.
const QString& kDaysCaption = kCsRlDaysCaption;
const QString& kDaysMessage = kCsRlDaysMessage;
const QString& kTrackDaysMessage = kCsRlTrackDaysMessage;
const QString& kSecondPeriodSuffix = kCsRlSecondPeriodSuffix;

QString text(const char* s) { return QString::fromLatin1(s); }

void addRow(db::Recordset& errors, db::Recordset& rows, const QString& section, const QString& line,
            const QString& column, const QString& field, const QString& caption, const QString& message) {
    AddErrorRow(errors, section, line, column, QStringLiteral("E"), field, caption);
    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(message));
    CopyKeysToErrorRow(rows, errors);
}

// A key of the current row as a bound value; an empty or non-numeric key
// raises.
Variant key(const db::Recordset& rows, const char* column) {
    return Variant(static_cast<std::int64_t>(KeyValueText(rows.value(text(column))).toLongLong()));
}

// The P-2 row of the school of the current row, read on a connection of the
// rules' own; empty when the school has none.
db::RecordsetPtr readSecondPeriodRow(const db::Recordset& rows) {
    std::unique_ptr<db::Connection> conn = OpenReadConnection();
    auto p2 = std::make_unique<db::Recordset>();
    p2->open(QStringLiteral("SELECT * FROM ATT_CS_RL WHERE Fiscal_Year = ? AND Period_ID = 2 AND County_ID = ? "
                            "AND School_District_ID = ? AND School_ID = ?"),
             *conn,
             {key(rows, "FISCAL_YEAR"), key(rows, "County_ID"), key(rows, "School_District_ID"),
              key(rows, "School_ID")});
    // The rows are detached before the connection closes, because the count, the move and the
    // caller's reads all come after that.
    p2->disconnect();
    conn->close();
    // Null makes runSectionC skip the track sums; a school without a P-2 row gets no error for it.
    if (p2->recordCount() == 0) return nullptr;
    p2->moveFirst();
    return p2;
}

// A line passes only when both sums are equal as amounts: tracks of 10 and 5 against P-2 values of
// 12 resident and 3 non-resident give 15 on each side, while 14 or 16 on the track side adds a
// row.
void runTrackSums(db::Recordset& errors, db::Recordset& rows, const db::Recordset& p2, bool annual) {
    for (const CsRlTrackSumRule& r : AttCsRlTrackSumRules()) {
        double tracks = 0;
        for (const char* t : kCsRlTracks) tracks += amountOrZero(rows, text(t) + text(r.trackField));
        const double second = amountOrZero(p2, text(r.p2Resident)) + amountOrZero(p2, text(r.p2NonResident));
        if (amountSign(tracks, second) == 0) continue;
        addRow(errors, rows, QStringLiteral("C"), text(r.line), text(r.column), text(r.fieldName), text(r.caption),
               text(r.message) + (annual ? kSecondPeriodSuffix : QString()));
    }
}

// The classroom rules of every track, then C-2 once when a track that reports
// ADA reports no fitting day count.
void runTracks(db::Recordset& errors, db::Recordset& rows, bool ceased, int fiscalYear) {
    // The callback adds the classroom rows while the tracks are walked; the day-count result is
    // known only after the last track, so C-2 follows them and appears once even if several tracks
    // fail.
    const bool daysError =
        CheckTracks(rows, AttCsRlTrackClassroomRules(), fiscalYear, [&](const QString& track, const CsRlTrackClassroomRule& r) {
            addRow(errors, rows, QStringLiteral("C"), text(r.line), text(r.column), track + text(r.classroomField),
                   text(r.caption), text(r.messageHead) + track + QStringLiteral(")"));
        });
    if (daysError)
        addRow(errors, rows, QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("A"),
               QStringLiteral("NumberOfSchDayMt"), kDaysCaption, ceased ? kDaysMessage : kTrackDaysMessage);
}

void runSectionC(db::Recordset& errors, db::Recordset& rows, bool singleTrack, bool ceased, int period,
                 int fiscalYear) {
    if (singleTrack) {
        if (!CsRlDaysFitYear(amountOrZero(rows, QStringLiteral("NumberOfSchDayST")), fiscalYear))
            addRow(errors, rows, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("A"),
                   QStringLiteral("NumberOfSchDaySt"), kDaysCaption, kDaysMessage);
        return;
    }
    // Reached with period 2 only for a school that ceased operation, as the Annual period is the
    // other way into section C. In P-1 the track sums are left out and the track checks still run.
    if (period == 2 || period == 3) {
        if (db::RecordsetPtr p2 = readSecondPeriodRow(rows)) runTrackSums(errors, rows, *p2, period == 3);
    }
    runTracks(errors, rows, ceased, fiscalYear);
}

void runSectionA(db::Recordset& errors, db::Recordset& rows) {
    for (const CsRlPairRule& r : AttCsRlPairRules()) {
        const auto total = presentAmount(rows, text(r.total));
        const auto classroom = presentAmount(rows, text(r.classroom));
        // Equal amounts pass: with a total of 10, a classroom value of 10 is accepted and 12 adds
        // a row.
        if (!total || !classroom || amountSign(*classroom, *total) <= 0) continue;
        addRow(errors, rows, QStringLiteral("A"), text(r.line), text(r.column), text(r.fieldName), text(r.caption),
               text(r.message));
    }
    for (const CsRlEnrollmentRule& r : AttCsRlEnrollmentRules()) {
        if (!enrollmentBelowAda(rows, text(r.enrollment), r.adaLines)) continue;
        addRow(errors, rows, QStringLiteral("A"), text(r.line), text(r.column), text(r.fieldName), text(r.caption),
               text(r.message));
    }
}

}  // namespace

bool CsRlDaysFitYear(double days, int fiscalYear) {
    // The range test must come before the casts, since converting a double that does not fit into
    // a 16-bit integer is undefined. A part of a day counts as a whole one: 179.2 is checked as
    // 180, but 0.5 is refused here, before rounding.
    if (!std::isfinite(days) || days < 1 || days > std::numeric_limits<std::int16_t>::max()) return false;
    return bIsNumberOfDaysCorrect(static_cast<std::int16_t>(fiscalYear),
                                  static_cast<std::int16_t>(std::ceil(days)), 0);
}

std::unique_ptr<db::Recordset> ValidateATT_CS_RL(db::Recordset& CurrentValues, const ParamCollection* Params) {
    return RunRuleProcedure(CurrentValues, QString::fromLatin1(kAttCsRlProcedureField), [&](db::Recordset& errors) {
        if (IsEmpty(CurrentValues)) return;
        // Tested after the empty set has returned, so a missing parameter raises only when there
        // is a row to check.
        if (!Params || !Params->contains(QStringLiteral("SingleTrack")))
            raise(err::InvalidProcedureCall, QStringLiteral("The parameter SingleTrack was not given"));
        const Variant single = Params->value(QStringLiteral("SingleTrack"));
        // Only a Boolean True selects the single-track rules; a value of another type leads to the
        // multi-track ones.
        const bool singleTrack = single.type() == VarType::Boolean && single.toBool();

        bool ceased = false;
        // A set without the OptionDay column counts as a school still in operation, as does an
        // empty or zero value.
        if (CurrentValues.hasField(QStringLiteral("OptionDay"))) {
            const Variant d = CurrentValues.value(QStringLiteral("OptionDay"));
            ceased = !d.isNull() && !d.isEmpty() && d.toDouble() > 0;
        }
        const int period = static_cast<int>(CurrentValues.value(QStringLiteral("Period_ID")).toLong());
        const int fiscalYear = static_cast<int>(CurrentValues.value(QStringLiteral("FISCAL_YEAR")).toLong());

        if (period == 3 || ceased) runSectionC(errors, CurrentValues, singleTrack, ceased, period, fiscalYear);
        runSectionA(errors, CurrentValues);
    });
}

}  // namespace pd::srv::validation
