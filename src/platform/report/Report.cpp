#include "platform/report/Report.h"

#include "platform/db/Recordset.h"
#include "platform/files/CheckedFile.h"
#include "platform/report/CheckedPdf.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTime>
#include <QToolBar>
#include <QStyle>
#include <QTextLayout>
#include <QHash>
#include <algorithm>
#include <limits>
#include <mutex>

namespace pd::report {

// ---- Sections -------------------------------------------------------------

Control& Section::addLabel(const QString& n, const QRectF& rect, const QString& caption, Align align) {
    Control c;
    c.name = n;
    c.kind = Control::Kind::Label;
    c.rect = rect;
    c.caption = caption;
    c.align = align;
    controls.push_back(c);
    return controls.back();
}

Control& Section::addField(const QString& n, const QRectF& rect, const QString& field, Align align) {
    Control c;
    c.name = n;
    c.kind = Control::Kind::Field;
    c.rect = rect;
    c.dataField = field;
    c.align = align;
    controls.push_back(c);
    return controls.back();
}

Control& Section::addLine(const QString& n, double x1, double y1, double x2, double y2) {
    Control c;
    c.name = n;
    c.kind = Control::Kind::Line;
    c.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    controls.push_back(c);
    return controls.back();
}

Control& Section::addBox(const QString& n, const QRectF& rect, const QColor& fill, const QColor& border,
                         double borderWidth) {
    Control c;
    c.name = n;
    c.kind = Control::Kind::Box;
    c.rect = rect.normalized();
    c.fillColor = fill;
    c.borderColor = border;
    c.lineWidth = borderWidth;
    controls.push_back(c);
    return controls.back();
}

Control* Section::control(const QString& n) {
    for (Control& c : controls)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const Control* Section::control(const QString& n) const {
    return const_cast<Section*>(this)->control(n);
}

void Section::moveDown(double y, double dy) {
    if (dy <= 0) return;
    for (Control& c : controls)
        if (c.rect.top() >= y) c.rect.translate(0, dy);
    height += dy;
}

void Section::makeRoomBelow(const QStringList& names, const QString& fontFamily, double gap) {
    double top = std::numeric_limits<double>::max(), needed = 0;
    std::vector<std::pair<double, double>> spans;   // the texts' left and right edges
    for (const QString& n : names)
        if (const Control* c = control(n)) {
            top = std::min(top, c->rect.top());
            needed = std::max(needed, c->rect.top() + printedTextHeight(*c, c->caption, fontFamily));
            spans.emplace_back(c->rect.left(), c->rect.right());
        }
    if (needed <= 0) return;
    // The next control below that stands under one of the texts.
    const auto under = [&](const Control& c) {
        const QRectF r = c.rect.normalized();
        for (const auto& [left, right] : spans)
            if (r.left() < right && r.right() > left) return true;
        return false;
    };
    double next = std::numeric_limits<double>::max();
    for (const Control& c : controls)
        if (c.rect.top() > top + 0.5 && !names.contains(c.name, Qt::CaseInsensitive) && under(c))
            next = std::min(next, c.rect.top());
    if (next == std::numeric_limits<double>::max()) {
        height = std::max(height, needed + gap);
        return;
    }
    moveDown(next, needed + gap - next);
}

// ---- Report ---------------------------------------------------------------

// One printed occurrence of a section: its row values, height and place.
struct Report::Band {
    Section* section = nullptr;
    Row row;                                        // field name -> value
    double height = 0;                              // points
    int page = 0;                                   // 1-based
    double top = 0;                                 // points from the printable area's top

    // A band taller than a page prints in slices, one on each page: the part
    // of the section from `from` down; the controls whose top lies in
    // [lo, hi), and of each growing text the lines in `pieces`.
    bool sliced = false;
    double from = 0, lo = 0, hi = 0;
    struct Piece {
        const Control* control;
        QString text;    // the slice's lines
        double top;      // where they start, in the section
    };
    std::vector<Piece> pieces;
};

Report::Report()
    : m_reportHeader(std::make_unique<Section>(QStringLiteral("ReportHeader"), SectionKind::ReportHeader)),
      m_pageHeader(std::make_unique<Section>(QStringLiteral("PageHeader"), SectionKind::PageHeader)),
      m_detail(std::make_unique<Section>(QStringLiteral("Detail"), SectionKind::Detail)),
      m_pageFooter(std::make_unique<Section>(QStringLiteral("PageFooter"), SectionKind::PageFooter)),
      m_reportFooter(std::make_unique<Section>(QStringLiteral("ReportFooter"), SectionKind::ReportFooter)) {}

Report::~Report() = default;

Section& Report::addGroup(const QString& name, const QString& field) {
    m_groupHeaders.push_back(std::make_unique<Section>(name + QStringLiteral("Header"), SectionKind::GroupHeader));
    m_groupFooters.push_back(std::make_unique<Section>(name + QStringLiteral("Footer"), SectionKind::GroupFooter));
    m_groupHeaders.back()->groupField = field;
    m_groupFooters.back()->groupField = field;
    return *m_groupHeaders.back();
}

Section& Report::addChildRows(const QString& groupName, const QString& sectionName, db::Recordset* rows,
                              const QString& parentField, const QString& childField) {
    m_children.push_back(std::make_unique<Section>(sectionName, SectionKind::Detail));
    Section& s = *m_children.back();
    s.childRows = rows;
    s.parentGroup = groupName + QStringLiteral("Header");
    s.parentLinkField = parentField;
    s.childLinkField = childField;
    return s;
}

Section* Report::groupHeader(const QString& name) {
    return section(name + QStringLiteral("Header"));
}

Section* Report::groupFooter(const QString& name) {
    return section(name + QStringLiteral("Footer"));
}

std::vector<Section*> Report::sections() const {
    std::vector<Section*> out{m_reportHeader.get(), m_pageHeader.get(), m_detail.get(), m_pageFooter.get(),
                              m_reportFooter.get()};
    for (auto* list : {&m_groupHeaders, &m_groupFooters, &m_children})
        for (auto& s : *list) out.push_back(s.get());
    return out;
}

Section* Report::section(const QString& name) {
    for (Section* s : sections())
        if (s->name.compare(name, Qt::CaseInsensitive) == 0) return s;
    return nullptr;
}

Control* Report::control(const QString& sectionName, const QString& controlName) {
    Section* s = section(sectionName);
    return s ? s->control(controlName) : nullptr;
}

Control* Report::findControl(const QString& controlName) {
    for (Section* s : sections())
        if (Control* c = s->control(controlName)) return c;
    return nullptr;
}

QStringList Report::drawnTexts(int page) const {
    QStringList out;
    for (const DrawnText& t : m_drawn)
        if (page == 0 || t.page == page) out << t.text;
    return out;
}

namespace {

QFont fontFor(const Control& c, const QString& family) {
    QFont f = family.isEmpty() ? QGuiApplication::font() : QFont(family);
    f.setPointSizeF(c.fontSize);
    f.setBold(c.bold);
    return f;
}

int alignFlags(const Control& c) {
    int flags = Qt::AlignTop;
    switch (c.align) {
    case Align::Left: flags |= Qt::AlignLeft; break;
    case Align::Center: flags |= Qt::AlignHCenter; break;
    case Align::Right: flags |= Qt::AlignRight; break;
    }
    flags |= c.canGrow ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

QString fillPlaceholders(QString text, int page, int pages) {
    if (!text.contains(QLatin1Char('%'))) return text;
    const QDateTime now = QDateTime::currentDateTime();
    text.replace(QStringLiteral("%P"), QString::number(pages));
    text.replace(QStringLiteral("%p"), QString::number(page));
    text.replace(QStringLiteral("%d"), now.date().toString(QStringLiteral("M/d/yyyy")));
    text.replace(QStringLiteral("%T"), now.time().toString(QStringLiteral("h:mm:ss AP")));
    return text;
}

bool isText(const Control& c) {
    return c.kind == Control::Kind::Label || c.kind == Control::Kind::Field;
}

// What a measure of printedTextHeight reads: a text measures the same in the
// same font, width and alignment.
struct MeasuredText {
    QFont font;
    double width = 0;
    int flags = 0;
    QString text;
    bool operator==(const MeasuredText& o) const {
        return width == o.width && flags == o.flags && text == o.text && font == o.font;
    }
};
size_t qHash(const MeasuredText& m, size_t seed = 0) { return qHashMulti(seed, m.font, m.width, m.flags, m.text); }

}  // namespace

double printedTextHeight(const Control& c, const QString& text, const QString& fontFamily) {
    constexpr double kDpi = 300, k = kDpi / 72;
    // The layouts that are built again for every printout of a run measure
    // their captions once.
    static std::mutex cacheLock;
    static QHash<MeasuredText, double> measured;
    MeasuredText key{fontFor(c, fontFamily), c.rect.width(), alignFlags(c), text};
    {
        std::lock_guard<std::mutex> lock(cacheLock);
        const auto it = measured.constFind(key);
        if (it != measured.constEnd()) return it.value();
    }
    const QFont& font = key.font;
    QImage surface(1, 1, QImage::Format_RGB32);
    surface.setDotsPerMeterX(qRound(kDpi / 0.0254));
    surface.setDotsPerMeterY(qRound(kDpi / 0.0254));
    const QFontMetricsF fm(font, &surface);
    // Trailing line breaks print nothing.
    QString shown = text;
    while (shown.endsWith(QLatin1Char('\n')) || shown.endsWith(QLatin1Char('\r'))) shown.chop(1);
    const QRectF r = fm.boundingRect(QRectF(0, 0, c.rect.width() * k, 1e6), alignFlags(c), shown);
    // A little over the measure: a printer's resolution rounds its lines differently.
    const double height = r.height() / k * 1.03;
    std::lock_guard<std::mutex> lock(cacheLock);
    if (measured.size() >= 8192) measured.clear();   // a bound, far above what the layouts measure
    measured.insert(std::move(key), height);
    return height;
}

namespace {

bool isGrowingText(const Control& c) { return c.canGrow && isText(c); }

// A growing text as it wraps in its box: where each of its lines starts, and
// the height of its first n lines measured as the whole text is measured.
class WrappedText {
public:
    WrappedText(QString text, const QFont& font, const Control& c, QPaintDevice* device, double k)
        : m_text(std::move(text)), m_fm(font, device), m_box(0, 0, c.rect.width() * k, 1e6), m_flags(alignFlags(c)),
          m_k(k) {
        // The painter breaks lines at "\n" and prints "\r" as a blank.
        QString laidOut = m_text;
        for (QChar& ch : laidOut)
            if (ch == QLatin1Char('\r')) ch = QLatin1Char(' ');
            else if (ch == QLatin1Char('\n')) ch = QChar::LineSeparator;
        QTextLayout layout(laidOut, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_box.width());
            m_starts.push_back(line.textStart());
        }
        layout.endLayout();
        if (m_starts.empty()) m_starts.push_back(0);
        m_heights.assign(m_starts.size() + 1, -1);
        m_heights[0] = 0;
    }

    int lines() const { return static_cast<int>(m_starts.size()); }

    // Points.
    double height(int n) {
        double& h = m_heights[static_cast<size_t>(n)];
        if (h < 0) {
            // The first n lines without the break that ends the last of them
            // (a text ending in a break has an empty line after it).
            QString part = m_text.left(start(n));
            if (n < lines() && part.endsWith(QLatin1Char('\n'))) {
                part.chop(1);
                if (part.endsWith(QLatin1Char('\r'))) part.chop(1);
            }
            h = m_fm.boundingRect(m_box, m_flags, part).height() / m_k;
        }
        return h;
    }

    // The first line that ends below y (lines() when none does); y is
    // measured from the text's top.
    int firstEndingBelow(double y) {
        int lo = 0, hi = lines();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (height(mid + 1) > y + kCutTolerance) hi = mid;
            else lo = mid + 1;
        }
        return lo;
    }

    QString text(int first, int end) const { return m_text.mid(start(first), start(end) - start(first)); }

    static constexpr double kCutTolerance = 0.01;   // points

private:
    int start(int line) const { return line < lines() ? m_starts[static_cast<size_t>(line)] : m_text.size(); }

    QString m_text;
    QFontMetricsF m_fm;
    QRectF m_box;
    int m_flags;
    double m_k;
    std::vector<int> m_starts;
    std::vector<double> m_heights;
};

}  // namespace

// The key under which a band keeps the sum of an aggregate control.
static QString sumKey(const Control& c) { return QStringLiteral("\x01sum:") + c.name; }

QString Report::fieldText(const Control& c, const Row& row) const {
    const QString key = c.aggregate == Control::Aggregate::Sum ? sumKey(c) : c.dataField;
    for (const auto& [name, value] : row) {
        if (name.compare(key, Qt::CaseInsensitive) != 0) continue;
        return printedText(c, value);
    }
    return QString();
}

QString Report::printedNumber(const Variant& value, const QString& mask, vb::HeldDecimals held) const {
    return vb::formatHeld(value, mask, {.maxDecimals = heldDecimals, .decimals = held});
}

QString Report::printedText(const Control& c, const Variant& value) const {
    if (value.isNull() || value.isEmpty()) return QString();
    if (c.format.isEmpty()) return vb::strOrEmpty(value);
    return printedNumber(value, c.format, c.held);
}

namespace {

// The columns a section reads.
void collectFields(const Section& s, QStringList& needed) {
    for (const Control& c : s.controls)
        if (c.kind == Control::Kind::Field && !c.dataField.isEmpty() && !needed.contains(c.dataField, Qt::CaseInsensitive))
            needed << c.dataField;
    for (const QString& f : {s.groupField, s.parentLinkField})
        if (!f.isEmpty() && !needed.contains(f, Qt::CaseInsensitive)) needed << f;
}

// Every row of the set with the needed columns, read once; the set is put back where it was.
std::vector<std::vector<std::pair<QString, Variant>>> readRows(db::Recordset* rs, const QStringList& needed) {
    std::vector<std::vector<std::pair<QString, Variant>>> rows;
    if (!rs || !rs->isOpen() || rs->recordCount() <= 0) return rows;
    const long saved = rs->absolutePosition();
    for (rs->moveFirst(); !rs->EOF(); rs->moveNext()) {
        std::vector<std::pair<QString, Variant>> row;
        for (const QString& f : needed) row.emplace_back(f, rs->hasField(f) ? rs->value(f) : Variant::null());
        rows.push_back(std::move(row));
    }
    if (saved > 0) rs->setAbsolutePosition(saved);
    else rs->moveFirst();
    return rows;
}

Variant valueOf(const std::vector<std::pair<QString, Variant>>& row, const QString& field) {
    for (const auto& [name, value] : row)
        if (name.compare(field, Qt::CaseInsensitive) == 0) return value;
    return Variant::null();
}

QString keyText(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v); }

}  // namespace

