#include "forms/charter_common/OptionButton.h"

#include <QSignalBlocker>

namespace pd {

OptionButton::OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
}

void OptionButton::nextCheckState() {
    if (!isChecked()) setChecked(true);
}

void pairOptions(OptionButton* a, OptionButton* b) {
    auto clearOther = [](OptionButton* other) {
        return [other](bool on) {
            if (!on || !other->isChecked()) return;
            const QSignalBlocker block(other);
            other->setChecked(false);
        };
    };
    // Connected first, so the partner is cleared before any other handler of
    // the choice runs.
    QObject::connect(a, &QAbstractButton::toggled, b, clearOther(b));
    QObject::connect(b, &QAbstractButton::toggled, a, clearOther(a));
}

}  // namespace pd
