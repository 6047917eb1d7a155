#pragma once
// The arguments of the four infant funding printouts: what the report loop,
// the blank-report run and the form's print choice hand the printouts.

#include <QString>
#include <cstdint>

namespace pd::printing {

struct InfantFundingArgs {
    QString reportName;   // "INFANTFUNDINGALLOCATIONDATA", ...
    std::int32_t districtId = 0, countyId = 0, reportYear = 0, reportPeriod = 0;
    QString fiscalYearCaption, periodText, countyName, districtName;
    std::int32_t schoolId = 0;
    std::int16_t formNo = 102;
    bool print = true;    // without a preview
    bool blank = false;   // an empty form
    int heading = 1;      // 0: the empty heading
};

}  // namespace pd::printing
