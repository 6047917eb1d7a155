#include "forms/county_charter_schools/SciCsPages.h"

#include "entry_screen_services/PageCopy.h"
#include "forms/charter_common/PlaceholderBox.h"
#include "forms/county_office_attendance/AttCoePages.h"
#include "foundation/Utilities.h"

#include <QHash>
#include <QScrollArea>
#include <QScrollBar>

namespace pd {

using namespace scics;

namespace {

constexpr int kElemColumn = 2;   // grid column of the Elementary boxes
constexpr int kFirstLineRow = 1; // grid row of the first declared line (under the headings)

// The county office attendance pages' frame: two columns, Tab down each.
EntryPageDecl frame(const char* name, const char* moduleName) {
    return attcoe::pageDecl(name, moduleName, std::vector<attcoe::CoeLine>{});
}

EntryLineDecl heading(const QString& text) {
    EntryLineDecl l;
    l.caption = text;
    return l;
}

// Whether a box takes a decimal. ADA does; a line of whole hours or counts
// refuses one by name; hours shown in whole numbers that are not said to be
// whole take the decimals they hold, as the district attendance form's do.
enum class Takes { Decimals, WholeNumbers };

EntryBoxDecl boxDecl(const QString& column, const QString& tag, const char* format, Takes takes, int digits = 7) {
    EntryBoxDecl b(column, tag);
    b.format = QString::fromLatin1(format);
    b.maxDigits = digits;
    if (takes == Takes::WholeNumbers) b.decimals = 0;
    return b;
}

// A line and its tooltip (the caption, with a colon where asked).
EntryLineDecl line(const QString& no, const QString& caption, bool colon) {
    EntryLineDecl l;
    l.lineNo = no;
    l.caption = caption;
    l.toolTip = colon ? caption + u':' : caption;
    l.captionToolTip = l.toolTip;
    return l;
}

// The classroom-based line under line no of a section, over the columns of
// that line with "Class" in front, with the same tags.
EntryLineDecl classroomLine(const QString& no, const QString& of, const EntryLineDecl& above) {
    EntryLineDecl l = line(no, QStringLiteral("Classroom-based ADA Included in line ") + of, false);
    for (const EntryBoxDecl& b : above.boxes)
        l.boxes.push_back(boxDecl(QStringLiteral("Class") + b.column, b.tag, kAdaFormat, Takes::Decimals));
    return l;
}

}  // namespace

// ---- Page A -------------------------------------------------------------------

EntryPageDecl ctlSciCs_1::declaration() {
    // Where this form's caption differs from the county office form's, by the
    // line's Elementary column.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("CountySchoolTuitionFundElementary"), QStringLiteral("County School Tuition Fund")},
        {QStringLiteral("JuvenileHallsHomesCampsElementary"), QStringLiteral("Juvenile Halls, Homes, and  Camps")},
        {QStringLiteral("CountyGroupHomeInstitutionPupilsElementary"),
         QStringLiteral("County Group Home and Institution Pupils")},
        {QStringLiteral("CommunitySchoolsPupilsElementary1"),
         QStringLiteral("Community Schools Pupils - Probation referred or on probation or parole [E.C. 1981(c)(1) "
                        "and (2) and E.C. 1982]")},
        {QStringLiteral("CommunitySchoolsPupilsElementary2"),
         QStringLiteral("Community Schools Pupils - Pupils expelled under E.C. 48915 (c), E.C. 1981 (c)(3), and "
                        "1982.5")},
        {QStringLiteral("CommunitySchoolsPupilsElementary3"),
         QStringLiteral("Community Schools Pupils - Homeless [E.C. 1981(d)]")},
        {QStringLiteral("OpportunitySchoolsElementary"),
         QStringLiteral("Opportunity Schools and Full-day Opportunity Classes")},
        {QStringLiteral("SpecializedSchoolsElementary"), QStringLiteral("Specialized Schools")},
        {QStringLiteral("TechAGNationalResourceElementary"),
         QStringLiteral("Technical, Agricultural and Natural Resource Conservation Schools")},
    };
    static const QHash<QString, QString> headings = {
        {QStringLiteral("Mandatory Expelled Pupils [E.C. 48915(d)]"),
         QStringLiteral("Mandatory Expelled Pupils [E.C. 48915 (d)]")},
        {QStringLiteral("All Other Community Day School Pupils"), QStringLiteral("All other Community Day School Pupils")},
    };
    // Lines whose tooltip is the caption without a colon.
    static const QStringList plainTips = {QStringLiteral("A-7"), QStringLiteral("A-9"), QStringLiteral("A-19"),
                                          QStringLiteral("A-21"), QStringLiteral("A-23")};

