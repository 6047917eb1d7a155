/*
 * Builds two attendance forms from one template: a ResidenceAttendanceForm record supplies the
 * texts, help topics and tags in which they differ, and the static declaration functions turn it
 * into page and window declarations. The same functions serve the widgets and code that needs a
 * declaration without a window. The window creates both pages, takes the residence header from the
 * first and loads only after both are added. The two concrete window classes merely choose a
 * record and give the pages their own names.
 */
#include "forms/basic_aid_choice/ResidenceAttendance.h"

#include "forms/district_attendance/AttSdPages.h"

namespace pd {

using namespace attsd;

namespace {

// Both boxes of line B-4 get this tip in either form. It is kept apart from captionB4, which has
// no closing colon and is capitalised differently in the basic-aid form.
const char* const kB4Tip =
    "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since Their 18th Birthday, "
    "Participating in Full-Time Independent Study:";

// Entry boxes take at most 7 digits before the decimal point, boxes that never
// open 10.
void setDigitLimits(EntryPageDecl& d) {
    // The tag is split at semicolons and compared word by word, so "high;disabled" gives 10 digits
    // and "7;8" gives 7. The match is exact, including case. Boxes without a column keep the limit
    // they had. Any earlier limit is overwritten, so this has to run after all lines are in the
    // declaration.
    for (EntryLineDecl& line : d.lines)
        for (EntryBoxDecl& b : line.boxes)
            if (!b.column.isEmpty()) b.maxDigits = b.tag.split(u';').contains(QStringLiteral("disabled")) ? 10 : 7;
}

// arg() replaces every %1 at once: page 1 gives "ctlATT_SD_BS_11" when placed and "ctlATT_SD_BS_1"
// otherwise. It is applied to the marker before the prefix is joined on, so the prefix is never
// searched for markers.
QString pageName(const ResidenceAttendanceForm& f, int page, bool placed) {
    return QString::fromLatin1(f.pagePrefix) + (placed ? QStringLiteral("%1%1") : QStringLiteral("%1")).arg(page);
}

}  // namespace

// The record is static because windows keep a reference to it and the save registration keeps its
// address. The values are matched to the struct's fields by position, so two neighbouring texts
// swapped by mistake would still compile.
const ResidenceAttendanceForm& basicAidChoiceForm() {
    static const ResidenceAttendanceForm f{
        "ATT_SD_BS", "ctlATT_SD_BS_", "rptATT_SD_BS", 47, 48,
        "Regular Elementary and High School ADA", "Extended Year ADA (Divisor 175)",
        "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]",
        "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", true,
        "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)", "Classes for Adults ADA (Divisor 85/135/175)",
        "Students 21 Years or Older and Students 19 or Older Not Continuously Enrolled Since Their 18th Birthday, "
        "Participating in Full-Time Independent Study",
        "Grades 1 - 12 Cumulative Enrollment Related to the ADA Reported in Section A", false, "high;disabled"};
    return f;
}

// The two tip flags are the reverse of the basic-aid form's: no colon setting for A-8, but one for
// B-7. The tag for the High School total differs too, yet both tags contain "disabled" and so lead
// to the same 10-digit limit.
const ResidenceAttendanceForm& supplementalForm() {
    static const ResidenceAttendanceForm f{
        "ATT_SD_SUPP", "ctlATT_SD_SUPP_", "rptATT_SD_SUPP", 34, 50,
        "Regular Elementary and High School (ADA)", "Extended Year (ADA)  (Divisor 175)",
        "Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]",
        "Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", false,
        "Regional Occupational Centers & Programs (Divisor 85/135/175)",
        "Classes for Adults (ADA) (Divisor 85/135/175)",
        "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since Their 18th Birthday, "
        "Participating in Full-Time Independent Study",
        "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A", true, "disabled"};
    return f;
}

// ---- Pages ----------------------------------------------------------------------

EntryPageDecl ResidenceAttendanceSectionA::declaration(const ResidenceAttendanceForm& f) {
    // Short names keep the table below readable. X closes the side a line does not apply to: the
    // High School box of A-1 to A-4 and the Elementary box of A-5 and A-6. From A-7 on both sides
    // carry grade tags.
    constexpr const char* E = kElemGrades;
    constexpr const char* H = kHighGrades;
    constexpr const char* X = kClosed;
    const Tip a8 = f.a8TipWithColon ? Tip::Colon : Tip::Caption;
    EntryPageDecl d = pageDecl(pageName(f, 1, true), pageName(f, 1, false), {
        heading(f.headingRegular),
        {"A-1", "Kindergarten", "ELEM_REGSCHL_KINDER", "K", "HIGH_REGSCHL_KINDER", X},
        {"A-2", "Grades 1 - 3", "ELEM_REGSCHL_GRADE1TO3", "O;T;3", "HIGH_REGSCHL_GRADE1TO3", X},
        {"A-3", "Grades 4 - 6", "ELEM_REGSCHL_GRADE4TO6", "4;5;6", "HIGH_REGSCHL_GRADE4TO6", X},
        {"A-4", "Grades 7 - 8", "ELEM_REGSCHL_GRADE7TO8", "7;8", "HIGH_REGSCHL_GRADE7TO8", X},
        {"A-5", "Grades 9 - 12", "ELEM_REGSCHL_GRADE9TO12", X, "HIGH_REGSCHL_GRADE9TO12", H},
        {"A-6", "Continuation Education", "ELEM_REGSCHL_CONT", X, "HIGH_REGSCHL_CONT", H},
        {"A-7", "Opportunity Schools and Full-Day Opportunity Classes", "ELEM_REGSCHL_OPP", E, "HIGH_REGSCHL_OPP", H},
        {"A-8", "Home and Hospital", "ELEM_REGSCHL_HOME", E, "HIGH_REGSCHL_HOME", H, a8, a8},
        {"A-9", "Special Education - Special Day Class", "ELEM_SP_EDU_SP_DAY_CLASS", E, "HIGH_SP_EDU_SP_DAY_CLASS", H},
        {"A-10", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]", "ELEM_SP_EDU_NONPUB_56366", E,
         "HIGH_SP_EDU_NONPUB_56366", H, Tip::Caption, Tip::Caption},
        {"A-11", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "ELEM_SP_EDU_NONPUB_56836", E,
         "HIGH_SP_EDU_NONPUB_56836", H, Tip::Caption, Tip::Caption},
        {"A-12", "Community Day School (Divisor 70/135/180)", "ELEM_SP_EDU_COMM", E, "HIGH_SP_EDU_COMM", H},
        heading(f.headingExtended),
        {"A-13", "Extended Year Special Education - Special Day Class", "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", E,
         "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", H},
        {"A-14", f.captionA14, "ELEM_EXT_YEAR_NONPUB_56366", E, "HIGH_EXT_YEAR_NONPUB_56366", H, Tip::Caption,
         Tip::Caption},
        {"A-15", f.captionA15, "ELEM_EXT_YEAR_NONPUB_56836", E, "HIGH_EXT_YEAR_NONPUB_56836", H, Tip::Caption,
         Tip::Caption},
    });
    // Must agree with the constructor, which puts the header in row 0; without this reserved row
    // the first heading would claim the same place.
    d.topRows = 1;   // the residence header
    setDigitLimits(d);
    return d;
}

