#pragma once
// The printouts of the three necessary small school forms: one routine over
// the form table (SmallSchoolForm), behind PrintSmallElementaryADA,
// PrintSmallHighADA and PrintSmallContinuationADA. It reads the district's
// saved schools through the form's summary view, grouped by county, binds them
// to the form's summary layout and fills its heading and footing from the
// global session context and the form's status row. PrintSource "FORM" shows
// the modal preview; anything else prints at once and completes the report
// loop's log line in PrintLogText. A district without schools says "No
// records to print" (or logs " No Records to Print") for all three forms.
//
// The layouts: the three grouped summaries and the three blank paper forms
// of 23 ruled lines, registered under their layout names.

#include "printing/FormReport.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace pd {

struct SmallSchoolForm;

class SmallSchoolSummaryReport : public FormReport {
public:
    explicit SmallSchoolSummaryReport(const SmallSchoolForm& form);
};

class SmallSchoolBlankReport : public FormReport {
public:
    explicit SmallSchoolBlankReport(const SmallSchoolForm& form);
};

void printSmallSchoolAda(const SmallSchoolForm& form, std::int32_t districtId);
void PrintSmallElementaryADA(std::int32_t districtId);
void PrintSmallHighADA(std::int32_t districtId);
void PrintSmallContinuationADA(std::int32_t districtId);

// Tests and batch runs see the preview here instead of a window; an empty
// hook restores the preview window.
void setSmallSchoolPreviewHook(std::function<void(FormReport&)> hook);

}  // namespace pd