std::vector<Report::Band> Report::layoutBands(QPagedPaintDevice& device, double pageHeight, double k) {
    // The columns any section bound to the report's rows reads.
    QStringList needed;
    collectFields(*m_detail, needed);
    for (auto& s : m_groupHeaders) collectFields(*s, needed);
    for (auto& s : m_groupFooters) collectFields(*s, needed);
    for (auto& s : m_children)
        if (!s->parentLinkField.isEmpty() && !needed.contains(s->parentLinkField, Qt::CaseInsensitive))
            needed << s->parentLinkField;
    collectFields(*m_reportHeader, needed);
    collectFields(*m_reportFooter, needed);
    const std::vector<Row> rows = readRows(m_rows, needed);

    // The child rows of each child section.
    std::vector<std::vector<Row>> childRows;
    for (auto& s : m_children) {
        QStringList childNeeded;
        collectFields(*s, childNeeded);
        if (!childNeeded.contains(s->childLinkField, Qt::CaseInsensitive)) childNeeded << s->childLinkField;
        childRows.push_back(readRows(s->childRows, childNeeded));
    }

    auto heightOf = [&](Section& s, const Row& row) {
        double h = s.height;
        for (const Control& c : s.controls) {
            if (!c.visible || !c.canGrow || !isText(c)) continue;
            const QString text = c.kind == Control::Kind::Field ? fieldText(c, row) : c.caption;
            QFontMetricsF fm(fontFor(c, fontFamily), &device);
            const QRectF r = fm.boundingRect(QRectF(0, 0, c.rect.width() * k, 1e6), alignFlags(c), text);
            h = std::max(h, c.rect.top() + std::max(c.rect.height(), r.height() / k));
        }
        return h;
    };

    // The sums of a section's aggregate controls over rows [from, to).
    auto withSums = [&](Section& s, Row row, size_t from, size_t to) {
        for (const Control& c : s.controls) {
            if (c.kind != Control::Kind::Field || c.aggregate != Control::Aggregate::Sum) continue;
            double sum = 0;
            bool any = false;
            for (size_t i = from; i < to; ++i) {
                const Variant v = valueOf(rows[i], c.dataField);
                if (v.isNull() || v.isEmpty()) continue;
                if (!vb::isNumeric(v)) continue;
                sum += v.toDouble();
                any = true;
            }
            row.emplace_back(sumKey(c), any ? Variant(sum) : Variant::null());
        }
        return row;
    };

    std::vector<Band> bands;
    auto add = [&](Section& s, const Row& row) {
        if (!s.visible) return;
        Band b;
        b.section = &s;
        b.row = row;
        b.height = heightOf(s, row);
        bands.push_back(std::move(b));
    };

    const Row noRow;
    add(*m_reportHeader, withSums(*m_reportHeader, rows.empty() ? noRow : rows.front(), 0, rows.size()));
    const size_t groups = m_groupHeaders.size();
    auto keyOf = [&](const Row& row, size_t level) { return keyText(valueOf(row, m_groupHeaders[level]->groupField)); };
    // The end of the group of level g that starts at row i.
    auto groupEnd = [&](size_t i, size_t g) {
        size_t j = i + 1;
        for (; j < rows.size(); ++j) {
            bool same = true;
            for (size_t l = 0; l <= g && same; ++l) same = keyOf(rows[j], l) == keyOf(rows[i], l);
            if (!same) break;
        }
        return j;
    };
    std::vector<size_t> groupStart(groups, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        size_t firstChanged = groups;
        if (i == 0) {
            firstChanged = 0;
        } else {
            for (size_t g = 0; g < groups; ++g)
                if (keyOf(rows[i], g) != keyOf(rows[i - 1], g)) {
                    firstChanged = g;
                    break;
                }
            for (size_t g = groups; g-- > firstChanged;)
                add(*m_groupFooters[g], withSums(*m_groupFooters[g], rows[i - 1], groupStart[g], i));
        }
        for (size_t g = firstChanged; g < groups; ++g) {
            groupStart[g] = i;
            Section& header = *m_groupHeaders[g];
            add(header, withSums(header, rows[i], i, groupEnd(i, g)));
            if (!header.visible) continue;
            for (size_t c = 0; c < m_children.size(); ++c) {
                Section& child = *m_children[c];
                if (child.parentGroup.compare(header.name, Qt::CaseInsensitive) != 0) continue;
                const QString link = keyText(valueOf(rows[i], child.parentLinkField));
                for (const Row& cr : childRows[c])
                    if (keyText(valueOf(cr, child.childLinkField)) == link) add(child, cr);
            }
        }
        add(*m_detail, rows[i]);
    }
    if (!rows.empty())
        for (size_t g = groups; g-- > 0;)
            add(*m_groupFooters[g], withSums(*m_groupFooters[g], rows.back(), groupStart[g], rows.size()));
    add(*m_reportFooter, withSums(*m_reportFooter, rows.empty() ? noRow : rows.back(), 0, rows.size()));

    // A band taller than the room of a whole page is cut into slices, each
    // at most a page's room tall and ending where it cuts no line of a
    // growing text and no control (a control or line taller than the room is
    // cut where it must be). None when what the band prints fits the room.
    constexpr double eps = WrappedText::kCutTolerance;
    auto slicesOf = [&](const Band& b, double room) {
        struct Growing {
            const Control* control;
            WrappedText lines;
        };
        std::vector<Growing> growing;
        double contentBottom = 0;
        for (const Control& c : b.section->controls) {
            if (!c.visible) continue;
            if (isGrowingText(c)) {
                const QString text = c.kind == Control::Kind::Field ? fieldText(c, b.row) : c.caption;
                growing.push_back({&c, WrappedText(text, fontFor(c, fontFamily), c, &device, k)});
                WrappedText& w = growing.back().lines;
                contentBottom = std::max(contentBottom, c.rect.top() + std::max(c.rect.height(), w.height(w.lines())));
            } else {
                contentBottom = std::max(contentBottom, c.rect.normalized().bottom());
            }
        }
        std::vector<Band> slices;
        if (contentBottom <= room + eps) return slices;

        // The top of the highest line or control a cut at y would cross; y when none.
        auto crossedTop = [&](double y) {
            double top = y;
            for (const Control& c : b.section->controls) {
                const QRectF r = c.rect.normalized();
                if (c.visible && !isGrowingText(c) && r.height() <= room && r.top() < y - eps && r.bottom() > y + eps)
                    top = std::min(top, r.top());
            }
            for (Growing& g : growing) {
                const double textTop = g.control->rect.top();
                const int line = g.lines.firstEndingBelow(y - textTop);
                if (line >= g.lines.lines()) continue;
                const double lineTop = textTop + g.lines.height(line);
                if (lineTop < y - eps && g.lines.height(line + 1) - g.lines.height(line) <= room)
                    top = std::min(top, lineTop);
            }
            return top;
        };
        std::vector<double> cuts{0};
        while (contentBottom - cuts.back() > room + eps) {
            const double from = cuts.back();
            double y = from + room;
            for (double top = crossedTop(y); top < y; top = crossedTop(y)) {
                if (top <= from + eps) {   // nothing whole fits: cut at the room's end
                    y = from + room;
                    break;
                }
                y = top;
            }
            cuts.push_back(y);
        }
        constexpr double inf = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < cuts.size(); ++i) {
            const bool last = i + 1 == cuts.size();
            Band slice = b;
            slice.sliced = true;
            slice.from = cuts[i];
            slice.lo = i == 0 ? -inf : cuts[i];
            slice.hi = last ? inf : cuts[i + 1];
            slice.height = last ? std::min(b.height - cuts[i], room) : cuts[i + 1] - cuts[i];
            // Each growing text's lines that end in the slice.
            for (Growing& g : growing) {
                const double textTop = g.control->rect.top();
                const int first = i == 0 ? 0 : g.lines.firstEndingBelow(slice.lo - textTop);
                const int end = last ? g.lines.lines() : g.lines.firstEndingBelow(slice.hi - textTop);
                // (A line that a forced cut crossed starts the next slice.)
                if (first < end)
                    slice.pieces.push_back({g.control, g.lines.text(first, end),
                                            std::max(textTop + g.lines.height(first), slice.from)});
            }
            slices.push_back(std::move(slice));
        }
        return slices;
    };

    // Pages: the page header at the top of every page, the page footer at the
    // bottom; a band that does not fit starts a new page, and one taller than
    // a whole page goes on over as many pages as it needs.
    const double headerH = m_pageHeader->visible ? m_pageHeader->height : 0;
    const double footerH = m_pageFooter->visible ? m_pageFooter->height : 0;
    const double bottom = pageHeight - footerH;
    const double room = bottom - headerH;
    int page = 1;
    double y = headerH;
    bool pageEmpty = true;
    bool breakNext = false;
    std::vector<Band> placed;
    for (Band& b : bands) {
        if (!pageEmpty && (breakNext || b.section->newPageBefore || y + b.height > bottom)) {
            ++page;
            y = headerH;
        }
        std::vector<Band> slices;
        if (b.height > room + eps && room > 1) slices = slicesOf(b, room);
        if (slices.empty()) slices.push_back(std::move(b));
        for (size_t i = 0; i < slices.size(); ++i) {
            if (i > 0) {
                ++page;
                y = headerH;
            }
            Band& s = slices[i];
            s.page = page;
            s.top = y;
            y += s.height;
            if (s.height > 0) pageEmpty = false;   // an empty band (a bare report header) fills nothing
            // A pending break passes over an empty band.
            breakNext = s.height > 0 ? s.section->newPageAfter : (breakNext || s.section->newPageAfter);
            placed.push_back(std::move(s));
        }
    }
    bands = std::move(placed);
    m_pageCount = page;
    return bands;
}

