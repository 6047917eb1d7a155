/*
 * A line edit whose mask supplies the slashes, with conversions between the text on screen and the
 * text a row stores. Both conversions hand back what they can't read as a full date instead of
 * rejecting it, so a partial entry survives.
 */
#include "platform/ui/MaskedDateBox.h"

#include <QKeyEvent>
#include <QStringList>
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

QString MaskedDateBox::storedForm(const QString& shown) {
    QString text = shown;
    text.remove(u'_');
    text.remove(u' ');
    bool anyDigit = false;
    for (QChar c : text) anyDigit = anyDigit || c.isDigit();
    // Slashes alone are left of an untouched box, and they count as no date.
    if (!anyDigit) return QString();
    QStringList parts = text.split(u'/');
    if (parts.size() != 3) return text;
    // An unfinished date keeps its gaps: "1_/__/2003" is stored as "1//2003".
    for (const QString& p : parts) {
        if (p.isEmpty()) return text;
        for (QChar c : p)
            if (!c.isDigit()) return text;
    }
    // The year is left as typed; only month and day pass through a number, so "05" becomes "5".
    for (int i = 0; i < 2; ++i) parts[i] = QString::number(parts[i].toInt());
    return parts.join(u'/');
}

QString MaskedDateBox::shownForm(const QString& stored) {
    const QStringList parts = stored.trimmed().split(u'/');
    if (parts.size() != 3) return stored;
    int n[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        n[i] = parts[i].toInt(&ok);
        if (!ok || parts[i].isEmpty() || (i < 2 && parts[i].size() > 2)) return stored;
    }
    // A short year is not padded or completed: "1/15/03" comes back unchanged.
    if (parts[2].size() != 4) return stored;
    return QStringLiteral("%1/%2/%3")
        .arg(n[0], 2, 10, QLatin1Char('0'))
        .arg(n[1], 2, 10, QLatin1Char('0'))
        .arg(parts[2]);
}

int MaskedDateBox::slashTarget(int position) {
    if (position < 3) return 3;
    if (position < 6) return 6;
    return position;
}

void MaskedDateBox::keyPressEvent(QKeyEvent* e) {
    // Caught before the line edit sees it; only the caret moves, and skipped places keep their
    // "_".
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
        // The focus may have moved on before the timer fires.
        if (hasFocus()) selectAll();
    });
}

}  // namespace pd::ui
