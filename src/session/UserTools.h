#pragma once
// The Tools menu's User Information and Contact Information commands of the
// main window. The main window calls them with its own context copy and the
// values of its LEA grid's current row.

#include "foundation/clsGlobalParam.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <functional>

class QWidget;

namespace pd {

// The LEA grid's current row as the commands read it.
struct LeaGridRow {
    bool hasCurrentRow = false;   // false when the grid's row index is negative
    Variant county_id;
    Variant district_id;
    Variant school_id;            // as the grid shows it
    Variant county_name;
};

// How the commands show the user window modal; tests replace it. Default:
// showModalAndWait (the window is deleted when it closes).
std::function<void(QWidget*)>& userWindowModalShow();

// Tools > User Information: refused with keepLogonCountyText() while the
// highlighted LEA lies in another county than the window copy's; otherwise the
// user window opens modal in mode "Edit".
void mnuTools_UserInfo_Click(const clsGlobalParam& mainWindowCopy);

// Tools > Contact Information: nothing without a current row; the county test
// of User Information; then the contact imported with the row's LEA for the
// session's year and period, shown read-only in the user window, or
// contactInfoNotAvailableText() when there is none.
void mnuTools_ContactInfo_Click(const LeaGridRow& row, const clsGlobalParam& mainWindowCopy);

QString keepLogonCountyText();
QString contactInfoNotAvailableText();

}  // namespace pd
