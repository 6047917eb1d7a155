#pragma once
// Which fields of a printout print money, judged from what a reader of the
// form sees: the layout declares the field money, the form's entry box of the
// column is typed in dollars, or the layout prints a "$" just left of the
// field on its line. Money prints its cents in twos.

#include "forms/EntryBoxes.h"
#include "platform/report/Report.h"

#include <QString>

namespace pd::test {

inline bool printsMoney(const QString& table, const report::Section& s, const report::Control& field) {
    if (field.held == vb::HeldDecimals::Cents) return true;
    if (const std::optional<EntryBox> box = formEntryBox(table, field.dataField); box && box->money) return true;
    for (const report::Control& c : s.controls)
        if (c.kind == report::Control::Kind::Label && c.caption.trimmed() == QLatin1String("$") &&
            c.rect.top() < field.rect.bottom() && field.rect.top() < c.rect.bottom() &&
            c.rect.right() <= field.rect.left() + 1 && field.rect.left() - c.rect.right() < 40)
            return true;
    return false;
}

}  // namespace pd::test