namespace {

// A printer's "Print to File (PDF)" is written through the checked writer: the
// pages go to a PDF made in memory with the printer's page layout, resolution
// and document name, and the file is written when the document is complete.
// A printer lent to a preview paints into the preview, not a file.
bool writesPdfFile(const QPrinter& printer) {
    return printsToPdfFile(printer) && printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

std::unique_ptr<CheckedPdf> pdfFor(QPrinter& printer) {
    return std::make_unique<CheckedPdf>(printer.outputFileName(),
                                        PdfSetup{printer.docName(), printer.creator(), printer.resolution(),
                                                 printer.pageLayout(), printer.pdfVersion()});
}

// The innermost print run that is open; null outside every run.
PrintCommandRun*& innermostRun() {
    static PrintCommandRun* run = nullptr;
    return run;
}

std::function<void(Report&, QPagedPaintDevice&)>& renderObserver() {
    static std::function<void(Report&, QPagedPaintDevice&)> observer;
    return observer;
}

}  // namespace

void setRenderObserver(std::function<void(Report&, QPagedPaintDevice&)> observer) {
    renderObserver() = std::move(observer);
}

// A run's PDF file: the printer and file it stands for, the document made in
// memory and the painter on it, which stays open from the run's first report
// on that printer to the run's end.
struct PrintCommandRun::Files {
    struct File {
        const QPrinter* printer;
        QString path;
        std::unique_ptr<CheckedPdf> pdf;
        std::unique_ptr<QPainter> painter;
    };
    std::vector<File> files;

