#pragma once
// The county-operated charter schools attendance window (form SCICS, table
// SciCs): the school's one row for the fiscal year and period on three tabbed
// pages, A county programs and community day school with their classroom-based
// parts, B ROC/P, adults and CalWORKS, C supplemental instructional and
// apprentice hours. No Add New and no navigation: a school has at most one row.
//
// Save copies the pages into the row, has the calculation server fill the
// C-10 totals (shown again once stored), keys the row and writes it whole with
// the form's status row in one transaction; Check/Save checks the computed row
// through the validation server as well. No other form's status changes. Delete
// removes the stored row by its five keys and reads it again.

#include "entry_screen_services/FormWindow.h"

namespace pd {

class ctlSciCs_1;
class ctlSciCs_2;
class ctlSciCs_3;

class frmSciCs : public FormWindow {
    Q_OBJECT
public:
    explicit frmSciCs(QWidget* parent = nullptr);

    static FormWindowDecl declaration();

    ctlSciCs_1* ctlSciCs_11 = nullptr;   // page A
    ctlSciCs_2* ctlSciCs_22 = nullptr;   // page B
    ctlSciCs_3* ctlSciCs_33 = nullptr;   // page C

    db::Recordset* rsForm() const { return rows(); }
};

}  // namespace pd
