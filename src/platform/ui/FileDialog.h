#pragma once
// File dialogs: the name of a file to open or to save, with a filter and a
// default. Every file dialog of the program goes through here, so tests (and
// batch runs) answer them without a person, as message boxes are answered:
// answers queued with FileDialogScript are taken in order; with no script and
// no display the dialog counts as cancelled.

#include <QString>
#include <vector>

class QWidget;

namespace pd::ui {

enum class FileDialogMode { Open, Save };

struct ShownFileDialog {
    FileDialogMode mode = FileDialogMode::Open;
    QString caption;
    QString filter;        // "PDF files (*.pdf);;All files (*)"
    QString defaultPath;   // the folder or file the dialog starts at
    QString answer;        // the chosen path; empty when cancelled
    bool overEnabledWindow = true;   // its parent window was enabled (or it had none)
};

// The chosen file, or the empty text when the user cancelled. An open dialog
// accepts only a file that exists. A save dialog adds the filter's first
// extension to a name given without one, and asks before it replaces a file.
QString getOpenFileName(const QString& caption, const QString& filter, const QString& defaultPath = QString(),
                        QWidget* parent = nullptr);
QString getSaveFileName(const QString& caption, const QString& filter, const QString& defaultPath = QString(),
                        QWidget* parent = nullptr);

class FileDialogScript {
public:
    // Queue the answers of the next dialogs, in order (an empty text cancels).
    static void push(const QString& path);
    // Every dialog asked for since the last clear, with its answer.
    static const std::vector<ShownFileDialog>& shown();
    static void clear();   // empties the queue and the record
};

}  // namespace pd::ui