    File& fileFor(const QPrinter& printer) {
        for (File& f : files)
            if (f.printer == &printer && f.path == printer.outputFileName()) return f;
        files.push_back({&printer, printer.outputFileName(), nullptr, nullptr});
        return files.back();
    }

    // Finishes each file and writes it. A file that cannot be written is said
    // (ui::askRetryWrite) and written again on Retry; the failures that were
    // cancelled are returned.
    std::vector<files::FileWriteError> end() {
        std::vector<files::FileWriteError> failures;
        for (File& f : files) {
            std::unique_ptr<QPainter> p = std::move(f.painter);
            std::unique_ptr<CheckedPdf> pdf = std::move(f.pdf);
            if (!p || !p->isActive() || !pdf) continue;
            const bool ended = p->end();
            for (;;) {
                try {
                    pdf->commit(ended);
                    break;
                } catch (const files::FileWriteError& e) {
                    if (ended && ui::askRetryWrite(e)) continue;
                    if (!ended) ui::msgBox(e.message(), ui::mb::Exclamation | ui::mb::OKOnly);
                    failures.push_back(e);
                    break;
                }
            }
        }
        files.clear();
        return failures;
    }
};

PrintCommandRun::PrintCommandRun() : m_outer(innermostRun()) {
    if (!m_outer) m_files = std::make_unique<Files>();
    innermostRun() = this;
}

PrintCommandRun::~PrintCommandRun() { end(); }

PrintCommandRun::Files* PrintCommandRun::openFiles() {
    PrintCommandRun* run = innermostRun();
    while (run && run->m_outer) run = run->m_outer;
    return run ? run->m_files.get() : nullptr;
}

QString PrintCommandRun::end(const QString& log) {
    if (m_ended) return log;
    m_ended = true;
    if (innermostRun() == this) innermostRun() = m_outer;
    if (!m_files) return log;
    const std::vector<files::FileWriteError> failures = m_files->end();
    m_files.reset();
    if (failures.empty() || log.isEmpty()) return log;
    const QString crlf = QStringLiteral("\r\n");
    QString out = log;
    for (const files::FileWriteError& failure : failures)
        out += (out.endsWith(crlf) ? QString() : crlf) + QStringLiteral("The PDF file was not written: ") +
               failure.message() + QStringLiteral(" The printouts above are not in it; the earlier file is kept.");
    return out;
}

int Report::render(QPagedPaintDevice& device, bool joinRun) {
    m_drawn.clear();
    // A printer writing a PDF file inside a print run: the report goes on the
    // pages after those of the run's earlier reports. The page margins and the
    // orientation set now apply from its first page on.
    auto* printer = dynamic_cast<QPrinter*>(&device);
    const bool toFile = printer && writesPdfFile(*printer);
    PrintCommandRun::Files* runFiles = joinRun && toFile ? PrintCommandRun::openFiles() : nullptr;
    PrintCommandRun::Files::File* runFile = runFiles ? &runFiles->fileFor(*printer) : nullptr;
    const bool continuing = runFile && runFile->painter && runFile->painter->isActive();

    device.setPageMargins(margins, QPageLayout::Point);
    const double k = device.logicalDpiY() / 72.0;
    const QRectF paintPx = device.pageLayout().paintRectPixels(device.logicalDpiY());
    const double pageHeight = paintPx.height() / k;

    std::vector<Band> bands = layoutBands(device, pageHeight, k);
    const int pages = m_pageCount;

    // The pages are painted on the printer, or on the PDF document that
    // stands for its file (the run's, or this report's own).
    std::unique_ptr<CheckedPdf> ownPdf;
    QPagedPaintDevice* target = &device;
    if (toFile) {
        if (!runFile) ownPdf = pdfFor(*printer);
        else if (!continuing) runFile->pdf = pdfFor(*printer);
        CheckedPdf& pdf = ownPdf ? *ownPdf : *runFile->pdf;
        if (continuing) pdf.device().setPageLayout(printer->pageLayout());
        target = &pdf.device();
    }

    QPainter own;
    QPainter* active = &own;
    if (continuing) {
        if (!target->newPage()) return 0;
        active = runFile->painter.get();
    } else if (runFile) {
        runFile->painter = std::make_unique<QPainter>();
        if (!runFile->painter->begin(target)) {
            runFile->painter.reset();
            runFile->pdf.reset();
            return 0;
        }
        active = runFile->painter.get();
    } else if (!own.begin(target)) {
        return 0;
    }
    QPainter& painter = *active;

    // A slice of a band draws the controls whose top lies in it and the
    // lines of its growing texts that it holds, the section moved up by the
    // slice's start.
    auto drawSection = [&](Section& s, const Row& row, int page, double top, const Band* slice = nullptr) {
        for (const Control& c : s.controls) {
            if (!c.visible) continue;
            const Band::Piece* piece = nullptr;
            if (slice && isGrowingText(c)) {
                for (const Band::Piece& p : slice->pieces)
                    if (p.control == &c) piece = &p;
                if (!piece) continue;
            } else if (slice) {
                const double t = c.rect.normalized().top();
                if (t < slice->lo || t >= slice->hi) continue;
            }
            if (c.kind == Control::Kind::Line) {
                QPen pen(Qt::black);
                pen.setWidthF(c.lineWidth * k);
                painter.setPen(pen);
                painter.drawLine(QPointF(c.rect.left() * k, (top + c.rect.top()) * k),
                                 QPointF(c.rect.right() * k, (top + c.rect.bottom()) * k));
                continue;
            }
            if (c.kind == Control::Kind::Box) {
                const QRectF r(c.rect.left() * k, (top + c.rect.top()) * k, c.rect.width() * k, c.rect.height() * k);
                if (c.fillColor.isValid()) painter.fillRect(r, c.fillColor);
                if (c.borderColor.isValid() && c.lineWidth > 0) {
                    // The border lies inside the box, so that the box keeps its size.
                    const double w = std::min({c.lineWidth * k, r.width() / 2, r.height() / 2});
                    QPen pen(c.borderColor);
                    pen.setWidthF(w);
                    pen.setJoinStyle(Qt::MiterJoin);
                    painter.setPen(pen);
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
                }
                continue;
            }
            QString text = piece ? piece->text : c.kind == Control::Kind::Field ? fieldText(c, row) : c.caption;
            if (c.kind == Control::Kind::Label) text = fillPlaceholders(text, page, pages);
            if (text.isEmpty()) continue;
            const QFont font = fontFor(c, fontFamily);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const double textTop = top + (piece ? piece->top : c.rect.top());
            QRectF r(c.rect.left() * k, textTop * k, c.rect.width() * k, c.rect.height() * k);
            if (c.canGrow) r.setHeight(1e6);   // wraps downward; the band was sized to hold it
            painter.drawText(r, alignFlags(c), text);
            m_drawn.push_back({page, s.name, c.name, text, QRectF(c.rect.left(), textTop, c.rect.width(), c.rect.height())});
        }
    };

    const double footerTop = pageHeight - (m_pageFooter->visible ? m_pageFooter->height : 0);
    const Row noRow;
    size_t next = 0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) target->newPage();
        if (m_pageHeader->visible) drawSection(*m_pageHeader, noRow, page, 0);
        while (next < bands.size() && bands[next].page == page) {
            const Band& b = bands[next];
            if (b.sliced) drawSection(*b.section, b.row, page, b.top - b.from, &b);
            else drawSection(*b.section, b.row, page, b.top);
            ++next;
        }
        if (m_pageFooter->visible) drawSection(*m_pageFooter, noRow, page, footerTop);
    }
    // A printer's job or a PDF file is done only once its painter has ended.
    const bool ended = active != &own || own.end();
    if (ownPdf) ownPdf->commit(ended);
    if (renderObserver()) renderObserver()(*this, device);
    return ended ? pages : 0;
}

