#pragma once
// The county office attendance window (form 26, table AttCoe): the county
// office's one row for the fiscal year and period on three tabbed pages, A
// county programs and community day school, B ROC/P, adults and CalWORKS,
// C supplemental hours and independent study. Nothing is calculated; Check/
// Save runs the validation server. The certificate number covers the row and
// the county office's adult education allocation (AeCoe) together, and Delete
// removes the allocation with the row.
//
// "&Adult Ed. Allocation" opens the allocation window (once the row is stored)
// and, when it closes, puts the allocation's total into line B-4 High School
// and stores that one value; other edits on the pages stay unsaved.

#include "entry_screen_services/FormWindow.h"

#include <functional>
#include <optional>

namespace pd {

class ctlAttCoe_1;
class ctlAttCoe_2;
class ctlAttCoe_3;

class frmAttCoe : public FormWindow {
    Q_OBJECT
public:
    explicit frmAttCoe(QWidget* parent = nullptr);

    static FormWindowDecl declaration();

    ctlAttCoe_1* ctlAttCoe_11 = nullptr;   // page A
    ctlAttCoe_2* ctlAttCoe_22 = nullptr;   // page B
    ctlAttCoe_3* ctlAttCoe_33 = nullptr;   // page C
    QPushButton* cmdAdultEd = nullptr;

    db::Recordset* rsForm() const { return rows(); }

    // The allocation's total of the window's county office, year, period and
    // school; an empty ADA counts as 0, no rows give 0. Empty when the
    // look-up failed (reported).
    std::optional<double> allocationTotal();

    // Stands in for the allocation window (frmAeCoe) when set: opens it for
    // the window's context and returns when it has closed.
    static std::function<void(clsGlobalParam&, QWidget* parent)>& allocationWindow();

public slots:
    void cmdAdultEd_Click();
};

}  // namespace pd
