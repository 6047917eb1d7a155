/*
 * Lays out the printed attendance page for one district of residence in two variants, which share
 * one drawing routine and differ in a table of positions and captions. The constructor looks at
 * the form's table name, picks basicAidLayout() or supplementalLayout(), and fills m_layout
 * section by section: page header, page footer, then the detail. boundColumns() walks the same
 * table again to name the columns the detail is bound to. Both variants are registered with the
 * report catalog while the program starts. Positions in the tables are twips and become points
 * when a control is added.
 */
#include "forms/basic_aid_choice/rptResidenceAttendance.h"

#include "forms/basic_aid_choice/ResidenceAttendance.h"
#include "forms/district_attendance/AttSdPages.h"
#include "printing/ReportCatalog.h"

#include <cstring>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// A twip is a twentieth of a point, so 1440 comes out as 72 points, which is one inch. Section
// heights and control positions pass through here; the margins and font sizes are already points
// and must not.
constexpr double pt(double twips) { return twips / 20.0; }

// The dark fill of the bars and of the blocks over cells that do not apply.
const QColor kDark(64, 0, 64);

// Names the column that does not apply to a line: Elem darkens the elementary cell, High the high
// school cell, and None leaves both cells open.
enum Shade { None, Elem, High };

// One numbered line of the form. The constructor turns it into a caption, a number, two value
// boxes, two rules and at most one dark block.
struct Line {
    const char* no;
    const char* caption;
    // The value boxes, the line number, the rules and the dark block all hang on this one
    // position, so moving a line means changing it and, where set, captionTop.
    double top;            // values and number
    double captionTop;     // 0: the line's top
    double captionHeight;
    // With the stem REGSCHL_KINDER the two boxes are bound to ELEM_REGSCHL_KINDER and
    // HIGH_REGSCHL_KINDER. A wrong stem still compiles and shows up only as a wrong column name.
    const char* stem;      // the columns are ELEM_ + stem and HIGH_ + stem
    Shade shaded;
};

// A bold heading inside the detail. The first heading and the two column headings are not kept
// here; they have their own positions in Layout.
struct Heading {
    double top;
    const char* text;
    double height;
};

