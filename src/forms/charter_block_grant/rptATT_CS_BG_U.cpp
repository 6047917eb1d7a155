/*
 * Draws the attendance report as a layout in twips and fills it with rows already turned into
 * text. The constructor builds the sections and sets the visibility of the cease question; bind
 * then has rebind copy the source rows into three sets joined by ROW_NO: m_pages with one row per
 * printed record, m_ada for sections A and B, and m_hours for the answers, section C and the days.
 * The line tables feed both the drawing and the column lists, so a line added to a table gets its
 * box and its data together. The kind chosen at construction decides which recordsets feed which
 * sections, and under what title.
 */
#include "forms/charter_block_grant/rptATT_CS_BG_U.h"

#include "forms/charter_block_grant/BgUPages.h"
#include "forms/charter_block_grant/ctlAttCsBgU4.h"
#include "forms/charter_common/CharterPrint.h"
#include "forms/charter_common/DaysOfOperationPage.h"
#include "foundation/clsGlobalParam.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"

#include <QHash>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;
using charterprint::pt;
using charterprint::styled;

const QColor kDark(64, 0, 64);

// A value box bound to a column, right-aligned.
Control& field(Section& s, const QString& name, double left, double top, double width, double height,
               const QString& column) {
    // The column given here has to be a name in the set bound to the section, which rebind fills
    // from adaColumns or hoursColumns.
    return styled(s.addField(name, {pt(left), pt(top), pt(width), pt(height)}, column, Align::Right));
}

