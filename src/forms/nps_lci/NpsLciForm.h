#pragma once
// The NPS/LCI form (form 101, table SeNpsLci): for one LEA, fiscal year and
// period, one row per nonpublic school or agency (type NPS 0, NPA 1) and
// licensed children's institution in which its pupils are placed, with the
// ADA, tuition costs, pupils receiving related services and related costs.
//
// The window shows the rows of the type chosen in "Select Type" one at a
// time on the page "NPS/LCI"; no row is read before a type is chosen. Lines
// name the school or agency and the institution (chosen with Add
// New through the add-record dialog, shown only); ADA and tuition costs are
// closed for an agency. The form has no check: Check/Save stays greyed and a
// Save records the form as checked with no errors; the certificate number and
// record count cover the rows of both types. File > Print offers "Report"
// (which the printing engine does not have) and "Summary", the summary of
// all the rows.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/PeriodCopyDialog.h"
#include "forms/nps_lci/NpsDirectory.h"

class QLabel;

namespace pd {

class ctlSeNpsLci_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlSeNpsLci_1(QWidget* parent = nullptr);
    // The page's boxes; the boxes open for a school (type 0) of
    // page, and stay closed without one.
    static EntryPageDecl declaration(const ctlSeNpsLci_1* page = nullptr);

    // The eight texts of lines A-1 to A-8 (labels), by their column.
    QString text(const QString& column) const;
    void setText(const QString& column, const QString& value);
    void ClearPageFields();

    // The captions of lines and the boxes open for the type (0
    // NPS, 1 NPA; -1 none chosen).
    void SetCaptions(int type);
    int type() const { return m_type; }

private:
    int m_type = -1;
    QLabel* m_nameCaption = nullptr;
    QLabel* m_codeCaption = nullptr;
};

class frmSeNpsLci : public FormWindow {
    Q_OBJECT
public:
    explicit frmSeNpsLci(QWidget* parent = nullptr);
    static FormWindowDecl declaration();

    ctlSeNpsLci_1* ctlSeNpsLci_11 = nullptr;
    QAction* mnu_Report = nullptr;
    QAction* mnu_Summary = nullptr;
    QAction* mnu_Copy = nullptr;   // Tools > Copy Data (P-2 and Annual)
    void mnu_Copy_Click();

    void mnu_Report_Click() { PrintForm(false, QStringLiteral("mnu_Report_Click")); }
    void mnu_Summary_Click() { PrintForm(true, QStringLiteral("mnu_Summary_Click")); }

protected:
    bool chooseNewRow() override;
    void rowShown() override;
    void kindChosen() override;
    void writeRowExtras(db::Recordset& row) override;
    void saveStatements(db::Connection& conn) override;

private:
    nps::Choice m_choice;
};

// "Copy NPS/LCI Data": the previous period's rows of the LEA (its own school)
// into the current one, chosen by type, code and license number.
class frmSeNPSLCICopy : public PeriodCopyDialog {
    Q_OBJECT
public:
    explicit frmSeNPSLCICopy(QWidget* parent = nullptr);
    static PeriodCopyPlan copyPlan(const clsGlobalParam& ctx);
    static QList<ChooserItem> items(const clsGlobalParam& ctx);
};

}  // namespace pd
