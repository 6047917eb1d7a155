/*
 * Lays out and fills the printed form. One table, lines(), drives the three steps that must agree:
 * build places its captions and columns, boundColumns lists the columns to fetch, and printedText
 * formats their values. The constructor builds the layout once, without data; bind later copies
 * the query's rows into a recordset of ready-made text and attaches that to the layout. The report
 * is made through the catalog, where a static initializer registers it by name.
 */
#include "forms/charter_revenue_limit/rptATT_CS_RL.h"

#include "forms/charter_common/CharterPrint.h"
#include "foundation/clsGlobalParam.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;
using charterprint::Line;
using charterprint::label;
using charterprint::pt;
using charterprint::styled;

// The first field places a line in one of the three parts: resident, non-resident or section B. It
// must match the order of the parts that charterprint::frame makes, since build uses part 0 as the
// resident one.
const std::vector<Line>& lines() {
    // The resident lines, the non-resident lines, section B.
    constexpr int R = 0, N = 1, D = 2;
    // After part, number and caption come the Elementary and the High School column, then a flag
    // that is true on the enrollment and hours lines, the ones the entry pages show as whole
    // numbers. A null column leaves that side without a value: A-9 prints only
    // HIGH_REGSCHL_GRADE9TO12, because its Elementary box is a grey cell that does not apply. The
    // grey totals, such as A-23, are printed. The entry pages have tables of their own, so a new
    // or renamed column has to be changed in both.
    static const std::vector<Line> l = {
        {R, "", "Regular Elementary and High School - Resident", nullptr, nullptr, false},
        {R, "A-1", "Total Kindergarten", "ELEM_REGSCHL_KINDER", nullptr, false},
        {R, "A-2", "Classroom-based ADA reported in line A-1", "AdaClassEK", nullptr, false},
        {R, "A-3", "Total Grades 1 - 3", "ELEM_REGSCHL_GRADE1TO3", nullptr, false},
        {R, "A-4", "Classroom-based ADA reported in line A-3", "AdaClassE1to3", nullptr, false},
        {R, "A-5", "Total Grades 4 - 6", "ELEM_REGSCHL_GRADE4TO6", nullptr, false},
        {R, "A-6", "Classroom-based ADA reported in line A-5", "AdaClassE4to6", nullptr, false},
        {R, "A-7", "Total Grades 7 - 8", "ELEM_REGSCHL_GRADE7TO8", nullptr, false},
        {R, "A-8", "Classroom-based ADA reported in line A-7", "AdaClassE7to8", nullptr, false},
        {R, "A-9", "Total Grades 9 - 12", nullptr, "HIGH_REGSCHL_GRADE9TO12", false},
        {R, "A-10", "Classroom-based ADA reported in line A-9", nullptr, "AdaClassH9to12", false},
        {R, "A-11", "Total Special Education - Special Day Class", "ELEM_SP_ED_SP_DAY_CLASS",
         "HIGH_SP_ED_SP_DAY_CLASS", false},
        {R, "A-12", "Classroom-based ADA reported in line A-11", "AdaSpEdDayClassE", "AdaSpEdDayClassH", false},
        {R, "A-13", "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
         "ELEM_SP_ED_NONPUB_56366", "HIGH_SP_ED_NONPUB_56366", false},
        {R, "A-14", "Classroom-based ADA reported in line A-13", "AdaSpEdNps56366E", "AdaSpEdNps56366H", false},
        {R, "A-15", "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "ELEM_SP_ED_NONPUB_56836",
         "HIGH_SP_ED_NONPUB_56836", false},
        {R, "A-16", "Classroom-based ADA reported in line A-15", "AdaSpEdNps56836E", "AdaSpEdNps56836H", false},
        {R, "", "Extended Year ADA  (Divisor 175)", nullptr, nullptr, false},
        {R, "A-17", "Extended Year Special Education - Special Day Class", "SpDayElem", "SpDayHigh", false},
        {R, "A-18", "Classroom-based ADA reported in line A-17", "ClassA18Elem", "ClassA18High", false},
        {R, "A-19", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
         "ExtYrNpNSElem", "ExtYrNpNSHigh", false},
        {R, "A-20", "Classroom-based ADA reported in line A-19", "ClassA20Elem", "ClassA20High", false},
        {R, "A-21", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         "ExtYrNpNS1Elem", "ExtYrNpNS1High", false},
        {R, "A-22", "Classroom-based ADA reported in line A-21", "ClassA22Elem", "ClassA22High", false},
        {R, "A-23", "ADA Totals (Sum of A-1 through A-21 excluding classroom-based ADA lines)", "ELEM_ADA_TOT",
         "HIGH_ADA_TOT", false},
        {R, "A-24", "Classroom-based ADA Totals (Sum of A-2 through A-22 including only classroom-based ADA lines)",
         "ClassTotElem", "ClassTotHigh", false},
        {R, "A-25", "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A (A-3,A-5,A-7,A-9)",
         "ELEM_GRADE1TO12_CUM_ENROLL", "HIGH_GRADE1TO12_CUM_ENROLL", true},
        {N, "", "Regular Elementary and High School - Non-Resident", nullptr, nullptr, false},
        {N, "A-26", "Total Kindergarten", "NRES_ELEM_KINDER", nullptr, false},
        {N, "A-27", "Classroom-based ADA reported in line A-26", "AdaNonResClassEK", nullptr, false},
        {N, "A-28", "Total Grades 1 - 3", "NRES_ELEM_GRADE1TO3", nullptr, false},
        {N, "A-29", "Classroom-based ADA reported in line A-28", "AdaNonResClassE1to3", nullptr, false},
        {N, "A-30", "Total Grades 4 - 6", "NRES_ELEM_GRADE4TO6", nullptr, false},
        {N, "A-31", "Classroom-based ADA reported in line A-30", "AdaNonResClassE4to6", nullptr, false},
        {N, "A-32", "Total Grades 7 - 8", "NRES_ELEM_GRADE7TO8", nullptr, false},
        {N, "A-33", "Classroom-based ADA reported in line A-32", "AdaNonResClassE7to8", nullptr, false},
        {N, "A-34", "Total Grades 9 -12", nullptr, "NRES_HIGH_GRADE9TO12", false},
        {N, "A-35", "Classroom-based ADA reported in line A-34", nullptr, "AdaNonResClassH9to12", false},
        {N, "A-36", "Total Special Education - Special Day Class", "A36Elem", "A36High", false},
        {N, "A-37", "Classroom-based ADA reported in line A-36", "A37Elem", "A37High", false},
        {N, "A-38", "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]", "A38Elem", "A38High",
         false},
        {N, "A-39", "Classroom-based ADA reported in line A-38", "A39Elem", "A39High", false},
        {N, "A-40", "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "A40Elem", "A40High", false},
        {N, "A-41", "Classroom-based ADA reported in line A-40", "A41Elem", "A41High", false},
        {N, "", "Extended Year ADA  (Divisor 175)", nullptr, nullptr, false},
        {N, "A-42", "Extended Year Special Education - Special Day Class", "SpDayNRElem", "SpDayNRHigh", false},
        {N, "A-43", "Classroom-based ADA reported in line A-42", "ClassA31Elem", "ClassA31High", false},
        {N, "A-44", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
         "ExtYrNpNSNRElem", "ExtYrNpNSNRHigh", false},
        {N, "A-45", "Classroom-based ADA reported in line A-44", "ClassA33Elem", "ClassA33High", false},
        {N, "A-46", "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         "ExtYrNpNS1NRElem", "ExtYrNpNS1NRHigh", false},
        {N, "A-47", "Classroom-based ADA reported in line A-46", "ClassA35Elem", "ClassA35High", false},
        {N, "A-48", "ADA Totals (Sum of A-26 through A-46 excluding classroom-based ADA lines)", "NRES_ELEM_ADA_TOT",
         "NRES_HIGH_ADA_TOT", false},
        {N, "A-49", "Classroom-based ADA Totals (Sum of A-27 through A-47 including only classroom-based ADA lines)",
         "ClassTotNRElem", "ClassTotNRHigh", false},
        {N, "A-50", "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A (A-28,A-30,A-32,A-34)",
         "NRES_ELEM_GRADE1TO12_ENROLL", "NRES_HIGH_GRADE1TO12_ENROLL", true},
        {D, "", "Supplemental Instruction Hours Summer School/Before School/After School/Saturday/Intersession",
         nullptr, nullptr, true},
        {D, "B-1", "Grades K - 12 Core Instruction", "ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE",
         true},
        {D, "B-2", "Grades 7 - 12 Remedial Instruction", "ELEM_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_GRADE7TO12",
         true},
        {D, "B-3", "Grades 2 - 9 for Pupils Retained / Recommended for Retention", "ELEM_SUMMERSCHL_RET_7TO9",
         "HIGH_SUMMERSCHL_RET_7TO9", true},
        {D, "B-4", "Grades 2 - 6 Pupils at Risk of Retention (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_RET_2TO6", nullptr, true},
        {D, "B-5",
         "Grades 2 - 6 pupils At Risk of Retention (Report only hours served from January 1, 2003 through June 30, "
         "2003)",
         "G261Elem", nullptr, true},
        {D, "B-6", "Grades 2 - 6 Low STAR Score (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_STAR_2TO6", nullptr, true},
        {D, "B-7",
         "Grades 2 - 6 Low STAR Score (Report only hours served from January 1, 2003 through June 30, 2003)",
         "G26Star1Elem", nullptr, true},
        {D, "B-8", "Grades K - 4 Elementary Intensive Reading Program", "ELEM_SUMMERSCHL_INT_K4", nullptr, true},
        {D, "B-9", "Grades 7 - 8 Intensive Algebra Instruction Academies Program", "ELEM_SUMMERSCHL_7TO8_INT_PGM",
         nullptr, true},
        {D, "B-10", "Total Supplemental Instructional Hours (Sum of B-1 through B-9)", "ELEM_SUPPL_INS_HR_TOT",
         "HIGH_SUPPL_INS_HR_TOT", true},
    };
    return l;
}

// Section C: the days of operation.
const charterprint::DaysLayout& days() {
    // Each grade span is followed directly by its classroom-based line, from C-3 and C-4 to C-11
    // and C-12. The order of the entries is therefore part of the form's numbering.
    static const charterprint::DaysLayout d{
        "C-1",
        "C-2",
        {{"C-3", "Kindergarten", "KADA"},
         {"C-4", "Classroom-based", "KClassADA"},
         {"C-5", "Grades 1 - 3", "G1to3ADA"},
         {"C-6", "Classroom-based", "G1to3ClassADA"},
         {"C-7", "Grades 4 - 6", "G4to6ADA"},
         {"C-8", "Classroom-based", "G4to6ClassADA"},
         {"C-9", "Grades 7 - 8", "G7to8ADA"},
         {"C-10", "Classroom-based", "G7to8ClassADA"},
         {"C-11", "Grades 9 - 12", "G9to12ADA"},
         {"C-12", "Classroom-based", "G9to12ClassADA"}},
        "SBE Approved waiver",
    };
    return d;
}

// The report catalog makes the layout for the form's name.
[[maybe_unused]] const bool kRegistered = [] {
    // Runs while the program's static objects are initialized, so the catalog knows the report
    // without any other code calling into this one. What is registered is a factory, and each call
    // of it makes a new report object. The bool exists only to trigger the call, hence
    // maybe_unused.
    registerReportLayout(QStringLiteral("rptATT_CS_RL"), [] { return std::make_unique<rptATT_CS_RL>(); });
    return true;
}();

}  // namespace

// The layout is finished here, before any rows are known; bind adds only the data.
rptATT_CS_RL::rptATT_CS_RL() {
    Name = QStringLiteral("rptATT_CS_RL");
    build();
}

void rptATT_CS_RL::build() {
    // The detail: the resident part heads each row, the non-resident part
    // follows, section B and the days of operation close it.
    charterprint::Sections sections =
        charterprint::frame(m_layout, QStringLiteral("Charter School Revenue Limit Attendance"));
    // Taken by reference, so the controls added below go into the section itself and not into a
    // copy.
    Section& resident = *sections.parts[0];

    // The ceased-operation answer and the date come first in the resident part. The returned
    // offset is where the lines begin, so they move along if this block changes its height.
    const double top = charterprint::addCeaseAnswerAndDate(
        resident, 60, QStringLiteral("Enter Date (month, day, year) that instruction commenced"));
    charterprint::addLines(sections, top, lines(), days());
}

// CEASE and Dater are added by hand because they are not lines of the table. bind relies on the
// order of this list for its fields and values, so both must come from the same call.
QStringList rptATT_CS_RL::boundColumns() {
    return QStringList{QStringLiteral("CEASE"), QStringLiteral("Dater")} + charterprint::boundColumns(lines());
}

// The two columns that are not in the table are handled first, without regard to case: Null or
// empty prints as nothing, and other values print as their plain text, so "Yes" stays "Yes". Every
// other column is formatted by its line in the table.
QString rptATT_CS_RL::printedText(const QString& column, const Variant& value) {
    if (column.compare(QLatin1String("Dater"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("CEASE"), Qt::CaseInsensitive) == 0)
        return value.isNull() || value.isEmpty() ? QString() : vb::strOrEmpty(value);
    return charterprint::printedText(lines(), column, value);
}

// Replaces the data of the layout with a text copy of the given rows. It moves through a clone and
// leaves the cursor of the caller's recordset alone. Formatting happens here, once for each value,
// so the layout receives strings only.
void rptATT_CS_RL::bind(db::Recordset& rows) {
    const QStringList columns = boundColumns();
    std::vector<db::FieldInfo> fields;
    // The row number is field 0 and the bound columns follow from field 1, CEASE first and Dater
    // second. The values of a row are pushed in exactly this order below.
    db::FieldInfo rowNo;
    rowNo.name = QStringLiteral("ROW_NO");
    rowNo.type = 3;   // long
    fields.push_back(rowNo);
    for (const QString& c : columns) {
        db::FieldInfo f;
        f.name = c;
        // Text even for amounts, because printedText has already applied the number format.
        f.type = 202;   // text
        fields.push_back(f);
    }
    m_data = db::Recordset::fabricate(std::move(fields));
    // Without rows the recordset still has all its fields, so the layout gets a valid but empty
    // source, and no cursor is moved.
    if (rows.recordCount() > 0) {
        auto all = rows.clone();
        long row = 0;
        for (all->moveFirst(); !all->EOF(); all->moveNext()) {
            // Counted up before use, so the first row is number 1.
            std::vector<Variant> values{Variant(static_cast<std::int32_t>(++row))};
            for (const QString& c : columns) {
                Variant v;
                // A CEASE column supplied by the query wins; only without it is the answer worked
                // out from OptionDay.
                if (c == QLatin1String("CEASE") && all->hasField(c)) {
                    v = all->value(c);   // the print query's answer
                } else if (c == QLatin1String("CEASE")) {
                    const Variant day = all->hasField(QStringLiteral("OptionDay")) ? all->value(QStringLiteral("OptionDay"))
                                                                                    : Variant::null();
                    v = Variant(!day.isNull() && !day.isEmpty() && day.toDouble() == 1 ? QStringLiteral("Yes")
                                                                                        : QStringLiteral("No"));
                } else if (all->hasField(c)) {
                    // If the source lacks the column, v keeps its default value and is still
                    // pushed below. Skipping it would shift every later value of the row into the
                    // wrong field.
                    v = all->value(c);
                }
                values.push_back(Variant(printedText(c, v)));
            }
            m_data->appendRow(values);
        }
        // Appending is done, so the cursor goes back to the first row for the layout to read from
        // there.
        m_data->moveFirst();
    }
    // The layout gets a plain pointer while m_data keeps the recordset alive, so m_data must not
    // be released as long as the layout reads from it. Each bind makes a new recordset and has to
    // set the source again.
    m_layout.setDataSource(m_data.get());
}

}  // namespace pd