// A filled dark block: a bar, or a cell that does not apply.
void block(Section& s, const QString& name, double left, double top, double width, double height) {
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

constexpr double kStep = 300, kValueHeight = 290, kTextLine = 240;
// The three strips of a line must not overlap: captions end at 180 + 5000 = 5180, before the
// number at 5300, which ends at 5800, before the Elementary cell at 6160. That cell ends at 8060,
// leaving 120 before the High School cell at 8180.
constexpr double kCaptionLeft = 180, kCaptionWidth = 5000, kNoLeft = 5300, kNoWidth = 500;
constexpr double kElemLeft = 6160, kHighLeft = 8180, kCellWidth = 1900;
constexpr double kTrackLeft = 3156, kTrackStep = 1440, kTrackWidth = 1170;

// Both formats put negatives in brackets; ADA keeps two decimals and whole counts keep none.
constexpr const char* kAdaFormat = "#,##0.00;(#,##0.00)";
constexpr const char* kWholeFormat = "#,##0;(#,##0)";

const QString kResidentTitle = QStringLiteral("Elementary and High School / NPS/LCI ADA - Resident");
const QString kNonResidentTitle = QStringLiteral("Elementary and High School / NPS/LCI ADA - Non Resident");
const QString kBlankTitle = QStringLiteral("Elementary and High School / NPS/LCI ADA");
const QString kCeaseQuestion = QStringLiteral("Did the charter school cease operation during the current fiscal year?");

// A numbered line: its caption (a "\n" starts a second printed line), its
// Elementary and High School columns (nullptr: a dark cell), whole numbers.
struct Line {
    // The number also names the line's controls and is the key by which windowCaptions finds other
    // wording, so it must be unique within a section.
    QString no;
    QString caption;
    QString elem;
    QString high;
    bool whole = false;
};

// The heading before a block of section A.
QString blockHeading(int n) {
    // Block 4 falls to the default. A "\n" in a heading is counted by captionLines, so it also
    // pushes down the lines that follow.
    switch (n) {
    case 1: return QStringLiteral("Regular Elementary and High School");
    case 2: return QStringLiteral("Extended Year Special Education Special Day Class (Divisor 175 Days)");
    case 3:
        return QStringLiteral("Extended Year Special Education, Nonpublic, Nonsectarian Schools\n[E.C. 56366(a)(7)]  "
                              "(Divisor 175 Days)");
    default:
        return QStringLiteral("Extended Year Special Education, Nonpublic, Nonsectarian Schools\n[E.C. 56836.16]  "
                              "(Divisor 175 Days)");
    }
}

// Builds the ten lines of block n as five pairs, a total and its classroom-based part. Block 2
// starts with A-11 on column "Kinder2" and A-12 on "ClassKinder2", and ends with A-19 on "G9to122"
// and A-20 on "ClassG9to122". The block number is simply appended, so "G9to12" and 2 run together.
// Block 4 ends at A-40, just before the totals.
std::vector<Line> blockLines(int n) {
    const int k = 10 * (n - 1);
    const QString b = QString::number(n);
    struct Span {
        const char* base;
        const char* caption;
        bool high;
    };
    const Span spans[] = {{"Kinder", "Total Kindergarten", false},
                          {"G1to3", "Total Grades 1 - 3", false},
                          {"G4to6", "Total Grades 4 - 6", false},
                          {"G7to8", "Total Grades 7 and 8", false},
                          {"G9to12", "Total Grades 9 - 12", true}};
    std::vector<Line> out;
    int line = k;
    for (const Span& s : spans) {
        const QString total = QString::fromLatin1(s.base) + b;
        const QString classroom = QStringLiteral("Class") + total;
        ++line;
        // Exactly one of the two columns is filled: grades 9 to 12 go to High School and the rest
        // to Elementary. The empty one becomes a dark cell and is left out of the column list.
        out.push_back({QStringLiteral("A-%1").arg(line), QString::fromLatin1(s.caption), s.high ? QString() : total,
                       s.high ? total : QString()});
        ++line;
        // The counter has already moved on, so line - 1 is the total just added: A-12 refers to
        // A-11.
        out.push_back({QStringLiteral("A-%1").arg(line),
                       QStringLiteral("Classroom-based ADA reported in line A-%1").arg(line - 1),
                       s.high ? QString() : classroom, s.high ? classroom : QString()});
    }
    return out;
}

// The first two lines print as ADA with two decimals. A-43 carries the whole flag because it
// counts enrolment, and isWholeColumn finds it through this table.
const std::vector<Line>& totalLines() {
    static const std::vector<Line> l = {
        {"A-41", "ADA Totals (Sum of A-1 through A-39 excluding classroom-based ADA lines)", "RES_ELEM_ADA_TOT",
         "RES_HIGH_ADA_TOT"},
        {"A-42", "Classroom-based ADA Totals (Sum of A-2 through A-40 including only Classroom-based ADA lines)",
         "ClassTotElem", "ClassTotHigh"},
        {"A-43", "Grade 1-12 Cumulative Enrollment Related to\nthe ADA Reported in Section A (A-3,A-5,A-7,A-9)",
         "RES_ELEM_GRADE1TO12_ENROLL", "RES_HIGH_GRADE1TO12_ENROLL", true},
    };
    return l;
}

const std::vector<Line>& sectionBLines() {
    static const std::vector<Line> l = {
        {"B-1", "Kindergarten", "RES_ELEM_SP_ED_KINDER", ""},
        {"B-2", "Classroom-based ADA reported in line B-1", "ClassB2Elem", ""},
        {"B-3", "Grades 1 - 3", "RES_ELEM_SP_ED_56836_1TO3", ""},
        {"B-4", "Classroom-based ADA reported in line B-3", "ClassB4Elem", ""},
        {"B-5", "Grades 4 - 6", "RES_ELEM_SP_ED_56836_4TO6", ""},
        {"B-6", "Classroom-based ADA reported in line B-5", "ClassB6Elem", ""},
        {"B-7", "Grades 7 and 8", "RES_ELEM_SP_ED_56836_7TO8", ""},
        {"B-8", "Classroom-based ADA reported in line B-7", "ClassB8Elem", ""},
        {"B-9", "Grades 9 - 12", "", "RES_HIGH_SP_ED_56836_9TO12"},
        {"B-10", "Classroom-based ADA reported in line B-9", "", "ClassB10High"},
    };
    return l;
}

// Every line here counts hours and is marked whole. C-4 to C-8 have no High School column, so that
// side prints dark.
const std::vector<Line>& sectionCLines() {
    static const std::vector<Line> l = {
        {"C-1", "Grades K - 12 Core Instruction", "ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE", true},
        {"C-2", "Grades 7 - 12 Remedial Instruction", "ELEM_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_GRADE7TO12", true},
        {"C-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention", "ELEM_SUMMERSCHL_RET_7TO9",
         "HIGH_SUMMERSCHL_RET_7TO9", true},
        {"C-4", "Grades 2 - 6 Pupils at Risk of Retention (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_RET_2TO6", "", true},
        {"C-5",
         "Grades 2 - 6 Pupils At Risk of Retention\n(Report only hours served from January 1, 2003 through June 30, "
         "2003 )",
         "G261Elem", "", true},
        {"C-6", "Grades 2 - 6 Low STAR Score (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_STAR_2TO6", "", true},
        {"C-7", "Grades 2 - 6 Low STAR Score (Report only hours served from January 1, 2003 through June 30, 2003)",
         "G26Star1Elem", "", true},
        {"C-8", "Grades 7 - 8 Intensive Algebra Instruction Academies Program", "ELEM_SUMMERSCHL_7TO8_INT_PGM", "",
         true},
        {"C-9", "Total Supplemental Instructional Hours\n(Sum of C-1 through C-8)", "ELEM_SUPPL_INS_HR_TOT",
         "HIGH_SUPPL_INS_HR_TOT", true},
    };
    return l;
}

// The stem is a column name without its track letter: "KADA" stands for the columns "AKADA" to
// "EKADA".
struct TrackLine {
    const char* no;
    const char* caption;
    const char* stem;
};
// The table starts at D-3 because build places the school-day lines D-1 and D-2 by hand. The stems
// must agree with DaysOfOperationPage::trackFields, from which hoursColumns takes the names that
// are filled.
const TrackLine kTrackLines[] = {
    {"D-3", "Kindergarten", "KADA"},      {"D-4", "Classroom-based", "KClassADA"},
    {"D-5", "Grades 1-3", "G1to3ADA"},    {"D-6", "Classroom-based", "G1to3ClassADA"},
    {"D-7", "Grades 4-6", "G4to6ADA"},    {"D-8", "Classroom-based", "G4to6ClassADA"},
    {"D-9", "Grades 7-8", "G7to8ADA"},    {"D-10", "Classroom-based", "G7to8ClassADA"},
    {"D-11", "Grades 9-12", "G9to12ADA"}, {"D-12", "Classroom-based", "G9to12ClassADA"},
};

const char* const kSchoolDays = "Number of school days from July 1 through June 30";

// The captions of the numbered lines as the window's pages word them, by line
// number (blanks run together).
const QHash<QString, QString>& windowCaptions() {
    // Gathered once, on first use. Lines whose number has no hyphen are passed over, and if two
    // pages shared a number the later page would win. simplified() also removes line breaks, so
    // these captions wrap by width alone.
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> out;
        for (const EntryPageDecl& page :
             {ctlATT_CS_BG_U_1::declaration(), NpsLciPage::declaration(ctlAttCsBgU4::layout()),
              ctlATT_CS_BG_U_2::declaration(), DaysOfOperationPage::declaration(QString(), QString(), u'D')})
            for (const EntryLineDecl& l : page.lines)
                if (l.lineNo.contains(u'-')) out.insert(l.lineNo, l.caption.simplified());
        return out;
    }();
    return captions;
}

