/*
 * Sets value, colours, tag and state on the box before the page receives it, so the widget that
 * addPlaceholderBox returns needs no further setup.
 */
#include "forms/charter_common/PlaceholderBox.h"

#include "entry_screen_services/PageCopy.h"
#include "foundation/Utilities.h"
#include "platform/ui/NumericBox.h"

#include <QPalette>

namespace pd {

QWidget* addPlaceholderBox(EntryPage& page, const QString& name, const QString& tag, const QString& format,
                           const QString& toolTip, int row, int column) {
    auto* box = new ui::NumericBox(format);
    box->setObjectName(name);
    box->setMinimumWidth(110);
    box->setValue(0.0);
    // Grey, and its 0 still readable.
    QPalette pal = box->palette();
    // Qt paints a disabled widget from the Disabled colour group, so the active button-text colour
    // is copied into that group.
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::ButtonText));
    box->setPalette(pal);
    if (!toolTip.isEmpty()) box->setToolTip(toolTip);
    setControlTag(box, tag);
    DisableControl(box);
    box->setFocusPolicy(Qt::NoFocus);
    return page.addControl(box, row, column);
}

}  // namespace pd
