#include "forms/charter_revenue_limit/rptATT_CS_RL.h"

#include "forms/charter_common/CharterReportFrame.h"
#include "forms/charter_common/DaysOfOperationPage.h"
#include "forms/charter_revenue_limit/CsRlPages.h"
#include "foundation/clsGlobalParam.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"

#include <cstring>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

using charterreport::pt;
using charterreport::kDark;
using charterreport::styled;

constexpr double kStep = 315, kExtraLine = 170, kValueHeight = 290;
constexpr double kElemLeft = 6170, kHighLeft = 8180, kCellWidth = 1895, kBlockWidth = 1875;
constexpr double kTrackLeft = 4300, kTrackWidth = 1150;

enum class Part { Resident, NonResident, Days };

struct Line {
    Part part;
    const char* no;   // "" for a heading
    const char* caption;
    const char* elem;
    const char* high;
    bool whole;
};

const std::vector<Line>& lines() {
    constexpr Part R = Part::Resident, N = Part::NonResident, D = Part::Days;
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

// Section C: the days rows and the ADA rows of the five tracks.
struct TrackRow {
    const char* no;
    const char* caption;
    const char* field;
};

const TrackRow kTrackRows[] = {
    {"C-3", "Kindergarten", "KADA"},          {"C-4", "Classroom-based", "KClassADA"},
    {"C-5", "Grades 1 - 3", "G1to3ADA"},      {"C-6", "Classroom-based", "G1to3ClassADA"},
    {"C-7", "Grades 4 - 6", "G4to6ADA"},      {"C-8", "Classroom-based", "G4to6ClassADA"},
    {"C-9", "Grades 7 - 8", "G7to8ADA"},      {"C-10", "Classroom-based", "G7to8ClassADA"},
    {"C-11", "Grades 9 - 12", "G9to12ADA"},   {"C-12", "Classroom-based", "G9to12ClassADA"},
};

const char* const kSchoolDays = "Number of school days from July 1 through June 30";

bool isWholeColumn(const QString& column) {
    for (const Line& l : lines())
        for (const char* c : {l.elem, l.high})
            if (c && column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return l.whole;
    return column.contains(QLatin1String("NumberOfSchDay"), Qt::CaseInsensitive) ||
           column.compare(QLatin1String("CHECKSBEAppWa"), Qt::CaseInsensitive) == 0;
}

// The report catalog makes the layout for the form's name.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptATT_CS_RL"), [] { return std::make_unique<rptATT_CS_RL>(); });
    return true;
}();

}  // namespace

rptATT_CS_RL::rptATT_CS_RL() {
    Name = QStringLiteral("rptATT_CS_RL");
    build();
}

