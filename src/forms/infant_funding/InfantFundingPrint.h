#pragma once
// The four printouts of the infant funding form (form 102), one frame for all:
// read the printout's rows for the SELPA, fiscal year and period (every value
// bound), handle the empty and blank cases, bind the rows to the layout the
// report catalog gives for the printout's name, fill the heading from the
// arguments, the LEA directory row of the fiscal year and the form's status
// row (certificate number), then print at once and log in PrintLogText
// (args.print) or show the modal preview. Everything is read and filled
// before anything goes out, so a failure (reported in the "Exception" box)
// prints nothing.
//
//  PrintInfantFundingAllocationData  "INFANTFUNDINGALLOCATIONDATA": the units
//                                    of each SELPA district with its SDC rate
//  PrintInfantFundingAllocation      "INFANTFUNDINGALLOCATION": the infant
//                                    entitlement of each district (averages,
//                                    current-year rates, C-1 to C-17) and the
//                                    summary lists
//  PrintInfantFundingTransfer        "INFANTFUNDINGTRANSFER": the transfers,
//                                    units taken in (TrType 1) first
//  PrintInfantFundingJustification   "INFANTFUNDINGJUSTIFICATION": the
//                                    programmatic justification; an empty or
//                                    all-blank text prints nothing
//
// The report name of the arguments is replaced by the printout's own.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "printing/InfantFundingArgs.h"

#include <QString>

namespace pd {

using printing::InfantFundingArgs;

void PrintInfantFundingAllocationData(InfantFundingArgs args);
void PrintInfantFundingAllocation(InfantFundingArgs args);
void PrintInfantFundingTransfer(InfantFundingArgs args);
void PrintInfantFundingJustification(InfantFundingArgs args);

// The printout whose catalog name args.reportName holds (any case); nothing
// for another name. What the report loop and the blank-report run call.
void printInfantFundingReport(const InfantFundingArgs& args);

// The data queries of the printouts, with their bound values.
struct InfantQuery {
    QString sql;
    db::Params params;
};
InfantQuery infantEntitlementQuery(const InfantFundingArgs& args);
InfantQuery infantAllocationDataQuery(const InfantFundingArgs& args);
InfantQuery infantTransferQuery(const InfantFundingArgs& args);
InfantQuery infantJustificationQuery(const InfantFundingArgs& args);

// The three summary lists of the entitlement: per row "00" county, five
// blanks, "00000" district, five blanks and the name; the total C17 as
// "#,##0" (empty when it has none); "$". Each line ends in CR LF.
struct InfantSummaryLists {
    QString list1, list2, list3;
    int lines = 0;
};
InfantSummaryLists infantSummaryLists(db::Recordset& rows);

}  // namespace pd
