/*
 * Lays out a printed form from the same page declarations that the entry windows use, so captions,
 * line numbers and columns agree with the screen. The constructor builds the layout once: it
 * stacks the lines from the top and goes on in a second section when they would pass a page. Later
 * bind copies the source rows into a recordset of its own, with values already formatted as text,
 * and makes that the layout's data source. The field names given out in build must match those
 * made in bind.
 */
#include "forms/district_county_revenue_limit/rptRevenueLimit.h"

#include "forms/district_county_revenue_limit/CountyRevenueLimitFormOPages.h"
#include "forms/district_county_revenue_limit/DistrictLimitK12Pages.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"
#include "printing/WorksheetPageFrame.h"

#include <cmath>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// Twenty twips make a point. Positions are added up in twips and converted only when handed to the
// layout, so top and the section limits must stay in twips.
constexpr double pt(double twips) { return twips / 20.0; }

// Design in twips. A letter page leaves about 11900 twips between header and
// footer; a section that would pass kPageRoom goes on in a second section.
constexpr double kPageRoom = 11600;
// The four columns run from left to right without overlapping: the caption ends at 6480, the
// number at 7200, the unit at 7450 and the value at 9900.
constexpr double kCaptionLeft = 180, kCaptionWidth = 6300;
constexpr double kNoLeft = 6600, kNoWidth = 600;
constexpr double kUnitLeft = 7250, kUnitWidth = 200;
constexpr double kValueLeft = 7500, kValueWidth = 2400;
constexpr double kLineHeight = 220;   // one printed line of 8-point text
constexpr int kCharsPerLine = 78;     // of a caption at kCaptionWidth

Control& text(Control& c, bool bold = false, double size = 8) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

// Estimates the height from the number of characters: 78 fit on one line and give 220 twips, 79
// need two and give 440. An empty caption still counts as one line.
double heightOf(const QString& caption) {
    const int lines = std::max(1, int(std::ceil(double(caption.size()) / kCharsPerLine)));
    return lines * kLineHeight;
}

// The report catalog makes the layouts for the forms' names.
[[maybe_unused]] const bool kRegistered = [] {
    // Runs during static initialization, before any report is asked for. Only the functions are
    // registered here; a layout is built when the catalog calls one.
    registerReportLayout(QStringLiteral("rptDistrictLimitK12"), [] { return rptRevenueLimit::districtLimitK12(); });
    registerReportLayout(QStringLiteral("rptCountyRevenueLimitFormO"),
                         [] { return rptRevenueLimit::countyRevenueLimitFormO(); });
    return true;
}();

}  // namespace

// The pages and headings must be in their members before build runs, since it reads them from
// there and not from the parameters.
rptRevenueLimit::rptRevenueLimit(const QString& name, const QString& title, std::vector<EntryPageDecl> pages,
                                 std::vector<RowHeading> headings, QString rowOrder)
    : m_pages(std::move(pages)), m_headings(std::move(headings)), m_rowOrder(std::move(rowOrder)) {
    Name = name;
    build(title);
}

// The order of the declarations is the order of printing. Neither row headings nor a row order are
// passed here.
std::unique_ptr<FormReport> rptRevenueLimit::districtLimitK12() {
    return std::make_unique<rptRevenueLimit>(
        QStringLiteral("rptDistrictLimitK12"), QStringLiteral("School District Revenue Limit, Grades K-12"),
        std::vector<EntryPageDecl>{ctlDistrictLimitK12_1::declaration(), ctlDistrictLimitK12_2::declaration(),
                                   ctlDistrictLimitK12_3::declaration(), ctlDistrictLimitK12_4::declaration()});
}

std::unique_ptr<FormReport> rptRevenueLimit::countyRevenueLimitFormO() {
    return std::make_unique<rptRevenueLimit>(
        QStringLiteral("rptCountyRevenueLimitFormO"), QStringLiteral("County Office of Education Revenue Limit, Form O"),
        std::vector<EntryPageDecl>{ctlCountyRevenueLimitFormO_1::declaration(),
                                   ctlCountyRevenueLimitFormO_2::declaration(),
                                   ctlCountyRevenueLimitFormO_3::declaration()});
}