// The printed lines of a caption of a width (twips): each "\n" starts one,
// and a run longer than the width wraps, at words, about 115 twips a letter.
int captionLines(const QString& caption, double width = kCaptionWidth) {
    // At the caption width of 5000 a printed line holds 43 letters, so the 72 letters of A-41
    // count as two lines. The division rounds up, and an empty part still counts as one line.
    const int perLine = std::max(1, int(width / 115));
    int lines = 0;
    for (const QString& part : caption.split(u'\n')) lines += std::max(1, int((part.size() + perLine - 1) / perLine));
    return lines;
}

// A numbered line at y; returns the y of the next one.
double addLine(Section& s, const Line& l, double y) {
    // The caption may grow, and the returned y must leave room for that: a one-line caption moves
    // on by 300, a two-line one by 300 + 240 = 540. If captionLines counts too few lines, the next
    // line prints over this one.
    Control& cap = charterprint::label(s, QStringLiteral("lblLine") + l.no, kCaptionLeft, y, kCaptionWidth,
                                        Align::Left, l.caption, false);
    cap.canGrow = true;
    charterprint::label(s, QStringLiteral("lblNo") + l.no, kNoLeft, y, kNoWidth, Align::Center, l.no, false);
    for (int col = 0; col < 2; ++col) {
        const QString& column = col == 0 ? l.elem : l.high;
        const double left = col == 0 ? kElemLeft : kHighLeft;
        const QString side = col == 0 ? QStringLiteral("E") : QStringLiteral("H");
        // An empty column name means the line does not apply to that side, so a dark block takes
        // the place of the box. The rule below is drawn in both cases.
        if (!column.isEmpty())
            field(s, QStringLiteral("txt") + column, left, y, kCellWidth, kValueHeight, column);
        else
            block(s, QStringLiteral("blk") + l.no + side, left + 14, y, kCellWidth - 25, kValueHeight);
        s.addLine(QStringLiteral("rule") + l.no + side, pt(left), pt(y + kValueHeight + 10), pt(left + kCellWidth),
                  pt(y + kValueHeight + 10));
    }
    return y + kStep + (captionLines(l.caption) - 1) * kTextLine;
}

