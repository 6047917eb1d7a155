/*
 * Builds two print layouts from constant tables: a charter attendance form with elementary and
 * high school columns, and a nine-line GATE worksheet. For the form, one table drives the
 * constructor, the list of bound columns and the choice of number format, so a line added to
 * lines() reaches all three. The charterprint helpers do the placing, and bind hands columns and
 * formatter to the base class. The worksheet is placed here directly and its fields carry their
 * own format.
 */
#include "forms/charter_block_grant_eh/rptAttCsBgEhs.h"

#include "forms/charter_common/CharterPrint.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;
using charterprint::Line;
using charterprint::pt;
using charterprint::styled;

// Each entry holds its page part, line number, caption, elementary column, high school column and
// whole-number flag. An empty number makes it a heading, and a null column prints a dark block in
// that cell: A-1 has no high school column, A-9 no elementary one. Table order is print order
// within a part.
const std::vector<Line>& lines() {
    // Section A, then sections B and C.
    constexpr int A = 0, B = 1;
    // A column name serves as the bound field and, after "txt", as the box name. The last flag
    // picks the format: true on A-19 and the section C lines gives whole numbers, false gives two
    // decimals. Built once, on the first call.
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

// D-1 numbers the single-track day count and D-2 the multi-track one; the rows after them are ADA
// lines. The third item of a row is a field without its track letter: "KADA" becomes AKADA, BKADA
// and on to EKADA. These names are not in lines(), so they take the two-decimal format.
const charterprint::DaysLayout& days() {
    static const charterprint::DaysLayout d{
        "D-1",
        "D-2",
        {{"D-3", "Kindergarten", "KADA"},
         {"D-3a", "Classroom-based", "KClassADA"},
         {"D-4", "Grades 1 - 3", "G1to3ADA"},
         {"D-4a", "Classroom-based", "G1to3ClassADA"},
         {"D-5", "Grades 4 - 6", "G4to6ADA"},
         {"D-5a", "Classroom-based", "G4to6ClassADA"},
         {"D-6", "Grades 7 - 8", "G7to8ADA"},
         {"D-6a", "Classroom-based", "G7to8ClassADA"},
         {"D-7", "Grades 9 - 12", "G9to12ADA"},
         {"D-7a", "Classroom-based", "G9to12ClassADA"}},
        "SBE Approved Waiver",
    };
    return d;
}

// The catalog makes the printed form for the form's name; the revenue
// reports make the worksheet by its layout name.
[[maybe_unused]] const bool kRegistered = [] {
    // Registration is a side effect of initialising kRegistered, whose value is not read. The
    // strings are lookup keys apart from the class names, so changing one breaks callers that ask
    // by the old name.
    registerReportLayout(QStringLiteral("rptAttCsBgEhsForm"), [] { return std::make_unique<rptAttCsBgEhsForm>(); });
    registerReportLayout(QStringLiteral("rptATT_CS_BG_EHS"), [] { return std::make_unique<rptATT_CS_BG_EHS>(); });
    return true;
}();

}  // namespace

// ---- the printed form ------------------------------------------------------------

rptAttCsBgEhsForm::rptAttCsBgEhsForm() {
    Name = QStringLiteral("rptAttCsBgEhsForm");
    charterprint::Sections sections = charterprint::frame(
        m_layout, QStringLiteral("Charter School Block Grant Attendance, Elementary and High School Districts"));
    // 60 is the top of the date row. The call returns the height below the column headings, which
    // addLines then needs as the start of section A.
    const double top = charterprint::addDateAndHeadings(
        *sections.parts[0], 60,
        QStringLiteral("Enter Date (month, day, year) that instruction commenced (P-2 and Annual Only)"));
    charterprint::addLines(sections, top, lines(), days());
}

QStringList rptAttCsBgEhsForm::boundColumns() {
    // Dater is added by hand because addDateAndHeadings places it and it has no entry in lines().
    return QStringList{QStringLiteral("Dater")} + charterprint::boundColumns(lines());
}

QString rptAttCsBgEhsForm::printedText(const QString& column, const Variant& value) {
    // Dater must be caught before the numeric path: it is not in lines(), so the shared formatter
    // would treat it as an ADA amount with two decimals. Null and empty both print as blank, and
    // the comparison ignores case, so "DATER" is caught too.
    if (column.compare(QLatin1String("Dater"), Qt::CaseInsensitive) == 0)
        return value.isNull() || value.isEmpty() ? QString() : vb::strOrEmpty(value);
    return charterprint::printedText(lines(), column, value);
}

void rptAttCsBgEhsForm::bind(db::Recordset& rows) { bindPrinted(rows, boundColumns(), printedText); }

// ---- the GATE worksheet ------------------------------------------------------------

namespace {

struct GateLine {
    const char* caption;
    const char* field;
};

// Print order is array order, and the constructor's loop numbers the entries A-1 to A-9 by
// position. Adding or removing an entry therefore means changing the loop's upper bound and
// checking the section height. Totals and products are bound fields like the others; nothing is
// computed here.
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
    charterprint::pageFrame(r, QStringLiteral("GATE Calculation"));
    // Set after pageFrame, which puts Courier New on the report and would overwrite it.
    r.fontFamily = QStringLiteral("Arial");
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    // The ninth row starts at 753 + 360 * 8 = 3633 and its rule lies at 3933, which leaves 447
    // units free below it.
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
        // Negative amounts take the second pattern, so -1234.5 prints as (1,234.50).
        f.format = QStringLiteral("#,##0.00;(#,##0.00)");
        // The rule runs along the lower edge of the 300-high box and repeats its left and its
        // width of 1900, so the two must be changed together.
        d.addLine(QStringLiteral("rule%1").arg(n), pt(left), pt(top + 300), pt(left + 1900), pt(top + 300));
    }
}

QStringList rptATT_CS_BG_EHS::boundFields() {
    QStringList out;
    // Reads the same table as the constructor, which keeps this list in step with the boxes.
    for (const GateLine& l : kGateLines) out << QString::fromLatin1(l.field);
    return out;
}

}  // namespace pd
