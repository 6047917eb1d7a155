/*
 * Declares the supplemental hours page as a static table of lines, from which the base page
 * creates the boxes and applyCellStates sets their first state. The hours helper gives the lines a
 * common format, width and tooltip. The Tags in the table matter here: SetLEAType reads them back
 * from the controls to decide which boxes the report period closes.
 */
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_2.h"

#include "forms/charter_revenue_limit/CsRlPages.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"

namespace pd {

using namespace csrl;

namespace {

constexpr Cell E = Cell::Entry;
constexpr Cell G = Cell::Grey;

// The cells are taken by value, so the tip can be set on both without touching the caller's. The
// same pointer also serves the caption, and it must stay valid as long as the table does; string
// literals do.
RlLine hours(const char* no, const char* caption, RlCell elem, RlCell high, const char* tip) {
    elem.tip = tip;
    high.tip = tip;
    RlLine l{no, caption, elem, high, kCountFormat};
    l.digits = 7;
    l.captionTip = tip;
    return l;
}

// The colon is joined to the caption by the preprocessor, so the caption must be a string literal:
// C-2 gets "Grades 7 - 12 Remedial Instruction:". The two braced cells reach the macro split at
// their inner commas, and __VA_ARGS__ puts them together again.
#define PD_HOURS_LINE(no, caption, ...) hours(no, caption, __VA_ARGS__, caption ":")

const std::vector<RlLine>& lines() {
    // A named pointer cannot be joined with ":", so C-5 calls hours directly and its tip is the
    // caption without a colon. C-9 also calls it directly and passes a null tip.
    static const char* const kC5 =
        "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served from January 1, 2003 through June 30, "
        "2003)";
    static const std::vector<RlLine> l = {
        heading("Supplemental Instructional Hours - Summer School / Before School/ After "
                "School/Saturday/Intersession"),
        PD_HOURS_LINE("C-1", "Grades K-12 Core Instruction", {"ELEM_SUMMERSCHL_GRADEK12_CORE", "elem"},
                      {"HIGH_SUMMERSCHL_GRADEK12_CORE", "high"}),
        PD_HOURS_LINE("C-2", "Grades 7 - 12 Remedial Instruction", {"ELEM_SUMMERSCHL_GRADE7TO12", "elem"},
                      {"HIGH_SUMMERSCHL_GRADE7TO12", "high"}),
        PD_HOURS_LINE("C-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention",
                      {"ELEM_SUMMERSCHL_RET_7TO9", "elem"}, {"HIGH_SUMMERSCHL_RET_7TO9", "high"}),
        PD_HOURS_LINE("C-4",
                      "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served prior to January 1, 2003)",
                      {"ELEM_SUMMERSCHL_RET_2TO6", "P2"}, {"HIGH_SUMMERSCHL_RET_2TO6", "high;disabled", G}),
        hours("C-5", kC5, {"G261Elem", "P1", E}, {"G261High", "high;disabled", G}, kC5),
        PD_HOURS_LINE("C-6", "Grades 2 - 6 Low STAR Score  (Report only hours served prior to January 1, 2003)",
                      {"ELEM_SUMMERSCHL_STAR_2TO6", "P2"}, {"HIGH_SUMMERSCHL_STAR_2TO6", "high;disabled", G}),
        PD_HOURS_LINE("C-7",
                      "Grades 2 - 6 Low STAR Score  (Report only hours served from January 1, 2003 through June 30, "
                      "2003)",
                      {"G26Star1Elem", "P1"}, {"G26Star1High", "high;disabled", G}),
        PD_HOURS_LINE("C-8", "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
                      {"ELEM_SUMMERSCHL_7TO8_INT_PGM", "elem"}, {"HIGH_SUMMERSCHL_7TO8_INT_PGM", "high;disabled", G}),
        hours("C-9", "Total Supplemental Instructional Hours", {"ELEM_SUPPL_INS_HR_TOT", "elem;disabled", G},
              {"HIGH_SUPPL_INS_HR_TOT", "high;disabled", G}, nullptr),
    };
    return l;
}

#undef PD_HOURS_LINE

}  // namespace

EntryPageDecl ctlATT_CS_BG_EHS_2::declaration() {
    return pageDecl(QStringLiteral("ctlATT_CS_BG_EHS_22"), QStringLiteral("ctlATT_CS_BG_EHS_2"), lines(),
                    {QStringLiteral("Elementary"), QStringLiteral("High School")});
}

ctlATT_CS_BG_EHS_2::ctlATT_CS_BG_EHS_2(QWidget* parent) : EntryPage(declaration(), parent) {
    applyCellStates(*this, lines());
}

void ctlATT_CS_BG_EHS_2::SetLEAType(clsGlobalParam& ctx) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] {
        for (QWidget* w : Controls()) {
            // A control without a Tag gives an empty string here and matches neither test. In the
            // Annual period (3) neither test holds, so the call closes nothing.
            const QString tag = w->property("Tag").toString();
            if (tag.contains(QLatin1String("P1")) && ctx.ReportPeriod == 1) DisableControl(w);
            if (tag.contains(QLatin1String("P2")) && ctx.ReportPeriod == 2) DisableControl(w);
        }
    });
}

}  // namespace pd
