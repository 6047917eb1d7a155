/*
 * Checks the county office attendance row and the adult education allocation rows, which are tied
 * by one amount: the allocations of an office must add up to its line B-4 High School. Each
 * procedure takes its own side from CurrentValues and reads the other side from the database by
 * the same five keys. ValidateAttCoe then also runs the rules of AttCoeRules through
 * AddFiringRules, while ValidateAeCoe has only the tie and must walk all its rows to get the sum.
 * Both report a broken tie through addTieRow.
 */
#include "validation_server/ValidateAttCoe.h"

#include "platform/runtime/Amounts.h"
#include "server_interfaces/RowPosition.h"
#include "validation_server/ErrorRows.h"
#include "validation_server/modGeneralRoutines.h"

namespace pd::srv::validation {

namespace {

using Op = AttSdComparison::Op;
using Columns = std::vector<const char*>;

// Holds no columns rather than a zero: an empty list makes the comparison use the number 0 for
// that side. Adding a column name here would change every rule that tests for zero.
const Columns kZero{};

// Section A of each column. Line A-10 (Cal-SAFE) is section A ADA as well and
// is part of the sum, as the rules' messages say ("lines A-1 to A-10").
const Columns kElemSectionA{"CountySchoolTuitionFundElementary", "JuvenileHallsHomesCampsElementary",
                            "CountyGroupHomeInstitutionPupilsElementary", "CommunitySchoolsPupilsElementary1",
                            "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsElementary3",
                            "OpportunitySchoolsElementary", "SpecializedSchoolsElementary",
                            "TechAGNationalResourceElementary", "ADAStudentsCalSafeElementary"};
// A Null in one of these ten columns makes the whole sum Null, and a Null side keeps a rule from
// firing. So the C-5 rule decides nothing until all ten lines hold a value; a line without ADA has
// to be 0 to be counted.
const Columns kHighSectionA{"CountySchoolTuitionFundHigh", "JuvenileHallsHomesCampsHigh",
                            "CountyGroupHomeInstitutionPupilsHigh", "CommunitySchoolsPupilsHigh1",
                            "CommunitySchoolsPupilsHigh2", "CommunitySchoolsPupilsHigh3",
                            "OpportunitySchoolsHigh", "SpecializedSchoolsHigh",
                            "TechAGNationalResourceHigh", "ADAStudentsCalSafeHigh"};

// Captions and a message shared by several rules, mostly the Elementary and High School versions
// of a line. AddFiringRules and addTieRow convert them with fromLatin1, so a character outside
// Latin-1 would come out garbled.
const char* const kCap5th = "5th hour ADA";
const char* const kCap6th = "6th hour ADA";
const char* const kCap7th = "Pupil Hours for 7th hour";
const char* const kCap8th = "Pupil Hours for 8th hour";
const char* const kCapB5 = "ROC/P ADA included in line B-1";
const char* const kCapB4 = "Adults [E.C. 52616.21]";
const char* const kCapB6 = "Adults ADA included in line B-4";
const char* const kCapC5 = "ADA for Students on Full-Time Independent Study included in section A";
const char* const kMsgA18 = "Line A-18 must be less than or equal to line A-17";

// The five keys of a county office's rows, as the rows name them.
const char* const kKeys[] = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};

// The values come out in the order of kKeys, which must stay the order of the placeholders in
// kKeyWhere, because parameters are bound by position.
db::Params keyValues(const db::Recordset& rows) {
    db::Params p;
    for (const char* k : kKeys) p.push_back(rows.value(QString::fromLatin1(k)));
    return p;
}

// Compares keys as numbers. A Null key matches nothing, not even another Null, just as an SQL
// equality with Null selects no row. The loop takes its length from the first list, so both must
// come from keyValues.
bool sameOffice(const db::Params& a, const db::Params& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].isNull() || b[i].isNull() || a[i].toDouble() != b[i].toDouble()) return false;
    return true;
}

// Begins with a space because it is appended directly to a table name. It serves both AeCoe and
// AttCoe, so both tables need these five columns.
const QString kKeyWhere = QStringLiteral(
    " WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?");

