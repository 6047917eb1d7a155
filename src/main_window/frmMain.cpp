/*
 * Builds the main window, with the LEA grid above the forms grid, the menus and the status bar,
 * and runs a logon session in it. The constructor makes controls and menu connections once;
 * Form_Load() then opens a session by resetting the menus, copying the session context and
 * refreshing the lists, and Form_Unload() takes it down again. Two contexts live side by side:
 * GParam is the window's working copy, while m_logonScope keeps the logon's own identity for
 * ToggleMenu() and clearSelections(). Exit, logout and the window's own close ask endSession(),
 * whose registered ender is endByDoor(); m_loaded tells whether a session is still open. Other
 * parts reach the window through hooks that hold it by QPointer.
 */
#include "main_window/frmMain.h"

#include "edit_check/clsECheck.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/FormOpenClose.h"
#include "exchange/frmTransfer.h"
#include "foundation/AppInstance.h"
#include "foundation/BlockedClose.h"
#include "foundation/ErrHandler.h"
#include "foundation/HelpAccess.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/RecordsetModel.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/EventLoops.h"
#include "session/LogonHooks.h"
#include "session/UserTools.h"
#include "session/frmAbout.h"
#include "session/ShutdownSignals.h"
#include "session/modMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmMain");
const QString kProgramText = QStringLiteral("Pellucine--Velmora Vivoveduvo");

// Design states of a menu item.
enum : unsigned { Hidden = 1u, Disabled = 2u, Checkable = 4u };

// One node of the menu tree. buildMenus() turns it into a submenu, a separator or a command, and
// resetMenuStates() reads its flags again at each load. The name is the key for menuItem() and has
// to be unique, because a second item of that name would replace the first in the lookup.
struct MenuItem {
    MenuItem(const char* n, const char* c, unsigned f = 0, std::vector<MenuItem> children = {},
             QKeySequence key = QKeySequence())
        : name(n), caption(c), flags(f), items(std::move(children)), shortcut(key) {}
    // Only the pointers are kept, so name and caption must be string literals or other storage
    // that outlives the tree.
    const char* name;
    const char* caption;          // "-" makes a separator
    unsigned flags;
    std::vector<MenuItem> items;  // a submenu when not empty
    QKeySequence shortcut;
};

// The menu tree with the states every load starts from.
const std::vector<MenuItem>& menuTree() {
    // Built once and shared by buildMenus() and resetMenuStates(), so a flag set here is both the
    // state at creation and the one each load returns to. Form_Load(), RefreshTitle() and
    // ToggleMenu() change states after that: mnuAB602Report starts Hidden and is shown for logon
    // group 5.
    static const std::vector<MenuItem> tree = {
        {"mnuFile", "&File", 0, {
            {"mnuNew_Import", "&Import", 0, {
                {"mnuNew_ImportASCII", "&ASCII File"},
                {"mnuNew_ImportCertified", "&Certified Data"},
            }},
            {"mnuNew_Export", "&Export", 0, {
                {"mnuNew_ExportASCII", "&ASCII File"},
                {"mnuNew_ExportCertified", "&Certified Data", 0, {
                    {"mnu_Export_Selected", "&Selected"},
                    {"mnu_ALL_Export", "&All"},
                }},
            }},
            {"mnuNew_Sep1", "-", Hidden},
            {"mnuNew_Print", "&Print", 0, {
                {"mnuNew_Reports", "&Reports"},
                {"mnuNew_BlankReports", "&Blank Reports", Checkable},
                {"mnuNew_Certification", "&Certification"},
                {"mnunew_BlankCert", "B&lank Certification", Checkable},
                {"mnu_Coe_Certification", "COE C&ertification"},
                {"mnuNew_SummaryPrint", "&Summary"},
                {"mnuStatus", "&Status ", Hidden},
                {"mnuPrintCertException", "Certification &Exception"},
                {"mnuNew_Sep1s", "-", Hidden},
                {"mnu_CtyLimits", "&County Revenue Limits", Hidden},
                {"mnu_DstLimits", "&District Revenue Limits", Hidden},
                {"Seperation", "-", Hidden},
                {"mnuAB602Report", "&AB602 Report", Hidden},
                {"mnuNPSLCIEstimateReport", "&NPS/LCI Estimate"},
            }},
            {"mnuNew_PrinterSetup", "Printer Set&up"},
            {"mnuNew_Sep2", "-"},
            {"mnuNew_Logout", "&Logout"},
            {"mnuNew_Exit", "E&xit"},
        }},
        {"mnuPeriod", "&Period", 0, {
            {"mnuPeriod_P1", "P-&1", Checkable},
            {"mnuPeriod_P2", "P-&2", Checkable},
            {"mnuPeriod_Annual", "&Annual", Checkable},
            {"mnu_PY_sep", "-"},
            {"mnu_PY_Corrected", "&Corrected", 0, {
                {"mnu_PY_P2", "&P-2", Checkable},
                {"mnu_PY_Annual", "&Annual", Checkable},
            }},
        }},
        {"mnuLEA", "&LEA", 0, {
            {"mnuLEA_COE", "&COE", 0, {
                {"mnuLEA_COE_Attendance", "&Attendance", Checkable},
                {"mnuLEA_COE_Revenue", "&Revenue Limit", Checkable},
            }},
            {"mnuLEA_SD", "&School District", 0, {
                {"mnuLEA_SD_Attendance", "Attendance", Checkable},
                {"mnuLEA_SD_Revenue", "&Revenue Limit", Checkable},
            }},
            {"mnuLEA_Charter", "C&harter School", 0, {
                {"mnuLEA_Charter_Attendance", "Attendance", Checkable},
            }},
            {"mnuLEA_COE_Auditor", "County &Auditor", 0, {
                {"mnuTAX_SD", "&Taxes", Checkable},
            }},
            {"mnuSelpa", "SELPA", Checkable},
        }},
        {"mnuTool", "&Tools", 0, {
            {"mnuTools_Sep1", "-", Hidden},
            {"mnuTools_UserInfo", "&User Information"},
            {"mnuTools_ContactInfo", "Contact &Information"},
            {"mnuTools_Sep2", "-", Hidden},
            {"mnuSchoolFundingModel", "Small School Funding Model"},
            {"mnuBatchProcess", "&Calculate Revenue Limit", Hidden},
            {"AB602", "Calculate &AB 602", Hidden},
            {"mnu_NPSLCIEstimate", "Calculate NPS/LCI Estimate", 0, {}, QKeySequence(Qt::CTRL | Qt::Key_L)},
            {"mnusepRecon", "-"},
            {"mnuReconciliation", "&Reconciliation", Checkable},
            {"mnusepForeca", "-"},
            {"mnuTools_Forecasting", "&Forecasting", 0, {
                {"mnuFY0", "FY 2002-2003", Checkable},
                {"mnuFY1", "FY 2003-2004", Checkable},
                {"mnuFY2", "FY 2004-2005", Checkable},
                {"mnuFY3", "FY 2005-2006", Checkable},
            }},
            {"mnuTools_Forecasting_Param", "Forecasting &Parameters", Disabled, {
                {"mnuParam", "&State Parameters"},
                {"mnuPreload", "&Preload data"},
                {"mnuSelpaParams", "&SELPA Parameters"},
            }},
            {"mnuUploadCertifiedData", "&Upload Certified Data"},
        }},
        {"mnuHelp", "&Help", 0, {
            {"mnuHelp_Help", "&Help", 0, {}, QKeySequence(Qt::Key_F1)},
            {"mnuHelp_About", "&About"},
        }},
    };
    return tree;
}

