#pragma once
// What every form kept by district of residence shares (one row per county
// and district of residence of the LEA's pupils, for the LEA, fiscal year and
// period): the residence header at the top of the first page and the window
// base that adds a row through the add-record dialog.
//
// The residence belongs to the row the window shows: the header keeps the ids
// it was given (an empty text shows none) and the window takes a new row's
// residence from the dialog's choice, never from what another page or window
// last set. Names come from the LEA directory of the context's fiscal year:
// the county's from its open rows, the district's from its open district row
// in that county.

#include "entry_screen_services/FormWindow.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

class QLabel;

namespace pd {

// The names of a county and district of residence in the directory of a
// fiscal year (the open district row, LEA type 3, else the open county office
// row, LEA type 2); nothing when there is none.
struct ResidenceNames {
    QString county;
    QString district;
};
std::optional<ResidenceNames> residenceDirectoryNames(std::int32_t fiscalYear, std::int32_t countyId,
                                                      std::int32_t districtId);

// "County of Residence" and "District of Residence", each with its id and
// name.
class ResidenceHeader : public QWidget {
    Q_OBJECT
public:
    explicit ResidenceHeader(QWidget* parent = nullptr);

    // The directory year the names are looked up in.
    void setFiscalYear(std::int32_t year) { m_year = year; }

    // The ids as decimal text; "" when none is shown.
    QString RES_COUNTY_ID() const;
    QString RES_SCHOOL_DISTRICT_ID() const;
    // Shows an id given as text (the county at least two digits) with its
    // name; a text that is no whole number shows no id and no name.
    void setRES_COUNTY_ID(const QString& text);
    void setRES_SCHOOL_DISTRICT_ID(const QString& text);
    // Both at once; 0 is none.
    void setResidence(std::int32_t countyId, std::int32_t districtId);
    void clear() { setResidence(0, 0); }

    std::int32_t countyId() const { return m_county; }
    std::int32_t districtId() const { return m_district; }

    QLabel* LBLRESCOUNTYID = nullptr;
    QLabel* LBLRESCOUNTYNAME = nullptr;
    QLabel* LBLRESSCHOOLDISTID = nullptr;
    QLabel* LBLRESSCHOOLDISTNAME = nullptr;

private:
    void showNames();

    std::int32_t m_year = 0;
    std::int32_t m_county = 0;
    std::int32_t m_district = 0;
};

// The window of a form kept by district of residence: several rows, each
// keyed by RES_COUNTY_ID and RES_SCHOOL_DISTRICT_ID and carrying the
// directory's names of its residence (RES_COUNTY_NAME,
// RES_SCHOOL_DISTRICT_NAME, set when the row is added, never changed; a form
// whose table keeps no names shows the directory's). Add New
// asks the add-record dialog for the residence. The open boxes follow the grade
// span of the reporting district, or for a unified district that of the row's
// district of residence; a district missing from the directory gives the span
// 0 to 12.
class ResidenceFormWindow : public FormWindow {
    Q_OBJECT
public:
    explicit ResidenceFormWindow(FormWindowDecl decl, QWidget* parent = nullptr);

    // The header the first page shows (set by the form before Form_Load).
    ResidenceHeader* residence = nullptr;

    // The residence of the new row chosen with Add New (0, 0: none).
    std::int32_t newResCountyId() const { return m_newCounty; }
    std::int32_t newResDistrictId() const { return m_newDistrict; }

    // The grade span a residence form shows for a residence: the span of the
    // reporting district, or of the district of residence for a unified one.
    static void setGradeSpan(clsGlobalParam& ctx, std::int32_t resCountyId, std::int32_t resDistrictId);

protected:
    // The row's columns that keep the directory's names of its residence.
    QString countyNameColumn = QStringLiteral("RES_COUNTY_NAME");
    QString districtNameColumn = QStringLiteral("RES_SCHOOL_DISTRICT_NAME");

    void setNewRowKeys(db::Recordset& rs) const override;
    bool chooseNewRow() override;
    void rowShown() override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::int32_t m_newCounty = 0;
    std::int32_t m_newDistrict = 0;
};

}  // namespace pd
