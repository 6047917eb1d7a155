#pragma once
// The GATE form (table Gate): the LEA's own row (school 0) with line A-1, the
// check box with which the LEA certifies an approved GATE plan and its
// participation, and, written by the charter schools dialog, one row per
// participating charter school of the county.
//
// Only a checked box can be saved ("Gate Selection is required to save"). The
// form has no calculation and no check: every save records it as checked with
// no errors and no warnings; Check/Save and "C&harter School" stay greyed.
// The window works on the LEA's own row alone (the context's school), never on
// a charter row of its district. For a county office (logged on and choosing
// as a county office) the certificate number and record count cover the
// office's row and every charter row of the county, and Delete removes those
// charter rows with the office's row in the one transaction.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/FormWindow.h"
#include "printing/FormReport.h"

#include <functional>

class QCheckBox;

namespace pd {

class ctlGate_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlGate_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    QCheckBox* txtGateParticipation = nullptr;
    // "0", "1" or "2" (greyed).
    QString GateParticipation() const;
    // Sets the box quietly; a text other than 0, 1 or 2 leaves it as it is.
    void setGateParticipation(const QString& value);
    // Does nothing: the line is open for every LEA.
    void SetLEAType(clsGlobalParam&) override {}
};

namespace gate {
// Whether the session acts as a county office (logged on and choosing as one).
bool countyOfficeCase();
// The group key over the given own row(s) and every charter row of the
// county, in the key order of Gate; rowCount receives the number of rows.
std::int32_t countyGroupKey(const clsGlobalParam& ctx, db::Recordset& ownRows, std::int16_t& rowCount);
}  // namespace gate

class frmGate : public FormWindow {
    Q_OBJECT
public:
    explicit frmGate(QWidget* parent = nullptr);
    static FormWindowDecl declaration();

    ctlGate_1* ctlGate_11 = nullptr;
    QPushButton* cmdCharter = nullptr;
    db::Recordset* rsForm() const { return rows(); }

    // Opens the charter schools dialog (greyed button: no way in from the
    // window's own controls).
    void cmdCharter_Click();

protected:
    bool saveAllowed(bool checkSave) override;
    void deleteStatements(db::Connection& conn) override;
};

// The printed form: the certification statement, line A-1 ("YES" or "No")
// and, for a county office, the list of the county's participating charter
// schools (SchoolsList, filled by the print driver).
class rptGATE : public FormReport {
public:
    rptGATE();
    void computeFigures(db::Recordset& rows) override;
};

}  // namespace pd
