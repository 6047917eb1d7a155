/*
 * Lays out the printed charter school reports: the basic aid list, its blank version, and the meal
 * and English-learner counts. buildPage() draws the page header and footer they share, with the
 * differing positions passed in, and each constructor then adds its own detail and sets the
 * section heights left open. The small helpers take twips and convert them with pt(). The catalog
 * gets one maker per report name at program start, and the blank version is the same class built
 * with a flag.
 */
#include "forms/charter_basic_aid/rptCharterBasicAid.h"

#include "printing/ReportCaptions.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

constexpr double pt(double twips) { return twips / 20.0; }

const QColor kDark(64, 0, 64);
const QString kAdaFormat = QStringLiteral("#,##0.00;(#,##0.00)");

// Sets only weight and size. The typeface comes from the report's fontFamily, which buildPage()
// sets.
Control& courier(Control& c, bool bold = true, double size = 9) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

// Bold unless told otherwise; the basic aid headings rely on that, while the captions of the
// counts report pass false.
Control& label(Section& s, const QString& name, double left, double top, double width, const QString& caption,
               Align align = Align::Left, double height = 240, bool bold = true) {
    return courier(s.addLabel(name, {pt(left), pt(top), pt(width), pt(height)}, caption, align), bold);
}

// The control's name is "txt" plus the column it is bound to, so a column can be placed through
// here once per report. The totals need a name of their own and are added directly.
Control& field(Section& s, const QString& column, double left, double top, double width, Align align,
               const QString& format, bool bold, double height = 240) {
    Control& c = courier(s.addField(QStringLiteral("txt") + column, {pt(left), pt(top), pt(width), pt(height)},
                                    column, align),
                         bold);
    c.format = format;
    return c;
}

// The default height of 45 twips is a rule of 2.25 points.
void bar(Section& s, const QString& name, double left, double top, double width, double height = 45) {
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

// Where the page header's slots stand: the county and district lines, the
// fiscal year and period on their right, and the CDS code line with the
// certificate number.
struct HeaderPlaces {
    double nameWidth;        // lblCountyName
    // Also places the period, which stands under the fiscal year.
    double yearLeft, yearWidth;
    double certLeft, certWidth;
    // Must reach below whatever the report adds under the shared header, as the basic aid column
    // headings show.
    double height;
};

// The portrait page both forms share: report width 10140 twips, half-inch
// margins, the header slots and the page footer.
void buildPage(report::Report& r, const QString& title, const HeaderPlaces& p, double footerHeight,
               double footerBarWidth, double titleWidth, double dateLeft, double dateWidth) {
    r.title = title;
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(36, 36, 36, 36);
    r.fontFamily = QStringLiteral("Courier New");
    r.reportHeader().name = QStringLiteral("Section2");
    r.reportHeader().height = 0;
    // The heights of the report footer and the detail are not set here; each constructor has to do
    // it.
    r.reportFooter().name = QStringLiteral("Sect65");
    r.detail().name = QStringLiteral("Section3");

    Section& ph = r.pageHeader();
    ph.name = QStringLiteral("Section1");
    ph.height = pt(p.height);
    Control& t = label(ph, QStringLiteral("lblformname"), 144, 144, 9936, QStringLiteral("lblformname"), Align::Center);
    // label() has already set 9 points, so the larger size must come after it.
    t.fontSize = 10.5;
    bar(ph, QStringLiteral("Shape3"), 144, 432, 9930);
    label(ph, QStringLiteral("lblCountyName"), 144, 576, p.nameWidth, QString());
    label(ph, QStringLiteral("lblFiscalYear"), p.yearLeft, 576, p.yearWidth, QStringLiteral("lblFiscalYear"),
          Align::Right);
    // The district line holds a school's name after its district's; it runs on
    // below the period, which is printed flush right and short.
    label(ph, QStringLiteral("lblDistrictName"), 144, 864, 9000, QString());
    label(ph, QStringLiteral("lblperiod"), p.yearLeft, 864, p.yearWidth, QStringLiteral("lblperiod"), Align::Right);
    label(ph, QStringLiteral("Label9"), 144, 1152, 1440, QStringLiteral("CDS CODE"));
    label(ph, QStringLiteral("lblCountyID"), 1584, 1152, 570, QString());
    label(ph, QStringLiteral("lblDistrictID"), 2160, 1152, 870, QString());
    label(ph, QStringLiteral("lblSchoolID"), 3024, 1152, 1440, QString());
    label(ph, QStringLiteral("lblcertkey"), p.certLeft, 1152, p.certWidth, QString(), Align::Right);
    bar(ph, QStringLiteral("Shape1"), 144, 1440, 9930);

    Section& pf = r.pageFooter();
    pf.name = QStringLiteral("Sec45");
    pf.height = pt(footerHeight);
    bar(pf, QStringLiteral("Shape2"), 144, 144, footerBarWidth);
    label(pf, QStringLiteral("Label3"), 144, 288, titleWidth, QStringLiteral("Ostrevane"));
    label(pf, QStringLiteral("Label4"), 144, 576, titleWidth, QString());
    // Page count, version and date share the row at 864 in overlapping boxes, kept apart by their
    // centre, left and right alignment.
    label(pf, QStringLiteral("Label1"), 144, 864, 9936, QStringLiteral("Page %p of %P"), Align::Center);
    label(pf, QStringLiteral("lblVersion"), 144, 864, 1440, QString());
    label(pf, QStringLiteral("Label2"), dateLeft, 864, dateWidth, QStringLiteral("%d  %T"), Align::Right);
}

// The report catalog and the blank-form run make the layouts by name.
[[maybe_unused]] const bool kRegistered = [] {
    // Both basic aid names lead to the same class; the flag decides which layout comes out.
    registerReportLayout(QStringLiteral("rptCS_BA"), [] { return std::make_unique<rptCS_BA>(false); });
    registerReportLayout(QStringLiteral("rptCS_BA_Blank"), [] { return std::make_unique<rptCS_BA>(true); });
    registerReportLayout(QStringLiteral("rptEDS_CS"), [] { return std::make_unique<rptEDS_CS>(); });
    return true;
}();

}  // namespace

