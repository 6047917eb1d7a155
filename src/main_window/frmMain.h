#pragma once
// The main window's frame: the LEA and forms grids with their headings and
// selection buttons, the full menu tree in its design states, the status bar,
// and the window's load, logout, exit and unload. The grids' content and the
// menu logic of the navigator build on the hooks RefreshLEAs, RefreshTitle,
// ToggleMenu and OnFormOpen.

#include "exchange/ExportLists.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <QHash>
#include <functional>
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

enum class SessionEnd;   // session/ShutdownSignals.h

namespace report {
class Report;
}

struct LeaGridRow;
class ToolWindow;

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

    // Navigator operations that the load calls (defined with the LEA grid).
    virtual void RefreshLEAs();
    virtual void RefreshTitle();
    virtual void ToggleMenu();
    // The window-open bookkeeping, run on the window's own context copy.
    virtual void OnFormOpen(clsGlobalParam& context);

    void setVisible(bool visible) override;

    // ---- Shared state of the navigator -------------------------------------
    // The two grid row sets, made anew by every refresh.
    std::unique_ptr<db::Recordset> rsDist;
    std::unique_ptr<db::Recordset> rsForm;
    // Display row and column under the last mouse press in each grid (-1: none).
    std::int16_t dgLEARowValue = -1;
    std::int16_t dgLEAColValue = -1;
    std::int16_t dgFormsRowValue = -1;
    std::int16_t dgFormsColValue = -1;
    // Set while every row of rsDist is walked to mark or unmark it.
    std::int16_t mblnLEABathMode = 0;
    // 1-based positions to return to after a command (below 0: no current row).
    std::int16_t mintSavedLEAPosition = -1;
    std::int16_t mintSavedFormPosition = -1;
    // Results of the last collection of marked LEAs and programs.
    std::int16_t mintLEACount = 0;
    std::int16_t mintProgramCount = 0;
    std::int16_t mintBlankWithoutLEA = 0;
    // Forecasting year: 0 FY 2002-2003 .. 3 FY 2005-2006; -1 after it was switched off.
    std::int16_t mintForecastYear = -1;

    // ---- LEA grid, LEA-kind menus, marks and selections (frmMain.cpp, frmMain_lea.cpp)
    // The identity and scope of the logged-on contact, taken when the window
    // loads. Every LEA list, scope statement and scope update is built from it,
    // never from the working context (which follows the LEA with the focus) nor
    // from GParam (which a report run may replace).
    struct LogonScope {
        std::int32_t LogonUserGroup = 0;
        std::int32_t CountyID = 0;
        std::int32_t DistrictID = 0;
        std::int32_t SchoolId = 0;
        QString AURegion;
        std::int16_t bSelpaAu = 0;
        std::int32_t AuCountyId = 0;
    };
    const LogonScope& logonScope() const { return m_logonScope; }

    // A two-dimensional array of texts, column first, row second, both from 0;
    // or the one-element empty result ("" at index 0).
    class TextArray {
    public:
        TextArray() = default;                       // the empty result
        explicit TextArray(int columns) : m_columns(columns) {}
        bool isEmptyResult() const { return m_columns == 0; }
        int columns() const { return m_columns == 0 ? 1 : m_columns; }
        int rows() const { return m_columns == 0 ? 1 : static_cast<int>(m_rows.size()); }
        // "" for an element outside the array.
        QString at(int column, int row) const;
        QString operator()(int column, int row) const { return at(column, row); }
        void addRow(const QStringList& values);
    private:
        int m_columns = 0;
        std::vector<QStringList> m_rows;
    };

    // The model that shows rsDist in dgLEA.
    class RecordsetModel* dgLEAModel = nullptr;
    // True only while the certified export runs its own grid refresh: the
    // refresh then leaves the wait window open.
    bool KeepWaitWindow = false;

    // RefreshLEAs, RefreshTitle and ToggleMenu (declared with the load above)
    // belong to this section too.
    void refresh_LEA();
    void SelpaRefreshGrid();
    // The SQL of the LEA list for the LEA kind (UserGroup) and the logon scope,
    // with its parameters.
    QString leaListSql(db::Params& params) const;
    // The LEA list's condition on OVM_LEAS (alias d) for the logon's group and
    // an LEA kind: " AND ..." terms, their values in filterParams.
    QString leaListFilter(std::int32_t kind, db::Params& filterParams) const;
    void rsDist_MoveComplete();
    bool SyncRS2SavedValues();
    void RefreshTopandBottomGrid(bool bNoShowMessage = false);
    void EnableDisableMenu();
    void MenuUnCheck();
    void EnableMouse(bool enable);
    void ShowPleaseWait();
    void mnuLEA_COE_Attendance_Click();
    void mnuLEA_COE_Revenue_Click();
    void mnuLEA_SD_Attendance_Click();
    void mnuLEA_SD_Revenue_Click();
    void mnuLEA_Charter_Attendance_Click();
    void mnuTAX_SD_Click();
    void mnuSelpa_Click();
    // Mouse handling of the LEA grid: the press records the display row and
    // column under the pointer (the record selector is column -1); the click
    // marks or chooses.
    void dgLEA_MouseDown(int row, int column);
    void dgLEA_Click();
    void cmdSelection_Click(int Index);
    bool CheckSelection(bool checkLEAs, bool checkPrograms);
    bool bInArray(const QStringList& values, const QString& value) const;
    TextArray GetSelected();
    TextArray GetSelectedALL();
    TextArray GetSelectedProgram();
    TextArray GetSelectedProgramALL();
