#pragma once
// What the batch windows show when another program holds the database.

#include "platform/ui/MsgBox.h"

#include <cstddef>

namespace pd::test {

// Whether the boxes shown since MsgBoxScript was last cleared are exactly
// times questions about a busy database, with Retry and Cancel.
inline bool onlyBusyQuestionsShown(std::size_t times) {
    const auto& shown = ui::MsgBoxScript::shown();
    if (shown.size() != times) return false;
    for (const ui::ShownBox& box : shown)
        if (box.text != QStringLiteral("The database is in use by another program. Try again?") ||
            (box.style & 0xF) != ui::mb::RetryCancel)
            return false;
    return true;
}

}  // namespace pd::test