rptCS_BA::rptCS_BA(bool blank) {
    Name = blank ? QStringLiteral("rptCS_BA_Blank") : QStringLiteral("rptCS_BA");
    report::Report& r = m_layout;
    // The braces fill HeaderPlaces by position: name width 5760, year at 6480 with width 3588,
    // certificate at 5904 with width 4170, height 2637. That height is the lower edge of the last
    // bar below, 2592 + 45.
    buildPage(r, QStringLiteral("Charter School Basic Aid"), {5760, 6480, 3588, 5904, 4170, 2637}, 1104, 9930, 5184,
              6912, 3000);

    // The column headings under the header.
    Section& ph = r.pageHeader();
    label(ph, QStringLiteral("lblResCounty"), 144, 1584, 2160, QStringLiteral("County of Residence"), Align::Left, 576);
    label(ph, QStringLiteral("lblResDistrict"), 3312, 1584, 2304, QStringLiteral("District of Residence"), Align::Left,
          570);
    label(ph, QStringLiteral("lblTotalAda"), 6624, 1584, 1581, QStringLiteral("Total ADA"), Align::Center, 300);
    // The longest heading sets the depth of the block: 1584 + 1008 = 2592, where the closing bar
    // begins.
    label(ph, QStringLiteral("lblClassAda"), 8352, 1584, 1590, QStringLiteral("Classroom based ADA included in Total ADA"),
          Align::Center, 1008)
        .canGrow = true;
    bar(ph, QStringLiteral("Shape4"), 144, 2592, 9930);

    // One line per district of residence.
    Section& d = r.detail();
    d.height = pt(300);
    // The blank form leaves out the residence boxes and keeps the two ADA boxes.
    if (!blank) {
        field(d, QStringLiteral("RES_COUNTY_ID"), 144, 0, 420, Align::Right, QStringLiteral("00"), true);
        field(d, QStringLiteral("RES_COUNTY_NAME"), 720, 0, 1584, Align::Left, QString(), true);
        field(d, QStringLiteral("RES_SCHOOL_DISTRICT_ID"), 2448, 0, 1008, Align::Right, QStringLiteral("0;(0)"), true);
        // A long district name wraps onto a second line.
        field(d, QStringLiteral("RES_SCHOOL_DISTRICT_NAME"), 3600, 0, 3018, Align::Left, QString(), true).canGrow =
            true;
    }
    field(d, QStringLiteral("ADA_TOT"), 6768, 0, 1170, Align::Right, kAdaFormat, false);
    field(d, QStringLiteral("classADA"), 8640, 0, 1152, Align::Right, kAdaFormat, false);

    // The totals over every row.
    Section& rf = r.reportFooter();
    // A blank form has no totals. Returning here also skips the bar and the sums below, so
    // anything both versions need must be added before this point.
    if (blank) {
        rf.height = 0;
        return;
    }
    rf.height = pt(459);
    bar(rf, QStringLiteral("Shape5"), 144, 0, 9930);
    // Left edge and width repeat those of the detail boxes, so each total stands under its column.
    // Moving a detail box means changing the numbers here as well.
    for (const auto& [column, left, width] :
         {std::tuple{"ADA_TOT", 6768.0, 1170.0}, std::tuple{"classADA", 8640.0, 1152.0}}) {
        // Bound to the same column as the detail box but named TotalADA_TOT, for example; the Sum
        // aggregate turns it into a total.
        Control& total = courier(rf.addField(QStringLiteral("Total") + QLatin1String(column),
                                             {pt(left), pt(144), pt(width), pt(240)}, QLatin1String(column),
                                             Align::Right));
        total.format = QStringLiteral("#,##0.00");
        total.aggregate = Control::Aggregate::Sum;
    }
}