private:
    LogonScope m_logonScope;
    // Whether the last press in dgLEA was on a record selector.
    bool m_leaPressOnSelector = false;
    // The row change lets pending events run; a click of the grid that arrives
    // among them waits until the row change is done, so that it acts on the
    // refreshed forms grid.
    int m_leaMoveDepth = 0;
    bool m_leaClickPending = false;
    void dgLEA_ClickRequested();
    void rsDist_MoveSteps();
    void connectLeaItems();
    void resetMenuStates();
    bool leaCorrectionsMode() const;
    void applyLeaLayout();
    QString leaKindCategory() const;
    void leaKindClick(const QString& procedure, std::int32_t group, const QString& item);
public:
    // ---- end LEA grid section

    // ---- Forms grid, applicability and opening an entry screen (frmMain_forms.cpp)
    // Lists the forms of the LEA with the focus: of one category (all categories
    // when it is empty) for the LEA kind shown, or, when FormNo names form
    // numbers ("29" or "29,30"), those forms alone. Creates the missing status
    // rows of the listed forms first and puts the grid on the form opened last.
    // A FormNo that is not a list of whole numbers is refused (error 5).
    void refreshForms(const QString& FormNo = QString(), const QString& category = QString());
    // Binds rsForm to dgForms and lays the columns out.
    void refresh_dgForms();
    // Creates the missing status rows of the forms the current listing shows.
    void Initialize_Forms_status();
    // Refreshes the forms grid for the category of the ticked LEA menu item.
    void Refresh_Forms_By_Category();
    // The forms grid's mouse: the press stores the row and column under the
    // pointer (column -1 on the record selector), the click acts on them.
    void dgForms_MouseDown(int x, int y);
    void dgForms_MouseMove();
    void dgForms_Click();
    // Opening tests of the charter and district forms for the LEA with the focus.
    bool IsCharterFormApplicable(const QString& FormName);
    // Why an open LEA of the directory may not hold a program's form, in a
    // log's words, for the pairs of an export, a letter run or a print run
    // of the year (the catalog read once for each form); empty when it may,
    // or when the directory or the catalog lacks it. It may not where the
    // form is kept per school, its rows are held to the LEAs that have it
    // (formholders, whose opening tests are the charter tests) and it is
    // none of them.
    static exchange::PairNotHeld notHeldRule(db::Connection& conn, std::int32_t year);
    bool IsDistrictAttendanceFormApplicable(const QString& FormName);
    // Connects the forms grid's signals and the menu items this section handles;
    // called once by the constructor.
    void connectFormsItems();
    // The model that shows rsForm in dgForms.
    class RecordsetModel* formsModel() const { return m_formsModel; }
    // A stored certificate number (signed 32-bit, or its decimal text) as the
    // grid shows it: 8 upper-case hexadecimal digits, a negative number as its
    // two's complement; Null or Empty stays Null.
    static Variant certificateNumberText(const Variant& number);

