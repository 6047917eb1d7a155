#pragma once
// The SELPA parameter rows a logon may see, all under the county of the
// SELPA's administrative unit (AU_county) and the report year: county office
// users (group 2) every row of the county, district users (3) the district's
// rows, SELPA users (5) the rows of their AU region. Other groups have no
// scope.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"

#include <QString>

namespace pd::params {

// The WHERE part over LeaSelpaParams or LeaSelpaParamsActual; empty for a
// group without a scope.
QString selpaParamsScopeWhere(std::int32_t logonGroup, const clsGlobalParam& ids, db::Params& params);

// "Select * from <table> where <scope> order by Selpa_DistrictRegion"; empty
// for a group without a scope. table is LeaSelpaParams or LeaSelpaParamsActual.
QString selpaParamsQuery(const QString& table, std::int32_t logonGroup, const clsGlobalParam& ids,
                         db::Params& params);

}  // namespace pd::params
