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

// Whether the key press changes a box's text: a typed character, Backspace or
// Delete, or a paste or cut. Tab and Shift+Tab, arrows, Home, End, Escape and
// other shortcuts (Ctrl+C, Ctrl+A) change nothing.
inline bool editsText(const QKeyEvent& e) {
    if (typedCharacter(e)) return true;
    if (e.modifiers() == Qt::NoModifier && (e.key() == Qt::Key_Backspace || e.key() == Qt::Key_Delete)) return true;
    return e.matches(QKeySequence::Paste) || e.matches(QKeySequence::Cut);
}

}  // namespace pd::ui
