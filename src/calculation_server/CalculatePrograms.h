#pragma once
// Calculations of the ROC/P worksheets and of the GATE totals.
//
// CalculateRocpAll (RocpAll): the revenue limit worksheet of a ROC/P, from the
// Param row of the key row's fiscal year and the district's Preload row.
// Line A-23 is the actual funded ADA less the prior-year funded ADA, 0 when
// negative.
// CalculateRocpAllSmall (RocpAllSmall): the necessary small ROC/P allowance,
// from the Param row of the first row's fiscal year.
// CalculateRocpAllSmallSchl (RocpAllSmallSchl): the small high school service
// allocation from the school's RocpSchool row and the ROC/P band tables of
// foundation/SmallSchoolBands.h (the employees required by the bands from 0,
// 51, 101, ..., the allocation by the bands from 0, 50, 100, ...); an ADA
// outside every band requires no employees and allocates 0, and an empty ADA
// counts 0.
// CalculateGATE_ALL (GATE_ALL): TotalADAElementary, the sum of the pupils of
// one and of two semesters (an empty term counts 0).
//
// Each answers true at once for no rows, false after any failure.

#include "server_interfaces/ServerInterfaces.h"
#include "platform/db/Recordset.h"

#include <vector>

namespace pd::srv::calculation {

bool CalculateRocpAll(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateRocpAllSmall(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateRocpAllSmallSchl(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateGATE_ALL(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
