#pragma once
// The handicapped persons ROC/P form (table SE_SDCOE_ROCPH): for one school
// district or county office, fiscal year and period, the ADA accumulated in
// the regular school year and the program expenditures of visually
// handicapped, deaf and orthopedically handicapped persons,
// with their totals computed by the calculation at every save.
//
// One page under the tab "Attendance/Expenditures". The expenditure boxes open
// in the Annual period only (their heading says so); the total boxes never
// open. Check/Save runs the validation, whose rules look at Annual rows only.
// Help is topic 136 for a county office user, 92 for any other.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/FormWindow.h"

namespace pd {

// The three entered lines: line number, caption, ADA column, expenditures column.
struct RocpHandicappedLine {
    const char* no;
    const char* caption;
    const char* ada;
    const char* exp;
};
const std::vector<RocpHandicappedLine>& rocpHandicappedLines();

inline constexpr const char* kRocpAdaFormat = "#,##0.00; (#,##0.00)";
inline constexpr const char* kRocpExpFormat = "#,##0";

class ctlSE_SDCOE_ROCPH_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlSE_SDCOE_ROCPH_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

class frmSE_SDCOE_ROCPH : public FormWindow {
    Q_OBJECT
public:
    explicit frmSE_SDCOE_ROCPH(QWidget* parent = nullptr);
    // The help topic follows the session's user group.
    static FormWindowDecl declaration();

    ctlSE_SDCOE_ROCPH_1* ctlSE_SDCOE_ROCPH_11 = nullptr;
};

}  // namespace pd
