/*
 * Builds the header and footer that the worksheets share, from fixed positions given in twips. The
 * section and label names set here are what later code looks the labels up by, so renaming one
 * breaks the code that fills it. Labels without a caption stay empty until then.
 */
#include "printing/WorksheetPageFrame.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// A point is 20 twips, so 1440 twips become 72 points, one inch.
constexpr double pt(double twips) { return twips / 20.0; }

const QColor kDark(64, 0, 64);

void block(Section& s, const QString& name, double left, double top, double width, double height) {
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

// Returns the new control so that a caller can override the defaults, as the title does with size
// 10.5 in place of 9.
Control& label(Section& s, const char* name, double left, double top, double width, Align align,
               const QString& caption = QString()) {
    Control& c = s.addLabel(QString::fromLatin1(name), {pt(left), pt(top), pt(width), pt(240)}, caption, align);
    c.bold = true;
    c.fontSize = 9;
    return c;
}

}  // namespace

void addWorksheetPageHeader(report::Report& r, const QString& designedTitle) {
    Section& ph = r.pageHeader();
    ph.name = QStringLiteral("Section1");
    // The height ends exactly with Shape2 (1440 + 45 = 1485 twips), so anything placed lower needs
    // a taller header.
    ph.height = pt(1485);
    label(ph, "lblformname", 144, 144, 9936, Align::Center, designedTitle).fontSize = 10.5;
    block(ph, QStringLiteral("Shape1"), 144, 432, 9930, 45);
    label(ph, "lblCountyName", 144, 576, 6912, Align::Left);
    label(ph, "lblFiscalYear", 7200, 576, 2868, Align::Right);
    // The district line names a charter school too: it runs up to the period,
    // which stands at the right end of its box.
    label(ph, "lblDistrictName", 144, 864, 9000, Align::Left);
    label(ph, "lblperiod", 7200, 864, 2868, Align::Right);
    label(ph, "Label9", 144, 1152, 1440, Align::Left, QStringLiteral("CDS CODE"));
    label(ph, "lblCountyID", 1584, 1152, 570, Align::Left);
    label(ph, "lblDistrictID", 2160, 1152, 870, Align::Left);
    label(ph, "lblSchoolID", 3024, 1152, 1440, Align::Left);
    label(ph, "lblcertkey", 5904, 1152, 4170, Align::Right);
    block(ph, QStringLiteral("Shape2"), 144, 1440, 9930, 45);
}

void addWorksheetPageFooter(report::Report& r) {
    Section& pf = r.pageFooter();
    pf.name = QStringLiteral("Sec45");
    pf.height = pt(1017);
    block(pf, QStringLiteral("Shape3"), 144, 0, 9936, 45);
    label(pf, "Label3", 144, 144, 5184, Align::Left, QStringLiteral("Ostrevane"));
    label(pf, "Label4", 144, 432, 5184, Align::Left, QStringLiteral("Quorvane Software"));
    label(pf, "lblVersion", 144, 720, 1440, Align::Left);
    // Label1 spans the whole width on the row it shares with the version and the date; centring
    // keeps its text between them.
    label(pf, "Label1", 144, 720, 9924, Align::Center, QStringLiteral("Page %p of %P"));
    label(pf, "Label2", 6912, 720, 3000, Align::Right, QStringLiteral("%d  %T"));
}

}  // namespace pd
