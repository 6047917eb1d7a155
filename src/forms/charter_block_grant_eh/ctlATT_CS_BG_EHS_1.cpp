/*
 * Builds the first page from one static table: each RlLine gives the line number, the caption and
 * the Elementary and High School cells, and its place in the table is its grid row. The table is
 * completed with tooltips once, then used both by the declaration that creates the boxes and by
 * the constructor that applies their states. The constructor lays the first-year question over the
 * top rows and relays its date signals. The report period is the only state kept here; the
 * question reads it through a callback whenever it needs it.
 */
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_1.h"

#include "forms/charter_revenue_limit/CsRlPages.h"
#include "foundation/ErrHandler.h"

#include <deque>
#include <string>

namespace pd {

using namespace csrl;

namespace {

constexpr Cell E = Cell::Entry;
constexpr Cell G = Cell::Grey;

// Rows of the page's grid before section A.
constexpr int kFirstYearRow = 0;
// These two are indexes into lines(): the question is entry 0, the date entry 1 and the blank
// heading line entry 2. A line added or removed above section A moves them, so they must be
// changed together with the table.
constexpr int kHeadingsRow = 2;

const char* const kA4Tip = "Classroombased ADA included in line A-3:";
const char* const kA10Tip = "Classroom-based ADA included in line A-9";

// A cell holds the column, the Tag, the state and the tooltip. The grey state comes from the third
// value and not from the word "disabled" in the Tag: SpDayHigh in A-11 has that word but names no
// Grey.
const std::vector<RlLine>& lines() {
    static const std::vector<RlLine> l = {
        {" ", "Is this Charter School in its First Year of Operation? (Report at P-2 and Annual Only)", {}, {}},
        {"A", "Enter Date (month, day, year) that instruction commenced (P-2 and Annual Only)",
         {"Dater", "Z", E, ""}, {}},
        {" ", "", {}, {}},   // column headings
        heading("Regular Elementary and High School"),
        {"A-1", "Kindergarten", {"ELEM_KINDER", "elem"}, {"HIGH_KINDER", "high;disabled", G}},
        {"A-2", "Classroom-based ADA included in line A-1", {"AdaClassEK", "elem"}, {"AdaClassHK", "disabled;high", G}},
        {"A-3", "Grades 1 - 3", {"ELEM_GRADE1TO3", "elem"}, {"HIGH_GRADE1TO3", "disabled;high", G}},
        {"A-4", "Classroom-based  ADA included in line A-3", {"AdaClassE1to3", "elem", E, kA4Tip},
         {"AdaClassH1to3", "disabled;high", G, kA4Tip}},
        {"A-5", "Grades 4 - 6", {"ELEM_GRADE4TO6", "elem"}, {"HIGH_GRADE4TO6", "disabled;high", G}},
        {"A-6", "Classroom-based  ADA included in line A-5", {"AdaClassE4to6", "elem"},
         {"AdaClassH4to6", "disabled;high", G}},
        {"A-7", "Grades 7 - 8", {"ELEM_GRADE7TO8", "elem"}, {"HIGH_GRADE7TO8", "disabled;high", G}},
        {"A-8", "Classroom-based ADA included in line A-7", {"AdaClassE7to8", "elem"},
         {"AdaClassH7to8", "disabled;high", G}},
        {"A-9", "Grades 9 - 12", {"ELEM_GRADE9TO12", "disabled;elem", G}, {"HIGH_GRADE9TO12", "high"}},
        {"A-10", "Classroom-based ADA included in line A-9", {"AdaClassE9to12", "disabled;elem", G, kA10Tip},
         {"AdaClassH9to12", "high", E, kA10Tip}},
        {"A-11", "Extended Year Special Education - Special Day Class", {"SpDayElem", "elem"},
         {"SpDayHigh", "disabled;high"}},
        {"A-12", "Classroom-based  ADA included in line A-11", {"ClassA12Elem", "elem"},
         {"ClassA12High", "disabled;high"}},
        {"A-13", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools- [E.C.56366 (a)(7)]",
         {"ExtYrNpNsElem", "elem"}, {"ExtYrNpNsHigh", "disabled;high"}},
        {"A-14", "Classroom-based ADA included in line A-13", {"ClassA14Elem", "elem"},
         {"ClassA14High", "disabled;high"}},
        {"A-15", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools- [E.C. 56836.16]",
         {"ExtYrNpNs1Elem", "disabled;elem"}, {"ExtYrNpNs1High", "high"}},
        {"A-16", "Classroom-based ADA included in line A-15", {"ClassA16Elem", "disabled;elem"},
         {"ClassA16High", "high"}},
        {"A-17", "ADA Totals ", {"ELEM_ADA_TOT", "elem;disabled", G, "ADA Totals:"},
         {"HIGH_ADA_TOT", "high;disabled", G, "ADA Totals:"}},
        {"A-18", "Classroom-based ADA Totals", {"ClassTotElem", "elem;disabled", G},
         {"ClassTotHigh", "high;disabled", G}},
        {"A-19", "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A",
         {"ELEM_GRADE1TO12_CUM_ENROLL", "elem"}, {"HIGH_GRADE1TO12_CUM_ENROLL", "high"}, kCountFormat},
    };
    return l;
}

// Each box's tooltip is its caption, without trailing blanks, followed by a
// colon, unless the line words it otherwise.
std::vector<RlLine> withTips() {
    // RlLine keeps bare char pointers, so the built texts need an owner that lives as long as the
    // program. A deque leaves its elements in place on push_back; a vector could move short
    // strings when it grows and leave earlier pointers dangling.
    static std::deque<std::string> tips;
    std::vector<RlLine> out = lines();
    for (RlLine& l : out) {
        // Headings and the question have no column and are passed over. A line that words its own
        // Elementary tip is skipped whole, so it must word its High School tip too, as A-4, A-10
        // and A-17 do. The empty tip of Dater also counts as given.
        if (!l.elem.column || l.elem.tip) continue;
        // For A-1 the caption "Kindergarten" becomes the tip "Kindergarten:", which both of its
        // boxes then share.
        tips.push_back(QString::fromLatin1(l.caption).trimmed().toStdString() + ":");
        l.elem.tip = tips.back().c_str();
        if (l.high.column && !l.high.tip) l.high.tip = l.elem.tip;
    }
    return out;
}

// The static runs withTips once, however many pages are opened, so its tips list does not grow
// with each window.
const std::vector<RlLine>& pageLines() {
    static const std::vector<RlLine> l = withTips();
    return l;
}

}  // namespace

// The heading list is left empty because the headings of this page stand below the question and
// the date; the constructor adds them at kHeadingsRow.
EntryPageDecl ctlATT_CS_BG_EHS_1::declaration() {
    return pageDecl(QStringLiteral("ctlATT_CS_BG_EHS_11"), QStringLiteral("ctlATT_CS_BG_EHS_1"), pageLines(), {});
}

ctlATT_CS_BG_EHS_1::ctlATT_CS_BG_EHS_1(QWidget* parent) : EntryPage(declaration(), parent) {
    applyCellStates(*this, pageLines());
    if (QWidget* date = box(QStringLiteral("Dater"))) date->setToolTip(QString());
    addColumnHeadings(*this, kHeadingsRow);
    m_questions = new CharterQuestions(this, kFirstYearRow, 3, false);
    // The lambda reads m_period at the moment of the call, so a later setReportPeriod or
    // SetLEAType takes effect without setting the source again.
    m_questions->setPeriodSource([this] { return m_period; });
    connect(m_questions, &CharterQuestions::DaterEnabled, this, &ctlATT_CS_BG_EHS_1::DaterEnabled);
    connect(m_questions, &CharterQuestions::DaterDisabled, this, &ctlATT_CS_BG_EHS_1::DaterDisabled);
    // The options stand outside the tab sequence, which runs from the date
    // box down the Elementary column and then the High School column; they
    // are answered with the mouse.
    for (QWidget* w : m_questions->tabStops()) w->setFocusPolicy(Qt::ClickFocus);
}

void ctlATT_CS_BG_EHS_1::SetLEAType(clsGlobalParam& ctx) {
    // No Tag of the page marks a box for the LEA: nothing changes. The
    // period is kept for the first-year answer.
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] { m_period = ctx.ReportPeriod; });
}

}  // namespace pd
