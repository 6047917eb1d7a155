/*
 * Lays out the one-page printed ROC/P form for handicapped persons and registers it by name while
 * the program's static objects are initialized. The constructor lets the shared county office
 * builder set up the page, then fills the detail section with column headings and one row per form
 * line. The rows come from the same line table that RocpHandicapped.h declares, followed by a
 * total row. Figures are bound by column name, so nothing is computed here.
 */
#include "forms/rocp_handicapped/rptSE_SDCOE_ROCPH.h"

#include "forms/county_office_attendance/rptAttCoe.h"
#include "forms/rocp_handicapped/RocpHandicapped.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// Positions below are in twips, 20 to the point: a line height of 300 becomes 15 points.
constexpr double pt(double twips) { return twips / 20.0; }
constexpr double kLineHeight = 300, kAdaLeft = 5872, kExpLeft = 8180, kBoxWidth = 1900;

Control& text(Control& c, bool bold) {
    c.bold = bold;
    c.fontSize = 9;
    return c;
}

// The flag exists for its initializer's side effect. The factory builds a fresh layout on each
// call.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptSE_SDCOE_ROCPH"), [] { return std::make_unique<rptSE_SDCOE_ROCPH>(); });
    return true;
}();

}  // namespace

rptSE_SDCOE_ROCPH::rptSE_SDCOE_ROCPH() {
    Name = QStringLiteral("rptSE_SDCOE_ROCPH");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("ROC/P for Handicapped Persons"));
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(2886);

    // Takes twips and converts them, so callers must not pass values already run through pt().
    auto label = [&](const QString& name, double left, double top, double width, double height,
                     const QString& caption, Align align, bool bold) -> Control& {
        return text(d.addLabel(name, {pt(left), pt(top), pt(width), pt(height)}, caption, align), bold);
    };
    Control& item1 = label(QStringLiteral("Item1"), 5920, 96, 1900, 1164,
                           QStringLiteral("Average Daily Attendance Accumulated in Regular School Year"), Align::Center, true);
    item1.canGrow = true;
    Control& item2 = label(QStringLiteral("Item2"), 8084, 96, 1900, 1164,
                           QStringLiteral("Expenditures for Program           [Only for Annual]"), Align::Center, true);
    item2.canGrow = true;
    label(QStringLiteral("Label5"), 144, 1008, 4995, 240, QStringLiteral("[E.C. 41881 and 52315]"), Align::Left, true);

    struct Printed {
        const char* no;
        const char* caption;
        const char* ada;
        const char* exp;
    };
    std::vector<Printed> lines;
    for (const RocpHandicappedLine& l : rocpHandicappedLines()) lines.push_back({l.no, l.caption, l.ada, l.exp});
    // Appended last so that it prints below the lines it totals; both totals are read from their
    // own columns, not added up here.
    lines.push_back({"A-4", "Total (Sum of A-1 through A-3)", "ADA_TOT", "EXP_TOT"});
    // Each row advances 360 for a height of 300, leaving a gap of 60. After three lines the total
    // starts at 1407 + 3 x 360 = 2487 and ends at 2787, within the section height of 2886; further
    // rows need a taller section.
    double top = 1407;
    for (const Printed& l : lines) {
        const QString no = QString::fromLatin1(l.no);
        label(QStringLiteral("lblLine") + no, 180, top, 5000, kLineHeight, QString::fromLatin1(l.caption), Align::Left,
              false);
        label(QStringLiteral("lblNo") + no, 5300, top, 500, kLineHeight, no, Align::Center, false);
        label(QStringLiteral("lblDollar") + no, 7756, top, 495, kLineHeight, QStringLiteral("$"), Align::Center, true);
        for (const auto& [column, left, format] :
             {std::tuple{l.ada, kAdaLeft, "#,##0.00;(#,##0.00)"}, std::tuple{l.exp, kExpLeft, "#,##0;(#,##0)"}}) {
            const QString name = QString::fromLatin1(column);
            Control& f = text(d.addField(QStringLiteral("txt") + name, {pt(left), pt(top), pt(kBoxWidth), pt(kLineHeight)},
                                         name, Align::Right),
                              false);
            f.format = QString::fromLatin1(format);
            // The rule runs along the bottom edge of the box, at the box's own width.
            d.addLine(QStringLiteral("rule") + name, pt(left), pt(top + kLineHeight), pt(left + kBoxWidth),
                      pt(top + kLineHeight));
        }
        top += 360;
    }
}

}  // namespace pd