// The QPointer turns null by itself when the window is destroyed, so hasMainWindow() then gives
// false and no dangling pointer is left.
QPointer<frmMain>& mainWindowSlot() {
    static QPointer<frmMain> w;
    return w;
}

}  // namespace

QString mainStatusTitleText() {
    return kProgramText + QStringLiteral("  -  Version  ") + gVersionText;
}

// Creates the window at the first call, and a new one if the earlier one has been deleted. Code
// that must not bring a window into being asks hasMainWindow() first.
frmMain& mainWindow() {
    QPointer<frmMain>& w = mainWindowSlot();
    if (!w) {
        w = new frmMain;
        // Goes with the application object, before the window system does.
        static const bool cleanup = [] {
            // The static flag registers this once even if the window is made a second time. The
            // routine reads the slot when it runs, so it deletes the window that is current then;
            // with an empty slot the delete does nothing.
            qAddPostRoutine([] { delete mainWindowSlot().data(); });
            return true;
        }();
        (void)cleanup;
    }
    return *w;
}

bool hasMainWindow() {
    return !mainWindowSlot().isNull();
}

// The order counts: buildMenus() must come before the connect calls, which look their items up by
// name, and sayUnavailableItems() after them, because it gives a message to the items that still
// have no handler. No session is opened here; setVisible() does that at the first showing.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kProgramText);
    resize(1024, 720);
    buildControls();
    buildStatusBar();
    buildMenus();
    // The menu items and grids keep these connections for the life of the
    // window; every load resets only the items' states.
    connectLeaItems();
    connectFormsItems();
    connectPeriodItems();
    connectExportItems();
    connectReportItems();
    connectRevenueReportItems();
    sayUnavailableItems();
    installServiceHooks();
    // The window manager's close of this window while a form is open over it
    // is refused by the platform without a word: the user is told why.
    whenCloseIsBlocked(*this, [] {
        QWidget* open = QApplication::activeModalWidget();
        // With no modal window up there is no title to name, so no box appears.
        if (!open) return;
        // An upload's box waits for nobody: the upload goes on while it is up.
        if (frmTransfer::refuseCloseDuringUpload()) return;
        ui::msgBox(QStringLiteral("The program cannot close while the window \"%1\" is open over it. Close that "
                                  "window first, then close the program.")
                       .arg(open->window()->windowTitle()),
                   ui::mb::Information | ui::mb::OKOnly);
    });
}

frmMain::~frmMain() {
    // The grids' viewports still deliver events while the base class takes the
    // child widgets down; no filter may reach this window's members then.
    qDeleteAll(m_gridMouseFilters);
    m_gridMouseFilters.clear();
    releaseServiceHooks();
    // The grids let go of their row sets before the sets go.
    if (dgLEAModel) dgLEAModel->unbind();
    if (RecordsetModel* m = formsModel()) m->unbind();
}

// Buttons 0 and 1 select and deselect all in the forms grid, 2 and 3 do the same for the LEA grid.
// Another index gives null.
QPushButton* frmMain::cmdSelection(int index) const {
    return index >= 0 && index < 4 ? m_cmdSelection[static_cast<size_t>(index)] : nullptr;
}

// Panels count from 1 and the array from 0: panel 5, which shows the date, is m_panels[4], while 0
// and 6 give null.
QLabel* frmMain::statusPanel(int index) const {
    return index >= 1 && index <= 5 ? m_panels[static_cast<size_t>(index - 1)] : nullptr;
}

// Gives null for an unknown name, and the comparison is case-sensitive: mnunew_BlankCert is found
// only with its small n. Many calls in this class use the result without a test, so renaming an
// entry of menuTree() means renaming it at its uses too.
QAction* frmMain::menuItem(const QString& name) const {
    return m_items.value(name, nullptr);
}

QMenu* frmMain::subMenu(const QString& name) const {
    return m_menus.value(name, nullptr);
}

QStringList frmMain::menuItemNames() const {
    return m_itemOrder;
}

