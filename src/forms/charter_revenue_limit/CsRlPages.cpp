/*
 * Turns a page's table of lines into the declaration that EntryPage is built from, then sets the
 * cell states that the declaration does not carry. pageDecl uses boxOf for the cells;
 * applyCellStates walks the table again once the boxes exist, so a page must give both the same
 * lines.
 */
#include "forms/charter_revenue_limit/CsRlPages.h"

#include "foundation/Utilities.h"

#include <QFont>
#include <QLabel>

namespace pd::csrl {

namespace {

EntryBoxDecl boxOf(const RlCell& c, const RlLine& line) {
    if (!c.column) return EntryBoxDecl();
    EntryBoxDecl b(QString::fromLatin1(c.column), QString::fromLatin1(c.tag));
    b.format = QString::fromLatin1(line.format);
    // Grey cells get 10 digits whatever the line says: on a line with digits 7, a grey total still
    // has room for a larger sum.
    b.maxDigits = c.cell == Cell::Grey ? 10 : line.digits;
    // Only a null tip falls back to the caption; an empty string is kept and gives no tooltip
    // text.
    b.toolTip = QString::fromUtf8(c.tip ? c.tip : line.caption);
    return b;
}

}  // namespace

EntryPageDecl pageDecl(const QString& name, const QString& moduleName, const std::vector<RlLine>& lines,
                       const QStringList& columnHeadings) {
    EntryPageDecl d;
    d.name = name;
    d.moduleName = moduleName;
    d.columnHeadings = columnHeadings;
    d.columnMajor = true;
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    for (const RlLine& l : lines) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(l.no);
        line.caption = QString::fromUtf8(l.caption);
        // A line with only a High School cell still gets an empty Elementary declaration first, so
        // the High School box stays in second place.
        if (l.elem.column || l.high.column) {
            line.boxes.push_back(boxOf(l.elem, l));
            if (l.high.column) line.boxes.push_back(boxOf(l.high, l));
            line.toolTip = line.boxes.front().toolTip;
        }
        if (l.captionTip) line.captionToolTip = QString::fromUtf8(l.captionTip);
        d.lines.push_back(std::move(line));
    }
    return d;
}

void addColumnHeadings(EntryPage& page, int row) {
    const char* headings[] = {"Elementary", "High School"};
    for (int c = 0; c < 2; ++c) {
        auto* h = new QLabel(QString::fromLatin1(headings[c]));
        h->setObjectName(c == 0 ? QStringLiteral("lblFieldsHE") : QStringLiteral("lblFieldsHH"));
        h->setAlignment(Qt::AlignCenter);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        page.addControl(h, row, 2 + c);
    }
}

void applyCellStates(EntryPage& page, const std::vector<RlLine>& lines) {
    for (const RlLine& l : lines)
        for (const RlCell* c : {&l.elem, &l.high}) {
            if (!c->column) continue;
            if (QWidget* w = page.box(QString::fromLatin1(c->column))) {
                if (c->cell == Cell::Entry) EnableControl(w);
                else DisableControl(w);
            }
        }
}

}  // namespace pd::csrl
