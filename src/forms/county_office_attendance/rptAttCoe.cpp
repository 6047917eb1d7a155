/*
 * Lays out and binds two printed reports: the county office attendance sheet and the list of adult
 * education ADA by district of residence. For the sheet one table, lines(), drives the rest:
 * build() walks it to place captions, boxes and rules, boundColumns() takes the columns to bind
 * from it, and printedText() picks a column's number format from it. A line added to the table
 * therefore pushes down what follows and is bound as well. Both constructors start with
 * buildReportPage() for the shared page frame and then add their own sections. Static
 * initialization registers a maker for each report under its name.
 */
#include "forms/county_office_attendance/rptAttCoe.h"

#include "forms/county_office_attendance/AttCoePages.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportTotals.h"
#include "printing/WorksheetPageFrame.h"


namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// Twips to points, 20 to the point: a line step of 220 becomes 11 pt. The layout constants below
// are in twips, while the report calls take points, so a position passes through here exactly
// once.
constexpr double pt(double twips) { return twips / 20.0; }

// The page holds all 44 lines and the start of the adult education list (a
// longer list goes on over the next page): a line takes 220 twips, a caption
// too long for its box wraps onto a second line of 190.
constexpr double kLineStep = 220;
constexpr double kSecondLine = 190;
// Leaves 20 twips of the 220 line step free, so the rule drawn at the foot of a value box stays
// clear of the next line.
constexpr double kValueHeight = 200;
// Width and size also decide which captions count as too long, through wraps(), so changing either
// one can shift the lines further down the page.
constexpr double kCaptionLeft = 180, kCaptionWidth = 5295, kCaptionSize = 7.5;
constexpr double kElemLeft = 6170, kHighLeft = 8180, kCellWidth = 1895, kBlockWidth = 1875;

// A covered cell prints a dark block in place of its value; its field is still made, but hidden.
enum class Cell { Value, Covered };
constexpr Cell V = Cell::Value, C = Cell::Covered;

// One printed line. A numbered line needs both column names, even for a covered cell, because
// build() makes a field from each without testing for null; a heading leaves both null.
struct Line {
    const char* no;   // nullptr: a heading
    const char* description;
    const char* elem = nullptr;
    Cell elemCell = V;
    const char* high = nullptr;
    Cell highCell = V;
    bool whole = false;   // hours: no decimals
};

