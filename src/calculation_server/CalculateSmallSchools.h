#pragma once
// The allowance worksheets of a district's necessary small schools, one row
// per school (its five keys name it; the school is also on the ADA form of its
// kind for the same year and period):
//
// - BrlSdNses (elementary) and BrlSdNshs (high school): a fixed allowance
//   looked up from the FTE certificated staff and the ADA used for funding,
//   plus the prior year's add-on per ADA raised by the COLA. Whether the ADA
//   used for funding is the current or the prior year's is asked once per
//   call ("Current year Data?", Yes: current), through the program's message
//   boxes, so a batch or a test answers it; the answer is stored with the row
//   (CurrentYearData "Yes" or "No"). An empty ADA shows empty and counts 0 in
//   the add-on.
// - BrlSdNschs (new continuation high school): a foundation program amount
//   looked up from the FTE certificated employees and the ADA, times the ADA,
//   the continuation funding factor and the cumulative COLA.
//
// Param, Preload and the ADA form are read once per call with the first row's
// keys, so every row takes their first rows; the elementary and high school
// worksheets read each row's school name (an open school that is no charter
// school) and fail without it. The amount tables are the foundation's
// (foundation/SmallSchoolBands.h), shared with the edit check's rule
// functions: a band holds the whole staff counts it pays and the ADA from its
// lower bound up to the next band's lower bound (the top band up to its last
// edge); anything else, a negative or fractional count or a Null included,
// gives 0.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include "foundation/SmallSchoolBands.h"

#include <span>
#include <utility>

namespace pd::srv::calculation {

// The amount of the band that holds the staff count and the ADA; 0 when none
// does or either is Null (Empty counts 0): smallschool::bandAmount.
Variant lookUpBand(std::span<const bands::StaffBand> table, const Variant& staff, const Variant& ada);

class WorksheetFrame;

// The district's necessary small elementary and high school allowances of the
// frame's year and period (the district revenue limit's, and in
// the funds transfer's A-1), as the one routine computes them
// (smallschool::districtAllowances, foundation/SmallSchoolAllowance.h), which
// the edit check calls too.
std::pair<Variant, Variant> smallSchoolAllowances(WorksheetFrame& f);

bool CalculateBrlSdNses(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateBrlSdNshs(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateBrlSdNschs(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
