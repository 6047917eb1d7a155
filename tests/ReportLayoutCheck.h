#pragma once
// Checks of a rendered printout as a reader sees it: a one-line text wider
// than its box is cut off, and two texts whose printed extents cross each
// other cannot be read. Both are measured with the report's own fonts at the
// resolution the PDF is written with (300 dpi) and brought back to points.

#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QStringList>

namespace pd::test {

// Every cut-off or overlapping text of the last render, and every text of
// the body printed into the page header or footer, one line each.
inline QStringList printoutLayoutFaults(report::Report& r) {
    constexpr double kDpi = 300, k = kDpi / 72;
    const double pageHeight =
        QPageLayout(r.pageSize, r.orientation, r.margins, QPageLayout::Point).paintRect(QPageLayout::Point).height();
    const double bodyTop = r.pageHeader().visible ? r.pageHeader().height : 0;
    const double bodyBottom = pageHeight - (r.pageFooter().visible ? r.pageFooter().height : 0);
    QImage surface(1, 1, QImage::Format_RGB32);
    surface.setDotsPerMeterX(qRound(kDpi / 0.0254));
    surface.setDotsPerMeterY(qRound(kDpi / 0.0254));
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
            // Trailing line breaks ("\n" or "\r\n") print nothing.
            QString text = t.text;
            while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
            const QRectF px = fm.boundingRect(QRectF(t.rect.left() * k, t.rect.top() * k, t.rect.width() * k, 1e6),
                                              flags | Qt::AlignTop | Qt::TextWordWrap, text);
            extent = QRectF(px.left() / k, px.top() / k, px.width() / k, px.height() / k);
        } else {
            // A single-line text prints a line break as a blank.
            QString line = t.text;
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            const double width = fm.horizontalAdvance(line) / k;
            if (width > t.rect.width() + 0.5)
                faults << QStringLiteral("page %1: %2 cut off: \"%3\"").arg(t.page).arg(t.control, t.text);
            const double left = flags == Qt::AlignLeft    ? t.rect.left()
                                : flags == Qt::AlignRight ? t.rect.right() - width
                                                          : t.rect.center().x() - width / 2;
            extent = QRectF(std::max(left, t.rect.left()), t.rect.top(), std::min(width, t.rect.width()),
                            std::min(fm.height() / k, t.rect.height()));
        }
        const bool inBody = t.section.compare(r.pageHeader().name, Qt::CaseInsensitive) != 0 &&
                            t.section.compare(r.pageFooter().name, Qt::CaseInsensitive) != 0;
        if (inBody && (extent.bottom() > bodyBottom + 0.5 || extent.top() < bodyTop - 0.5))
            faults << QStringLiteral("page %1: %2 \"%3\" runs into the page %4")
                          .arg(t.page)
                          .arg(t.control, t.text,
                               extent.bottom() > bodyBottom + 0.5 ? QStringLiteral("footer") : QStringLiteral("header"));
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