int Report::renderToPdf(const QString& path) {
    CheckedPdf pdf(path, PdfSetup{title, QCoreApplication::applicationName(), 300,
                                  QPageLayout(pageSize, orientation, margins, QPageLayout::Point)});
    const int pages = render(pdf.device());
    pdf.commit(pages > 0);
    return pages;
}

// ---- Preview and printing -------------------------------------------------

namespace {

int& printerOverride() {
    static int value = -1;
    return value;
}

std::function<QPrinter*()>& printerProvider() {
    static std::function<QPrinter*()> provider;
    return provider;
}

}  // namespace

bool printerInstalled() {
    if (printerOverride() >= 0) return printerOverride() != 0;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void setPrinterInstalledOverride(int installed) {
    printerOverride() = installed < 0 ? -1 : (installed ? 1 : 0);
}

void setProgramPrinterProvider(std::function<QPrinter*()> provider) {
    printerProvider() = std::move(provider);
}

QPrinter& programPrinter() {
    if (printerProvider())
        if (QPrinter* p = printerProvider()()) return *p;
    static QPrinter* own = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        // The layouts are made for US Letter, whatever the locale's default paper.
        p->setPageSize(QPageSize(QPageSize::Letter));
        if (QCoreApplication::instance()) qAddPostRoutine([] { delete own; own = nullptr; });
        return p;
    }();
    return *own;
}