rptEDS_CS::rptEDS_CS() {
    Name = QStringLiteral("rptEDS_CS");
    report::Report& r = m_layout;
    buildPage(r, QStringLiteral("Charter School Meals and English Learners"), {7200, 6624, 3444, 5904, 4170, 1545},
              1245, 9936, 6192, 5760, 4020);
    makeRoomForTitleLine(r);
    // buildPage() gave both title labels a width of 6192; this narrows the second one to 5904, and
    // the next line takes the page count from 9936 to 9648. setWidth() keeps the left edge and
    // moves the right one. The lookup result is used without a test, so the names must match those
    // in buildPage().
    r.pageFooter().control(QStringLiteral("Label4"))->rect.setWidth(pt(5904));
    r.pageFooter().control(QStringLiteral("Label1"))->rect.setWidth(pt(9648));

    Section& d = r.detail();
    // Room for both lines: the second starts at 1071 and its caption is 1050 high, ending at 2121.
    d.height = pt(2460);
    struct Line {
        const char* no;
        const char* caption;
        const char* column;
        double top, height;
        // Numbers the caption, line number and empty label as Item3 to Item5 and the rule as Line7
        // for A-1; A-2 gives Item8 to Item10 and Line12. The value box is named by its column
        // instead.
        int first;   // number of the line's first control (Item3, Item8)
    };
    const Line lines[] = {
        {"A-1", "Pupils who are eligible for free and reduced price meals pursuant to federal eligibility criteria",
         "PUPIL_FREE_MEAL", 111, 900, 3},
        {"A-2",
         "English Language Learners. Children who do not speak English or whose natural language is not English and "
         "who are not able to perform ordinary classroom work in English",
         "ENGLISH_LEARNERS", 1071, 1050, 8},
    };
    for (const Line& l : lines) {
        auto item = [&](int offset) { return QStringLiteral("Item%1").arg(l.first + offset); };
        // The caption may grow past its given height if the text needs more lines.
        label(d, item(0), 180, l.top, 5000, QLatin1String(l.caption), Align::Left, l.height, false).canGrow = true;
        label(d, item(1), 5300, l.top, 500, QLatin1String(l.no), Align::Center, l.height, false);
        label(d, item(2), 5740, l.top, 500, QString(), Align::Center, l.height, false);
        field(d, QLatin1String(l.column), 6160, l.top, 1900, Align::Right, QString(), false, 300);
        // Underlines the value box along its full width, 300 twips below the line's top: at 411
        // for A-1 and 1371 for A-2.
        d.addLine(QStringLiteral("Line%1").arg(l.first + 4), pt(6160), pt(l.top + 300), pt(6160 + 1900),
                  pt(l.top + 300));
    }
    r.reportFooter().height = pt(6);
}

}  // namespace pd
