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
// allocation from the school's RocpSchool row and the two ADA band tables; an
// ADA outside every allocation band allocates 0.
// CalculateGATE_ALL (GATE_ALL): TotalADAElementary, the sum of the pupils of
// one and of two semesters (an empty term makes the total empty).
//
// Each answers true at once for no rows, false after any failure.

#include "server_interfaces/ServerInterfaces.h"
#include "platform/db/Recordset.h"

#include <vector>

namespace pd::srv::calculation {

// A band of the school's ADA and what it gives.
struct AdaBand {
    double low;
    bool lowIncluded;
    double high;
    bool highIncluded;
    double value;
};
// The employees required for full funding, and the service allocation.
const std::vector<AdaBand>& EmployeesRequiredBands();
const std::vector<AdaBand>& ServiceAllocationBands();
// The value of the first band that holds ada; fallback when none does.
double bandValue(const std::vector<AdaBand>& bands, double ada, double fallback);

bool CalculateRocpAll(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateRocpAllSmall(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateRocpAllSmallSchl(db::Recordset& CurrentValues, const ParamCollection* Params);
bool CalculateGATE_ALL(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::calculation
