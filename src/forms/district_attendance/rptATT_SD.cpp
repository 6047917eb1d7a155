/*
 * Lays out and feeds the printed district attendance form. One table of lines drives both halves
 * of the work: build turns it into labels, bound fields, dark blocks and rules, and boundColumns
 * takes from it the columns that bind copies. A static initializer registers a factory under the
 * form's name, the constructor builds the layout once, and bind then supplies the rows. Positions
 * are written in twips down one long detail, which build divides between two sections so that each
 * row prints on two pages.
 */
#include "forms/district_attendance/rptATT_SD.h"

#include "forms/district_attendance/AttSdPages.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"
#include "printing/WorksheetPageFrame.h"

#include <algorithm>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// Layout units: the design is in twips, the report layer in points.
constexpr double pt(double twips) { return twips / 20.0; }

// Where the detail splits between a row's two pages: after B-6, so that the
// supplemental-hours heading leads its lines on the second page. Sections C
// and D are taller than the room a letter page leaves between the header and
// the footer (11898 twips), so the second page sets them 8 % closer together
// (every line keeps its own height; only the space between lines shrinks).
constexpr double kSplit = 10640;
// Lies just below the last line: D-11 starts at 23112 and its box, 300 high, ends at 23412.
constexpr double kDetailHeight = 23490;
constexpr double kSecondPageScale = 0.80;
constexpr double kValueHeight = 300;
// The columns do not touch: Elementary ends at 6170 + 1895 = 8065 and High School starts at 8180.
constexpr double kElemLeft = 6170, kHighLeft = 8180, kCellWidth = 1895;
// A block is 20 twips narrower than its cell and starts 10 further in, which leaves 10 free on
// either side.
constexpr double kBlockWidth = 1875;
// The line number stands two characters clear of a description's longest line.
constexpr double kDescriptionWidth = 5295, kNoLeft = 5600;

enum class Cell { Value, Covered, Empty };   // a value; a dark block over a bound box; over nothing

// One printed line. Its top is measured from the start of the undivided detail, not from the page
// it lands on. Each column is a name with a cell kind: Value and Covered go with a column name,
// Empty with nullptr.
struct Line {
    const char* no;
    double top;
    const char* description;
    const char* elem;
    Cell elemCell;
    const char* high;
    Cell highCell;
    bool whole;                  // hours and counts: no decimals
    double descriptionRise = 0;  // a wrapping description starts this much above its values
};

// In this file E marks an empty cell and C a covered one; on the entry pages the same letters
// stand for grade tags and a tooltip kind.
constexpr Cell V = Cell::Value, C = Cell::Covered, E = Cell::Empty;