// Makes the controls once, as children of the central widget, so Qt frees them with the window.
// Button captions, most label texts and the enabled states are left to resetControls(), which runs
// last here and again at each load.
void frmMain::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));

    auto boldLabel = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, central);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lblLeaList = boldLabel("lblLeaList", QString());
    lblEntryScreens = boldLabel("lblEntryScreens", QString());
    lblTopCaption = new QLabel(central);
    lblTopCaption->setObjectName(QStringLiteral("lblTopCaption"));
    lblBottomCaption = new QLabel(central);
    lblBottomCaption->setObjectName(QStringLiteral("lblBottomCaption"));

    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(central);
        b->setObjectName(QStringLiteral("cmdSelection_%1").arg(i));
        b->setProperty("index", i);
        b->setMinimumWidth(96);
        m_cmdSelection[static_cast<size_t>(i)] = b;
    }

    auto makeGrid = [&](const char* name) {
        auto* g = new QTableView(central);
        g->setObjectName(QString::fromLatin1(name));
        // The grids are for choosing, one whole row at a time and without editing in place. This
        // fits RecordsetModel, where the view's current row stands for the current row of the set.
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setAlternatingRowColors(true);
        // Row height follows the font: a font 16 pixels high gives rows of 24 pixels.
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    dgLEA = makeGrid("dgLEA");
    dgForms = makeGrid("dgForms");
    dgLEA->setMinimumHeight(160);

    // The LEA grid keeps its height; the forms grid takes the rest of the window
    // down to the status bar. Both keep the window's width less their margins.
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(16, 10, 16, 8);
    layout->setSpacing(6);

    auto* leaHeader = new QHBoxLayout;
    leaHeader->addWidget(cmdSelection(2));
    leaHeader->addWidget(cmdSelection(3));
    leaHeader->addSpacing(12);
    leaHeader->addWidget(lblLeaList);
    leaHeader->addStretch(1);
    leaHeader->addWidget(lblTopCaption);
    layout->addLayout(leaHeader);
    // The stretch is 2 here and 3 for the forms grid: of 500 pixels shared by the two, about 200
    // come here and 300 go there. When the share would fall below dgLEA's minimum height of 160,
    // the minimum holds and the forms grid gives way.
    layout->addWidget(dgLEA, 2);

    layout->addSpacing(6);
    auto* formsHeader = new QHBoxLayout;
    formsHeader->addWidget(cmdSelection(0));
    formsHeader->addWidget(cmdSelection(1));
    formsHeader->addSpacing(12);
    formsHeader->addWidget(lblEntryScreens);
    formsHeader->addStretch(1);
    formsHeader->addWidget(lblBottomCaption);
    layout->addLayout(formsHeader);
    layout->addWidget(dgForms, 3);

    setCentralWidget(central);
    resetControls();
}

// Gives a second session in the same window the same texts and enabled controls as the first. In
// Form_Load() it has to run before OnFormOpen(), whose armMainWindow hook disables the forms grid
// and the buttons until an LEA is chosen.
void frmMain::resetControls() {
    lblLeaList->setText(QStringLiteral("LEA List"));
    lblTopCaption->setText(QStringLiteral("Click on the first column of any row to toggle the SELECTION"));
    lblEntryScreens->setText(QStringLiteral("Entry Screens"));
    lblEntryScreens->setToolTip(QStringLiteral("Double click on the Screens names listed below to make changes"));
    lblBottomCaption->setText(QStringLiteral("You must select an LEA to activate the Entry Screens"));
    const char* captions[4] = {"Select All", "Deselect All", "Select All", "Deselect All"};
    for (int i = 0; i < 4; ++i) {
        cmdSelection(i)->setText(QString::fromLatin1(captions[i]));
        cmdSelection(i)->setEnabled(true);
        cmdSelection(i)->setVisible(true);
    }
    dgLEA->setEnabled(true);
    dgForms->setEnabled(true);
}

void frmMain::buildStatusBar() {
    StBarMain = new QStatusBar(this);
    StBarMain->setObjectName(QStringLiteral("StBarMain"));
    StBarMain->setSizeGripEnabled(true);
    // Relative widths of the five panels, the first the widest.
    const int widths[5] = {8290, 3087, 4410, 3528, 3175};
    for (int i = 0; i < 5; ++i) {
        auto* p = new QLabel(StBarMain);
        p->setObjectName(QStringLiteral("StBarMain_Panel%1").arg(i + 1));
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        p->setContentsMargins(4, 0, 4, 0);
        p->setMinimumWidth(40);
        // Integer division makes stretch factors of the widths: 8290 gives 82, 3087 gives 30, 4410
        // gives 44, 3528 gives 35 and 3175 gives 31, so the first panel gets about 82 of 222
        // parts. As permanent widgets the panels are not covered by temporary status messages.
        StBarMain->addPermanentWidget(p, widths[i] / 100);
        m_panels[static_cast<size_t>(i)] = p;
    }
    statusPanel(5)->setAlignment(Qt::AlignCenter);
    setStatusBar(StBarMain);
}

// Walks menuTree() depth first and fills the lookups: m_items with every item, m_menus with the
// submenus and m_itemOrder with the names in menu order. A second call would build new actions,
// and of the connections only those of connectFrameItems() are made again from here; the
// constructor's other connect calls would have to follow it.
void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* m : std::as_const(m_menus)) {
        // clear() takes the actions off the bar but leaves the menus alive. Only top-level menus
        // are deleted here, because a submenu is a child of its parent menu and goes with it.
        if (m->parent() == this || m->parent() == bar) m->deleteLater();
    }
    m_items.clear();
    m_menus.clear();
    m_itemOrder.clear();

    // A std::function is needed because the lambda calls itself for the children. A null parent
    // stands for the menu bar, and only the submenu branch copes with it, so a top-level entry
    // must have children.
    std::function<void(QMenu*, const MenuItem&)> add = [&](QMenu* parent, const MenuItem& item) {
        const QString name = QString::fromLatin1(item.name);
        const QString caption = QString::fromLatin1(item.caption);
        QAction* action = nullptr;
        if (!item.items.empty()) {
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            // A submenu is stored twice under one name: its action in m_items, for enabling and
            // hiding through menuItem(), and the menu itself in m_menus for subMenu(). Its name
            // goes into m_itemOrder before those of its children.
            action = menu->menuAction();
            m_menus.insert(name, menu);
            m_items.insert(name, action);
            m_itemOrder << name;
            action->setObjectName(name);
            for (const MenuItem& child : item.items) add(menu, child);
        } else if (caption == QLatin1String("-")) {
            action = parent->addSeparator();
            action->setObjectName(name);
            m_items.insert(name, action);
            m_itemOrder << name;
        } else {
            action = parent->addAction(caption);
            action->setObjectName(name);
            m_items.insert(name, action);
            m_itemOrder << name;
            if (!item.shortcut.isEmpty()) {
                action->setShortcut(item.shortcut);
                // With this context the key works while the main window is the active window.
                action->setShortcutContext(Qt::WindowShortcut);
            }
        }
        if (item.flags & Checkable) action->setCheckable(true);
        if (item.flags & Disabled) action->setEnabled(false);
        if (item.flags & Hidden) action->setVisible(false);
    };
    for (const MenuItem& top : menuTree()) add(nullptr, top);
    connectFrameItems();
}