ResidenceAttendanceSectionA::ResidenceAttendanceSectionA(const ResidenceAttendanceForm& form, QWidget* parent)
    : EntryPage(parent) {
    // Unlike page B, this page calls build() itself, and the header is added once the declared
    // lines exist. The pointer is kept so that the window can reach the header.
    build(declaration(form));
    residence = new ResidenceHeader;
    addControl(residence, 0, 0, -1);
}

EntryPageDecl ResidenceAttendanceSectionB::declaration(const ResidenceAttendanceForm& f) {
    // Lines B-1 to B-6 are closed on the Elementary side; only B-7 has an Elementary grade tag.
    // B-4 and B-6 spell out kAdaFormat because their own tip texts come after the format in the
    // list, while B-7 holds enrollment and takes the count format instead.
    constexpr const char* H = kHighGrades;
    constexpr const char* X = kClosed;
    const Tip b7 = f.b7TipWithColon ? Tip::Colon : Tip::Caption;
    EntryPageDecl d = pageDecl(pageName(f, 2, true), pageName(f, 2, false), {
        {"B-1", f.captionB1, "ELEM_REG_OCCU_ADA", X, "HIGH_REG_OCCU_ADA", H},
        heading(f.headingAdults),
        {"B-2", "Concurrently Enrolled Secondary Students", "ELEM_ADULT_EDU_CONCURR", X, "HIGH_ADULT_EDU_CONCURR", H,
         Tip::Caption, Tip::Caption},
        {"B-3", "Adults Enrolled, State Apportioned", "ELEM_ADULT_EDU_NOT_CONCURR", X, "HIGH_ADULT_EDU_NOT_CONCURR", H,
         Tip::Caption, Tip::Caption},
        {"B-4", f.captionB4, "ELEM_ADULT_STU_18TH_FULL_STUDY", X, "HIGH_ADULT_STU_18TH_FULL_STUDY", H, Tip::Own,
         Tip::Own, kAdaFormat, kB4Tip, kB4Tip},
        {"B-5", "Adults in Correctional Facilities ADA", "ELEM_ADULT_EDU_CORRECTIONAL", X,
         "HIGH_ADULT_EDU_CORRECTIONAL", H, Tip::Caption, Tip::Caption},
        // Totals, filled by the calculation when the form is saved.
        {"B-6", "ADA Totals", "ELEM_ADA_TOT", X, "HIGH_ADA_TOT", f.highB6Tag, Tip::Own, Tip::Caption, kAdaFormat,
         "ADA Totals:"},
        {"B-7", f.captionB7, "ELEM_GRADE1TO12_CUM_ADA", kElemGrades, "HIGH_GRADE1TO12_CUM_ADA", H, b7, b7,
         kCountFormat},
    });
    setDigitLimits(d);
    return d;
}

