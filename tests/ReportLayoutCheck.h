#pragma once
// Checks of a rendered printout as a reader sees it: a one-line text wider
// than its box is cut off, and two texts whose printed extents cross each
// other cannot be read. Both are measured with the report's own fonts on a
// 72 dpi surface, so that a pixel is a point.

#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

namespace pd::test {

// Every cut-off or overlapping text of the last render, one line each.
inline QStringList printoutLayoutFaults(report::Report& r) {
    QImage surface(1, 1, QImage::Format_RGB32);
    surface.setDotsPerMeterX(qRound(72 / 0.0254));
    surface.setDotsPerMeterY(qRound(72 / 0.0254));
    struct Printed {
        const report::DrawnText* text;
        QRectF extent;
    };
    std::vector<Printed> printed;
    QStringList faults;
    for (const report::DrawnText& t : r.lastRender()) {
        const report::Control* c = r.control(t.section, t.control);
        if (!c) continue;
        QFont font = r.fontFamily.isEmpty() ? QFont() : QFont(r.fontFamily);
        font.setPointSizeF(c->fontSize);
        font.setBold(c->bold);
        const QFontMetricsF fm(font, &surface);
        int flags = c->align == report::Align::Left    ? Qt::AlignLeft
                    : c->align == report::Align::Right ? Qt::AlignRight
                                                       : Qt::AlignHCenter;
        QRectF extent;
        if (c->canGrow) {
            // Some slack: a line that just fills its box wraps here sooner
            // than on the printer, whose glyphs are not hinted to 72 dpi.
            extent = fm.boundingRect(QRectF(t.rect.left(), t.rect.top(), t.rect.width() * 1.04, 1e5),
                                     flags | Qt::AlignTop | Qt::TextWordWrap, t.text);
        } else {
            // A single-line text prints a line break as a blank.
            QString line = t.text;
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            const double width = fm.horizontalAdvance(line);
            if (width > t.rect.width() + 0.5)
                faults << QStringLiteral("page %1: %2 cut off: \"%3\"").arg(t.page).arg(t.control, t.text);
            const double left = flags == Qt::AlignLeft    ? t.rect.left()
                                : flags == Qt::AlignRight ? t.rect.right() - width
                                                          : t.rect.center().x() - width / 2;
            extent = QRectF(std::max(left, t.rect.left()), t.rect.top(), std::min(width, t.rect.width()),
                            std::min(fm.height(), t.rect.height()));
        }
        for (const Printed& p : printed)
            if (p.text->page == t.page && p.extent.intersected(extent).height() > 1 &&
                p.extent.intersected(extent).width() > 1)
                faults << QStringLiteral("page %1: %2 \"%3\" overlaps %4 \"%5\"")
                              .arg(t.page)
                              .arg(t.control, t.text, p.text->control, p.text->text);
        printed.push_back({&t, extent});
    }
    return faults;
}

}  // namespace pd::test
