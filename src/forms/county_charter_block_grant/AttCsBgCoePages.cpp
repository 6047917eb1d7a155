/*
 * Builds two attendance pages from static line tables, each filled once on first use. A page's
 * declaration() and its constructor read the same table: the first lays the boxes out, the second
 * opens or greys them. In page A a line's index in the table is also its grid row, which is how
 * the column headings and the placeholders find their place.
 */
#include "forms/county_charter_block_grant/AttCsBgCoePages.h"

#include "forms/charter_common/PlaceholderBox.h"
#include "forms/charter_revenue_limit/CsRlPages.h"
#include "foundation/AttCsBgCoeLines.h"
#include "foundation/ErrHandler.h"

#include <QScrollArea>
#include <QScrollBar>

namespace pd {

using namespace csrl;

namespace {

constexpr Cell E = Cell::Entry;
constexpr Cell G = Cell::Grey;

// Rows of page A's grid before section A.
constexpr int kFirstYearRow = 0;
// Index of the blank line pageA() pushes third, after the question and the date; a line inserted
// before it moves this number.
constexpr int kHeadingsRow = 2;
constexpr int kBoxColumn = 2;   // grid column of the Elementary boxes

// A placeholder of page A: its line and the grid row and column it stands in.
struct Placeholder {
    int line;
    int row;
    int column;
};

struct PageA {
    std::vector<RlLine> lines;
    std::vector<Placeholder> placeholders;
};

// Picks tag and state together, so a line whose elemOpen is false gets "elem;disabled" and a grey
// box.
RlCell cell(const char* column, bool open, const char* openTag, const char* greyTag) {
    return RlCell{column, open ? openTag : greyTag, open ? E : G};
}

const PageA& pageA() {
    static const PageA page = [] {
        using namespace attcsbgcoe;
        PageA p;
        auto& l = p.lines;
        l.push_back({" ", "Is this Charter School in its First Year of Operation?", {}, {}});
        l.push_back({"A", "Enter Date (month, day, year) that instruction commenced", {"Dater", "Z", E, ""}, {}});
        l.push_back({" ", "", {}, {}});   // column headings
        l.push_back(heading("Regular Elementary and High School"));
        for (const Line& r : kRegularLines)
            l.push_back({r.no, r.caption, cell(r.elem, r.elemOpen, "elem", "elem;disabled"),
                         cell(r.high, r.highOpen, "high", "high;disabled")});
        // The extended-year groups: the spans' form columns of groups 2 to 4.
        static const char* const kCaptions[] = {"Total Kindergarten",
                                                "Classroom-based  ADA included in line A-%1",
                                                "Total Grades 1 - 3",
                                                "Classroom-based ADA included in line A-%1",
                                                "Total Grades 4 - 6",
                                                "Classroom-based ADA included in line A-%1",
                                                "Total Grades 7 - 8 ",
                                                "Classroom-based  ADA included in line A-%1",
                                                "Total Grades 9 - 12",
                                                "Classroom-based ADA included in line A-%1"};
        static std::vector<std::string> texts;   // the lines' numbers and captions live as long as the table
        // The pointer no is taken before the caption is pushed and used after it, so a
        // reallocation in between would leave it dangling. Ten spans in three groups need 3 * 10 *
        // 2 = 60 strings, which fits in the 128 reserved.
        texts.reserve(128);
        for (std::size_t g = 1; g <= 3; ++g) {
            l.push_back(heading(kExtendedHeadings[g - 1]));
            for (std::size_t k = 0; k < kSpans.size(); ++k) {
                const Span& s = kSpans[k];
                // Group 2 with k = 3 gives 2 * 10 + 3 + 1 = 24, line A-24. An eleventh span would
                // run into the next group's numbers.
                const int n = int(g) * 10 + int(k) + 1;
                texts.push_back(QStringLiteral("A-%1").arg(n).toStdString());
                const char* no = texts.back().c_str();
                const QString text = QString::fromLatin1(kCaptions[k]);
                // A classroom-based line refers to the total just above it, hence n - 1: line A-24
                // reads "included in line A-23".
                texts.push_back((text.contains(QLatin1String("%1")) ? text.arg(n - 1) : text).toStdString());
                const char* caption = texts.back().c_str();
                const RlCell box{s.form[g], "1", E};
                // Must come before the line is pushed, while l.size() is still the index the line
                // will get. The placeholder takes the column the box leaves free: 2 beside a High
                // School box, 3 beside an Elementary one.
                p.placeholders.push_back({n, int(l.size()), kBoxColumn + (s.high ? 0 : 1)});
                if (s.high) l.push_back({no, caption, {}, box});
                else l.push_back({no, caption, box, {}});
            }
        }
        l.push_back({"A-41", "ADA Totals", {kAdaTotalElem, "elem;disabled", G, "ADA Totals:"},
                     {kAdaTotalHigh, "high;disabled", G, "ADA Totals:"}});
        l.push_back({"A-42", "Classroom-based ADA totals", {kClassTotalElem, "W", G}, {kClassTotalHigh, "W", G}});
        return p;
    }();
    return page;
}

// Both cells of an hours line are real boxes, open or grey by their own flags, so this page needs
// no placeholders.
const std::vector<RlLine>& pageBLines() {
    static const std::vector<RlLine> lines = [] {
        using namespace attcsbgcoe;
        std::vector<RlLine> l;
        l.push_back(heading("Supplemental Instructional Hours - Summer School / Before School/ After "
                            "School/Saturday/Intersession"));
        for (const Line& h : kHoursLines) {
            RlLine line{h.no, h.caption, cell(h.elem, h.elemOpen, "elem", "elem;disabled"),
                        cell(h.high, h.highOpen, "high", "high;disabled"), kCountFormat};
            line.digits = 7;
            l.push_back(line);
        }
        return l;
    }();
    return lines;
}

}  // namespace

// ---- Page A -------------------------------------------------------------------

EntryPageDecl ctlAttCsBgCoe_1::declaration() {
    // No column headings are passed because page A has them inside its table, below the question
    // and the date; the constructor adds them at kHeadingsRow.
    EntryPageDecl d = pageDecl(QStringLiteral("ctlAttCsBgCoe_11"), QStringLiteral("ctlAttCsBgCoe_1"), pageA().lines, {});
    // The long extended-year headings wrap within the window: the page never
    // grows wider than its two columns of boxes.
    d.headingWidth = 700;
    return d;
}

ctlAttCsBgCoe_1::ctlAttCsBgCoe_1(QWidget* parent) : EntryPage(declaration(), parent) {
    applyCellStates(*this, pageA().lines);
    if (QWidget* date = box(QStringLiteral("Dater"))) date->setToolTip(QString());
    addColumnHeadings(*this, kHeadingsRow);
    // The line number in the name is what unused() searches for later, so the two patterns must
    // stay the same.
    for (const Placeholder& p : pageA().placeholders)
        addPlaceholderBox(*this, QStringLiteral("Unused%1").arg(p.line), QStringLiteral("W"),
                          QString::fromLatin1(kAdaFormat), QString(), p.row, p.column);
    m_questions = new CharterQuestions(this, kFirstYearRow, 3);
    // The four options stand behind the end of the focus chain: they are
    // answered with the mouse.
    for (QWidget* w : m_questions->tabStops()) w->setFocusPolicy(Qt::ClickFocus);
}

void ctlAttCsBgCoe_1::SetLEAType(clsGlobalParam& ctx) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] { m_questions->SetLEAType(ctx); });
}

