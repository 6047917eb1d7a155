/*
 * Lays out and fills two printed reports, the block grant attendance form and its allocation by
 * district of residence. For the form, one table of printed lines drives the layout, the list of
 * bound columns and the text of each value, so the three stay in step. The allocation report does
 * the same with the span table, walking it once to place fields and once to list columns. Both
 * bind functions hand that list and a static text function to bindPrinted. A file-level constant
 * registers a factory for each layout under its report name.
 */
#include "forms/county_charter_block_grant/rptAttCsBgCoe.h"

#include "forms/charter_common/CharterPrint.h"
#include "foundation/AttCsBgCoeLines.h"
#include "foundation/clsGlobalParam.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"

#include <deque>
#include <string>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;
using charterprint::label;
using charterprint::pt;
using charterprint::styled;

// Two sections, positive then negative: 1234.5 prints as 1,234.50 and -3 as (3.00).
const char* const kAdaFormat = "#,##0.00;(#,##0.00)";

// The printed lines, from the form's line table: in the first
// part, A-21 to A-42 in the second, section B in the third.
const std::vector<charterprint::Line>& lines() {
    // Built on the first call and kept, because the constructor, boundColumns and printedText all
    // read the same rows. A row holds its part index, number, caption, Elementary column and High
    // School column; a null column means the line has no field there.
    static const std::vector<charterprint::Line> l = [] {
        using namespace attcsbgcoe;
        // The rows hold bare char pointers into these strings. A deque leaves existing elements in
        // place on push_back; a vector could move them when it grows, and the pointers already
        // handed out would dangle.
        static std::deque<std::string> texts;   // the printed captions live as long as the table
        auto keep = [](const QString& s) {
            texts.push_back(s.toStdString());
            return texts.back().c_str();
        };
        // The classroom-based captions read "reported in" on paper.
        auto caption = [&](std::size_t span, int line) {
            // kRegularLines and kSpans are read with the same index, so both tables must keep the
            // same order.
            const QString c = QString::fromLatin1(kRegularLines[span].caption);
            // A classroom-based line refers to the line just above it, so its span must directly
            // follow the span it belongs to. For example, span 1 of group 2 is A-22 and its
            // caption names A-21.
            return kSpans[span].classroom ? keep(QStringLiteral("Classroom-based ADA reported in line A-%1").arg(line - 1))
                                          : keep(c);
        };
        std::vector<charterprint::Line> out;
        out.push_back({0, "", "Regular Elementary and High School", nullptr, nullptr, false});
        const char* headings[] = {"Extended Year Special Education Special Day Class (Divisor 175 Days )",
                                  "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]",
                                  "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]"};
        // Four groups repeat the same spans. The first two go to part 0 and the last two to part
        // 1, each group after the first opening with its own heading.
        for (std::size_t g = 0; g < 4; ++g) {
            const int part = g < 2 ? 0 : 1;
            if (g > 0) out.push_back({part, "", headings[g - 1], nullptr, nullptr, false});
            for (std::size_t i = 0; i < kSpans.size(); ++i) {
                // The factor 10 relies on ten spans per group: group 2, span 4 gives 2 * 10 + 4 +
                // 1 = A-25. With another span count the numbers would overlap or leave gaps, and
                // A-41 below would no longer follow on.
                const int n = int(g) * 10 + int(i) + 1;
                const char* column = kSpans[i].form[g];
                // A span belongs to one grade level, so its single column goes to either the
                // Elementary or the High School side and the other side stays null.
                out.push_back({part, keep(QStringLiteral("A-%1").arg(n)), caption(i, n), kSpans[i].high ? nullptr : column,
                               kSpans[i].high ? column : nullptr, false});
            }
        }
        out.push_back({1, "A-41", "ADA Totals (Sum of A-1 through A-39 excluding classroom-based ADA lines)",
                       kAdaTotalElem, kAdaTotalHigh, false});
        out.push_back({1, "A-42",
                       "Classroom-based ADA Totals (Sum of A-2 through A-40 including only classroom-based ADA lines)",
                       kClassTotalElem, kClassTotalHigh, false});
        out.push_back({2, "", "Supplemental Instructional Hours Summer School/Before School/After School/Saturday/"
                              "Intersession",
                       nullptr, nullptr, true});
        for (const Line& h : kHoursLines) {
            const bool total = QLatin1String(h.no) == QLatin1String("B-9");
            // The total row replaces the table's caption and keeps its High School column even
            // where highOpen is false.
            out.push_back({2, h.no,
                           total ? "Total Supplemental Instructional Hours      (Sum of B-1 through B-8)" : h.caption,
                           h.elem, (h.highOpen || total) ? h.high : nullptr, true});
        }
        return out;
    }();
    return l;
}

