/*
 * Lays out the two printed tax forms in code, with positions written in twips and turned into
 * points. The detail of both comes from buildBlock, which walks an entry page's declaration, so
 * the printed lines follow that page's own list. The rptTax form adds the tax type above that
 * block and a report footer of six lines whose value labels start empty. Both layouts are
 * registered by name during static initialisation, and a report is built when its factory is
 * called.
 */
#include "forms/taxes/rptTaxForms.h"

#include "forms/county_office_attendance/rptAttCoe.h"
#include "forms/taxes/TaxForms.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportTotals.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// A point is 20 twips, so the row height of 240 comes out as 12 points. Callers pass twips
// throughout; converting a value twice would shrink it twentyfold.
constexpr double pt(double twips) { return twips / 20.0; }
const QColor kDark(64, 0, 64);
constexpr double kHeight = 240, kStep = 280;
constexpr double kValueLeft = 7700, kValueWidth = 1900;

Control& text(Control& c, bool bold) {
    c.bold = bold;
    c.fontSize = 8;
    return c;
}

Control& label(Section& s, const QString& name, double left, double top, double width, const QString& caption,
               Align align = Align::Left, bool bold = true) {
    return text(s.addLabel(name, {pt(left), pt(top), pt(width), pt(kHeight)}, caption, align), bold);
}

// Names the control "txt" plus the column it is bound to, so a column can be placed once per
// section without a name clash.
Control& field(Section& s, const QString& column, double left, double top, double width, Align align,
               const QString& format = QString()) {
    Control& c = text(s.addField(QStringLiteral("txt") + column, {pt(left), pt(top), pt(width), pt(kHeight)}, column,
                                 align),
                      true);
    c.format = format;
    return c;
}

// The residence heading and the lines of a page declaration, from top; the
// detail's height follows.
void buildBlock(report::Report& r, const EntryPageDecl& page, double top) {
    // The heading takes 300 and 360 twips, so a block started at 360 has its first line at 1020.
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    label(d, QStringLiteral("lblResCounty"), 180, top, 2600, QStringLiteral("County of Residence"));
    field(d, QStringLiteral("RES_COUNTY_ID"), 2900, top, 600, Align::Left, QStringLiteral("00"));
    field(d, QStringLiteral("ResCountyName"), 3600, top, 6400, Align::Left);
    top += 300;
    label(d, QStringLiteral("lblResDistrict"), 180, top, 2600, QStringLiteral("District of Residence"));
    field(d, QStringLiteral("RES_SCHOOL_DISTRICT_ID"), 2900, top, 700, Align::Left, QStringLiteral("0"));
    field(d, QStringLiteral("ResSchoolDistName"), 3600, top, 6400, Align::Left);
    top += 360;
    for (const EntryLineDecl& l : page.lines) {
        // A line must have at least one box, since front() of an empty list is undefined; any
        // further boxes are not printed.
        const QString column = l.boxes.front().column;
        const QString caption = l.caption.simplified();
        Control& c = label(d, QStringLiteral("lbl") + column, 180, top, 6200, caption, Align::Left,
                           column == QLatin1String("Total"));
        // Counted after simplified() has collapsed runs of blanks: 60 characters still take one
        // row, 61 take two.
        const bool twoLines = caption.size() > 60;
        if (twoLines) {
            c.rect.setHeight(pt(2 * kHeight));
            c.canGrow = true;
        }
        label(d, QStringLiteral("lblNo") + column, 6500, top, 600, l.lineNo, Align::Center);
        label(d, QStringLiteral("lblDollar") + column, 7200, top, 300, QStringLiteral("$"), Align::Center);
        field(d, column, kValueLeft, top, kValueWidth, Align::Right, QStringLiteral("#,##0"));
        // The rule sits under the first row even when the caption takes two, because the amount is
        // printed level with the caption's top.
        d.addLine(QStringLiteral("rule") + column, pt(kValueLeft), pt(top + kHeight), pt(kValueLeft + kValueWidth),
                  pt(top + kHeight));
        // A two-row caption advances 520 twips instead of 280, which keeps the same 40 twip gap
        // below it.
        top += twoLines ? kStep + kHeight : kStep;
    }
    d.addBox(QStringLiteral("Bar1"), {pt(144), pt(top + 90), pt(9930), pt(30)}, kDark);
    d.height = pt(top + 180);
}

// Nothing reads the flag; it exists so that its initialiser runs the two registrations.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptTax"), [] { return std::make_unique<rptTax>(); });
    registerReportLayout(QStringLiteral("rptTaxMisc"), [] { return std::make_unique<rptTaxMisc>(); });
    return true;
}();

}  // namespace

// The rows handed in are not used; the summary works on the report itself.
void rptTax::computeFigures(db::Recordset&) { fillEraSummary(*this); }

rptTax::rptTax() {
    Name = QStringLiteral("rptTax");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("Property Tax Apportionment"));
    Section& d = r.detail();
    label(d, QStringLiteral("lblTaxType"), 180, 60, 2600, QStringLiteral("Tax Type"));
    field(d, QStringLiteral("TaxType"), 2900, 60, 3000, Align::Left);
    buildBlock(r, ctlTax_1::declaration(), 360);

    Section& f = r.reportFooter();
    f.name = QStringLiteral("Sect65");
    label(f, QStringLiteral("lblEraf"), 180, 120, 9000,
          QStringLiteral("Report for the Educational Revenue Augumentation Fund (ERAF)"));
    const char* lines[] = {"Total Districts ERAF Distribution Reported on Line A-9",
                           "Total County Office ERAF Distribution Reported on Line A-9",
                           "Total College Districts ERAF Reported on Line A-12",
                           "Sub Total (Sum A-1 through A-3)",
                           "Estimated Excess ERAF Reported on Line A-13",
                           "Total ERAF (Sum A-4 through A-5)"};
    // Six steps of 280 from 480 end at 2160, which gives a footer height of 2280 twips, or 114
    // points. A seventh line needs the array and the loop bound changed together.
    double top = 480;
    for (int i = 0; i < 6; ++i) {
        label(f, QStringLiteral("lblEraf%1").arg(i + 1), 180, top, 6200, QString::fromLatin1(lines[i]), Align::Left,
              false);
        label(f, QStringLiteral("lblErafNo%1").arg(i + 1), 6500, top, 600, QStringLiteral("A-%1").arg(i + 1),
              Align::Center);
        // The names A1 to A6 are how the values are found later, so they must stay in step with
        // the printed numbers A-1 to A-6.
        label(f, QStringLiteral("A%1").arg(i + 1), kValueLeft, top, kValueWidth, QString(), Align::Right);
        top += kStep;
    }
    f.height = pt(top + 120);
}

rptTaxMisc::rptTaxMisc() {
    Name = QStringLiteral("rptTaxMisc");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("Royalties, Bonuses and Payments in Lieu of Taxes"));
    buildBlock(r, ctlTaxMisc_1::declaration(), 120);
}

}  // namespace pd
