#include "forms/charter_block_grant_eh/rptAttCsBgEhs.h"

#include "forms/charter_common/DaysOfOperationPage.h"
#include "forms/charter_revenue_limit/CsRlPages.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"

#include <cstring>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

constexpr double pt(double twips) { return twips / 20.0; }

constexpr double kStep = 315, kExtraLine = 170, kValueHeight = 290;
constexpr double kElemLeft = 6170, kHighLeft = 8180, kCellWidth = 1895, kBlockWidth = 1875;
constexpr double kTrackLeft = 4300, kTrackWidth = 1150;
const QColor kDark(64, 0, 64);

enum class Part { SectionA, SectionsBC, Days };

struct Line {
    Part part;
    const char* no;   // "" for a heading
    const char* caption;
    const char* elem;
    const char* high;
    bool whole;
};

const std::vector<Line>& lines() {
    constexpr Part A = Part::SectionA, B = Part::SectionsBC;
    static const std::vector<Line> l = {
        {A, "", "Regular Elementary and High School", nullptr, nullptr, false},
        {A, "A-1", "Kindergarten", "ELEM_KINDER", nullptr, false},
        {A, "A-2", "Classroom-based ADA included in line A-1", "AdaClassEK", nullptr, false},
        {A, "A-3", "Grades 1 - 3", "ELEM_GRADE1TO3", nullptr, false},
        {A, "A-4", "Classroom-based ADA included in line A-3", "AdaClassE1to3", nullptr, false},
        {A, "A-5", "Grades 4 - 6", "ELEM_GRADE4TO6", nullptr, false},
        {A, "A-6", "Classroom-based ADA included in line A-5", "AdaClassE4to6", nullptr, false},
        {A, "A-7", "Grades 7 - 8", "ELEM_GRADE7TO8", nullptr, false},
        {A, "A-8", "Classroom-based ADA included in line A-7", "AdaClassE7to8", nullptr, false},
        {A, "A-9", "Grades 9 - 12", nullptr, "HIGH_GRADE9TO12", false},
        {A, "A-10", "Classroom-based ADA included in line A-9", nullptr, "AdaClassH9to12", false},
        {A, "A-11", "Extended Year Special Education - Special Day Class", "SpDayElem", "SpDayHigh", false},
        {A, "A-12", "Classroom-based ADA included in line A-11", "ClassA12Elem", "ClassA12High", false},
        {A, "A-13", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]",
         "ExtYrNpNsElem", "ExtYrNpNsHigh", false},
        {A, "A-14", "Classroom-based ADA included in line A-13", "ClassA14Elem", "ClassA14High", false},
        {A, "A-15", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         "ExtYrNpNs1Elem", "ExtYrNpNs1High", false},
        {A, "A-16", "Classroom-based ADA included in line A-15", "ClassA16Elem", "ClassA16High", false},
        {A, "A-17", "ADA Totals", "ELEM_ADA_TOT", "HIGH_ADA_TOT", false},
        {A, "A-18", "Classroom-based ADA Totals", "ClassTotElem", "ClassTotHigh", false},
        {A, "A-19", "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A",
         "ELEM_GRADE1TO12_CUM_ENROLL", "HIGH_GRADE1TO12_CUM_ENROLL", true},
        {B, "", "Special Ed-Nonpublic, Nonsectarian Schools/ Licensed Children's Institutions ADA per [E.C. 56836.16] "
                "included in Section A",
         nullptr, nullptr, false},
        {B, "B-1", "Kindergarten", "ELEM_SP_ED_56836_KINDER", nullptr, false},
        {B, "B-2", "Classroom-based ADA included in Line B-1", "ClassB2Elem", nullptr, false},
        {B, "B-3", "Grades 1 - 3", "ELEM_SP_ED_56836_1TO3", nullptr, false},
        {B, "B-4", "Classroom-based ADA included in Line B-3", "ClassB4Elem", nullptr, false},
        {B, "B-5", "Grades 4 - 6", "ELEM_SP_ED_56836_4TO6", nullptr, false},
        {B, "B-6", "Classroom-based ADA included in Line B-5", "ClassB6Elem", nullptr, false},
        {B, "B-7", "Grades 7 - 8", "ELEM_SP_ED_56836_7TO8", nullptr, false},
        {B, "B-8", "Classroom-based ADA included in Line B-7", "ClassB8Elem", nullptr, false},
        {B, "B-9", "Grades 9 - 12", nullptr, "HIGH_SP_ED_56836_9TO12", false},
        {B, "B-10", "Classroom-based ADA included in Line B-9", nullptr, "ClassB10High", false},
        {B, "", "Supplemental Instructional Hours - Summer School / Before School/ After School/Saturday/Intersession",
         nullptr, nullptr, true},
        {B, "C-1", "Grades K-12 Core Instruction", "ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE",
         true},
        {B, "C-2", "Grades 7 - 12 Remedial Instruction", "ELEM_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_GRADE7TO12",
         true},
        {B, "C-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention", "ELEM_SUMMERSCHL_RET_7TO9",
         "HIGH_SUMMERSCHL_RET_7TO9", true},
        {B, "C-4", "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_RET_2TO6", nullptr, true},
        {B, "C-5",
         "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served from January 1, 2003 through June 30, "
         "2003)",
         "G261Elem", nullptr, true},
        {B, "C-6", "Grades 2 - 6 Low STAR Score (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_STAR_2TO6", nullptr, true},
        {B, "C-7", "Grades 2 - 6 Low STAR Score (Report only hours served from January 1, 2003 through June 30, 2003)",
         "G26Star1Elem", nullptr, true},
        {B, "C-8", "Grades 7 - 8 Intensive Algebra Instruction Academies Program", "ELEM_SUMMERSCHL_7TO8_INT_PGM",
         nullptr, true},
        {B, "C-9", "Total Supplemental Instructional Hours", "ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT", true},
    };
    return l;
}

