#pragma once
// The charter block grant attendance window (table ATT_CS_BG_U): one charter
// school's rows for the fiscal year and period, each kept by district of
// residence and record type (1 resident ADA, 11 non-resident ADA, 2
// supplemental instructional hours and days of operation) and by form number
// (45 for a school of a "UNIFIED" district, else 43), shown one at a time on
// four tabbed pages: "Elementary and High School", "NPS/LCI ADA",
// "Supplemental Instructional Hours" and "Days of Operation".
//
// The several-rows window of FormWindow moves between the rows, adds one
// through the add-record dialog (residence and record type) and deletes the
// one shown; this window adds what the record type decides:
//  - the header names the record's type and the district's kind; the pages
//    open their boxes for the types they serve;
//  - the record type is the window's own: the shown row's TYPE (a Null reads
//    as 0), or the type the dialog chose for a row it added; a refused or
//    cancelled dialog changes nothing;
//  - a save of an hours-and-days record is refused, with the reason, when a
//    track or the days are missing where they must be reported, when the
//    first-year question is unanswered, when the first year's date is no date
//    of the fiscal year, or when an Annual multi-track save has no P-2 data;
//    the days page goes into the row under the period rules and OptionDay
//    records the ceased-operation answer;
//  - every save, in its one transaction, withdraws the check of the school's
//    charter basic aid form (form 50) and, in P-2, the Annual check;
//  - Check/Save hands "SingleTrack" (the stored calendar of the hours-and-days
//    row) to the rules and runs in the Annual period only when the P-2 form
//    has passed its check.

#include "entry_screen_services/ResidenceForms.h"

class QLabel;

namespace pd {

class ctlATT_CS_BG_U_1;
class ctlATT_CS_BG_U_2;
class ctlATT_CS_BG_U_3;
class ctlAttCsBgU4;
class CharterDaysController;

class frmATT_CS_BG_U : public ResidenceFormWindow {
    Q_OBJECT
public:
    explicit frmATT_CS_BG_U(QWidget* parent = nullptr);

    static FormWindowDecl declaration();
    // The form number every status row and prerequisite of the window uses.
    static constexpr std::int32_t kFormNo = 45;
    // The charter basic aid form, whose check reads these rows.
    static constexpr std::int32_t kBasicAidFormNo = 50;

    ctlATT_CS_BG_U_1* ctlATT_CS_BG_U_11 = nullptr;   // Elementary and High School
    ctlAttCsBgU4* ctlAttCsBgU4_ = nullptr;            // NPS/LCI ADA
    ctlATT_CS_BG_U_2* ctlATT_CS_BG_U_22 = nullptr;   // Supplemental Instructional Hours
    ctlATT_CS_BG_U_3* ctlATT_CS_BG_U_33 = nullptr;   // Days of Operation
    QLabel* Label1 = nullptr;                         // the header

    CharterDaysController* days() const { return m_days; }

    // The record type of the row shown or being added (0: none).
    std::int16_t recordType() const { return m_recordType; }
    // FORM_NO of a new row for a district type: 45 for exactly "UNIFIED".
    static std::int16_t formNoFor(const QString& districtType);
    // The header for a record type and district type.
    static QString headerText(std::int16_t recordType, const QString& districtType);

    // The save's checks, in order; empty when the save may go on.
    QString saveRefusal();

protected:
    void setNewRowKeys(db::Recordset& rs) const override;
    bool chooseNewRow() override;
    void rowShown() override;
    bool saveAllowed(bool checkSave) override;
    void writeRowExtras(db::Recordset& row) override;
    const srv::ParamCollection* validationParams() override;
    QString checkRefusal(db::Connection& conn) override;
    void pageEntered(EntryPage* page) override;
    void pageEndReached(EntryPage* page) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showAnswers();
    bool rowIsSingleTrack() const;

    CharterDaysController* m_days = nullptr;
    srv::ParamCollection m_params;
    std::int16_t m_recordType = 0;
    std::int16_t m_newRecordType = 0;
    bool m_opened = false;
};

}  // namespace pd
