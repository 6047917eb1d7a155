#pragma once
// The add-record dialog of the form windows that keep several rows per LEA,
// fiscal year and period. The user picks the key of the new row from up to
// three linked pick lists (and, for the charter block grant form, a record
// type); the dialog checks the choice, makes sure the caller's table has no row
// with that key for the LEA, year and period, and hands the keys back through
// the program-wide variables of AddRecordGlobals.h.
//
// What it shows and tests follows the form number of the global session
// context; GParam (the caller's own context copy) supplies the LEA keys of the
// existence test.

#include "entry_screen_services/BoxAnswers.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace pd {

// A drop-down list bound to a row set: it shows one column (the list field)
// and keeps, for the chosen entry, the value of another (the bound column).
// Its text is the shown value of the chosen entry, its bound text the kept
// value; both are empty while nothing is chosen. Change() fires whenever the
// chosen entry changes, also when the program sets the text.
class DataComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DataComboBox(QWidget* parent = nullptr);

    // Takes the row set (may be null or closed: an empty list) and fills the
    // list from it. Nothing is chosen afterwards; Change() does not fire.
    void setRowSource(db::RecordsetPtr rs, const QString& listField, const QString& boundColumn);
    db::Recordset* rowSource() const { return m_rs.get(); }
    QString listField() const { return m_listField; }
    QString boundColumn() const { return m_boundColumn; }

    QString text() const;
    // Chooses the entry whose shown value equals the text; a text that is no
    // entry (or "") leaves nothing chosen.
    void setText(const QString& text);
    QString boundText() const;

signals:
    void Change();

private:
    db::RecordsetPtr m_rs;
    QString m_listField;
    QString m_boundColumn;
};

class frmNewRec : public QDialog {
    Q_OBJECT
public:
    // Builds the controls and runs the loading step for the global session
    // context's form number.
    explicit frmNewRec(QWidget* parent = nullptr);

    // The record types (column TYPE) the dialog offers for a new row of the
    // charter block grant (form 45) of a district of the type: a unified
    // district's resident (1) and non-resident (11) ADA rows, an elementary
    // or high school district's ADA row (1), and the hours and days row (2).
    static std::vector<BoxChoice> charterRecordTypes(const QString& districtType);

    // The caller's context copy; read, never changed.
    clsGlobalParam GParam;

    // The county and district of residence the residence pages keep.
    std::int32_t RES_COUNTY_ID() const;
    void setRES_COUNTY_ID(std::int32_t value);
    std::int32_t RES_SCHOOL_DISTRICT_ID() const;
    void setRES_SCHOOL_DISTRICT_ID(std::int32_t value);

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    DataComboBox* dcoRES_COUNTY_ID = nullptr;
    QLabel* Label1 = nullptr;
    DataComboBox* dcoRES_SCHOOL_DISTRICT_ID = nullptr;
    QLabel* Label3 = nullptr;
    DataComboBox* dcoSCHOOL = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Shows the dialog modal and returns when it has closed. Without a display
    // it shows the dialog and returns at once, after handing it to the
    // headless hook (if any), so a test can press its buttons.
    void showModal();
    static void setHeadlessHook(std::function<void(frmNewRec&)> hook);

    // True once the dialog has unloaded (Add Record accepted, Cancel, close box).
    bool isUnloaded() const { return m_unloaded; }

public slots:
    void Form_Load();
    void dcoRES_COUNTY_ID_Change();
    void dcoRES_SCHOOL_DISTRICT_ID_Change();
    void cmdAddNew_Click();
    void cmdCancel_Click();

protected:
    void reject() override;   // close box and Escape: unload, no variable touched

private:
    void unload();
    bool checkChoice(std::int32_t formNo);
    bool recordExists(std::int32_t formNo, bool* failed);
    void handBack(std::int32_t formNo);
    // The record type chosen for the charter block grant form; handed back
    // (gNewRecType) only with a row the dialog adds.
    std::int16_t m_chosenRecType = 0;

    bool m_unloaded = false;
};

// Opens the add-record dialog for a window's table and context: the choices of
// an earlier opening (gNewResCountyId, gNewResDistrictId, gNewSchoolId) are
// emptied first, gCurrentTable names the table while the dialog is open, and
// the choice (if any) is left in those values.
void AskNewRecord(const QString& table, const clsGlobalParam& ctx, QWidget* parent);

}  // namespace pd