struct TrackRow {
    const char* no;
    const char* caption;
    const char* field;
};

const TrackRow kTrackRows[] = {
    {"D-3", "Kindergarten", "KADA"},         {"D-3a", "Classroom-based", "KClassADA"},
    {"D-4", "Grades 1 - 3", "G1to3ADA"},     {"D-4a", "Classroom-based", "G1to3ClassADA"},
    {"D-5", "Grades 4 - 6", "G4to6ADA"},     {"D-5a", "Classroom-based", "G4to6ClassADA"},
    {"D-6", "Grades 7 - 8", "G7to8ADA"},     {"D-6a", "Classroom-based", "G7to8ClassADA"},
    {"D-7", "Grades 9 - 12", "G9to12ADA"},   {"D-7a", "Classroom-based", "G9to12ClassADA"},
};

const char* const kSchoolDays = "Number of school days from July 1 through June 30";

bool isWholeColumn(const QString& column) {
    for (const Line& l : lines())
        for (const char* c : {l.elem, l.high})
            if (c && column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return l.whole;
    return column.contains(QLatin1String("NumberOfSchDay"), Qt::CaseInsensitive) ||
           column.compare(QLatin1String("CHECKSBEAppWa"), Qt::CaseInsensitive) == 0;
}

Control& styled(Control& c, bool bold = false, double size = 8.5) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

Control& label(Section& s, const QString& name, double left, double top, double width, Align align,
               const QString& caption = QString(), bool bold = true) {
    return styled(s.addLabel(name, {pt(left), pt(top), pt(width), pt(240)}, caption, align), bold);
}

void block(Section& s, const QString& name, double left, double top, double width, double height) {
    s.addBox(name, {pt(left), pt(top), pt(width), pt(height)}, kDark);
}

// The page header and footer whose labels the print driver fills, and the
// report's own settings. The printed form leaves room under its title for the
// charter school's funding line, which the driver adds; the worksheet keeps
// its header as designed.
void frame(report::Report& r, const QString& title, bool fundingLine) {
    r.title = title;
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(36, 36, 36, 36);
    r.fontFamily = QStringLiteral("Courier New");
    r.reportHeader().name = QStringLiteral("Section2");
    r.reportHeader().height = 0;
    r.reportFooter().name = QStringLiteral("Sect65");
    r.reportFooter().height = 0;

    const double titleTop = fundingLine ? 40 : 144, bar = fundingLine ? 640 : 432;
    const double rows[3] = {bar + 144, bar + 432, bar + 720};
    Section& ph = r.pageHeader();
    ph.name = QStringLiteral("Section1");
    ph.height = pt(rows[2] + 378);
    styled(label(ph, QStringLiteral("lblformname"), 144, titleTop, 9936, Align::Center), true, 10.5).canGrow = true;
    block(ph, QStringLiteral("Shape1"), 144, bar, 9930, 45);
    label(ph, QStringLiteral("lblCountyName"), 144, rows[0], 7056, Align::Left);
    label(ph, QStringLiteral("lblFiscalYear"), 7344, rows[0], 2724, Align::Right);
    label(ph, QStringLiteral("lblDistrictName"), 144, rows[1], 7056, Align::Left);
    label(ph, QStringLiteral("lblperiod"), 7344, rows[1], 2724, Align::Right);
    label(ph, QStringLiteral("Label9"), 144, rows[2], 1440, Align::Left, QStringLiteral("CDS CODE"));
    label(ph, QStringLiteral("lblCountyID"), 1584, rows[2], 570, Align::Left);
    label(ph, QStringLiteral("lblDistrictID"), 2160, rows[2], 870, Align::Left);
    label(ph, QStringLiteral("lblSchoolID"), 3024, rows[2], 1440, Align::Left);
    label(ph, QStringLiteral("lblCertKey"), 5904, rows[2], 4170, Align::Right);
    block(ph, QStringLiteral("Shape2"), 144, rows[2] + 288, 9930, 45);

    Section& pf = r.pageFooter();
    pf.name = QStringLiteral("Sec45");
    pf.height = pt(1077);
    block(pf, QStringLiteral("Shape3"), 144, 0, 9936, 45);
    label(pf, QStringLiteral("Label3"), 144, 144, 5184, Align::Left, QStringLiteral("Ostrevane"));
    label(pf, QStringLiteral("Label4"), 144, 432, 5184, Align::Left);
    label(pf, QStringLiteral("Label1"), 144, 720, 9924, Align::Center, QStringLiteral("Page %p of %P"));
    label(pf, QStringLiteral("Label2"), 7056, 720, 3000, Align::Right, QStringLiteral("%d  %T"));
    label(pf, QStringLiteral("lblVersion"), 144, 720, 1440, Align::Left);
}

// The catalog makes the printed form for the form's name; the revenue
// reports make the worksheet by its layout name.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptAttCsBgEhsForm"), [] { return std::make_unique<rptAttCsBgEhsForm>(); });
    registerReportLayout(QStringLiteral("rptATT_CS_BG_EHS"), [] { return std::make_unique<rptATT_CS_BG_EHS>(); });
    return true;
}();

}  // namespace

