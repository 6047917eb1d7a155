#pragma once
// The save dialog of the exports. Tests and batch runs answer it without a
// person: answers queued with SaveFileChoiceScript are taken in order; with no
// script and no display the dialog counts as cancelled.

#include <QString>
#include <vector>

class QWidget;

namespace pd::ui {

// The chosen path, or the empty text when the user cancelled. The filter is in
// Qt's form ("Text (*.txt)"); defaultPath the folder or file to start at.
QString chooseSaveFile(const QString& caption, const QString& filter, const QString& defaultPath,
                       QWidget* parent = nullptr);

class SaveFileChoiceScript {
public:
    static void push(const QString& path);   // an empty text cancels
    static const std::vector<QString>& asked();   // the default paths of the dialogs asked for
    static void clear();
};

}  // namespace pd::ui
