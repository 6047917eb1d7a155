/*
 * Declares the section B page from a static table in which hours() gives every numbered line the
 * same whole-number format and digit limit. The table is used twice, by declaration() to make the
 * boxes and by the constructor to set their states. Nothing changes those states afterwards on
 * this page, as its SetLEAType is empty.
 */
#include "forms/charter_revenue_limit/ctlATT_CS_RL_2.h"

#include "forms/charter_revenue_limit/CsRlPages.h"

namespace pd {

using namespace csrl;

namespace {

constexpr Cell E = Cell::Entry;
constexpr Cell G = Cell::Grey;

// Sets digits after the initializer because captionTip comes before it in RlLine and should stay
// null. Entry boxes thus take 7 digits, while boxOf gives grey ones 10: nine lines of 9,999,999
// hours add up to 89,999,991, eight digits, which still fits the B-10 total.
RlLine hours(const char* no, const char* caption, RlCell elem, RlCell high) {
    RlLine l{no, caption, elem, high, kCountFormat};
    l.digits = 7;
    return l;
}

const std::vector<RlLine>& lines() {
    // Both tips repeat their line's caption with a colon added. Each is used by the two cells of
    // its line, so a change of caption has to be made here too.
    static const char* const kB3Tip = "Grades 2 - 9 for Pupils Retained / Recommended for Retention:";
    static const char* const kB7Tip =
        "Grades 2 - 6 Low STAR Score  (Report only hours served from January 1, 2003 through June 30, 2003):";
    static const std::vector<RlLine> l = {
        heading("Supplemental Instruction Hours - Summer School/Before School/After School/Saturday/Intersession"),
        hours("B-1", "Grades K - 12 Core Instruction", {"ELEM_SUMMERSCHL_GRADEK12_CORE", "elem"},
              {"HIGH_SUMMERSCHL_GRADEK12_CORE", "high"}),
        hours("B-2", "Grades 7 - 12 Remedial Instruction", {"ELEM_SUMMERSCHL_GRADE7TO12", "elem"},
              {"HIGH_SUMMERSCHL_GRADE7TO12", "high"}),
        hours("B-3", "Grades 2 - 9 for Pupils Retained / Recommended for Retention",
              {"ELEM_SUMMERSCHL_RET_7TO9", "elem", E, kB3Tip}, {"HIGH_SUMMERSCHL_RET_7TO9", "high", E, kB3Tip}),
        hours("B-4",
              "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served prior to January 1, 2003)",
              {"ELEM_SUMMERSCHL_RET_2TO6", "elem"}, {"HIGH_SUMMERSCHL_RET_2TO6", "disabled;high", G}),
        hours("B-5",
              "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served from January 1, 2003 through "
              "June 30, 2003)",
              {"G261Elem", "P1"}, {"G261High", "high;disabled", G}),
        hours("B-6", "Grades 2 - 6 Low STAR Score  (Report only hours served prior to January 1, 2003)",
              {"ELEM_SUMMERSCHL_STAR_2TO6", "elem"}, {"HIGH_SUMMERSCHL_STAR_2TO6", "disabled;high", G}),
        hours("B-7",
              "Grades 2 - 6 Low STAR Score  (Report only hours served from January 1, 2003 through June 30, 2003)",
              {"G26Star1Elem", "P1", E, kB7Tip}, {"G26Star1High", "high;disabled", G, kB7Tip}),
        hours("B-8", "Grades K - 4 Elementary Intensive Reading Program", {"ELEM_SUMMERSCHL_INT_K4", "elem"},
              {"HIGH_SUMMERSCHL_INT_K4", "disabled;high", G}),
        hours("B-9", "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
              {"ELEM_SUMMERSCHL_7TO8_INT_PGM", "elem"}, {"HIGH_SUMMERSCHL_7TO8_INT_PGM", "disabled;high", G}),
        hours("B-10", "Total Supplemental Instructional Hours", {"ELEM_SUPPL_INS_HR_TOT", "elem", G},
              {"HIGH_SUPPL_INS_HR_TOT", "high", G}),
    };
    return l;
}

}  // namespace

// Unlike the first page, this one has no rows above its section, so the headings can come from the
// declaration.
EntryPageDecl ctlATT_CS_RL_2::declaration() {
    return pageDecl(QStringLiteral("ctlATT_CS_RL_22"), QStringLiteral("ctlATT_CS_RL_2"), lines(),
                    {QStringLiteral("Elementary"), QStringLiteral("High School")});
}

// The boxes exist once the base constructor has run; this call then gives them the only state they
// get from this class.
ctlATT_CS_RL_2::ctlATT_CS_RL_2(QWidget* parent) : EntryPage(declaration(), parent) {
    applyCellStates(*this, lines());
}

}  // namespace pd
