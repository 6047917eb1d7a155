#pragma once
// How values are stored in and read back from SQLite columns (internal to the
// database layer).
//
//   Boolean            -> integer -1 / 0
//   Integer, Long, Byte-> integer
//   Single, Double, Decimal, Currency -> real
//   Date               -> text "yyyy-MM-dd hh:mm:ss"
//   String             -> text
//   Null, Empty        -> NULL
//
// Reading converts by the column's declared type; a column without one (an
// expression) follows the storage class of the value.

#include "platform/db/Connection.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/Variant.h"

#include <QString>

struct sqlite3_stmt;
struct sqlite3_value;

namespace pd::db::detail {

// The value as it is handed to SQLite: Null, Long/Double (numbers), or String.
Variant storageForm(const Variant& v);

// "yyyy-MM-dd hh:mm:ss" for a date serial, and back. parseStoredDate also takes
// "yyyy-MM-dd" and the runtime's own date texts.
QString dateToStorage(const DateValue& d);
bool parseStoredDate(const QString& text, DateValue* out);

// The value of column i of the current row as stored (no type conversion).
Variant rawColumn(sqlite3_stmt* st, int i);
// A stored value converted to the column's declared type.
Variant fromStorage(const Variant& raw, const ColumnType& type, bool typed);
// A function argument as a value (no type conversion).
Variant fromSqlValue(sqlite3_value* v);

// Converts a value assigned to a field of the given type the way the field
// would hold it; raises TypeMismatch / Overflow when it cannot.
Variant coerceTo(const Variant& v, const ColumnType& type);

// "name" with embedded quotes doubled.
QString quoteIdent(const QString& name);

// Prepares exactly one statement and binds params to it; raises VbError when
// the text does not compile, holds more than one statement or the number of
// parameters differs. The caller finalizes the statement.
sqlite3_stmt* prepareStatement(const Connection& c, const QString& sql, const Params& params);
// The same without values: exactly one statement that compiles.
sqlite3_stmt* prepareOneStatement(const Connection& c, const QString& sql);
// Binds one value to each parameter of the statement, from the first on;
// raises when the statement takes another number of values.
void bindAll(sqlite3_stmt* st, const QString& sql, const Params& params);

// A short form of a statement for error texts.
QString statementContext(const QString& sql);

}  // namespace pd::db::detail