    EntryPageDecl d = frame("ctlSciCs_11", "ctlSciCs_1");
    int n = 0;
    for (const EntryLineDecl& coe : ctlAttCoe_1::declaration().lines) {
        if (coe.lineNo.isEmpty()) {
            d.lines.push_back(heading(headings.value(coe.caption, coe.caption)));
            continue;
        }
        const QString no = QStringLiteral("A-%1").arg(++n);
        const QString& elem = coe.boxes.front().column;
        const bool hours = coe.boxes.front().format == QLatin1String(attcoe::kHoursFormat);
        EntryLineDecl l = line(no, captions.value(elem, coe.caption), !plainTips.contains(no));
        for (const EntryBoxDecl& b : coe.boxes) l.boxes.push_back(boxDecl(b.column, b.tag, hours ? kHoursFormat : kAdaFormat,
                                                                    hours ? Takes::WholeNumbers : Takes::Decimals));
        d.lines.push_back(l);
        if (!hours) d.lines.push_back(classroomLine(QStringLiteral("A-%1").arg(++n), no, l));
    }
    return d;
}

ctlSciCs_1::ctlSciCs_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    leaTypeAtLayout = false;
}

void ctlSciCs_1::SetLEAType(clsGlobalParam& ctx) { attcoe::disableByDistrictType(*this, ctx); }

void ctlSciCs_1::scrollIntoView(QWidget* w) {
    EntryPage::scrollIntoView(w);
    if (w == box(QStringLiteral("CountySchoolTuitionFundElementary")) ||
        w == box(QStringLiteral("CountySchoolTuitionFundHigh")))
        picParent->verticalScrollBar()->setValue(0);
}

// ---- Page B -------------------------------------------------------------------

EntryPageDecl ctlSciCs_2::declaration() {
    // The captions of the county office form's lines B-1 to B-6, in order, and
    // the headings that stand in place of its three (none above B-1).
    static const char* const captions[] = {
        "Regional Occupational Centers/Programs  (Use divisors 85/135/175)",
        "Adults in Correctional Facilities",
        "Handicapped Adults",
        "Adults [E.C. 53616.21]",
        "ADA  included in Line B-1 (ROC/P)",
        "ADA - included in Line B-7 (Adults)",
    };
    static const char* const headings[] = {
        nullptr,
        "Adult Education (Use divisors 70/135/175)",
        "ADA for Students in CalWorks  [E.C. 331175] (Use divisors 85/135/175)",
    };
    EntryPageDecl d = frame("ctlSciCs_22", "ctlSciCs_2");
    int n = 0, h = 0, c = 0;
    for (const EntryLineDecl& coe : ctlAttCoe_2::declaration().lines) {
        if (coe.lineNo.isEmpty()) {
            if (const char* text = headings[h++]) d.lines.push_back(heading(QString::fromLatin1(text)));
            continue;
        }
        const QString no = QStringLiteral("B-%1").arg(++n);
        const QString caption = QString::fromLatin1(captions[c++]);
        // B-11: the boxes' tooltip has the colon, the caption's has none.
        EntryLineDecl l = line(no, caption, true);
        if (no == QLatin1String("B-11")) l.captionToolTip = caption;
        for (const EntryBoxDecl& b : coe.boxes) l.boxes.push_back(boxDecl(b.column, b.tag, kAdaFormat, Takes::Decimals));
        d.lines.push_back(l);
        d.lines.push_back(classroomLine(QStringLiteral("B-%1").arg(++n), no, l));
    }
    return d;
}

