/*
 * Declares page D and then adjusts single boxes of the declaration before returning it. The first
 * pass through pageDecl sets tags, tooltips and formats; what a line entry has no field for,
 * closing rules and decimals, is added afterwards through findBox. The constructor only passes the
 * result on to EntryPage.
 */
#include "forms/district_attendance/ctlATT_SD_4.h"

#include "forms/district_attendance/AttSdPages.h"

namespace pd {

using namespace attsd;

EntryPageDecl ctlATT_SD_4::declaration() {
    constexpr const char* E = kElemGrades;
    constexpr const char* H = kHighGrades;
    constexpr const char* X = kClosed;
    constexpr const char* A = kAdaFormat;
    // This format only governs display. The lines that use it, D-4, D-5, D-10 and D-11, are
    // therefore listed again below to get decimals = 0, and a new count line needs both.
    constexpr const char* N = kCountFormat;
    constexpr Tip C = Tip::Colon;
    constexpr Tip P = Tip::Caption;
    EntryPageDecl d = pageDecl(4, {
        {"D-1", "ADA for students on full-time independent study included in Section A", "ELEM_ADA_IND_STUDY", E,
         "HIGH_ADA_IND_STUDY", H, C, P, A},
        {"D-2",
         "ADA for Students Participating  in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-1",
         "ELEM_ADA_CALWORK1", X, "HIGH_ADA_CALWORK1", H, P, P, A},
        {"D-3",
         "ADA for Students Participating in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-3 and B-4",
         "ELEM_ADA_CALWORK2", X, "HIGH_ADA_CALWORK2", H, P, P, A},
        {"D-4", "Apprentice Hours Pursuant to Section 3074 of the Labor Code", "ELEM_APPRENTICE_HR", X,
         "HIGH_APPRENTICE_HR", H, C, C, N},
        {"D-5", "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A", "ELEM_CUM_ADA_TOT", E,
         "HIGH_CUM_ADA_TOT", H, C, C, N},
        heading("Community Day School - Additional Funds (Divisor 70/135/180) "),
        heading("Mandatory Expelled Pupils- [E.C. 48915 (d)]"),
        {"D-6", "5th Hour ADA", "ELEM_COMM_MAND_5TH_HR_ADA", E, "HIGH_COMM_MAND_5TH_HR_ADA", H, C, C, A},
        {"D-7", "6th Hour ADA", "ELEM_COMM_MAND_6TH_HR_ADA", E, "HIGH_COMM_MAND_6TH_HR_ADA", H, C, C, A},
        heading("All Other Community Day School Pupils"),
        {"D-8", "5th Hour ADA", "ELEM_COMM_ALL_OTHR_5TH_HR_ADA", E, "HIGH_COMM_ALL_OTHR_5TH_HR_ADA", H, C, C, A},
        {"D-9", "6th Hour ADA", "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", E, "HIGH_COMM_ALL_OTHR_6TH_HR_ADA", H, C, C, A},
        heading("After-School Supervised Attendance"),
        {"D-10", "Pupil Hours for 7th Hour", "ELEM_COMM_AFTER_7TH_HR", E, "HIGH_COMM_AFTER_7TH_HR", H, C, C, N},
        {"D-11", "Pupil Hours for 8th Hour", "ELEM_COMM_AFTER_8TH_HR", E, "HIGH_COMM_AFTER_8TH_HR", H, C, C, N},
    });
    // D-2 reports ADA already included in B-1, so it closes for the same ROC/P types as that line;
    // D-3 refers to B-3 and B-4 and has no such rule. Each name must be a column declared above,
    // because findBox returns nullptr for others and the result is used directly.
    for (const char* c : {"ELEM_ADA_CALWORK1", "HIGH_ADA_CALWORK1"})
        findBox(d, QString::fromLatin1(c))->closedWhen = rocpTypeClosesLine;
    // The count lines take whole numbers only: a decimal typed there is refused by name.
    for (const char* c : {"ELEM_APPRENTICE_HR", "HIGH_APPRENTICE_HR", "ELEM_CUM_ADA_TOT", "HIGH_CUM_ADA_TOT",
                          "ELEM_COMM_AFTER_7TH_HR", "HIGH_COMM_AFTER_7TH_HR", "ELEM_COMM_AFTER_8TH_HR",
                          "HIGH_COMM_AFTER_8TH_HR"})
        findBox(d, QString::fromLatin1(c))->decimals = 0;
    return d;
}

ctlATT_SD_4::ctlATT_SD_4(QWidget* parent) : EntryPage(declaration(), parent) {}

}  // namespace pd