void addTieRow(db::Recordset& errors, db::Recordset& keysFrom, const char* section, const char* column,
               const char* line, const char* caption, const QString& message) {
    AddErrorRow(errors, QString::fromLatin1(section), QString::fromLatin1(line), QString::fromLatin1(column),
                QStringLiteral("E"), QStringLiteral("ADA"), QString::fromLatin1(caption));
    SetErrorField(errors, QStringLiteral("Error_Msg"), Variant(message));
    CopyKeysToErrorRow(keysFrom, errors);
}

}  // namespace

const std::vector<AttSdRule>& AttCoeRules() {
    // The order of the list, not the number, decides the order of the error rows. A field name is
    // only written to the error row, so one with a suffix such as "(1)" need not be a column; the
    // columns read are those in the comparisons. Rules do not exclude each other: with A-18 at 3
    // and A-17 at 0, both the "less than or equal" rule and the "must be reported" rule fire. In a
    // rule with two comparisons both must hold, so B-1 at 5 with B-5 at 0 gives the warning, and
    // with B-5 Null gives nothing.
    static const std::vector<AttSdRule> rules = {
        {2, "A", "13", "A", "E", "Th5hourADAElementary1", kCap5th, "Line A-13 must be less than or equal to line A-11",
         {{{"Th5hourADAElementary1"}, Op::Greater, {"MandatoryExpelledPupilsElementary"}}}},
        {3, "A", "13", "B", "E", "Th5hourADAHigh1", kCap5th, "Line A-13 must be less than or equal to line A-11",
         {{{"Th5hourADAHigh1"}, Op::Greater, {"MandatoryExpelledPupilsHigh"}}}},
        {4, "A", "15", "A", "E", "Th5hourADAElementary2", kCap5th, "Line A-15 must be less than or equal to line A-12",
         {{{"Th5hourADAElementary2"}, Op::Greater, {"AllOtherPupilsElementary"}}}},
        {5, "A", "15", "B", "E", "Th5hourADAHigh2", kCap5th, "Line A-15 must be less than or equal to line A-12",
         {{{"Th5hourADAHigh2"}, Op::Greater, {"AllOtherPupilsHigh"}}}},
        {6, "A", "14", "A", "E", "Th6hourADAElementary1", kCap6th, "Line A-14 must be less than or equal to line A-13",
         {{{"Th6hourADAElementary1"}, Op::Greater, {"Th5hourADAElementary1"}}}},
        {7, "A", "14", "B", "E", "Th6hourADAHigh1", kCap6th, "Line A-14 must be less than or equal to line A-13",
         {{{"Th6hourADAHigh1"}, Op::Greater, {"Th5hourADAHigh1"}}}},
        {8, "A", "16", "A", "E", "Th6hourADAElementary2", kCap6th, "Line A-16 must be less than or equal to line A-15",
         {{{"Th6hourADAElementary2"}, Op::Greater, {"Th5hourADAElementary2"}}}},
        {9, "A", "16", "B", "E", "Th6hourADAHigh2", kCap6th, "Line A-16 must be less than or equal to line A-15",
         {{{"Th6hourADAHigh2"}, Op::Greater, {"Th5hourADAHigh2"}}}},
        {10, "A", "18", "A", "E", "Th8hourADAElementary(1)", kCap8th, kMsgA18,
         {{{"Th8hourADAElementary"}, Op::Greater, {"Th7hourADAElementary"}}}},
        {11, "A", "17", "A", "E", "Th7hourADAElementary(2)", kCap7th,
         "6th Hour Elementary ADA must be reported on line A-14 or A-16 to report 7th Hour Pupil Hours on line A-17",
         {{{"Th7hourADAElementary"}, Op::Greater, kZero},
          {{"Th6hourADAElementary1", "Th6hourADAElementary2"}, Op::Equal, kZero}}},
        {12, "A", "18", "B", "E", "Th8hourADAHigh(1)", kCap8th, kMsgA18,
         {{{"Th8hourADAHigh"}, Op::Greater, {"Th7hourADAHigh"}}}},
        {13, "A", "17", "B", "E", "Th7hourADAHigh(2)", kCap7th,
         "6th Hour High ADA must be reported on line A-14 or A-16 to report 7th Hour Pupil Hours on line A-17",
         {{{"Th7hourADAHigh"}, Op::Greater, kZero}, {{"Th6hourADAHigh1", "Th6hourADAHigh2"}, Op::Equal, kZero}}},
        {14, "A", "18", "A", "E", "Th8hourADAElementary", kCap8th,
         "Elementary 7th Hour Pupil Hours must be reported on line A-17 to report 8th Hour Pupil Hours on line A-18",
         {{{"Th8hourADAElementary"}, Op::Greater, kZero}, {{"Th7hourADAElementary"}, Op::Equal, kZero}}},
        {15, "A", "18", "B", "E", "Th8hourADAHigh", kCap8th,
         "High 7th Hour Pupil Hours must be reported on line A-17 to report 8th Hour Pupil Hours on line A-18",
         {{{"Th8hourADAHigh"}, Op::Greater, kZero}, {{"Th7hourADAHigh"}, Op::Equal, kZero}}},
        {16, "B", "1", "B", "E", "ROCPHigh", "Regional Occupational Centers/Programs (Use divisors 85/135/175)",
         "You must have ROC/P ADA on line B-1 to enter ROC/P ADA on line B-5",
         {{{"ROCPHigh"}, Op::Equal, kZero}, {{"ADAIncludedROCPHigh"}, Op::Greater, kZero}}},
        {17, "B", "5", "B", "E", "ADAIncludedROCPHigh(1)", kCapB5, "Line B-5 must be less than or equal to line B-1",
         {{{"ROCPHigh"}, Op::Less, {"ADAIncludedROCPHigh"}}}},
        {18, "B", "5", "B", "W", "ADAIncludedROCPHigh(2)", kCapB5,
         "If you have ROC/P ADA included in line B-1 to report, do so on line B-5",
         {{{"ROCPHigh"}, Op::Greater, kZero}, {{"ADAIncludedROCPHigh"}, Op::Equal, kZero}}},
        {19, "B", "4", "B", "E", "AdultsHigh", kCapB4,
         "You must have ADA reported on line B-4 to enter ADA on line B-6.  Use the Adult Ed. Allocation button to "
         "enter Adult Education ADA into line B-4",
         {{{"AdultsHigh"}, Op::Equal, kZero}, {{"ADAIncludedAdultsHigh"}, Op::Greater, kZero}}},
        {20, "B", "6", "B", "E", "ADAIncludedAdultsHigh(1)", kCapB6, "Line B-6 must be less than or equal to line B-4",
         {{{"AdultsHigh"}, Op::Less, {"ADAIncludedAdultsHigh"}}}},
        {21, "B", "6", "B", "W", "ADAIncludedAdultsHigh(2)", kCapB6,
         "If you have Adults ADA included in line B-4 to report, do so on line B-6",
         {{{"AdultsHigh"}, Op::Greater, kZero}, {{"ADAIncludedAdultsHigh"}, Op::Equal, kZero}}},
        {22, "C", "5", "A", "E", "ADAStudentsonFulltimeIndependentStudyElementary", kCapC5,
         "Line C-5 Elementary Independent Study ADA cannot exced the sum of ADA reported on lines A-1 to A-10",
         {{{"ADAStudentsonFulltimeIndependentStudyElementary"}, Op::Greater, kElemSectionA}}},
        {23, "C", "5", "B", "E", "ADAStudentsonFulltimeIndependentStudyHigh", kCapC5,
         "Line C-5 High School Independent Study ADA cannot exceed the sum of ADA reported on lines A-1 to A-10",
         {{{"ADAStudentsonFulltimeIndependentStudyHigh"}, Op::Greater, kHighSectionA}}},
    };
    return rules;
}

