#pragma once
// The bookkeeping when a window opens or closes, and the reset of the status
// of a form left without rows.
//
// The services do not know the main window, the user window or the edit-check
// engine (higher layers); those register what they offer in formWindowHooks().
// An unset hook is passed over.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pd {

struct FormWindowHooks {
    // Main window: shows selection buttons 2 and 3, disables the forms grid and
    // the four selection buttons, and enables the window.
    std::function<void()> armMainWindow;
    std::function<void(bool)> setMainWindowEnabled;
    // frmMain.refreshForms(form list, category); an empty text stands for an
    // argument not given.
    std::function<void(const QString& formList, const QString& category)> refreshForms;
    std::function<void()> refreshLEAs;
    std::function<void()> refresh_dgForms;
    // The text of the school_id column at the LEA grid's current row.
    std::function<QString()> currentLeaSchoolId;
    // Puts the LEA grid back on the row the user chose (dgLEARowValue).
    std::function<void()> restoreLeaRow;
    // Check marks of mnuLEA_COE_Attendance and mnuLEA_Charter_Attendance.
    std::function<bool()> coeAttendanceChecked;
    std::function<bool()> charterAttendanceChecked;
    // The user window's user-group list.
    std::function<void(const QStringList&)> appendUserGroups;
    // CurrentTable of the current edit-check engine's lookup object.
    std::function<void(const QString&)> setCheckTable;
};

FormWindowHooks& formWindowHooks();

// Reads the form's status row into the context: NumRecord, NumError,
// NumWarning (0 for Null or no row), LastModifiedDate and EditCheckDate (the
// zero date-time for Null or no row). Returns false after a reported failure.
bool LoadFormStatus(clsGlobalParam& ctx);

// LoadFormStatus, then the engine's current table, then by CurrentWindowName:
// "New User"/"Update User" fill the user-group list; "frmMain" arms the main
// window; any other name except "New User" disables the main window.
void OnFormOpen(clsGlobalParam& ctx);

// Re-keys the form's rows of the context's LEA (formname, GetWhereClause, always
// restricted to the LEA, in the table's sort order), stores the group key
// (CertKey), the count (NumRecord) and the status row in one transaction, then
// enables the main window and refreshes its forms grid for the form's
// category. Returns false, with nothing written, after a reported failure.
bool OnFormClose(clsGlobalParam& ctx);

// The WHERE part OnFormClose reads the form's rows with.
QString formCloseWhereClause(const clsGlobalParam& ctx);
// The same with its values bound (params), without the word WHERE.
QString formRowsWhere(const clsGlobalParam& ctx, db::Params& params);

// The main window once a form's window has closed: enabled, its forms grid
// refreshed for the form's category.
void AfterFormClose(const clsGlobalParam& ctx);

// Resets the status of a form left without rows, in one transaction, through
// the one change of a form's rows: a status row never saved (no
// LAST_MODIFIED_DATE) also has the form's rows of the LEA deleted (never for
// form 24); a form then without rows has its status row back in its created
// state (its key, PY_REASON_CODE 0 and PY_FORMS_CORRECTED 'No'), and the
// forms that read it lose their checks; a form that still holds rows keeps
// its status row. The LEA's PY_LEA_CORRECTED is recounted for the global
// context's year, period and LEA.
// Then the main window's lists are refreshed. Returns false, with nothing
// written, after a reported failure.
bool ValidateDeleteFormStatus(clsGlobalParam& ctx);

}  // namespace pd
