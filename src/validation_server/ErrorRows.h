#pragma once
// The error row set that every rule procedure returns, the operations that make
// its rows, and the frame that rule procedures run in.
//
// Adding one error row for a failed rule:
//     AddErrorRow(errors, "A", "10", "B", "E", "HIGH_...(1)", "Caption of the line");
//     SetErrorField(errors, "Error_Msg", "...");
//     (where the rule says so: SetErrorField for Where_Clause / Res_County_ID /
//      Res_School_District_ID)
//     CopyKeysToErrorRow(CurrentValues, errors);
// A rule whose form gives it no row to take keys from calls CopyKeysIfPresent
// instead, so that a row carries the keys whenever the caller's current row has
// them. Rows stay in the order they were added.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pd::srv::validation {

// The twenty fields of an error row, in order (ValidationErrorRow).
const std::vector<db::FieldInfo>& ValidationErrorRowFields();

// The message of the row that reports a failure inside a rule procedure.
inline const QString kUnexpectedErrorMsg = QStringLiteral("Unexpected Error generated in Rule Validation Engine");

// A new, empty, open error row set with the twenty fields, bound to no
// connection and no table.
std::unique_ptr<db::Recordset> NewErrorRecordset();

// Appends a row and makes it current; fills Line_Name, Line_Name2, Column_No,
// Caption, Error_Type, Error_Check ("."), Where_Clause and
// Where_Clause_Description (the call's key where clause), Form_No (the call's
// form number), FieldName and Table_Name (the call's table name).
void AddErrorRow(db::Recordset& errors, const QString& section, const QString& line,
                 const QString& column, const QString& errorType, const QString& fieldName,
                 const QString& caption);

// Writes a field of the current error row; a text longer than the field holds
// is cut to the field's width.
void SetErrorField(db::Recordset& errors, const QString& field, const Variant& value);

// Copies Fiscal_Year, Period_ID, County_ID, School_District_ID and School_ID of
// the caller's current row into FiscalYear, PeriodID, CountyID,
// SchoolDistrictID and School_ID of the current error row, values unchanged.
// Moves neither row set; raises when the caller's rows have no current row or
// lack a key column.
void CopyKeysToErrorRow(db::Recordset& CurrentValues, db::Recordset& errors);

// The same, for rows that are to carry keys whenever they can: copies the key
// columns the caller's current row has and does nothing (never raises) when
// there is no current row.
void CopyKeysIfPresent(db::Recordset& CurrentValues, db::Recordset& errors);

// Adds the row that reports a failure inside a rule procedure: line A-1, column
// "A", type "E", the procedure's field name, an empty caption, Where_Clause the
// call's key clause as on every row, the message kUnexpectedErrorMsg followed by
// ": " and the failure's description (cut to the field's width), and the keys of
// the caller's current row when it has one.
void AddUnexpectedErrorRow(db::Recordset& errors, db::Recordset& CurrentValues,
                           const QString& fieldName, const QString& description);

// The frame of a rule procedure. Creates the error row set, runs rules with it
// and returns it with the rows added.
//  - unexpectedFieldName not empty (a procedure that traps failures): a failure
//    inside rules stops them; beforeTail (when given) runs, then the
//    unexpected-error row is added and the rows found so far are returned.
//  - unexpectedFieldName empty (a procedure that traps nothing): a failure
//    passes on to the caller.
// A failure while the tail runs passes on.
using RuleBody = std::function<void(db::Recordset& errors)>;
std::unique_ptr<db::Recordset> RunRuleProcedure(db::Recordset& CurrentValues,
                                                const QString& unexpectedFieldName, const RuleBody& rules,
                                                const std::function<void()>& beforeTail = {});

// The description of the exception being handled (for catch blocks).
QString CurrentFailureDescription();

}  // namespace pd::srv::validation
