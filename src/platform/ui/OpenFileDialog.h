#pragma once
// The open-file dialog of the windows that pick a file to work on. Tests and
// batch runs put a chooser in its place; with no chooser and no display the
// dialog counts as cancelled.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pd::ui {

struct OpenFileRequest {
    QString title;
    QString startFolder;
    QString nameFilter;     // e.g. "V* (V*)"
};

// The chosen path; nothing when the user cancelled.
std::optional<QString> chooseOpenFile(QWidget* parent, const OpenFileRequest& request);

using OpenFileChooser = std::function<std::optional<QString>(const OpenFileRequest& request)>;
// Replaces the dialog; an empty function restores it. Returns the one replaced.
OpenFileChooser setOpenFileChooser(OpenFileChooser chooser);

}  // namespace pd::ui