// ---- the printed form ------------------------------------------------------------

rptAttCsBgEhsForm::rptAttCsBgEhsForm() {
    Name = QStringLiteral("rptAttCsBgEhsForm");
    report::Report& r = m_layout;
    frame(r, QStringLiteral("Charter School Block Grant Attendance, Elementary and High School Districts"), true);

    Section& sectionA = r.addGroup(QStringLiteral("Row"), QStringLiteral("ROW_NO"));
    sectionA.name = QStringLiteral("Section3");
    Section& sectionsBC = r.detail();
    sectionsBC.name = QStringLiteral("Section3b");
    Section& days = *r.groupFooter(QStringLiteral("Row"));
    days.name = QStringLiteral("Section3c");

    double top = 60;
    label(sectionA, QStringLiteral("lblDater"), 180, top, 7600, Align::Left,
          QStringLiteral("Enter Date (month, day, year) that instruction commenced (P-2 and Annual Only)"), false);
    styled(sectionA.addField(QStringLiteral("txtDater"), {pt(kHighLeft), pt(top), pt(kCellWidth), pt(240)},
                             QStringLiteral("Dater"), Align::Right));
    sectionA.addLine(QStringLiteral("lnDater"), pt(kHighLeft), pt(top + 260), pt(kHighLeft + kCellWidth),
                     pt(top + 260));
    top += kStep + 60;
    label(sectionA, QStringLiteral("lblElementary"), kElemLeft, top, kCellWidth, Align::Right,
          QStringLiteral("Elementary"));
    label(sectionA, QStringLiteral("lblHighSchool"), kHighLeft, top, kCellWidth, Align::Right,
          QStringLiteral("High School"));
    top += kStep;

    double partTop[3] = {top, 60, 60};
    int n = 0;
    for (const Line& l : lines()) {
        const int part = static_cast<int>(l.part);
        Section& s = part == 0 ? sectionA : (part == 1 ? sectionsBC : days);
        double& y = partTop[part];
        const QString no = QString::fromLatin1(l.no);
        if (no.isEmpty()) {
            y += 60;
            label(s, QStringLiteral("lblHeading%1").arg(++n), 180, y, 9900, Align::Left, QString::fromLatin1(l.caption))
                .canGrow = true;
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
            if (column)
                styled(s.addField(QStringLiteral("txt") + QString::fromLatin1(column),
                                  {pt(left), pt(y), pt(kCellWidth), pt(kValueHeight)}, QString::fromLatin1(column),
                                  Align::Right));
            else
                block(s, QStringLiteral("blk") + no + side, left + 10, y, kBlockWidth, kValueHeight);
            s.addLine(QStringLiteral("rule") + no + side, pt(left), pt(y + kValueHeight), pt(left + kCellWidth),
                      pt(y + kValueHeight));
        }
        y += kStep + (captionLines - 1) * kExtraLine;
    }

    // The days of operation.
    double& y = partTop[2];
    label(days, QStringLiteral("lblDaysHeading"), 180, y, 9900, Align::Left, QStringLiteral("Days of Operation"));
    y += kStep;
    label(days, QStringLiteral("lblSingleTrack"), 180, y, 3000, Align::Left, QStringLiteral("Single Track"));
    y += kStep;
    label(days, QStringLiteral("lblD1"), 180, y, 3500, Align::Left, QString::fromLatin1(kSchoolDays), false).canGrow =
        true;
    label(days, QStringLiteral("lblNoD-1"), 3750, y, 480, Align::Center, QStringLiteral("D-1"), false);
    styled(days.addField(QStringLiteral("txtNumberOfSchDayST"), {pt(kTrackLeft), pt(y), pt(kTrackWidth - 50), pt(240)},
                         QStringLiteral("NumberOfSchDayST"), Align::Right));
    y += kStep + 200;
    label(days, QStringLiteral("lblMultiTrack"), 180, y, 3000, Align::Left, QStringLiteral("Multi Track"));
    label(days, QStringLiteral("lblSBEAppWa"), 5800, y, 3200, Align::Right, QStringLiteral("SBE Approved Waiver"), false);
    styled(days.addField(QStringLiteral("txtCHECKSBEAppWa"), {pt(9100), pt(y), pt(900), pt(240)},
                         QStringLiteral("CHECKSBEAppWa"), Align::Right));
    y += kStep;
    auto trackRow = [&](const QString& no, const QString& caption, const QString& field) {
        label(days, QStringLiteral("lblD") + no, 180, y, 3500, Align::Left, caption, false).canGrow = true;
        label(days, QStringLiteral("lblNo") + no, 3750, y, 480, Align::Center, no, false);
        for (int t = 0; t < 5; ++t) {
            const QString column = QString(QChar(u'A' + t)) + field;
            styled(days.addField(QStringLiteral("txt") + column,
                                 {pt(kTrackLeft + t * kTrackWidth), pt(y), pt(kTrackWidth - 50), pt(240)}, column,
                                 Align::Right));
        }
        y += kStep;
    };
    trackRow(QStringLiteral("D-2"), QString::fromLatin1(kSchoolDays), QStringLiteral("NumberOfSchDayMT"));
    y += 200;
    label(days, QStringLiteral("lblP2"), 180, y, 3600, Align::Left, QStringLiteral("ADA reported at P-2"));
    for (int t = 0; t < 5; ++t)
        label(days, QStringLiteral("lblTrack%1").arg(QChar(u'A' + t)), kTrackLeft + t * kTrackWidth, y,
              kTrackWidth - 50, Align::Right, QStringLiteral("TRACK %1").arg(QChar(u'A' + t)));
    y += kStep;
    for (const TrackRow& row : kTrackRows)
        trackRow(QString::fromLatin1(row.no), QString::fromLatin1(row.caption), QString::fromLatin1(row.field));

    sectionA.height = pt(partTop[0]);
    sectionsBC.height = pt(partTop[1]);
    days.height = pt(y);
}

