/*
 * Defines values shared across the program, which start at zero, false or empty, and keeps one
 * replaceable function that supplies a region text. The setter stores that function and the getter
 * calls it.
 */
#include "entry_screen_services/AddRecordGlobals.h"

namespace pd {

std::int32_t gNewResCountyId = 0;
std::int32_t gNewResDistrictId = 0;
std::int32_t gNewSchoolId = 0;
std::int16_t gNewRecType = 0;
std::int32_t gNewSelpaDistId = 0;
std::int32_t gNewSelpaDistSchoolId = 0;
std::int32_t gNewSelpaAuId = 0;
std::int32_t gNewSelpaAuSchoolId = 0;
QString gCurrentTable;

std::int16_t gNewRecMode = 0;
std::int16_t gInfantTranType = 0;
std::int16_t gInfantTrType = 0;

bool bRevalidateMsgShown = false;
std::int16_t gSmallSchoolType = 0;
std::int32_t gChosenSchoolId = 0;
std::int16_t gReminderShown = 0;
std::int32_t gResCountyId = 0;
std::int32_t gResDistrictId = 0;

std::int16_t gCorrectionFormNo = 0;
std::int16_t gCorrectionReasonCode = 0;
QString gCorrectionNote;

namespace {
std::function<QString()>& regionSource() {
    static std::function<QString()> source;
    return source;
}
}  // namespace

void setChosenLeaSelpaRegionSource(std::function<QString()> source) {
    regionSource() = std::move(source);
}

QString chosenLeaSelpaRegion() {
    // The source runs anew on each request, so nothing is cached; with no source set the result is
    // an empty text.
    return regionSource() ? regionSource()() : QString();
}

}  // namespace pd
