#pragma once
// Small pieces the entry-screen dialogs share: twips to pixels, blank trimming,
// the command buttons of the dialogs, and the modal run that a headless test
// answers through a hook.

#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QPushButton>
#include <QString>
#include <functional>

namespace pd::dlg {

// Twips to pixels (15 twips a pixel).
inline int px(int twips) { return twips / 15; }

// Leading and trailing blanks removed (blanks only, as notes are compared and
// stored).
inline QString trimBlanks(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

// A command button of the dialogs' common size (1215 x 312 twips) at left, top
// (twips).
inline QPushButton* commandButton(QWidget* parent, const QString& caption, const QString& name, int left,
                                  int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(px(left), px(top), px(1215), px(312) + 4);
    return b;
}

// Runs the dialog modally as a counted loop that waits on it (a shutdown lets
// it go), with the normal pointer while it waits for the user. Headless, it
// is only shown and the hook, when set, plays the user.
template <class Dialog>
void runModal(Dialog& w, const std::function<void(Dialog&)>& hook) {
    if (ui::MsgBoxScript::headless()) {
        w.show();
        if (hook) hook(w);
        return;
    }
    ui::NormalCursorGuard arrow;
    ui::execWaiting(w);
}

}  // namespace pd::dlg
