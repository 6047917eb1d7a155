#pragma once
// Three revenue-limit forms of a school district or charter school, each on
// one scrolling page:
//
// - charter school revenue limit (table CharterRevenueLimitK12): the LEA's one
//   row with A-1 total non-resident ADA and A-2 its classroom-based part,
//   checked by the validation server;
// - necessary small school revenue limit (table DistSchlLimitK12): one row per
//   necessary small school and school type, one type shown at a time (the
//   window's kind chooser), schools added from the necessary small school ADA
//   forms through the add-school dialog; A-1 the FTE certificated employees,
//   A-2 the date approved (open, and required, for a new continuation high
//   school only); checked by the table-driven edit-check engine;
// - basic aid (table BasicAid): one row per district of residence with that
//   district's base revenue limit in dollars; no check: every save is
//   recorded as checked with no errors.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/ResidenceForms.h"

#include <cstdint>

class QLabel;

namespace pd {

// ---- Charter school revenue limit -------------------------------------------

class ctlCharterRevenueLimitK12_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlCharterRevenueLimitK12_1(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
};

class frmCharterRevenueLimitK12 : public FormWindow {
    Q_OBJECT
public:
    explicit frmCharterRevenueLimitK12(QWidget* parent = nullptr);
    static FormWindowDecl declaration();
    ctlCharterRevenueLimitK12_1* ctlCharterRevenueLimitK12_11 = nullptr;
};

// ---- Necessary small school revenue limit ----------------------------------

// The school types: "Elementary School" 1, "High School" 2, "New
// Continuation High School" 3.
inline constexpr std::int16_t kNewContinuationHighSchool = 3;

class ctlDistSchlLimitK12_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistSchlLimitK12_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    // The school shown: its id as text ("" for none) and its name, looked up
    // in the LEA directory of the fiscal year.
    QString SCHOOL_ID() const;
    void setSCHOOL_ID(const QString& id, std::int32_t fiscalYear);
    // The date box's text as typed (the mask's blanks removed).
    QString DaterApproved() const;

    QLabel* lblSchoolID = nullptr;
    QLabel* lblSchoolName = nullptr;
};

class frmDistSchlLimitK12 : public FormWindow {
    Q_OBJECT
public:
    explicit frmDistSchlLimitK12(QWidget* parent = nullptr);
    static FormWindowDecl declaration();
    ctlDistSchlLimitK12_1* ctlDistSchlLimitK12_11 = nullptr;

    static inline const char* kNotice =
        "If you change any of the Attendance Necessary Small School data, \r\nyou must revalidate Necessary Small "
        "Schools";
    // Whether a date box text is a date (M/d/yyyy, the mask's blanks removed).
    static bool isValidDate(const QString& text);
    // The school chosen with Add New (0: none pending).
    std::int32_t chosenSchoolId() const { return m_chosen; }

    // The opening notice, once per opening.
    void Form_Activate() override;

protected:
    // The rows of every school of the district.
    QString keyWhere(db::Params& params) const override;
    bool chooseNewRow() override;
    void rowShown() override;
    void kindChosen() override;
    bool saveAllowed(bool checkSave) override;
    void writeRowExtras(db::Recordset& row) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::int32_t m_chosen = 0;
};

// ---- Basic aid ------------------------------------------------------------------

class ctlBasicAid_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlBasicAid_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    ResidenceHeader* residence = nullptr;
};

class frmBasicAid : public ResidenceFormWindow {
    Q_OBJECT
public:
    explicit frmBasicAid(QWidget* parent = nullptr);
    static FormWindowDecl declaration();
    ctlBasicAid_1* ctlBasicAid_11 = nullptr;
};

}  // namespace pd