// Everything of the layout that differs between the two forms.
struct Layout {
    const char* title;
    double headerHeight, detailHeight, footerHeight;
    double formNameHeight;
    double headerBars[2];
    double headerRows[3];                 // county, district, CDS code lines
    // Used for both residence captions, which start at 180. At 2840 they end at 3020, short of the
    // ID boxes at 3280.
    double residenceWidth;                // width of the two residence captions
    double headingsTop, columnHeadingsTop, elemHeadingLeft, highHeadingLeft;
    std::vector<double> detailBars;       // (top; width 9936 but the first of BS)
    std::vector<Heading> headings;
    std::vector<Line> lines;
    double b7CaptionLeft, b7CaptionWidth;
    double footerBarWidth, agencyWidth, titleWidth, pageLabelWidth, dateLeft, dateWidth;
    // Despite its name this is not printed: it becomes the name of the footer's first label, whose
    // caption is the same in both variants.
    const char* agencyName;               // the agency label's control name
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The values are matched to the members of Layout by position alone; since many neighbours are
// doubles, a member added or swapped there can shift the numbers here without a compile error.
const Layout& basicAidLayout() {
    static const Layout l{
        "Basic Aid Choice Attendance", 1380, 11580, 960, 288, {288, 1296}, {432, 720, 1008}, 2840, 807, 816, 6064, 8084,
        {720, 7850},
        {{6030, "Extended Year ADA (Divisor 175)", 300}, {8420, "Classes for Adults ADA (Divisor 85/135/175)", 306}},
        {
            {"A-1", "Kindergarten", 1182, 0, 300, "REGSCHL_KINDER", High},
            {"A-2", "Grades 1 - 3", 1542, 0, 300, "REGSCHL_GRADE1TO3", High},
            {"A-3", "Grades 4 - 6", 1902, 0, 300, "REGSCHL_GRADE4TO6", High},
            {"A-4", "Grades 7 - 8", 2262, 0, 300, "REGSCHL_GRADE7TO8", High},
            {"A-5", "Grades 9 - 12", 2622, 0, 300, "REGSCHL_GRADE9TO12", Elem},
            {"A-6", "Continuation Education", 2982, 0, 300, "REGSCHL_CONT", Elem},
            {"A-7", "Opportunity Schools and Full-Day Opportunity Classes", 3342, 0, 450, "REGSCHL_OPP", None},
            {"A-8", "Home and Hospital", 3852, 0, 300, "REGSCHL_HOME", None},
            {"A-9", "Special Education - Special Day Class", 4362, 0, 300, "SP_EDU_SP_DAY_CLASS", None},
            {"A-10", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]", 4722, 0, 450,
             "SP_EDU_NONPUB_56366", None},
            {"A-11", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", 5232, 0, 450,
             "SP_EDU_NONPUB_56836", None},
            {"A-12", "Community Day School (Divisor 70/135/180)", 5742, 0, 300, "SP_EDU_COMM", None},
            {"A-13", "Extended Year Special Education - Special Day Class", 6309, 0, 450, "EXT_YEAR_SP_EDU_DAY_CLASS",
             None},
            {"A-14", "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]", 6819, 0, 450,
             "EXT_YEAR_NONPUB_56366", None},
            {"A-15", "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", 7329, 0, 450,
             "EXT_YEAR_NONPUB_56836", None},
            {"B-1", "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)", 8127, 7920, 450, "REG_OCCU_ADA",
             Elem},
            {"B-2", "Concurrently Enrolled Secondary Students", 8700, 0, 300, "ADULT_EDU_CONCURR", Elem},
            {"B-3", "Adults Enrolled, State Apportioned", 9060, 0, 300, "ADULT_EDU_NOT_CONCURR", Elem},
            {"B-4",
             "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since Their 18th "
             "Birthday, Participating in Full-Time Independent Study",
             9426, 0, 942, "ADULT_STU_18TH_FULL_STUDY", Elem},
            {"B-5", "Adults in Correctional Facilities ADA", 10392, 0, 306, "ADULT_EDU_CORRECTIONAL", Elem},
            {"B-6", "ADA Totals (Sum of A-1 through B-5)", 10750, 0, 300, "ADA_TOT", None},
            {"B-7",
             "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A (A-2,A-3,A-4,A-5)", 11181,
             11088, 432, "GRADE1TO12_CUM_ADA", None},
        },
        144, 5283, 9930, 5184, 5184, 9924, 6912, 3000, "Label455"};
    return l;
}

