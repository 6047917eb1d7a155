/*
 * Answers save-path requests from a first-in, first-out queue of prepared paths, and turns to Qt's
 * dialog only when that queue is empty.
 */
#include "platform/ui/SaveFileChoice.h"

#include "platform/ui/MsgBox.h"

#include <QFileDialog>
#include <deque>

namespace pd::ui {

namespace {
std::deque<QString>& queue() {
    static std::deque<QString> q;
    return q;
}
std::vector<QString>& askedList() {
    static std::vector<QString> a;
    return a;
}
}  // namespace

QString chooseSaveFile(const QString& caption, const QString& filter, const QString& defaultPath, QWidget* parent) {
    // Recorded before any return, so cancelled requests count too; the entry is the suggested
    // path, not the answer.
    askedList().push_back(defaultPath);
    if (!queue().empty()) {
        // Copied first, since pop_front() destroys the element front() refers to.
        QString answer = queue().front();
        queue().pop_front();
        return answer;
    }
    if (MsgBoxScript::headless()) return QString();
    return QFileDialog::getSaveFileName(parent, caption, defaultPath, filter);
}

void SaveFileChoiceScript::push(const QString& path) { queue().push_back(path); }
const std::vector<QString>& SaveFileChoiceScript::asked() { return askedList(); }
void SaveFileChoiceScript::clear() {
    queue().clear();
    askedList().clear();
}

}  // namespace pd::ui
