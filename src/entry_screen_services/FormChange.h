#pragma once
// One change of a form's rows, whatever the path that makes it: a window's
// Save, Check/Save or Delete, a period copy, an import, a batch step, a
// dialog. The path hands in what it writes and how the change is recorded;
// applyFormChange does the rest, in one transaction:
//   1. the path's own statements (the rows);
//   2. when the change records a check: the value rule (FormValueRules) over
//      the STORED rows of the form and its child tables; a value its box
//      does not take records the change as unchecked and is named;
//      otherwise the path's check runs (its findings go into the error log
//      in this transaction, so a change that fails leaves the log as it was);
//   3. the record keys (when the path asks) and the certificate number and
//      record count over the stored rows;
//   4. the status row (formstatus::writeCOEStatus / writeSetStatus /
//      writeFormStatus), which withdraws the checks of the forms that read
//      this one (formstatus::clearDependentChecks);
//   5. after the commit, every open window of the form (but the one that
//      made the change) reads its rows again.
// A failure anywhere raises, and the database and the context are as they
// were. No other code writes a form's rows or its status row.

#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormValueRules.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace pd {

namespace db {
class Recordset;
}

struct FormChange {
    // The form's table: its value rule, its record keys, its sort order.
    QString table;

    enum class Recorded {
        // A change no check saw: the stored error and warning counts stay,
        // and the form reads as changed since its last check.
        Unchecked,
        // The change records a check: the path's check (check below) sets
        // the counts and the check date into the context; without one the
        // form passes (no errors, no warnings, the change's time). A stored
        // value its box does not take records it as Unchecked instead.
        Checked,
        // A Delete: with rows left (or rowsOfAnotherForm), as Unchecked
        // without adding a missing status row; with none left the status row
        // returns to its created state.
        Deleted,
        // The close bookkeeping of a window that stored its changes itself:
        // the counts and dates as the context holds them, each date only
        // where it holds one (formstatus::writeFormStatus).
        AsHeld,
        // The rows' values are as they were (their record keys set again):
        // a status row there takes the certificate and count of the stored
        // rows and keeps its check; a missing one stays missing.
        Rekeyed,
        // The change withdraws the form's check (an import of rows this
        // installation never checked): counts 0 and no check date, so that the
        // form reads as never checked.
        CheckWithdrawn,
    };
    Recorded recorded = Recorded::Unchecked;
    // The step of the form's window that records a check, for the words of
    // a refusal; unset: formstatus::checkStepOf(table).
    std::optional<formstatus::CheckStep> step;

    // The form's stored rows: the WHERE part and its values. Empty: the
    // context's county, district, school, fiscal year and period.
    QString rowsWhere;
    db::Params rowsParams;
    // Tables of child rows under the same WHERE part, held to their value
    // rule with the form's rows.
    QStringList childTables;
    // How the form's window names a row by its keys, for a refusal; unset:
    // rowWordsOf(table).
    RowKeyWords rowWords;
    // The rows belong to another form whose status row this one writes: a
    // Delete of the last of them recomputes that status instead of emptying it.
    bool rowsOfAnotherForm = false;

    // The path's statements, first in the transaction; raises on failure.
    // False abandons the change: nothing is stored, and the result says so.
    std::function<bool(db::Connection&)> writeRows;
    // Sets the record key (CERT_KEY) of every stored row before the
    // certificate is made (a path whose statements do not key the rows).
    bool keyRows = false;
    // The certificate number of the stored rows, and their count into
    // ctx.NumRecord. Unset: the group key of the stored rows in the table's
    // sort order.
    std::function<std::int32_t(db::Connection&, clsGlobalParam&)> certificate;
    // The check of a Checked change, over the stored rows, after the value
    // rule let it run: it writes its findings into the error log on conn and
    // sets ctx's NumError, NumWarning and EditCheckDate. False: the check did
    // not run (the change is recorded as Unchecked).
    std::function<bool(db::Connection&, clsGlobalParam&)> check;

    // Status rows of dependent forms that keep their check (an import of both).
    const std::set<formstatus::FormKey>* keepChecked = nullptr;
    // The window that made the change: it shows its rows itself.
    const void* origin = nullptr;
};

struct FormChangeResult {
    bool stored = false;     // false: writeRows abandoned the change
    bool checked = false;    // the status row records a check
    QString valueRefusal;    // why a Checked change was recorded as Unchecked (a stored value)
};

// The change on conn, in one transaction (nested in one the caller holds);
// ctx holds the form's key (FormNo, CountyID, DistrictID, SchoolId,
// ReportPeriod, ReportYear) and gets the certificate number, the record
// count, the counts and the dates the status row got. Raises on failure,
// with the database and ctx as they were.
FormChangeResult applyFormChange(db::Connection& conn, clsGlobalParam& ctx, const FormChange& change);

// A path that writes the rows of many LEAs' forms by one pass of its own
// statements (the ASCII import: a file's rows in the file's order): the
// path's statements (they may write the forms' rows, never a status row),
// then the change of each LEA they give (its context and how it is
// recorded, with no writeRows of its own), all in one transaction (nested
// in the caller's); raises on failure with nothing stored.
// The statements give the LEAs' changes one at a time (next fills the next
// one and gives false after the last), each applied before the next is
// made, so that a file of many LEAs holds one change at a time.
struct LeaChange {
    clsGlobalParam ctx;
    FormChange change;
};
using NextLeaChange = std::function<bool(db::Connection&, LeaChange&)>;
void applyFormChanges(db::Connection& conn, const std::function<NextLeaChange(db::Connection&)>& writeRows);

