#pragma once
// The two attendance forms a school district keeps per district of residence
// of its pupils, from one template: basic-aid choice attendance (form 22,
// table ATT_SD_BS) and supplemental attendance (form 25, table ATT_SD_SUPP).
// Each row holds lines A-1 to A-15 (tab "Regular ADA", under the residence
// header) and B-1 to B-7 (tab "ROC/P, Adult and Other ADA") in an Elementary
// and a High School column; the calculation fills the two B-6 totals, the
// validation checks line B-7. The forms differ only in their texts, help
// topics and printed layout (ResidenceAttendanceForm).

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/ResidenceForms.h"

#include <vector>

namespace pd {

// What tells the two forms apart.
struct ResidenceAttendanceForm {
    const char* table;              // "ATT_SD_BS"
    const char* pagePrefix;         // "ctlATT_SD_BS_": pages "..._11" and "..._22", modules "..._1" and "..._2"
    const char* reportName;         // "rptATT_SD_BS"
    std::int32_t helpA, helpB;      // help topics of the two tabs
    // Section A.
    const char* headingRegular;
    const char* headingExtended;
    const char* captionA14;
    const char* captionA15;
    bool a8TipWithColon;
    // Section B.
    const char* captionB1;
    const char* headingAdults;
    const char* captionB4;
    const char* captionB7;
    bool b7TipWithColon;
    const char* highB6Tag;
};

const ResidenceAttendanceForm& basicAidChoiceForm();    // ATT_SD_BS
const ResidenceAttendanceForm& supplementalForm();      // ATT_SD_SUPP

// Page A: the residence header, then.
class ResidenceAttendanceSectionA : public EntryPage {
    Q_OBJECT
public:
    ResidenceAttendanceSectionA(const ResidenceAttendanceForm& form, QWidget* parent = nullptr);
    static EntryPageDecl declaration(const ResidenceAttendanceForm& form);
    ResidenceHeader* residence = nullptr;
};

// Page B: B-1 to B-7.
class ResidenceAttendanceSectionB : public EntryPage {
    Q_OBJECT
public:
    ResidenceAttendanceSectionB(const ResidenceAttendanceForm& form, QWidget* parent = nullptr);
    static EntryPageDecl declaration(const ResidenceAttendanceForm& form);
};

// The window of either form.
class ResidenceAttendanceWindow : public ResidenceFormWindow {
    Q_OBJECT
public:
    ResidenceAttendanceWindow(const ResidenceAttendanceForm& form, QWidget* parent = nullptr);
    static FormWindowDecl formDeclaration(const ResidenceAttendanceForm& form);

    const ResidenceAttendanceForm& form() const { return m_form; }
    ResidenceAttendanceSectionA* sectionA = nullptr;
    ResidenceAttendanceSectionB* sectionB = nullptr;

private:
    const ResidenceAttendanceForm& m_form;
};

class frmATT_SD_BS : public ResidenceAttendanceWindow {
    Q_OBJECT
public:
    explicit frmATT_SD_BS(QWidget* parent = nullptr);
    ResidenceAttendanceSectionA* ctlATT_SD_BS_11 = nullptr;
    ResidenceAttendanceSectionB* ctlATT_SD_BS_22 = nullptr;
};

class frmATT_SD_SUPP : public ResidenceAttendanceWindow {
    Q_OBJECT
public:
    explicit frmATT_SD_SUPP(QWidget* parent = nullptr);
    ResidenceAttendanceSectionA* ctlATT_SD_SUPP_11 = nullptr;
    ResidenceAttendanceSectionB* ctlATT_SD_SUPP_22 = nullptr;
};

}  // namespace pd
