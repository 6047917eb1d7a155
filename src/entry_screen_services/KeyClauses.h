#pragma once
// The key clause of a session context and the sort order of a form table.
// Both only build text from the context's whole numbers and the program's own
// key lists; neither touches the database.

#include "foundation/clsGlobalParam.h"

#include <QString>

namespace pd {

// " Where PERIOD_ID = p and FISCAL_YEAR = y and COUNTY_ID = c", followed by
// " and SCHOOL_DISTRICT_ID = d" unless the logon is a county office (2) or
// county auditor (7), and by " and SCHOOL_ID = s" unless the logon is also
// one of those or is a district (3) working as its own district (3).
QString GetWhereClause(const clsGlobalParam& ctx);

// " Order by K1, K2, ..." over the table's key columns in their fixed order
// (the context's formname when table is empty); "" for a table without a list.
QString GetSortOrder(const clsGlobalParam& ctx, const QString& table = QString());

// The same sort order as a plain column list ("K1, K2, ..."), for a row set's
// in-memory sort.
QString sortColumns(const QString& sortOrder);

}  // namespace pd
