#pragma once
// What the printed charter attendance forms share: the report frame (Courier
// New, half-inch margins, the empty report header "Section2" and footer
// "Sect65", the page header "Section1" with the form name, county, district,
// fiscal year, period, CDS code and certificate number that the print driver
// fills, and the page footer "Sec45" with the program lines, the version,
// "Page %p of %P" and the date and time), and the few drawing helpers of
// their lines. Positions are given in twips and placed in points.

#include "platform/report/Report.h"

#include <QColor>
#include <QString>

namespace pd::charterreport {

constexpr double pt(double twips) { return twips / 20.0; }

// The colour of the bars and of the cells that do not apply.
inline const QColor kDark(64, 0, 64);

// A label in the layout's font (bold unless told), 240 twips high.
report::Control& label(report::Section& s, const QString& name, double left, double top, double width,
                       report::Align align, const QString& caption = QString(), bool bold = true);
// A value box bound to a column, right-aligned.
report::Control& field(report::Section& s, const QString& name, double left, double top, double width,
                       double height, const QString& column);
// A filled dark block (a bar, or a cell that does not apply).
void block(report::Section& s, const QString& name, double left, double top, double width, double height);
// Sets the look of a control.
report::Control& styled(report::Control& c, bool bold = false, double size = 8.5);

// Builds the frame of a printed charter form with its title.
void buildFrame(report::Report& r, const QString& title);

}  // namespace pd::charterreport