std::unique_ptr<db::Recordset> ValidateAttCoe(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunRuleProcedure(CurrentValues, QString::fromLatin1(kAttCoeProcedureField), [&](db::Recordset& errors) {
        if (IsEmpty(CurrentValues)) return;
        // The adult education tie: the stored allocation of the office against
        // line B-4 High School. No allocation (or only empty amounts) fails
        // only when B-4 holds ADA; an empty B-4 passes.
        std::unique_ptr<db::Connection> conn = OpenReadConnection();
        // SQL's SUM skips Null amounts and returns Null when no row or no amount is left, so Null
        // here means that nothing is allocated, which differs from a stored sum of 0.
        const Variant sum = conn->scalar(QStringLiteral("SELECT SUM(ADA) FROM AeCoe") + kKeyWhere, keyValues(CurrentValues));
        const Variant adults = CurrentValues.value(QStringLiteral("AdultsHigh"));
        // With a sum of 12.5, B-4 passes at 12.5 and fails at 12. Without a sum, B-4 passes at 0
        // and fails at 4. The Null test in the second branch is needed because a comparison with
        // Null is not Equal and would otherwise count as a failure; in the first branch such a
        // comparison is not Greater and passes by itself.
        const bool tieFails = sum.isNull() || sum.isEmpty()
                                  ? CompareAmounts(adults, Variant(0)) == vb::CmpResult::Greater
                                  : (!adults.isNull() && CompareAmounts(adults, sum) != vb::CmpResult::Equal);
        if (tieFails)
            addTieRow(errors, CurrentValues, "B", "B", "4", kCapB4,
                      QStringLiteral("The sum of Adult Education allocations must equal line B-4"));
        // Runs after the tie, so the tie's row comes first among the errors. A failed tie does not
        // stop the other rules.
        AddFiringRules(AttCoeRules(), CurrentValues, errors);
    });
}

