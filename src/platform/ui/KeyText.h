#pragma once
// What a key press types into a box, for boxes that take some characters only.

#include <QKeyEvent>

namespace pd::ui {

// Whether the key press types a character, and which: a printable character
// typed without Ctrl, Alt or Meta. Editing keys (arrows, Home, End, Delete,
// Backspace, Tab), Escape and shortcuts (Ctrl+A, Ctrl+C, ...) type none, so a
// box that filters what is typed lets them through.
inline bool typedCharacter(const QKeyEvent& e, QChar* c = nullptr) {
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = e.text();
    if (text.size() != 1 || !text.at(0).isPrint()) return false;
    if (c) *c = text.at(0);
    return true;
}

}  // namespace pd::ui