// Carries the same 22 lines as basicAidLayout(), with the same numbers, stems and shading, so both
// variants bind the same columns. Captions and positions differ: line A-1 stands at 1326 here and
// at 1182 there. The B-7 caption ends at 11262 + 546 = 11808, exactly the detail height, so moving
// it down means raising that height too.
const Layout& supplementalLayout() {
    static const Layout l{
        "Supplemental Attendance", 1590, 11808, 960, 285, {330, 1440}, {576, 864, 1152}, 2835, 951, 960, 5920, 7940,
        {864, 8000},
        {{6170, "Extended Year (ADA)  (Divisor 175)", 300}, {8570, "Classes for Adults (ADA) (Divisor 85/135/175)", 450}},
        {
            {"A-1", "Kindergarten", 1326, 0, 300, "REGSCHL_KINDER", High},
            {"A-2", "Grades 1 - 3", 1686, 0, 300, "REGSCHL_GRADE1TO3", High},
            {"A-3", "Grades 4 - 6", 2046, 0, 300, "REGSCHL_GRADE4TO6", High},
            {"A-4", "Grades 7 - 8", 2406, 0, 300, "REGSCHL_GRADE7TO8", High},
            {"A-5", "Grades 9 - 12", 2766, 0, 300, "REGSCHL_GRADE9TO12", Elem},
            {"A-6", "Continuation Education", 3126, 0, 300, "REGSCHL_CONT", Elem},
            {"A-7", "Opportunity Schools and Full-Day Opportunity Classes", 3486, 0, 450, "REGSCHL_OPP", None},
            {"A-8", "Home and Hospital", 3996, 0, 450, "REGSCHL_HOME", None},
            {"A-9", "Special Education - Special Day Class", 4506, 0, 300, "SP_EDU_SP_DAY_CLASS", None},
            {"A-10", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]", 4866, 0, 450,
             "SP_EDU_NONPUB_56366", None},
            {"A-11", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", 5376, 0, 450,
             "SP_EDU_NONPUB_56836", None},
            {"A-12", "Community Day School (Divisor 70/135/180)", 5886, 0, 300, "SP_EDU_COMM", None},
            {"A-13", "Extended Year Special Education - Special Day Class", 6453, 0, 450, "EXT_YEAR_SP_EDU_DAY_CLASS",
             None},
            {"A-14", "Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]", 6963, 0, 450,
             "EXT_YEAR_NONPUB_56366", None},
            {"A-15", "Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", 7473, 0, 450,
             "EXT_YEAR_NONPUB_56836", None},
            {"B-1", "Regional Occupational Centers & Programs (Divisor 85/135/175)", 8271, 8070, 450, "REG_OCCU_ADA",
             Elem},
            {"B-2", "Concurrently Enrolled Secondary Students", 8844, 0, 300, "ADULT_EDU_CONCURR", Elem},
            {"B-3", "Adults Enrolled, State Apportioned", 9204, 0, 300, "ADULT_EDU_NOT_CONCURR", Elem},
            {"B-4",
             "Students 21 Years or Older and Students 19 or Older Not Continuously Enrolled Since Their 18th "
             "Birthday, Participating in Full-Time Independent Study",
             9570, 0, 942, "ADULT_STU_18TH_FULL_STUDY", Elem},
            {"B-5", "Adults in Correctional Facilities ADA", 10536, 0, 306, "ADULT_EDU_CORRECTIONAL", Elem},
            {"B-6", "ADA Totals (Sum of A-1 through B-5)", 10902, 0, 300, "ADA_TOT", None},
            {"B-7",
             "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A (A-2,A-3,A-4,A-5)", 11406,
             11262, 546, "GRADE1TO12_CUM_ADA", None},
        },
        180, 5288, 9936, 5904, 5760, 9792, 5904, 4020, "Label3"};
    return l;
}

// Takes twips like the tables do and converts them itself; passing values that went through pt()
// already would shrink the block twentyfold.
void addBlock(Section& s, const QString& name, double left, double top, double width, double height) {
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

// Hands back the control it was given, so a caller can go on to set the format or another property
// in the same statement.
Control& text(Control& c, bool bold = false, double size = 9) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

// The elementary cells span 6160 to 8060 and the high school cells 8180 to 10080, which leaves a
// gap of 120 twips between the two columns.
constexpr double kElemLeft = 6160, kHighLeft = 8180, kCellWidth = 1900, kValueHeight = 300;

// The report catalog makes the layouts for the forms' names.
[[maybe_unused]] const bool kRegistered = [] {
    // The initializer of kRegistered runs at program start, but the lambda is merely handed over
    // there; the report and its form description are made when the lambda is called. The flag
    // itself is never read, hence maybe_unused.
    registerReportLayout(QStringLiteral("rptATT_SD_BS"),
                         [] { return std::make_unique<rptResidenceAttendance>(basicAidChoiceForm()); });
    registerReportLayout(QStringLiteral("rptATT_SD_SUPP"),
                         [] { return std::make_unique<rptResidenceAttendance>(supplementalForm()); });
    return true;
}();

}  // namespace

