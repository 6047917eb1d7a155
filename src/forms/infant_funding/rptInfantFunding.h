#pragma once
// The four layouts of the infant funding printouts, all with the worksheet
// page frame (page header "Section1", page footer "Sec45"):
//
//  rptInfantFundingAllocation      the infant entitlement: per SELPA district
//                                  three pages (lines in the group
//                                  header "Section3A", B-1 to B-16 in the
//                                  detail "Section3", C-1 to C-17 in the group
//                                  footer "Section3C", the three grouped on
//                                  DistrictKey), then the summary page in the
//                                  report footer "Section6": lblList1 to
//                                  lblList3, the total label178 / label210 /
//                                  Function1 with the rule Shape9, and the
//                                  twenty blank summary lines Extra1 to
//                                  Extra60 of a blank form.
//  rptInfantFundingAllocationData  the allocated and operated units of P-1 and
//                                  P-2 of each district with its SDC base rate,
//                                  one block per district.
//  rptInfantFundingTransfer        one page per transfer row: the AU and the
//                                  district with the direction's captions, and
//                                  lines C-1 to C-4; the hidden general
//                                  captions lblSELPACaption and
//                                  lblDistrictCaption that a blank form shows.
//  rptInfantFundingJustification   one page per justification text.
//
// The entitlement's lines stand in three bands of one page each. A summary
// list or a justification longer than a page goes on over the next pages.

#include "printing/FormReport.h"

namespace pd {

class rptInfantFundingAllocation : public FormReport {
public:
    rptInfantFundingAllocation();
    // Places the total line (label178, label210, Function1) and the rule
    // Shape9 under lists of the given number of lines.
    void placeTotalUnderLists(int lines);
};

class rptInfantFundingAllocationData : public FormReport {
public:
    rptInfantFundingAllocationData();
};

class rptInfantFundingTransfer : public FormReport {
public:
    rptInfantFundingTransfer();
};

class rptInfantFundingJustification : public FormReport {
public:
    rptInfantFundingJustification();
};

}  // namespace pd
