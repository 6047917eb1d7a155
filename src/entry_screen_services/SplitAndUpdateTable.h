#pragma once
// The whole-row write of a form kept in one wide row per LEA, fiscal year and
// period: the current row of a window's row set goes into its table in one
// statement, every column by name (a Null stays Null), inside the caller's
// transaction.
//
// The stored row is found by the context's five keys (county, district,
// fiscal year, period, school); when there is none, the row is inserted with
// the key values the row set holds. Columns that do not come from the table
// (expressions) are not written. Table and column names must be plain
// identifiers (the table's own names read from the row set); every value is
// bound. The row set itself is left as it was: the caller reads the stored
// row again once its transaction has committed.
//
// Raises VbError on any failure; the caller's transaction then rolls back, so
// either the whole row is stored or nothing is.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>

namespace pd {

class clsGlobalParam;

void SplitAndUpdateTable(db::Connection& conn, const QString& table, const db::Recordset& rows,
                         const clsGlobalParam& ctx);

}  // namespace pd