ResidenceAttendanceSectionB::ResidenceAttendanceSectionB(const ResidenceAttendanceForm& form, QWidget* parent)
    : EntryPage(declaration(form), parent) {}

// ---- Windows --------------------------------------------------------------------

FormWindowDecl ResidenceAttendanceWindow::formDeclaration(const ResidenceAttendanceForm& f) {
    FormWindowDecl d;
    d.table = QString::fromLatin1(f.table);
    d.moduleName = QString::fromLatin1(f.table);
    d.sizePx = QSize(740, 520);
    // In the order of the tabs: page A's topic first, then page B's, so 47 and 48 for the
    // basic-aid form.
    d.helpTopics = {f.helpA, f.helpB};
    d.severalRows = true;
    // Rows are sorted by county of residence and, within a county, by district.
    d.rowOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
    return d;
}

// The base class is built before m_form is set, so the declaration is made from the parameter.
// m_form is a reference, so the form passed in must outlive the window.
ResidenceAttendanceWindow::ResidenceAttendanceWindow(const ResidenceAttendanceForm& form, QWidget* parent)
    : ResidenceFormWindow(formDeclaration(form), parent), m_form(form) {
    sectionA = new ResidenceAttendanceSectionA(form, this);
    sectionB = new ResidenceAttendanceSectionB(form, this);
    // The inherited pointer has to be set before loading, and the page must exist before its
    // header can be taken.
    residence = sectionA->residence;
    addPage(sectionA, QStringLiteral("Regular ADA"));
    addPage(sectionB, QStringLiteral("ROC/P, Adult and Other ADA"));
    // Comes last, when both pages and the residence header are in place.
    Form_Load();
}

// The base constructor has already created the pages; these members are second names for the same
// objects, not further pages.
frmATT_SD_BS::frmATT_SD_BS(QWidget* parent) : ResidenceAttendanceWindow(basicAidChoiceForm(), parent) {
    ctlATT_SD_BS_11 = sectionA;
    ctlATT_SD_BS_22 = sectionB;
}

frmATT_SD_SUPP::frmATT_SD_SUPP(QWidget* parent) : ResidenceAttendanceWindow(supplementalForm(), parent) {
    ctlATT_SD_SUPP_11 = sectionA;
    ctlATT_SD_SUPP_22 = sectionB;
}

}  // namespace pd
