/*
 * Declares page A as data and passes it to EntryPage, adding no behaviour of its own. No
 * closedWhen rule is set here, so the grade tags alone decide which boxes open. Both columns of a
 * numbered line are declared even where one of them is tagged disabled.
 */
#include "forms/district_attendance/ctlATT_SD_1.h"

#include "forms/district_attendance/AttSdPages.h"

namespace pd {

using namespace attsd;

EntryPageDecl ctlATT_SD_1::declaration() {
    constexpr const char* E = kElemGrades;   // any of kindergarten to grade 8
    constexpr const char* H = kHighGrades;   // any of grades 9 to 12
    constexpr const char* X = kClosed;
    // The tags name the grades a line counts, O and T being grades 1 and 2: line A-2, Grades 1 -
    // 3, has O;T;3. Lines A-1 to A-4 are closed in the High School column, and A-5 and A-6 in the
    // Elementary one. The closing 10 allows ten digits before the decimal point instead of the
    // default seven.
    return pageDecl(1, {
        heading("Regular Elementary and High School ADA"),
        {"A-1", "Kindergarten", "ELEM_REGSCHL_KINDER", "K", "HIGH_REGSCHL_KINDER", X},
        {"A-2", "Grades 1 - 3", "ELEM_REGSCHL_GRADE1TO3", "O;T;3", "HIGH_REGSCHL_GRADE1TO3", X},
        {"A-3", "Grades 4 - 6", "ELEM_REGSCHL_GRADE4TO6", "4;5;6", "HIGH_REGSCHL_GRADE4TO6", X},
        {"A-4", "Grades 7 - 8", "ELEM_REGSCHL_GRADE7TO8", "7;8", "HIGH_REGSCHL_GRADE7TO8", X},
        {"A-5", "Grades 9 - 12", "ELEM_REGSCHL_GRADE9TO12", X, "HIGH_REGSCHL_GRADE9TO12", H},
        {"A-6", "Continuation Education", "ELEM_REGSCHL_CONT", X, "HIGH_REGSCHL_CONT", H},
        {"A-7", "Opportunity Schools and Full-Day Opportunity Classes", "ELEM_REGSCHL_OPP", E,
         "HIGH_REGSCHL_OPP", H},
        {"A-8", "Home and Hospital", "ELEM_REGSCHL_HOME", E, "HIGH_REGSCHL_HOME", H, Tip::Colon, Tip::Caption},
        {"A-9", "Special Education - Special Day Class", "ELEM_SP_EDU_SP_DAY_CLASS", E,
         "HIGH_SP_EDU_SP_DAY_CLASS", H},
        {"A-10", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]", "ELEM_SP_EDU_NONPUB_56366",
         E, "HIGH_SP_EDU_NONPUB_56366", H, Tip::Caption, Tip::Caption},
        {"A-11", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "ELEM_SP_EDU_NONPUB_56836", E,
         "HIGH_SP_EDU_NONPUB_56836", H, Tip::Caption, Tip::Caption},
        {"A-12", "Community Day School (Divisor 70/135/180)", "ELEM_COMM_DAYSCHL", E, "HIGH_COMM_DAYSCHL", H},
        heading("Extended Year ADA (Divisor 175)"),
        {"A-13", "Extended Year Special Education - Special Day Class", "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", E,
         "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", H},
        {"A-14", "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]",
         "ELEM_EXT_YEAR_NONPUB_56366", E, "HIGH_EXT_YEAR_NONPUB_56366", H, Tip::Caption, Tip::Caption},
        {"A-15", "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         "ELEM_EXT_YEAR_NONPUB_56836", E, "HIGH_EXT_YEAR_NONPUB_56836", H, Tip::Caption, Tip::Caption},
    }, 10);
}

// declaration() is static, so it can be called here before the base class is constructed.
ctlATT_SD_1::ctlATT_SD_1(QWidget* parent) : EntryPage(declaration(), parent) {}

}  // namespace pd
