/*
 * Builds the section A page from one static table of lines and adds the two questions above it.
 * The table feeds declaration(), from which the base class makes the boxes, and then
 * applyCellStates, which opens or greys them. The constructor next places the column headings and
 * the question buttons in rows that the table leaves free at its top. After that the page does
 * little itself: SetLEAType is passed on to the questions, and scrollIntoView changes the scroll
 * position for a single box.
 */
#include "forms/charter_revenue_limit/ctlATT_CS_RL_1.h"

#include "forms/charter_revenue_limit/CsRlPages.h"
#include "foundation/ErrHandler.h"

#include <QScrollArea>
#include <QScrollBar>

namespace pd {

using namespace csrl;

namespace {

// Short names for the table below. A cell that names neither is an entry cell, because RlCell
// defaults to Cell::Entry.
constexpr Cell E = Cell::Entry;
constexpr Cell G = Cell::Grey;

// Rows of the page's grid before section A.
constexpr int kFirstYearRow = 0;
constexpr int kHeadingsRow = 2;

const char* const kExtended = "Extended Year ADA (Divisor 175)";
// Shared by A-25 and A-50, so the resident and non-resident halves show the same caption.
const char* const kCumulative = "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A";

// The one source for the page's boxes and their states. It is a function-local static, built on
// the first call, because declaration() already needs it while the base class is being
// constructed. The cells hold plain pointers to string literals, which live as long as the
// program.
const std::vector<RlLine>& lines() {
    // A row gives number, caption, Elementary cell and High School cell, then optionally a format
    // and a caption tooltip. A cell's third field decides its state, not its tag: in A-9 the
    // Elementary cell has G and is disabled, while the High School cell names no state and takes
    // entry; in A-17 the High School tag contains "disabled", yet E opens the box. The order of
    // the rows is the order on the page and, within each column, the tab order.
    static const std::vector<RlLine> l = {
        {" ", "Is this Charter School in its First Year of Operation?", {}, {}},
        {"A", "Enter Date (month, day, year) that instruction commenced", {"Dater", "Z", E, ""}, {}},
        {" ", "", {}, {}},   // column headings
        heading("Regular Elementary and High School - Resident"),
        {"A-1", "Total Kindergarten", {"ELEM_REGSCHL_KINDER", "elem"}, {"HIGH_REGSCHL_KINDER", "disabled;high", G}},
        {"A-2", "Classroom-based ADA included in line A-1", {"ADAClassEK", "elem"},
         {"ADAClassHK", "disabled;high", G}},
        {"A-3", "Total Grades 1 - 3", {"ELEM_REGSCHL_GRADE1TO3", "elem"},
         {"HIGH_REGSCHL_GRADE1TO3", "disabled;high", G}},
        {"A-4", "Classroom-based ADA included in line A-3", {"ADAClassE1to3", "elem"},
         {"ADAClassH1to3", "disabled;high", G}},
        {"A-5", "Total Grades 4 - 6", {"ELEM_REGSCHL_GRADE4TO6", "elem"},
         {"HIGH_REGSCHL_GRADE4TO6", "disabled;high", G}},
        {"A-6", "Classroom-based ADA included in line A-5", {"ADAClassE4to6", "elem"},
         {"ADAClassH4to6", "disabled;high", G}},
        {"A-7", "Total Grades 7 - 8", {"ELEM_REGSCHL_GRADE7TO8", "elem"},
         {"HIGH_REGSCHL_GRADE7TO8", "disabled;high", G}},
        {"A-8", "Classroom-based ADA included in line A-7", {"ADAClassE7to8", "elem"},
         {"ADAClassH7to8", "disabled;high", G}},
        {"A-9", "Total Grades 9 - 12", {"ELEM_REGSCHL_GRADE9TO12", "disabled;elem", G},
         {"HIGH_REGSCHL_GRADE9TO12", "high"}},
        {"A-10", "Classroom-based ADA included in line A-9", {"ADAClassE9to12", "disabled;elem", G},
         {"ADAClassH9to12", "high"}},
        {"A-11", "Total Special Education - Special Day Class", {"ELEM_SP_ED_SP_DAY_CLASS", "elem"},
         {"HIGH_SP_ED_SP_DAY_CLASS", "high"}},
        {"A-12", "Classroom-based ADA included in line A-11", {"AdaSpEdDayClassE", "elem"},
         {"AdaSpEdDayClassH", "high", E, "Classroom-based ADA included in line A-11:"}},
        {"A-13", "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]",
         {"ELEM_SP_ED_NONPUB_56366", "elem"}, {"HIGH_SP_ED_NONPUB_56366", "high"}},
        {"A-14", "Classroom-based ADA included in line A-13",
         {"AdaSpEdNps56366E", "elem", E, "Classroom-based ADA included in line A-13:"},
         {"AdaSpEdNps56366H", "high", E, "Classroom-based ADA included in line A-13:"}},
        {"A-15", "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         {"ELEM_SP_ED_NONPUB_56836", "elem"}, {"HIGH_SP_ED_NONPUB_56836", "high"}},
        {"A-16", "Classroom-based ADA included in line A-15",
         {"AdaSpEdNps56836E", "elem", E, "Classroom-based ADA included in line A-15:"},
         {"AdaSpEdNps56836H", "high", E, "Classroom-based ADA included in line A-15:"}},
        heading(kExtended),
        {"A-17", "Extended Year Special Education - Special Day Class",
         {"SpDayElem", "elem", E, "Extended Year Special Education - Special Day Class:"},
         {"SpDayHigh", "disabled;high", E, "Extended Year Special Education - Special Day Class:"}},
        {"A-18", "Classroom-based  ADA included in line A-17", {"ClassA18Elem", "elem"},
         {"ClassA18High", "disabled;high"}},
        {"A-19", "Extended Year Program, Special Eucation, Nonpublic, Nonsectarian Schools [E.C.56366 (a)(7)]",
         {"ExtYrNpNsElem", "elem"}, {"ExtYrNpNsHigh", "disabled;high"}},
        {"A-20", "Classroom-based ADA included in line A-19", {"ClassA20Elem", "elem"},
         {"ClassA20High", "disabled;high"}},
        {"A-21", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         {"ExtYrNpNs1Elem", "disabled;elem"}, {"ExtYrNpNs1High", "high"}},
        {"A-22", "Classroom-based ADA included in line A-21", {"ClassA22Elem", "disabled;elem"},
         {"ClassA22High", "high"}},
        {"A-23", "ADA Totals", {"ELEM_ADA_TOT", "elem", G}, {"HIGH_ADA_TOT", "high", G}},
        {"A-24", "Classroom-based ADA Totals", {"ClassTotElem", "elem;disabled", G, "Classroom-based ADA Totals:"},
         {"ClassTotHigh", "high;disabled", G, "Classroom-based ADA Totals:"}},
        {"A-25", kCumulative, {"ELEM_GRADE1TO12_CUM_ENROLL", "elem"}, {"HIGH_GRADE1TO12_CUM_ENROLL", "high"},
         kCountFormat},
        heading("Regular Elementary and High School - Non-Resident"),
        {"A-26", "Total Kindergarten ", {"NRES_ELEM_KINDER", "elem", E, "Kindergarten :"},
         {"NRES_HIGH_KINDER", "high;disabled", G, "Kindergarten :"}},
        {"A-27", "Classroom-based ADA included in line A-26", {"AdaNonResClassEK", "elem"},
         {"AdaNonResClassHK", "high;disabled", G}},
        {"A-28", "Total Grades 1 - 3 ", {"NRES_ELEM_GRADE1TO3", "elem", E, "Grades 1 - 3 :"},
         {"NRES_HIGH_GRADE1TO3", "disabled;high", G, "Grades 1 - 3 :"}},
        {"A-29", "Classroom-based ADA included in line A-28", {"AdaNonResClassE1to3", "elem"},
         {"AdaNonResClassH1to3", "disabled;high", G}},
        {"A-30", "Total Grades 4 - 6 ", {"NRES_ELEM_GRADE4TO6", "elem", E, "Grades 4 - 6 :"},
         {"NRES_HIGH_GRADE4TO6", "disabled;high", G, "Grades 4 - 6 :"}},
        {"A-31", "Classroom-based ADA included in line A-30", {"AdaNonResClassE4to6", "elem"},
         {"AdaNonResClassH4to6", "disabled;high", G}},
        {"A-32", "Total Grades 7 and 8", {"NRES_ELEM_GRADE7TO8", "elem", E, "Grades 7 and 8:"},
         {"NRES_HIGH_GRADE7TO8", "disabled;high", G, "Grades 7 and 8 :"}},
        {"A-33", "Classroom-based ADA included in line A-32", {"AdaNonResClassE7to8", "elem"},
         {"AdaNonResClassH7to8", "disabled;high", G}},
        {"A-34", "Total Grades 9 - 12 ", {"NRES_ELEM_GRADE9TO12", "disabled;elem", G, "Grades 9 - 12 :"},
         {"NRES_HIGH_GRADE9TO12", "high", E, "Grades 9 - 12 :"}},
        {"A-35", "Classroom-based ADA included in line A-34", {"AdaNonResClassE9to12", "disabled;elem", G},
         {"AdaNonResClassH9to12", "high"}},
        {"A-36", "Total Special Education - Special Day Class", {"A36Elem", "elem"},
         {"A36High", "high", E, "Total Special Education - Special Day Class:"}, kAdaFormat,
         "Total Special Education - Special Day Class:"},
        {"A-37", "Classroom-based ADA included in line A-36", {"A37Elem", "elem"}, {"A37High", "high"}},
        {"A-38", "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]", {"A38Elem", "elem"},
         {"A38High", "high"}},
        {"A-39", "Classroom-based ADA included in line A-38", {"A39Elem", "elem"}, {"A39High", "high"}},
        {"A-40", "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", {"A40Elem", "elem"},
         {"A40High", "high"}},
        {"A-41", "Classroom-based ADA included in line A-40", {"A41Elem", "elem"}, {"A41High", "high"}},
        heading(kExtended),
        {"A-42", "Extended Year Special Education - Special Day Class",
         {"SpDayNRElem", "elem", E, "Extended Year Special Education - Special Day Class:"},
         {"SpDayNRHigh", "disabled;high", E, "Extended Year Special Education - Special Day Class:"}},
        {"A-43", "Classroom-based  ADA included in line A-42", {"ClassA31Elem", "elem"},
         {"ClassA31High", "disabled;high"}},
        {"A-44", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C.56366 (a)(7)]",
         {"ExtYrNpNsNRElem", "elem"}, {"ExtYrNpNsNRHigh", "disabled;high"}},
        {"A-45", "Classroom-based ADA included in line A-44", {"ClassA33Elem", "elem"},
         {"ClassA33High", "disabled;high"}},
        {"A-46", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         {"ExtYrNpNS1NRElem", "disabled;elem"}, {"ExtYrNpNS1NRHigh", "high"}},
        {"A-47", "Classroom-based ADA included in line A-46",
         {"ClassA35Elem", "disabled;elem", E, "Classroom-based ADA included in line A-46:"},
         {"ClassA35High", "high", E, "Classroom-based ADA included in line A-46:"}, kAdaFormat,
         "Classroom-based ADA included in line A-46"},
        {"A-48", "ADA Totals", {"NRES_ELEM_ADA_TOT", "elem;disabled", G, "ADA Totals:"},
         {"NRES_HIGH_ADA_TOT", "high;disabled", G, "ADA Totals:"}},
        {"A-49", "Classroom-based ADA totals", {"ClassTotNRElem", "elem;disabled", G, "Classroom-based ADA totals:"},
         {"ClassTotNRHigh", "high;disabled", G, "Classroom-based ADA totals:"}},
        {"A-50", kCumulative, {"NRES_ELEM_GRADE1TO12_ENROLL", "elem"}, {"NRES_HIGH_GRADE1TO12_ENROLL", "high"},
         kCountFormat},
    };
    return l;
}

}  // namespace

// Static, because its result is an argument of the base class constructor and no page object is
// ready at that point. The heading list is empty: headings made from the declaration would not
// stand in the blank row that the constructor fills.
EntryPageDecl ctlATT_CS_RL_1::declaration() {
    return pageDecl(QStringLiteral("ctlATT_CS_RL_11"), QStringLiteral("ctlATT_CS_RL_1"), lines(), {});
}

// The order matters: the base class makes the boxes from the declaration first, and only then can
// box() find them and applyCellStates set them. The table is read twice here, once for the
// declaration and once for the states.
ctlATT_CS_RL_1::ctlATT_CS_RL_1(QWidget* parent) : EntryPage(declaration(), parent) {
    applyCellStates(*this, lines());
    // Clears the tooltip on the finished widget as well, in addition to the empty tip in the
    // table.
    if (QWidget* date = box(QStringLiteral("Dater"))) date->setToolTip(QString());
    // The column headings, once, above both halves.
    addColumnHeadings(*this, kHeadingsRow);
    m_questions = new CharterQuestions(this, kFirstYearRow, 3);
    // Needs m_questions, so it comes after the questions are made. Their buttons are handed over
    // as stops ahead of the boxes, matching their place at the top of the page.
    setLeadingTabStops(m_questions->tabStops());
}

// Runs through guarded with the module and method name, so a failure is tied to this call. Only
// the questions are told of the new context; the cell states set by the constructor are not
// applied again here.
void ctlATT_CS_RL_1::SetLEAType(clsGlobalParam& ctx) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] { m_questions->SetLEAType(ctx); });
}

void ctlATT_CS_RL_1::scrollIntoView(QWidget* w) {
    // Tabbing leaves the foot of the Elementary column and, since High School A-1 to A-8 are grey,
    // lands on A-9 near the top of the page. The scroll bar goes to 0 first so that the base
    // method starts from the top and not from the foot. For other boxes the position is left to
    // the base method alone.
    if (w == box(QStringLiteral("HIGH_REGSCHL_GRADE9TO12"))) picParent->verticalScrollBar()->setValue(0);
    EntryPage::scrollIntoView(w);
}

}  // namespace pd
