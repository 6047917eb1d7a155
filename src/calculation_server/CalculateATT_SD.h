#pragma once
// The totals of the school district attendance form (table ATT_SD): the ADA
// totals of both columns and the supplemental instructional hours totals.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <vector>

namespace pd::srv::calculation {

// One computed column and the columns whose sum it holds, summed left to right
// in the order listed.
struct ColumnTotal {
    const char* target;
    std::vector<const char*> terms;
};

// Assigns, in list order, each total of the current row: the plain sum of its
// terms as stored, an empty (Null) term counting 0 (nothing is rounded). A
// missing column raises; the totals assigned before it keep their values.
void AssignColumnTotals(db::Recordset& row, const std::vector<ColumnTotal>& totals);

// The four totals of an ATT_SD row, in the order they are assigned.
const std::vector<ColumnTotal>& AttSdTotals();

// The two ADA totals (line B-6) of the forms kept by district of residence
// (ATT_SD_BS, ATT_SD_SUPP): the same terms as ATT_SD's, with line A-12 held in
// ELEM_SP_EDU_COMM / HIGH_SP_EDU_COMM.
const std::vector<ColumnTotal>& ResidenceAttendanceTotals();

// Fills Elem_ADA_Tot, High_ADA_Tot, Elem_SummerSchl_Hr_Tot and
// High_SummerSchl_Hr_Tot on every row from that row alone, and leaves the rows
// on the row they were on. Reads no table. False after a failure inside (the
// totals already assigned keep their values).
bool CalculateATT_SD(db::Recordset& CurrentValues, const ParamCollection* Params);

// Fill ELEM_ADA_TOT and HIGH_ADA_TOT of every row (ResidenceAttendanceTotals)
// and leave the rows on the row they were on. Read no table; false after a
// failure inside.
bool CalculateATT_SD_BS(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateATT_SD_SUPP(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
