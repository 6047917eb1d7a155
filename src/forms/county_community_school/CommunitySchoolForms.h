#pragma once
// The two county community school and special education ADA forms, kept by
// district of residence, from one template: the county office's (table
// AttCoeCcSe, lines and their Total ADA line A-6) and a charter
// school's (table AttCoeCHCcSe, each of the five lines followed by the
// classroom-based ADA included in it, then the two total lines ).
// Each row holds the lines of one district of residence in an Elementary and a
// High School column, on one page "ADA" under the residence header; the total
// lines are closed and filled by the calculation at every save.
//
// The county office's form has no check: Check/Save stays greyed, and a Save
// is recorded as checked with no errors. Its columns open and close by the
// grade span of the row's district of residence. The charter form is checked
// by the validation (Check/Save) and keeps both columns open.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/ResidenceForms.h"

#include <vector>

namespace pd {

// One line of a form: number, caption, the two columns and the tooltip of its
// boxes (empty: the caption).
struct CommunitySchoolLine {
    const char* no;
    const char* caption;
    const char* elem;
    const char* high;
    const char* tip = nullptr;
    bool total = false;   // computed: the boxes stay closed
};

// What tells the two forms apart.
struct CommunitySchoolForm {
    const char* table;        // "AttCoeCcSe"
    const char* pageName;     // the placed page, "ctlAttCoeCcSe_11"
    const char* pageModule;   // its error reports, "ctlAttCoeCcSe_1"
    const char* reportName;   // "rptAttCoeCcSe"
    const char* title;        // of the printed form
    std::int32_t helpTopic;
    bool checked;             // Check/Save runs the validation
    bool blocksBySpan;        // the columns follow the residence's grade span
    std::vector<CommunitySchoolLine> lines;
};

const CommunitySchoolForm& countyCommunitySchoolForm();    // AttCoeCcSe
const CommunitySchoolForm& charterCommunitySchoolForm();   // AttCoeCHCcSe

// The display format of every box and printed value.
inline constexpr const char* kCommunitySchoolFormat = "#,##0.00; (#,##0.00)";

// The one page: the residence header, then the form's lines.
class CommunitySchoolPage : public EntryPage {
    Q_OBJECT
public:
    CommunitySchoolPage(const CommunitySchoolForm& form, QWidget* parent = nullptr);
    static EntryPageDecl declaration(const CommunitySchoolForm& form);

    ResidenceHeader* residence = nullptr;

    // Closing a column closes its entered boxes (grey) and keeps their values;
    // its total box stays closed either way. A read gives what was last
    // written (false before the first write).
    bool ElementaryBlocked() const { return m_elemBlocked; }
    bool HighSchoolBlocked() const { return m_highBlocked; }
    void setElementaryBlocked(bool blocked);
    void setHighSchoolBlocked(bool blocked);

private:
    void block(bool high, bool blocked);
    const CommunitySchoolForm& m_form;
    bool m_elemBlocked = false;
    bool m_highBlocked = false;
};

class ctlAttCoeCcSe_1 : public CommunitySchoolPage {
    Q_OBJECT
public:
    explicit ctlAttCoeCcSe_1(QWidget* parent = nullptr) : CommunitySchoolPage(countyCommunitySchoolForm(), parent) {}
};

class ctlAttCoeCHCcSe_1 : public CommunitySchoolPage {
    Q_OBJECT
public:
    explicit ctlAttCoeCHCcSe_1(QWidget* parent = nullptr) : CommunitySchoolPage(charterCommunitySchoolForm(), parent) {}
};

// The window of either form.
class CommunitySchoolWindow : public ResidenceFormWindow {
    Q_OBJECT
public:
    CommunitySchoolWindow(const CommunitySchoolForm& form, CommunitySchoolPage* page, QWidget* parent = nullptr);
    static FormWindowDecl formDeclaration(const CommunitySchoolForm& form);

    const CommunitySchoolForm& form() const { return m_form; }
    CommunitySchoolPage* page() const { return m_page; }
    db::Recordset* rsForm() const { return rows(); }

    // Closes the Elementary column for a district of residence whose lowest
    // grade (in the directory of the report year) is above 8 and the High
    // School column for one whose highest grade is below 9. A residence of 0,
    // or one the directory does not hold, closes neither; an empty grade
    // counts as 0 (lowest) or 12 (highest).
    void SetGradeSpanBlocking(std::int32_t resCountyId, std::int32_t resDistrictId);

protected:
    void setNewRowKeys(db::Recordset& rs) const override;
    void rowShown() override;

private:
    const CommunitySchoolForm& m_form;
    CommunitySchoolPage* m_page;
};

class frmAttCoeCcSe : public CommunitySchoolWindow {
    Q_OBJECT
public:
    explicit frmAttCoeCcSe(QWidget* parent = nullptr);
    ctlAttCoeCcSe_1* ctlAttCoeCcSe_11 = nullptr;
};

class frmAttCoeCHCcSe : public CommunitySchoolWindow {
    Q_OBJECT
public:
    explicit frmAttCoeCHCcSe(QWidget* parent = nullptr);
    ctlAttCoeCHCcSe_1* ctlAttCoeCHCcSe_11 = nullptr;
};

}  // namespace pd