ctlSciCs_2::ctlSciCs_2(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    leaTypeAtLayout = false;
}

void ctlSciCs_2::SetLEAType(clsGlobalParam& ctx) { attcoe::disableByDistrictType(*this, ctx); }

// ---- Page C -------------------------------------------------------------------

namespace {

// The lines of page C from top to bottom. A line of the county office form
// (coe: its number there) gives its columns and tags; otherwise elem and
// high do, and a high that names a placeholder ("ST1" ..) has no column.
struct HoursLine {
    const char* no;
    const char* caption;
    const char* coe;
    const char* elem;
    const char* elemTag;
    const char* high;
    const char* highTag;
    const char* format;
    bool boxColon;       // the boxes' tooltip ends with a colon
    bool captionColon;   // the caption's tooltip ends with a colon
    bool total;          // closed, filled by the calculation
};

// A line of the county office form's page C by its number.
const EntryLineDecl& coeLine(const char* no) {
    static const EntryPageDecl coe = ctlAttCoe_3::declaration();
    for (const EntryLineDecl& l : coe.lines)
        if (l.lineNo == QLatin1String(no)) return l;
    static const EntryLineDecl none;
    return none;
}

const std::vector<HoursLine>& hoursLines() {
    static const std::vector<HoursLine> lines = {
        {"C-1", "Grades K - 12 Core Instruction", "C-1", nullptr, nullptr, nullptr, nullptr, kHoursFormat, false,
         false, false},
        {"C-2", "Grades 7 - 12 Remedial Instruction", "C-2", nullptr, nullptr, nullptr, nullptr, kHoursFormat, false,
         false, false},
        {"C-3", "Grades 2 - 9 for Pupils Retained / Recommended for Retention", nullptr, "ELEM_SUMMERSCHL_RET_7TO9",
         "elem", "HIGH_SUMMERSCHL_RET_7TO9", "high", kSummerFormat, true, true, false},
        {"C-4", "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served prior to January 1, 2003)",
         nullptr, "ELEM_SUMMERSCHL_RET_2TO6", "P2", "ST1", "disabled;high", kSummerFormat, false, false, false},
        {"C-5",
         "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served from January 1, 2003 through June 30, "
         "2003)",
         nullptr, "G261Elem", "P1", "ST2", "high;disabled", kSummerFormat, false, true, false},
        {"C-6", "Grades 2 - 6 Low STAR Score  (Report only hours served prior to January 1, 2003)", nullptr,
         "ELEM_SUMMERSCHL_STAR_2TO6", "P2", "ST3", "disabled;high", kSummerFormat, false, false, false},
        {"C-7", "Grades 2 - 6 Low STAR Score  (Report only hours served from January 1, 2003 through June 30, 2003)",
         nullptr, "G26Star1Elem", "P1", "ST4", "high;disabled", kSummerFormat, true, true, false},
        // The Elementary box of C-8 carries the Tag "high"; its High School
        // column is the placeholder ST5.
        {"C-8", "Grades K - 4 Elementary Intensive Reading", nullptr, "GradesK4IntensiveReadingElementary", "high",
         "ST5", "high", kHoursFormat, false, false, false},
        {"C-9", "Grades 7 - 8 Intensive Algebra Instruction Academies Program", nullptr, "ELEM_SUMMERSCHL_7TO8_INT_PGM",
         "elem", "ST6", "disabled;high", kSummerFormat, false, false, false},
        {"C-10", "Total Supplemental Instructional Hours", nullptr, "ELEM_SUPPL_INS_HR_TOT", "elem",
         "HIGH_SUPPL_INS_HR_TOT", "high", kSummerFormat, false, false, true},
    };
    return lines;
}

bool isPlaceholder(const char* name) { return name && name[0] == 'S' && name[1] == 'T'; }

}  // namespace

