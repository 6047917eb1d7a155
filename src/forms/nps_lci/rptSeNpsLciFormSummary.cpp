/*
 * Lays out a landscape report in its constructor: column headings in the page header, one block of
 * bound fields per row, and a footer that sums the number columns. Positions are written in twips
 * and converted to points as the controls are added. A static initializer registers a factory
 * under the report's name, so a caller can create the layout by that name alone.
 */
#include "forms/nps_lci/rptSeNpsLciFormSummary.h"

#include "forms/county_office_attendance/rptAttCoe.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// A point is 20 twips, so the page header height of 3105 becomes 155.25 points.
constexpr double pt(double twips) { return twips / 20.0; }

// Returns the control it was given, so a label or field can be added, styled and changed further
// in one expression.
Control& font(Control& c, bool bold) {
    c.bold = bold;
    c.fontSize = 8;
    return c;
}

// Runs during static initialization, for its side effect. Nothing reads the constant, hence
// maybe_unused. The text must match Name in the constructor.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptSeNpsLciFormSummary"),
                         [] { return std::make_unique<rptSeNpsLciFormSummary>(); });
    return true;
}();

}  // namespace

rptSeNpsLciFormSummary::rptSeNpsLciFormSummary() {
    Name = QStringLiteral("rptSeNpsLciFormSummary");
    // The rows of the NPS/LCI form: its money boxes print cents.
    fieldsTable = QStringLiteral("SENPSLCI");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("Summary NPS/LCI Data Entry Report"));
    // The rules run to 14300 twips, nearly 10 inches, which is wider than an upright letter page.
    r.orientation = QPageLayout::Landscape;

    Section& ph = r.pageHeader();
    // The height has to hold the lowest item, the citation, which ends at 2800 + 300 = 3100 twips.
    ph.height = pt(3105);
    const std::pair<double, const char*> headings[] = {
        {144, "NPS/NPA  Certification code & name"}, {2880, "Name & address of LCI/FFH where pupils reside"},
        {6768, "License # of LCI/FFH"},               {8352, "ADA"},
        {9648, "NPS tuition costs"},                  {10944, "# of pupils receiving related services"},
        {12816, "Related services costs"}};
    int n = 0;
    for (const auto& [left, caption] : headings) {
        Control& h = font(ph.addLabel(QStringLiteral("lblHeading%1").arg(++n), {pt(left), pt(1728), pt(1700), pt(900)},
                                      QString::fromLatin1(caption), Align::Left),
                          true);
        h.canGrow = true;
    }
    ph.addLine(QStringLiteral("Line2"), pt(144), pt(1584), pt(14300), pt(1584));
    ph.addLine(QStringLiteral("Line3"), pt(144), pt(2700), pt(14300), pt(2700));
    font(ph.addLabel(QStringLiteral("lblCitation"), {pt(180), pt(2800), pt(6872), pt(300)},
                     QStringLiteral("[E.C. 56155-56163; 56836.16; 56836.20]"), Align::Left),
         true);

    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(945);
    // Puts a field at the common top of 144 twips, bound to the given column. Without a format
    // argument the control keeps its own default.
    auto field = [&](const char* name, const char* column, double left, double width, double height, Align align,
                     const char* format = nullptr) -> Control& {
        Control& f = font(d.addField(QString::fromLatin1(name), {pt(left), pt(144), pt(width), pt(height)},
                                     QString::fromLatin1(column), align),
                          false);
        if (format) f.format = QString::fromLatin1(format);
        return f;
    };
    field("txtName", "Name", 144, 2592, 729, Align::Left).canGrow = true;
    field("txtLCIName", "LCIName", 2880, 3888, 600, Align::Left).canGrow = true;
    field("txtLCILicense", "LCILicenseNumber", 6768, 1041, 300, Align::Left);
    Control& type = field("txtNpsLciTypeID", "NpsNpaTypeID", 7200, 1905, 300, Align::Left);
    // Moves the type below the license number, which ends at 144 + 300 = 444 twips. The type then
    // spans 576 to 876, still within the section's 945.
    type.rect.moveTop(pt(576));
    // The part after the semicolon is for negatives: 1234.5 prints as 1,234.50 and -12.5 as
    // (12.50).
    field("txtADA", "ADA", 7920, 1473, 300, Align::Right, "#,##0.00;(#,##0.00)");
    font(d.addLabel(QStringLiteral("lblDollar1"), {pt(9648), pt(144), pt(240), pt(300)}, QStringLiteral("$")), false);
    field("txtTuitionCosts", "TuitionCosts", 9936, 1400, 300, Align::Right, "#,##0.00;(#,##0.00)");
    field("txtPupilCount", "PupilCount", 11520, 1041, 300, Align::Right, "#,##0");
    font(d.addLabel(QStringLiteral("lblDollar2"), {pt(12960), pt(144), pt(240), pt(300)}, QStringLiteral("$")), false);
    field("txtRelatedCosts", "RelatedCosts", 13104, 1200, 300, Align::Right, "#,##0");

    Section& rf = r.reportFooter();
    rf.height = pt(600);
    font(rf.addLabel(QStringLiteral("lblTotals"), {pt(288), pt(144), pt(1500), pt(300)}, QStringLiteral("TOTALS")), true);
    // Control name, summed column, left edge in twips and format. The formats repeat those of the
    // detail fields, so a total reads like the column above it; change them together.
    const std::tuple<const char*, const char*, double, const char*> sums[] = {
        {"Function2", "ADA", 7776, "#,##0.00;(#,##0.00)"},
        {"Function4", "TuitionCosts", 9936, "#,##0.00;(#,##0.00)"},
        {"Function3", "PupilCount", 11376, "#,##0"},
        {"Function1", "RelatedCosts", 13104, "#,##0"}};
    for (const auto& [name, column, left, format] : sums) {
        Control& f = font(rf.addField(QString::fromLatin1(name), {pt(left), pt(144), pt(1500), pt(300)},
                                      QString::fromLatin1(column), Align::Right),
                          true);
        // Makes the field print the sum of its column over the report's rows instead of a single
        // row's value.
        f.aggregate = Control::Aggregate::Sum;
        f.format = QString::fromLatin1(format);
    }
}

}  // namespace pd
