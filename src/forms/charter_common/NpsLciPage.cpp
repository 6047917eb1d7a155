/*
 * Turns an NpsLciLayout into a page in two steps: declaration() describes the heading, lines and
 * entry boxes for EntryPage to build, then the constructor puts the placeholder boxes into the
 * grid places left empty. Both steps walk the same lines in the same order, which keeps the
 * placeholders beside their captions.
 */
#include "forms/charter_common/NpsLciPage.h"

#include "entry_screen_services/PageCopy.h"
#include "forms/charter_common/PlaceholderBox.h"


namespace pd {

namespace {

// Grid places of EntryPage::build: the column headings take the first row, the
// section heading the next; box columns start at 2.
constexpr int kFirstLineRow = 2;
constexpr int kFirstBoxColumn = 2;

QString tipOf(const NpsLciCell& c, const NpsLciLine& line) {
    return c.toolTip ? QString::fromUtf8(c.toolTip) : QString::fromUtf8(line.caption) + u':';
}

EntryBoxDecl boxOf(const NpsLciCell& c, const NpsLciLine& line) {
    // A cell without a column still yields an empty declaration, so each line keeps two cells and
    // the High School box does not slide into the Elementary column.
    if (!c.column) return EntryBoxDecl();
    QString tag = QString::fromLatin1(c.tag);
    // The word is added once and only as a whole part of the list: "AM" becomes "AM;disabled", and
    // an empty tag gets no leading semicolon.
    if (c.disabled && !tag.split(u';').contains(QStringLiteral("disabled")))
        tag = tag.isEmpty() ? QStringLiteral("disabled") : tag + QStringLiteral(";disabled");
    EntryBoxDecl b(QString::fromLatin1(c.column), tag, tipOf(c, line));
    b.format = QString::fromLatin1(NpsLciPage::kFormat);
    b.maxDigits = 10;
    b.allowNegative = true;
    return b;
}

}  // namespace

EntryPageDecl NpsLciPage::declaration(const NpsLciLayout& layout) {
    EntryPageDecl d;
    d.name = layout.name;
    d.moduleName = layout.moduleName;
    d.columnHeadings = {QStringLiteral("Elementary"), QStringLiteral("High School")};
    d.columnMajor = true;
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    d.headingWidth = 420;
    // This line has no boxes but takes a grid row, which is why kFirstLineRow is 2 and not 1.
    EntryLineDecl heading;
    heading.caption = layout.heading;
    d.lines.push_back(heading);
    for (const NpsLciLine& l : layout.lines) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(l.no);
        line.caption = QString::fromUtf8(l.caption);
        line.captionToolTip = QString::fromUtf8(l.caption) + u':';
        line.boxes.push_back(boxOf(l.elem, l));
        line.boxes.push_back(boxOf(l.high, l));
        d.lines.push_back(std::move(line));
    }
    return d;
}

NpsLciPage::NpsLciPage(const NpsLciLayout& layout, QWidget* parent) : EntryPage(declaration(layout), parent) {
    leaTypeAtLayout = !layout.keepDesignState;
    // Row and column advance for cells without a placeholder too, so a High School placeholder on
    // the third line lands at row 4, column 3.
    int row = kFirstLineRow;
    for (const NpsLciLine& l : layout.lines) {
        int column = kFirstBoxColumn;
        for (const NpsLciCell* c : {&l.elem, &l.high}) {
            if (c->placeholder)
                m_placeholders << addPlaceholderBox(*this, QString::fromLatin1(c->placeholder),
                                                    QString::fromLatin1(c->tag), QString::fromLatin1(kFormat),
                                                    tipOf(*c, l), row, column);
            ++column;
        }
        ++row;
    }
}

QWidget* NpsLciPage::placeholder(const QString& name) const {
    for (QWidget* w : m_placeholders)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// Compares the whole tag, so asking for "A" does not find a box tagged "AM".
QList<QWidget*> NpsLciPage::boxesTagged(const QString& tag) const {
    QList<QWidget*> out;
    for (QWidget* w : boxes())
        if (controlTag(w) == tag) out << w;
    return out;
}

}  // namespace pd
