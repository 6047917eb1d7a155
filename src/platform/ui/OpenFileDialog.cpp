/*
 * Asks for one existing file, through the installed chooser when there is one and Qt's modal
 * dialog otherwise.
 */
#include "platform/ui/OpenFileDialog.h"

#include "platform/ui/MsgBox.h"

#include <QFileDialog>

namespace pd::ui {

namespace {

OpenFileChooser& chooserSlot() {
    static OpenFileChooser chooser;
    return chooser;
}

}  // namespace

OpenFileChooser setOpenFileChooser(OpenFileChooser chooser) {
    // The move leaves the slot's content unspecified, so the assignment below is needed even when
    // the new chooser is empty.
    OpenFileChooser previous = std::move(chooserSlot());
    chooserSlot() = std::move(chooser);
    return previous;
}

std::optional<QString> chooseOpenFile(QWidget* parent, const OpenFileRequest& request) {
    if (chooserSlot()) return chooserSlot()(request);
    if (MsgBoxScript::headless()) return std::nullopt;
    QFileDialog dialog(parent, request.title, request.startFolder);
    dialog.setNameFilter(request.nameFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, true);
    // The emptiness test keeps first() off an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace pd::ui