// The order here is the printing order. The list is built on the first call and shared afterwards,
// so references to it stay good for the life of the program.
const std::vector<Line>& lines() {
    static const std::vector<Line> l = {
        {nullptr, "Elementary and High School (Use divisors 70/135/175)"},
        {"A-1", "County School Tuition Fund [E.C. 2000 and E.C. 46380]", "CountySchoolTuitionFundElementary", V,
         "CountySchoolTuitionFundHigh", V},
        {"A-2", "Juvenile Halls, Homes and Camps [E.C. 14057(b)-14058]", "JuvenileHallsHomesCampsElementary", V,
         "JuvenileHallsHomesCampsHigh", V},
        {"A-3", "County Group Home and Institution Pupils [E.C. 42238.18]",
         "CountyGroupHomeInstitutionPupilsElementary", V, "CountyGroupHomeInstitutionPupilsHigh", V},
        {"A-4", "Community Schools Pupils - Probation referred or on probation or parole",
         "CommunitySchoolsPupilsElementary1", V, "CommunitySchoolsPupilsHigh1", V},
        {"A-5", "Community Schools Pupils - Pupils expelled", "CommunitySchoolsPupilsElementary2", V,
         "CommunitySchoolsPupilsHigh2", V},
        {"A-6", "Community Schools Pupils - Homeless", "CommunitySchoolsPupilsElementary3", V,
         "CommunitySchoolsPupilsHigh3", V},
        {"A-7", "Opportunity Schools and Full-day Opportunity Classes", "OpportunitySchoolsElementary", V,
         "OpportunitySchoolsHigh", V},
        {"A-8", "Specialized Schools [E.C. 58801]", "SpecializedSchoolsElementary", C, "SpecializedSchoolsHigh", V},
        {"A-9", "Technical, Agricultural and Natural Resource Conservation Schools", "TechAGNationalResourceElementary",
         C, "TechAGNationalResourceHigh", V},
        {"A-10", "ADA for Students in Cal-SAFE", "ADAStudentsCalSafeElementary", V, "ADAStudentsCalSafeHigh", V},
        {nullptr, "Community Day School Program [E.C. 48664] (Use divisors 70/135/180)"},
        {"A-11", "Mandatory Expelled Pupils ADA", "MandatoryExpelledPupilsElementary", V, "MandatoryExpelledPupilsHigh",
         V},
        {"A-12", "All Other Pupils ADA", "AllOtherPupilsElementary", V, "AllOtherPupilsHigh", V},
        {nullptr, "Community Day School - Additional Funding: Mandatory Expelled Pupils [E.C. 48915(d)]"},
        {"A-13", "5th hour ADA", "Th5hourADAElementary1", V, "Th5hourADAHigh1", V},
        {"A-14", "6th hour ADA", "Th6hourADAElementary1", V, "Th6hourADAHigh1", V},
        {nullptr, "All Other Community Day School Pupils"},
        {"A-15", "5th hour ADA", "Th5hourADAElementary2", V, "Th5hourADAHigh2", V},
        {"A-16", "6th hour ADA", "Th6hourADAElementary2", V, "Th6hourADAHigh2", V},
        {nullptr, "After-School Supervised Attendance"},
        {"A-17", "Pupil Hours for 7th hour", "Th7hourADAElementary", V, "Th7hourADAHigh", V, true},
        {"A-18", "Pupil Hours for 8th hour", "Th8hourADAElementary", V, "Th8hourADAHigh", V, true},
        {nullptr, "Regional Occupational Centers/Programs (Use divisors 85/135/175)"},
        {"B-1", "Regional Occupational Centers/Programs [E.C. 52314.5]", "ROCPElementary", C, "ROCPHigh", V},
        {nullptr, "Adult Education (Use divisors 85/135/175)"},
        {"B-2", "Adults in Correctional Facilities [E.C. 1909]", "AdultsCorrectionalFacilitiesElementary", C,
         "AdultsCorrectionalFacilitiesHigh", V},
        {"B-3", "Handicapped Adults [E.C. 52570]", "HandicappedAdultsElementary", C, "HandicappedAdultsHigh", V},
        {"B-4", "Adults [E.C. 52616.21]", "AdultsElementary", C, "AdultsHigh", V},
        {nullptr, "ADA for Students in CalWORKS [E.C. 331175] (Use divisors 85/135/175)"},
        {"B-5", "ROC/P ADA included in line B-1", "ADAIncludedROCPElementary", C, "ADAIncludedROCPHigh", V},
        {"B-6", "Adults ADA included in line B-4", "ADAIncludedAdultsElementary", C, "ADAIncludedAdultsHigh", V},
        {nullptr, "Supplemental Instruction Hours (Community School Only)"},
        {"C-1", "Grades K - 12 Core Instruction [E.C. 37253 and E.C. 42239]", "GradesKto12CoreInstructionElementary",
         V, "GradesKto12CoreInstructionHigh", V, true},
        {"C-2", "Grades 7 - 12 Remedial Instruction [E.C. 37252 and E.C. 42239]",
         "Grades712RemedialInstructionElementary", V, "Grades712RemedialInstructionHigh", V, true},
        {"C-3", "Grades K - 4 Elementary Intensive Reading [E.C. 42239.1 and E.C. 53027]",
         "GradesK4ElemIntensiveElementary", V, "GradesK4ElemIntensiveHigh", C, true},
        {nullptr, "Apprentice Program"},
        {"C-4", "Apprentice Hours pursuant to Section 3074 of the Labor Code", "ApprenticeHoursPursuantElementary", C,
         "ApprenticeHoursPursuantHigh", V, true},
        {nullptr, "Independent Study Program"},
        {"C-5", "ADA for Students on Full-Time Independent Study included in Section A",
         "ADAStudentsonFulltimeIndependentStudyElementary", V, "ADAStudentsonFulltimeIndependentStudyHigh", V},
    };
    return l;
}

