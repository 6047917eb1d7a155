/*
 * Answers requests for a file to open or save through one routine. A queued scripted answer is
 * taken first; with none, a real dialog runs, unless the message box script reports headless and
 * the path stays empty. The path then passes the same suffix and existence checks wherever it came
 * from, and the request is recorded with its final answer. Queue and record live in one
 * process-wide state.
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <deque>

namespace pd::ui {

namespace {

struct ScriptState {
    QMutex mutex;
    std::deque<QString> queue;
    std::vector<ShownFileDialog> shown;
};

ScriptState& state() {
    static ScriptState s;
    return s;
}

// False means nothing was queued; a queued empty text gives true, so a scripted cancel opens no
// dialog.
bool take(QString* out) {
    QMutexLocker lock(&state().mutex);
    if (state().queue.empty()) return false;
    *out = state().queue.front();
    state().queue.pop_front();
    return true;
}

void record(const ShownFileDialog& d) {
    QMutexLocker lock(&state().mutex);
    state().shown.push_back(d);
}

// "pdf" from "PDF files (*.pdf);;All files (*)"; empty when the first pattern
// names no extension.
QString firstExtension(const QString& filter) {
    // Needs a letter or digit after the dot: "All files (*.*)" gives nothing, "Images (*.png
    // *.jpg)" gives "png".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter.section(QStringLiteral(";;"), 0, 0));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString ask(FileDialogMode mode, const QString& caption, const QString& filter, const QString& defaultPath,
            QWidget* parent) {
    ShownFileDialog d{mode, caption, filter, defaultPath, QString(), opensOverEnabledWindow(parent)};
    QString path;
    if (!take(&path) && !MsgBoxScript::headless()) {
        QFileDialog dialog(parent ? parent : askingWindow(), caption, defaultPath, filter);
        dialog.setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(mode == FileDialogMode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(firstExtension(filter));
        NormalCursorGuard arrow;
        if (execWaiting(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    if (!path.isEmpty()) {
        // Scripted answers never met the dialog's default suffix, so it is added here: with "PDF
        // files (*.pdf)", "out" becomes "out.pdf" and "out.txt" stays.
        if (mode == FileDialogMode::Save && QFileInfo(path).suffix().isEmpty() && !firstExtension(filter).isEmpty())
            path += QLatin1Char('.') + firstExtension(filter);
        // A folder or a missing file ends as a cancel, in the record too.
        if (mode == FileDialogMode::Open && !QFileInfo(path).isFile()) path.clear();
    }
    d.answer = path;
    record(d);
    return path;
}

}  // namespace

QString getOpenFileName(const QString& caption, const QString& filter, const QString& defaultPath, QWidget* parent) {
    return ask(FileDialogMode::Open, caption, filter, defaultPath, parent);
}

QString getSaveFileName(const QString& caption, const QString& filter, const QString& defaultPath, QWidget* parent) {
    return ask(FileDialogMode::Save, caption, filter, defaultPath, parent);
}

void FileDialogScript::push(const QString& path) {
    QMutexLocker lock(&state().mutex);
    state().queue.push_back(path);
}

// Refers to the live record: later dialogs add to it and clear() empties it.
const std::vector<ShownFileDialog>& FileDialogScript::shown() { return state().shown; }

void FileDialogScript::clear() {
    QMutexLocker lock(&state().mutex);
    state().queue.clear();
    state().shown.clear();
}

}  // namespace pd::ui