void rptRevenueLimit::build(const QString& title) {
    report::Report& r = m_layout;
    r.title = title;
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(36, 36, 36, 36);

    r.reportHeader().name = QStringLiteral("Section2");
    r.reportHeader().height = 0;
    r.reportFooter().name = QStringLiteral("Sect65");
    r.reportFooter().height = 0;

    addWorksheetPageHeader(r);
    addWorksheetPageFooter(r);

    // Measure the lines first: a form longer than a page gets a first section
    // that is a header of each row (ROW_NO is unique), so every row starts on
    // a new page and the rest of its lines follow on the next.
    double total = kLineHeight * double(m_headings.size());
    for (const EntryPageDecl& page : m_pages)
        for (const EntryLineDecl& line : page.lines) total += heightOf(line.caption) + 80;
    Section* first = &r.detail();
    Section* second = nullptr;
    if (total > kPageRoom) {
        // Grouping on ROW_NO gives each row a group of its own, because bind numbers the rows
        // without repeats.
        first = &r.addGroup(QStringLiteral("Row"), QStringLiteral("ROW_NO"));
        first->name = QStringLiteral("Section3");
        if (Section* footer = r.groupFooter(QStringLiteral("Row"))) footer->height = 0;
        second = &r.detail();
        second->name = QStringLiteral("Section3b");
    } else {
        first->name = QStringLiteral("Section3");
    }

    // From here on s is the section being filled and top the next free position in it, in twips
    // from the section's upper edge.
    Section* s = first;
    double top = 60;
    int n = 0;
    for (size_t i = 0; i < m_headings.size(); ++i) {
        text(s->addLabel(QStringLiteral("lblRowHeading%1").arg(i + 1),
                         {pt(kCaptionLeft), pt(top), pt(2400), pt(kLineHeight)}, m_headings[i].caption),
             true);
        // Prints the field ROW_HEADING1, ROW_HEADING2 and so on. bind counts from i + 1 as well,
        // and the two must stay in step.
        text(s->addField(QStringLiteral("txtRowHeading%1").arg(i + 1),
                         {pt(kCaptionLeft + 2500), pt(top), pt(7200), pt(kLineHeight)},
                         QStringLiteral("ROW_HEADING%1").arg(i + 1)),
             true);
        top += kLineHeight + 40;
    }
    if (!m_headings.empty()) {
        s->addLine(QStringLiteral("ruleHeading"), pt(kCaptionLeft), pt(top), pt(kValueLeft + kValueWidth), pt(top));
        top += 80;
    }
    for (const EntryPageDecl& page : m_pages) {
        for (const EntryLineDecl& line : page.lines) {
            const double height = heightOf(line.caption);
            // Moves on before a line that would not fit. With top at 11500 and a caption of 440
            // twips the sum is 11940, over 11600, so the first section is closed at 11500 and the
            // line starts at 60 in the second. The switch happens once at most, because s is no
            // longer first afterwards.
            if (second && s == first && top + height > kPageRoom) {
                s->height = pt(top);
                s = second;
                top = 60;
            }
            // Counts numbered lines too, so heading labels get unique names, though not
            // consecutive ones.
            ++n;
            // An empty line number marks a heading, which is printed bold across the full width
            // without number, unit or value.
            if (line.lineNo.isEmpty()) {
                text(s->addLabel(QStringLiteral("lblHeading%1").arg(n), {pt(kCaptionLeft), pt(top), pt(9700),
                                                                         pt(height)},
                                 line.caption),
                     true)
                    .canGrow = true;
            } else {
                // May grow because the height is only an estimate from the character count, and
                // wide letters can wrap onto a further line.
                text(s->addLabel(QStringLiteral("lblLine") + line.lineNo,
                                 {pt(kCaptionLeft), pt(top), pt(kCaptionWidth), pt(height)}, line.caption))
                    .canGrow = true;
                text(s->addLabel(QStringLiteral("lblNo") + line.lineNo, {pt(kNoLeft), pt(top), pt(kNoWidth),
                                                                          pt(kLineHeight)},
                                 line.lineNo, Align::Center),
                     true);
                if (!line.unit.isEmpty())
                    text(s->addLabel(QStringLiteral("lblUnit") + line.lineNo,
                                     {pt(kUnitLeft), pt(top), pt(kUnitWidth), pt(kLineHeight)}, line.unit,
                                     Align::Center),
                         true);
                // The boxes of a line share one position and one rule name, so this layout suits
                // lines with a single bound box.
                for (const EntryBoxDecl& b : line.boxes) {
                    if (b.column.isEmpty()) continue;
                    text(s->addField(QStringLiteral("txt") + b.column,
                                     {pt(kValueLeft), pt(top), pt(kValueWidth), pt(kLineHeight)}, b.column,
                                     Align::Right));
                    s->addLine(QStringLiteral("rule") + line.lineNo, pt(kValueLeft), pt(top + kLineHeight),
                               pt(kValueLeft + kValueWidth), pt(top + kLineHeight));
                }
            }
            // The gap of 80 twips keeps the rule under a value clear of the next line; a line with
            // a short caption takes 300 in all.
            top += height + 80;
        }
    }
    // Closes whichever section was filled last; the first one already has its height if the lines
    // went over to the second.
    s->height = pt(top);
}