// A certified import: the file's rows and status rows, stored as the file
// holds them, then the checks of the forms that read them withdrawn, but
// those of the forms the file brought itself where what they read arrived
// whole (a dependent imported checked beside the form it reads keeps that
// check, unless that form is checked again here: it then reads rows no
// check saw). One transaction (nested in the caller's); raises on failure
// with nothing stored.
struct ImportedForms {
    // The status rows a path stored: those with the check the file brought,
    // and those to be checked again here (rows of the form's LEA stay beside
    // the file's).
    struct Stored {
        std::set<formstatus::FormKey> asExported;
        std::set<formstatus::FormKey> checkedAgain;
    };
    // The path's statements; gives the status rows it stored.
    std::function<Stored(db::Connection&)> write;
};
void applyImportedForms(db::Connection& conn, const ImportedForms& import);

namespace formchange {

// ---- The status row's other columns: no row of a form changes ---------------

// Adds the status rows, in their created state (the key, PY_REASON_CODE 0 and
// PY_FORMS_CORRECTED 'No'), of the catalog's forms that formsWhere selects (a
// condition over QTV_TRUV_FORMS f, its values formsParams) and that the LEA,
// year and period of lea has none of. Returns how many were added.
int addCreatedStatusRows(db::Connection& conn, const clsGlobalParam& lea, const QString& formsWhere,
                         const db::Params& formsParams);

// The correction mark of key's status row: with a correction, PY_FORMS_CORRECTED
// 'Yes' with its reason code and note; without, 'No', code 0 and no note. The
// form's counts and check stay. Raises, storing nothing, when the status row
// is not there.
struct Correction {
    std::int32_t code = 0;
    QString note;
};
void markCorrection(db::Connection& conn, const formstatus::FormKey& key, const std::optional<Correction>& correction);

// The export date (LAST_EXPORT_DATE) of the status rows of year and period
// whose FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID and SCHOOL_ID are a row of
// pairs (a table of those four columns).
void stampExport(db::Connection& conn, const QString& pairs, std::int32_t year, std::int32_t period,
                 const Variant& when);

// Reads the stored error and warning counts of the context's status row into
// the context (a missing row or Null keeps the context's values).
void keepStoredCounts(db::Connection& conn, clsGlobalParam& ctx);

// An open window of a form: told, after a change by another path commits,
// to read its rows again. Registered for its lifetime.
class OpenForm {
public:
    OpenForm(const void* window, std::function<void()> reload);
    ~OpenForm();
    OpenForm(const OpenForm&) = delete;
    OpenForm& operator=(const OpenForm&) = delete;
    // The form the window shows (unset: none).
    void show(const formstatus::FormKey& key);

private:
    friend void rowsChanged(const formstatus::FormKey& key, const void* origin);
    const void* m_window;
    std::function<void()> m_reload;
    std::optional<formstatus::FormKey> m_key;
};

// Tells the open windows of key, but origin, to read their rows again.
void rowsChanged(const formstatus::FormKey& key, const void* origin);

// What the service lets the calling thread write at this moment (what a watch
// of the program's writes asks): nothing of a form outside a change; a form's
// rows while the path's own statements and callbacks of a change run
// (writeRows, check, certificate); a form's rows and status rows while the
// service's own statements run, and while a certified import stores the
// file's rows and status rows as the file holds them.
enum class WriteLeave { None, FormRows, FormAndStatusRows };
WriteLeave writeLeave();

// Inside one change (FormRows), the rows its path may write: those of the
// form's table and its child tables, of the LEA the change was given (its
// county and district, and its school where the form keeps its rows per
// school, formtables::keepsStatusBySchool), of the change's fiscal year and
// period; of a form whose rows name the county's charter schools
// (formtables::rowsNameCountyCharters) a charter school's row of the county
// too, in that year and period.
struct WriteGrant {
    std::set<QString> tables;   // upper case
    std::int32_t county = 0;
    std::int32_t district = 0;
    std::optional<std::int32_t> school;   // unset: every school of the district
    std::int32_t year = 0;
    std::int32_t period = 0;
    bool countyCharters = false;
    // Whether a row of table may be written, its values of the LEA's columns
    // as value gives them (unset: the table has no such column).
    bool allows(const QString& table, const std::function<std::optional<Variant>(const QString& column)>& value) const;
};
// The grant of the change whose path's statements run on the calling thread;
// nullptr outside one, and while a path writes many LEAs' rows by one pass
// (applyFormChanges), whose LEAs it gives only after.
const WriteGrant* writeGrant();

// What a watch of the program's writes hears of a pass over many LEAs' rows
// (applyFormChanges) on the calling thread: its start, before the path's
// statements run, and its end, once the change of every LEA the pass gave was
// made and before the pass commits, with the grants of those changes: every
// row the pass's statements wrote is to be a row one of them allows. A pass
// that fails has no end; the next start begins anew.
struct PassObserver {
    std::function<void()> started;
    std::function<void(const std::vector<WriteGrant>& given)> ended;
};
void setPassObserver(PassObserver observer);

}  // namespace formchange

// Recomputes CERT_KEY of every row (table: the given name upper-cased, or the
// context's formname) and writes the changed rows through the set's active
// connection, in one change of the context's form (applyFormChange, recorded
// as Rekeyed: its status row, where there is one, takes the certificate and
// count of the LEA's stored rows and keeps its check).
bool genRecCertKey(clsGlobalParam& ctx, db::Recordset& rs, const QString& table);

}  // namespace pd