std::unique_ptr<db::Recordset> ValidateAeCoe(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    // Saved before anything moves, since the summing loop below runs to the end of the rows.
    const long saved = SavePosition(CurrentValues);
    auto restore = [&] { RestorePosition(CurrentValues, saved); };
    return RunRuleProcedure(
        CurrentValues, QString::fromLatin1(kAeCoeProcedureField),
        [&](db::Recordset& errors) {
            if (IsEmpty(CurrentValues)) return;
            std::unique_ptr<db::Connection> conn = OpenReadConnection();
            // The first row decides which office is checked, wherever the caller stood.
            CurrentValues.moveFirst();
            const db::Params office = keyValues(CurrentValues);
            // The office's allocation; an empty ADA adds nothing.
            double total = 0;
            for (; !CurrentValues.EOF(); CurrentValues.moveNext()) {
                // Rows of other offices in the set are passed over, so their ADA cannot enter this
                // total.
                if (!sameOffice(keyValues(CurrentValues), office)) continue;
                const Variant ada = CurrentValues.value(QStringLiteral("ADA"));
                // Amounts of 3.5, empty and 4 give 7.5. If all are empty the total is 0, which
                // still has to equal the stored line B-4.
                if (!ada.isNull() && !ada.isEmpty()) total += ada.toDouble();
            }
            db::Recordset stored;
            stored.open(QStringLiteral("SELECT AdultsHigh FROM AttCoe") + kKeyWhere, *conn, office);
            // The loop has left the rows past the end, and addTieRow copies its keys from the
            // current row, so the position must be back before a message is reported.
            restore();
            // The tests build on each other: the value can be read only once a row is known to
            // exist, and compared only once it is known not to be Null. At most one message
            // results. Unlike in ValidateAttCoe, where an empty B-4 passes, an empty stored B-4 is
            // an error here. A total of 7.5 against a stored 7.5 leaves the message empty, and
            // against 8 it sets the last one.
            QString message;
            if (stored.EOF())
                message = QStringLiteral("Attendance COE must be saved prior to validating Adult Education COE");
            else if (stored.value(QStringLiteral("AdultsHigh")).isNull())
                message = QStringLiteral("There must be valid adult attendance in Attendance COE line B-4");
            else if (CompareAmounts(Variant(total), stored.value(QStringLiteral("AdultsHigh"))) != vb::CmpResult::Equal)
                message = QStringLiteral("The sum of Adult Education Allocations must equal Attendance COE line B-4");
            stored.close();
            // No message means the tie holds, and then no row is added.
            if (!message.isEmpty()) addTieRow(errors, CurrentValues, "A", "A", "1", "Adult Education ADA", message);
        },
        restore);
}

}  // namespace pd::srv::validation