const QColor kDark(64, 0, 64);

// Takes twips and converts them itself, unlike the report's own calls, which are handed points.
// Passing pt() values here would shrink the block twentyfold.
void addBlock(Section& s, const QString& name, double left, double top, double width, double height) {
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

// Sets weight and size on a control just added and hands the same control back, so the caller can
// go on to set canGrow or visible on it.
Control& text(Control& c, bool bold = false, double size = 7.5) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

constexpr double kFirstLine = 300;

// Decoded from UTF-8 first, so that the length test counts characters rather than bytes.
bool wraps(const char* caption) { return attcoe::wrapsIn(QString::fromUtf8(caption), kCaptionWidth, kCaptionSize); }

// 220 twips for a caption that fits and 410 for one that wraps. Headings stay at 220 whatever
// their length, since their box is 9900 wide and they are not allowed to grow.
double heightOf(const Line& l) { return l.no && wraps(l.description) ? kLineStep + kSecondLine : kLineStep; }

// Where the adult education list starts: the sum of the same heights that build() steps by, plus a
// gap of 80 twips. If the two ever counted differently, the list would overlap the last lines or
// drift away from them.
double listTop() {
    double top = kFirstLine;
    for (const Line& l : lines()) top += heightOf(l);
    return top + 80;
}

// The report catalog makes the layout for the form's name.
[[maybe_unused]] const bool kRegistered = [] {
    // Only the makers are stored while the program starts; a layout is constructed when its maker
    // is called.
    registerReportLayout(QStringLiteral("rptAttCoe"), [] { return std::make_unique<rptAttCoe>(); });
    registerReportLayout(QStringLiteral("rptAeCoe"), [] { return std::make_unique<rptAeCoe>(); });
    return true;
}();

}  // namespace

// Courier New's characters are 0.6 of the font size wide; its stand-ins on
// other systems run up to 1 % wider.
constexpr double kPitch = 0.605;

// Estimates from the character count alone, which works because the font has a fixed pitch. In the
// caption box, 5295 twips are 264.75 pt and a character at size 7.5 takes 4.5375 pt: 58 characters
// need 263.2 pt and fit, 59 need 267.7 pt and wrap. The slightly wide pitch reserves a second line
// a little early rather than too late.
bool attcoe::wrapsIn(const QString& text, double widthTwips, double fontSize) {
    return static_cast<double>(text.size()) * kPitch * fontSize > pt(widthTwips);
}

// The page frame of both reports. The footer has to be added before its Label4 can be looked up
// and emptied, as the result of that look-up is used without a null test.
void attcoe::buildReportPage(report::Report& r, const QString& title) {
    r.title = title;
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(36, 36, 36, 36);
    r.fontFamily = QStringLiteral("Courier New");
    r.reportHeader().name = QStringLiteral("Section2");
    r.reportHeader().height = 0;
    r.reportFooter().name = QStringLiteral("Sect65");
    r.reportFooter().height = 0;

    addWorksheetPageHeader(r);
    addWorksheetPageFooter(r);
    // The driver writes the title line.
    r.pageFooter().control(QStringLiteral("Label4"))->caption.clear();
}

// The passed rows are not read; the one thing worked out here is the adult education list at the
// foot of the sheet.
void rptAttCoe::computeFigures(db::Recordset&) { fillAdultEducationLines(*this); }

rptAttCoe::rptAttCoe() {
    Name = QStringLiteral("rptAttCoe");
    build();
}

