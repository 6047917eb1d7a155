#include "platform/ui/MaskedDateBox.h"

#include <QKeyEvent>
#include <QTimer>

namespace pd::ui {

MaskedDateBox::MaskedDateBox(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QString::fromLatin1(kMask));
    setMaxLength(10);
}

void MaskedDateBox::setShownText(const QString& text) {
    if (text.isEmpty() || text == QLatin1String(kEmpty)) {
        clear();
        return;
    }
    setText(text);
}

int MaskedDateBox::slashTarget(int position) {
    if (position < 3) return 3;
    if (position < 6) return 6;
    return position;
}

void MaskedDateBox::keyPressEvent(QKeyEvent* e) {
    if (e->text() == QLatin1String("/")) {
        setCursorPosition(slashTarget(cursorPosition()));
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void MaskedDateBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The whole text, prompt characters included, is selected once the focus
    // has settled (a click would otherwise place the caret over it).
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

}  // namespace pd::ui
