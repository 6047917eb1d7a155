#pragma once
// The ADA allocation of the county office charter block grant form (table
// AttCsBgCoeAda): for a county-operated charter school, fiscal year and
// period, one row per district of residence of its pupils, each with the ten
// ADA lines of section A's first group. The rows are part of form
// 49: their keys enter its certificate number (over both tables) and their
// count its record count, and their saves write its status row. Nothing is
// calculated or checked here; form 49's check reads the rows.
//
// One page under the residence header, the navigator, Add New through the
// add-record dialog, Delete, Save, Cancel, Close and Help. The window works
// on the context its caller hands it.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/ResidenceForms.h"

namespace pd {

// The allocation page: the residence header and lines A-1 to A-10 (grades
// 9 - 12 in the High School column, every other line in the Elementary one).
class ctlAttCoeBgADA_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlAttCoeBgADA_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    ResidenceHeader* residence = nullptr;
};

class frmAttCoeBgADA : public ResidenceFormWindow {
    Q_OBJECT
public:
    // ctx: the county, district, school, fiscal year and period the rows
    // belong to (the charter window's own).
    explicit frmAttCoeBgADA(const clsGlobalParam& ctx, QWidget* parent = nullptr);
    static FormWindowDecl declaration();
    // The window's title: the words for its rows in the charter form.
    static constexpr const char* kCaption = "ADA Allocation";

    ctlAttCoeBgADA_1* ctlAttCoeBgADA_11 = nullptr;

protected:
    void setNewRowKeys(db::Recordset& rs) const override;
};

}  // namespace pd
