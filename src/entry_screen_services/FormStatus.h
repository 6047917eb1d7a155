#pragma once
// The status row of each form of each LEA, fiscal year and period
// (LEA_FORMS_STATUS), and the atomic save and delete of a form window.
//
// The status row is keyed by the caller's context: FormNo, CountyID,
// DistrictID, SchoolId, ReportPeriod and ReportYear. Every value is bound as a
// parameter. A context date that holds the zero date-time means "no date".
//
// Each operation reports a failure (sources "modCOE" / "modMain") and returns
// false; a failed operation has changed nothing in the database.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <cstdint>

namespace pd {

// After Save (bChecked false) or Check/Save (true): adds a missing status row
// (PY_REASON_CODE 0, PY_FORMS_CORRECTED "No") and stores CertKey, NumRecord,
// NumError, NumWarning, LastModifiedDate and, when checked, EditCheckDate.
bool UpdateCOEFormsStatus(clsGlobalParam& ctx, bool bChecked);

// After Delete: with bNoRecords the row returns to its created state (counts,
// certificate number, dates and note Null, PY_REASON_CODE 0, PY_FORMS_CORRECTED
// "No"); otherwise CertKey, NumRecord and LastModifiedDate are stored. A
// missing row stays missing.
bool UpdateSetCOEFormsStatus(clsGlobalParam& ctx, bool bNoRecords);

// The close bookkeeping's status write: adds a missing row with its key only,
// stores CertKey, NumRecord, NumError and NumWarning, and each of
// EditCheckDate and LastModifiedDate only when it holds a date.
bool UpdateFormStatus(clsGlobalParam& ctx);

// Recounts the prior-year correction mark PY_LEA_CORRECTED of the LEAs of one
// fiscal year: "Yes" while any form of the LEA is marked corrected
// (PY_FORMS_CORRECTED "Yes") in any period of that year (corrections are made
// in P-2 and Annual); "No" otherwise. The mark belongs to the LEA and the year,
// so the period being worked in does not change it. scope narrows the LEAs with
// " AND <column> = ?" terms on OVM_LEAS's COUNTY_ID, SCHOOL_DISTRICT_ID and
// SCHOOL_ID, their values in scopeParams. One statement; raises on failure.
void RecountLeaCorrected(db::Connection& conn, std::int32_t fiscalYear, const QString& scope,
                         const db::Params& scopeParams);

// FORM_NO of the catalogue row whose FORM_NAME equals name (ignoring case);
// an unknown name is reported and gives 0.
std::int32_t getFormDetails(const QString& name);

// A form window's Save or Check/Save, in one transaction on the shared
// connection: the record key of the current row (or of every row when
// bCurrentRowOnly is false), the group key over all rows of the set in the
// table's sort order into ctx.CertKey, their count into ctx.NumRecord, the
// current date and time into ctx.LastModifiedDate, the set's pending rows and
// the status row (as UpdateCOEFormsStatus). On failure the database and the
// context are as they were, the set keeps its pending changes, and false is
// returned after the report.
bool SaveFormRows(clsGlobalParam& ctx, db::Recordset& rs, const QString& table, bool bChecked,
                  bool bCurrentRowOnly = true);

// A form window's Delete of the set's current row, in one transaction: the
// row, and the status row (the group key over the remaining rows, or the
// emptied status when none remain). On failure the database, the context and
// the set are as they were.
bool DeleteFormRow(clsGlobalParam& ctx, db::Recordset& rs, const QString& table);

namespace formstatus {
// The statements themselves, on a given connection, raising on failure; for
// callers that run them inside a transaction of their own.
void writeCOEStatus(db::Connection& conn, const clsGlobalParam& ctx, bool bChecked);
void writeSetStatus(db::Connection& conn, const clsGlobalParam& ctx, bool bNoRecords);
void writeFormStatus(db::Connection& conn, const clsGlobalParam& ctx);
// The bound form of a context date: Null for the zero date-time.
Variant dateParam(const DateValue& d);
// The current date and time, whole seconds.
DateValue nowToTheSecond();
}  // namespace formstatus

}  // namespace pd
