/*
 * Turns a logon group and the ids of the current context into SQL over a preload table, with "?"
 * placeholders and a matching parameter list. The listing builder first calls the WHERE builder,
 * then qualifies the column names and joins OVM_LEAS. Text and params belong together: the values
 * must be bound in the order in which they were pushed.
 */
#include "parameters/PreloadScope.h"

namespace pd::params {

QString preloadScopeWhere(std::int32_t logonGroup, const clsGlobalParam& ids, db::Params& params) {
    params.clear();
    // An unscoped group leaves with params already cleared, so no values of an earlier call remain
    // beside the empty text.
    if (logonGroup < 2 || logonGroup > 4) return QString();
    QString where = QStringLiteral(" County_Id = ?");
    params.push_back(Variant(ids.CountyID));
    // The filter narrows by level. Group 3 gives " County_Id = ? and school_district_id = ? and
    // fiscal_year = ?" with three values, and group 4 adds school_id before the year for four.
    if (logonGroup >= 3) {
        where += QStringLiteral(" and school_district_id = ?");
        params.push_back(Variant(ids.DistrictID));
    }
    if (logonGroup == 4) {
        where += QStringLiteral(" and school_id = ?");
        params.push_back(Variant(ids.SchoolId));
    }
    where += QStringLiteral(" and fiscal_year = ?");
    params.push_back(Variant(ids.ReportYear));
    return where;
}

QString preloadScopeQuery(const QString& table, std::int32_t logonGroup, const clsGlobalParam& ids,
                          db::Params& params) {
    QString where = preloadScopeWhere(logonGroup, ids, params);
    if (where.isEmpty()) return QString();
    // The scope's columns belong to the preload table.
    for (const char* column : {"County_Id", "school_district_id", "school_id", "fiscal_year"})
        where.replace(QStringLiteral(" ") + QLatin1String(column) + QStringLiteral(" "),
                      QStringLiteral(" ") + table + QLatin1Char('.') + QLatin1String(column) + QStringLiteral(" "));
    // OVM_LEAS has columns of the same names, so an unqualified name in the filter would be
    // ambiguous in this join. The filter begins with a space, which separates it from the closing
    // "AND".
    return QStringLiteral("Select ") + table +
           QStringLiteral(".*, OVM_LEAS.SCHOOL_DISTRICT_NAME , OVM_LEAS.SCHOOL_NAME, OVM_LEAS.lea_type from ") + table +
           QStringLiteral(" , OVM_LEAS where ") + QStringLiteral(" (OVM_LEAS.FISCAL_YEAR = ") + table +
           QStringLiteral(".FISCAL_YEAR) AND  (OVM_LEAS.COUNTY_ID = ") + table +
           QStringLiteral(".COUNTY_ID) AND  (OVM_LEAS.SCHOOL_DISTRICT_ID = ") + table +
           QStringLiteral(".SCHOOL_DISTRICT_ID) AND  (OVM_LEAS.SCHOOL_ID = ") + table +
           QStringLiteral(".SCHOOL_ID) AND") + where + QStringLiteral(" order by OVM_LEAS.lea_type, ") + table +
           QStringLiteral(".School_District_Id,OVM_LEAS.SCHOOL_NAME ");
}

}  // namespace pd::params
