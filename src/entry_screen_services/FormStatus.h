#pragma once
// The status row of each form of each LEA, fiscal year and period
// (LEA_FORMS_STATUS): its statements, the forms whose checks read other
// forms, and how a status reads. The one change of a form's rows that writes
// them is applyFormChange (FormChange.h).
//
// The status row is keyed by the caller's context: FormNo, CountyID,
// DistrictID, SchoolId, ReportPeriod and ReportYear. Every value is bound as a
// parameter. A context date that holds the zero date-time means "no date".

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <compare>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace pd {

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

namespace formstatus {

// ---- The forms whose checks read other forms ---------------------------------

// The key of one status row.
struct FormKey {
    std::int32_t form = 0, county = 0, district = 0, school = 0, year = 0, period = 0;
    auto operator<=>(const FormKey&) const = default;
};
FormKey keyOf(const clsGlobalParam& ctx);

// The periods of a dependent form that a change reads into.
enum class DependentPeriods {
    Same,            // the changed form's period
    Later,           // every later period of the year (P-1: P-2 and Annual; P-2: Annual)
    AnnualAfterP2,   // the Annual form, after a change in P-2 only
};
// The LEAs whose rows of a dependent form read the changed one.
enum class DependentLeas {
    WholeDistrict,   // every LEA (school) of the changed form's district
    SameLea,         // the changed form's own county, district and school
};
struct DependentRule {
    std::int32_t form = 0;                    // the form whose rows changed
    std::vector<std::int32_t> dependents;     // the forms whose checks read them
    DependentPeriods periods = DependentPeriods::Same;
    DependentLeas leas = DependentLeas::WholeDistrict;
};
// Every form whose rows other forms' checks read, with those forms: the one
// list every path that writes a form's rows goes by.
const std::vector<DependentRule>& dependentRules();

struct DependentClearing {
    // Status rows that keep their check: a dependent form that arrived
    // checked together with the form it reads (an import of both at once).
    const std::set<FormKey>* keepChecked = nullptr;
};
// Withdraws the check of every status row that reads the rows of `changed`:
// the error and warning counts and the check date become empty, so that the
// form reads "never checked", never "0 errors". Every path that writes or
// deletes a form's rows calls this, inside its transaction; the status
// writers below call it themselves. Raises on failure.
void clearDependentChecks(db::Connection& conn, const FormKey& changed, const DependentClearing& options = {});
// The same for many changed forms at once: one statement for each LEA read.
void clearDependentChecks(db::Connection& conn, const std::vector<FormKey>& changed,
                          const DependentClearing& options = {});

// ---- How a form's status reads -----------------------------------------------

enum class CheckState {
    NoRecords = 0,          // no rows to check
    NeverChecked = 1,       // rows, but no check of them is on record (none ran,
                            // or a change of a form it reads withdrew it)
    ChangedSinceCheck = 2,  // changed after its last check
    Checked = 3,            // checked since its last change: its counts hold
};
// The SQL expression (over LEA_FORMS_STATUS's columns, each after prefix, e.g.
// "s.") whose value is the row's CheckState as its number. Every reader of a
// form's status (the forms grid, the export) selects it.
QString checkStateSql(const QString& prefix = QString());
// The expression of a count (NUM_ERROR, NUM_WARNING) as it reads: the stored
// count of a checked form, else empty.
QString checkedCountSql(const QString& column, const QString& prefix = QString());
CheckState checkStateOf(const Variant& number);
// The SQL condition of a form that passed its check: checked since its last
// change, with no errors (what a form that reads it, a certification page
// and the export wait for).
QString passedCheckSql(const QString& prefix = QString());
// Whether the status row of key passed its check (a missing row has not).
// Raises on failure.
bool passedCheck(db::Connection& conn, const FormKey& key);

// The step a form's window offers to record a check.
enum class CheckStep {
    CheckSave,   // the window's Check/Save
    Save,        // a form checked at its save: the window's Save
};
// The forms checked at their save (their window has no check of its own).
CheckStep checkStepOf(const QString& table);
// The export's word for a form that does not pass (its state and, when
// checked, its error count): empty when it passes.
QString exportRefusal(CheckState state, long errors, CheckStep step);

// ---- The forms that keep no status row ----------------------------------------

// The SQL condition (over QTV_TRUV_FORMS's columns, each after prefix, e.g.
// "f.") of the catalog's forms that keep no status row: the batches' computed
// worksheets, the AB 602 worksheet and the NPS/LCI estimate tables. The
// catalog marks each as an entry screen for no kind of LEA (no 'Y' in COE,
// SCHD, CHARTER or SELPA; a worksheet carries 'S' there). Their rows are
// written by the batches and the estimate run, with no certificate and no
// check on record; every other form's rows change through applyFormChange.
QString keepsNoStatusRowSql(const QString& prefix = QString());

// ---- The statements ------------------------------------------------------------

// The statements themselves, on a given connection, raising on failure; for
// callers that run them inside a transaction of their own. writeCOEStatus and
// writeSetStatus clear the dependent forms' checks (clearDependentChecks).
// writeCOEStatus without bChecked (a save that ran no check), like
// writeSetStatus of a Delete that leaves rows, withdraws a stored check dated
// more than a second after the change's LastModifiedDate (an imported form
// whose installation's clock ran ahead), and stores as the change date one
// second after a stored check dated within that second (a change in the same
// second as the last Check/Save), so that a form changed here never reads as
// checked since, whatever the dates or the clock's resolution.
void writeCOEStatus(db::Connection& conn, const clsGlobalParam& ctx, bool bChecked,
                    const DependentClearing& clearing = {});
void writeSetStatus(db::Connection& conn, const clsGlobalParam& ctx, bool bNoRecords,
                    const DependentClearing& clearing = {});
void writeFormStatus(db::Connection& conn, const clsGlobalParam& ctx);
// The certificate number and record count of the context's status row, where
// there is one; nothing else of it changes.
void writeRekeyedStatus(db::Connection& conn, const clsGlobalParam& ctx);
// The WHERE part that finds the context's status row (named parameters
// ":form", ":county", ":district", ":school", ":period", ":year", made from
// the one description of LEA_FORMS_STATUS), and its values.
const QString& statusKeyWhere();
db::NamedParams statusKeyParams(const clsGlobalParam& ctx);
// ---- The status row as an imported file holds it ----------------------------

// The key columns of LEA_FORMS_STATUS in the description's order, joined by
// ", ": each column's name, or with value, value(its named parameter, e.g.
// ":county"), where an empty answer keeps the parameter itself.
QString statusKeyList(const std::function<QString(const QString& param)>& value = {});
// The terms "<prefix>COLUMN = <value>" of the key columns, joined by " AND ",
// each value as statusKeyList gives it.
QString statusKeyTerms(const QString& prefix, const std::function<QString(const QString& param)>& value = {});
// The named values of a status row's key as they are read (a file's ids).
db::NamedParams statusKeyParams(const Variant& form, const Variant& county, const Variant& district,
                                const Variant& school, const Variant& year, const Variant& period);
// The assignments that store a status row as an imported file holds it:
// value(column) gives the file's value of CERTIFICATE_NUMBER, NUM_RECORD,
// LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_REASON_CODE,
// PY_CORRECTION_NOTE and PY_FORMS_CORRECTED; again whether the form is to be
// checked again (it then keeps its counts, loses its check date and is
// changed at the import; else it takes the file's dates with no error or
// warning); when the import's time.
QString importedStatusAssignments(const std::function<QString(const QString& column)>& value, const QString& again,
                                  const QString& when);
// The values of one imported status row.
struct ImportedStatus {
    Variant certificate, count, checked, changed, reason, note, corrected;
    bool checkAgain = false;
    Variant when;
};
// Stores the status row of key (statusKeyParams) of the connection's main
// database as the file holds it; a missing row is added with its key first.
// Raises on failure.
void writeImportedStatus(db::Connection& conn, const db::NamedParams& key, const ImportedStatus& status);
// The set-wise writeImportedStatus: one statement that stores a status row of
// the main database for each row of `from` (a FROM part, with its WHERE and
// ORDER BY), keyed as statusKeyList(key) gives it, its values value(column),
// again as NUM_ERROR's value, when as the import's time. Every row it stores
// is to be there already (it writes over; a row it adds gets only its key and
// values).
QString importedStatusUpsert(const QString& from, const std::function<QString(const QString& param)>& key,
                             const std::function<QString(const QString& column)>& value, const QString& again,
                             const QString& when);
// The INSERT OR IGNORE of the key of each row of `from`, keyed as
// statusKeyList(key) gives it.
QString importedStatusKeys(const QString& from, const std::function<QString(const QString& param)>& key);

// The bound form of a context date: Null for the zero date-time.
Variant dateParam(const DateValue& d);
// The current date and time, whole seconds.
DateValue nowToTheSecond();
}  // namespace formstatus

}  // namespace pd