bool printsToPdfFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

namespace {

void sayNotWritten(const QString& path) {
    ui::msgBox(QStringLiteral("The file \"") + QDir::toNativeSeparators(path) +
                   QStringLiteral("\" could not be written."),
               ui::mb::Exclamation | ui::mb::OKOnly);
}

// A file name made from a report title: "School District Attendance \ P-1"
// gives "School District Attendance - P-1.pdf".
QString pdfNameFor(const QString& title) {
    QString name = title;
    name.replace(QRegularExpression(QStringLiteral("\\s*[\\\\/:*?\"<>|]+\\s*")), QStringLiteral(" - "));
    name = name.simplified();
    while (name.startsWith(QLatin1String("- "))) name.remove(0, 2);
    if (name.isEmpty()) name = QStringLiteral("Report");
    return name + QStringLiteral(".pdf");
}

}  // namespace

int Report::saveAsPdf(QWidget* parent) {
    const QString path = ui::getSaveFileName(QStringLiteral("Save as PDF"), QStringLiteral("PDF files (*.pdf)"),
                                             QDir(QDir::homePath()).filePath(pdfNameFor(title)), parent);
    if (path.isEmpty()) return 0;
    for (;;) {
        try {
            return renderToPdf(path);
        } catch (const files::FileWriteError& e) {
            if (!ui::askRetryWrite(e)) return 0;
        }
    }
}

