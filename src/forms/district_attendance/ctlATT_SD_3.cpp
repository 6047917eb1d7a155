/*
 * Declares page C as data for EntryPage: ten lines of hours under one heading, with the tags as
 * the only control over which boxes open. The count format governs how the hours are shown, while
 * the number of decimals a box accepts is left at its default. No digit limit is given either, so
 * the default of seven applies.
 */
#include "forms/district_attendance/ctlATT_SD_3.h"

#include "forms/district_attendance/AttSdPages.h"

namespace pd {

using namespace attsd;

EntryPageDecl ctlATT_SD_3::declaration() {
    constexpr const char* E = kElemGrades;
    constexpr const char* H = kHighGrades;
    constexpr const char* X = kClosed;
    constexpr const char* N = kCountFormat;
    constexpr Tip C = Tip::Colon;
    // Entries are filled by position, so a line that sets the count format must name both tooltip
    // kinds first, hence C, C before N. A grade span is split between the columns: C-3, Grades 2 -
    // 9, has T;3;4;5;6;7;8 for Elementary and 9 alone for High School. Lines C-4 to C-9 stop at
    // grade 8 or below, so their High School boxes are disabled.
    return pageDecl(3, {
        heading("Supplemental Instructional Hours - Summer School/Before School/After School/Saturday/Intersession",
                "Supplemental Instructional Hours - Summer School / Before School/ After School/Saturday/Intersession"),
        {"C-1", "Grades K - 12 Core Instruction", "ELEM_SUMMERSCHL_GRADEK12_CORE", E,
         "HIGH_SUMMERSCHL_GRADEK12_CORE", H, C, C, N},
        {"C-2", "Grades 7 - 12 Remedial Instruction", "ELEM_SUMMERSCHL_GRADE7TO12", "7;8",
         "HIGH_SUMMERSCHL_GRADE7TO12", H, C, C, N},
        {"C-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention", "ELEM_SUMMERSCHL_RISK_7TO9",
         "T;3;4;5;6;7;8", "HIGH_SUMMERSCHL_RISK_7TO9", "9", C, C, N},
        {"C-4", "Grades 2 - 6 Pupils at Risk of Retention (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_RISK_2TO6", "T;3;4;5;6", "HIGH_SUMMERSCHL_RISK_2TO6", X, Tip::Own, C, N,
         "Grades 2 - 6 Pupils at Risk of Retention (Report only hours served prior to January 1, 2003:"},
        {"C-5",
         "Grades 2 - 6 Pupils at Risk of Retention (Report only hours served from January 1, 2003 through "
         "June 30, 2003)",
         "ELEM_SUMMERSCHL_RISK_2TO6_1", "T;3;4;5;6", "HIGH_SUMMERSCHL_RISK_2TO6_1", X, Tip::Caption,
         Tip::Caption, N},
        {"C-6", "Grades 2 - 6 Low STAR Score (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_STAR_2TO6", "T;3;4;5;6", "HIGH_SUMMERSCHL_STAR_2TO6", X, C, C, N},
        {"C-7",
         "Grades 2 - 6 Low STAR Score (Report only hours served from January 1, 2003 through June 30, 2003)",
         "ELEM_SUMMERSCHL_STAR_2TO6_1", "T;3;4;5;6", "HIGH_SUMMERSCHL_STAR_2TO6_1", X, C, C, N},
        {"C-8", "Grades K - 4 Elementary Intensive Reading", "ELEM_SUMMERSCHL_INT_K4", "K;O;T;3;4",
         "HIGH_SUMMERSCHL_INT_K4", X, C, C, N},
        {"C-9", "Grades 7 - 8 Intensive Algebra Instruction Academies", "ELEM_SUMMERSCHL_GRADE7TO8_INT", "7;8",
         "HIGH_SUMMERSCHL_GRADE7TO8_INT", X, C, C, N},
        // Totals, filled by the calculation when the form is saved.
        {"C-10", "Total Supplemental Instructional Hours", "ELEM_SUMMERSCHL_HR_TOT", "elem;disabled",
         "HIGH_SUMMERSCHL_HR_TOT", X, Tip::Caption, Tip::Caption, N},
    });
}

// The base gets the finished declaration, so no separate build call is needed as on page B.
ctlATT_SD_3::ctlATT_SD_3(QWidget* parent) : EntryPage(declaration(), parent) {}

}  // namespace pd