QStringList rptAttCsBgEhsForm::boundColumns() {
    QStringList out{QStringLiteral("Dater")};
    for (const Line& l : lines())
        for (const char* c : {l.elem, l.high})
            if (c) out << QString::fromLatin1(c);
    out << QStringLiteral("NumberOfSchDayST") << QStringLiteral("CHECKSBEAppWa");
    for (const QString& f : DaysOfOperationPage::trackFields())
        for (const char* t : {"A", "B", "C", "D", "E"}) out << QString::fromLatin1(t) + f;
    return out;
}

QString rptAttCsBgEhsForm::printedText(const QString& column, const Variant& value) {
    if (value.isNull() || value.isEmpty()) return QString();
    if (column.compare(QLatin1String("Dater"), Qt::CaseInsensitive) == 0) return vb::strOrEmpty(value);
    return vb::format(value, QString::fromLatin1(isWholeColumn(column) ? csrl::kCountFormat : csrl::kAdaFormat));
}

void rptAttCsBgEhsForm::bind(db::Recordset& rows) { bindPrinted(rows, boundColumns(), printedText); }

// ---- the GATE worksheet ------------------------------------------------------------

namespace {

struct GateLine {
    const char* caption;
    const char* field;
};

const GateLine kGateLines[] = {
    {"1999-00 Per ADA Amount", "PerADAAmt1999_00"},
    {"PY P-2 ADA - District", "PYP2ADA_District"},
    {"PY P-2 ADA - Charter", "PYP2ADA_Charter"},
    {"Total PY P-2 ADA", "TotalPYP2ADA"},
    {"1999-00 Per ADA Amount times Total PY P-2 ADA", "PerADAAmt1999_00_times_TotalPYP2ADA"},
    {"Statewide Per ADA Amount", "StateWidePerADAAmt"},
    {"Total PY P-2 ADA times Statewide Per ADA Amount", "TotalPYP2ADA_times_StateWidePerADAAmt"},
    {"Minimum Funding Guarantee", "MinFundGuarantee"},
    {"District Funding (Allowance)", "DistFunding"},
};

}  // namespace

