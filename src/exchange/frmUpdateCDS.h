#pragma once
// The reference update window of the logon window's "Get Latest": the user
// picks a reference update file; its sections are checked whole, then merged
// into the directories by key, and the outcome shown as a status text.

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace pd {

class frmUpdateCDS : public QDialog {
    Q_OBJECT
public:
    explicit frmUpdateCDS(QWidget* parent = nullptr);

    QPushButton* cmdAction(int index) const { return m_buttons[index]; }
    QLineEdit* txtFile = nullptr;
    QTableWidget* dbgdFileData = nullptr;
    QString mstrDelimiter;

    void cmdAction_Click(int index);

private:
    QPushButton* m_buttons[3] = {};
};

}  // namespace pd