// Connects the items whose handlers need no form catalog. They do not pass through
// connectHandlers(), so a click on them runs no catalogReadyFor() check. The names are used
// without a null test and must exist in menuTree().
void frmMain::connectFrameItems() {
    connect(menuItem(QStringLiteral("mnuNew_Exit")), &QAction::triggered, this, [this] { mnuNew_Exit_Click(); });
    connect(menuItem(QStringLiteral("mnuNew_Logout")), &QAction::triggered, this,
            [this] { mnuNew_Logout_Click(); });
    connect(menuItem(QStringLiteral("mnuNew_PrinterSetup")), &QAction::triggered, this,
            [this] { mnuNew_PrinterSetup_Click(); });
    connect(menuItem(QStringLiteral("mnuHelp_Help")), &QAction::triggered, this, [this] { mnuHelp_Help_Click(); });
    connect(menuItem(QStringLiteral("mnuHelp_About")), &QAction::triggered, this,
            [this] { mnuHelp_About_Click(); });
    connect(menuItem(QStringLiteral("mnuTools_UserInfo")), &QAction::triggered, this,
            [this] { mnuTools_UserInfo_Click(); });
    connect(menuItem(QStringLiteral("mnuTools_ContactInfo")), &QAction::triggered, this,
            [this] { mnuTools_ContactInfo_Click(); });
}

namespace {

// How many connections answer a menu item's click. A menu itself listens to
// each of its items, so an item that nothing else answers counts as many as a
// fresh item of a fresh menu. (QObject keeps the count to the object itself; a
// member pointer taken through a derived class reaches it.)
struct SignalPeek : QObject {
    static int receiversOf(const QAction* a) {
        return (a->*(&SignalPeek::receivers))(SIGNAL(triggered(bool)));
    }
    static bool answered(const QAction* a) {
        // Measured once on a probe item, because how many connections a menu makes for itself is
        // Qt's own affair. If the probe gives 1, an item with 1 receiver is unanswered and one
        // with 2 has a handler.
        static const int menuOwn = [] {
            QMenu menu;
            return receiversOf(menu.addAction(QStringLiteral("probe")));
        }();
        return receiversOf(a) > menuOwn;
    }
};

// "File > Import > ASCII File": the item's place in the menus, without the
// access-key marks.
QString menuPath(const QAction* action) {
    // Built from the inside out: the item's own text, then the title of each enclosing menu put in
    // front, until a parent is not a menu. This relies on items and submenus being children of the
    // menu that shows them, as addAction() and addMenu() make them. trimmed() matters for captions
    // such as "&Status ", which ends in a blank.
    QStringList parts{action->text().remove(QLatin1Char('&')).trimmed()};
    for (QObject* o = action->parent(); o; o = o->parent()) {
        auto* menu = qobject_cast<QMenu*>(o);
        if (!menu) break;
        parts.prepend(menu->title().remove(QLatin1Char('&')).trimmed());
    }
    return parts.join(QStringLiteral(" > "));
}

}  // namespace

QString menuItemUnavailableText(const QString& path) {
    return QStringLiteral("\"") + path + QStringLiteral("\" is not available yet.");
}

// Ties a table of item names to member functions of this window; a name without a menu item is
// passed over.
void frmMain::connectHandlers(const MenuHandler* items, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        QAction* action = menuItem(QString::fromLatin1(items[i].first));
        if (!action) continue;
        // Removes the earlier triggered connections from this item to this window, including the
        // message that sayUnavailableItems() may have attached. Without it, connecting an item
        // again would run its handler twice for one click.
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this, action, handler = items[i].second](bool checked) {
            // Qt has already flipped the check mark when triggered arrives. It is put back, so the
            // handler finds the state from before the click and sets the mark itself: an item
            // clicked while unchecked arrives with checked true and is set to false here.
            if (action->isCheckable()) action->setChecked(!checked);
            if (!catalogReadyFor(action)) return;
            (this->*handler)();
        });
    }
}

// False means that the command must not run. A command outside the import, export and print menus
// passes at once. The walk climbs through nested menus: mnu_Export_Selected sits in
// mnuNew_ExportCertified, which does not match, and the next step up reaches mnuNew_Export, which
// does.
bool frmMain::catalogReadyFor(const QAction* action) {
    // The File menu's imports, exports and prints read the form catalog.
    for (QObject* o = action->parent(); o; o = o->parent()) {
        auto* menu = qobject_cast<QMenu*>(o);
        if (!menu) break;
        const QString name = menu->objectName();
        if (name != QLatin1String("mnuNew_Import") && name != QLatin1String("mnuNew_Export") &&
            name != QLatin1String("mnuNew_Print"))
            continue;
        // Has to be read before workingDatabaseUpToDate(), because once the upgrade is done
        // nothing shows any more that the forms listing is stale.
        const bool wasDue = hasGlobalAdoUtil() && !gAdoUtil().upgradeDueText().isEmpty();
        if (!workingDatabaseUpToDate()) return false;
        // The forms listing was read from the catalog before it was brought up
        // to date (the forms an LEA has, each form's program group, which the
        // Selected commands take from it): it is read again, its marks kept.
        if (wasDue && rsForm) refreshForms(m_formsListing.formNos, m_formsListing.category);
        return true;
    }
    return true;
}

