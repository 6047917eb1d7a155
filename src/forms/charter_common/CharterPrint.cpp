/*
 * Places the parts of the printed charter forms and formats their values. frame sets up the page
 * and three sections per row, a date helper fills the top of the first and returns the next free
 * height, and addLines walks a line table, adds the days of operation and sets the section
 * heights. Positions run downward in one unit and go through pt when a control is made.
 * boundColumns and printedText read the same line table, so names and formats follow what addLines
 * places.
 */
#include "forms/charter_common/CharterPrint.h"

#include "forms/charter_common/DaysOfOperationPage.h"
#include "printing/FormReport.h"
#include "foundation/clsGlobalParam.h"

#include <cstring>

namespace pd::charterprint {

namespace {

using report::Align;
using report::Control;
using report::Section;

constexpr double kExtraLine = 170, kValueHeight = 290, kBlockWidth = 1875;
// Track columns step by 1150 from 4300, so track E starts at 4300 + 4 * 1150 = 8900. Their boxes
// are 50 narrower than the step, which keeps a gap between neighbours.
constexpr double kTrackLeft = 4300, kTrackWidth = 1150;
const QColor kDark(64, 0, 64);
const char* const kSchoolDays = "Number of school days from July 1 through June 30";
const char* const kAdaFormat = "#,##0.00;(#,##0.00)";
const char* const kCountFormat = "#,##0;(#,##0)";

// Serves both as the dark cell of an unused column and, made very flat, as a thick rule across the
// page.
void block(Section& s, const QString& name, double left, double top, double width, double height) {
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

// The first line that names the column decides. A column outside the table is whole only for
// school days and the waiver: ANumberOfSchDayMT matches by containing NumberOfSchDay, while AKADA
// matches neither and keeps two decimals.
bool isWholeColumn(const std::vector<Line>& lines, const QString& column) {
    for (const Line& l : lines)
        for (const char* c : {l.elem, l.high})
            if (c && column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return l.whole;
    return column.contains(QLatin1String("NumberOfSchDay"), Qt::CaseInsensitive) ||
           column.compare(QLatin1String("CHECKSBEAppWa"), Qt::CaseInsensitive) == 0;
}

// y is the caller's running height, passed by reference; on return it marks the end of the
// section, and addLines turns it into the section's height.
void addDays(Section& days, double& y, const DaysLayout& d) {
    // Only the first character is taken, "D" from "D-1", for use in label names.
    const QString letter = QString::fromLatin1(d.singleNo).left(1);
    y += 80;
    days.addLine(QStringLiteral("lnDays"), pt(144), pt(y), pt(10075), pt(y));
    y += 80;
    label(days, QStringLiteral("lblDaysHeading"), 180, y, 9900, Align::Left, QStringLiteral("Days of Operation"));
    y += kStep;
    label(days, QStringLiteral("lblSingleTrack"), 180, y, 3000, Align::Left, QStringLiteral("Single Track"));
    y += kStep;
    label(days, QStringLiteral("lbl") + letter + u'1', 180, y, 3500, Align::Left, QString::fromLatin1(kSchoolDays),
          false)
        .canGrow = true;
    label(days, QStringLiteral("lblNo") + QString::fromLatin1(d.singleNo), 3750, y, 480, Align::Center,
          QString::fromLatin1(d.singleNo), false);
    styled(days.addField(QStringLiteral("txtNumberOfSchDayST"), {pt(kTrackLeft), pt(y), pt(kTrackWidth - 50), pt(240)},
                         QStringLiteral("NumberOfSchDayST"), Align::Right));
    // The 200 beyond the normal step makes room for the caption above, which may grow.
    y += kStep + 200;
    label(days, QStringLiteral("lblMultiTrack"), 180, y, 3000, Align::Left, QStringLiteral("Multi Track"));
    label(days, QStringLiteral("lblSBEAppWa"), 5800, y, 3200, Align::Right, QString::fromLatin1(d.waiverCaption),
          false);
    styled(days.addField(QStringLiteral("txtCHECKSBEAppWa"), {pt(9100), pt(y), pt(900), pt(240)},
                         QStringLiteral("CHECKSBEAppWa"), Align::Right));
    y += kStep;
    // Adds one row with a box for each of tracks A to E and moves y on. The track letter goes in
    // front of the field: t = 2 with KADA binds CKADA in a box named txtCKADA.
    auto trackRow = [&](const QString& no, const QString& caption, const QString& field) {
        label(days, QStringLiteral("lbl") + letter + no, 180, y, 3500, Align::Left, caption, false).canGrow = true;
        label(days, QStringLiteral("lblNo") + no, 3750, y, 480, Align::Center, no, false);
        for (int t = 0; t < 5; ++t) {
            const QString column = QString(QChar(u'A' + t)) + field;
            styled(days.addField(QStringLiteral("txt") + column,
                                 {pt(kTrackLeft + t * kTrackWidth), pt(y), pt(kTrackWidth - 50), pt(240)}, column,
                                 Align::Right));
        }
        y += kStep;
    };
    trackRow(QString::fromLatin1(d.multiNo), QString::fromLatin1(kSchoolDays), QStringLiteral("NumberOfSchDayMT"));
    y += 200;
    label(days, QStringLiteral("lblP2"), 180, y, 3600, Align::Left, QStringLiteral("ADA Reported at P-2"));
    for (int t = 0; t < 5; ++t)
        label(days, QStringLiteral("lblTrack%1").arg(QChar(u'A' + t)), kTrackLeft + t * kTrackWidth, y,
              kTrackWidth - 50, Align::Right, QStringLiteral("TRACK %1").arg(QChar(u'A' + t)));
    y += kStep;
    for (const TrackRow& row : d.rows)
        trackRow(QString::fromLatin1(row.no), QString::fromLatin1(row.caption), QString::fromLatin1(row.field));
}

}  // namespace

// Returns the control it was given, so callers can go on to set canGrow, visible or format on it.
Control& styled(Control& c, bool bold, double size) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

Control& label(Section& s, const QString& name, double left, double top, double width, Align align,
               const QString& caption, bool bold) {
    return styled(s.addLabel(name, {pt(left), pt(top), pt(width), pt(240)}, caption, align), bold);
}

// Sets title, margins and font outright, so a caller's own choices belong after this call. Labels
// given no caption here carry only a name and a place.
void pageFrame(report::Report& r, const QString& title) {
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
    block(ph, QStringLiteral("Shape1"), 144, 640, 9930, 45);
    label(ph, QStringLiteral("lblCountyName"), 144, 720, 6912, Align::Left);
    label(ph, QStringLiteral("lblFiscalYear"), 7200, 720, 2868, Align::Right);
    // The district line holds a school's name after its district's; it runs on
    // below the period, which is printed flush right and short.
    label(ph, QStringLiteral("lblDistrictName"), 144, 960, 9000, Align::Left);
    label(ph, QStringLiteral("lblperiod"), 7200, 960, 2868, Align::Right);
    label(ph, QStringLiteral("Label9"), 144, 1200, 1440, Align::Left, QStringLiteral("CDS CODE"));
    label(ph, QStringLiteral("lblCountyID"), 1584, 1200, 570, Align::Left);
    label(ph, QStringLiteral("lblDistrictID"), 2160, 1200, 870, Align::Left);
    label(ph, QStringLiteral("lblSchoolID"), 3024, 1200, 2400, Align::Left);
    label(ph, QStringLiteral("lblCertKey"), 5904, 1200, 4170, Align::Right);
    block(ph, QStringLiteral("Shape2"), 144, 1440, 9930, 30);

    Section& pf = r.pageFooter();
    pf.name = QStringLiteral("Sec45");
    pf.height = pt(960);
    block(pf, QStringLiteral("Shape3"), 144, 0, 9936, 45);
    label(pf, QStringLiteral("Label3"), 144, 120, 5184, Align::Left, QStringLiteral("Ostrevane"));
    label(pf, QStringLiteral("Label4"), 144, 400, 9000, Align::Left);
    label(pf, QStringLiteral("lblVersion"), 144, 680, 1440, Align::Left);
    label(pf, QStringLiteral("Label1"), 144, 680, 9924, Align::Center, QStringLiteral("Page %p of %P"));
    label(pf, QStringLiteral("Label2"), 6912, 680, 3000, Align::Right, QStringLiteral("%d  %T"));
}

Sections frame(report::Report& r, const QString& title) {
    pageFrame(r, title);
    Sections s{};
    // Grouping on ROW_NO gives a row its own header, detail and footer, printed in that order, so
    // with distinct row numbers the three parts of one row come out together before the next row
    // begins.
    s.parts[0] = &r.addGroup(QStringLiteral("Row"), QStringLiteral("ROW_NO"));
    s.parts[0]->name = QStringLiteral("Section3");
    s.parts[1] = &r.detail();
    s.parts[1]->name = QStringLiteral("Section3b");
    s.parts[2] = r.groupFooter(QStringLiteral("Row"));
    s.parts[2]->name = QStringLiteral("Section3c");
    return s;
}

// Returns the height for the first line: the date row takes kStep + 60 and the headings another
// kStep.
double addDateAndHeadings(Section& s, double top, const QString& dateCaption) {
    // The date stands at the right end of its box: the caption may run on
    // above the start of its rule.
    label(s, QStringLiteral("lblDater"), 180, top, 8600, Align::Left, dateCaption, false);
    styled(s.addField(QStringLiteral("txtDater"), {pt(kHighLeft), pt(top), pt(kCellWidth), pt(240)},
                      QStringLiteral("Dater"), Align::Right));
    s.addLine(QStringLiteral("lnDater"), pt(kHighLeft), pt(top + 260), pt(kHighLeft + kCellWidth), pt(top + 260));
    top += kStep + 60;
    label(s, QStringLiteral("lblElementary"), kElemLeft, top, kCellWidth, Align::Right, QStringLiteral("Elementary"));
    label(s, QStringLiteral("lblHighSchool"), kHighLeft, top, kCellWidth, Align::Right, QStringLiteral("High School"));
    return top + kStep;
}

// Visibility is settled from the period at the moment the layout is built, not when it prints, and
// without global parameters the answer is hidden. Hidden controls are still created and their row
// still takes its step, so the date stands at the same height in either case.
double addCeaseAnswerAndDate(Section& s, double top, const QString& dateCaption) {
    // P-1 and P-2 printouts carry the answer; Annual ones do not.
    const bool shown = hasGlobalParam() && gParam().ReportPeriod != 3;
    label(s, QStringLiteral("Lbl200"), 180, top, 7600, Align::Left,
          QStringLiteral("Did the charter school cease operation during the current fiscal year?"), false)
        .visible = shown;
    styled(s.addField(QStringLiteral("Txt200"), {pt(kHighLeft), pt(top), pt(kCellWidth), pt(240)},
                      QStringLiteral("CEASE"), Align::Right))
        .visible = shown;
    s.addLine(QStringLiteral("Ln200"), pt(kHighLeft), pt(top + 260), pt(10075), pt(top + 260)).visible = shown;
    return addDateAndHeadings(s, top + kStep, dateCaption);
}

void addLines(Sections& sections, double firstTop, const std::vector<Line>& lines, const DaysLayout& days) {
    // One running height per part, so lines of different parts may alternate in the table. The
    // first starts below the date headings, the others at 60.
    double partTop[3] = {firstTop, 60, 60};
    int n = 0;
    for (const Line& l : lines) {
        Section& s = *sections.parts[l.part];
        double& y = partTop[l.part];
        const QString no = QString::fromLatin1(l.no);
        if (no.isEmpty()) {
            y += 60;
            // n counts headings across all parts and does not restart, so their names stay unique:
            // lblHeading1, lblHeading2 and on.
            label(s, QStringLiteral("lblHeading%1").arg(++n), 180, y, 9900, Align::Left, QString::fromLatin1(l.caption))
                .canGrow = true;
            // A heading of the printed width takes about 80 characters a line.
            y += kStep + (std::strlen(l.caption) > 80 ? kExtraLine : 0);
            continue;
        }
        // A caption of the printed width takes about 50 characters a line.
        const int captionLines = static_cast<int>((std::strlen(l.caption) + 49) / 50);
        label(s, QStringLiteral("lblLine") + no, 180, y, 5200, Align::Left, QString::fromLatin1(l.caption), false)
            .canGrow = true;
        label(s, QStringLiteral("lblNo") + no, 5445, y, 505, Align::Center, no, false);
        for (int col = 0; col < 2; ++col) {
            const char* column = col == 0 ? l.elem : l.high;
            const double left = col == 0 ? kElemLeft : kHighLeft;
            const QString side = col == 0 ? QStringLiteral("E") : QStringLiteral("H");
            // A null column gets a block instead of a field. The rule below is drawn in both
            // cases, so the grid stays even.
            if (column)
                styled(s.addField(QStringLiteral("txt") + QString::fromLatin1(column),
                                  {pt(left), pt(y), pt(kCellWidth), pt(kValueHeight)}, QString::fromLatin1(column),
                                  Align::Right));
            else
                block(s, QStringLiteral("blk") + no + side, left + 10, y, kBlockWidth, kValueHeight);
            s.addLine(QStringLiteral("rule") + no + side, pt(left), pt(y + kValueHeight), pt(left + kCellWidth),
                      pt(y + kValueHeight));
        }
        // captionLines is rounded up: 50 characters give 99 / 50 = 1 and no addition, while 93
        // give 142 / 50 = 2 and one extra 170.
        y += kStep + (captionLines - 1) * kExtraLine;
    }
    // Must come before the heights are set, as it advances partTop[2].
    addDays(*sections.parts[2], partTop[2], days);
    for (int i = 0; i < 3; ++i) sections.parts[i]->height = pt(partTop[i]);
}

// Within a line the elementary column comes before the high school one, and null columns are left
// out because they have no box. Track columns go field by field, five letters to each.
QStringList boundColumns(const std::vector<Line>& lines) {
    QStringList out;
    for (const Line& l : lines)
        for (const char* c : {l.elem, l.high})
            if (c) out << QString::fromLatin1(c);
    out << QStringLiteral("NumberOfSchDayST") << QStringLiteral("CHECKSBEAppWa");
    for (const QString& f : DaysOfOperationPage::trackFields())
        for (const char* t : {"A", "B", "C", "D", "E"}) out << QString::fromLatin1(t) + f;
    return out;
}

QString printedText(const std::vector<Line>& lines, const QString& column, const Variant& value) {
    // Null and empty print as blank rather than as zero; a real 0 goes on to the format.
    if (value.isNull() || value.isEmpty()) return QString();
    return FormReport::printedNumber(value,
                                     QString::fromLatin1(isWholeColumn(lines, column) ? kCountFormat : kAdaFormat));
}

}  // namespace pd::charterprint
