/*
 * Turns short line entries into the declarations an EntryPage is built from: tooltips are
 * resolved, tags and formats go onto the boxes, and headings are left without boxes. Both pageDecl
 * overloads end in the same loop; the numbered one only makes the names first. A caller can still
 * change single boxes of a finished declaration through findBox before the page is built.
 */
#include "forms/district_attendance/AttSdPages.h"

namespace pd::attsd {

namespace {

QString tipText(Tip tip, const char* caption, const char* own) {
    switch (tip) {
    case Tip::Colon: return QString::fromUtf8(caption) + u':';
    case Tip::Caption: return QString::fromUtf8(caption);
    case Tip::Own: return own ? QString::fromUtf8(own) : QString();
    }
    return QString();
}

EntryBoxDecl boxOf(const char* column, const char* tag, const char* format, int maxDigits) {
    // A column given without a tag falls back to "disabled", so its box stays closed.
    EntryBoxDecl b(QString::fromLatin1(column), QString::fromLatin1(tag ? tag : kClosed));
    b.format = QString::fromLatin1(format);
    b.maxDigits = maxDigits;
    return b;
}

}  // namespace

AttLine heading(const char* text, const char* tip) {
    AttLine l;
    l.caption = text;
    // Tip::Own without a text gives an empty tooltip; the default, Tip::Colon, would show the
    // heading's caption with a colon.
    l.boxTip = Tip::Own;
    l.captionTip = Tip::Own;
    l.ownCaptionTip = tip;
    return l;
}

EntryPageDecl pageDecl(int pageNo, std::initializer_list<AttLine> lines, int maxDigits) {
    // arg fills both %1 markers, so page 2 is named "ctlATT_SD_22" and its module "ctlATT_SD_2".
    return pageDecl(QStringLiteral("ctlATT_SD_%1%1").arg(pageNo), QStringLiteral("ctlATT_SD_%1").arg(pageNo),
                    std::vector<AttLine>(lines), maxDigits);
}

EntryPageDecl pageDecl(const QString& name, const QString& moduleName, const std::vector<AttLine>& lines,
                       int maxDigits) {
    EntryPageDecl d;
    d.name = name;
    d.moduleName = moduleName;
    d.columnHeadings = {QStringLiteral("Elementary"), QStringLiteral("High School")};
    d.columnMajor = true;   // the Elementary column first, then the High School column
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    for (const AttLine& l : lines) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(l.no);
        line.caption = QString::fromUtf8(l.caption);
        line.toolTip = tipText(l.boxTip, l.caption, l.ownBoxTip);
        line.captionToolTip = tipText(l.captionTip, l.caption, l.ownCaptionTip);
        if (l.elem || l.high) {
            // Both cells are declared so that the High School box stays in its
            // column when a line has no Elementary box.
            line.boxes.push_back(l.elem ? boxOf(l.elem, l.elemTag, l.format, maxDigits) : EntryBoxDecl());
            if (l.high) line.boxes.push_back(boxOf(l.high, l.highTag, l.format, maxDigits));
        }
        d.lines.push_back(std::move(line));
    }
    return d;
}

EntryBoxDecl* findBox(EntryPageDecl& decl, const QString& column) {
    // The pointer returned leads into decl's own vectors and holds only until lines or boxes are
    // added or removed.
    for (EntryLineDecl& line : decl.lines)
        for (EntryBoxDecl& b : line.boxes)
            if (b.column.compare(column, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

bool rocpTypeClosesLine(const clsGlobalParam& ctx) { return ctx.RocpType == 1 || ctx.RocpType == 5; }

}  // namespace pd::attsd
