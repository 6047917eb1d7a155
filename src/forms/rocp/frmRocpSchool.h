#pragma once
// The small high school ROC/P window (form 95, table RocpSchool): one row per
// ROC/P, district served and small high school of the LEA, fiscal year and
// period, shown one at a time under the navigator. Add New asks the
// add-record dialog for the three keys (and keeps the ROC/P's type); the
// names the page shows are stored with a new row. Nothing is calculated.
//
// Check/Save saves, then checks the rows only once the LEA's attendance form
// has records and has passed its check since its last change: the district
// attendance form (21) for a district user, the county office attendance form
// (26) for a county office user. Otherwise the row stays saved, the status row
// keeps its check date and the user is told why. The check tells the rules
// whom the rows belong to ("UserGroup": "School District" or "County").
//
// At its first activation the window reminds the user that a change of the
// attendance form needs the rows checked again.

#include "entry_screen_services/FormWindow.h"

#include <QString>
#include <cstdint>

namespace pd {

class ctlRocpSchool_1;

// The ROC/P type of the row being added (kept from the add-record dialog's
// choice until the row is saved), and whether the open entry window has shown
// its opening reminder.
extern std::int16_t gNewRocpType;
extern bool gFormActivated;

namespace rocp {
// ROCP_TYPE of the ROC/P (LEA type 6, school id 0) in the directory of the
// fiscal year; 0 when there is none or the look-up fails.
std::int16_t getROCPType(std::int32_t rocpId, std::int32_t fiscalYear);

// The attendance form's test before a check: empty when it passed, else the
// message that says why not. userGroup 3 tests form 21, any other form 26,
// of the context's county, district, year and period.
QString attendancePrerequisite(db::Connection& conn, const clsGlobalParam& ctx);

// The reminder shown at the first activation ("" for a group without one).
QString revalidationReminder(std::int32_t userGroup);
}  // namespace rocp

class frmRocpSchool : public FormWindow {
    Q_OBJECT
public:
    explicit frmRocpSchool(QWidget* parent = nullptr);
    static FormWindowDecl declaration();

    ctlRocpSchool_1* ctlRocpSchool_11 = nullptr;
    db::Recordset* rsForm() const { return rows(); }

protected:
    // The LEA's rows of every small high school (no school in the clause).
    QString keyWhere(db::Params& params) const override;
    bool chooseNewRow() override;
    void setNewRowKeys(db::Recordset& rs) const override;
    void rowShown() override;
    QString checkRefusal(db::Connection& conn) override;
    const srv::ParamCollection* validationParams() override;
    void remindOnOpening() override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::int32_t m_newRop = 0;
    std::int32_t m_newDistrict = 0;
    std::int32_t m_newSchool = 0;
    srv::ParamCollection m_params;
};

}  // namespace pd