// Grade spans take the odd numbers from C-3 and each is followed by its classroom-based line, as
// C-3 Kindergarten is by C-4.
const charterprint::DaysLayout& days() {
    static const charterprint::DaysLayout d{
        "C-1",
        "C-2",
        {{"C-3", "Kindergarten", "KADA"},
         {"C-4", "Classroom-based", "KClassADA"},
         {"C-5", "Grades 1-3", "G1to3ADA"},
         {"C-6", "Classroom-based", "G1to3ClassADA"},
         {"C-7", "Grades 4-6", "G4to6ADA"},
         {"C-8", "Classroom-based", "G4to6ClassADA"},
         {"C-9", "Grades 7-8", "G7to8ADA"},
         {"C-10", "Classroom-based", "G7to8ClassADA"},
         {"C-11", "Grades 9-12", "G9to12ADA"},
         {"C-12", "Classroom-based", "G9to12ClassADA"}},
        "SBE Approved waiver",
    };
    return d;
}

// The initializer runs with the file's other statics, without any call; the constant exists only
// for that effect and nothing reads it.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptAttCsBgCoe"), [] { return std::make_unique<rptAttCsBgCoe>(); });
    registerReportLayout(QStringLiteral("rptAttCoeBgADA"), [] { return std::make_unique<rptAttCoeBgADA>(); });
    return true;
}();

QString asStored(const Variant& value) { return value.isNull() || value.isEmpty() ? QString() : vb::strOrEmpty(value); }

}  // namespace

// ---- The form -----------------------------------------------------------------------

rptAttCsBgCoe::rptAttCsBgCoe() {
    Name = QStringLiteral("rptAttCsBgCoe");
    charterprint::Sections sections =
        charterprint::frame(m_layout, QStringLiteral("County Office Charter School Block Grant Attendance"));
    Section& first = *sections.parts[0];
    // The returned position is where the line table starts, so the answer and date must be placed
    // first.
    const double top = charterprint::addCeaseAnswerAndDate(
        first, 60, QStringLiteral("Enter Date (month, day, year) that instruction commenced"));
    charterprint::addLines(sections, top, lines(), days());
}

QStringList rptAttCsBgCoe::boundColumns() {
    return QStringList{QStringLiteral("CEASE"), QStringLiteral("Dater")} + charterprint::boundColumns(lines());
}