// Spaces like addLine, but with the heading's own width, which must be the width the label is
// drawn with or the line count would not fit it.
double addHeading(Section& s, const QString& name, const QString& text, double y, double width = 9000) {
    Control& h = charterprint::label(s, name, kCaptionLeft, y, width, Align::Left, text);
    h.canGrow = true;
    return y + kStep + (captionLines(text, width) - 1) * kTextLine;
}

// The whole flags of the two tables decide first. The day counts and the waiver are in neither
// table, so they are matched by name; the substring test covers "NumberOfSchDayST" as well as the
// five track columns such as "BNumberOfSchDayMT".
bool isWholeColumn(const QString& column) {
    for (const auto* lines : {&totalLines(), &sectionCLines()})
        for (const Line& l : *lines)
            if (l.whole && (column.compare(l.elem, Qt::CaseInsensitive) == 0 ||
                            column.compare(l.high, Qt::CaseInsensitive) == 0))
                return true;
    return column.contains(QLatin1String("NumberOfSchDay"), Qt::CaseInsensitive) ||
           column.compare(QLatin1String("CHECKSBEAppWa"), Qt::CaseInsensitive) == 0;
}

// A CEASE column wins when the rows have one. Otherwise the answer comes from OptionDay: 1 gives
// "Yes", while 0, Null, Empty or a missing column gives "No".
QString ceaseOf(db::Recordset& rows) {
    if (rows.hasField(QStringLiteral("CEASE"))) return vb::strOrEmpty(rows.value(QStringLiteral("CEASE")));
    const Variant day = rows.hasField(QStringLiteral("OptionDay")) ? rows.value(QStringLiteral("OptionDay"))
                                                                    : Variant::null();
    return !day.isNull() && !day.isEmpty() && day.toDouble() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The layouts the report catalog makes.
[[maybe_unused]] const bool kRegistered = [] {
    using K = rptATT_CS_BG_U::Kind;
    // The pairs repeat the names the constructor sets for each kind, so a change to one needs the
    // same change in the other.
    const std::pair<const char*, K> layouts[] = {{"rptATT_CS_BG_U_11", K::Resident},
                                                 {"rptATT_CS_BG_U_22", K::NonResident},
                                                 {"rptATT_CS_BG_U_33", K::Supplemental},
                                                 {"rptATT_CS_BG_E", K::Blank},
                                                 {"rptATT_CS_BG_U", K::UnifiedBlank}};
    for (const auto& [name, kind] : layouts) {
        // The plain copy is needed because a lambda may not capture a structured binding before
        // C++20. The factory makes a new layout object on each call.
        const K k = kind;
        registerReportLayout(QString::fromLatin1(name), [k] { return std::make_unique<rptATT_CS_BG_U>(k); });
    }
    return true;
}();

}  // namespace

// m_kind must be set before build, which reads it for wording and page breaks, and Init comes last
// because it looks up controls that build creates.
rptATT_CS_BG_U::rptATT_CS_BG_U(Kind kind) : m_kind(kind) {
    switch (kind) {
    case Kind::Resident: Name = QStringLiteral("rptATT_CS_BG_U_11"); break;
    case Kind::NonResident: Name = QStringLiteral("rptATT_CS_BG_U_22"); break;
    case Kind::Supplemental: Name = QStringLiteral("rptATT_CS_BG_U_33"); break;
    case Kind::Blank: Name = QStringLiteral("rptATT_CS_BG_E"); break;
    case Kind::UnifiedBlank: Name = QStringLiteral("rptATT_CS_BG_U"); break;
    }
    build();
    Init();
}

// The order here is the order of values in an m_ada row: blocks 1 to 4, the totals, then section
// B. That makes 40 + 6 + 10 = 56 columns. rebind walks the same list for names and for values,
// which keeps them in step.
const QStringList& rptATT_CS_BG_U::adaColumns() {
    static const QStringList columns = [] {
        QStringList out;
        std::vector<Line> all;
        for (int n = 1; n <= 4; ++n)
            for (const Line& l : blockLines(n)) all.push_back(l);
        for (const auto* lines : {&totalLines(), &sectionBLines()})
            for (const Line& l : *lines) all.push_back(l);
        for (const Line& l : all)
            for (const QString& c : {l.elem, l.high})
                if (!c.isEmpty()) out << c;
        return out;
    }();
    return columns;
}

