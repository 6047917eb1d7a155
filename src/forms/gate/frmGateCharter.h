#pragma once
// "GATE - Schools List": which charter schools of the county have rows in the
// GATE table for the report year and period. The left list offers the county's
// open charter schools funded through revenue limits (funding type 'N') that
// have no row yet, the right list holds the open charter schools that have
// one; each entry shows the district id, the school id ("0000000") and the
// name, and carries the two ids as its key.
//
// Saving replaces every charter row of the county (all districts) by one row
// per school of the right list and writes the GATE form's status row of the
// chosen LEA (its certificate number over the LEA's own row and every charter
// row of the county, recorded as checked), all in one transaction; a failure
// stores nothing and says so. Without any GATE row of the county nothing is
// written and the right list goes back to the left.

#include "foundation/clsGlobalParam.h"

#include <QDialog>
#include <functional>

class QPushButton;

namespace pd {

class TwoListChooser;

class frmGateCharter : public QDialog {
    Q_OBJECT
public:
    explicit frmGateCharter(QWidget* parent = nullptr);

    clsGlobalParam GParam;
    TwoListChooser* lists = nullptr;
    QPushButton* cmdAddNew = nullptr;   // "&Add / Update Charter School(s)"
    QPushButton* cmdCancel = nullptr;   // "&Close"

    bool bListsChanged() const;

    // Shows the dialog modal; headless it is shown and the hook (if any) plays
    // the user.
    void showModal();
    static std::function<void(frmGateCharter&)>& headlessHook();

    // Reads both lists again.
    void LoadSchools();
    // Writes the right list's schools; true when stored.
    bool SaveSchools();

public slots:
    void cmdAddNew_Click();
    void cmdCancel_Click();
};

}  // namespace pd
