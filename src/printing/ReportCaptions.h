#pragma once
// The header and footer captions every printed form carries: form title,
// fiscal year, period, county, district and CDS code of the LEA, certificate
// number, version and the title line with the mode marks. Every layout the
// driver prints has the page header "Section1" with lblFormName,
// LBLFISCALYEAR, LBLPERIOD, lblCertKey, lblDistrictName, lblCountyID,
// lblCountyName, lblDistrictID and lblSchoolID, and the page footer "Sec45"
// with lblVersion and label4 (names matched without regard to case).

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace pd {

class FormReport;
class clsGlobalParam;
namespace report {
class Report;
}

// The texts the driver builds from its context at the start of a print.
struct HeaderTexts {
    QString formname;           // as the context has it (case kept)
    QString formDisplayTitle;
    QString fiscalYearText;     // "Fiscal Year: " and the context's text from its third character
    QString periodText;
    QString formDisplayName;
    QString countyText;         // "County : " and the name
    QString districtText;       // "District : " and the name
    std::int32_t reportYear = 0;
    static HeaderTexts of(const clsGlobalParam& ctx);
};

struct HeaderResult {
    bool statusFound = false;   // the form's status row exists
    Variant numRecord;          // its NUM_RECORD (Null when absent)
    bool fallback = false;      // a step failed and the captions came from the rows alone
};

// The footer's title line: the program title, the mode name in reconciliation
// or forecasting mode, and " - Corrections" while a prior-year corrections
// period is chosen.
QString reportTitleLine(bool reconciliationOrForecasting, const QString& modeName, bool corrections);

// "Certificate Number: " and the number as eight upper-case hexadecimal digits
// (a negative number shows its 32-bit two's complement).
QString certificateCaption(std::int32_t certificateNumber);

// Sets every caption of the header and footer from the texts, the first row of
// rows, the session context and the form's status row. A layout without one of
// the named labels raises; a failure while reading the status row or the
// directory columns falls back to the rows alone.
HeaderResult setHeaderCaptions(FormReport& rpt, db::Recordset& rows, const HeaderTexts& texts, bool corrections);

// A caption by section and control name; raises when either is missing.
void setReportCaption(FormReport& rpt, const QString& section, const QString& control, const QString& caption);

// Lets the page header's form title (lblFormName) wrap onto a second line, as
// the funding line of a charter school puts it there, and moves what stands
// below the title down one line to make room.
void makeRoomForTitleLine(report::Report& layout);

}  // namespace pd
