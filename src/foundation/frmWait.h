#pragma once
// The wait window: one line of message, such as "Logging Out...", shown
// modeless while the program works. The window has no logic of its own; the
// start-up module's ShowWaitMsg fills, shows and removes it.

#include <QDialog>

class QLabel;

namespace pd {

class frmWait : public QDialog {
    Q_OBJECT
public:
    explicit frmWait(QWidget* parent = nullptr);
    QLabel* lblMsg = nullptr;   // the message, bold Courier New, across the whole width
};

}  // namespace pd
