#pragma once
// The county auditor's two property tax forms, kept by county and district
// of residence for an LEA, fiscal year and period:
//
//  - the property taxes (Tax, form 29): County rows (TaxType 0) and District
//    rows (TaxType 1), one kind shown at a time; lines, the Total
//    A-11 the sum of from the calculation; and
//    A-13 open by the tax type, the residence county and the residence
//    district's basic-aid flags whenever a row is shown (SetLEAType). Tools
//    "&Copy P-1 to P-2" (P-2 only) copies the P-1 rows of chosen districts of
//    residence;
//  - the miscellaneous funds (TaxMisc, form 30): A-1 royalties and bonuses,
//    A-2 payments in lieu of taxes, A-3 their Total from the calculation.
//
// Neither has a check: Check/Save stays greyed and a save is recorded as
// checked with no errors. The residence's names and district type are copied
// from the directory when a row is added.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/PeriodCopyDialog.h"
#include "entry_screen_services/ResidenceForms.h"

#include <QString>
#include <cstdint>

class QLabel;

namespace pd {

// ---- The property tax page --------------------------------------------------------

class ctlTax_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlTax_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    ResidenceHeader* residence = nullptr;

    // Which of the boxes tagged "A" and "C" are
    // open, for a tax type (0 County, 1 District) and the residence shown:
    //   own county (the residence county is the context's county):
    //     County rows: all five open;
    //     District rows: open, but A-8 closed for a basic-aid
    //     district whose taxSlpExp is not set; closed;
    //   another county: County rows open A-10 only; District rows none.
    // The district's flags are those of its open directory row (LEA type 2 or
    // 3) of the context's fiscal year in the residence county.
    void SetLEAType(const clsGlobalParam& ctx, std::int16_t taxType);

    // The district's flags, as SetLEAType reads them.
    struct DistrictFlags {
        bool basicAid = false;
        bool taxSlpExp = false;
    };
    static DistrictFlags districtFlags(std::int32_t fiscalYear, std::int32_t countyId, std::int32_t districtId);
};

// ---- The miscellaneous funds page and window ------------------------------------

class ctlTaxMisc_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlTaxMisc_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    ResidenceHeader* residence = nullptr;
};

// What both tax windows share: the residence's names and district type set
// when a row is added, the rows of the context's school.
class TaxFormWindow : public ResidenceFormWindow {
    Q_OBJECT
public:
    TaxFormWindow(FormWindowDecl decl, QWidget* parent = nullptr);

protected:
    void setNewRowKeys(db::Recordset& rs) const override;
};

class frmTaxMisc : public TaxFormWindow {
    Q_OBJECT
public:
    explicit frmTaxMisc(QWidget* parent = nullptr);
    static FormWindowDecl formDeclaration();
    ctlTaxMisc_1* ctlTaxMisc_11 = nullptr;
};

// ---- The property tax window ---------------------------------------------------

class frmTax : public TaxFormWindow {
    Q_OBJECT
public:
    explicit frmTax(QWidget* parent = nullptr);
    static FormWindowDecl formDeclaration();
    ctlTax_1* ctlTax_11 = nullptr;
    QAction* mnuCopy = nullptr;

    // Chooses "County" (0) or "District" (1), as a click in the list does.
    void chooseTaxType(int taxType);
    // Tools "&Copy P-1 to P-2" (P-2): without the LEA's P-1 rows "Data does
    // not exist"; after a completed copy the rows of the chosen type are read
    // again.
    void mnuCopy_Click();

protected:
    bool chooseNewRow() override;
    void rowShown() override;
    void kindChosen() override;

private:
    void enableCopy();
};

// ---- The copy of P-1 tax rows into P-2 -----------------------------------------

class frmTaxCopy : public PeriodCopyDialog {
    Q_OBJECT
public:
    explicit frmTaxCopy(QWidget* parent = nullptr);
    static PeriodCopyPlan copyPlan(const clsGlobalParam& ctx);
    // The open county offices and districts that are the residence of the
    // LEA's own P-1 rows, by name; each keyed by its district id.
    static QList<ChooserItem> items(const clsGlobalParam& ctx);
};

}  // namespace pd
