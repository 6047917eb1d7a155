#pragma once
// The county, joint powers and school district ROC/P window (form 94, table
// RocpDistrict): for the LEA (school 0), fiscal year and period, one row per
// ROC/P and district it serves with the ROC/P ADA allocated to that district.
// Add New asks the add-record dialog for the ROC/P and the district; their
// directory names are stored with a new row. The form has no calculation and
// no check: every Save records it as checked with no errors and no warnings,
// and Check/Save stays greyed. No menu or grid of the program opens it.

#include "entry_screen_services/FormWindow.h"

#include <cstdint>

namespace pd {

class ctlRocpDistrict_1;

class frmRocpDistrict : public FormWindow {
    Q_OBJECT
public:
    explicit frmRocpDistrict(QWidget* parent = nullptr);
    static FormWindowDecl declaration();

    ctlRocpDistrict_1* ctlRocpDistrict_11 = nullptr;
    db::Recordset* rsForm() const { return rows(); }

protected:
    bool chooseNewRow() override;
    void setNewRowKeys(db::Recordset& rs) const override;
    void rowShown() override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::int32_t m_newRop = 0;
    std::int32_t m_newDistrict = 0;
};

}  // namespace pd