EntryPageDecl ctlSciCs_3::declaration() {
    EntryPageDecl d = frame("ctlSciCs_33", "ctlSciCs_3");
    d.lines.push_back(heading(QStringLiteral(
        "Supplemental Instructional Hours - Summer School/Before School/ After School/Saturday/Intersession")));
    for (const HoursLine& h : hoursLines()) {
        const QString caption = QString::fromLatin1(h.caption);
        EntryLineDecl l = line(QString::fromLatin1(h.no), caption, h.boxColon);
        l.captionToolTip = h.captionColon ? caption + u':' : caption;
        const int digits = h.total ? 10 : 7;
        // The summer school lines take whole hours; core instruction, remedial
        // instruction and intensive reading (C-1, C-2, C-8) take decimals, and
        // so does the total C-10 that adds them.
        const Takes takes =
            h.format == QLatin1String(kSummerFormat) && !h.total ? Takes::WholeNumbers : Takes::Decimals;
        if (h.coe) {
            for (const EntryBoxDecl& b : coeLine(h.coe).boxes) l.boxes.push_back(boxDecl(b.column, b.tag, h.format, takes));
        } else {
            l.boxes.push_back(
                boxDecl(QString::fromLatin1(h.elem), QString::fromLatin1(h.elemTag), h.format, takes, digits));
            if (isPlaceholder(h.high)) l.boxes.push_back(EntryBoxDecl());
            else
                l.boxes.push_back(
                    boxDecl(QString::fromLatin1(h.high), QString::fromLatin1(h.highTag), h.format, takes, digits));
        }
        d.lines.push_back(l);
    }
    d.lines.push_back(heading(QStringLiteral("Apprentice Program")));
    // C-11 from the county office form: its columns and tags (Elementary closed).
    const EntryLineDecl& apprentice = coeLine("C-4");
    EntryLineDecl l = line(QStringLiteral("C-11"),
                           QStringLiteral("Apprentice Hours Pursuant to Section 3074 of the Labor Code  (60-Minute Clock "
                                          "Hours [E.C. 8152])"),
                           false);
    for (const EntryBoxDecl& b : apprentice.boxes)
        l.boxes.push_back(boxDecl(b.column, b.tag, kHoursFormat, Takes::Decimals));
    d.lines.push_back(l);
    return d;
}

ctlSciCs_3::ctlSciCs_3(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    leaTypeAtLayout = false;
    int row = kFirstLineRow + 1;   // under the page heading
    for (const HoursLine& h : hoursLines()) {
        if (isPlaceholder(h.high)) {
            const QString caption = QString::fromLatin1(h.caption);
            addPlaceholderBox(*this, QString::fromLatin1(h.high), QString::fromLatin1(h.highTag),
                              QString::fromLatin1(h.format), h.boxColon ? caption + u':' : caption, row,
                              kElemColumn + 1);
        }
        if (h.total) {
            DisableControl(box(QString::fromLatin1(h.elem)));
            DisableControl(box(QString::fromLatin1(h.high)));
        }
        ++row;
    }
}

void ctlSciCs_3::SetLEAType(clsGlobalParam& ctx) { attcoe::disableByDistrictType(*this, ctx); }

QWidget* ctlSciCs_3::placeholder(const QString& name) const {
    for (QWidget* w : Controls())
        if (w->objectName() == name) return w;
    return nullptr;
}

double ctlSciCs_3::GradesK4IntensiveReadingHigh() const {
    auto* st5 = qobject_cast<ui::NumericBox*>(placeholder(QStringLiteral("ST5")));
    return st5 ? st5->value() : 0.0;
}

void ctlSciCs_3::setGradesK4IntensiveReadingHigh(double v) {
    if (auto* st5 = qobject_cast<ui::NumericBox*>(placeholder(QStringLiteral("ST5")))) st5->setValue(v);
}

}  // namespace pd