// Lists the columns in printing order. bind uses this one list for the fields and for the values,
// which have to agree by position.
QStringList rptRevenueLimit::boundColumns() const {
    QStringList out;
    for (const EntryPageDecl& page : m_pages)
        for (const EntryLineDecl& line : page.lines)
            for (const EntryBoxDecl& b : line.boxes)
                if (!b.column.isEmpty()) out << b.column;
    return out;
}

// A null or empty value prints as blank and not as zero. Otherwise the first box with this column,
// in any case, supplies the format, and a column that no box has comes out as plain text.
QString rptRevenueLimit::printedText(const QString& column, const Variant& value) const {
    if (value.isNull() || value.isEmpty()) return QString();
    for (const EntryPageDecl& page : m_pages)
        for (const EntryLineDecl& line : page.lines)
            for (const EntryBoxDecl& b : line.boxes)
                if (b.column.compare(column, Qt::CaseInsensitive) == 0)
                    // A line typed in dollars is money: its cents in twos.
                    return printedNumber(value, b.format,
                                         line.unit == QLatin1String("$") ? vb::HeldDecimals::Cents
                                                                         : vb::HeldDecimals::Shown);
    return vb::strOrEmpty(value);
}

// Formatting is done here for all rows at once, which is why every field but ROW_NO is text, even
// for amounts.
void rptRevenueLimit::bind(db::Recordset& rows) {
    const QStringList columns = boundColumns();
    std::vector<db::FieldInfo> fields;
    db::FieldInfo rowNo;
    rowNo.name = QStringLiteral("ROW_NO");
    rowNo.type = 3;   // long
    fields.push_back(rowNo);
    for (size_t i = 0; i < m_headings.size(); ++i) {
        db::FieldInfo f;
        f.name = QStringLiteral("ROW_HEADING%1").arg(i + 1);
        f.type = 202;   // text
        fields.push_back(f);
    }
    for (const QString& c : columns) {
        db::FieldInfo f;
        f.name = c;
        f.type = 202;   // text
        fields.push_back(f);
    }
    m_data = db::Recordset::fabricate(std::move(fields));
    // Without source rows the recordset keeps its fields and stays empty, and it is still handed
    // to the layout below.
    if (rows.recordCount() > 0) {
        // Sorting and stepping are done on the clone, so this method does neither on the caller's
        // recordset.
        auto all = rows.clone();
        if (!m_rowOrder.isEmpty()) all->setSort(m_rowOrder);
        long row = 0;
        for (all->moveFirst(); !all->EOF(); all->moveNext()) {
            // The number is raised before use, so rows count from 1 in sorted order. The values
            // must be added in the order of the fields above: number, headings, columns.
            std::vector<Variant> values{Variant(static_cast<std::int32_t>(++row))};
            // A heading without a text function still adds an empty value, or the columns after it
            // would slip by one place.
            for (const RowHeading& h : m_headings) values.push_back(Variant(h.text ? h.text(*all) : QString()));
            for (const QString& c : columns)
                values.push_back(Variant(all->hasField(c) ? printedText(c, all->value(c)) : QString()));
            m_data->appendRow(values);
        }
        m_data->moveFirst();
    }
    // The layout gets a plain pointer while m_data keeps the ownership. It is set on every call,
    // because a new bind replaces the recordset that the layout pointed to.
    m_layout.setDataSource(m_data.get());
}

}  // namespace pd
