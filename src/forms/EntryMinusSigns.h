#pragma once
// Which entry boxes of a form take a minus sign, as the form's pages declare
// them (EntryBoxDecl::allowNegative), for the checks of imported values.

#include <QString>

#include <optional>

namespace pd {

// true or false for a box of a form whose pages are known here; nothing for
// another form or a column that is no box of its pages.
std::optional<bool> formEntryTakesMinusSign(const QString& table, const QString& column);

}  // namespace pd
