#pragma once
// Which entry boxes of a form take a minus sign, as the form's pages declare
// them (EntryBoxDecl::allowNegative), for the checks of imported values. Every
// form window's pages are known here, the tables of its child rows included;
// the two windows that build their boxes themselves (class size penalty, AB
// 602) give one answer for all their boxes.

#include <QString>

#include <optional>

namespace pd {

// true or false for a box of a form; nothing for a table that is no form's,
// or a column that is no box of its form's pages.
std::optional<bool> formEntryTakesMinusSign(const QString& table, const QString& column);

}  // namespace pd
