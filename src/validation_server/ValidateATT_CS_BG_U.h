#pragma once
// Rule procedure of the charter block grant attendance form (table
// ATT_CS_BG_U): one charter school's rows for a fiscal year and period, the
// resident (TYPE 1) and non-resident (TYPE 11) rows by district of residence
// and the hours-and-days row (TYPE 2).
//
// The rules are data (AttCsBgURuleTable.cpp), walked by one pass over the
// rows:
//  - the hours-and-days row, in the Annual period and for a school that
//    ceased operation: the single-track day count (D-1), or for a multi-track
//    calendar the track sums against section A of the school's P-2 rows (D-3
//    to D-12, in P-2 and Annual), each track's classroom-based lines (D-4 to
//    D-12) and the track day counts (D-2);
//  - every other row: the classroom-based lines of section A, the section B
//    pairs, the cumulative enrollment A-43 and section B against section A.
// In the Annual period a school without an hours-and-days row but with P-2
// resident rows is told to report its days (D-1).
//
// Amounts are compared with CompareAmounts. In the day counts and the track
// sums an empty value counts as 0 (on the P-2 side, per term of every row); a
// day count fits when it is at least 1 and at most the number of days of the
// fiscal year. A comparison of the line pairs with an empty side decides
// nothing. Every error row carries the keys and the residence of the row it
// is about; the caller's filter and position come back as they were.

#include "server_interfaces/ServerInterfaces.h"
#include "validation_server/ValidateATT_CS_RL.h"

#include "platform/db/Recordset.h"

#include <memory>
#include <vector>

namespace pd::srv::validation {

// D-3 to D-12: the five track values of a line against the sum of the school's
// P-2 section A lines of the same grade span (the four blocks).
struct BgUTrackSumRule {
    const char* line;
    const char* column;
    const char* fieldName;
    const char* caption;
    const char* message;
    const char* trackField;
    const char* p2Base;   // the span's column without its block digit
};

// A line at most another one (an empty value on either side decides nothing):
// raised when classroom exceeds total. Section A pairs are built per block.
struct BgUPairRule {
    QString section;
    QString line;
    QString column;
    QString classroom;
    QString total;
    QString fieldName;
    QString caption;
    QString message;
};

// the enrollment at least the sum of the ADA lines it relates to.
struct BgUEnrollmentRule {
    const char* column;
    const char* enrollment;
    std::vector<const char*> adaLines;
    const char* message;
};

// D-4 to D-12 within a track: classroom-based at most the line above it (the
// rule of the revenue-limit form's tracks, on section D).
using BgUTrackClassroomRule = CsRlTrackClassroomRule;

const std::vector<BgUTrackSumRule>& AttCsBgUTrackSumRules();
const std::vector<BgUTrackClassroomRule>& AttCsBgUTrackClassroomRules();
// Section A of the four blocks (A1 to A5 per block), in the order they run.
const std::vector<BgUPairRule>& AttCsBgUSectionARules();
// Section B rules 1 to 5 (classroom-based parts of B).
const std::vector<BgUPairRule>& AttCsBgUSectionBRules();
const std::vector<BgUEnrollmentRule>& AttCsBgUEnrollmentRules();
// B-n at most A-n.
const std::vector<BgUPairRule>& AttCsBgUSectionBAgainstARules();

// The label of a record of a type and form number (empty: none).
QString AttCsBgURecordLabel(const Variant& type, const Variant& formNo);

inline constexpr const char* kAttCsBgUProcedureField = "ATT_CS_BG_U";

std::unique_ptr<db::Recordset> ValidateATT_CS_BG_U(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
