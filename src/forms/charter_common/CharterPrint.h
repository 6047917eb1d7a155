#pragma once
// What the printed charter attendance forms share: the page header (title
// with room for the charter school's funding line that the print driver adds,
// county, district, CDS code, fiscal year, period, certificate number) and
// footer whose labels the driver fills, the lines of the form in an
// Elementary and a High School column over three sections (a column a line
// does not use is a dark block), the days of operation with the single-track
// days and the five tracks side by side, and the printed text of a value.
//
// A form's layout: "Section2" report header (empty), "Section1" page header,
// "Section3" the first part of the lines (each row starts a page, after what
// the form puts above them), "Section3b" the second part, "Section3c" the
// third part and the days, "Sec45" page footer, "Sect65" report footer
// (empty). Bound boxes are named "txt" plus their column.

#include "platform/report/Report.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pd::charterprint {

constexpr double pt(double twips) { return twips / 20.0; }

constexpr double kStep = 315, kElemLeft = 6170, kHighLeft = 8180, kCellWidth = 1895;

struct Line {
    int part;             // 0, 1 or 2: Section3, Section3b, Section3c
    const char* no;       // "" for a heading
    const char* caption;
    const char* elem;     // nullptr: a dark block
    const char* high;
    bool whole;           // whole numbers (enrollment, hours)
};

struct TrackRow {
    const char* no;
    const char* caption;
    const char* field;
};

// The days' texts of a form: the line numbers of the single-track and the
// track days, the ADA rows, and the waiver's caption.
struct DaysLayout {
    const char* singleNo;
    const char* multiNo;
    std::vector<TrackRow> rows;
    const char* waiverCaption;
};

report::Control& styled(report::Control& c, bool bold = false, double size = 8.5);
report::Control& label(report::Section& s, const QString& name, double left, double top, double width,
                       report::Align align, const QString& caption = QString(), bool bold = true);

// The report's settings, page header and footer; the three line sections,
// in order, for the lines and the days.
struct Sections {
    report::Section* parts[3];
};
Sections frame(report::Report& r, const QString& title);
// The settings, page header and footer alone (a layout with a plain detail).
void pageFrame(report::Report& r, const QString& title);

// The date instruction commenced (bound to Dater) at top, then the column
// headings "Elementary" and "High School"; answers the top of the first line.
double addDateAndHeadings(report::Section& s, double top, const QString& dateCaption);

// The ceased-operation answer (bound to CEASE; "Lbl200", "Txt200", "Ln200",
// shown outside the Annual period of the session's context) at top, then the
// date and the column headings as addDateAndHeadings; answers the top of the
// first line.
double addCeaseAnswerAndDate(report::Section& s, double top, const QString& dateCaption);

// Lays the lines out, each part from its top on (parts 1 and 2 from 60 twips),
// and the days in part 2 after its lines; sets the sections' heights.
void addLines(Sections& s, double firstTop, const std::vector<Line>& lines, const DaysLayout& days);

// The bound columns of the lines, then the days' columns: the single-track
// days, the waiver and the 55 track columns.
QStringList boundColumns(const std::vector<Line>& lines);
// A value as printed: ADA as "#,##0.00;(#,##0.00)", whole columns, days and
// the waiver as "#,##0;(#,##0)", Null or Empty as nothing.
QString printedText(const std::vector<Line>& lines, const QString& column, const Variant& value);

}  // namespace pd::charterprint