rptATT_CS_BG_EHS::rptATT_CS_BG_EHS() {
    Name = QStringLiteral("rptATT_CS_BG_EHS");
    report::Report& r = m_layout;
    frame(r, QStringLiteral("GATE Calculation"), false);
    r.fontFamily = QStringLiteral("Arial");
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(4380);
    styled(d.addLabel(QStringLiteral("lblTitle"), {pt(180), pt(234), pt(9840), pt(261)}, QStringLiteral("GATE Calculation"),
                      Align::Center),
           true, 9);
    for (int n = 1; n <= 9; ++n) {
        const GateLine& l = kGateLines[n - 1];
        const double top = 753 + 360 * (n - 1);
        const double left = n == 9 ? 6164 : 6160;
        const QString no = QStringLiteral("A-%1").arg(n);
        styled(d.addLabel(QStringLiteral("lblCaption%1").arg(n), {pt(180), pt(top), pt(5000), pt(300)},
                          QString::fromLatin1(l.caption), Align::Left),
               false, 9);
        styled(d.addLabel(QStringLiteral("lblNo%1").arg(n), {pt(5300), pt(top), pt(500), pt(300)}, no, Align::Center),
               false, 9);
        Control& f = styled(d.addField(QStringLiteral("txt") + QString::fromLatin1(l.field),
                                       {pt(left), pt(top), pt(1900), pt(300)}, QString::fromLatin1(l.field),
                                       Align::Right),
                            false, 9);
        f.format = QString::fromLatin1(csrl::kAdaFormat);
        d.addLine(QStringLiteral("rule%1").arg(n), pt(left), pt(top + 300), pt(left + 1900), pt(top + 300));
    }
}

QStringList rptATT_CS_BG_EHS::boundFields() {
    QStringList out;
    for (const GateLine& l : kGateLines) out << QString::fromLatin1(l.field);
    return out;
}

}  // namespace pd
