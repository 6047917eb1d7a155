#pragma once
// Where the logon window and the user window come from. Start-up, the main
// window's logout and the user window's closing open a fresh logon window
// through ShowLogonWindow; the windows themselves register their factories here
// (typically from a static initializer of the file that defines them).

#include <QString>
#include <functional>

class QWidget;

namespace pd {

struct LogonHooks {
    // A new logon window (frmLogon), not yet shown. Null or unset: none available.
    std::function<QWidget*()> makeLogonWindow;
    // A new user window (frmNewUser), not yet shown; its mode is UserWindowMode.
    std::function<QWidget*()> makeUserWindow;
};

// The one registry of the process.
LogonHooks& logonHooks();

// The text shown when no logon window can be made.
QString logonUnavailableText();

// Creates a fresh logon window and shows it. Modal: returns once the window has
// closed (or been hidden). Modeless: returns at once. The window is deleted when
// it closes. When no factory is registered (or it gives no window) the user is
// told so and false is returned; the caller then ends.
bool ShowLogonWindow(bool modal = false);

// Shows a window modal to the whole program and returns once it has closed (it
// is deleted when it closes) or been hidden.
void showModalAndWait(QWidget* window);

}  // namespace pd
