#pragma once
// The logon window: the user picks their contact record, and the logon fills
// the session context and opens the main window. From here a new contact can
// be added (New User), reference tables updated (Get Latest) or the program
// left (Exit). Every showing is a fresh window that reads its contact list anew.

#include "platform/db/Recordset.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace pd {

// What the logon window opens or ends; tests replace these.
struct LogonWindowHooks {
    // Shows the main window after a logon. Default: the program's main window.
    std::function<void()> showMainWindow;
    // A new reference update window (frmUpdateCDS), shown modal by Get Latest.
    // Unset or null: the user is told the update is not available.
    std::function<QWidget*()> makeReferenceUpdateWindow;
    // Ends the program after Exit. Default: leaves the event loop with the code.
    std::function<void(int)> endProgram;
};
LogonWindowHooks& logonWindowHooks();

// Registers the logon and user windows' factories with the start-up seam
// (LogonHooks). Runs once by itself when the session library loads; calling it
// again does no harm.
void registerLogonWindows();

QString referenceUpdateUnavailableText();

class frmLogon : public QWidget {
    Q_OBJECT
public:
    // Builds the window and loads it (reads the contact list).
    explicit frmLogon(QWidget* parent = nullptr);
    ~frmLogon() override;

    // Controls.
    QFrame* Picture3 = nullptr;
    QLabel* Label7 = nullptr;         // the program title, 24 points
    QLabel* lblFiscalYear = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label2 = nullptr;         // "Please Select User:"
    QComboBox* dcmUser = nullptr;     // the contacts; item data: COUNTY_ID
    QPushButton* cmdLogon = nullptr;
    QPushButton* cmdNewUser = nullptr;
    QPushButton* cmdGetLatest = nullptr;
    QPushButton* cmdExit = nullptr;

    // The district's name in the LEA directory of the session's report year and
    // county, or "" for an id of 0 or less. A district with no row is reported
    // as an error; after Ignore the result is "".
    QString getDistrictName(int districtId);

    void cmdLogon_Click();
    void cmdNewUser_Click();
    void cmdGetLatest_Click();
    void cmdExit_Click();

    // The window's contact list (null when it could not be read).
    db::Recordset* contactList() const { return m_rsUser.get(); }
    // Chooses the contact of that name in the pick box (letter case ignored);
    // false when it is not listed.
    bool chooseContact(const QString& name);

    // The item data role that holds a pick box item's row bookmark.
    static constexpr int BookmarkRole = Qt::UserRole + 1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void Form_Load();

    std::unique_ptr<db::Recordset> m_rsUser;
};

}  // namespace pd
