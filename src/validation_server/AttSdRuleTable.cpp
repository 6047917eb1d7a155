// The rules of the district attendance form, as data.

#include "validation_server/ValidateATT_SD.h"

namespace pd::srv::validation {

namespace {

using Op = AttSdComparison::Op;
using Columns = std::vector<const char*>;

// Zero: a comparison with no right columns compares with the number 0.
const Columns kZero{};

// Community day school lines D-6 to D-11.
const Columns kElemCommunityDaySum{
    "ELEM_COMM_MAND_5TH_HR_ADA", "ELEM_COMM_ALL_OTHR_5TH_HR_ADA", "ELEM_COMM_MAND_6TH_HR_ADA",
    "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", "ELEM_COMM_AFTER_7TH_HR", "ELEM_COMM_AFTER_8TH_HR"};
// Rule 4 sums these six columns and tests for a sum above 0 while HIGH_COMM_DAYSCHL is 0. They mix
// 5th and 6th hour ADA with 7th and 8th hour pupil hours, so the sum only tells whether something
// was entered; it is not an amount to hold against an ADA line.
const Columns kHighCommunityDaySum{
    "HIGH_COMM_MAND_5TH_HR_ADA", "HIGH_COMM_ALL_OTHR_5TH_HR_ADA", "HIGH_COMM_MAND_6TH_HR_ADA",
    "HIGH_COMM_ALL_OTHR_6TH_HR_ADA", "HIGH_COMM_AFTER_7TH_HR", "HIGH_COMM_AFTER_8TH_HR"};

// Section A lines, A-13 (Elementary) and,
// A-13 (High School).
const Columns kElemSectionASum{
    "ELEM_REGSCHL_KINDER", "ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6", "ELEM_REGSCHL_GRADE7TO8",
    "ELEM_REGSCHL_OPP",    "ELEM_SP_EDU_SP_DAY_CLASS", "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS"};
// Rule 7 compares HIGH_ADA_IND_STUDY with the sum of these five columns. The set has to stay in
// step with the lines its message names (A-5 to A-7, A-9 and A-13). Community day school ADA, line
// A-12, is in neither section A sum.
const Columns kHighSectionASum{"HIGH_REGSCHL_GRADE9TO12", "HIGH_REGSCHL_CONT", "HIGH_REGSCHL_OPP",
                               "HIGH_SP_EDU_SP_DAY_CLASS", "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS"};

// Shared by rules 3 and 4, which differ in the column letter, A for Elementary and B for High
// School. An edit here changes both captions.
const char* const kCapCommunityDay = "Community Day School (Divisor 70/135/180)";
const char* const kCapIndependentStudy = "ADA For Students on Full-time Independent Study Included in section A";
// Used by rules 8 and 9, which look at the same pair of lines from two sides. With B-1 = 10, a D-2
// of 12 meets rule 8 (12 > 10), a D-2 of 0 meets rule 9, and a D-2 of 10 meets neither.
const char* const kCapCalWorks1 =
    "ADA for Students Participating in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-1";
// Rule 10 takes B-3 and B-4 together as the upper bound for D-3: with 10 and 5 entered, 15 is
// still allowed and 16 is not.
const char* const kCapCalWorks2 =
    "ADA for Students Participating in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-3 and B-4";
// Rules 12 and 13 state the failure as enrollment Less than ADA, so equality passes. With 100, 80
// and 60 on lines A-2 to A-4, an enrollment of 240 passes and 239 fails.
const char* const kCapCumulative = "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in section A";
// Rules 14 and 15 report on line D-6 although the amount they test is D-6 + D-8. With A-12 = 20,
// entries of 12 and 9 fail because 20 < 21.
const char* const kCap5thHour = "5th Hour ADA";
// Serves both line D-7 (rules 16 and 17) and line D-9 (rules 18 and 19), so the caption alone does
// not identify the line; the line number in the rule does.
const char* const kCap6thHour = "6th Hour ADA";
// Rules 20 and 21 require 6th hour ADA on D-7 or D-9, tested as the sum of both being 0. With D-7
// = 0 and D-9 = 2 the sum is 2, so 7th hour pupil hours are accepted.
const char* const kCap7thHour = "Pupil Hours for 7th Hour";
// Line D-11 has two rules for each column. With D-10 = 0 and D-11 = 4, both the missing 7th hour
// rule (22 or 23) and the upper bound rule (24 or 25) match; with D-10 = 3 only the bound does.
const char* const kCap8thHour = "Pupil Hours for 8th Hour";

// The text gives the permitted state, while the rules that use it hold the opposite comparison,
// D-7 Greater than D-6. Keep the two opposed when changing either.
const char* const kMsgD7 = "Line D-7 must be less than or equal to line D-6";
const char* const kMsgD11 = "Line D-11 must be less than or equal to line D-10";

}  // namespace

// Built on the first call and shared afterwards, so callers may keep the reference or pointers
// into the table. The first call must come after the column lists above are constructed, which
// rules out calling it from the initializer of a global in another source file.
const std::vector<AttSdRule>& AttSdRules() {
    // The comparisons of a rule describe the failing entry, not the valid one. Where a rule has
    // two, its message makes sense only when both hold: rule 1 is about Grades 9-12 ADA above 0
    // with Continuation Education at 0. Rules 1 and 2 therefore exclude each other, and neither
    // fits when both lines are filled. "E" and "W" are the rule's type; the "W" rules point out a
    // line that may have been forgotten. A new column list may be empty only where a comparison
    // with 0 is meant.
    static const std::vector<AttSdRule> rules = {
        {1, "A", "5", "B", "W", "HIGH_REGSCHL_GRADE9TO12", "Grades 9 - 12",
         "If you have Continuation Education ADA to report, do so on line A-6",
         {{{"HIGH_REGSCHL_GRADE9TO12"}, Op::Greater, kZero}, {{"HIGH_REGSCHL_CONT"}, Op::Equal, kZero}}},
        {2, "A", "6", "B", "W", "HIGH_REGSCHL_CONT", "Continuation Education",
         "If you have Grades 9-12 ADA to report, do so on line A-5",
         {{{"HIGH_REGSCHL_GRADE9TO12"}, Op::Equal, kZero}, {{"HIGH_REGSCHL_CONT"}, Op::Greater, kZero}}},
        {3, "A", "12", "A", "E", "ELEM_COMM_DAYSCHL", kCapCommunityDay,
         "Elementary Community Day School ADA must be reported on line A-12 to report any ADA and Hours for "
         "additional funding on lines D-6 to D-11",
         {{{"ELEM_COMM_DAYSCHL"}, Op::Equal, kZero}, {kElemCommunityDaySum, Op::Greater, kZero}}},
        {4, "A", "12", "B", "E", "HIGH_COMM_DAYSCHL", kCapCommunityDay,
         "High School Community Day School ADA must be reported on line A-12 to report any ADA and Hours for "
         "additional funding on lines D-6 to D-11",
         {{{"HIGH_COMM_DAYSCHL"}, Op::Equal, kZero}, {kHighCommunityDaySum, Op::Greater, kZero}}},
        {5, "B", "1", "B", "E", "HIGH_REG_OCCU_ADA", "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)",
         "You must have ROC/P ADA on line B-1 to enter CalWorks ADA on line D-2",
         {{{"HIGH_REG_OCCU_ADA"}, Op::Equal, kZero}, {{"HIGH_ADA_CALWORK1"}, Op::Greater, kZero}}},
        {6, "D", "1", "A", "E", "ELEM_ADA_IND_STUDY", kCapIndependentStudy,
         "Line D-1 Elementary Independent Study ADA cannot exceed the sum of ADA reported on lines A-1 to A-4, "
         "A-7, A-9 and A-13",
         {{{"ELEM_ADA_IND_STUDY"}, Op::Greater, kElemSectionASum}}},
        {7, "D", "1", "B", "E", "HIGH_ADA_IND_STUDY", kCapIndependentStudy,
         "Line D-1 High School Independent Study ADA cannot exceed the sum of ADA reported on lines A-5 to A-7, "
         "A-9 and A-13",
         {{{"HIGH_ADA_IND_STUDY"}, Op::Greater, kHighSectionASum}}},
        {8, "D", "2", "B", "E", "HIGH_ADA_CALWORK1", kCapCalWorks1, "Line D-2 must be less than or equal to line B-1.",
         {{{"HIGH_ADA_CALWORK1"}, Op::Greater, {"HIGH_REG_OCCU_ADA"}}}},
        {9, "D", "2", "B", "W", "HIGH_ADA_CALWORK1", kCapCalWorks1, "If you have CalWORKS ADA to report, do so on line D-2",
         {{{"HIGH_REG_OCCU_ADA"}, Op::Greater, kZero}, {{"HIGH_ADA_CALWORK1"}, Op::Equal, kZero}}},
        {10, "D", "3", "B", "E", "HIGH_ADA_CALWORK2", kCapCalWorks2,
         "CalWORKS ADA reported on line D-3 cannot exceed the sum of ADA reported on lines B-3 plus B-4",
         {{{"HIGH_ADA_CALWORK2"}, Op::Greater, {"HIGH_ADULT_EDU_NOT_CONCURR", "HIGH_ADULT_STU_18TH_FULL_STUDY"}}}},
        // Line B-3 only: B-4 is not read.
        {11, "D", "3", "B", "W", "HIGH_ADA_CALWORK2", kCapCalWorks2, "If you have CalWORKS ADA to report, do so on line D-3",
         {{{"HIGH_ADA_CALWORK2"}, Op::Equal, kZero}, {{"HIGH_ADULT_EDU_NOT_CONCURR"}, Op::Greater, kZero}}},
        // Kindergarten is not part of the cumulative enrollment.
        {12, "D", "5", "A", "E", "ELEM_CUM_ADA_TOT", kCapCumulative,
         "Elementary cumulative enrollment on line D-5 must be greater than or equal to the sum of the Elementary "
         "ADA on lines A-2 + A-3 + A-4",
         {{{"ELEM_CUM_ADA_TOT"},
           Op::Less,
           {"ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6", "ELEM_REGSCHL_GRADE7TO8"}}}},
        {13, "D", "5", "B", "E", "HIGH_CUM_ADA_TOT", kCapCumulative,
         "High School cumulative enrollment on line D-5 must be greater than or equal to the High School ADA on "
         "line A-5",
         {{{"HIGH_CUM_ADA_TOT"}, Op::Less, {"HIGH_REGSCHL_GRADE9TO12"}}}},
        {14, "D", "6", "A", "E", "ELEM_COMM_MAND_5TH_HR_ADA", kCap5thHour,
         "Elementary 5th hour ADA (D-6 + D-8) cannot exceed ADA on line A-12",
         {{{"ELEM_COMM_DAYSCHL"}, Op::Less, {"ELEM_COMM_MAND_5TH_HR_ADA", "ELEM_COMM_ALL_OTHR_5TH_HR_ADA"}}}},
        {15, "D", "6", "B", "E", "HIGH_COMM_MAND_5TH_HR_ADA", kCap5thHour,
         "High School 5th hour ADA (D-6 + D-8) cannot exceed ADA on line A-12",
         {{{"HIGH_COMM_DAYSCHL"}, Op::Less, {"HIGH_COMM_MAND_5TH_HR_ADA", "HIGH_COMM_ALL_OTHR_5TH_HR_ADA"}}}},
        {16, "D", "7", "A", "E", "ELEM_COMM_MAND_6TH_HR_ADA", kCap6thHour, kMsgD7,
         {{{"ELEM_COMM_MAND_6TH_HR_ADA"}, Op::Greater, {"ELEM_COMM_MAND_5TH_HR_ADA"}}}},
        {17, "D", "7", "B", "E", "HIGH_COMM_MAND_6TH_HR_ADA", kCap6thHour, kMsgD7,
         {{{"HIGH_COMM_MAND_6TH_HR_ADA"}, Op::Greater, {"HIGH_COMM_MAND_5TH_HR_ADA"}}}},
        {18, "D", "9", "A", "E", "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", kCap6thHour,
         "Line D-9 must be less than or equal to D-8",
         {{{"ELEM_COMM_ALL_OTHR_6TH_HR_ADA"}, Op::Greater, {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA"}}}},
        {19, "D", "9", "B", "E", "HIGH_COMM_ALL_OTHR_6TH_HR_ADA", kCap6thHour,
         "Line D-9 must be less than or equal to line D-8",
         {{{"HIGH_COMM_ALL_OTHR_6TH_HR_ADA"}, Op::Greater, {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA"}}}},
        {20, "D", "10", "A", "E", "ELEM_COMM_AFTER_7TH_HR", kCap7thHour,
         "6th hour Elementary ADA must be reported on line D-7 or D-9 to report 7th hour pupil hours on line D-10",
         {{{"ELEM_COMM_AFTER_7TH_HR"}, Op::Greater, kZero},
          {{"ELEM_COMM_MAND_6TH_HR_ADA", "ELEM_COMM_ALL_OTHR_6TH_HR_ADA"}, Op::Equal, kZero}}},
        {21, "D", "10", "B", "E", "HIGH_COMM_AFTER_7TH_HR", kCap7thHour,
         "6th hour High School ADA must be reported on line D-7 or D-9 to report 7th hour pupil hours on line D-10",
         {{{"HIGH_COMM_AFTER_7TH_HR"}, Op::Greater, kZero},
          {{"HIGH_COMM_MAND_6TH_HR_ADA", "HIGH_COMM_ALL_OTHR_6TH_HR_ADA"}, Op::Equal, kZero}}},
        {22, "D", "11", "A", "E", "ELEM_COMM_AFTER_8TH_HR", kCap8thHour,
         "Elementary 7th hour pupil hours must be reported on line D-10 to report 8th hour pupil hours on line D-11.",
         {{{"ELEM_COMM_AFTER_7TH_HR"}, Op::Equal, kZero}, {{"ELEM_COMM_AFTER_8TH_HR"}, Op::Greater, kZero}}},
        {23, "D", "11", "B", "E", "HIGH_COMM_AFTER_8TH_HR", kCap8thHour,
         "High School 7th hour pupil hours must be reported on line D-10 to report 8th hour pupil hours on line "
         "D-11.",
         {{{"HIGH_COMM_AFTER_7TH_HR"}, Op::Equal, kZero}, {{"HIGH_COMM_AFTER_8TH_HR"}, Op::Greater, kZero}}},
        {24, "D", "11", "A", "E", "ELEM_COMM_AFTER_8TH_HR", kCap8thHour, kMsgD11,
         {{{"ELEM_COMM_AFTER_8TH_HR"}, Op::Greater, {"ELEM_COMM_AFTER_7TH_HR"}}}},
        {25, "D", "11", "B", "E", "HIGH_COMM_AFTER_8TH_HR", kCap8thHour, kMsgD11,
         {{{"HIGH_COMM_AFTER_8TH_HR"}, Op::Greater, {"HIGH_COMM_AFTER_7TH_HR"}}}},
    };
    return rules;
}

}  // namespace pd::srv::validation
