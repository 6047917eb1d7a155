#pragma once
// Registers the form windows of the form families with the navigator, so that
// the forms grid opens them, and gives the form windows what they need of the
// start-up module and the main window. The program calls it once at start.

namespace pd {

void registerFormWindows();

}  // namespace pd
