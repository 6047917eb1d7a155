#pragma once
// Rule procedure of the charter school revenue-limit attendance form (table
// ATT_CS_RL, one row per charter school, fiscal year and period).
//
// The rules come in four families, each kept as data in AttCsRlRuleTable.cpp
// and walked by one loop here:
//  - the days of operation (section C): the single-track day count (C-1), the
//    track sums against section A of the school's P-2 row (C-3 to C-12), the
//    classroom-based part of each track's lines (per track A to E) and the
//    track day counts (C-2); they run in the Annual period and, in P-1 and
//    P-2, for a school that ceased operation;
//  - the classroom-based line pairs of section A (each at most its total);
//  - the cumulative enrollment lines.
// Amounts are compared with CompareAmounts (platform/runtime/Amounts.h). In the section C sums and
// day counts an empty value counts as 0; a day count fits when it is at least
// 1 and at most the number of days of the fiscal year (366 in a leap year).

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <memory>
#include <vector>

namespace pd::srv::validation {

// C-3 to C-12: the five track columns of a line (the track letter followed by
// trackField) added up against a resident plus a non-resident line of the P-2
// row.
struct CsRlTrackSumRule {
    const char* line;
    const char* column;
    const char* fieldName;
    const char* caption;
    const char* message;
    const char* trackField;
    const char* p2Resident;
    const char* p2NonResident;
};

// C-4 to C-12 within one track: the classroom-based part of a line at most the
// line. The field name is the track letter followed by classroomField; the
// message is messageHead followed by the track letter and ")".
struct CsRlTrackClassroomRule {
    const char* line;
    const char* column;
    const char* totalField;
    const char* classroomField;
    const char* caption;
    const char* messageHead;
};

// Section A: the classroom-based line at most the line it is included in (an
// empty value on either side decides nothing).
struct CsRlPairRule {
    const char* line;
    const char* column;
    const char* total;
    const char* classroom;
    const char* fieldName;
    const char* caption;
    const char* message;
};

// the cumulative enrollment at least the sum of the ADA lines
// it relates to (an empty value decides nothing).
struct CsRlEnrollmentRule {
    const char* line;
    const char* column;
    const char* enrollment;
    std::vector<const char*> adaLines;
    const char* fieldName;
    const char* caption;
    const char* message;
};

const std::vector<CsRlTrackSumRule>& AttCsRlTrackSumRules();
const std::vector<CsRlTrackClassroomRule>& AttCsRlTrackClassroomRules();
const std::vector<CsRlPairRule>& AttCsRlPairRules();
const std::vector<CsRlEnrollmentRule>& AttCsRlEnrollmentRules();

// The track letters, in the order the rules visit them.
inline constexpr const char* kCsRlTracks[] = {"A", "B", "C", "D", "E"};
// The ADA lines of a track whose values oblige the track to report its days.
inline constexpr const char* kCsRlTrackAdaFields[] = {"KADA", "G1to3ADA", "G4to6ADA", "G7to8ADA", "G9to12ADA"};

// The texts of the day-count rules and of the track sums of the charter forms.
inline const QString kCsRlDaysCaption = QStringLiteral("Number of school days from July 1 through June 30");
inline const QString kCsRlDaysMessage =
    QStringLiteral("Number of school days cannot equal zero nor exceed the number of days in a year");
inline const QString kCsRlTrackDaysMessage = kCsRlDaysMessage + QStringLiteral(
    " (For each individual Track if any ADA Reported at P-2 > 0), Can be Zero if no P-2 ADA Reported");
inline const QString kCsRlSecondPeriodSuffix = QStringLiteral(" reported for the second period");

// The field name of the row that reports a failure inside the rules.
inline constexpr const char* kAttCsRlProcedureField = "ATT_CS_RL";

// True when a day count fits the fiscal year that begins on July 1 of
// fiscalYear: at least 1 and at most the number of days to June 30 of the next
// year.
bool CsRlDaysFitYear(double days, int fiscalYear);

// Checks the row on which CurrentValues stands (the first row) and returns the
// error rows: the section C rules first, then the pairs and the enrollment.
// Params must hold "SingleTrack" (True for a single-track calendar); without
// it, as after any failure inside, the rules end with the unexpected-error row
// "ATT_CS_RL" carrying the row's keys. An empty CurrentValues gives an empty
// error set.
// The five tracks of a days-of-operation row, track by track: each classroom
// rule whose classroom-based value exceeds its line (both present) is handed
// to failed(track, rule); the result tells whether a track that reports ADA
// has a day count (an empty one counting 0) that does not fit the fiscal year.
template <typename Rule, typename Failed>
bool CheckTracks(const db::Recordset& rows, const std::vector<Rule>& rules, int fiscalYear, Failed failed);

std::unique_ptr<db::Recordset> ValidateATT_CS_RL(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation

#include "validation_server/RuleValues.h"

namespace pd::srv::validation {

template <typename Rule, typename Failed>
bool CheckTracks(const db::Recordset& rows, const std::vector<Rule>& rules, int fiscalYear, Failed failed) {
    bool daysError = false;
    for (const char* t : kCsRlTracks) {
        const QString track = QString::fromLatin1(t);
        for (const Rule& r : rules) {
            const auto total = presentAmount(rows, track + QString::fromLatin1(r.totalField));
            const auto classroom = presentAmount(rows, track + QString::fromLatin1(r.classroomField));
            if (total && classroom && amountSign(*total, *classroom) < 0) failed(track, r);
        }
        bool anyAda = false;
        for (const char* f : kCsRlTrackAdaFields)
            anyAda = anyAda || amountSign(amountOrZero(rows, track + QString::fromLatin1(f)), 0) > 0;
        if (anyAda && !CsRlDaysFitYear(amountOrZero(rows, track + QStringLiteral("NumberOfSchDayMT")), fiscalYear))
            daysError = true;
    }
    return daysError;
}

}  // namespace pd::srv::validation