void rptATT_CS_RL::build() {
    report::Report& r = m_layout;
    charterreport::buildFrame(r, QStringLiteral("Charter School Revenue Limit Attendance"));
    auto label = [](Section& s, const QString& name, double left, double top, double width, Align align,
                    const QString& caption = QString(), bool bold = true) -> Control& {
        return charterreport::label(s, name, left, top, width, align, caption, bold);
    };
    auto block = [](Section& s, const QString& name, double left, double top, double width, double height) {
        charterreport::block(s, name, left, top, width, height);
    };

    // The detail: the resident part heads each row, the non-resident part
    // follows, section B and the days of operation close it.
    Section& resident = r.addGroup(QStringLiteral("Row"), QStringLiteral("ROW_NO"));
    resident.name = QStringLiteral("Section3");
    Section& nonResident = r.detail();
    nonResident.name = QStringLiteral("Section3b");
    Section& days = *r.groupFooter(QStringLiteral("Row"));
    days.name = QStringLiteral("Section3c");

    // The answers.
    double top = 60;
    for (Control* c : {&label(resident, QStringLiteral("Lbl200"), 180, top, 7600, Align::Left,
                              QStringLiteral("Did the charter school cease operation during the current fiscal year?"),
                              false),
                       &styled(resident.addField(QStringLiteral("Txt200"), {pt(8180), pt(top), pt(1895), pt(240)},
                                                 QStringLiteral("CEASE"), Align::Right))})
        c->visible = false;
    resident.addLine(QStringLiteral("Ln200"), pt(8180), pt(top + 260), pt(10075), pt(top + 260)).visible = false;
    top += kStep;
    label(resident, QStringLiteral("lblDater"), 180, top, 7600, Align::Left,
          QStringLiteral("Enter Date (month, day, year) that instruction commenced"), false);
    styled(resident.addField(QStringLiteral("txtDater"), {pt(8180), pt(top), pt(1895), pt(240)},
                             QStringLiteral("Dater"), Align::Right));
    resident.addLine(QStringLiteral("lnDater"), pt(8180), pt(top + 260), pt(10075), pt(top + 260));
    top += kStep + 60;
    label(resident, QStringLiteral("lblElementary"), kElemLeft, top, kCellWidth, Align::Right,
          QStringLiteral("Elementary"));
    label(resident, QStringLiteral("lblHighSchool"), kHighLeft, top, kCellWidth, Align::Right,
          QStringLiteral("High School"));
    top += kStep;

    double partTop[3] = {top, 60, 60};
    int n = 0;
    for (const Line& l : lines()) {
        const int part = static_cast<int>(l.part);
        Section& s = part == 0 ? resident : (part == 1 ? nonResident : days);
        double& y = partTop[part];
        const QString no = QString::fromLatin1(l.no);
        if (no.isEmpty()) {
            y += 60;
            label(s, QStringLiteral("lblHeading%1").arg(++n), 180, y, 9900, Align::Left, QString::fromLatin1(l.caption))
                .canGrow = true;
            y += kStep;
            continue;
        }
        // A caption of the printed width takes about 50 characters a line.
        const int captionLines = static_cast<int>((std::strlen(l.caption) + 49) / 50);
        Control& cap = label(s, QStringLiteral("lblLine") + no, 180, y, 5200, Align::Left,
                             QString::fromLatin1(l.caption), false);
        cap.canGrow = true;
        label(s, QStringLiteral("lblNo") + no, 5445, y, 505, Align::Center, no, false);
        for (int col = 0; col < 2; ++col) {
            const char* column = col == 0 ? l.elem : l.high;
            const double left = col == 0 ? kElemLeft : kHighLeft;
            const QString side = col == 0 ? QStringLiteral("E") : QStringLiteral("H");
            if (column) {
                styled(s.addField(QStringLiteral("txt") + QString::fromLatin1(column),
                                  {pt(left), pt(y), pt(kCellWidth), pt(kValueHeight)}, QString::fromLatin1(column),
                                  Align::Right));
            } else {
                block(s, QStringLiteral("blk") + no + side, left + 10, y, kBlockWidth, kValueHeight);
            }
            s.addLine(QStringLiteral("rule") + no + side, pt(left), pt(y + kValueHeight), pt(left + kCellWidth),
                      pt(y + kValueHeight));
        }
        y += kStep + (captionLines - 1) * kExtraLine;
    }

    // Section C.
    double& y = partTop[2];
    y += 80;
    days.addLine(QStringLiteral("lnDays"), pt(144), pt(y), pt(10075), pt(y));
    y += 80;
    label(days, QStringLiteral("lblDaysHeading"), 180, y, 9900, Align::Left, QStringLiteral("Days of Operation"));
    y += kStep;
    label(days, QStringLiteral("lblSingleTrack"), 180, y, 3000, Align::Left, QStringLiteral("Single Track"));
    y += kStep;
    label(days, QStringLiteral("lblC1"), 180, y, 3500, Align::Left, QString::fromLatin1(kSchoolDays), false)
        .canGrow = true;
    label(days, QStringLiteral("lblNoC-1"), 3750, y, 480, Align::Center, QStringLiteral("C-1"), false);
    styled(days.addField(QStringLiteral("txtNumberOfSchDayST"), {pt(kTrackLeft), pt(y), pt(kTrackWidth - 50), pt(240)},
                         QStringLiteral("NumberOfSchDayST"), Align::Right));
    y += kStep + 200;
    label(days, QStringLiteral("lblMultiTrack"), 180, y, 3000, Align::Left, QStringLiteral("Multi Track"));
    label(days, QStringLiteral("lblSBEAppWa"), 5800, y, 3200, Align::Right, QStringLiteral("SBE Approved waiver"),
          false);
    styled(days.addField(QStringLiteral("txtCHECKSBEAppWa"), {pt(9100), pt(y), pt(900), pt(240)},
                         QStringLiteral("CHECKSBEAppWa"), Align::Right));
    y += kStep;
    auto trackRow = [&](const QString& no, const QString& caption, const QString& field) {
        label(days, QStringLiteral("lblC") + no, 180, y, 3500, Align::Left, caption, false).canGrow = true;
        label(days, QStringLiteral("lblNo") + no, 3750, y, 480, Align::Center, no, false);
        for (int t = 0; t < 5; ++t) {
            const QString column = QString(QChar(u'A' + t)) + field;
            styled(days.addField(QStringLiteral("txt") + column,
                                 {pt(kTrackLeft + t * kTrackWidth), pt(y), pt(kTrackWidth - 50), pt(240)}, column,
                                 Align::Right));
        }
        y += kStep;
    };
    trackRow(QStringLiteral("C-2"), QString::fromLatin1(kSchoolDays), QStringLiteral("NumberOfSchDayMT"));
    y += 200;
    label(days, QStringLiteral("lblP2"), 180, y, 3600, Align::Left, QStringLiteral("ADA Reported at P-2"));
    for (int t = 0; t < 5; ++t)
        label(days, QStringLiteral("lblTrack%1").arg(QChar(u'A' + t)), kTrackLeft + t * kTrackWidth, y,
              kTrackWidth - 50, Align::Right, QStringLiteral("TRACK %1").arg(QChar(u'A' + t)));
    y += kStep;
    for (const TrackRow& row : kTrackRows)
        trackRow(QString::fromLatin1(row.no), QString::fromLatin1(row.caption), QString::fromLatin1(row.field));

    resident.height = pt(partTop[0]);
    nonResident.height = pt(partTop[1]);
    days.height = pt(y);

    // P-1 and P-2 printouts carry the ceased-operation answer.
    if (hasGlobalParam() && gParam().ReportPeriod != 3)
        for (const char* name : {"Txt200", "Ln200", "Lbl200"})
            if (Control* c = resident.control(QString::fromLatin1(name))) c->visible = true;
}

