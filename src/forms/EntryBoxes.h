#pragma once
// The entry boxes of the forms as the checks of stored and imported values
// see them (FormValueRules): the digits a box takes before the point
// (EntryBoxDecl::maxDigits), the decimals after it, whether
// it takes a minus sign (EntryBoxDecl::allowNegative), and whether the user
// types in it (a box declared closed that no rule opens only shows what the
// calculation computes). Every form window's pages are known here, the tables
// of its child rows included; the class size penalty window declares its own
// boxes (ClassSizeBoxes.h), and the AB 602 worksheet, which builds its boxes
// itself, gives one answer for all of them and no digits of its own. A box's
// answers are those of the widget built from the same declaration: a page's
// check box or list (declaredAnswers), a window's kind chooser, the infant
// funding window's transfer type, the new-row dialog's record types.

#include "entry_screen_services/FormValueRules.h"

#include <QString>

#include <optional>

namespace pd {

// The box of a form's column; nothing for a table that is no form's, or a
// column that is no box of its form's pages. A column shown in more than one
// box takes what the widest of them takes.
std::optional<EntryBox> formEntryBox(const QString& table, const QString& column);
// Whether that box takes a minus sign.
std::optional<bool> formEntryTakesMinusSign(const QString& table, const QString& column);

}  // namespace pd
