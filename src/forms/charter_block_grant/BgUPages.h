#pragma once
// The pages of the charter block grant attendance window (table ATT_CS_BG_U,
// form 45 for a charter school of a unified district, 43 otherwise). Each row
// of the form has a record type: 1 resident and 11 non-resident ADA (the
// "Elementary and High School" and "NPS/LCI ADA" pages), 2 supplemental
// instructional hours and days of operation (the hours and days pages). A page
// opens its entry boxes for the types it serves and greys them for the others;
// before any record was shown or chosen it keeps its design state. The record
// type a page reads is the one the window hands it (setRecordType), never a
// value another window left behind.
//
//  - ctlATT_CS_BG_U_1, placed as ctlATT_CS_BG_U_11: section A, lines A-1 to
//    A-43 in four sections of ten lines under their headings, an Elementary
//    and a High School column; each line's other column is a grey placeholder
//    ("Unused" + line) that stands for no column; are the totals
//    the calculation fills; A-43 the cumulative enrollment in whole numbers.
//  - ctlATT_CS_BG_U_2, placed as ctlATT_CS_BG_U_22: the ceased-operation and
//    first-year questions with the date instruction commenced, and section C,
//    the supplemental instructional hours C-1 to C-9 in whole hours.
//  - ctlATT_CS_BG_U_3, placed as ctlATT_CS_BG_U_33: the days-of-operation page
//    of the charter forms with the lines D-1 to D-12.

#include "forms/charter_common/CharterQuestions.h"
#include "forms/charter_common/DaysOfOperationPage.h"
#include "entry_screen_services/EntryPage.h"

#include <cstdint>

namespace pd {

namespace bgu {

// Record types (column TYPE).
inline constexpr std::int16_t kResident = 1;
inline constexpr std::int16_t kNonResident = 11;
inline constexpr std::int16_t kHoursAndDays = 2;

inline bool isAdaType(std::int16_t type) { return type == kResident || type == kNonResident; }

// Opens (window colour) or greys the boxes for a record type: open for
// the types given by open, grey for any other; type 0 changes nothing.
void openForRecordType(const QList<QWidget*>& boxes, std::int16_t type, bool (*open)(std::int16_t));

}  // namespace bgu

// What every page of the window shares: the record type it is laid out for.
class BgURecordTypePage {
public:
    virtual ~BgURecordTypePage() = default;
    void setRecordType(std::int16_t type) { m_recordType = type; }
    std::int16_t recordType() const { return m_recordType; }

protected:
    std::int16_t m_recordType = 0;
};

class ctlATT_CS_BG_U_1 : public EntryPage, public BgURecordTypePage {
    Q_OBJECT
public:
    explicit ctlATT_CS_BG_U_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    // The 42 entry boxes open for a resident or non-resident record.
    void SetLEAType(clsGlobalParam& ctx) override;
    void ctlATT_CS_BG_U_11_Enable() { Enable(); }
    void ctlATT_CS_BG_U_11_Disable() { Disable(); }
    // A placeholder "Unused1" to "Unused40", or null.
    QWidget* unused(int line) const;

protected:
    // High School A-9 follows the Elementary A-43 at the page's bottom: the
    // page goes back to its top before the box comes into view.
    void scrollIntoView(QWidget* w) override;
};

class ctlATT_CS_BG_U_2 : public EntryPage, public BgURecordTypePage, public CharterAnswers {
    Q_OBJECT
public:
    explicit ctlATT_CS_BG_U_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    // Hours boxes and the date open for a record of hours and days; for the
    // other types the first-year answer is No and both questions are closed;
    // in the Annual period the ceased-operation answer is the window's.
    void SetLEAType(clsGlobalParam& ctx) override;
    void ctlATT_CS_BG_U_22_Enable() { Enable(); }
    void ctlATT_CS_BG_U_22_Disable() { Disable(); }
};

class ctlATT_CS_BG_U_3 : public DaysOfOperationPage, public BgURecordTypePage {
    Q_OBJECT
public:
    explicit ctlATT_CS_BG_U_3(QWidget* parent = nullptr);

    // A record of another type than hours and days: no calendar chosen, the
    // calendar controls and boxes closed.
    void SetLEAType(clsGlobalParam& ctx) override;
    void ctlATT_CS_BG_U_33_Enable() { Enable(); }
    void ctlATT_CS_BG_U_33_Disable() { Disable(); }
};

}  // namespace pd