// Lists what the m_hours rows carry, in order: the two answers, section C, the single-track days
// and waiver, then each track field under the letters A to E. A box in Section3c or Section3d
// whose column is not listed here would have no value to print.
const QStringList& rptATT_CS_BG_U::hoursColumns() {
    static const QStringList columns = [] {
        QStringList out{QStringLiteral("CEASE"), QStringLiteral("Dater")};
        for (const Line& l : sectionCLines())
            for (const QString& c : {l.elem, l.high})
                if (!c.isEmpty()) out << c;
        out << QStringLiteral("NumberOfSchDayST") << QStringLiteral("CHECKSBEAppWa");
        for (const QString& f : DaysOfOperationPage::trackFields())
            for (const char* t : {"A", "B", "C", "D", "E"}) out << QString::fromLatin1(t) + f;
        return out;
    }();
    return columns;
}

// A Null or Empty value prints as nothing. The date and the cease answer pass through as text
// because a number format makes no sense for them; all other columns are formatted as numbers.
QString rptATT_CS_BG_U::printedText(const QString& column, const Variant& value) {
    if (value.isNull() || value.isEmpty()) return QString();
    if (column.compare(QLatin1String("Dater"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("CEASE"), Qt::CaseInsensitive) == 0)
        return vb::strOrEmpty(value);
    return printedNumber(value, QString::fromLatin1(isWholeColumn(column) ? kWholeFormat : kAdaFormat));
}

void rptATT_CS_BG_U::build() {
    report::Report& r = m_layout;
    charterprint::pageFrame(r, QStringLiteral("Charter School Block Grant Attendance"));

    // The unified blank form words its lines as the window does.
    const bool windowWords = m_kind == Kind::UnifiedBlank;
    // A number the window's pages do not have falls back to the printed wording, so no line loses
    // its caption.
    auto caption = [&](const QString& no, const QString& printed) {
        return windowWords ? windowCaptions().value(no, printed) : printed;
    };
    // Works on a copy, because the tables are shared statics and changing them would alter the
    // captions of the other kinds too.
    auto worded = [&](const std::vector<Line>& lines) {
        std::vector<Line> out = lines;
        for (Line& l : out) l.caption = caption(l.no, l.caption);
        return out;
    };

    // One group per printed row; its parts are the child sections whose rows
    // carry the same row number.
    Section& rowHeader = r.addGroup(QStringLiteral("Row"), QStringLiteral("ROW_NO"));
    // The row header and the detail have no height: they only carry the grouping, and all visible
    // content sits in the child sections.
    rowHeader.name = QStringLiteral("RowHeader");
    rowHeader.height = 0;
    r.detail().name = QStringLiteral("Detail");
    r.detail().height = 0;

    // Section A, blocks 1 to 3.
    Section& a = r.addChildRows(QStringLiteral("Row"), QStringLiteral("Section3"), nullptr,
                                QStringLiteral("ROW_NO"), QStringLiteral("ROW_NO"));
    a.newPageBefore = true;
    // The title is a bound field and not a fixed label, so the same section can print resident and
    // non-resident rows, each under the title rebind gives it.
    styled(a.addField(QStringLiteral("lblTitle"), {pt(180), pt(60), pt(9900), pt(260)}, QStringLiteral("TITLE"),
                      Align::Center),
           true, 9.5);
    double y = 420;
    // 5920 + 240 is 6160 and 7940 + 240 is 8180, the left edges of the two value columns, so each
    // heading lines up with the right edge of its boxes.
    charterprint::label(a, QStringLiteral("lblElementary"), 5920 + 240, y, kCellWidth, Align::Right,
                         QStringLiteral("Elementary"));
    charterprint::label(a, QStringLiteral("lblHighSchool"), 7940 + 240, y, kCellWidth, Align::Right,
                         QStringLiteral("High School"));
    for (int n = 1; n <= 3; ++n) {
        y = addHeading(a, QStringLiteral("lblBlock%1").arg(n), blockHeading(n), y + 40);
        for (const Line& l : worded(blockLines(n))) y = addLine(a, l, y);
    }
    // The height is set once all lines are placed, since wrapped captions make the final y depend
    // on the wording; the window's words can give another height than the printed ones.
    a.height = pt(y + 60);

    // Block 4, the totals and section B.
    Section& b = r.addChildRows(QStringLiteral("Row"), QStringLiteral("Section3b"), nullptr,
                                QStringLiteral("ROW_NO"), QStringLiteral("ROW_NO"));
    y = addHeading(b, QStringLiteral("lblBlock4"), blockHeading(4), 60);
    for (const Line& l : worded(blockLines(4))) y = addLine(b, l, y);
    y += 60;
    for (const Line& l : worded(totalLines())) y = addLine(b, l, y);
    block(b, QStringLiteral("ShapeB"), 144, y, 9930, 45);
    // The width of 8444 holds 73 letters. The first part has 88 and takes two lines, the second
    // takes one, so the section's lines start 300 + 2 * 240 = 780 below the heading.
    y = addHeading(b, QStringLiteral("lblSectionB"),
                   QStringLiteral("Special Ed-Nonpublic, Nonsectarian Schools/Licensed Children's Institutions ADA "
                                  "per E.C.\n56836.16 reported in Section A"),
                   y + 120, 6444 + 2000);
    for (const Line& l : worded(sectionBLines())) y = addLine(b, l, y);
    block(b, QStringLiteral("ShapeBEnd"), 144, y + 20, 9930, 45);
    b.height = pt(y + 100);

    // The answers and section C.
    Section& c = r.addChildRows(QStringLiteral("Row"), QStringLiteral("Section3c"), nullptr,
                                QStringLiteral("ROW_NO"), QStringLiteral("ROW_NO"));
    // Starts the hours part on a new page; the end of this method takes that back for the
    // elementary and high school blank form.
    c.newPageBefore = true;
    charterprint::label(c, QStringLiteral("lblSupplemental"), 180, 30, 9756, Align::Center,
                         QStringLiteral("Supplemental and Days of Operation"));
    y = 462;
    charterprint::label(c, QStringLiteral("lbl200"), 180, y, 7900, Align::Left, kCeaseQuestion);
    field(c, QStringLiteral("txt200"), 8176, y, kCellWidth, kValueHeight, QStringLiteral("CEASE"));
    c.addLine(QStringLiteral("ln200"), pt(8757), pt(y + 300), pt(8757 + 1314), pt(y + 300));
    y = 900;
    charterprint::label(c, QStringLiteral("lblDater"), 180, y, 6333, Align::Left,
                         QStringLiteral("Enter Date (month, day, year) that instruction commenced"));
    field(c, QStringLiteral("txtDater"), 8176, y, kCellWidth, kValueHeight, QStringLiteral("Dater"));
    c.addLine(QStringLiteral("lnDater"), pt(8757), pt(y + 300), pt(8757 + 1314), pt(y + 300));
    y = addHeading(c, QStringLiteral("lblSectionC"),
                   QStringLiteral("Supplemental Instructional Hours\nSummer School/Before School/After "
                                  "School/Saturday/Intersession"),
                   y + 420, 7000);
    // addHeading returned the y of the first line, so one step back puts the column headings
    // beside the last line of the section heading: the heading starts at 1320, counts three lines
    // and returns 2100, and these labels sit at 1800.
    charterprint::label(c, QStringLiteral("lblElementaryC"), 5920 + 240, y - kStep, kCellWidth, Align::Right,
                         QStringLiteral("Elementary"));
    charterprint::label(c, QStringLiteral("lblHighSchoolC"), 7940 + 240, y - kStep, kCellWidth, Align::Right,
                         QStringLiteral("High School"));
    for (const Line& l : worded(sectionCLines())) y = addLine(c, l, y);
    block(c, QStringLiteral("ShapeC"), 144, y + 20, 9930, 45);
    c.height = pt(y + 100);

    // Days of operation.
    Section& d = r.addChildRows(QStringLiteral("Row"), QStringLiteral("Section3d"), nullptr,
                                QStringLiteral("ROW_NO"), QStringLiteral("ROW_NO"));
    y = 60;
    charterprint::label(d, QStringLiteral("lblSingleTrack"), 165, y, 3000, Align::Left, QStringLiteral("Single Track"));
    y += kStep;
    charterprint::label(d, QStringLiteral("lblD1"), 165, y, 5895, Align::Left, QString::fromLatin1(kSchoolDays),
                         false);
    charterprint::label(d, QStringLiteral("lblNoD-1"), 7794, y, 465, Align::Center, QStringLiteral("D-1"), false);
    field(d, QStringLiteral("txtNumberOfSchDayST"), 8340, y, 1602, kValueHeight, QStringLiteral("NumberOfSchDayST"));
    d.addLine(QStringLiteral("lnD1"), pt(8340), pt(y + 300), pt(8340 + 1602), pt(y + 300));
    y += kStep + 60;
    charterprint::label(d, QStringLiteral("lblMultiTrack"), 144, y, 3000, Align::Left, QStringLiteral("Multi Track"));
    charterprint::label(d, QStringLiteral("lblSBEAppWa"), 6000, y, 2250, Align::Right,
                         QStringLiteral("SBE Approved waiver"));
    field(d, QStringLiteral("txtCHECKSBEAppWa"), 8340, y, 1602, kValueHeight, QStringLiteral("CHECKSBEAppWa"));
    d.addLine(QStringLiteral("lnWaiver"), pt(8340), pt(y + 300), pt(8340 + 1602), pt(y + 300));
    y += kStep;
    charterprint::label(d, QStringLiteral("lblD2"), 165, y, 5895, Align::Left, QString::fromLatin1(kSchoolDays),
                         false);
    y += kStep;
    charterprint::label(d, QStringLiteral("lblNoD-2"), 738, y, 465, Align::Center, QStringLiteral("D-2"), false);
    for (int t = 0; t < 5; ++t) {
        // Track letter first, then the field: t = 1 gives "BNumberOfSchDayMT" at 1428 + 1728 =
        // 3156. The fifth box lands at 8340, under the single-track box.
        const QString column = QString(QChar(u'A' + t)) + QStringLiteral("NumberOfSchDayMT");
        const double left = 1428 + t * 1728;
        field(d, QStringLiteral("txt") + column, left, y, 1602, kValueHeight, column);
        d.addLine(QStringLiteral("ln") + column, pt(left), pt(y + 300), pt(left + 1602), pt(y + 300));
    }
    y += kStep + 120;
    charterprint::label(d, QStringLiteral("lblP2"), 144, y, 3000, Align::Left, QStringLiteral("ADA Reported at P-2"));
    y += kStep;
    for (int t = 0; t < 5; ++t)
        charterprint::label(d, QStringLiteral("lblTrack%1").arg(QChar(u'A' + t)), kTrackLeft + t * kTrackStep, y,
                             kTrackWidth, Align::Right, QStringLiteral("TRACK %1").arg(QChar(u'A' + t)));
    y += kStep;
    for (const TrackLine& tl : kTrackLines) {
        const QString no = QString::fromLatin1(tl.no);
        charterprint::label(d, QStringLiteral("lblD") + no, 162, y, 2193, Align::Center,
                             caption(no, QString::fromLatin1(tl.caption)), false);
        charterprint::label(d, QStringLiteral("lblNo") + no, 2466, y, 465, Align::Center, no, false);
        for (int t = 0; t < 5; ++t) {
            // The same letter-and-stem rule as the school days: t = 2 with "G1to3ADA" gives
            // "CG1to3ADA". The boxes share kTrackLeft and kTrackStep with the TRACK headings, so
            // both move together.
            const QString column = QString(QChar(u'A' + t)) + QString::fromLatin1(tl.stem);
            const double left = kTrackLeft + t * kTrackStep;
            field(d, QStringLiteral("txt") + column, left, y, kTrackWidth, kValueHeight, column);
            d.addLine(QStringLiteral("ln") + column, pt(left), pt(y + 300), pt(left + kTrackWidth), pt(y + 300));
        }
        y += kStep + 60;
    }
    block(d, QStringLiteral("ShapeD"), 144, y + 20, 9930, 45);
    d.height = pt(y + 100);

    // A blank form asks the question in every period, with no answer; the
    // elementary and high school one runs its parts on without a page break.
    if (m_kind == Kind::Blank) c.newPageBefore = false;
    // Only the answer and its rule are hidden; the question itself stays. Init returns early for
    // these two kinds, so nothing later shows the answer again.
    if (m_kind == Kind::Blank || m_kind == Kind::UnifiedBlank) {
        for (const char* name : {"txt200", "ln200"})
            if (Control* x = c.control(QString::fromLatin1(name))) x->visible = false;
    }
}

// In the Annual period the question, its answer and its rule are hidden; without global parameters
// they show. Visibility is set both ways because bind calls this again, and the period may have
// changed since construction.
void rptATT_CS_BG_U::Init() {
    if (m_kind == Kind::Blank || m_kind == Kind::UnifiedBlank) return;
    const bool shown = !hasGlobalParam() || gParam().ReportPeriod != 3;
    for (const char* name : {"lbl200", "txt200", "ln200"})
        if (Control* c = control(QStringLiteral("Section3c"), QString::fromLatin1(name))) c->visible = shown;
}

// Keeps bare pointers, so both recordsets must outlive their use by rebind. Call it before bind,
// since nothing is rebuilt here; of the five kinds, Resident is the one that reads them.
void rptATT_CS_BG_U::bindFurther(db::Recordset& nonResident, db::Recordset& supplemental) {
    m_nonResident = &nonResident;
    m_supplemental = &supplemental;
}

void rptATT_CS_BG_U::bind(db::Recordset& rows) {
    m_main = &rows;
    Init();
    rebind();
}

void rptATT_CS_BG_U::rebind() {
    // TITLE goes in front of the ADA columns because the rows below are appended by position as
    // ROW_NO, TITLE, then the columns.
    QStringList adaFields = adaColumns();
    adaFields.prepend(QStringLiteral("TITLE"));
    m_pages = printedRowSet({});
    m_ada = printedRowSet(adaFields);
    m_hours = printedRowSet(hoursColumns());
    long rowNo = 0;
    // Adds the rows of one source under running numbers that continue from call to call. A null or
    // empty source adds nothing and uses up no number.
    auto append = [&](db::Recordset* rows, bool ada, bool hours, const QString& title) {
        if (!rows || rows->recordCount() <= 0) return;
        // Walking a clone leaves the caller's cursor where it was, and lets the unified blank form
        // pass the same rows three times.
        auto all = rows->clone();
        for (all->moveFirst(); !all->EOF(); all->moveNext()) {
            // This number joins the sets: the page row and its ADA or hours row carry the same
            // one. With both flags set, as for the Blank kind, one number brings up all four child
            // sections.
            const Variant no(static_cast<std::int32_t>(++rowNo));
            m_pages->appendRow({no});
            if (ada) {
                std::vector<Variant> values{no, Variant(title)};
                // A column the source lacks becomes empty text and its place is still filled;
                // skipping it would shift the later values into the wrong columns.
                for (const QString& c : adaColumns())
                    values.push_back(Variant(all->hasField(c) ? printedText(c, all->value(c)) : QString()));
                m_ada->appendRow(values);
            }
            if (hours) {
                std::vector<Variant> values{no};
                for (const QString& c : hoursColumns()) {
                    // CEASE is worked out even when the source has no such column, so it cannot go
                    // through the hasField test the others use.
                    if (c == QLatin1String("CEASE")) values.push_back(Variant(ceaseOf(*all)));
                    else values.push_back(Variant(all->hasField(c) ? printedText(c, all->value(c)) : QString()));
                }
                m_hours->appendRow(values);
            }
        }
    };
    // The order of the calls is the print order. Two resident rows, one non-resident and one
    // supplemental row get numbers 1 to 4: m_pages holds four rows, m_ada the first three and
    // m_hours the fourth. One row of the unified blank form becomes three numbers: resident,
    // non-resident and hours.
    switch (m_kind) {
    case Kind::Resident:
        append(m_main, true, false, kResidentTitle);
        append(m_nonResident, true, false, kNonResidentTitle);
        append(m_supplemental, false, true, QString());
        break;
    case Kind::NonResident: append(m_main, true, false, kNonResidentTitle); break;
    case Kind::Supplemental: append(m_main, false, true, QString()); break;
    case Kind::Blank: append(m_main, true, true, kBlankTitle); break;
    case Kind::UnifiedBlank:
        append(m_main, true, false, kResidentTitle);
        append(m_main, true, false, kNonResidentTitle);
        append(m_main, false, true, QString());
        break;
    }
    // The cursors are put back to the start after appending; an empty set is left alone, having no
    // first row to move to.
    for (db::Recordset* set : {m_pages.get(), m_ada.get(), m_hours.get()})
        if (set->recordCount() > 0) set->moveFirst();
    // The sections hold bare pointers into sets that were replaced above, so they must be pointed
    // at the new ones on every rebind, before the layout is used again.
    for (const char* name : {"Section3", "Section3b"}) m_layout.section(QString::fromLatin1(name))->childRows = m_ada.get();
    for (const char* name : {"Section3c", "Section3d"})
        m_layout.section(QString::fromLatin1(name))->childRows = m_hours.get();
    m_layout.setDataSource(m_pages.get());
}

}  // namespace pd