// A column added here is placed, bound and copied without a change elsewhere, since build and
// boundColumns both read this table. C-4 to C-9 have no High School column and D-2 to D-4 no
// Elementary one, although the entry pages declare boxes for them. The vector is made on the first
// call and shared after that.
const std::vector<Line>& lines() {
    static const std::vector<Line> l = {
        {"A-1", 462, "Kindergarten", "ELEM_REGSCHL_KINDER", V, "HIGH_REGSCHL_KINDER", C, false},
        {"A-2", 822, "Grades 1 - 3", "ELEM_REGSCHL_GRADE1TO3", V, "HIGH_REGSCHL_GRADE1TO3", C, false},
        {"A-3", 1182, "Grades 4 - 6", "ELEM_REGSCHL_GRADE4TO6", V, "HIGH_REGSCHL_GRADE4TO6", C, false},
        {"A-4", 1542, "Grades 7 - 8", "ELEM_REGSCHL_GRADE7TO8", V, "HIGH_REGSCHL_GRADE7TO8", C, false},
        {"A-5", 1902, "Grades 9 - 12", "ELEM_REGSCHL_GRADE9TO12", C, "HIGH_REGSCHL_GRADE9TO12", V, false},
        {"A-6", 2262, "Continuation Education", "ELEM_REGSCHL_CONT", C, "HIGH_REGSCHL_CONT", V, false},
        {"A-7", 2622, "Opportunity Schools and Full-Day Opportunity Classes", "ELEM_REGSCHL_OPP", V,
         "HIGH_REGSCHL_OPP", V, false},
        {"A-8", 3132, "Home and Hospital", "ELEM_REGSCHL_HOME", V, "HIGH_REGSCHL_HOME", V, false},
        {"A-9", 3540, "Special Education - Special Day Class", "ELEM_SP_EDU_SP_DAY_CLASS", V,
         "HIGH_SP_EDU_SP_DAY_CLASS", V, false},
        {"A-10", 3900, "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]", "ELEM_SP_EDU_NONPUB_56366",
         V, "HIGH_SP_EDU_NONPUB_56366", V, false},
        {"A-11", 4410, "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "ELEM_SP_EDU_NONPUB_56836", V,
         "HIGH_SP_EDU_NONPUB_56836", V, false},
        {"A-12", 4920, "Community Day School (Divisor 70/135/180)", "ELEM_COMM_DAYSCHL", V, "HIGH_COMM_DAYSCHL", V,
         false},
        {"A-13", 5625, "Extended Year Special Education - Special Day Class", "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", V,
         "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", V, false},
        {"A-14", 6135, "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
         "ELEM_EXT_YEAR_NONPUB_56366", V, "HIGH_EXT_YEAR_NONPUB_56366", V, false},
        {"A-15", 6645, "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         "ELEM_EXT_YEAR_NONPUB_56836", V, "HIGH_EXT_YEAR_NONPUB_56836", V, false},
        {"B-1", 7551, "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)", "ELEM_REG_OCCU_ADA", C,
         "HIGH_REG_OCCU_ADA", V, false, 90},
        {"B-2", 8268, "Concurrently Enrolled Secondary Students", "ELEM_ADULT_EDU_CONCURR", C,
         "HIGH_ADULT_EDU_CONCURR", V, false},
        {"B-3", 8628, "Adults Enrolled, State Apportioned", "ELEM_ADULT_EDU_NOT_CONCURR", C,
         "HIGH_ADULT_EDU_NOT_CONCURR", V, false},
        {"B-4", 9138,
         "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since Their 18th Birthday, "
         "Participating in Full-Time Independent Study",
         "ELEM_ADULT_STU_18TH_FULL_STUDY", C, "HIGH_ADULT_STU_18TH_FULL_STUDY", V, false, 140},
        {"B-5", 9960, "Adults in Correctional Facilities ADA", "ELEM_ADULT_EDU_CORRECTIONAL", C,
         "HIGH_ADULT_EDU_CORRECTIONAL", V, false},
        {"B-6", 10326, "ADA Totals (Sum of A-1 through B-5)", "ELEM_ADA_TOT", V, "HIGH_ADA_TOT", V, false},
        {"C-1", 11325, "Grades K - 12 Core Instruction", "ELEM_SUMMERSCHL_GRADEK12_CORE", V,
         "HIGH_SUMMERSCHL_GRADEK12_CORE", V, true},
        {"C-2", 11685, "Grades 7 - 12 Remedial Instruction", "ELEM_SUMMERSCHL_GRADE7TO12", V,
         "HIGH_SUMMERSCHL_GRADE7TO12", V, true},
        {"C-3", 12045, "Grades 2 - 9 for Pupils Retained/Recommended for Retention", "ELEM_SUMMERSCHL_RISK_7TO9", V,
         "HIGH_SUMMERSCHL_RISK_7TO9", V, true},
        {"C-4", 12555,
         "Grades 2 - 6 Pupils at Risk of Retention (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_RISK_2TO6", V, nullptr, E, true},
        {"C-5", 13093,
         "Grades 2 - 6 Pupils at Risk of Retention (Report only hours served from January 1, 2003 through June 30, "
         "2003)",
         "ELEM_SUMMERSCHL_RISK_2TO6_1", V, nullptr, E, true},
        {"C-6", 13873, "Grades 2 - 6 Low STAR Score (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_STAR_2TO6", V, nullptr, E, true},
        {"C-7", 14461,
         "Grades 2 - 6 Low STAR Score (Report only hours served from January 1, 2003 through June 30, 2003)",
         "ELEM_SUMMERSCHL_STAR_2TO6_1", V, nullptr, E, true},
        {"C-8", 15241, "Grades K - 4 Elementary Intensive Reading Program", "ELEM_SUMMERSCHL_INT_K4", V, nullptr, E,
         true},
        {"C-9", 15751, "Grades 7 - 8 Intensive Algebra Instruction Academies Program", "ELEM_SUMMERSCHL_GRADE7TO8_INT",
         V, nullptr, E, true},
        {"C-10", 16261, "Total Supplemental Hours (Sum of C-1 through C-9)", "ELEM_SUMMERSCHL_HR_TOT", V,
         "HIGH_SUMMERSCHL_HR_TOT", V, true},
        {"D-1", 16927,
         "ADA For Students on Full-time Independent Study Included in Section A (A-1 through A-7,A-9,A-13)",
         "ELEM_ADA_IND_STUDY", V, "HIGH_ADA_IND_STUDY", V, false},
        {"D-2", 17581,
         "ADA for Students Participating in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-1", nullptr,
         E, "HIGH_ADA_CALWORK1", V, false, 144},
        {"D-3", 18216,
         "ADA for Students Participating in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-3 and B-4",
         nullptr, E, "HIGH_ADA_CALWORK2", V, false, 144},
        {"D-4", 18876, "Apprentice Hours Pursuant to Section 3074 of the Labor Code", nullptr, E, "HIGH_APPRENTICE_HR",
         V, true},
        {"D-5", 19386,
         "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A (A-2,A-3,A-4,A-5)",
         "ELEM_CUM_ADA_TOT", V, "HIGH_CUM_ADA_TOT", V, true},
        {"D-6", 20601, "5th Hour ADA", "ELEM_COMM_MAND_5TH_HR_ADA", V, "HIGH_COMM_MAND_5TH_HR_ADA", V, false},
        {"D-7", 20961, "6th Hour ADA", "ELEM_COMM_MAND_6TH_HR_ADA", V, "HIGH_COMM_MAND_6TH_HR_ADA", V, false},
        {"D-8", 21681, "5th Hour ADA", "ELEM_COMM_ALL_OTHR_5TH_HR_ADA", V, "HIGH_COMM_ALL_OTHR_5TH_HR_ADA", V, false},
        {"D-9", 22041, "6th Hour ADA", "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", V, "HIGH_COMM_ALL_OTHR_6TH_HR_ADA", V, false},
        {"D-10", 22752, "Pupil Hours for 7th Hour", "ELEM_COMM_AFTER_7TH_HR", V, "HIGH_COMM_AFTER_7TH_HR", V, true},
        {"D-11", 23112, "Pupil Hours for 8th Hour", "ELEM_COMM_AFTER_8TH_HR", V, "HIGH_COMM_AFTER_8TH_HR", V, true},
    };
    return l;
}

struct Heading {
    double top;
    const char* text;
};

// The tops use the same measure as the lines, so a heading must fit the gap between two of them:
// the one at 5250 stands between A-12, which ends at 4920 + 300 = 5220, and A-13 at 5625.
const Heading kHeadings[] = {
    {87, "Regular Elementary and High School ADA"},
    {5250, "Extended Year ADA (Divisor 175)"},
    {7990, "Classes for Adults ADA (Divisor 85/135/175)"},
    {10740, "Supplemental Instructional Hours - Summer School / Before School/ After School/Saturday/Intersession"},
    {19941, "Community Day School - Additional Funds (Divisor 70/135/180)"},
    {20226, "Mandatory Expelled Pupils- [E.C. 48915(d)]"},
    {21306, "All Other Community Day School Pupils"},
    {22377, "After-School Supervised Attendance"},
};

// A bar precedes each of the sections B, C and D: 7344 comes before B-1 at 7551, 10656 before the
// heading at 10740, and 16762 before D-1 at 16927.
const double kDetailBars[] = {7344, 10656, 16762};

// The dark fill of the form's bars and of the blocks over cells that do not apply.
const QColor kDark(64, 0, 64);

// A solid dark block or bar.
void addBlock(Section& s, const QString& name, double left, double top, double width, double height) {
    // Takes twips and converts them here, whereas calls to addLabel, addField and addLine convert
    // their own arguments.
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

// Returns the control it was given, so a call can wrap addLabel or addField and the result can
// still be adjusted.
Control& text(Control& c, bool bold = false, double size = 9) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

// The report catalog makes the layout for the form's name.
[[maybe_unused]] const bool kRegistered = [] {
    // Only the factory is stored at load time; a layout is built when the factory is called.
    registerReportLayout(QStringLiteral("rptATT_SD"), [] { return std::make_unique<rptATT_SD>(); });
    return true;
}();

}  // namespace

// After construction the layout is complete but has no data source until bind is called.
rptATT_SD::rptATT_SD() {
    Name = QStringLiteral("rptATT_SD");
    build();
}

void rptATT_SD::build() {
    report::Report& r = m_layout;
    r.title = QStringLiteral("School District Attendance");
    r.orientation = QPageLayout::Portrait;
    // Already in points, half an inch on each side, so these do not go through pt().
    r.margins = QMarginsF(36, 36, 36, 36);
    r.fontFamily = QStringLiteral("Courier New");

    r.reportHeader().name = QStringLiteral("Section2");
    r.reportHeader().height = 0;
    r.reportFooter().name = QStringLiteral("Sect65");
    r.reportFooter().height = 0;

    // The page header and footer of the printed forms; the driver writes the
    // footer's title line.
    addWorksheetPageHeader(r);
    addWorksheetPageFooter(r);
    // Must follow the call above, which puts Label4 into the footer.
    r.pageFooter().control(QStringLiteral("Label4"))->caption.clear();

    // The detail in two halves: the first is a header of each row (ROW_NO is
    // unique), so every row starts on a new page and its second half follows
    // on the next.
    Section& first = r.addGroup(QStringLiteral("Row"), QStringLiteral("ROW_NO"));
    first.name = QStringLiteral("Section3");
    // The split falls between two lines: B-6 ends at 10326 + 300 = 10626, just inside 10640, so no
    // line is cut in two.
    first.height = pt(kSplit);
    first.newPageBefore = true;   // every row starts a page
    Section& second = r.detail();
    second.name = QStringLiteral("Section3b");
    second.height = pt((kDetailHeight - kSplit) * kSecondPageScale);
    // With no height of its own, the group's footer adds nothing after the second half of a row.
    if (Section* footer = r.groupFooter(QStringLiteral("Row"))) footer->height = 0;
    auto partOf = [&](double top) -> std::pair<Section*, double> {
        return top < kSplit ? std::make_pair(&first, top)
                            : std::make_pair(&second, (top - kSplit) * kSecondPageScale);
    };

    // The column headings go into the first half only and are not repeated above the second. The
    // control name is written out because the text "High School" contains a space.
    for (const char* heading : {"Elementary", "High School"}) {
        const bool elem = heading[0] == 'E';
        text(first.addLabel(QStringLiteral("lbl") + (elem ? QStringLiteral("Elementary") : QStringLiteral("HighSchool")),
                            {pt(elem ? 5920 : 7940), pt(96), pt(elem ? 1890 : 1905), pt(240)},
                            QString::fromLatin1(heading), Align::Right),
             true);
    }
    int n = 0;
    for (const Heading& h : kHeadings) {
        // The design top picks the half: the first three headings land in the first, and the one
        // at 10740 opens the second.
        auto [s, top] = partOf(h.top);
        Control& c = text(s->addLabel(QStringLiteral("lblHeading%1").arg(++n), {pt(180), pt(top), pt(9900), pt(240)},
                                      QString::fromLatin1(h.text)),
                          true);
        // Courier New at 9 points takes 5.4 points a character, so the 495 point label holds 91.
        // The supplemental-hours heading has 100 and runs onto a second line.
        c.canGrow = true;
    }
    // Numbering starts again, as the bars have a name prefix of their own.
    n = 0;
    for (double bar : kDetailBars) {
        auto [s, top] = partOf(bar);
        addBlock(*s, QStringLiteral("Bar%1").arg(++n), 144, top, 9936, 45);
    }

    for (const Line& l : lines()) {
        auto [s, top] = partOf(l.top);
        const QString no = QString::fromLatin1(l.no);
        // The half is chosen by the line's own top, before the rise is taken off. For B-4 the
        // description starts at 9138 - 140 = 8998 while its number and values stay at 9138, which
        // centres them better against the wrapped text.
        Control& desc = text(s->addLabel(QStringLiteral("lblLine") + no, {pt(180), pt(top - l.descriptionRise),
                                                                           pt(kDescriptionWidth), pt(kValueHeight)},
                                         QString::fromUtf8(l.description)));
        desc.canGrow = true;
        text(s->addLabel(QStringLiteral("lblNo") + no, {pt(kNoLeft), pt(top), pt(505), pt(kValueHeight)}, no,
                         Align::Center));
        for (int col = 0; col < 2; ++col) {
            const char* column = col == 0 ? l.elem : l.high;
            const Cell cell = col == 0 ? l.elemCell : l.highCell;
            const double left = col == 0 ? kElemLeft : kHighLeft;
            if (column) {
                Control& f = text(s->addField(QStringLiteral("txt") + QString::fromLatin1(column),
                                              {pt(left), pt(top), pt(kCellWidth), pt(kValueHeight)},
                                              QString::fromLatin1(column), Align::Right));
                f.canGrow = true;
                // 1234.5 prints as "1,234.50" on an ADA line, and a negative value stands in
                // parentheses. Count lines use the same pattern without decimals.
                f.format = QString::fromLatin1(l.whole ? attsd::kCountFormat : attsd::kAdaFormat);
                f.visible = cell == Cell::Value;   // a covered box is bound but never shows
            }
            // Covered and Empty cells look the same on paper. For A-1 the High School block lies
            // over the hidden box of HIGH_REGSCHL_KINDER; for C-4 there is no box beneath it.
            if (cell != Cell::Value)
                addBlock(*s, QStringLiteral("blk") + no + (col == 0 ? QStringLiteral("E") : QStringLiteral("H")),
                         left + 10, top, kBlockWidth, kValueHeight);
            // Drawn for every cell, blocked or not, so both columns keep an unbroken set of rules
            // down the page.
            s->addLine(QStringLiteral("rule") + no + (col == 0 ? QStringLiteral("E") : QStringLiteral("H")), pt(left),
                       pt(top + kValueHeight), pt(left + kCellWidth), pt(top + kValueHeight));
        }
    }
    // A heading or description that wraps keeps its lines clear of the next
    // line's, top to bottom.
    for (Section* s : {&first, &second}) {
        // Only labels that may grow are collected, meaning headings and descriptions. Value fields
        // may grow too but are left out by their kind, and the line numbers and column headings
        // have a fixed height.
        std::vector<const Control*> wrapping;
        for (const Control& c : s->controls)
            if (c.canGrow && c.kind == Control::Kind::Label) wrapping.push_back(&c);
        // Controls were added by kind, headings before descriptions, so their order in the section
        // is not their order on the page. Room made under an upper label can move the ones below
        // it, hence the sort by top.
        std::stable_sort(wrapping.begin(), wrapping.end(),
                         [](const Control* a, const Control* b) { return a->rect.top() < b->rect.top(); });
        QStringList names;
        // Names are gathered before the layout is changed, so the loop below does not depend on
        // pointers into the section's controls.
        for (const Control* c : wrapping) names << c->name;
        for (const QString& name : names) s->makeRoomBelow({name}, r.fontFamily, 0.5);
    }
}

QStringList rptATT_SD::boundColumns() {
    QStringList out;
    // Covered columns are included, since their hidden boxes are bound too; only nullptr is
    // skipped. The 42 lines give 84 cells, 9 of them without a column, so 75 names come out,
    // Elementary before High School on each line.
    for (const Line& l : lines())
        for (const char* c : {l.elem, l.high})
            if (c) out << QString::fromLatin1(c);
    return out;
}

// Copies the rows into a recordset of its own that has exactly the columns the layout binds, plus
// ROW_NO for the grouping. The order of the fields and the order of the values in each row must
// agree, so both follow the same list.
void rptATT_SD::bind(db::Recordset& rows) {
    const QStringList columns = boundColumns();
    std::vector<db::FieldInfo> fields;
    db::FieldInfo rowNo;
    rowNo.name = QStringLiteral("ROW_NO");
    rowNo.type = 3;   // long
    fields.push_back(rowNo);
    for (const QString& c : columns) {
        db::FieldInfo f;
        f.name = c;
        f.type = 5;   // double; the fields print it in their formats
        fields.push_back(f);
    }
    m_data = db::Recordset::fabricate(std::move(fields));
    // With no rows the recordset keeps its columns but stays empty, and it still becomes the data
    // source below.
    if (rows.recordCount() > 0) {
        // The loop moves the cursor of the clone, not that of the caller's rows.
        auto all = rows.clone();
        long row = 0;
        for (all->moveFirst(); !all->EOF(); all->moveNext()) {
            // Numbers run 1, 2, 3 and never repeat within a binding. Two rows with the same number
            // next to each other would fall into one group, and the second would get no first
            // half.
            std::vector<Variant> values{Variant(static_cast<std::int32_t>(++row))};
            for (const QString& c : columns)
                values.push_back(all->hasField(c) ? all->value(c) : Variant::null());
            m_data->appendRow(values);
        }
        m_data->moveFirst();
    }
    // Needed on every call, because the assignment above replaced the recordset that the layout
    // was given last time. The layout gets a bare pointer, so m_data has to stay alive while it
    // prints.
    m_layout.setDataSource(m_data.get());
}

}  // namespace pd
