#pragma once
// The main window's frame: the LEA and forms grids with their headings and
// selection buttons, the full menu tree in its design states, the status bar,
// and the window's load, logout, exit and unload. The grids' content and the
// menu logic of the navigator build on the hooks RefreshLEAs, RefreshTitle,
// ToggleMenu and OnFormOpen.

#include "foundation/clsGlobalParam.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableView;

namespace pd {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The window's own copy of the session context, made when the window loads;
    // its logon group and scope decide which LEA marks the unload clears.
    clsGlobalParam GParam;

    // Controls.
    QLabel* lblLeaList = nullptr;
    QLabel* lblTopCaption = nullptr;
    QTableView* dgLEA = nullptr;
    QLabel* lblEntryScreens = nullptr;
    QTableView* dgForms = nullptr;
    QLabel* lblBottomCaption = nullptr;
    QStatusBar* StBarMain = nullptr;
    // Selection buttons 0 to 3: 0 "Select All" and 1 "Deselect All" of the forms
    // grid, 2 "Select All" and 3 "Deselect All" of the LEA grid.
    QPushButton* cmdSelection(int index) const;
    // Status bar panels 1 to 5: title and version, user, fiscal year and period,
    // mode, today's date.
    QLabel* statusPanel(int index) const;

    // Every item of the menu tree by name (submenus by their opening item,
    // separators included); null for an unknown name.
    QAction* menuItem(const QString& name) const;
    QMenu* subMenu(const QString& name) const;
    // The names of the menu tree in order, depth first.
    QStringList menuItemNames() const;

    // True between the window's load and its unload.
    bool isLoaded() const { return m_loaded; }

    // Load runs when the window is shown and is not loaded; unload when it
    // closes, whatever closed it.
    void Form_Load();
    void Form_Unload();

    // Menu handlers of the frame.
    void mnuNew_Exit_Click();
    void mnuNew_Logout_Click();
    void mnuNew_PrinterSetup_Click();
    void mnuHelp_Help_Click();
    void mnuHelp_About_Click();
    virtual void mnuTools_UserInfo_Click();
    virtual void mnuTools_ContactInfo_Click();

    // Navigator operations that the load calls.
    virtual void RefreshLEAs();
    virtual void RefreshTitle();
    virtual void ToggleMenu();
    // The window-open bookkeeping, run on the window's own context copy.
    virtual void OnFormOpen(clsGlobalParam& context);

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Ends the program's event loop with the exit code.
    virtual void endProgram(int exitCode);

private:
    void buildControls();
    void buildStatusBar();
    void buildMenus();
    void resetControls();
    void connectFrameItems();
    void clearSelections();
    void closeOtherWindows();

    bool m_loaded = false;
    std::array<QPushButton*, 4> m_cmdSelection{};
    std::array<QLabel*, 5> m_panels{};
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    QStringList m_itemOrder;
};

// The program's one main window, created on first use.
frmMain& mainWindow();
bool hasMainWindow();

// "Pellucine--Velmora Vivoveduvo  -  Version  2.05".
QString mainStatusTitleText();

}  // namespace pd
