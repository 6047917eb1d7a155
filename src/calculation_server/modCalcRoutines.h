#pragma once
// Module values and shared routines of the calculation server: the two
// connection strings, closing row sets and connections, the where clauses on
// the keys of a row, the frame that every calculation procedure runs in, and
// the dispatcher behind Calculate.
//
// The connection strings exist once per thread and are shared by every
// clsCalculate object used on that thread.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "server_interfaces/RowPosition.h"
#include "server_interfaces/ServerRoutines.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pd::srv::calculation {

// Every calculation procedure has this signature: the caller's rows and the
// optional named values; true on success, false after a failure inside.
using CalculationProcedure = bool (*)(db::Recordset& CurrentValues, const ParamCollection* Params);

// One entry of the dispatch table: the upper-case table name, the name of its
// procedure and the procedure. A null procedure is one this build does not have
// yet; its table is answered like a table it does not compute.
struct CalculationDispatchEntry {
    const char* tableName;
    const char* procedureName;
    CalculationProcedure procedure;
};

// The 48 entries in the order they are compared.
const std::vector<CalculationDispatchEntry>& CalculationDispatchTable();

// ----- connection strings -----
void SetConnectionString(const QString& cs);
QString ReadConnectionString();
void SetPYConnectionString(const QString& cs);
QString GetPYConnectionString();

// Opens a new connection on ReadConnectionString() that can only read: any
// statement that would change the database fails. Raises VbError when the
// connection cannot be opened (no connection string, no such file, ...).
std::unique_ptr<db::Connection> OpenReadConnection();

// Close the row set / connection when it is open and set the variable to
// nothing; they ignore every failure and do nothing for nothing.
void CloseRecordset(std::unique_ptr<db::Recordset>& rs);
void ReleaseConnection(std::unique_ptr<db::Connection>& conn);

// KeyValueText, the text of a key value for a where clause:
// server_interfaces/ServerRoutines.h.
using srv::KeyValueText;

// Where clauses on the keys of the current row, each line begun by a carriage
// return: "\rWHERE Fiscal_Year = 2002\rAND Period_ID = 1\rAND County_ID = 1
// \rAND School_District_ID = 61234\rAND School_ID = 0". Empty text when the
// row set has no rows. They do not move the row set.
QString BuildSchoolWhereClause(db::Recordset& rs);      // the five keys
QString BuildDistrictWhereClause(db::Recordset& rs);    // without School_ID
// Fiscal year and county; with the district for level 3 and 4 and the school
// for level 4 (2 county office, 3 district, 4 school). No Period_ID.
QString BuildWhereClauseByLevel(db::Recordset& rs, int level);

// SavePosition, RestorePosition and IsEmpty: server_interfaces/RowPosition.h.

// The frame of a calculation procedure: empty rows answer true at once and
// nothing runs; otherwise the caller's position is remembered, body runs (it
// opens what it reads with OpenReadConnection and walks the rows, e.g. with
// ForEachRow), the rows are put back on the remembered row and the answer is
// true. Any failure inside body: back to the remembered row, false. Columns
// already assigned keep their values.
bool RunCalculation(db::Recordset& CurrentValues, const std::function<void(db::Recordset& rows)>& body);

// From the first row to the last, calling fn on each.
void ForEachRow(db::Recordset& rows, const std::function<void()>& fn);

// The dispatcher behind Calculate: calls the procedure of the table name
// (compared in upper case) and returns its answer; true and no change for a
// name it does not compute.
bool CalculateTable(const QString& TableName, db::Recordset& CurrentValues, const ParamCollection* Params);
// The description of the failure that made the last CalculateTable on this
// thread answer false (a missing state parameter names itself and the year);
// empty after a success.
QString LastCalculationFailure();

// ----- test seam -----
// The procedure name the last dispatch on this thread selected; empty when the
// name matched no entry.
QString LastDispatchedProcedure();
// Runs fn in place of the named procedure on this thread (an empty fn removes
// the replacement).
using CalculationProcedureFn = std::function<bool(db::Recordset&, const ParamCollection*)>;
void SetCalculationProcedureForTest(const QString& procedureName, CalculationProcedureFn fn);

}  // namespace pd::srv::calculation