void frmMain::sayUnavailableItems() {
    // Every command item that nothing handles yet says so when clicked, so no
    // menu item is silent. An option item (with a check mark) shows its state
    // by itself; a submenu opens.
    for (const QString& name : std::as_const(m_itemOrder)) {
        QAction* a = menuItem(name);
        if (!a || a->isSeparator() || a->menu() || a->isCheckable() || SignalPeek::answered(a))
            continue;
        // The path is worked out at the click, so it follows a caption that was changed in the
        // meantime.
        connect(a, &QAction::triggered, this, [a] {
            ui::msgBox(menuItemUnavailableText(menuPath(a)), ui::mb::Information | ui::mb::OKOnly);
        });
    }
}

void frmMain::setVisible(bool visible) {
    // Showing a window that is not loaded loads it first.
    if (visible && !m_loaded) {
        // Set before the load, so a show that happens during the load does not start a second one.
        // The flag stays set until the session is unloaded, so hiding the window and showing it
        // again does not reload it.
        m_loaded = true;
        Form_Load();
    }
    QMainWindow::setVisible(visible);
}

// The steps build on each other. The design states come first because the later steps change items
// away from them, GParam is filled before OnFormOpen() receives it, and m_logonScope is filled
// before ToggleMenu() switches on its group.
void frmMain::Form_Load() {
    const QString proc = QStringLiteral("Form_Load");
    m_loaded = true;
    // The session that this load opens ends through the one door, and the
    // door ends it here.
    becomeSessionEnder();
    // Every load starts again from the design states.
    guarded(kSource, proc, [&] {
        resetMenuStates();
        resetControls();
        for (int i = 1; i <= 5; ++i) statusPanel(i)->clear();
        statusPanel(5)->setText(QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
    });

    // 1. Program text and version.
    guarded(kSource, proc, [&] { statusPanel(1)->setText(mainStatusTitleText()); });

    // 2. Menus of the logon group.
    guarded(kSource, proc, [&] {
        // Group 2 alone keeps the COE certification item and gains mnuStatus. The reset above is
        // what brings the item back when a session of group 2 follows one of another group in the
        // same window.
        const std::int32_t group = gParam().LogonUserGroup;
        if (group != 2) menuItem(QStringLiteral("mnu_Coe_Certification"))->setVisible(false);
        if (group == 2) menuItem(QStringLiteral("mnuStatus"))->setVisible(true);
        if (group == 5) {
            menuItem(QStringLiteral("mnuAB602Report"))->setVisible(true);
            menuItem(QStringLiteral("Seperation"))->setVisible(true);
            menuItem(QStringLiteral("AB602"))->setVisible(true);
        }
    });

    // 3. The window's own context copy, and the logon's identity and scope
    //    kept apart from it for the lists of the session.
    guarded(kSource, proc, [&] {
        const clsGlobalParam& p = gParam();
        p.CopyTo(GParam);
        m_logonScope.LogonUserGroup = p.LogonUserGroup;
        m_logonScope.CountyID = p.CountyID;
        m_logonScope.DistrictID = p.DistrictID;
        m_logonScope.SchoolId = p.SchoolId;
        m_logonScope.AURegion = p.AURegion;
        m_logonScope.bSelpaAu = p.bSelpaAu;
        m_logonScope.AuCountyId = p.AuCountyId;
        CurrentWindowName = QStringLiteral("frmMain");
    });

    // 4. The window-open bookkeeping on the copy, with the services' hooks
    //    pointing at this window.
    installServiceHooks();
    guarded(kSource, proc, [&] { OnFormOpen(GParam); });

    // 5. The period's check mark and text.
    initPeriodMenus();

    // 6. The navigator's refreshes.
    RefreshLEAs();
    // Comes after initPeriodMenus() because the Correction suffix depends on the check marks of
    // mnu_PY_P2 and mnu_PY_Annual.
    RefreshTitle();
    ToggleMenu();

    // 7. The first edit-check engine object becomes the current one for the
    //    rest of the session (start-up made the second one current).
    guarded(kSource, proc, [] {
        if (clsECheck* first = sessionEngine(0)) setCurrentECheck(first);
    });
}

// Walks the same tree as buildMenus() and takes back what a session did to check marks, enabling
// and visibility. It must run before the rules for group and mode, which for many items only
// switch off and do not switch on again.
void frmMain::resetMenuStates() {
    std::function<void(const MenuItem&)> reset = [&](const MenuItem& item) {
        QAction* a = menuItem(QString::fromLatin1(item.name));
        if (a) {
            // setChecked() emits toggled but not triggered, so clearing the marks runs none of the
            // click handlers connected to triggered.
            if (a->isCheckable()) a->setChecked(false);
            a->setEnabled(!(item.flags & Disabled));
            a->setVisible(!(item.flags & Hidden));
        }
        for (const MenuItem& child : item.items) reset(child);
    };
    for (const MenuItem& top : menuTree()) reset(top);
}

// Writes period and mode into the window title and status panels 2 to 4 and adapts the menus to
// the mode. Forecasting is tested first and so wins when both modes are non-zero. The
// certification branch enables nothing: items that a mode has switched off stay off until
// resetMenuStates() or other code enables them.
void frmMain::RefreshTitle() {
    guarded(kSource, QStringLiteral("RefreshTitle"), [&] {
        const clsGlobalParam& p = gParam();
        auto item = [&](const char* name) { return menuItem(QString::fromLatin1(name)); };
        const bool correction = item("mnu_PY_P2")->isChecked() || item("mnu_PY_Annual")->isChecked();
        const QString suffix = correction ? QStringLiteral(" Correction") : QString();
        setWindowTitle(kProgramText + QStringLiteral(" MAIN MENU \\ ") + p.FiscalYearText +
                       QStringLiteral(" \\ ") + p.PeriodText + suffix);
        if (p.ForecastingMode != 0) {
            static const char* const years[] = {"2002-2003", "2003-2004", "2004-2005", "2005-2006"};
            // The number picks the text and the menu item alike: 2 gives "Forecasting 2004-2005"
            // and checks mnuFY2. Outside 0 to 3 the panel and the marks stay as they were, which
            // also keeps the array index in bounds.
            if (mintForecastYear >= 0 && mintForecastYear <= 3) {
                statusPanel(4)->setText(QStringLiteral("Forecasting ") + QString::fromLatin1(years[mintForecastYear]));
                item(QStringLiteral("mnuFY%1").arg(mintForecastYear).toLatin1().constData())->setChecked(true);
            }
            for (const char* n : {"mnuNew_Import", "mnuNew_Export", "mnuUploadCertifiedData", "mnuNew_Certification"})
                item(n)->setEnabled(false);
            item("mnuTools_Forecasting_Param")->setEnabled(true);
            // Of the parameter items, group 4 loses mnuSelpaParams, group 5 loses mnuPreload and
            // group 7 loses both.
            if (p.LogonUserGroup == 4 || p.LogonUserGroup == 7) item("mnuSelpaParams")->setEnabled(false);
            if (p.LogonUserGroup == 5 || p.LogonUserGroup == 7) item("mnuPreload")->setEnabled(false);
            item("mnuReconciliation")->setEnabled(false);
        } else if (p.ReconciliationMode != 0) {
            statusPanel(4)->setText(QStringLiteral("Reconciliation"));
            for (const char* n : {"mnuTools_Forecasting", "mnuNew_Import", "mnuNew_Export", "mnuUploadCertifiedData",
                                  "mnuNew_Certification"})
                item(n)->setEnabled(false);
            item("mnuReconciliation")->setChecked(true);
        } else {
            statusPanel(4)->setText(QStringLiteral("Certification"));
            ModeTitle.clear();
        }
        statusPanel(3)->setText(p.FiscalYearText + QStringLiteral("  ") + p.PeriodText + suffix);
        statusPanel(2)->setText(p.Username);
    });
}

// Fits the menus to the logon group in m_logonScope, not to GParam, which can change during the
// session. The common list of hidden items is applied first, then the rules of the group. It
// starts from the design states: items that a branch does not mention keep the state they had.
void frmMain::ToggleMenu() {
    guarded(kSource, QStringLiteral("ToggleMenu"), [&] {
        auto item = [&](const char* name) { return menuItem(QString::fromLatin1(name)); };
        auto show = [&](const char* name, bool visible) { item(name)->setVisible(visible); };
        auto enable = [&](const char* name, bool enabled) { item(name)->setEnabled(enabled); };
        // Offered to no logon group.
        for (const char* n : {"mnu_NPSLCIEstimate", "mnuNPSLCIEstimateReport", "mnuReconciliation",
                              "mnuTools_Forecasting", "mnuTools_Forecasting_Param", "mnusepForeca",
                              "mnuLEA_COE_Revenue", "mnuLEA_SD_Revenue", "mnuSelpa", "mnuSchoolFundingModel"})
            show(n, false);
        // The list holds more than separators: mnuUploadCertifiedData is in it, so groups 3 and 4
        // lose the upload command along with the lines.
        const char* const toolsSeparators[] = {"mnuTools_Sep1", "mnuTools_Sep2", "mnusepForeca", "mnusepRecon",
                                               "mnuUploadCertifiedData"};
        switch (m_logonScope.LogonUserGroup) {
        case 2:
            enable("mnuLEA_COE", true);
            enable("mnuLEA_SD", true);
            enable("mnuLEA_Charter", true);
            show("mnuLEA_COE_Auditor", true);
            show("mnuSelpa", false);
            break;
        case 7:
            show("mnuLEA_COE", false);
            show("mnuLEA_SD", false);
            show("mnuLEA_Charter", false);
            show("mnuLEA_COE_Auditor", true);
            show("mnuSelpa", false);
            show("mnusepRecon", false);
            show("mnuUploadCertifiedData", false);
            show("mnuTools_ContactInfo", false);
            break;
        case 3:
            enable("mnuLEA_COE", false);
            show("mnuLEA_COE", false);
            enable("mnuLEA_SD", true);
            enable("mnuLEA_Charter", true);
            show("mnuLEA_COE_Auditor", false);
            show("mnuSelpa", false);
            // Sets only the mark that the session starts with. As setChecked() does not emit
            // triggered, the item's click handler does not run.
            item("mnuLEA_SD_Attendance")->setChecked(true);
            for (const char* n : toolsSeparators) show(n, false);
            break;
        case 4:
            enable("mnuLEA_COE", false);
            show("mnuLEA_COE", false);
            enable("mnuLEA_SD", false);
            show("mnuLEA_SD", false);
            enable("mnuLEA_Charter", true);
            show("mnuLEA_COE_Auditor", false);
            show("mnuSelpa", false);
            item("mnuLEA_Charter_Attendance")->setChecked(true);
            for (const char* n : toolsSeparators) show(n, false);
            break;
        case 5:
            enable("mnuLEA_COE", false);
            show("mnuLEA_COE", false);
            enable("mnuLEA_SD", false);
            show("mnuLEA_SD", false);
            show("mnuLEA_Charter", false);
            show("mnuLEA_COE_Auditor", false);
            // Shows again, for this one group, an item that the common list has hidden, so the
            // list must stay ahead of the switch.
            show("mnuSelpa", true);
            item("mnuSelpa")->setChecked(true);
            break;
        // Takes every group number not named above. mnuLEA_COE is only greyed here and stays in
        // sight, while groups 3, 4 and 5 have it hidden as well; mnuLEA_COE_Auditor is left as it
        // was.
        default:
            enable("mnuLEA_COE", false);
            enable("mnuLEA_SD", true);
            enable("mnuLEA_Charter", true);
            show("mnuSelpa", false);
            item("mnuLEA_SD_Attendance")->setChecked(true);
            break;
        }
    });
}

// The :: in the call picks the free function of the same name. Without it the call would find this
// method again and recurse without end.
void frmMain::OnFormOpen(clsGlobalParam& context) {
    // The form-window services' bookkeeping; for the main window it arms the
    // window through the hooks installed below.
    ::pd::OnFormOpen(context);
}

namespace {

// The window whose hooks the services hold now (null: none).
QPointer<frmMain>& serviceHookOwner() {
    static QPointer<frmMain> owner;
    return owner;
}

}  // namespace

// Runs in the constructor and again at each load, so the services point at the window loaded last.
// The lambdas that use the window hold it by QPointer and test it first: called after the window
// is gone, they do nothing or give an empty or false answer.
void frmMain::installServiceHooks() {
    serviceHookOwner() = this;
    QPointer<frmMain> self(this);
    FormWindowHooks& h = formWindowHooks();
    h.armMainWindow = [self] {
        if (!self) return;
        // Buttons 2 and 3 shown; the forms grid and all four buttons stay
        // disabled until an LEA is chosen; the window enabled.
        self->cmdSelection(2)->setVisible(true);
        self->cmdSelection(3)->setVisible(true);
        self->dgForms->setEnabled(false);
        for (int i = 0; i < 4; ++i) self->cmdSelection(i)->setEnabled(false);
        self->setEnabled(true);
    };
    h.setMainWindowEnabled = [self](bool enabled) {
        if (self) self->setEnabled(enabled);
    };
    h.refreshForms = [self](const QString& formList, const QString& category) {
        if (self) self->refreshForms(formList, category);
    };
    h.refreshLEAs = [self] {
        if (self) self->RefreshLEAs();
    };
    h.refresh_dgForms = [self] {
        if (self) self->refresh_dgForms();
    };
    h.currentLeaSchoolId = [self]() -> QString {
        if (!self || !self->dgLEAModel) return QString();
        const int row = self->dgLEAModel->currentRow();
        // An empty string can mean two things to the caller: no current row, or a row whose
        // SCHOOL_ID is Null, which text() also shows as empty.
        return row < 0 ? QString() : self->dgLEAModel->text(row, QStringLiteral("SCHOOL_ID"));
    };
    h.restoreLeaRow = [self] {
        if (!self || !self->dgLEAModel || self->dgLEARowValue < 0) return;
        // dgLEARowValue counts from the top visible row.
        const int top = std::max(0, self->dgLEA->rowAt(0));
        // With row 12 at the top of the grid and a dgLEARowValue of 3 the target is row 15. In an
        // empty grid rowAt(0) gives -1, which becomes 0, and the test against rowCount() then
        // stops the move.
        const int target = top + self->dgLEARowValue;
        // A target that is already current is left alone, because setCurrentRow() emits
        // currentRowChanged and would run the row-change handling without any move.
        if (target < self->dgLEAModel->rowCount() && target != self->dgLEAModel->currentRow())
            self->dgLEAModel->setCurrentRow(target);
    };
    h.coeAttendanceChecked = [self] {
        return self && self->menuItem(QStringLiteral("mnuLEA_COE_Attendance"))->isChecked();
    };
    h.charterAttendanceChecked = [self] {
        return self && self->menuItem(QStringLiteral("mnuLEA_Charter_Attendance"))->isChecked();
    };
    // The user window fills its own group list when it opens (frmNewUser), so
    // the main window offers no hook for it.
    h.appendUserGroups = nullptr;
    // The current edit-check engine's lookup follows the form's table; before
    // start-up has made the engines there is nothing to point.
    h.setCheckTable = [](const QString& table) {
        if (clsECheck* engine = gCurrentECheck()) engine->objDlookup.CurrentTable(table);
    };

    // The add-record dialog's SELPA region: the LEA grid's current row.
    setChosenLeaSelpaRegionSource([self]() -> QString {
        // The tests run from left to right, so a missing or closed set is not asked for its
        // position, and cell() is reached only when the set stands on a row.
        if (!self || !self->rsDist || !self->rsDist->isOpen() || self->rsDist->EOF() || self->rsDist->BOF())
            return QString();
        const int col = self->rsDist->fieldIndex(QStringLiteral("SELPA_REGION"));
        return col < 0 ? QString() : vb::strOrEmpty(self->rsDist->cell(col));
    });
}

void frmMain::releaseServiceHooks() {
    // A window that is no longer the owner must not clear hooks that a later window has installed.
    // The destructor calls this from its own body, while the QPointer still holds the window; once
    // Qt's base classes are being destroyed it would be null and the test would fail.
    if (serviceHookOwner() != this) return;
    serviceHookOwner() = nullptr;
    formWindowHooks() = FormWindowHooks{};
    setChosenLeaSelpaRegionSource({});
}

// Gives the ids and county name of the current LEA row as values, so the receiver does not depend
// on the grid. If there is no current row, or the set is closed or stands before or after its
// rows, the row goes back as constructed, without hasCurrentRow being set.
LeaGridRow frmMain::leaGridRow() const {
    LeaGridRow row;
    if (!dgLEAModel || dgLEAModel->currentRow() < 0 || !rsDist || !rsDist->isOpen() || rsDist->EOF() ||
        rsDist->BOF())
        return row;
    auto cell = [&](const char* name) {
        const int col = rsDist->fieldIndex(QString::fromLatin1(name));
        // A column that the set lacks reads as Null, the same as a Null value in the row.
        return col < 0 ? Variant::null() : rsDist->cell(col);
    };
    row.hasCurrentRow = true;
    row.county_id = cell("COUNTY_ID");
    row.district_id = cell("DISTRICT_ID");
    row.school_id = cell("SCHOOL_ID");
    row.county_name = cell("COUNTY_NAME");
    return row;
}

void frmMain::mnuTools_UserInfo_Click() {
    ::pd::mnuTools_UserInfo_Click(GParam);
}

void frmMain::mnuTools_ContactInfo_Click() {
    ::pd::mnuTools_ContactInfo_Click(leaGridRow(), GParam);
}

// Only asks for the end. The work is done in endByDoor(), which becomeSessionEnder() has
// registered; the same holds for the logout below.
void frmMain::mnuNew_Exit_Click() {
    endSession(SessionEnd::Exit);
}

void frmMain::mnuNew_Logout_Click() {
    endSession(SessionEnd::Logout);
}

// Called at each load and once more in closeEvent(), so the end of the session comes to this
// window even if another ender was registered in between.
void frmMain::becomeSessionEnder() {
    setSessionEnder(this, [this](SessionEnd road) { endByDoor(road); });
}

void frmMain::endByDoor(SessionEnd road) {
    // Form_Unload() clears the flag, so a second request for the same session does nothing.
    if (!m_loaded) return;
    if (road == SessionEnd::Logout) {
        guarded(kSource, QStringLiteral("mnuNew_Logout_Click"), [&] {
            ShowWaitMsg(QStringLiteral("Logging Out..."));
            Time_Process();
            ShowWaitMsg(QString());
            // Form_Unload() reads this flag to choose between going back to the logon and ending
            // the program, so it has to be set before the unload.
            LogOutFlag = QStringLiteral("LogOut");
        });
    }
    // The unload comes before close() because it clears m_loaded. closeEvent() then finds no open
    // session and accepts, instead of asking the door a second time.
    Form_Unload();
    close();   // from inside this window's own close, that close goes on
}

void frmMain::mnuNew_PrinterSetup_Click() {
    guarded(kSource, QStringLiteral("mnuNew_PrinterSetup_Click"), [&] {
        ShowPrinterSetup();
        activateWindow();
    });
}

void frmMain::mnuHelp_Help_Click() {
    guarded(kSource, QStringLiteral("mnuHelp_Help_Click"), [&] {
        // Help file 1 by a fixed keyword: the main window's own page.
        ShowHelpKeyword(1, QStringLiteral("Main Window"));
    });
}

void frmMain::mnuHelp_About_Click() {
    guarded(kSource, QStringLiteral("mnuHelp_About_Click"), [&] {
        frmAbout about(this);
        ui::execWaiting(about);
    });
}

// Takes back the SELECTED marks of the session. It needs the database, so Form_Unload() calls it
// before the connection is closed. For groups 2, 3, 4 and 7 the ids come from m_logonScope, so an
// LEA chosen since the logon does not change which rows are cleared.
void frmMain::clearSelections() {
    const QString proc = QStringLiteral("Form_Unload");
    // 1. The LEA marks of the logon's scope, by the logon group of the window's
    //    own context copy.
    guarded(kSource, proc, [&] {
        db::Connection& c = gAdoUtil().Conn();
        // The text ends in WHERE, so each case has to add its condition. The default case runs no
        // statement, and such a group keeps its LEA marks.
        const QString update = QStringLiteral("UPDATE OVM_LEAS SET SELECTED = 'No' WHERE ");
        const LogonScope& s = m_logonScope;
        switch (s.LogonUserGroup) {
        case 3:   // school district
            c.execute(update + QStringLiteral("SCHOOL_DISTRICT_ID = ?"), {Variant(s.DistrictID)});
            break;
        case 4:   // charter school
            c.execute(update + QStringLiteral("SCHOOL_ID = ?"), {Variant(s.SchoolId)});
            break;
        case 2:   // county office
        case 7:   // county auditor
            c.execute(update + QStringLiteral("COUNTY_ID = ?"), {Variant(s.CountyID)});
            break;
        case 5: {  // SELPA: exactly the rows its LEA list holds, in every year
            db::Params params;
            // The same call fills params and returns the text that goes with them, so the two must
            // be used together. The text is appended straight after the STAT_TYPE test and has to
            // bring its own leading AND.
            const QString filter = leaListFilter(5, params);
            c.execute(update + QStringLiteral("rowid IN (SELECT d.rowid FROM OVM_LEAS d WHERE d.STAT_TYPE = 'OPEN'") +
                          filter + QStringLiteral(")"),
                      params);
            break;
        }
        default:
            break;
        }
    });
    doEvents();
    // 3. Every form of the catalog.
    guarded(kSource, proc, [&] {
        gAdoUtil().Conn().execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET SELECTED = 'No'"));
    });
    doEvents();
}

void frmMain::closeOtherWindows() {
    guarded(kSource, QStringLiteral("Form_Unload"), [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The main window is left out because its own close follows in endByDoor(), once the
            // unload is done.
            if (w == this || !w->isVisible()) continue;
            const Qt::WindowType type = w->windowType();
            // Qt also counts popups, tool tips and splash screens among the top-level widgets;
            // only ordinary windows and dialogs are closed here.
            if (type != Qt::Window && type != Qt::Dialog) continue;
            w->close();
            doEvents();
        }
    });
}