void Report::printFromPreview(QPrinter& printer, QWidget* parent) {
    // A preview on screen has the printer drawing into it: the preview widget
    // gives the printer back its own output for the print.
    auto print = [&]() -> int {
        if (auto* view = parent ? parent->findChild<QPrintPreviewWidget*>() : nullptr; view && view->isVisible()) {
            m_pageCount = 0;
            struct Printing {
                bool& on;
                explicit Printing(bool& flag) : on(flag) { on = true; }
                ~Printing() { on = false; }
            } printing(m_printingPreview);
            m_printFailure.reset();
            view->print();
            if (m_printFailure) {
                const files::FileWriteError failure = *m_printFailure;
                m_printFailure.reset();
                throw failure;
            }
            return m_pageCount;
        }
        return render(printer);
    };
    if (printsToPdfFile(printer)) {
        for (;;) {
            try {
                if (print() == 0) sayNotWritten(printer.outputFileName());
                return;
            } catch (const files::FileWriteError& e) {
                if (!ui::askRetryWrite(e)) return;
            }
        }
    }
    if (!printerInstalled()) {
        bool showError = true;
        if (onPrintError) onPrintError(showError);
        if (showError) ui::msgBox(QStringLiteral("No printer is installed."), ui::mb::Exclamation | ui::mb::OKOnly);
        return;
    }
    if (ui::MsgBoxScript::headless()) {
        print();
        return;
    }
    QPrintDialog dialog(&printer, parent ? parent : ui::askingWindow());
    if (ui::execWaiting(dialog) == QDialog::Accepted) print();
}

