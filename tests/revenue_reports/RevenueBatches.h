#pragma once
// The demo county's district and county revenue-limit batches over the
// working database of a program folder, each worksheet computed by the
// calculation server on that database.

#include "TestSupport.h"

#include "batch/RevenueLimitBatch.h"
#include "calculation_server/clsCalculate.h"

#include <utility>

namespace pd::test {

// Runs the district batch, then the county batch, as the county office of
// county 99 for fiscal year 2002 and the period; answers their outcomes.
inline std::pair<batch::RevenueLimitBatch::Outcome, batch::RevenueLimitBatch::Outcome>
runRevenueLimitBatches(db::Connection& conn, const QString& programFolder, int period) {
    const QString cs = connectionStringFor(programFolder + QStringLiteral("/Data/OVMLEA.db"));
    auto server = [cs](const QString& table, db::Recordset& rows, const srv::ParamCollection* params) {
        srv::calculation::clsCalculate calc;
        calc.setConnectionString(cs);
        return calc.Calculate(table, rows, params);
    };
    batch::RevenueLimitBatch district(conn, {99, 10991, 2, 2002, period});
    district.setCalculator(server);
    const auto first = district.DistrictProcess();
    batch::RevenueLimitBatch county(conn, {99, 10991, 2, 2002, period});
    county.setCalculator(server);
    return {first, county.CountyProcess()};
}

}  // namespace pd::test
