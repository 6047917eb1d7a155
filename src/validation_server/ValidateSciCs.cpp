/*
 * Builds one ordered list of numbered comparison rules and applies it to the current row of the
 * attendance form. The rules come from two sources: those written out in otherRules() and those
 * generated from SciCsClassroomPairs(). SciCsRules() joins them on its first call, sorts them by
 * number and keeps the list for later calls. ValidateSciCs then hands that list, the row and the
 * error rows to AddFiringRules(). The two sources share one number range, so a new rule needs a
 * number that neither of them uses.
 */
#include "validation_server/ValidateSciCs.h"

#include "server_interfaces/RowPosition.h"
#include "validation_server/ErrorRows.h"

#include <algorithm>

namespace pd::srv::validation {

namespace {

using Op = AttSdComparison::Op;
using Columns = std::vector<const char*>;

// An empty column list is how a rule compares with zero instead of with another column. It can
// stand on the right of any operator, as in the rules that test for an amount above 0 or equal to
// 0.
const Columns kZero{};

// These captions and the message are shared by several rules, so editing one changes the text of
// each rule that names it. The 5th hour caption, for example, serves rules 23, 24, 29 and 30.
const char* const kCap5th = "5th hour ADA";
const char* const kCap6th = "6th hour ADA";
const char* const kCap7th = "Pupil Hours for 7th Hour";
const char* const kCap8th = "Pupil Hours for 8th Hour";
const char* const kMsgA34 = "Line A-34 must be less than or equal to line A-33";
// Used by rules 52 and 56. Rule 54 reports on the same line but has its own caption, written with
// a capital L in Line, so a change here does not reach it.
const char* const kCapB9 = "ADA included in line B-1 (ROC/P)";
const char* const kCapB11 = "ADA - included in Line B-7 (Adults)";

// The rules of other shapes than the classroom-based pairs, by number.
const std::vector<AttSdRule>& otherRules() {
    // A rule holds its number, section, line, column, severity, error field, caption, message and
    // list of comparisons. The error field is a label and need not be a column name: rules 46 and
    // 50 both read Th8hourADAElementary, and the suffix (1) tells their errors apart. The columns
    // actually read are those in the comparisons. Where a side names two columns they count
    // together: rule 47 concerns 7th hour pupil hours with nothing on either 6th hour line, so 7th
    // hour 10 with 6th hour amounts 0 and 0 meets it.
    static const std::vector<AttSdRule> rules = {
        {23, "A", "25", "A", "E", "Th5hourADAElementary1", kCap5th, "Line A-25 must be less than or equal to line A-21",
         {{{"Th5hourADAElementary1"}, Op::Greater, {"MandatoryExpelledPupilsElementary"}}}},
        {24, "A", "25", "B", "E", "Th5hourADAHigh1", kCap5th, "Line A-25 must be less than or equal to line A-21",
         {{{"Th5hourADAHigh1"}, Op::Greater, {"MandatoryExpelledPupilsHigh"}}}},
        {29, "A", "29", "A", "E", "Th5hourADAElementary2", kCap5th, "Line A-29 must be less than or equal to line A-23",
         {{{"Th5hourADAElementary2"}, Op::Greater, {"AllOtherPupilsElementary"}}}},
        {30, "A", "29", "B", "E", "Th5hourADAHigh2", kCap5th, "Line A-29 must be less than or equal to line A-23",
         {{{"Th5hourADAHigh2"}, Op::Greater, {"AllOtherPupilsHigh"}}}},
        {42, "A", "27", "A", "E", "Th6hourADAElementary1", kCap6th, "Line A-27 must be less than or equal to line A-25",
         {{{"Th6hourADAElementary1"}, Op::Greater, {"Th5hourADAElementary1"}}}},
        {43, "A", "27", "B", "E", "Th6hourADAHigh1", kCap6th, "Line A-27 must be less than or equal to line A-25",
         {{{"Th6hourADAHigh1"}, Op::Greater, {"Th5hourADAHigh1"}}}},
        {44, "A", "31", "A", "E", "Th6hourADAElementary2", kCap6th, "Line A-31 must be less than or equal to line A-29",
         {{{"Th6hourADAElementary2"}, Op::Greater, {"Th5hourADAElementary2"}}}},
        // The message of the High School column reads "Line A31", as the form
        // has always shown it.
        {45, "A", "31", "B", "E", "Th6hourADAHigh2", kCap6th, "Line A31 must be less than or equal to line A-29",
         {{{"Th6hourADAHigh2"}, Op::Greater, {"Th5hourADAHigh2"}}}},
        {46, "A", "34", "A", "E", "Th8hourADAElementary(1)", kCap8th, kMsgA34,
         {{{"Th8hourADAElementary"}, Op::Greater, {"Th7hourADAElementary"}}}},
        {47, "A", "33", "A", "E", "Th7hourADAElementary(2)", kCap7th,
         "6th Hour Elementary ADA must be reported on line A-27 or A-31 to report 7th Hour Pupil Hours on line A-33",
         {{{"Th7hourADAElementary"}, Op::Greater, kZero},
          {{"Th6hourADAElementary1", "Th6hourADAElementary2"}, Op::Equal, kZero}}},
        {48, "A", "34", "B", "E", "Th8hourADAHigh(1)", kCap8th, kMsgA34,
         {{{"Th8hourADAHigh"}, Op::Greater, {"Th7hourADAHigh"}}}},
        {49, "A", "33", "B", "E", "Th7hourADAHigh(2)", kCap7th,
         "6th Hour High ADA must be reported on line A-27 or A-31 to report 7th Hour Pupil Hours on line A-33",
         {{{"Th7hourADAHigh"}, Op::Greater, kZero}, {{"Th6hourADAHigh1", "Th6hourADAHigh2"}, Op::Equal, kZero}}},
        {50, "A", "34", "A", "E", "Th8hourADAElementary", kCap8th,
         "Elementary 7th Hour Pupil Hours must be reported on line A-33 to report 8th Hour Pupil Hours on line A-34",
         {{{"Th8hourADAElementary"}, Op::Greater, kZero}, {{"Th7hourADAElementary"}, Op::Equal, kZero}}},
        {51, "A", "34", "B", "E", "Th8hourADAHigh", kCap8th,
         "High 7th Hour Pupil Hours must be reported on line A-33 to report 8th Hour Pupil Hours on line A-34",
         {{{"Th8hourADAHigh"}, Op::Greater, kZero}, {{"Th7hourADAHigh"}, Op::Equal, kZero}}},
        {52, "B", "9", "B", "E", "ADAIncludedRocpHigh", kCapB9,
         "You must have ROC/P ADA on Line B-1 to enter ADA - included in Line B-1 (ROC/P)",
         {{{"ROCPHigh"}, Op::Equal, kZero}, {{"ADAIncludedROCPHigh"}, Op::Greater, kZero}}},
        {53, "B", "11", "B", "E", "ADAIncludedAdultsHigh", kCapB11,
         "You must have Adults ADA on Line B-7 to enter ADA - included in Line B-7 (Adults)",
         {{{"AdultsHigh"}, Op::Equal, kZero}, {{"ADAIncludedAdultsHigh"}, Op::Greater, kZero}}},
        {54, "B", "9", "B", "E", "ADA included in Line B-9 (ROC/P)(3)", "ADA included in Line B-1 (ROC/P)",
         "Line B-9 must be less than or equal to line B-1", {{{"ROCPHigh"}, Op::Less, {"ADAIncludedROCPHigh"}}}},
        {55, "B", "11", "B", "E", "ADA - included in Line B-7 (Adults)(3)", kCapB11,
         "Line B-11 must be less than or equal to line B-7", {{{"AdultsHigh"}, Op::Less, {"ADAIncludedAdultsHigh"}}}},
        {56, "B", "9", "B", "W", "ADAIncludedROCPHigh(2)", kCapB9,
         "If you have ADA included in Line B-1 (ROC/P) to report, do so on Line B-9",
         {{{"ROCPHigh"}, Op::Greater, kZero}, {{"ADAIncludedROCPHigh"}, Op::Equal, kZero}}},
        {57, "B", "11", "B", "W", "ADAIncludedAdultsHigh(2)", kCapB11,
         "If you have ADA - included in Line B-7 (Adults) to report, do so on Line B-11",
         {{{"AdultsHigh"}, Op::Greater, kZero}, {{"ADAIncludedAdultsHigh"}, Op::Equal, kZero}}},
    };
    // Some rules overlap on purpose of their conditions: 7th hour 0 with 8th hour 5 meets both 46,
    // since 5 is above 0, and 50, since the 7th hour is 0. Rules 52 and 54 overlap in the same way
    // when the ROC/P ADA is 0 and the included ADA is 4.
    return rules;
}

}  // namespace

// One entry yields one or two rules, depending on which of its numbers are not 0. Fifteen entries
// fill both columns and seven only column B, which gives 37 generated rules; with the 20 of
// otherRules() that makes 57.
const std::vector<SciCsClassroomPair>& SciCsClassroomPairs() {
    // An entry whose ruleA is 0 has null pointers for its elementary columns, so code that walks
    // this table must test the number before using the names. The section and line are those of
    // the classroom-based part, where the error is shown, not those of the including line. The
    // numbers skip 23, 24, 29 and 30, which otherRules() holds.
    static const std::vector<SciCsClassroomPair> pairs = {
        {1, 2, "A", "2", "ClassCountySchoolTuitionFundElementary", "ClassCountySchoolTuitionFundHigh",
         "CountySchoolTuitionFundElementary", "CountySchoolTuitionFundHigh", "Classroom-based ADA included in line A-1",
         "Line A-2 must be less than or equal to line A-1"},
        {3, 4, "A", "4", "ClassJuvenileHallsHomesCampsElementary", "ClassJuvenileHallsHomesCampsHigh",
         "JuvenileHallsHomesCampsElementary", "JuvenileHallsHomesCampsHigh", "Classroom-based ADA included in line A-3",
         "Line A-4 must be less than or equal to line A-3"},
        {5, 6, "A", "6", "ClassCountyGroupHomeInstitutionPupilsElementary", "ClassCountyGroupHomeInstitutionPupilsHigh",
         "CountyGroupHomeInstitutionPupilsElementary", "CountyGroupHomeInstitutionPupilsHigh",
         "Classroom-based ADA included in line A-5", "Line A-6 must be less than or equal to line A-5"},
        {7, 8, "A", "8", "ClassCommunitySchoolsPupilsElementary1", "ClassCommunitySchoolsPupilsHigh1",
         "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1", "Classroom-based ADA included in line A-7",
         "Line A-8 must be less than or equal to line A-7"},
        {9, 10, "A", "10", "ClassCommunitySchoolsPupilsElementary2", "ClassCommunitySchoolsPupilsHigh2",
         "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2", "Classroom-based ADA included in line A-9",
         "Line A-10 must be less than or equal to line A-9"},
        {11, 12, "A", "12", "ClassCommunitySchoolsPupilsElementary3", "ClassCommunitySchoolsPupilsHigh3",
         "CommunitySchoolsPupilsElementary3", "CommunitySchoolsPupilsHigh3", "Classroom-based ADA included in line A-11",
         "Line A-12 must be less than or equal to line A-11"},
        {13, 14, "A", "14", "ClassOpportunitySchoolsElementary", "ClassOpportunitySchoolsHigh",
         "OpportunitySchoolsElementary", "OpportunitySchoolsHigh", "Classroom-based ADA included in line A-13",
         "Line A-14 must be less than or equal to line A-13"},
        {0, 15, "A", "16", nullptr, "ClassSpecializedSchoolsHigh", nullptr, "SpecializedSchoolsHigh",
         "Classroom-based ADA included in line A-15", "Line A-16 must be less than or equal to line A-15"},
        {0, 16, "A", "18", nullptr, "ClassTechAGNationalResourceHigh", nullptr, "TechAGNationalResourceHigh",
         "Classroom-based ADA included in line A-17", "Line A-18 must be less than or equal to line A-17"},
        {17, 18, "A", "20", "ClassADAStudentsCalSafeElementary", "ClassADAStudentsCalSafeHigh",
         "ADAStudentsCalSafeElementary", "ADAStudentsCalSafeHigh", "Classroom-based ADA included in line A-19",
         "Line A-20 must be less than or equal to line A-19"},
        {19, 20, "A", "22", "ClassMandatoryExpelledPupilsElementary", "ClassMandatoryExpelledPupilsHigh",
         "MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh", "Classroom-based ADA included in line A-21",
         "Line A-22 must be less than or equal to line A-21"},
        {21, 22, "A", "24", "ClassAllOtherPupilsElementary", "ClassAllOtherPupilsHigh", "AllOtherPupilsElementary",
         "AllOtherPupilsHigh", "Classroom-based ADA included in line A-23",
         "Line A-24 must be less than or equal to line A-23"},
        {25, 26, "A", "26", "ClassTh5hourADAElementary1", "ClassTh5hourADAHigh1", "Th5hourADAElementary1",
         "Th5hourADAHigh1", "Classroom-based ADA included in line A-25",
         "Line A-26 must be less than or equal to line A-25"},
        {27, 28, "A", "28", "ClassTh6hourADAElementary1", "ClassTh6hourADAHigh1", "Th6hourADAElementary1",
         "Th6hourADAHigh1", "Classroom-based ADA included in line A-27",
         "Line A-28 must be less than or equal to line A-27"},
        {31, 32, "A", "30", "ClassTh5hourADAElementary2", "ClassTh5hourADAHigh2", "Th5hourADAElementary2",
         "Th5hourADAHigh2", "Classroom-based ADA included in line A-29",
         "Line A-30 must be less than or equal to line A-29"},
        {33, 34, "A", "32", "ClassTh6hourADAElementary2", "ClassTh6hourADAHigh2", "Th6hourADAElementary2",
         "Th6hourADAHigh2", "Classroom-based ADA included in line A-31",
         "Line A-32 must be less than or equal to line A-31"},
        {35, 36, "B", "2", "ClassROCPElementary", "ClassROCPHigh", "ROCPElementary", "ROCPHigh",
         "Classroom-based ADA included in line B-1", "Line B-2 must be less than or equal to line B-1"},
        {0, 37, "B", "4", nullptr, "ClassAdultsCorrectionalFacilitiesHigh", nullptr, "AdultsCorrectionalFacilitiesHigh",
         "Classroom-based ADA included in line B-3", "Line B-4 must be less than or equal to line B-3"},
        {0, 38, "B", "6", nullptr, "ClassHandicappedAdultsHigh", nullptr, "HandicappedAdultsHigh",
         "Classroom-based ADA included in line B-5", "Line B-6 must be less than or equal to line B-5"},
        {0, 39, "B", "8", nullptr, "ClassAdultsHigh", nullptr, "AdultsHigh", "Classroom-based ADA included in line B-7",
         "Line B-8 must be less than or equal to line B-7"},
        {0, 40, "B", "10", nullptr, "ClassADAIncludedROCPHigh", nullptr, "ADAIncludedROCPHigh",
         "Classroom-based ADA included in line B-9", "Line B-10 must be less than or equal to line B-9"},
        {0, 41, "B", "12", nullptr, "ClassADAIncludedAdultsHigh", nullptr, "ADAIncludedAdultsHigh",
         "Classroom-based ADA included in line B-11", "Line B-12 must be less than or equal to line B-11"},
    };
    return pairs;
}

// The reference points to a static list that is never changed after it is built, so callers may
// keep it.
const std::vector<AttSdRule>& SciCsRules() {
    // The lambda runs once, on the first call. Merging and sorting are therefore not repeated for
    // each validated row.
    static const std::vector<AttSdRule> rules = [] {
        // A copy, so that the appended rules do not alter the static list inside otherRules().
        std::vector<AttSdRule> all = otherRules();
        for (const SciCsClassroomPair& p : SciCsClassroomPairs()) {
            // Builds one rule from the entry's shared texts and one column pair. The part serves
            // both as the error field and as the left operand, so generated errors carry the real
            // column name. Only pointers to string literals are copied, so the rule stays valid
            // after p and the lambda are gone.
            auto add = [&](int number, const char* column, const char* part, const char* whole) {
                // A single comparison with one column on either side: it is met when the part
                // exceeds the whole. For entry 1/2 a classroom-based 8 in an ADA of 7.5 breaks the
                // rule, while 7.5 in 7.5 does not.
                all.push_back({number, p.section, p.line, column, "E", part, p.caption, p.message,
                               {{{part}, Op::Greater, {whole}}}});
            };
            // The 0 test also keeps the null column names of a column B entry from reaching a
            // rule.
            if (p.ruleA) add(p.ruleA, "A", p.classElem, p.inclElem);
            if (p.ruleB) add(p.ruleB, "B", p.classHigh, p.inclHigh);
        }
        // Before sorting, the rules of otherRules() stand first, so 23 would run ahead of 1. The
        // sort puts 23 and 24 between the generated 22 and 25. std::sort does not keep the order
        // of equal elements, so the run order is defined only while the numbers are unique.
        std::sort(all.begin(), all.end(), [](const AttSdRule& a, const AttSdRule& b) { return a.number < b.number; });
        return all;
    }();
    return rules;
}

std::unique_ptr<db::Recordset> ValidateSciCs(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    // No restore step is passed, unlike in procedures that loop over the rows, because this body
    // does not move the position itself.
    return RunRuleProcedure(CurrentValues, QString::fromLatin1(kSciCsProcedureField), [&](db::Recordset& errors) {
        // Without a row there are no values to compare, so an empty set ends with no rule applied.
        if (IsEmpty(CurrentValues)) return;
        // One row per school: only the row the dispatcher stands on is checked.
        AddFiringRules(SciCsRules(), CurrentValues, errors);
    });
}

}  // namespace pd::srv::validation
