#pragma once
// The adult education allocation of a county office (table AeCoe): for the
// county office, fiscal year and period, one row per district of residence of
// its adult students, each with its ADA (line A-1). The rows are part of the
// county office attendance form (form 26): their keys enter its certificate
// number and their count its record count, and its line B-4 High School takes
// their total when this window closes.
//
// One page under the residence header, the navigator ("n of m" and the move
// buttons), Add New through the add-record dialog (the county is the office's
// own; a district already allocated is refused), Delete, Save, Cancel, Close
// and Help; no File or Note menu, no print, no check.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/ResidenceForms.h"

namespace pd {

// The adult education page: the residence header and the one box txtADA.
class ctlAeCoe_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlAeCoe_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    ResidenceHeader* residence = nullptr;
    double ADA() const { return value(QStringLiteral("ADA")); }
    void setADA(double v) { setValue(QStringLiteral("ADA"), v); }
};

class frmAeCoe : public ResidenceFormWindow {
    Q_OBJECT
public:
    explicit frmAeCoe(QWidget* parent = nullptr);
    static FormWindowDecl declaration();
    // The window's title: the words for its rows in the county office form.
    static constexpr const char* kCaption = "Adult Education COE";

    ctlAeCoe_1* ctlAeCoe_11 = nullptr;
    db::Recordset* rsForm() const { return rows(); }
};

}  // namespace pd
