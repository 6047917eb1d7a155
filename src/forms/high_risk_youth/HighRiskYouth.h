#pragma once
// The High Risk Youth Education and Public Safety Program form (table
// HighRiskYouth): one row per LEA, fiscal year and period, five whole-number
// lines for first-time offenders (page "First Time Offenders", A-1 to A-5,
// columns ending in FT) and five for transitioning youth (page "Transitioning
// Youth", B-1 to B-5, ending in TY). Line 1 takes at most three digits, the
// others seven; no line takes decimals.
//
// The window saves the row (certificate key and status row), checks it
// through the validation server, deletes it, restores the pages, prints the
// form and opens the help topic of the tab for the user group. The form has no
// calculation: nothing is computed when it is saved.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/FormWindow.h"
#include "printing/FormReport.h"

namespace pd {

// The first-time offenders page; SetLEAType in its grade-span form (no line
// carries a Tag, so all stay open).
class ctlHighRisk_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlHighRisk_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

// The transitioning youth page; SetLEAType in its tag-word form.
class ctlHighRisk_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlHighRisk_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    void SetLEAType(clsGlobalParam& ctx) override;
};

class frmHighRiskYouth : public FormWindow {
    Q_OBJECT
public:
    explicit frmHighRiskYouth(QWidget* parent = nullptr);
    static FormWindowDecl declaration();

    ctlHighRisk_1* ctlHighRisk_11 = nullptr;
    ctlHighRisk_2* ctlHighRisk_22 = nullptr;
    db::Recordset* rsForm() const { return rows(); }
};

// The printed form: the two headings with lines and B-1 to B-5,
// "#,##0;(#,##0)".
class rptHighRiskYouth : public FormReport {
public:
    rptHighRiskYouth();
};

}  // namespace pd
