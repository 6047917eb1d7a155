#pragma once
// Program-wide values through which the form windows talk to the add-record
// dialog and the prior-year correction window, and the few values of other
// windows that the dialog and the pick lists read. They live for the whole run.

#include <QString>
#include <cstdint>
#include <functional>

namespace pd {

// Set by the add-record dialog when a choice is accepted; the calling windows
// reset the ones they test before each opening (0 means nothing was chosen).
extern std::int32_t gNewResCountyId;        // key of the first list (county of residence, ROC/P)
extern std::int32_t gNewResDistrictId;      // key of the second list
extern std::int32_t gNewSchoolId;           // third list; or the school id of a SELPA AU
extern std::int16_t gNewRecType;            // record type of the charter block grant form
extern std::int32_t gNewSelpaDistId;        // SELPA district: district id
extern std::int32_t gNewSelpaDistSchoolId;  //                 school id
extern std::int32_t gNewSelpaAuId;          // SELPA AU: district id
extern std::int32_t gNewSelpaAuSchoolId;    //           school id

// The calling window's form table, named before the dialog opens, "" after.
extern QString gCurrentTable;

// Set by the property tax window: 0 county tax, 1 district tax.
extern std::int16_t gNewRecMode;
// Set by the infant funding window: its page (1 allocations, 2 transfers, 0 any
// other) and the kind of transfer (1 "In", 2 "Out").
extern std::int16_t gInfantTranType;
extern std::int16_t gInfantTrType;

// The small-school revenue-limit window and its add-school dialog: the school
// type chosen in the window (1 elementary, 2 high, 3 new continuation high
// school), the school the dialog hands back (0: none chosen), and the flag
// that keeps the window from repeating its revalidation reminder (-1 shown).
extern std::int16_t gSmallSchoolType;
extern std::int32_t gChosenSchoolId;
extern std::int16_t gReminderShown;

// True once an entry screen has shown its revalidation reminder; closing that
// window clears it, so the next one opened shows its reminder again.
extern bool bRevalidateMsgShown;

// County and district of residence that the residence pages keep.
extern std::int32_t gResCountyId;
extern std::int32_t gResDistrictId;

// Handed from the main window's forms grid to the correction window.
extern std::int16_t gCorrectionFormNo;      // FORM_NO of the clicked row
extern std::int16_t gCorrectionReasonCode;  // its PY_REASON_CODE when corrected, else 0
extern QString gCorrectionNote;             // its PY_CORRECTION_NOTE when corrected, else ""

// The SELPA region of the LEA chosen in the main window (its LEA grid's
// SELPA_REGION column). The main window installs the source; without one the
// region is empty.
void setChosenLeaSelpaRegionSource(std::function<QString()> source);
QString chosenLeaSelpaRegion();

}  // namespace pd
