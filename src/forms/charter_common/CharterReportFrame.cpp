/*
 * Lays out the frame that the charter forms print in, and offers the small helpers that place
 * labels, bound fields and dark blocks. Callers give positions in twips; each helper converts them
 * to points, 20 twips to the point, and label and field finish through styled. Labels made without
 * a caption start out blank, to be filled by name.
 */
#include "forms/charter_common/CharterReportFrame.h"

namespace pd::charterreport {

using report::Align;
using report::Control;
using report::Section;

// Returns the control it was given, so a call can wrap label and override the look that label has
// just set, as the title does.
Control& styled(Control& c, bool bold, double size) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

Control& label(Section& s, const QString& name, double left, double top, double width, Align align,
               const QString& caption, bool bold) {
    return styled(s.addLabel(name, {pt(left), pt(top), pt(width), pt(240)}, caption, align), bold);
}

Control& field(Section& s, const QString& name, double left, double top, double width, double height,
               const QString& column) {
    return styled(s.addField(name, {pt(left), pt(top), pt(width), pt(height)}, column, Align::Right));
}

void block(Section& s, const QString& name, double left, double top, double width, double height) {
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

void buildFrame(report::Report& r, const QString& title) {
    r.title = title;
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(36, 36, 36, 36);
    r.fontFamily = QStringLiteral("Courier New");
    r.reportHeader().name = QStringLiteral("Section2");
    r.reportHeader().height = 0;
    r.reportFooter().name = QStringLiteral("Sect65");
    r.reportFooter().height = 0;

    Section& ph = r.pageHeader();
    ph.name = QStringLiteral("Section1");
    ph.height = pt(1500);
    // The title and, for a charter school, its funding line below it.
    styled(label(ph, QStringLiteral("lblformname"), 144, 40, 9936, Align::Center), true, 10.5).canGrow = true;
    // The title box ends at 40 + 240 = 280 twips, so it can grow by 360 twips, or 18 points,
    // before it reaches this bar.
    block(ph, QStringLiteral("Shape1"), 144, 640, 9930, 45);
    // The three rows start 240 twips apart, exactly a label's height, and the last ends at 1440,
    // where Shape2 begins. A change of label height means moving them all.
    label(ph, QStringLiteral("lblCountyName"), 144, 720, 6912, Align::Left);
    label(ph, QStringLiteral("lblFiscalYear"), 7200, 720, 2868, Align::Right);
    label(ph, QStringLiteral("lblDistrictName"), 144, 960, 6912, Align::Left);
    label(ph, QStringLiteral("lblperiod"), 7200, 960, 2868, Align::Right);
    label(ph, QStringLiteral("Label9"), 144, 1200, 1440, Align::Left, QStringLiteral("CDS CODE"));
    label(ph, QStringLiteral("lblCountyID"), 1584, 1200, 570, Align::Left);
    label(ph, QStringLiteral("lblDistrictID"), 2160, 1200, 870, Align::Left);
    label(ph, QStringLiteral("lblSchoolID"), 3024, 1200, 2400, Align::Left);
    label(ph, QStringLiteral("lblCertKey"), 5904, 1200, 4170, Align::Right);
    block(ph, QStringLiteral("Shape2"), 144, 1440, 9930, 30);

    Section& pf = r.pageFooter();
    pf.name = QStringLiteral("Sec45");
    // The lowest row ends at 680 + 240 = 920 twips, inside the band's 960.
    pf.height = pt(960);
    block(pf, QStringLiteral("Shape3"), 144, 0, 9936, 45);
    label(pf, QStringLiteral("Label3"), 144, 120, 5184, Align::Left, QStringLiteral("Ostrevane"));
    label(pf, QStringLiteral("Label4"), 144, 400, 9000, Align::Left);
    label(pf, QStringLiteral("lblVersion"), 144, 680, 1440, Align::Left);
    // Spans the whole line so the page number is centred on the form. It shares the row with
    // lblVersion and Label2, whose texts keep to the left and right ends.
    label(pf, QStringLiteral("Label1"), 144, 680, 9924, Align::Center, QStringLiteral("Page %p of %P"));
    label(pf, QStringLiteral("Label2"), 6912, 680, 3000, Align::Right, QStringLiteral("%d  %T"));
}

}  // namespace pd::charterreport
