#pragma once
// The pages of the ROC/P forms. Each stands on the entry page frame (the
// scrolled content, the two focus traps, Controls(), the enable and disable
// pair) and answers SetLEAType in its tag-word form, which no ROC/P window
// calls (no control of these pages carries a Tag or a year placeholder).
//
// The key rows at the top of a page show ids the window hands over as text
// with their names from the LEA directory: the ROC/P from an open ROC/P row
// (LEA type 6), the district served from an open district or county office
// row (LEA type 3 or 2), the small high school from an open school row that is
// no charter school (LEA type 4, charter 'N'). The look-ups bind the id; a
// text that is no whole number names nothing. Setting a key never marks the
// row as changed.

#include "entry_screen_services/EntryPage.h"

#include <QString>
#include <QWidget>

class QLabel;
class QGridLayout;

namespace pd {

// The directory names the key rows show.
namespace rocpnames {
QString rocpName(const QString& idText);
QString districtName(const QString& idText);
QString schoolName(const QString& idText);
}  // namespace rocpnames

// Up to three key rows: "ROC/P", "School District", "Small High School", each
// with its id and name.
class RocpKeyHeader : public QWidget {
    Q_OBJECT
public:
    explicit RocpKeyHeader(bool withSchool, QWidget* parent = nullptr);

    // Shows the id ("5" as "05"; "" empties the row) and looks up its name.
    void setROP(const QString& text);
    // Shows the id as given, unformatted.
    void setROP_DISTRICT(const QString& text);
    void setROPSchool(const QString& text);

    QString ROP() const;
    QString ROP_DISTRICT() const;
    QString ROPSchool() const;
    QString RopName() const;
    QString SDName() const;
    QString SchoolName() const;

    QLabel* lblROP = nullptr;
    QLabel* lblROPName = nullptr;
    QLabel* lblSD = nullptr;
    QLabel* lblSDName = nullptr;
    QLabel* lblSchool = nullptr;
    QLabel* lblSchoolName = nullptr;

private:
    QGridLayout* m_grid = nullptr;
};

// The common part of the three ROC/P pages.
class RocpPage : public EntryPage {
    Q_OBJECT
public:
    using EntryPage::EntryPage;
    void SetLEAType(clsGlobalParam& ctx) override;
};

// Section A of the small high school ROC/P form (lines) under the
// ROC/P, district and small high school rows.
class ctlRocpSchool_1 : public RocpPage {
    Q_OBJECT
public:
    explicit ctlRocpSchool_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    RocpKeyHeader* header = nullptr;

    QString ROP() const { return header->ROP(); }
    QString ROP_DISTRICT() const { return header->ROP_DISTRICT(); }
    QString ROPSchool() const { return header->ROPSchool(); }
    void setROP(const QString& t) { header->setROP(t); }
    void setROP_DISTRICT(const QString& t) { header->setROP_DISTRICT(t); }
    void setROPSchool(const QString& t) { header->setROPSchool(t); }
    QString RopName() const { return header->RopName(); }
    QString SDName() const { return header->SDName(); }
    QString SchoolName() const { return header->SchoolName(); }

    void ctlRocpSchool_11_Enable() { Enable(); }
    void ctlRocpSchool_11_Disable() { Disable(); }
};

// A second page of the small high school ROC/P form, line B-1 "Estimated
// Annual ADA"; no window places it.
class ctlRocpSchool_2 : public RocpPage {
    Q_OBJECT
public:
    explicit ctlRocpSchool_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    double EstimatedAnnualADA() const { return value(QStringLiteral("EstimatedAnnualADA")); }
    void setEstimatedAnnualADA(double v) { setValue(QStringLiteral("EstimatedAnnualADA"), v); }

    void ctlRocpSchool_22_Enable() { Enable(); }
    void ctlRocpSchool_22_Disable() { Disable(); }
};

// The page of the county, joint powers and school district ROC/P form: the
// ROC/P and the district it serves, and the allocated ADA.
class ctlRocpDistrict_1 : public RocpPage {
    Q_OBJECT
public:
    explicit ctlRocpDistrict_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    RocpKeyHeader* header = nullptr;

    QString ROP() const { return header->ROP(); }
    QString ROP_DISTRICT() const { return header->ROP_DISTRICT(); }
    void setROP(const QString& t) { header->setROP(t); }
    void setROP_DISTRICT(const QString& t) { header->setROP_DISTRICT(t); }
    QString RopName() const { return header->RopName(); }
    QString SDName() const { return header->SDName(); }

    double AllocatedADA() const { return value(QStringLiteral("AllocatedADA")); }
    void setAllocatedADA(double v) { setValue(QStringLiteral("AllocatedADA"), v); }

    void ctlRocpDistrict_11_Enable() { Enable(); }
    void ctlRocpDistrict_11_Disable() { Disable(); }
};

}  // namespace pd
