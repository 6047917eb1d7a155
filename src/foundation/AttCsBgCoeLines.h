#pragma once
// The lines of the county office charter block grant attendance form (table
// AttCsBgCoe) and of its ADA allocation by district of residence (table
// AttCsBgCoeAda), and the columns each one is stored in: the one table that
// the entry pages, the calculation, the edit check and the printed form read.
//
// The stored names of section A's first group are crossed for two lines: the
// Elementary box of grades 1 - 3 is the column Grades1to3High and the
// High School box of grades 9 - 12 is Grades9to12Elementary; the two
// totals of section B are crossed too (the Elementary sum is
// TotalSupplementalInstructionalHoursHigh). The allocation table names its
// lines straight.

#include <array>

namespace pd::attcsbgcoe {

// A line of page A or B: its number, its caption and the column of its
// Elementary and High School cells. A cell that takes entry is open; a cell
// marked grey only shows its column; a null column is a placeholder box.
struct Line {
    const char* no;
    const char* caption;
    const char* elem;
    const char* high;
    bool elemOpen;
    bool highOpen;
};

// One grade span and kind (total or classroom-based) of the ADA: the four
// form columns that report it (the regular line and the three extended-year
// groups), its allocation column, its days-of-operation field (per track:
// the track letter followed by it) and the line numbers the messages quote.
struct Span {
    const char* caption;
    std::array<const char*, 4> form;
    const char* allocation;
    const char* trackField;
    const char* formLines;        // "A-1, A-11, A-21, A-31"
    const char* allocationLine;   // "A-1"
    const char* trackLine;        // "C-3"
    bool classroom;
    bool high;
};

inline constexpr std::array<Span, 10> kSpans = {{
    {"Kindergarten", {"KindergartenElementary", "Kinder2", "Kinder3", "Kinder4"}, "KindergartenElementary", "KADA",
     "A-1 + A-11 + A-21 + A-31", "A-1", "C-3", false, false},
    {"Kindergarten classroom-based", {"KClassRoomADAElem", "ClassKinder2", "ClassKinder3", "ClassKinder4"},
     "KClassRoomADAElem", "KClassADA", "A-2 + A-12 + A-22 + A-32", "A-2", "C-4", true, false},
    {"Grades 1 - 3", {"Grades1to3High", "G1to32", "G1to33", "G1to34"}, "Grades1to3Elementary", "G1to3ADA",
     "A-3 + A-13 + A-23 + A-33", "A-3", "C-5", false, false},
    {"Grades 1 - 3 classroom-based", {"G1to3ClassRoomADAElem", "ClassG1to32", "ClassG1to33", "ClassG1to34"},
     "G1to3ClassRoomADAElem", "G1to3ClassADA", "A-4 + A-14 + A-24 + A-34", "A-4", "C-6", true, false},
    {"Grades 4 - 6", {"Grades4to6Elementary", "G4to62", "G4to63", "G4to64"}, "Grades4to6Elementary", "G4to6ADA",
     "A-5 + A-15 + A-25 + A-35", "A-5", "C-7", false, false},
    {"Grades 4 - 6 classroom-based", {"G4to6ClassRoomADAElem", "ClassG4to62", "ClassG4to63", "ClassG4to64"},
     "G4to6ClassRoomADAElem", "G4to6ClassADA", "A-6 + A-16 + A-26 + A-36", "A-6", "C-8", true, false},
    {"Grades 7 - 8", {"Grades7to8Elementary", "G7to82", "G7to83", "G7to84"}, "Grades7to8Elementary", "G7to8ADA",
     "A-7 + A-17 + A-27 + A-37", "A-7", "C-9", false, false},
    {"Grades 7 - 8 classroom-based", {"G7to8ClassRoomADAElem", "ClassG7to82", "ClassG7to83", "ClassG7to84"},
     "G7to8ClassRoomADAElem", "G7to8ClassADA", "A-8 + A-18 + A-28 + A-38", "A-8", "C-10", true, false},
    {"Grades 9 - 12", {"Grades9to12Elementary", "G9to122", "G9to123", "G9to124"}, "Grades9to12High", "G9to12ADA",
     "A-9 + A-19 + A-29 + A-39", "A-9", "C-11", false, true},
    {"Grades 9 - 12 classroom-based", {"G9to12ClassRoomADAHigh", "ClassG9to122", "ClassG9to123", "ClassG9to124"},
     "G9to12ClassRoomADAHigh", "G9to12ClassADA", "A-10 + A-20 + A-30 + A-40", "A-10", "C-12", true, true},
}};

// Page A's first group, A-1 to A-10: the entered cell and the grey cell of
// the other column.
inline constexpr std::array<Line, 10> kRegularLines = {{
    {"A-1", "Total Kindergarten", "KindergartenElementary", "KindergartenHigh", true, false},
    {"A-2", "Classroom-based ADA included in line A-1", "KClassRoomADAElem", "KClassRoomADAHigh", true, false},
    {"A-3", "Total Grades 1 - 3", "Grades1to3High", "Grades1to3Elementary", true, false},
    {"A-4", "Classroom-based ADA included in line A-3", "G1to3ClassRoomADAElem", "G1to3ClassRoomADAHigh", true, false},
    {"A-5", "Total Grades 4 - 6", "Grades4to6Elementary", "Grades4to6High", true, false},
    {"A-6", "Classroom-based ADA included in line A-5", "G4to6ClassRoomADAElem", "G4to6ClassRoomADAHigh", true, false},
    {"A-7", "Total Grades 7 - 8", "Grades7to8Elementary", "Grades7to8High", true, false},
    {"A-8", "Classroom-based ADA included in line A-7", "G7to8ClassRoomADAElem", "G7to8ClassRoomADAHigh", true, false},
    {"A-9", "Total Grades 9 - 12", "Grades9to12High", "Grades9to12Elementary", false, true},
    {"A-10", "Classroom-based ADA included in line A-9", "G9to12ClassRoomADAElem", "G9to12ClassRoomADAHigh", false,
     true},
}};

// The headings of the three extended-year groups (A-11 to to
// ); the group's digit ends its column names.
inline constexpr std::array<const char*, 3> kExtendedHeadings = {
    "Extended Year Special Education Special Day Class (Divisor 175 Days)",
    "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)] (Divisor 175 Days)",
    "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16] (Divisor 175 Days)",
};

// Page B, B-1 to B-9 (B-9 the crossed totals).
inline constexpr std::array<Line, 9> kHoursLines = {{
    {"B-1", "Grades K - 12 Core Instruction", "GradesK12CoreInstructionElementary", "GradesK12CoreInstructionHigh",
     true, true},
    {"B-2", "Grades 7 - 12 Remedial Instruction", "Grades7to12RemedialInstructionElementary",
     "Grades7to12RemedialInstructionHigh", true, true},
    {"B-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention", "Grades7to9PupilsRetainedElementary",
     "Grades7to9PupilsRetainedHigh", true, true},
    {"B-4", "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served prior to January 1, 2003)",
     "ELEM_SUMMERSCHL_RET_2TO6", "HIGH_SUMMERSCHL_RET_2TO6", true, false},
    {"B-5",
     "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served from January 1, 2003 through June 30, 2003)",
     "G261Elem", "G261High", true, false},
    {"B-6", "Grades 2 - 6 Low STAR Score  (Report only hours served prior to January 1, 2003)",
     "ELEM_SUMMERSCHL_STAR_2TO6", "HIGH_SUMMERSCHL_STAR_2TO6", true, false},
    {"B-7", "Grades 2 - 6 Low STAR Score  (Report only hours served from January 1, 2003 through June 30, 2003)",
     "G26Star1Elem", "G26Star1High", true, false},
    {"B-8", "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
     "Grades7to8IntensiveAlgebraInstructionAcademiesProgramElementary",
     "Grades7to8IntensiveAlgebraInstructionAcademiesProgramHigh", true, false},
    {"B-9", "Total Supplemental Instructional Hours", "TotalSupplementalInstructionalHoursHigh",
     "TotalSupplementalInstructionalHoursElementary", false, false},
}};

// The totals the calculation fills: of each column, and B-9.
inline constexpr const char* kAdaTotalElem = "ADATotalsElementary";
inline constexpr const char* kAdaTotalHigh = "ADATotalshigh";
inline constexpr const char* kClassTotalElem = "ClassTotElem";
inline constexpr const char* kClassTotalHigh = "ClassTotHigh";

}  // namespace pd::attcsbgcoe
