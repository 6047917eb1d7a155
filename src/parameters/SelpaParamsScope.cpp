/*
 * Chooses a fixed filter by logon group and wraps it into a sorted listing of one of two parameter
 * tables. The filter function replaces params as a whole, so its values line up with the
 * placeholders of the text it returns.
 */
#include "parameters/SelpaParamsScope.h"

namespace pd::params {

QString selpaParamsScopeWhere(std::int32_t logonGroup, const clsGlobalParam& p, db::Params& params) {
    switch (logonGroup) {
    case 2:
        params = {Variant(p.CountyID), Variant(p.ReportYear)};
        return QStringLiteral("AU_county = ? and fiscal_year = ?");
    case 3:
        params = {Variant(p.CountyID), Variant(p.DistrictID), Variant(p.ReportYear)};
        return QStringLiteral("AU_county = ? and school_district_id = ? and fiscal_year = ?");
    case 5:
        params = {Variant(p.CountyID), Variant(p.AURegion), Variant(p.ReportYear)};
        return QStringLiteral("AU_county = ? and SELPA_AURegion = ? and fiscal_year = ?");
    default:
        // Groups 2, 3 and 5 have a filter; group 4, for instance, lands here and gets empty text
        // and no values.
        params.clear();
        return QString();
    }
}

QString selpaParamsQuery(const QString& table, std::int32_t logonGroup, const clsGlobalParam& ids,
                         db::Params& params) {
    const QString where = selpaParamsScopeWhere(logonGroup, ids, params);
    if (where.isEmpty()) return QString();
    // The caller's text is compared without regard to case and is not itself put into the SQL; a
    // name other than LeaSelpaParamsActual selects LeaSelpaParams.
    const QString name = table.compare(QLatin1String("LeaSelpaParamsActual"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("LeaSelpaParamsActual")
                             : QStringLiteral("LeaSelpaParams");
    return QStringLiteral("Select * from ") + name + QStringLiteral(" where ") + where +
           QStringLiteral(" order by Selpa_DistrictRegion");
}

}  // namespace pd::params