std::unique_ptr<QPrintPreviewDialog> Report::createPreview(QPrinter& printer, QWidget* parent) {
    auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    QPrintPreviewDialog* d = dialog.get();
    d->setWindowTitle(title);
    d->resize(previewSize);
    // The preview's own pages never join a print run: a run's painter would
    // stay open on the preview and leave it without a finished page. The
    // print from the preview is the run's job.
    QObject::connect(d, &QPrintPreviewDialog::paintRequested, d,
                     [this](QPrinter* p) {
                         // A failure does not pass through the preview's signal:
                         // printFromPreview raises it once the print is back.
                         try {
                             render(*p, m_printingPreview);
                         } catch (const files::FileWriteError& e) {
                             m_printFailure = e;
                         }
                     });
    // The preview's own print button goes through printFromPreview, so that a
    // machine without a printer gets the report's message and a PDF chosen in
    // the printer setup is written.
    for (QAction* action : d->findChildren<QAction*>()) {
        if (action->text().remove(QLatin1Char('&')) != QLatin1String("Print")) continue;
        QObject::disconnect(action, nullptr, d, nullptr);
        QObject::connect(action, &QAction::triggered, d, [this, &printer, d] { printFromPreview(printer, d); });
    }
    // "Save as PDF" on the preview's tool bar, before the page setup and
    // print buttons at its end, as an icon like theirs so that the bar still
    // fits the preview's width.
    auto* save = new QAction(d->style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Save as PDF"), d);
    save->setObjectName(QStringLiteral("actSaveAsPdf"));
    save->setToolTip(QStringLiteral("Save as PDF"));
    QObject::connect(save, &QAction::triggered, d, [this, d] { saveAsPdf(d); });
    if (auto* bar = d->findChild<QToolBar*>()) {
        const QList<QAction*> actions = bar->actions();
        // The page setup button follows the last separator of the bar.
        QAction* before = nullptr;
        for (QAction* a : actions)
            if (a->isSeparator()) before = a;
        bar->insertAction(before, save);
    } else {
        d->addAction(save);
    }
    // The page as wide as the window, so that its text can be read at once.
    if (auto* view = d->findChild<QPrintPreviewWidget*>()) view->fitToWidth();
    return dialog;
}

bool Report::preview(QPrinter& printer, QWidget* parent) {
    if (ui::MsgBoxScript::headless()) return false;
    // Over the window that asked for it (the form whose check found errors).
    std::unique_ptr<QPrintPreviewDialog> dialog = createPreview(printer, parent ? parent : ui::askingWindow());
    ui::NormalCursorGuard arrow;
    ui::execWaiting(*dialog);
    return true;
}

}  // namespace pd::report
