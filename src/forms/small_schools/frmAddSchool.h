#pragma once
// The add-school dialog of the small-school revenue-limit window: offers the
// schools the district has entered on the necessary small school ADA form of
// the chosen school type (gSmallSchoolType 1 elementary, 2 high, 3 new
// continuation high school), turns the user away when that form has no rows
// or has not passed its edit check, refuses a school that already has a
// revenue-limit row of the same type, and hands the chosen school back in
// gChosenSchoolId (AddRecordGlobals.h). It writes nothing to the database.
//
// The caller sets gChosenSchoolId to 0 and gCurrentTable to its table, sets
// GParam to its own context copy and calls showModal(); afterwards
// gChosenSchoolId is the chosen school or still 0.

#include "foundation/clsGlobalParam.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace pd {

class DataComboBox;

class frmAddSchool : public QDialog {
    Q_OBJECT
public:
    explicit frmAddSchool(QWidget* parent = nullptr);

    // The caller's context copy: county, district, year, period and school.
    clsGlobalParam GParam;

    // The program-wide county of residence.
    std::int32_t RES_COUNTY_ID() const;
    void setRES_COUNTY_ID(std::int32_t value);

    QLabel* Label1 = nullptr;
    DataComboBox* dcoSchool_name = nullptr;   // shows SCHOOL_NAME, bound to SCHOOL_ID
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Loads (the list and the form's check status), then runs the activation:
    // a dialog that may not offer a school says why and closes; otherwise it
    // is shown modal. Without a display it is shown and handed to the
    // headless hook (if any).
    void showModal();
    static void setHeadlessHook(std::function<void(frmAddSchool&)> hook);
    bool isUnloaded() const { return m_unloaded; }

    // The form table and number of a school type (empty, 0 for another type).
    static QString formTableOf(int schoolType);
    static int formNoOf(int schoolType);

public slots:
    void Form_Load();
    void Form_Activate();
    void cmdAddNew_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void unload();
    QString m_table;
    bool m_noData = false;
    bool m_notPassed = false;
    bool m_noType = false;
    bool m_unloaded = false;
};

}  // namespace pd