QStringList rptATT_CS_RL::boundColumns() {
    QStringList out{QStringLiteral("CEASE"), QStringLiteral("Dater")};
    for (const Line& l : lines())
        for (const char* c : {l.elem, l.high})
            if (c) out << QString::fromLatin1(c);
    out << QStringLiteral("NumberOfSchDayST") << QStringLiteral("CHECKSBEAppWa");
    for (const QString& f : DaysOfOperationPage::trackFields())
        for (const char* t : {"A", "B", "C", "D", "E"}) out << QString::fromLatin1(t) + f;
    return out;
}

QString rptATT_CS_RL::printedText(const QString& column, const Variant& value) {
    if (value.isNull() || value.isEmpty()) return QString();
    if (column.compare(QLatin1String("Dater"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("CEASE"), Qt::CaseInsensitive) == 0)
        return vb::strOrEmpty(value);
    return vb::format(value, QString::fromLatin1(isWholeColumn(column) ? csrl::kCountFormat : csrl::kAdaFormat));
}

void rptATT_CS_RL::bind(db::Recordset& rows) {
    const QStringList columns = boundColumns();
    std::vector<db::FieldInfo> fields;
    db::FieldInfo rowNo;
    rowNo.name = QStringLiteral("ROW_NO");
    rowNo.type = 3;   // long
    fields.push_back(rowNo);
    for (const QString& c : columns) {
        db::FieldInfo f;
        f.name = c;
        f.type = 202;   // text
        fields.push_back(f);
    }
    m_data = db::Recordset::fabricate(std::move(fields));
    if (rows.recordCount() > 0) {
        auto all = rows.clone();
        long row = 0;
        for (all->moveFirst(); !all->EOF(); all->moveNext()) {
            std::vector<Variant> values{Variant(static_cast<std::int32_t>(++row))};
            for (const QString& c : columns) {
                Variant v;
                if (c == QLatin1String("CEASE") && all->hasField(c)) {
                    v = all->value(c);   // the print query's answer
                } else if (c == QLatin1String("CEASE")) {
                    const Variant day = all->hasField(QStringLiteral("OptionDay")) ? all->value(QStringLiteral("OptionDay"))
                                                                                    : Variant::null();
                    v = Variant(!day.isNull() && !day.isEmpty() && day.toDouble() == 1 ? QStringLiteral("Yes")
                                                                                        : QStringLiteral("No"));
                } else if (all->hasField(c)) {
                    v = all->value(c);
                }
                values.push_back(Variant(printedText(c, v)));
            }
            m_data->appendRow(values);
        }
        m_data->moveFirst();
    }
    m_layout.setDataSource(m_data.get());
}

}  // namespace pd
