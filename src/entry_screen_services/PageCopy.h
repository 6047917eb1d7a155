#pragma once
// Moving values between the controls of an entry page and the current row of
// a row set, purely by name.
//
// A control takes part when its object name begins with "txt" (exact case)
// and does not begin with "txtDUMMY"; the rest of the name is the column. Its
// "Tag" property selects the handling:
//   "chk"  check box: checked for any non-zero value; written back as the
//          row's own non-zero value when it already holds one (-1 stays -1),
//          else 1, and 0 when unchecked (a Boolean column gets True/False)
//   "cbo"  combo box: its text, trimmed; Null shows as no choice
//   "Z"    text box or masked date box: its text, trimmed; Null shows as empty
//   "I"    left out of filling and writing (blanking sets it to 0)
//   other  numeric box: the number (Null shows and is stored as 0)
// A column whose upper-cased name contains "DATE" is filled by its own rule
// first: "Z" boxes show the empty date mask for Null or "  /  /    ", other
// controls the value's text (empty for Null).
// An empty text or date box writes Null (a text column that held "" keeps "").
//
// Failures per control go to the error report (source "modCOE"); Ignore goes
// on with the next control, Retry handles the same control again.

#include "platform/db/Recordset.h"

#include <QList>
#include <QString>

class QWidget;

namespace pd {

// The dynamic property that holds a control's Tag.
inline constexpr const char* kTagProperty = "Tag";
QString controlTag(const QWidget* w);
void setControlTag(QWidget* w, const QString& tag);

// True for a name that takes part in copying ("txt..." but not "txtDUMMY...").
bool isDataControlName(const QString& name);

// The empty mask a masked date box shows, and the ten-character empty date
// that older rows may hold.
inline const QString kEmptyDateMask = QStringLiteral("__/__/____");
inline const QString kEmptyStoredDate = QStringLiteral("  /  /    ");

// The text a control offers (numeric box: its number as text; masked box: the
// shown text with the mask's blanks; check box: "1"/"0"; combo: its text).
QString controlText(const QWidget* w);

// Fills the page's controls from the current row, or blanks them (the row set
// is then not read). Returns false when a control failed and was ignored.
bool SetValuesFromRs(db::Recordset& rs, const QList<QWidget*>& controls, bool bBlank);
// Writes the page's controls into the current row (in memory only; the caller
// submits). Returns false when a control failed and was ignored.
bool SetValuesInRs(db::Recordset& rs, const QList<QWidget*>& controls);

}  // namespace pd
