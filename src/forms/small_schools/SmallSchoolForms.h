#pragma once
// The three necessary small school forms, one row per school of a district,
// fiscal year and period: small elementary schools (form 111), small high
// schools (form 112) and new small continuation high schools (form 110). One
// page, one window and one add-school dialog serve all three; what differs is
// the table SmallSchoolForm below.
//
// Save stores the row shown (no calculation) with its keys and certificate
// key and the form's one status row of the district; out-of-range teacher and
// ADA figures only warn, and the continuation form refuses an approval date
// that is no month/day/year date inside the fiscal year. Check/Save requires
// the district attendance form (21) to have passed its own check and, for the
// elementary and high school forms, a district flagged for the small-school
// exception to report between 0 and 2501 ADA; then the validation server runs.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/FormWindow.h"
#include "foundation/clsGlobalParam.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace pd {

class DataComboBox;
namespace ui {
class MaskedDateBox;
}

struct SmallSchoolForm {
    const char* table;            // also the form name and the error-report module
    std::int32_t formNo;
    const char* window;           // frmBRL_SD_NSES_ADA
    const char* page;             // page class, ctlBRL_SD_NSES_ADA_1 (placed with a second "1")
    const char* title;            // the page's title
    std::int32_t helpTopic;
    const char* reminderLine;     // second line of the revalidation reminder
    // Lines of the page: the approval date (continuation form only), teachers, ADA.
    bool hasDate;
    const char* teacherLine;
    const char* teacherCaption;
    const char* teacherFormat;
    const char* adaLine;
    const char* adaColumn;
    const char* adaCaption;
    const char* adaFormat;
    // Save-time warnings: a teacher count below teacherLow (or at or below it
    // when teacherLowInclusive) or above teacherHigh; an ADA at or below 0 or
    // above adaHigh.
    double teacherLow;
    bool teacherLowInclusive;
    double teacherHigh;
    const char* teacherWarning;
    double adaHigh;
    const char* adaWarning;
    bool hasFundingModel;         // new rows get FundingModel 0
    bool districtAdaPrerequisite; // Check/Save needs 0 < district ADA < 2501 when flagged
    // The add-school dialog.
    const char* listLabel;
    const char* nothingChosen;
    // Printing.
    const char* summaryLayout;    // rptBRL_SD_NSES_ADASUMMARY_11
    const char* blankLayout;      // the blank paper form
};

const std::vector<SmallSchoolForm>& smallSchoolForms();
const SmallSchoolForm* smallSchoolForm(std::int32_t formNo);
const SmallSchoolForm* smallSchoolFormByTable(const QString& table);

// ---- The page -----------------------------------------------------------------

class SmallSchoolPage : public EntryPage {
    Q_OBJECT
public:
    SmallSchoolPage(const SmallSchoolForm& form, QWidget* parent = nullptr);
    static EntryPageDecl declaration(const SmallSchoolForm& form);

    QLabel* Label1 = nullptr;
    QLabel* lblSchoolId = nullptr;
    QLabel* lblSchoolName = nullptr;
    ui::MaskedDateBox* txtDaterApproved = nullptr;   // continuation form only

    // The school shown in the heading: its 7-digit id ("" when none) and its
    // name from the directory of the given year and district.
    QString SCHOOL_ID() const;
    void setSchool(std::int32_t schoolId, std::int32_t fiscalYear, std::int32_t countyId, std::int32_t districtId);
    void clearSchool();

    double NumberOfTeacher() const;
    double ada() const;
    // The approval date box as shown ("__/__/____" when empty); the write
    // raises no change notice.
    QString DaterApproved() const;
    void setDaterApproved(const QString& text);

private:
    const SmallSchoolForm& m_form;
};

// ---- The window ---------------------------------------------------------------

class SmallSchoolWindow : public FormWindow {
    Q_OBJECT
public:
    SmallSchoolWindow(const SmallSchoolForm& form, QWidget* parent = nullptr);
    static FormWindowDecl declaration(const SmallSchoolForm& form);

    const SmallSchoolForm& form() const { return m_form; }
    SmallSchoolPage* page = nullptr;

    void Print() override;
    void Form_Activate() override;

    // The approval date test: a real month/day/year date whose parts read as
    // typed; when good, the box gets the date in its two-digit form.
    bool bIsDateApprovedValid();

    // The school chosen with Add New (0: none).
    std::int32_t newSchoolId() const { return m_newSchool; }

protected:
    QString keyWhere(db::Params& params) const override;
    void setNewRowKeys(db::Recordset& rs) const override;
    bool chooseNewRow() override;
    void rowShown() override;
    bool saveAllowed(bool checkSave) override;
    QString checkRefusal(db::Connection& conn) override;
    void closeEvent(QCloseEvent* e) override;

private:
    const SmallSchoolForm& m_form;
    std::int32_t m_newSchool = 0;
};

class frmBRL_SD_NSES_ADA : public SmallSchoolWindow {
    Q_OBJECT
public:
    explicit frmBRL_SD_NSES_ADA(QWidget* parent = nullptr);
};
class frmBRL_SD_NSHS_ADA : public SmallSchoolWindow {
    Q_OBJECT
public:
    explicit frmBRL_SD_NSHS_ADA(QWidget* parent = nullptr);
};
class frmBRL_SD_NSCHS_ADA : public SmallSchoolWindow {
    Q_OBJECT
public:
    explicit frmBRL_SD_NSCHS_ADA(QWidget* parent = nullptr);
};

// ---- The add-school dialog of the three windows ---------------------------------

class frmBRL_SD_NSES_ADA_NewRec : public QDialog {
    Q_OBJECT
public:
    explicit frmBRL_SD_NSES_ADA_NewRec(QWidget* parent = nullptr);

    // The caller's context (read: form number, county, district, year, period).
    void setGlobeParam(const clsGlobalParam& ctx) { m_ctx = &ctx; }
    std::int32_t SchoolId() const { return m_schoolId; }
    bool CloseMode() const { return m_closeMode; }

    QLabel* lblSchool = nullptr;
    DataComboBox* dcoSCHOOL = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Loads, then shows the dialog modal; headless it is shown and handed to
    // the hook (if any).
    void showModal();
    static void setHeadlessHook(std::function<void(frmBRL_SD_NSES_ADA_NewRec&)> hook);

public slots:
    void Form_Load();
    void cmdAddNew_Click();
    void cmdCancel_Click();

private:
    void fitSchoolLabel();
    const clsGlobalParam* m_ctx = nullptr;
    std::int32_t m_schoolId = 0;
    bool m_closeMode = false;
};

}  // namespace pd
