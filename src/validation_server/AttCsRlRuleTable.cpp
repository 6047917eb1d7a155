// The rules of the charter school revenue-limit attendance form, as data.

#include "validation_server/ValidateATT_CS_RL.h"

namespace pd::srv::validation {

// Supplies the cross-line checks of the form as four constant tables: track sums, classroom-based
// parts within a track, classroom-based parts within section A, and cumulative enrollment. The
// code compares nothing itself; a row names the fields, the line and column it belongs to, and the
// text for a failure. Each table is built on the first call and handed out by const reference, so
// the functions can be called in any order. One pattern runs through the section A line numbers: a
// non-resident line lies 25 after its resident counterpart, as A-26 does after A-1.
const std::vector<CsRlTrackSumRule>& AttCsRlTrackSumRules() {
    // The last two entries are the section A fields whose sum the tracks must match, the resident
    // one first. For line C-n these are lines A-(n-2) and A-(n+23): C-7 is checked against A-5 and
    // A-30. With 40 and 2.5 on those lines, the G4to6ADA values of all tracks have to add up to
    // 42.5. A change to a row has to keep the line numbers in the message in step with the two
    // field names, since nothing ties them together.
    static const std::vector<CsRlTrackSumRule> rules = {
        {"3", "A", "AKADA(1)", "Kindergarten",
         "The sum of ADA reported on line C-3 for all Tracks must equal the ADA on lines A-1 + A-26", "KADA",
         "Elem_RegSchl_Kinder", "NRes_Elem_Kinder"},
        {"4", "A", "AdaClassEK(1)", "Classroom-based",
         "The sum of ADA reported on line C-4 for all Tracks must equal the ADA on lines A-2 + A-27", "KClassADA",
         "AdaClassEK", "AdaNonResClassEK"},
        {"5", "A", "AG1to3ADA(1)", "Grades 1 - 3",
         "The sum of ADA reported on line C-5 for all Tracks must equal the ADA on lines A-3 + A-28", "G1to3ADA",
         "Elem_RegSchl_Grade1to3", "NRes_Elem_Grade1to3"},
        {"6", "A", "AG1to3ClassADA(1)", "Classroom-based",
         "The sum of ADA reported on line C-6 for all Tracks must equal the ADA on lines A-4 + A-29", "G1to3ClassADA",
         "AdaClassE1to3", "AdaNonResClassE1to3"},
        {"7", "A", "AG4to6ADA(1)", "Grades 4 - 6",
         "The sum of ADA reported on line C-7 for all Tracks must equal the ADA on lines A-5 + A-30", "G4to6ADA",
         "Elem_RegSchl_Grade4to6", "NRes_Elem_Grade4to6"},
        {"8", "A", "AG4to6ClassADA(1)", "Classroom-based",
         "The sum of ADA reported on line C-8 for all Tracks must equal the ADA on lines A-6 + A-31", "G4to6ClassADA",
         "AdaClassE4to6", "AdaNonResClassE4to6"},
        {"9", "A", "AG7to8ADA(1)", "Grades 7-8",
         "The sum of ADA reported on line C-9 for all Tracks must equal the ADA on lines A-7 + A-32", "G7to8ADA",
         "Elem_RegSchl_Grade7to8", "NRes_Elem_Grade7to8"},
        {"10", "A", "AG7to8ClassADA(1)", "Classroom-based",
         "The sum of ADA reported on line C-10 for all Tracks must equal the ADA on lines A-8 + A-33",
         "G7to8ClassADA", "AdaClassE7to8", "AdaNonResClassE7to8"},
        {"11", "A", "AG9to12ADA(1)", "Grades 9 - 12",
         "The sum of ADA reported on line C-11 for all Tracks must equal the ADA on lines A-9 + A-34", "G9to12ADA",
         "High_RegSchl_Grade9to12", "NRes_High_Grade9to12"},
        {"12", "B", "AG9to12ClassADA(1)", "Classroom-based",
         "The sum of ADA reported on line C-12 for all Tracks must equal the ADA on lines A-10 + A-35",
         "G9to12ClassADA", "AdaClassH9to12", "AdaNonResClassH9to12"},
    };
    return rules;
}

// Applies to each track by itself, which the sum rules cannot replace: two tracks may add up
// correctly while one of them reports more classroom-based ADA than total ADA. Equal values
// satisfy the rule.
const std::vector<CsRlTrackClassroomRule>& AttCsRlTrackClassroomRules() {
    // The total's field stands before the classroom-based one; swapping them would turn the
    // comparison round. The message breaks off after "(Track " and needs the track and a closing
    // parenthesis added.
    static const std::vector<CsRlTrackClassroomRule> rules = {
        {"4", "A", "KADA", "KClassADA", "Classroom-based ADA included in line C-3",
         "Line C-4 must be less than or equal to line C-3 (Track "},
        {"6", "A", "G1to3ADA", "G1to3ClassADA", "Classroom-based ADA included in line C-5",
         "Line C-6 must be less than or equal to line C-5 (Track "},
        {"8", "A", "G4to6ADA", "G4to6ClassADA", "Classroom-based ADA included in line C-7",
         "Line C-8 must be less than or equal to line C-7 (Track "},
        {"10", "A", "G7to8ADA", "G7to8ClassADA", "Classroom-based ADA included in line C-9",
         "Line C-10 must be less than or equal to line C-9 (Track "},
        {"12", "B", "G9to12ADA", "G9to12ClassADA", "Classroom-based ADA included in line C-11",
         "Line C-12 must be less than or equal to line C-11 (Track "},
    };
    return rules;
}

namespace {

// Caption and message of a classroom-based line of section A.
#define CSRL_PAIR(cls, tot) "Classroom-based ADA included in line A-" tot, "Line A-" cls " must be less than or equal to line A-" tot

}  // namespace

// Pairs each classroom-based line of section A with the total on the line before it. CSRL_PAIR
// fills the last two entries of a row, caption and message, by joining adjacent string literals,
// so its arguments must be quoted literals and not variables. CSRL_PAIR("12", "11") gives
// "Classroom-based ADA included in line A-11" and "Line A-12 must be less than or equal to line
// A-11". Its first argument has to repeat the line at the start of the row, or the message would
// name another line than the rule.
const std::vector<CsRlPairRule>& AttCsRlPairRules() {
    static const std::vector<CsRlPairRule> rules = {
        {"2", "A", "ELEM_REGSCHL_KINDER", "AdaClassEK", "AdaClassEK(2)", CSRL_PAIR("2", "1")},
        {"4", "A", "ELEM_REGSCHL_GRADE1TO3", "AdaClassE1to3", "AdaClassE1to3(2)", CSRL_PAIR("4", "3")},
        {"6", "A", "ELEM_REGSCHL_GRADE4TO6", "AdaClassE4to6", "AdaClassE4to6(2)", CSRL_PAIR("6", "5")},
        {"8", "A", "ELEM_REGSCHL_GRADE7TO8", "AdaClassE7to8", "AdaClassE7to8(2)", CSRL_PAIR("8", "7")},
        {"10", "B", "HIGH_REGSCHL_GRADE9TO12", "AdaClassH9to12", "AdaClassH9to12(2)", CSRL_PAIR("10", "9")},
        {"12", "A", "ELEM_SP_ED_SP_DAY_CLASS", "AdaSpEdDayClassE", "AdaSpEdDayClassE", CSRL_PAIR("12", "11")},
        {"12", "B", "HIGH_SP_ED_SP_DAY_CLASS", "AdaSpEdDayClassH", "AdaSpEdDayClassH", CSRL_PAIR("12", "11")},
        {"14", "A", "ELEM_SP_ED_NONPUB_56366", "AdaSpEdNps56366E", "AdaSpEdNps56366E", CSRL_PAIR("14", "13")},
        {"14", "B", "HIGH_SP_ED_NONPUB_56366", "AdaSpEdNps56366H", "AdaSpEdNps56366H", CSRL_PAIR("14", "13")},
        {"16", "A", "ELEM_SP_ED_NONPUB_56836", "AdaSpEdNps56836E", "AdaSpEdNps56836E", CSRL_PAIR("16", "15")},
        {"16", "B", "HIGH_SP_ED_NONPUB_56836", "AdaSpEdNps56836H", "AdaSpEdNps56836H", CSRL_PAIR("16", "15")},
        {"18", "A", "SpDayElem", "ClassA18Elem", "ClassA18Elem", CSRL_PAIR("18", "17")},
        {"18", "B", "SpDayHigh", "ClassA18High", "ClassA18High", CSRL_PAIR("18", "17")},
        {"20", "A", "ExtYrNpNSElem", "ClassA20Elem", "ClassA20Elem", CSRL_PAIR("20", "19")},
        {"20", "B", "ExtYrNpNSHigh", "ClassA20High", "ClassA20High", CSRL_PAIR("20", "19")},
        {"22", "A", "ExtYrNpNS1Elem", "ClassA22Elem", "ClassA22Elem", CSRL_PAIR("22", "21")},
        {"22", "B", "ExtYrNpNS1High", "ClassA22High", "ClassA22High", CSRL_PAIR("22", "21")},
        {"27", "A", "NRES_ELEM_KINDER", "AdaNonResClassEK", "AdaNonResClassEK", CSRL_PAIR("27", "26")},
        {"29", "A", "NRES_ELEM_GRADE1TO3", "AdaNonResClassE1to3", "AdaNonResClassE1to3", CSRL_PAIR("29", "28")},
        {"31", "A", "NRES_ELEM_GRADE4TO6", "AdaNonResClassE4to6", "AdaNonResClassE4to6", CSRL_PAIR("31", "30")},
        {"33", "A", "NRES_ELEM_GRADE7TO8", "AdaNonResClassE7to8", "AdaNonResClassE7to8", CSRL_PAIR("33", "32")},
        {"35", "B", "NRES_HIGH_GRADE9TO12", "AdaNonResClassH9to12", "AdaNonResClassH9to12", CSRL_PAIR("35", "34")},
        {"37", "A", "A36Elem", "A37Elem", "A37Elem", CSRL_PAIR("37", "36")},
        {"37", "B", "A36High", "A37High", "A37High", CSRL_PAIR("37", "36")},
        {"39", "A", "A38Elem", "A39Elem", "A39Elem", CSRL_PAIR("39", "38")},
        {"39", "B", "A38High", "A39High", "A39High", CSRL_PAIR("39", "38")},
        {"41", "A", "A40Elem", "A41Elem", "A41Elem", CSRL_PAIR("41", "40")},
        {"41", "B", "A40High", "A41High", "A41High", CSRL_PAIR("41", "40")},
        {"43", "A", "SpDayNRElem", "ClassA31Elem", "ClassA31Elem", CSRL_PAIR("43", "42")},
        {"43", "B", "SpDayNRHigh", "ClassA31High", "ClassA31High", CSRL_PAIR("43", "42")},
        {"45", "A", "ExtYrNpNSNRElem", "ClassA33Elem", "ClassA33Elem", CSRL_PAIR("45", "44")},
        {"45", "B", "ExtYrNpNSNRHigh", "ClassA33High", "ClassA33High", CSRL_PAIR("45", "44")},
        {"47", "A", "ExtYrNpNS1NRElem", "ClassA35Elem", "ClassA35Elem", CSRL_PAIR("47", "46")},
        {"47", "B", "ExtYrNpNS1NRHigh", "ClassA35High", "ClassA35High", CSRL_PAIR("47", "46")},
    };
    return rules;
}

#undef CSRL_PAIR

const std::vector<CsRlEnrollmentRule>& AttCsRlEnrollmentRules() {
    // The captions are shared by the two columns of a line. They are declared ahead of the table
    // because its initialiser reads them.
    static const char* const kCaption = "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A";
    static const char* const kCaptionNR =
        "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A (Non-Resident)";
    // The enrollment field is entered twice in a row, before and after the list of addends, and
    // both places have to change together if the field is renamed.
    static const std::vector<CsRlEnrollmentRule> rules = {
        {"25", "A", "ELEM_GRADE1TO12_CUM_ENROLL",
         {"ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6", "ELEM_REGSCHL_GRADE7TO8"}, "ELEM_GRADE1TO12_CUM_ENROLL",
         kCaption,
         "Elementary cumulative enrollment on line A-25 must be greater than or equal to the sum of the Elementary "
         "ADA on lines A-3 + A-5 + A-7"},
        {"25", "B", "HIGH_GRADE1TO12_CUM_ENROLL", {"HIGH_REGSCHL_GRADE9TO12"}, "HIGH_GRADE1TO12_CUM_ENROLL", kCaption,
         "High cumulative enrollment on line A-25 must be greater than or equal to line A-9"},
        {"50", "A", "NRES_ELEM_GRADE1TO12_ENROLL",
         {"NRES_ELEM_GRADE1TO3", "NRES_ELEM_GRADE4TO6", "NRES_ELEM_GRADE7TO8"}, "NRES_ELEM_GRADE1TO12_ENROLL",
         kCaptionNR,
         "Elementary cumulative enrollment on line A-50 must be greater than or equal to the sum of the Elementary "
         "ADA on lines A-28 + A-30 + A-32"},
        {"50", "B", "NRES_HIGH_GRADE1TO12_ENROLL", {"NRES_HIGH_GRADE9TO12"}, "NRES_HIGH_GRADE1TO12_ENROLL",
         kCaptionNR, "High cumulative enrollment on line A-50 must be greater than or equal to line A-34"},
    };
    return rules;
}

}  // namespace pd::srv::validation
