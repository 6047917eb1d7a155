#pragma once
// The county office's two SELPA allocation forms, one row per SELPA of its
// county for the fiscal year and period (the SELPA is RES_SCHOOL_DISTRICT_ID
// and SCHOOL_ID of its directory row, LEA type 5):
//
//  - the special education tax allocation (SpEdTaxAlloc, form 89): the
//    percentage of the county's property tax allocated to the SELPA (A-1
//    TaxPer) and its amount TaxAmount = R x ((P / 100) x T), with T the sum of
//    Total of the county's County tax rows (TaxType 0) of the year and period
//    and R the county office's special education ratio (Preload.SpEdRatio).
//    Every save computes the amount of every row, from the totals of that
//    moment. Check/Save runs the validation (the percentages must add up to
//    100). Tools "&Copy Data" (P-2 and Annual) copies rows of the previous
//    period;
//  - the SELPA ADA allocation (SelpaADAAlloc, form 88): A-1 AttCOE and A-2
//    AttCOEOP drawn from the county office attendance forms (AttCoe,
//    AttCoeCcSe) when a row is added and at every save, A-3 and A-4 typed, the
//    hidden A-5 Total their sum. No check: Check/Save stays greyed and a save
//    is recorded as checked.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/PeriodCopyDialog.h"

#include <QString>
#include <cstdint>
#include <optional>

class QLabel;

namespace pd {

// ---- Values drawn from other forms ------------------------------------------------

namespace selpa {

// T: the sum of Total over the county's County tax rows of the year and
// period (0 when there is none or the sum is Null).
double countyTaxTotal(db::Connection& conn, std::int32_t county, std::int32_t year, std::int32_t period);

// R: the county office's special education ratio, read from its own Preload
// row by the preload reader (foundation/PreloadReader.h), as the worksheets
// read it; without that row or with its ratio empty it raises the one text of
// a missing ratio (preload::missingRatioText).
double requiredRatio(db::Connection& conn, std::int32_t county, std::int32_t district, std::int32_t year,
                     std::int32_t period);

// R x ((P / 100) x T).
inline double taxAmount(double percentage, double total, double ratio) { return ratio * ((percentage / 100.0) * total); }

// Sets TaxAmount of every row from its TaxPer; the position stays.
void setTaxAmounts(db::Recordset& rows, double total, double ratio);

// The figures of the printed allocation, all as a save would compute them
// now: T and R as above (R not read while T is 0), the county's special
// education taxes T x R, and over the county office's rows of the year and
// period the sum of TaxPer and the sum of their amounts.
struct AllocationNow {
    double countyTax = 0;   // T
    double ratio = 0;       // R
    double specialEducationTaxes() const { return countyTax * ratio; }
    double amount(double percentage) const { return taxAmount(percentage, countyTax, ratio); }
    double allocatedPercent = 0;
    double allocatedAmount = 0;
};
// Raises, naming the preload row, when T is not 0 and R is missing.
AllocationNow allocationNow(db::Connection& conn, std::int32_t county, std::int32_t district, std::int32_t year,
                            std::int32_t period);

// The county office's attendance (the 22 lines of AttCoe, an empty line
// counting 0) and that of its operated programs (the two total ADA lines of
// AttCoeCcSe over every district of residence), for the year and period.
double attendanceCoe(db::Connection& conn, const clsGlobalParam& ctx);
double attendanceOperatedPrograms(db::Connection& conn, const clsGlobalParam& ctx);

}  // namespace selpa

// ---- Pages -------------------------------------------------------------------------

// The heading of the two pages: "SELPA AU", the SELPA's id and name.
class SelpaHeader : public QWidget {
    Q_OBJECT
public:
    explicit SelpaHeader(QWidget* parent = nullptr);
    QLabel* lblCountyID = nullptr;
    QLabel* lblCountyName = nullptr;
    // The SELPA's id (at least two digits) and its open directory name for
    // the school id; 0 shows none.
    void setSelpa(std::int32_t districtId, std::int32_t schoolId, std::int32_t fiscalYear);
};

class SelpaAllocationPage : public EntryPage {
    Q_OBJECT
public:
    SelpaAllocationPage(const EntryPageDecl& decl, QWidget* parent = nullptr);
    SelpaHeader* header = nullptr;
};

class ctlSpEdTaxAlloc_1 : public SelpaAllocationPage {
    Q_OBJECT
public:
    explicit ctlSpEdTaxAlloc_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

class ctlSelpaADAAlloc_1 : public SelpaAllocationPage {
    Q_OBJECT
public:
    explicit ctlSelpaADAAlloc_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

// ---- Windows -----------------------------------------------------------------------

class SelpaAllocationWindow : public FormWindow {
    Q_OBJECT
public:
    SelpaAllocationWindow(FormWindowDecl decl, SelpaAllocationPage* page, const QString& tabCaption,
                          QWidget* parent = nullptr);
    SelpaAllocationPage* page() const { return m_page; }
    // The SELPA of the new row chosen with Add New (0: none).
    std::int32_t newSelpaDistrictId() const { return m_newDistrict; }
    std::int32_t newSelpaSchoolId() const { return m_newSchool; }

protected:
    bool chooseNewRow() override;
    void setNewRowKeys(db::Recordset& rs) const override;
    void rowShown() override;
    void closeEvent(QCloseEvent* e) override;

private:
    SelpaAllocationPage* m_page;
    std::int32_t m_newDistrict = 0;
    std::int32_t m_newSchool = 0;
};

class frmSpEdTaxAlloc : public SelpaAllocationWindow {
    Q_OBJECT
public:
    explicit frmSpEdTaxAlloc(QWidget* parent = nullptr);
    static FormWindowDecl formDeclaration();
    ctlSpEdTaxAlloc_1* ctlSpEdTaxAlloc_11 = nullptr;
    QAction* mnuCopy = nullptr;

    // Tools "&Copy Data": the rows of the previous period, else "Data does not
    // exist"; after a completed copy the rows are read again.
    void mnuCopy_Click();

protected:
    bool saveAllowed(bool checkSave) override;
    void writeRowExtras(db::Recordset& row) override;

private:
    double m_total = 0.0;
    double m_ratio = 1.0;
};

class frmSelpaADAAlloc : public SelpaAllocationWindow {
    Q_OBJECT
public:
    explicit frmSelpaADAAlloc(QWidget* parent = nullptr);
    static FormWindowDecl formDeclaration();
    ctlSelpaADAAlloc_1* ctlSelpaADAAlloc_11 = nullptr;

protected:
    void rowShown() override;
    void writeRowExtras(db::Recordset& row) override;

private:
    // A-2 then A-1 from the attendance forms, into the page.
    void drawAttendance();
};

// The copy of tax allocation rows from the previous period: the SELPAs of the
// county office's rows there, keyed by (district, school).
class frmSelpaCopy : public PeriodCopyDialog {
    Q_OBJECT
public:
    explicit frmSelpaCopy(QWidget* parent = nullptr);
    static PeriodCopyPlan copyPlan(const clsGlobalParam& ctx);
    static QList<ChooserItem> items(const clsGlobalParam& ctx);
};

}  // namespace pd