// strcmp compares the text and not the pointers, and needs a table name that is not null. A name
// other than ATT_SD_SUPP gives the basic aid layout. Nothing of the form is kept beyond this flag.
rptResidenceAttendance::rptResidenceAttendance(const ResidenceAttendanceForm& form)
    : m_supplemental(std::strcmp(form.table, "ATT_SD_SUPP") == 0) {
    const Layout& L = m_supplemental ? supplementalLayout() : basicAidLayout();
    report::Report& r = m_layout;
    r.title = QString::fromLatin1(L.title);
    // The basic-aid choice form prints landscape, the supplemental form portrait.
    r.orientation = m_supplemental ? QPageLayout::Portrait : QPageLayout::Landscape;
    // Given directly in points: 36 is half an inch on each side.
    r.margins = QMarginsF(36, 36, 36, 36);
    r.fontFamily = QStringLiteral("Courier New");
    r.reportHeader().name = QStringLiteral("Section2");
    r.reportHeader().height = 0;
    r.reportFooter().name = QStringLiteral("Sect65");
    r.reportFooter().height = 0;

    // Shorthand for a bold 9 point label placed in twips. Without a caption the label is added
    // empty, and this constructor does not fill it later. The default height of 240 comes to 12
    // points.
    auto label = [](Section& s, const QString& name, double left, double top, double width, Align align,
                    const QString& caption = QString(), double height = 240) -> Control& {
        return text(s.addLabel(name, {pt(left), pt(top), pt(width), pt(height)}, caption, align), true);
    };

    // Page header.
    Section& ph = r.pageHeader();
    ph.name = QStringLiteral("Section1");
    ph.height = pt(L.headerHeight);
    // The lambda has already set the size to 9, so the outer text() call is what raises the form
    // name to 10.5 points.
    text(label(ph, QStringLiteral("lblformname"), 144, 0, 9936, Align::Center, QString(), L.formNameHeight), true, 10.5);
    addBlock(ph, QStringLiteral("Shape1"), 144, L.headerBars[0], 9930, 45);
    label(ph, QStringLiteral("lblCountyName"), 144, L.headerRows[0], 6912, Align::Left);
    label(ph, QStringLiteral("lblFiscalYear"), 7200, L.headerRows[0], 2868, Align::Right);
    label(ph, QStringLiteral("lblDistrictName"), 144, L.headerRows[1], 6912, Align::Left);
    label(ph, QStringLiteral("lblperiod"), 7200, L.headerRows[1], 2868, Align::Right);
    // The caption and the parts of the code share one row and nearly touch: the caption ends at
    // 1584 where the county part begins, and that part ends at 2154, just before the district part
    // at 2160. Widening one means moving the ones after it.
    label(ph, QStringLiteral("Label9"), 144, L.headerRows[2], 1440, Align::Left, QStringLiteral("CDS CODE"));
    label(ph, QStringLiteral("lblCountyID"), 1584, L.headerRows[2], 570, Align::Left);
    label(ph, QStringLiteral("lblDistrictID"), 2160, L.headerRows[2], 870, Align::Left);
    label(ph, QStringLiteral("lblSchoolID"), 3024, L.headerRows[2], 1440, Align::Left);
    label(ph, QStringLiteral("lblCertKey"), 5904, L.headerRows[2], 4170, Align::Right);
    addBlock(ph, QStringLiteral("Shape2"), 144, L.headerBars[1], 9930, 45);

    // Page footer.
    Section& pf = r.pageFooter();
    pf.name = QStringLiteral("Sec45");
    pf.height = pt(L.footerHeight);
    addBlock(pf, QStringLiteral("Shape3"), 144, 0, L.footerBarWidth, 45);
    // The label's name depends on the variant (Label455 or Label3), so code that looks it up by
    // name has to know which form it holds.
    label(pf, QString::fromLatin1(L.agencyName), 144, 144, L.agencyWidth, Align::Left, QStringLiteral("Ostrevane"));
    label(pf, QStringLiteral("Label4"), 144, 432, L.titleWidth, Align::Left);
    // The version, the page count and the date share the row at 720 and their boxes overlap. Left,
    // centre and right alignment is what keeps the texts apart.
    label(pf, QStringLiteral("lblVersion"), 144, 720, 1440, Align::Left);
    label(pf, QStringLiteral("Label1"), 144, 720, L.pageLabelWidth, Align::Center, QStringLiteral("Page %p of %P"));
    label(pf, QStringLiteral("Label2"), L.dateLeft, 720, L.dateWidth, Align::Right, QStringLiteral("%d  %T"));

    // One row: every row begins a page.
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(L.detailHeight);
    d.newPageBefore = true;

    // Residence block and headings.
    label(d, QStringLiteral("lblResCounty"), 180, 111, L.residenceWidth, Align::Left,
          QStringLiteral("County of Residence"), 300);
    // The format pads the county number to two digits, so 7 prints as 07.
    text(d.addField(QStringLiteral("txtRES_COUNTY_ID"), {pt(3280), pt(111), pt(1905), pt(300)},
                    QStringLiteral("RES_COUNTY_ID"), Align::Right),
         true)
        .format = QStringLiteral("00");
    text(d.addField(QStringLiteral("txtRES_COUNTY_NAME"), {pt(5296), pt(111), pt(4785), pt(300)},
                    QStringLiteral("RES_COUNTY_NAME"), Align::Left),
         true);
    label(d, QStringLiteral("lblResDistrict"), 180, 471, L.residenceWidth, Align::Left,
          QStringLiteral("District of Residence"), 300);
    // No grouping comma in this format: the number is an identifier, and 12345 should not read as
    // 12,345.
    text(d.addField(QStringLiteral("txtRES_SCHOOL_DISTRICT_ID"), {pt(3280), pt(471), pt(1905), pt(300)},
                    QStringLiteral("RES_SCHOOL_DISTRICT_ID"), Align::Right),
         true)
        .format = QStringLiteral("0;(0)");
    text(d.addField(QStringLiteral("txtRES_SCHOOL_DISTRICT_NAME"), {pt(5296), pt(471), pt(4780), pt(300)},
                    QStringLiteral("RES_SCHOOL_DISTRICT_NAME"), Align::Left),
         true);
    // Counts the bars from 1 for their names, Bar1 and Bar2, and singles out the first one for its
    // slightly smaller width.
    int n = 0;
    for (double bar : L.detailBars) {
        ++n;
        addBlock(d, QStringLiteral("Bar%1").arg(n), 144, bar, n == 1 ? 9930 : 9936, 45);
    }
    // Numbered 0 because the headings from the table are named from lblHeading1 on.
    label(d, QStringLiteral("lblHeading0"), 180, L.headingsTop, 5000, Align::Left,
          QString::fromLatin1(m_supplemental ? "Regular Elementary and High School (ADA)"
                                             : "Regular Elementary and High School ADA"),
          300);
    label(d, QStringLiteral("lblElementary"), L.elemHeadingLeft, L.columnHeadingsTop, 1900, Align::Right,
          QStringLiteral("Elementary"), 300);
    label(d, QStringLiteral("lblHighSchool"), L.highHeadingLeft, L.columnHeadingsTop, 1900, Align::Right,
          QStringLiteral("High School"), 300);
    // The counter is shared with the bars, which leave it at 2. Without this reset the first
    // heading of the table would be named lblHeading3.
    n = 0;
    for (const Heading& h : L.headings)
        label(d, QStringLiteral("lblHeading%1").arg(++n), 180, h.top, 5000, Align::Left, QString::fromLatin1(h.text),
              h.height);

    // Control names are built from the line number or the column, so both must be unique within
    // the table. Line A-1 gives lblLineA-1, lblNoA-1, txtELEM_REGSCHL_KINDER,
    // txtHIGH_REGSCHL_KINDER, ruleA-1E, ruleA-1H and blkA-1H.
    for (const Line& l : L.lines) {
        const QString no = QString::fromLatin1(l.no);
        // B-7 is an enrollment count and not an attendance figure, so it prints with the count
        // format; its caption also has its own left edge and width. The test is on the printed
        // number, so renumbering the line would lose both.
        const bool b7 = no == QLatin1String("B-7");
        // A two-line caption may start above its values. On the basic aid form B-1 has its caption
        // at 7920 and its values at 8127, while A-1 has 0 and uses its own top of 1182.
        const double capTop = l.captionTop > 0 ? l.captionTop : l.top;
        Control& cap = text(d.addLabel(QStringLiteral("lblLine") + no,
                                       {pt(b7 ? L.b7CaptionLeft : 180), pt(capTop), pt(b7 ? L.b7CaptionWidth : 5000),
                                        pt(l.captionHeight)},
                                       QString::fromUtf8(l.caption)));
        // Lets a caption that needs more lines than its height allows extend downward.
        cap.canGrow = true;
        text(d.addLabel(QStringLiteral("lblNo") + no, {pt(5300), pt(l.top), pt(500), pt(kValueHeight)}, no,
                        Align::Center));
        for (int col = 0; col < 2; ++col) {
            const QString column = QString::fromLatin1(col == 0 ? "ELEM_" : "HIGH_") + QString::fromLatin1(l.stem);
            const double left = col == 0 ? kElemLeft : kHighLeft;
            // A-1 is marked High, so its first pass is open and its second shaded; A-5 is marked
            // Elem and goes the other way round.
            const bool shaded = (col == 0 && l.shaded == Elem) || (col == 1 && l.shaded == High);
            Control& f = text(d.addField(QStringLiteral("txt") + column,
                                         {pt(left), pt(l.top), pt(kCellWidth), pt(kValueHeight)}, column,
                                         Align::Right));
            f.format = QString::fromLatin1(b7 ? attsd::kCountFormat : attsd::kAdaFormat);
            f.visible = !shaded;   // a shaded box is bound but never shows
            // The block is set a little inside the cell: 6180 to 8055 within 6160 to 8060 on the
            // left, 8196 to 10071 within 8180 to 10080 on the right.
            if (shaded)
                addBlock(d, QStringLiteral("blk") + no + (col == 0 ? QStringLiteral("E") : QStringLiteral("H")),
                         col == 0 ? 6180 : 8196, l.top, 1875, kValueHeight);
            // Each cell gets its rule, shaded or not, at the lower edge of the value box. For A-1
            // on the basic aid form that is 1182 + 300 = 1482, 60 twips above the next line.
            d.addLine(QStringLiteral("rule") + no + (col == 0 ? QStringLiteral("E") : QStringLiteral("H")), pt(left),
                      pt(l.top + kValueHeight), pt(left + kCellWidth), pt(l.top + kValueHeight));
        }
    }
}

// Gives the four residence columns and then the elementary and high school column of each line, 4
// + 22 * 2 = 48 names. Shaded columns are included, since their hidden boxes are bound as well.
// The line columns follow the table by themselves, but the residence names are written out both
// here and in the constructor and must be changed together.
QStringList rptResidenceAttendance::boundColumns() const {
    const Layout& L = m_supplemental ? supplementalLayout() : basicAidLayout();
    QStringList out{QStringLiteral("RES_COUNTY_ID"), QStringLiteral("RES_COUNTY_NAME"),
                    QStringLiteral("RES_SCHOOL_DISTRICT_ID"), QStringLiteral("RES_SCHOOL_DISTRICT_NAME")};
    for (const Line& l : L.lines)
        for (const char* prefix : {"ELEM_", "HIGH_"}) out << QString::fromLatin1(prefix) + QString::fromLatin1(l.stem);
    return out;
}

}  // namespace pd
