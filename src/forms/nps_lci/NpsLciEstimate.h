#pragma once
// The NPS/LCI estimate: for every open LEA of the logon's SELPA scope and the
// report year, the NPS/LCI tuition and related costs of its NPS/LCI rows less
// a revenue-limit deduction for its NPS/LCI ADA, kept as one row per LEA,
// year and period in SeNpsLciEstimateReport.
//
// Scope by logon group: a county office its county's LEAs (by the county of
// their SELPA's administrative unit, or by their own county when that unit
// lies in another county); a district that is a SELPA administrative unit the
// LEAs of its region; another district itself; a SELPA the LEAs of its
// administrative unit's region. Any other logon has no SELPA and runs
// nothing.
//
// The attendance is the district attendance form's nonpublic school lines, or
// for the logon's own county office the sums of its community school and
// special education ADA rows; an LEA with no such row counts 0 ADA. An LEA
// whose NPS/LCI rows are gone loses its estimate row. The whole run is written
// in one transaction.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"

#include <QString>
#include <functional>

namespace pd::nps {

inline const QString kNoSelpaMessage = QStringLiteral("Since no Selpa is listed for this Logon,cannot do estimation.");

// Progress before an LEA is computed: its name, the percentage and the bar's
// width in twips (both 2 less than the rounded share: the last LEA shows 98).
struct EstimateProgress {
    QString leaName;
    int percent = 0;
    int barTwips = 0;
};

struct EstimateRun {
    bool inScope = false;   // false: no LEA in scope, nothing written
    int leas = 0;
    QString log;
};

// The logon's scope condition on OVM_LEAS with its values; false when the
// logon has no SELPA scope. auCountyId and bSelpaAu come from the session.
bool estimateScope(const clsGlobalParam& ctx, std::int32_t auCountyId, bool bSelpaAu, QString& where,
                   db::Params& params);

// Runs the estimate; raises on a database failure (nothing is kept then).
EstimateRun runNpsLciEstimate(db::Connection& conn, const clsGlobalParam& ctx, std::int32_t auCountyId, bool bSelpaAu,
                              const std::function<void(const EstimateProgress&)>& progress = {});

}  // namespace pd::nps