// Ends the session in one of two ways. Both first clear the marks and close the other windows
// while the database is still open. A logout then shows the logon window and returns early;
// otherwise the application, the grids, the connection and the event loop are shut down in that
// order.
void frmMain::Form_Unload() {
    const QString proc = QStringLiteral("Form_Unload");
    clearSelections();
    closeOtherWindows();
    // Cleared before the logon window appears, so the next showing of the main window loads a new
    // session.
    m_loaded = false;

    // The flag is used up here: it is cleared before the logon window is shown, so a later exit is
    // not taken for another logout.
    if (LogOutFlag == QLatin1String("LogOut")) {
        // Back to a fresh logon; the lock, the connection, the settings and the
        // engine objects stay.
        LogOutFlag.clear();
        ShowLogonWindow(false);
        return;
    }

    doEvents();
    guarded(kSource, proc, [] { EndApp(); });
    doEvents();
    guarded(kSource, proc, [&] {
        // The views let go of their models before the connection is closed, so no repaint can ask
        // for rows after that.
        dgLEA->setModel(nullptr);
        dgForms->setModel(nullptr);
    });
    guarded(kSource, proc, [] {
        if (hasGlobalAdoUtil()) {
            gAdoUtil().CloseConn();
            destroyGlobalAdoUtil();
        }
    });
    try {
        endProgram(0);
    } catch (...) {
        // Nothing may stop the program from ending here.
    }
    ProcessId = 0;
}

// QCoreApplication::exit() only tells the event loop to return. Control comes back to the caller,
// so the rest of Form_Unload() and the close() in endByDoor() still run.
void frmMain::endProgram(int exitCode) {
    QCoreApplication::exit(exitCode);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The window's own close (its title bar's button, Alt+F4, a close from
    // elsewhere) asks the door; while work is under way the window stays.
    if (m_loaded) {
        becomeSessionEnder();
        endSession(SessionEnd::WindowClose);
    }
    // Tested a second time because endSession() may have unloaded the session in between. If the
    // flag is now false, endByDoor() has done its work and the close goes on; if it is still true,
    // the end was refused and the window stays open. A close() that comes from endByDoor() finds
    // the flag false at both tests and is accepted at once.
    if (m_loaded) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace pd