void rptAttCoe::build() {
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("County Office Attendance"));

    // The detail: one county office row per page (ROW_NO is unique).
    Section& d = r.addGroup(QStringLiteral("Row"), QStringLiteral("ROW_NO"));
    d.name = QStringLiteral("Section3");
    // Room for the list's heading and its first line, 240 twips each, below the numbered lines; a
    // longer list depends on canGrow.
    d.height = pt(listTop() + 480);
    // Everything is printed by the group's section, so the detail and the group footer shrink to
    // nothing and add no blank space.
    r.detail().height = 0;
    if (Section* footer = r.groupFooter(QStringLiteral("Row"))) footer->height = 0;

    text(d.addLabel(QStringLiteral("lblElementary"), {pt(5920), pt(60), pt(1890), pt(240)},
                    QStringLiteral("Elementary"), Align::Right),
         true);
    text(d.addLabel(QStringLiteral("lblHighSchool"), {pt(7940), pt(60), pt(1905), pt(240)},
                    QStringLiteral("High School"), Align::Right),
         true);
    // Running position in twips. The first heading stands at 300, A-1 at 520, A-2 at 740, A-3 at
    // 960 and A-4 at 1180; the caption of A-4 wraps, so A-5 follows 410 lower, at 1590.
    double top = kFirstLine;
    int n = 0;
    for (const Line& l : lines()) {
        if (!l.no) {
            // Headings have no line number to be named after, so a counter keeps their control
            // names distinct.
            text(d.addLabel(QStringLiteral("lblHeading%1").arg(++n), {pt(kCaptionLeft), pt(top), pt(9900), pt(kLineStep)},
                            QString::fromUtf8(l.description)),
                 true);
            top += kLineStep;
            continue;
        }
        const QString no = QString::fromLatin1(l.no);
        Control& caption = text(d.addLabel(QStringLiteral("lblLine") + no,
                                           {pt(kCaptionLeft), pt(top), pt(kCaptionWidth), pt(kValueHeight)},
                                           QString::fromUtf8(l.description)),
                                false, kCaptionSize);
        // The same test as in heightOf(), so a caption may grow only where the second line has
        // been reserved.
        caption.canGrow = wraps(l.description);
        text(d.addLabel(QStringLiteral("lblNo") + no, {pt(5445), pt(top), pt(505), pt(kValueHeight)}, no,
                        Align::Center));
        for (int col = 0; col < 2; ++col) {
            const char* column = col == 0 ? l.elem : l.high;
            const Cell cell = col == 0 ? l.elemCell : l.highCell;
            const double left = col == 0 ? kElemLeft : kHighLeft;
            Control& f = text(d.addField(QStringLiteral("txt") + QString::fromLatin1(column),
                                         {pt(left), pt(top), pt(kCellWidth), pt(kValueHeight)},
                                         QString::fromLatin1(column), Align::Right));
            // Covered cells keep their field, so the names made here match the list from
            // boundColumns().
            f.visible = cell == Cell::Value;
            const QString side = col == 0 ? QStringLiteral("E") : QStringLiteral("H");
            // The block is 20 twips narrower than the cell and starts 10 in, which leaves an even
            // margin: the Elementary cell runs from 6170 to 8065, its block from 6180 to 8055.
            if (cell == Cell::Covered) addBlock(d, QStringLiteral("blk") + no + side, left + 10, top, kBlockWidth, kValueHeight);
            // The rule stays under the first line of the caption, level with the value, even where
            // the caption wraps.
            d.addLine(QStringLiteral("rule") + no + side, pt(left), pt(top + kValueHeight), pt(left + kCellWidth),
                      pt(top + kValueHeight));
        }
        top += heightOf(l);
    }

    // The adult education allocation by district of residence (the print
    // driver fills the list, or hides both labels without an allocation).
    text(d.addLabel(QStringLiteral("lblAdultEdADAHdng"), {pt(180), pt(listTop()), pt(9900), pt(240)},
                    QStringLiteral("Adult Education ADA by District of Residence")),
         true);
    // Starts empty and is filled by its name. The other report uses the same name for a column
    // heading, which does not clash because each has its own layout.
    Control& list = text(d.addLabel(QStringLiteral("lblAdultEdADA"), {pt(180), pt(listTop() + 240), pt(9900), pt(240)},
                                    QString()));
    list.canGrow = true;
}

