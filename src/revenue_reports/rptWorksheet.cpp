#include "revenue_reports/rptWorksheet.h"

#include "printing/ReportCatalog.h"
#include "printing/WorksheetPageFrame.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;
using revreport::WorksheetLineDecl;
using Kind = WorksheetLineDecl::Kind;

// Geometry in points on a letter page with half-inch margins (540 wide).
constexpr double kCaptionLeft = 6, kCaptionWidth = 312;
constexpr double kLineLabelLeft = 324, kLineLabelWidth = 44;
constexpr double kDollarLeft = 374, kDollarWidth = 10;
constexpr double kValueLeft = 386, kValueWidth = 148;
constexpr double kTextHeight = 11;   // one line of 8-point text
constexpr double kGap = 3;         // between lines of one section
constexpr double kLineSpace = 5;   // above each section

Control& font(Control& c, bool bold = false, double size = 8) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

QStringList split(const char* text, char sep) {
    if (!text || !*text) return {};
    return QString::fromUtf8(text).split(QLatin1Char(sep));
}

// The designed height of a caption: one text line for each of its designed
// lines. A caption that wraps grows its section when it prints; each value
// line ends its section, so nothing lies below it that the growth could cover.
double captionHeight(const QString& caption) {
    return (caption.count(QLatin1Char('\n')) + 1) * kTextHeight;
}

// What a line's numbers do with the decimals they hold: a line whose caption
// says it is rounded ("Rounded to Whole Number"), or one declared to print its
// mask's decimals, prints as its mask rounds;
// an amount of money shows its cents in twos and no further decimals; every
// other number (factors, hours, ADA) prints the decimals it holds, so the
// paper multiplies out.
vb::HeldDecimals heldOf(const WorksheetLineDecl& line, bool money) {
    static const QRegularExpression rounded(QStringLiteral("\\bround(ed)? to\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (line.amount.asMask || rounded.match(QString::fromUtf8(line.caption)).hasMatch()) return vb::HeldDecimals::Rounded;
    return money ? vb::HeldDecimals::Cents : vb::HeldDecimals::Shown;
}

// Adds one declared line to s at top; returns the height it takes.
double addLine(Section& s, const WorksheetLineDecl& line, int n, double top) {
    const QString caption = QString::fromUtf8(line.caption);
    const QString label = QString::fromUtf8(line.line);
    const QStringList columns = split(line.columns, ',');
    QStringList formats = split(line.formats, '|');
    while (formats.size() < columns.size()) formats << QString();
    const QString captionName =
        line.captionName ? QString::fromLatin1(line.captionName) : QStringLiteral("lblCaption%1").arg(n);

    if (line.kind == Kind::Heading) {
        const double h = captionHeight(caption);
        Control& c = font(s.addLabel(captionName, {kCaptionLeft, top, 528, h}, caption), true);
        c.canGrow = true;
        c.visible = !line.hidden;
        return h;
    }

    // A line of several columns names its row (a school, a ROC/P, an LEA):
    // the columns stand side by side after the caption, a dollar amount last
    // in the value place.
    if (columns.size() > 1) {
        if (!caption.isEmpty())
            font(s.addLabel(captionName, {kCaptionLeft, top, 100, kTextHeight}, caption), true);
        const int inLine = line.amount.dollar ? int(columns.size()) - 1 : int(columns.size());
        double x = caption.isEmpty() ? kCaptionLeft : 110;
        for (int i = 0; i < inLine; ++i) {
            const double w = i == 0 ? 70 : (line.amount.dollar ? kLineLabelLeft - x : 300);
            Control& f = font(s.addField(QStringLiteral("txt") + columns[i], {x, top, w, kTextHeight}, columns[i]),
                              caption.isEmpty() ? false : true);
            f.format = formats[i];
            f.held = heldOf(line, false);
            x += w + 6;
        }
        if (line.amount.dollar) {
            font(s.addLabel(QStringLiteral("lblDollar%1").arg(n), {kDollarLeft, top, kDollarWidth, kTextHeight},
                            QStringLiteral("$")));
            Control& f = font(s.addField(QStringLiteral("txt") + columns.back(),
                                         {kValueLeft, top, kValueWidth, kTextHeight}, columns.back(), Align::Right));
            f.format = formats.back();
            f.held = heldOf(line, line.amount.money);
        }
        return kTextHeight;
    }

    const double h = captionHeight(caption);
    Control& c = font(s.addLabel(captionName, {kCaptionLeft, top, kCaptionWidth, h}, caption));
    c.canGrow = true;
    c.visible = !line.hidden;
    if (!label.isEmpty())
        font(s.addLabel(QStringLiteral("lblLine%1").arg(n), {kLineLabelLeft, top, kLineLabelWidth, kTextHeight},
                        label, Align::Center),
             true);
    if (line.amount.dollar)
        font(s.addLabel(QStringLiteral("lblDollar%1").arg(n), {kDollarLeft, top, kDollarWidth, kTextHeight},
                        QStringLiteral("$")));
    const QRectF valueRect(kValueLeft, top, kValueWidth, kTextHeight);
    if (line.kind == Kind::PrintTime) {
        font(s.addLabel(QString::fromLatin1(line.valueName ? line.valueName : "lblValue"), valueRect, QString(),
                        Align::Right));
    } else if (!columns.isEmpty()) {
        const QString name =
            line.valueName ? QString::fromLatin1(line.valueName) : QStringLiteral("txt") + columns.front();
        Control& f = font(s.addField(name, valueRect, columns.front(), Align::Right), line.kind == Kind::Sum);
        f.format = formats.front();
        f.held = heldOf(line, line.amount.money);
        f.visible = !line.hidden;
        if (line.kind == Kind::Sum) f.aggregate = Control::Aggregate::Sum;
    }
    s.addLine(QStringLiteral("rule%1").arg(n), kValueLeft, top + kTextHeight, kValueLeft + kValueWidth,
              top + kTextHeight);
    return std::max(h, kTextHeight);
}

}  // namespace

rptWorksheet::rptWorksheet(const revreport::WorksheetLayoutDecl& decl) : m_decl(decl) {
    Name = QString::fromLatin1(decl.layout);
    // A worksheet prints the decimals its figures hold, as a form's printout
    // does; the lines that say they are rounded round (heldOf).
    m_layout.heldDecimals = vb::kWorksheetDecimals;
    build();
}

std::unique_ptr<rptWorksheet> rptWorksheet::make(const QString& layoutName) {
    const revreport::WorksheetLayoutDecl* d = revreport::worksheetLayout(layoutName.toLatin1().constData());
    return d ? std::make_unique<rptWorksheet>(*d) : nullptr;
}

void rptWorksheet::registerLayouts() {
    for (const revreport::WorksheetLayoutDecl& d : revreport::worksheetLayouts()) {
        if (!*d.key) continue;
        const QString name = QString::fromLatin1(d.layout);
        registerReportLayout(name, [&d] { return std::make_unique<rptWorksheet>(d); });
    }
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    rptWorksheet::registerLayouts();
    return true;
}();
}  // namespace

