#pragma once
// The four pages of the infant funding window:
//  ctlInfantFunding_1  the SELPA's units (InfantFunding): allocated, operated,
//                      severe and non-severe units, DIS staff, payment recipient
//  ctlInfantFunding_2  one SELPA district's allocation (InfantFundingAllocation)
//  ctlInfantFunding_3  one transfer between a SELPA AU and a SELPA district
//                      (InfantFundingTransfer), worded by its direction
//  ctlInfantFunding_4  the programmatic justification (InfantFunding)
// The pages hold no rows: the window copies rows into their boxes and back by
// column name. The AU and district headers look their names up in the LEA
// directory of the window's fiscal year (the districts: also its county).

#include "entry_screen_services/BoxAnswers.h"
#include "entry_screen_services/EntryPage.h"

class QLabel;
class QPlainTextEdit;

namespace pd {

class clsGlobalParam;

inline constexpr const char* kInfantFormat = "#,##0.00; (#,##0.00)";

// The name of an open directory row of ctx's fiscal year and county (any
// county with anyCounty) with the given district id (text, trimmed; not a
// whole number: none), school id and one of the LEA types; empty when there
// is none.
QString infantLeaName(const clsGlobalParam& ctx, const QString& districtId, std::int32_t schoolId,
                      const std::vector<int>& leaTypes, bool anyCounty = false);

class ctlInfantFunding_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlInfantFunding_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    // The payment recipient chosen ("SelpaAU", "Districts"), trimmed; empty
    // while none is chosen.
    QString InPmtType() const;
};

// A page whose header names a district (and an AU) of the directory.
class InfantHeaderPage : public EntryPage {
    Q_OBJECT
public:
    using EntryPage::EntryPage;
    // The context whose county and fiscal year the name look-ups use.
    void setLookupContext(const clsGlobalParam* ctx) { m_ctx = ctx; }
    QLabel* lblDistrictId = nullptr;
    QLabel* lblDistrictName = nullptr;
    void DISTRICT_SCHOOL_ID(std::int32_t id) { m_districtSchoolId = id; }
    QString DISTRICT_ID() const;
    void DISTRICT_ID(const QString& id);
    QString SelpaDistrictName() const;
    virtual void ClearLabelCaptions();

protected:
    QString lookUp(const QString& id, std::int32_t schoolId, const std::vector<int>& types,
                   bool anyCounty = false) const;
    QLabel* boldLabel(const QString& name, const QString& text);
    const clsGlobalParam* m_ctx = nullptr;
    std::int32_t m_districtSchoolId = 0;
};

class ctlInfantFunding_2 : public InfantHeaderPage {
    Q_OBJECT
public:
    explicit ctlInfantFunding_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    QLabel* lblFieldsHH = nullptr;   // "SELPA District"
};

class ctlInfantFunding_3 : public InfantHeaderPage {
    Q_OBJECT
public:
    explicit ctlInfantFunding_3(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    // The directions a transfer row is kept under (TrType), as the window's
    // transfer type choice offers them: In (1), Out (2).
    static const std::vector<BoxChoice>& transferTypes();
    QLabel* lblAU = nullptr;
    QLabel* lblAUID = nullptr;
    QLabel* lblAUName = nullptr;
    QLabel* lblDist = nullptr;
    QLabel* lblFieldsHE = nullptr;   // the units' column heading

    void SCHOOL_ID(std::int32_t id) { m_auSchoolId = id; }
    QString AU_ID() const;
    void AU_ID(const QString& id);
    // 1 In; any other value words the page for Out.
    void TranType(std::int16_t type);
    std::int16_t tranType() const { return m_tranType; }
    void setLabelCaptions();
    void ClearLabelCaptions() override;
    QString SelpaAuName() const;

private:
    std::int32_t m_auSchoolId = 0;
    std::int16_t m_tranType = 0;
};

class ctlInfantFunding_4 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlInfantFunding_4(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    QPlainTextEdit* txtJustification = nullptr;
    QString Justification() const;
    void setJustification(const QString& text);
};

}  // namespace pd