// Elementary before High School, line by line. Headings drop out through their null columns;
// covered columns stay in, since their hidden fields refer to them.
QStringList rptAttCoe::boundColumns() {
    QStringList out;
    for (const Line& l : lines())
        for (const char* c : {l.elem, l.high})
            if (c) out << QString::fromLatin1(c);
    return out;
}

QString rptAttCoe::printedText(const QString& column, const Variant& value) {
    if (value.isNull() || value.isEmpty()) return QString();
    for (const Line& l : lines())
        if ((l.elem && column.compare(QLatin1String(l.elem), Qt::CaseInsensitive) == 0) ||
            (l.high && column.compare(QLatin1String(l.high), Qt::CaseInsensitive) == 0))
            return printedNumber(value, QString::fromLatin1(l.whole ? attcoe::kHoursFormat : attcoe::kAdaFormat));
    return vb::strOrEmpty(value);
}

void rptAttCoe::bind(db::Recordset& rows) { bindPrinted(rows, boundColumns(), &rptAttCoe::printedText); }

// ---- The adult education allocation -------------------------------------------

rptAeCoe::rptAeCoe() {
    Name = QStringLiteral("rptAeCoe");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("Adult Education COE"));
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(300);
    // Grouping by district id puts the column headings once above the rows of each county office.
    Section& heads = r.addGroup(QStringLiteral("Office"), QStringLiteral("SCHOOL_DISTRICT_ID"));
    heads.name = QStringLiteral("Section4");
    heads.height = pt(420);
    if (Section* footer = r.groupFooter(QStringLiteral("Office"))) footer->height = 0;
    text(heads.addLabel(QStringLiteral("lblResidence"), {pt(180), pt(60), pt(5000), pt(240)},
                        QStringLiteral("County / District of Residence")),
         true);
    text(heads.addLabel(QStringLiteral("lblAdultEdADA"), {pt(7940), pt(60), pt(1905), pt(240)},
                        QStringLiteral("Adult Education ADA"), Align::Right),
         true);
    text(d.addField(QStringLiteral("txtResCountyName"), {pt(180), pt(0), pt(2400), pt(240)},
                    QStringLiteral("ResCountyName")));
    text(d.addField(QStringLiteral("txtResSchoolDistName"), {pt(2700), pt(0), pt(5000), pt(240)},
                    QStringLiteral("ResSchoolDistName")));
    // Same left edge and width as its heading, both right-aligned, so the figures line up under
    // it; move the two together.
    text(d.addField(QStringLiteral("txtADA"), {pt(7940), pt(0), pt(1905), pt(240)}, QStringLiteral("ADA"),
                    Align::Right));
}

void rptAeCoe::bind(db::Recordset& rows) {
    // SCHOOL_DISTRICT_ID has no field on the page but must be bound too, as the grouping reads it.
    bindPrinted(rows, {QStringLiteral("SCHOOL_DISTRICT_ID"), QStringLiteral("ResCountyName"),
                       QStringLiteral("ResSchoolDistName"), QStringLiteral("ADA")},
                [](const QString& column, const Variant& value) {
                    // Only ADA is formatted as a number, blank when null or empty. The comparison
                    // is exact, so the name must keep the spelling used in the list above.
                    if (column == QLatin1String("ADA"))
                        return value.isNull() || value.isEmpty() ? QString()
                                                                 : printedNumber(value, QString::fromLatin1(attcoe::kAdaFormat));
                    return vb::strOrEmpty(value);
                });
}

}  // namespace pd
