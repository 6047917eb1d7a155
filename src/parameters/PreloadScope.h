#pragma once
// The preload rows a logon may see: county office users (group 2) the
// county's rows of the report year, district users (3) the district's,
// charter school users (4) the school's. Other groups have no scope.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"

#include <QString>

namespace pd::params {

// The listing over "Preload" or "PreloadActual" joined with the LEA directory
// (names and LEA type), ordered by LEA type, district and school name; empty
// for a group without a scope.
QString preloadScopeQuery(const QString& table, std::int32_t logonGroup, const clsGlobalParam& ids,
                          db::Params& params);

// The WHERE part naming the same rows in a preload table; empty for a group
// without a scope.
QString preloadScopeWhere(std::int32_t logonGroup, const clsGlobalParam& ids, db::Params& params);

}  // namespace pd::params