private:
    struct FormsListing {
        QString formNos;    // validated list of form numbers, empty for a category listing
        QString category;   // empty: every category
    };
    FormsListing m_formsListing;
    class RecordsetModel* m_formsModel = nullptr;
    // The grids' mouse filters: they call into the window, so they go first
    // when the window does, before any member they read.
    QList<QObject*> m_gridMouseFilters;
    bool m_refreshingForms = false;
    bool m_formsRefreshPending = false;
    FormsListing m_pendingListing;
    void refreshFormsOnce(const FormsListing& listing);
    // The programs ticked in the catalog among those the current listing
    // offers to the LEAs of the list (whatever the list of the LEA with the
    // focus leaves out), in the grid's order, with the focus LEA's
    // correction flag; null without a listing.
    std::unique_ptr<db::Recordset> openTickedPrograms();
    void toggleFormSelection();
    void openCorrectionWindow();
    void openEntryScreen();

public:
    // ---- end forms grid section

    // ---- Periods, corrections, modes and tool windows (frmMain_periods.cpp)
    // Switches to the forecasting year in mintForecastYear (or back to
    // certification when that year is the checked one).
    void ToggleForecastingMode();
    // bSwitchBack true leaves forecasting mode whatever mintForecastYear holds.
    void ToggleForecastingMode(bool& bSwitchBack);
    // Check mark of the current period and PeriodText, run by the load.
    void initPeriodMenus();
    // Connects the Period and Tools menu items this section handles; called once
    // by the constructor. Connecting the same items again replaces the earlier
    // connections, so it may also run after the menus are rebuilt.
    void connectPeriodItems();
    // Period menu: P-1, P-2, Annual, Corrected P-2, Corrected Annual.
    void mnuPeriod_P1_Click();
    void mnuPeriod_P2_Click();
    void mnuPeriod_Annual_Click();
    void mnu_PY_P2_Click();
    void mnu_PY_Annual_Click();
    // Forecasting years 2002-2003 to 2005-2006 and the reconciliation switch.
    void mnuFY0_Click();
    void mnuFY1_Click();
    void mnuFY2_Click();
    void mnuFY3_Click();
    void mnuReconciliation_Click();
    // Tool windows.
    void AB602_Click();
    void mnuBatchProcess_Click();
    void mnu_NPSLCIEstimate_Click();
    void mnuSchoolFundingModel_Click();
    void mnuParam_Click();
    void mnuPreload_Click();
    void mnuSelpaParams_Click();
    void mnuUploadCertifiedData_Click();
    // The server component check that a period switch runs before it changes
    // anything; false keeps the current period. By default the start-up check
    // of the session module for the year. A null check restores the default.
    using PeriodComponentCheck = bool (*)(std::int32_t year, std::int32_t period);
    static void setPeriodComponentCheck(PeriodComponentCheck check);

private:
    void switchPeriod(const QString& itemName, std::int32_t period, const QString& setting,
                      bool refreshCategoryWithTaxes);
    void switchBackToCertification();
    void openParameterWindow(const QString& windowName, bool preload);
    void logoutAfterModeSwitch();

public:
    // ---- end periods section

    // ---- Certification, export and exchange commands (frmMain_export.cpp)
    // The ticked rows of the LEA grid as the export's LEA list (no fallback).
    TextArray GetExportSelected();
    void mnu_Export_Selected_Click();
    void mnu_ALL_Export_Click();
    void mnuNew_ExportASCII_Click();
    void mnuNew_Certification_Click();
    void mnu_Coe_Certification_Click();
    void mnunew_BlankCert_Click();
    void mnuNew_ImportASCII_Click();
    void mnuNew_ImportCertified_Click();
    // Connects the items above; called once by the constructor.
    void connectExportItems();
    // Receives each certification letter; by default it goes to the program's
    // printer. An empty function restores the default.
    static void setLetterOutput(std::function<void(report::Report&)> output);
