#pragma once
// Module values and routines of the validation server: the two connection
// strings, the state of the running Validate call that AddErrorRow reads, and
// the dispatcher ValidateTable that picks the rule procedure of a table name.
//
// The module values exist once per thread and are shared by every clsValidate
// object used on that thread; a Validate call runs to its end before the next
// one starts on the same thread.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "server_interfaces/RowPosition.h"
#include "server_interfaces/ServerRoutines.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pd::srv::validation {

// Every rule procedure has this signature: the caller's rows and the optional
// named values; it returns the error row set, or null.
using RuleProcedure = std::unique_ptr<db::Recordset> (*)(db::Recordset& CurrentValues,
                                                         const ParamCollection* Params);

// One entry of the dispatch table: the upper-case table name, the name of its
// rule procedure and the procedure. A null procedure is one this build does not
// have yet; its table is answered like a table without rules.
struct RuleDispatchEntry {
    const char* tableName;
    const char* procedureName;
    RuleProcedure procedure;
};

// The 22 entries in the order they are compared.
const std::vector<RuleDispatchEntry>& RuleDispatchTable();

// ----- connection strings -----
void SetConnectionString(const QString& cs);
QString ReadConnectionString();
void SetPYConnectionString(const QString& cs);
QString GetPYConnectionString();

// ----- state of the running call (read by AddErrorRow) -----
QString CurrentTableName();
std::int32_t CurrentFormNo();
QString CurrentWhereClause();

// Opens a new connection on ReadConnectionString() that can only read: any
// statement that would change the database fails. Raises VbError when the
// connection cannot be opened (no connection string, no such file, ...).
std::unique_ptr<db::Connection> OpenReadConnection();

// KeyValueText, the text of a key value for a where clause:
// server_interfaces/ServerRoutines.h.
using srv::KeyValueText;

// SavePosition, RestorePosition and IsEmpty: server_interfaces/RowPosition.h.

// The dispatcher behind Validate: looks up the form number of TableName in the
// form catalog, records the key where clause of the caller's first row, calls
// the rule procedure of the table name (compared in upper case, untrimmed) and
// puts the caller's rows back on the row they were on. Returns the procedure's
// error row set; null for a name without rules. Raises VbError when the
// connection or the catalog cannot be read, a key of the first row is empty, or
// a rule procedure that traps nothing fails (the rows stay where the failure
// left them then).
std::unique_ptr<db::Recordset> ValidateTable(const QString& TableName, db::Recordset& CurrentValues,
                                             const ParamCollection* Params);

// ----- test seam -----
// The procedure name the last ValidateTable call on this thread selected; empty
// when the name matched no entry.
QString LastDispatchedProcedure();
// Runs fn in place of the named rule procedure on this thread (an empty fn
// removes the replacement).
using RuleProcedureFn = std::function<std::unique_ptr<db::Recordset>(db::Recordset&, const ParamCollection*)>;
void SetRuleProcedureForTest(const QString& procedureName, RuleProcedureFn fn);

}  // namespace pd::srv::validation