QString rptAttCsBgCoe::printedText(const QString& column, const Variant& value) {
    // These two columns are not taken from the line table, so they are answered before the lookup.
    // Case is ignored, so DATER matches too.
    if (column.compare(QLatin1String("Dater"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("CEASE"), Qt::CaseInsensitive) == 0)
        return asStored(value);
    return charterprint::printedText(lines(), column, value);
}

void rptAttCsBgCoe::bind(db::Recordset& rows) { bindPrinted(rows, boundColumns(), &rptAttCsBgCoe::printedText); }

// ---- The ADA allocation -------------------------------------------------------------

rptAttCoeBgADA::rptAttCoeBgADA() {
    Name = QStringLiteral("rptAttCoeBgADA");
    charterprint::pageFrame(m_layout, QStringLiteral("Attendance Charter School Block Grant COE - ADA Allocation"));
    // The fixed title stands in place of the form's name.
    Section& ph = m_layout.pageHeader();
    // The frame may come without this control, hence the null check.
    if (Control* name = ph.control(QStringLiteral("lblformname"))) name->visible = false;
    styled(label(ph, QStringLiteral("lblTitle"), 144, 40, 9936, Align::Center,
                 QStringLiteral("Attendance Charter School Block Grant COE - ADA Allocation")),
           true, 10.5);

    Section& d = m_layout.detail();
    d.name = QStringLiteral("Section3");
    // y runs in the unit that pt() converts. The label helper takes it raw, while addField,
    // addLine and the section height need pt().
    double y = 60;
    label(d, QStringLiteral("lblResCounty"), 180, y, 2600, Align::Left, QStringLiteral("County of Residence"));
    styled(d.addField(QStringLiteral("txtRES_COUNTY_ID"), {pt(2900), pt(y), pt(500), pt(240)},
                      QStringLiteral("RES_COUNTY_ID")));
    styled(d.addField(QStringLiteral("txtRES_COUNTY_NAME"), {pt(3500), pt(y), pt(6400), pt(240)},
                      QStringLiteral("RES_COUNTY_NAME")));
    y += charterprint::kStep;
    label(d, QStringLiteral("lblResDistrict"), 180, y, 2600, Align::Left, QStringLiteral("District of Residence"));
    styled(d.addField(QStringLiteral("txtRES_SCHOOL_DISTRICT_ID"), {pt(2900), pt(y), pt(800), pt(240)},
                      QStringLiteral("RES_SCHOOL_DISTRICT_ID")));
    styled(d.addField(QStringLiteral("txtRES_SCHOOL_DISTRICT_NAME"), {pt(3800), pt(y), pt(6100), pt(240)},
                      QStringLiteral("RES_SCHOOL_DISTRICT_NAME")));
    y += charterprint::kStep + 60;
    label(d, QStringLiteral("lblFieldsHE"), charterprint::kElemLeft, y, charterprint::kCellWidth, Align::Right,
          QStringLiteral("Elementary"));
    label(d, QStringLiteral("lblFieldsHH"), charterprint::kHighLeft, y, charterprint::kCellWidth, Align::Right,
          QStringLiteral("High School"));
    y += charterprint::kStep;
    // One row per span, with the caption and number from kRegularLines and the column from kSpans;
    // the field sits under the heading of its grade level.
    for (std::size_t i = 0; i < attcsbgcoe::kSpans.size(); ++i) {
        const attcsbgcoe::Span& s = attcsbgcoe::kSpans[i];
        const attcsbgcoe::Line& r = attcsbgcoe::kRegularLines[i];
        label(d, QStringLiteral("lbl") + QString::fromLatin1(r.no), 180, y, 5200, Align::Left,
              QString::fromLatin1(r.caption), false);
        label(d, QStringLiteral("lblNo") + QString::fromLatin1(r.no), 5500, y, 600, Align::Center,
              QString::fromLatin1(r.no), false);
        const QString column = QString::fromLatin1(s.allocation);
        styled(d.addField(QStringLiteral("txt") + column,
                          {pt(s.high ? charterprint::kHighLeft : charterprint::kElemLeft), pt(y),
                           pt(charterprint::kCellWidth), pt(240)},
                          column, Align::Right));
        y += charterprint::kStep;
    }
    y += 60;
    d.addLine(QStringLiteral("lnResidence"), pt(144), pt(y), pt(10075), pt(y));
    // Taken from the running y, so the block grows with the number of spans.
    d.height = pt(y + 120);
}

QStringList rptAttCoeBgADA::boundColumns() {
    QStringList c{QStringLiteral("RES_COUNTY_ID"), QStringLiteral("RES_COUNTY_NAME"),
                  QStringLiteral("RES_SCHOOL_DISTRICT_ID"), QStringLiteral("RES_SCHOOL_DISTRICT_NAME")};
    for (const attcsbgcoe::Span& s : attcsbgcoe::kSpans) c << QString::fromLatin1(s.allocation);
    return c;
}

QString rptAttCoeBgADA::printedText(const QString& column, const Variant& value) {
    // Tested first, so a missing value prints blank rather than as a formatted zero.
    if (value.isNull() || value.isEmpty()) return QString();
    // Must precede the prefix test below, which this column would also match. County 7 prints as
    // 07.
    if (column == QLatin1String("RES_COUNTY_ID")) return vb::format(value, QStringLiteral("00"));
    if (column.startsWith(QLatin1String("RES_"))) return vb::strOrEmpty(value);
    return printedNumber(value, QString::fromLatin1(kAdaFormat));
}

void rptAttCoeBgADA::bind(db::Recordset& rows) {
    // By district of residence, whatever order the rows come in.
    auto sorted = rows.clone();
    // Without both key columns the sort is skipped and the rows print in the order they arrive.
    // The sort is set on the clone, not on the caller's recordset.
    if (rows.hasField(QStringLiteral("RES_COUNTY_ID")) && rows.hasField(QStringLiteral("RES_SCHOOL_DISTRICT_ID")))
        sorted->setSort(QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID"));
    bindPrinted(*sorted, boundColumns(), &rptAttCoeBgADA::printedText);
}

}  // namespace pd
