/*
 * Decides whether the current row's infant units differ from what they are measured against. The
 * public functions run check under an error guard, and check picks the comparison from the period
 * text: within the row itself for P-1, or against a stored row of an earlier period for P-2 and
 * Annual. The row being judged is only read.
 */
#include "entry_screen_services/InfantCheck.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsDataAccess.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"

namespace pd {

namespace {

const char* const kOperated[] = {"InOpSDC1", "InOpSDC2", "InOpRs", "InOpDIS"};
// Paired with kOperated by position: the P-1 comparison uses one index for both lists, so they
// must keep the same order and length.
const char* const kAllocated[] = {"InAllocSDC1", "InAllocSDC2", "InAllocRs", "InAllocDIS"};

// Two values differ only when both hold a value and the numbers differ.
bool differs(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull() || a.isEmpty() || b.isEmpty()) return false;
    return a.toDouble() != b.toDouble();
}

bool check(db::Recordset& rs, const clsGlobalParam& g) {
    if (g.PeriodText == QLatin1String("P-1")) {
        for (int i = 0; i < 4; ++i)
            if (differs(rs.value(QLatin1String(kOperated[i])),
                        rs.value(QLatin1String(kAllocated[i]))))
                return true;
        return false;
    }
    // P-2 reads the row stored under PERIOD_ID 1 and Annual the one under 2; with other period
    // text the answer is false and no query runs.
    int previousPeriod = 0;
    if (g.PeriodText == QLatin1String("P-2")) previousPeriod = 1;
    else if (g.PeriodText == QLatin1String("Annual")) previousPeriod = 2;
    else return false;

    clsDataAccess da;
    auto prior = da.GetRecordset(
        QStringLiteral("SELECT * FROM INFANTFUNDING WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                       "AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_ID = ?"),
        {Variant(g.CountyID), Variant(g.DistrictID), Variant(g.ReportYear),
         Variant(previousPeriod), Variant(g.SchoolId)},
        gAdoUtil().ConnectionString, &gAdoUtil().Conn());
    // A failed read has been reported by the data access object; the user went on.
    if (!prior->isOpen()) return true;
    if (prior->EOF()) return true;
    prior->moveFirst();
    for (const char* col : kOperated)
        if (differs(rs.value(QLatin1String(col)), prior->value(QLatin1String(col)))) return true;
    return false;
}

}  // namespace

bool bTab4CheckPassed(db::Recordset& rs, const clsGlobalParam& ctx) {
    return guardedValue<bool>(QStringLiteral("modCOE"), QStringLiteral("bTab4CheckPassed"),
                              [&] { return check(rs, ctx); }, true);
}

bool bTab4CheckPassed(db::Recordset& rs) { return bTab4CheckPassed(rs, gParam()); }

}  // namespace pd