// Compares object names over the page's controls. Lines outside the extended-year groups, such as
// 9 or 41, have no placeholder and give null.
QWidget* ctlAttCsBgCoe_1::unused(int line) const {
    for (QWidget* w : Controls())
        if (w->objectName() == QStringLiteral("Unused%1").arg(line)) return w;
    return nullptr;
}

void ctlAttCsBgCoe_1::scrollIntoView(QWidget* w) {
    // The reset has to precede the base call, which decides the final position; done afterwards,
    // it could push the box out of view again.
    if (w == box(QStringLiteral("Grades9to12Elementary"))) picParent->verticalScrollBar()->setValue(0);
    EntryPage::scrollIntoView(w);
}

// ---- Page B -------------------------------------------------------------------

EntryPageDecl ctlAttCsBgCoe_2::declaration() {
    return pageDecl(QStringLiteral("ctlAttCsBgCoe_22"), QStringLiteral("ctlAttCsBgCoe_2"), pageBLines(),
                    {QStringLiteral("Elementary"), QStringLiteral("High School")});
}

ctlAttCsBgCoe_2::ctlAttCsBgCoe_2(QWidget* parent) : EntryPage(declaration(), parent) {
    applyCellStates(*this, pageBLines());
    // The boxes keep their designed state whatever the LEA.
    leaTypeAtLayout = false;
}

}  // namespace pd