void rptWorksheet::build() {
    report::Report& r = m_layout;
    r.title = QString::fromLatin1(m_decl.layout);
    r.orientation = QPageLayout::Portrait;
    addWorksheetPageHeader(r, QString::fromUtf8(m_decl.designedTitle));
    addWorksheetPageFooter(r);
    r.reportHeader().name = QStringLiteral("Section2Header");
    r.reportFooter().name = QStringLiteral("Section4");
    m_chains.insert(QStringLiteral("SECTION1"), {r.pageHeader().name});
    m_chains.insert(QStringLiteral("SEC45"), {r.pageFooter().name});

    int n = 0;
    for (const revreport::WorksheetSectionDecl& sd : m_decl.sections) {
        const QString name = QString::fromLatin1(sd.name);
        const QString upper = name.toUpper();
        if (upper == QLatin1String("SECTION1") || upper == QLatin1String("SECTION4")) {
            // Lines added under the identity header, or after the last row.
            Section& s = upper == QLatin1String("SECTION1") ? r.pageHeader() : r.reportFooter();
            double top = s.height + (upper == QLatin1String("SECTION1") ? 0 : 6);
            for (const WorksheetLineDecl& line : sd.lines) top += addLine(s, line, ++n, top) + kGap;
            s.height = top + 6;
            continue;
        }
        // The block printed for every row: one section for each value line
        // with the headings above it, so a page ends only between lines and a
        // heading stays with its first line.
        std::vector<std::pair<size_t, size_t>> chunks;   // [from, to) of sd.lines
        size_t from = 0;
        for (size_t i = 0; i < sd.lines.size(); ++i)
            if (sd.lines[i].kind != Kind::Heading) {
                chunks.emplace_back(from, i + 1);
                from = i + 1;
            }
        if (from < sd.lines.size() || chunks.empty()) chunks.emplace_back(from, sd.lines.size());
        QStringList chain;
        for (size_t c = 0; c < chunks.size(); ++c) {
            const bool last = c + 1 == chunks.size();
            Section* s = nullptr;
            const QString sectionName = c == 0 ? name : name + QStringLiteral("_%1").arg(c + 1);
            if (last) {
                s = &r.detail();
                s->name = sectionName;
            } else {
                s = &r.addGroup(sectionName, QStringLiteral("ROW_NO"));
                s->name = sectionName;
                if (Section* footer = r.groupFooter(sectionName)) {
                    footer->height = 0;
                    footer->visible = false;
                }
            }
            chain << sectionName;
            // The space between lines is above each section's first line, so
            // a caption that grows keeps it too.
            double top = c == 0 ? 8 : kLineSpace;
            for (size_t i = chunks[c].first; i < chunks[c].second; ++i) top += addLine(*s, sd.lines[i], ++n, top) + kGap;
            s->height = top - kGap + (last ? 10 : 0);
        }
        m_chains.insert(upper, chain);
    }
}

Control* rptWorksheet::sectionControl(const QString& section, const QString& name) {
    const auto it = m_chains.constFind(section.toUpper());
    if (it == m_chains.constEnd()) return m_layout.control(section, name);
    for (const QString& s : it.value())
        if (Control* c = m_layout.control(s, name)) return c;
    return nullptr;
}

void rptWorksheet::bind(db::Recordset& rows) {
    std::vector<db::FieldInfo> fields;
    db::FieldInfo rowNo;
    rowNo.name = QStringLiteral("ROW_NO");
    rowNo.type = 3;   // long
    fields.push_back(rowNo);
    for (int i = 0; i < rows.fieldCount(); ++i) fields.push_back(rows.fieldInfo(i));
    m_boundRows = db::Recordset::fabricate(std::move(fields));
    if (rows.recordCount() > 0) {
        std::int32_t n = 0;
        for (rows.moveFirst(); !rows.EOF(); rows.moveNext()) {
            std::vector<Variant> values{Variant(++n)};
            for (int i = 0; i < rows.fieldCount(); ++i) values.push_back(rows.field(i).value());
            m_boundRows->appendRow(values);
        }
        rows.moveFirst();
        m_boundRows->moveFirst();
    }
    m_layout.setDataSource(m_boundRows.get());
}

report::Control* revReportControl(FormReport& rpt, const QString& section, const QString& name) {
    if (auto* w = dynamic_cast<rptWorksheet*>(&rpt)) return w->sectionControl(section, name);
    return rpt.control(section, name);
}

}  // namespace pd
