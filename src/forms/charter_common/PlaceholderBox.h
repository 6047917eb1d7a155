#pragma once
// A grey cell of a charter page that stands for no column: a disabled numeric
// box showing 0 in the page's format, under a name that does not begin with
// "txt", so the window's by-name copy never fills or saves it and no rule of
// the page opens it. It takes no focus.

#include "entry_screen_services/EntryPage.h"

#include <QString>

namespace pd {

// Makes the box and places it in the page's grid cell (row, column).
QWidget* addPlaceholderBox(EntryPage& page, const QString& name, const QString& tag, const QString& format,
                           const QString& toolTip, int row, int column);

}  // namespace pd