private:
    void ExportCertified(bool bSelected, bool bCorrections);
    bool askCertificationQuestions();
    // True, having said so, when the working database cannot be written.
    bool refusedForReadOnlyDatabase();
    void afterExport(bool ran, int row);
    int rememberLeaRow() const;
    void restoreLeaRow(int row);
    // Shows an import window modally; when it closes, both grids are read
    // again and the window is back as it was: the LEA row chosen, the forms
    // grid and its Select All / Deselect All usable if they were.
    void showImportWindow(std::unique_ptr<ToolWindow> w);
public:
    // ---- end export section

    // ---- Report commands of File > Print (frmMain_reports.cpp)
    void mnuNew_Reports_Click();
    void mnuNew_BlankReports_Click();
    void mnuNew_SummaryPrint_Click();
    void mnuStatus_Click();
    void mnuPrintCertException_Click();
    // Connects the items above; called once by the constructor.
    void connectReportItems();
private:
    struct ReportCommandState;
    void printCommand(const QString& procedure, const std::function<QString()>& body);
public:
    // ---- end report commands section
    // ---- Revenue report commands of File > Print (frmMain_revenue_reports.cpp)
    // Each ticks its own item, opens the revenue report window in its mode
    // with the window's context, and unticks the item when the window closes.
    void mnu_CtyLimits_Click();
    void mnu_DstLimits_Click();
    void mnuAB602Report_Click();
    void mnuNPSLCIEstimateReport_Click();
    // Connects the items above; called once by the constructor.
    void connectRevenueReportItems();
private:
    void openRevenueReports(const char* item, const QString& procedure, int mode);
public:
    // ---- end revenue report section

protected:
    void closeEvent(QCloseEvent* event) override;
    // Ends the session as the door (session/ShutdownSignals.h) carries out the
    // road: a logout back to the logon window, else the program's end.
    void endByDoor(SessionEnd road);
    void becomeSessionEnder();
    // Ends the program's event loop with the exit code.
    virtual void endProgram(int exitCode);

    // Connects each named menu item to its handler (replacing the item's earlier
    // connections to this window). A checkable item has already flipped its own
    // mark when the handler runs; the handler decides the mark itself and reads
    // the state from before the click.
    using MenuHandler = std::pair<const char*, void (frmMain::*)()>;
    template <size_t N>
    void connectHandlers(const MenuHandler (&items)[N]) {
        connectHandlers(items, N);
    }
    void connectHandlers(const MenuHandler* items, size_t count);
    // False, the reason said, when the item's work reads the form catalog
    // and the working database could not be brought up to date
    // (workingDatabaseUpToDate); true otherwise.
    bool catalogReadyFor(const QAction* action);

private:
    void buildControls();
    void buildStatusBar();
    void buildMenus();
    void resetControls();
    void connectFrameItems();
    // Items without a handler yet tell the user so.
    void sayUnavailableItems();
    void clearSelections();
    void closeOtherWindows();
    // The services of the lower layers reach the window through their hooks:
    // the form-window bookkeeping (formWindowHooks) and the add-record dialog's
    // SELPA region. Installed by the constructor and again by every load, so
    // the window that loaded last is the one they talk to; the destructor
    // takes them back when they are still this window's.
    void installServiceHooks();
    void releaseServiceHooks();
    // The LEA grid's current row as the Tools commands read it.
    LeaGridRow leaGridRow() const;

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

// The message of a menu item whose command is not available yet, by the
// item's place in the menus ("File > Import > ASCII File").
QString menuItemUnavailableText(const QString& path);

// "Pellucine--Velmora Vivoveduvo  -  Version  2.05".
QString mainStatusTitleText();

}  // namespace pd
