// The main window's Period menu (the reporting period and the prior-year
// corrections mode), the forecasting and reconciliation switches, and the
// Tools menu items that open the tool windows.

#include "main_window/frmMain.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/PeriodName.h"
#include "foundation/Utilities.h"
#include "foundation/clsDataAccess.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/ModeDatabases.h"
#include "main_window/ToolWindowRegistry.h"
#include "parameters/SelpaParamsScope.h"
#include "parameters/PreloadScope.h"
#include "platform/ui/MsgBox.h"
#include "session/modMain.h"

#include <QAction>
#include <QCoreApplication>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmMain");
const QString kPleaseWait = QStringLiteral("Please wait...");
const QString kProcessingWait = QStringLiteral("Processing data...  Please wait");
const QString kCrLf = QStringLiteral("\r\n");

// The five period items; exactly one carries the check mark.
const QStringList& periodItemNames() {
    // Built on the first call and shared afterwards. initPeriodMenus and switchPeriod loop over
    // this list to move the check mark, so a period item left out of it would keep its old mark
    // when another period is chosen.
    static const QStringList names = {
        QStringLiteral("mnuPeriod_P1"), QStringLiteral("mnuPeriod_P2"), QStringLiteral("mnuPeriod_Annual"),
        QStringLiteral("mnu_PY_P2"),    QStringLiteral("mnu_PY_Annual"),
    };
    return names;
}

// Turns a forecast year index into its menu item name, so 2 gives "mnuFY2". The loops in
// ToggleForecastingMode use the indexes 0 to 3, matching the four mnuFY handlers.
QString forecastItemName(int year) {
    return QStringLiteral("mnuFY") + QString::number(year);
}

bool defaultComponentCheck(std::int32_t year, std::int32_t period) {
    // The start-up check covers every period of the year.
    (void)period;
    return CheckServerComponents(year);
}

// Holds the check that switchPeriod runs before it changes anything. Returning a reference lets
// setPeriodComponentCheck replace the function in place, while the default applies from first use.
frmMain::PeriodComponentCheck& componentCheckSlot() {
    static frmMain::PeriodComponentCheck check = defaultComponentCheck;
    return check;
}

// How a period item reads in a message: "P-2", "Corrected Annual".
QString periodLabel(const QString& itemName, const QString& periodText) {
    // The corrected items share their period text with the regular ones, so the item name decides
    // the prefix: "mnu_PY_P2" with "P-2" reads "Corrected P-2", and "mnuPeriod_P2" reads plain
    // "P-2".
    return itemName.startsWith(QLatin1String("mnu_PY_")) ? QStringLiteral("Corrected ") + periodText
                                                         : periodText;
}

// The existence queries of the two parameter windows for the logon group; the
// values are bound. An empty text for a group that has no query.

}  // namespace

// Replaces the check for later period switches. A null argument restores the default, so the slot
// does not end up without a callable function.
void frmMain::setPeriodComponentCheck(PeriodComponentCheck check) {
    componentCheckSlot() = check ? check : defaultComponentCheck;
}

// ---- Menu wiring -----------------------------------------------------------

void frmMain::connectPeriodItems() {
    using Handler = void (frmMain::*)();
    // Pairs each menu item name with its click handler. The four mnuFY items have separate
    // handlers because a handler takes no arguments and so cannot be told which year was clicked.
    const std::pair<const char*, Handler> items[] = {
        {"mnuPeriod_P1", &frmMain::mnuPeriod_P1_Click},
        {"mnuPeriod_P2", &frmMain::mnuPeriod_P2_Click},
        {"mnuPeriod_Annual", &frmMain::mnuPeriod_Annual_Click},
        {"mnu_PY_P2", &frmMain::mnu_PY_P2_Click},
        {"mnu_PY_Annual", &frmMain::mnu_PY_Annual_Click},
        {"mnuFY0", &frmMain::mnuFY0_Click},
        {"mnuFY1", &frmMain::mnuFY1_Click},
        {"mnuFY2", &frmMain::mnuFY2_Click},
        {"mnuFY3", &frmMain::mnuFY3_Click},
        {"mnuReconciliation", &frmMain::mnuReconciliation_Click},
        {"AB602", &frmMain::AB602_Click},
        {"mnuBatchProcess", &frmMain::mnuBatchProcess_Click},
        {"mnu_NPSLCIEstimate", &frmMain::mnu_NPSLCIEstimate_Click},
        {"mnuSchoolFundingModel", &frmMain::mnuSchoolFundingModel_Click},
        {"mnuParam", &frmMain::mnuParam_Click},
        {"mnuPreload", &frmMain::mnuPreload_Click},
        {"mnuSelpaParams", &frmMain::mnuSelpaParams_Click},
        {"mnuUploadCertifiedData", &frmMain::mnuUploadCertifiedData_Click},
    };
    connectHandlers(items);
}

// ---- Periods ----------------------------------------------------------------

void frmMain::initPeriodMenus() {
    // Derives the check mark and the period text from the period already in gParam(); unlike
    // switchPeriod it runs no component check and saves nothing.
    guarded(kSource, QStringLiteral("Form_Load"), [&] {
        clsGlobalParam& p = gParam();
        QString item;
        QString text;
        if (p.ReportPeriod == 1) {
            item = QStringLiteral("mnuPeriod_P1");
            text = periodName(1);
        } else if (p.ReportPeriod == 2) {
            // The number 2 stands for both P-2 and its corrections, so PeriodSetting has to tell
            // them apart. With ReportPeriod 2 and PeriodSetting "PY_P2", mnu_PY_P2 is checked;
            // with any other setting, mnuPeriod_P2 is.
            item = PeriodSetting == QLatin1String("PY_P2") ? QStringLiteral("mnu_PY_P2")
                                                           : QStringLiteral("mnuPeriod_P2");
            text = periodName(2);
        } else {
            // This branch takes every period number other than 1 and 2, so an unexpected value is
            // shown as Annual.
            item = PeriodSetting == QLatin1String("PY_ANNUAL") ? QStringLiteral("mnu_PY_Annual")
                                                               : QStringLiteral("mnuPeriod_Annual");
            text = periodName(3);
        }
        // Setting every item, not just the chosen one, clears whatever mark was there before and
        // leaves a single one.
        for (const QString& name : periodItemNames()) menuItem(name)->setChecked(name == item);
        p.PeriodText = text;
        // The window's GParam is a separate object from the one gParam() returns. Both need the
        // same text, because tool windows are handed GParam while other code here reads gParam().
        GParam.PeriodText = text;
    });
}

// Shared by all five period items. It checks the components, moves the marks and period values,
// refreshes the window and then saves, with each stage depending on the success of the one before.
// The period number alone does not identify the choice: 2 with "2" is P-2, and 2 with "PY_P2" is
// its correction.
void frmMain::switchPeriod(const QString& itemName, std::int32_t period, const QString& setting,
                           bool refreshCategoryWithTaxes) {
    const QString proc = itemName + QStringLiteral("_Click");
    const QString periodText = periodName(period);
    // Each step runs under the error report; after a step is abandoned nothing
    // further is changed or saved, but the window always comes back enabled.
    bool going = true;
    // The result of guarded feeds the flag, so the first failing step turns every later call into
    // a no-op. Code that must run regardless is placed outside step.
    auto step = [&](const std::function<void()>& fn) {
        if (going) going = guarded(kSource, proc, fn);
    };

    step([&] {
        setEnabled(false);
        ShowWaitMsg(kPleaseWait);
    });

    // The server components of the new period are checked before anything
    // changes: a period whose components are missing is not switched to.
    bool componentsReady = true;
    // Taken before the check marks move, since afterwards the period being left could no longer be
    // named in the message at the end.
    QString oldLabel;
    step([&] {
        const clsGlobalParam& p = gParam();
        QString current;
        for (const QString& name : periodItemNames())
            if (menuItem(name)->isChecked()) current = name;
        oldLabel = periodLabel(current, p.PeriodText);
        // The new period is passed as an argument because gParam() still holds the old one at this
        // point. The year does not change with a period switch.
        componentsReady = componentCheckSlot()(p.ReportYear, period);
    });
    // Stops the remaining steps without an error having occurred. If the check itself fails with
    // an error, componentsReady stays true, so the user gets the error report but not the message
    // about missing components as well.
    if (!componentsReady) going = false;

    step([&] {
        // PeriodSetting, the check marks and both parameter objects change together in one step,
        // ahead of the refreshes, so that the refreshes and the title work with the new period.
        PeriodSetting = setting;
        for (const QString& name : periodItemNames()) menuItem(name)->setChecked(name == itemName);
        clsGlobalParam& p = gParam();
        p.ReportPeriod = period;
        p.PeriodText = periodText;
        GParam.ReportPeriod = period;
        GParam.PeriodText = periodText;
    });
    step([&] {
        // While the mnuTAX_SD item is checked, the category refresh is skipped unless the caller
        // asks for it. Of the five period items, only mnuPeriod_Annual asks for it.
        if (refreshCategoryWithTaxes || !menuItem(QStringLiteral("mnuTAX_SD"))->isChecked())
            Refresh_Forms_By_Category();
    });
    step([&] { RefreshTitle(); });
    // Records the LEA row just before the grids are refreshed. The value -1 means there is no open
    // LEA recordset and therefore no position.
    step([&] {
        mintSavedLEAPosition =
            rsDist && rsDist->isOpen() ? static_cast<std::int16_t>(rsDist->absolutePosition()) : -1;
    });
    step([&] { RefreshTopandBottomGrid(false); });
    // Saving comes last, so settings are written only when the component check passed and every
    // earlier step succeeded.
    step([&] { SaveSettings(); });

    // From here the code runs outside step, because the wait message must go and the window must
    // be enabled again even when the switch was abandoned.
    ShowWaitMsg(QString());
    guarded(kSource, proc, [&] {
        setEnabled(true);
        activateWindow();
    });

    if (!componentsReady) {
        const QString current = oldLabel.isEmpty() ? gParam().PeriodText : oldLabel;
        ui::msgBox(QStringLiteral("The server components for the period ") +
                       periodLabel(itemName, periodText) + QStringLiteral(" are not available.") + kCrLf +
                       QStringLiteral("The period remains ") + current + QStringLiteral("."),
                   ui::mb::Exclamation | ui::mb::OKOnly);
    }
}

void frmMain::mnuPeriod_P1_Click() {
    switchPeriod(QStringLiteral("mnuPeriod_P1"), 1, QStringLiteral("1"), false);
}

void frmMain::mnuPeriod_P2_Click() {
    switchPeriod(QStringLiteral("mnuPeriod_P2"), 2, QStringLiteral("2"), false);
}

void frmMain::mnuPeriod_Annual_Click() {
    switchPeriod(QStringLiteral("mnuPeriod_Annual"), 3, QStringLiteral("3"), true);
}

// guardedValue falls back to true, so if the group cannot be determined the switch is refused
// instead of being let through.
void frmMain::mnu_PY_P2_Click() {
    // Corrections of P-2 do not exist for SELPAs and county auditors.
    const bool refused = guardedValue<bool>(kSource, QStringLiteral("mnu_PY_P2_Click"), [&] {
        const std::int32_t group = gParam().UserGroup;
        if (group != 5 && group != 7) return false;
        ui::msgBox(QStringLiteral("Corrections not applicable for this Period"),
                   ui::mb::Information | ui::mb::OKOnly);
        return true;
    }, true);
    if (refused) return;
    switchPeriod(QStringLiteral("mnu_PY_P2"), 2, QStringLiteral("PY_P2"), false);
}

// Uses the same period number as mnuPeriod_Annual, 3. "PY_ANNUAL" must match the text tested in
// initPeriodMenus, or the next start would check the regular Annual item.
void frmMain::mnu_PY_Annual_Click() {
    switchPeriod(QStringLiteral("mnu_PY_Annual"), 3, QStringLiteral("PY_ANNUAL"), false);
}

// ---- Forecasting and reconciliation ----------------------------------------

void frmMain::mnuFY0_Click() {
    // The year must be stored before the call, because ToggleForecastingMode takes it from
    // mintForecastYear and not from a parameter.
    mintForecastYear = 0;
    ToggleForecastingMode();
}

void frmMain::mnuFY1_Click() {
    mintForecastYear = 1;
    ToggleForecastingMode();
}

void frmMain::mnuFY2_Click() {
    mintForecastYear = 2;
    ToggleForecastingMode();
}

void frmMain::mnuFY3_Click() {
    mintForecastYear = 3;
    ToggleForecastingMode();
}

// The menu handlers enter here. The overload takes its flag by reference and so needs a variable;
// false requests a normal toggle.
void frmMain::ToggleForecastingMode() {
    bool switchBack = false;
    ToggleForecastingMode(switchBack);
}

void frmMain::logoutAfterModeSwitch() {
    mnuNew_Logout_Click();
}

// The common end of both ways out of forecasting: choosing the checked year again, and a forecast
// database that did not open. Callers clear ForecastingMode and the check mark first.
void frmMain::switchBackToCertification() {
    const QString proc = QStringLiteral("ToggleForecastingMode");
    guarded(kSource, proc, [&] {
        ShowWaitMsg(QStringLiteral("Switching to Certification mode! Please wait..."));
        pointSharedConnectionAt(QString());
        menuItem(QStringLiteral("mnuTools_Forecasting_Param"))->setEnabled(false);
    });
    ShowWaitMsg(QString());
    // Placed outside the guard, so the logout follows even if repointing the connection failed.
    logoutAfterModeSwitch();
}

// With bSwitchBack true it undoes forecasting mode without looking at the chosen year. With false
// it enters the year in mintForecastYear, or leaves the mode if that year is already checked. The
// flag is read but not written.
void frmMain::ToggleForecastingMode(bool& bSwitchBack) {
    const QString proc = QStringLiteral("ToggleForecastingMode");
    if (bSwitchBack) {
        guarded(kSource, proc, [&] {
            mintForecastYear = -1;
            gParam().ForecastingMode = 0;
            for (int year = 0; year < 4; ++year) menuItem(forecastItemName(year))->setChecked(false);
            menuItem(QStringLiteral("mnuTools_Forecasting_Param"))->setEnabled(false);
            ModeTitle.clear();
        });
        switchBackToCertification();
        return;
    }

    const int year = mintForecastYear;
    const QString yearText = forecastYearText(year);
    // A year without a text ends the call before any mode, menu or connection has been touched.
    if (yearText.isEmpty()) return;

    // The checked year chosen again leaves forecasting mode.
    enum class Next { Leave, Enter, Stop } next = Next::Stop;
    // The outcome is carried out of the lambda in next, since a return inside it leaves only the
    // lambda. If an error interrupts the block, next is still Stop and the database is left alone.
    guarded(kSource, proc, [&] {
        QAction* item = menuItem(forecastItemName(year));
        if (item->isChecked()) {
            gParam().ForecastingMode = 0;
            item->setChecked(false);
            next = Next::Leave;
            return;
        }
        // Forecasting is on for any nonzero value; the other methods compare with 0.
        gParam().ForecastingMode = -1;
        // Choosing year 2 checks mnuFY2 and clears mnuFY0, mnuFY1 and mnuFY3, so moving directly
        // from one forecast year to another leaves a single mark.
        for (int y = 0; y < 4; ++y) menuItem(forecastItemName(y))->setChecked(y == year);
        menuItem(QStringLiteral("mnuTools_Forecasting_Param"))->setEnabled(true);
        ModeTitle = QStringLiteral("Forecasting ") + yearText;
        next = Next::Enter;
    });
    if (next == Next::Stop) return;
    if (next == Next::Leave) {
        switchBackToCertification();
        return;
    }

    // Starts as false so that an error while closing or opening counts as a failed switch, just
    // like a false result from openForecastDatabase.
    bool opened = false;
    guarded(kSource, proc, [&] {
        ShowWaitMsg(QStringLiteral("Switching to Forecasting mode for the year ") + yearText +
                    QStringLiteral("! Please wait..."));
        // The current connection is closed before the forecast database is opened in its place.
        gAdoUtil().CloseConn();
        opened = openForecastDatabase(year);
    });
    if (!opened) {
        // The mode and menus were already set for forecasting, so they have to be rolled back. The
        // nested call takes the switch-back branch and returns there, so it cannot reach the open
        // again and recurse further.
        bool back = true;
        ToggleForecastingMode(back);
        return;
    }
    guarded(kSource, proc, [&] { menuItem(QStringLiteral("mnuTools_Forecasting_Param"))->setEnabled(true); });
    ShowWaitMsg(QString());
    logoutAfterModeSwitch();
}

void frmMain::mnuReconciliation_Click() {
    const QString proc = QStringLiteral("mnuReconciliation_Click");
    QAction* item = menuItem(QStringLiteral("mnuReconciliation"));

    // The item works as a toggle: with the mode on, a click leaves it without opening a window.
    // With the mode off, the reconciliation window decides what happens.
    if (gParam().ReconciliationMode != 0) {
        guarded(kSource, proc, [&] {
            gParam().ReconciliationMode = 0;
            ShowWaitMsg(QStringLiteral("Switching to Certification mode. Please wait..."));
            // The default file is the working database again now.
            pointSharedConnectionAt(QString());
            item->setChecked(false);
        });
        ShowWaitMsg(QString());
        ModeTitle.clear();
        logoutAfterModeSwitch();
        return;
    }

    // Declared outside the guard because the window's answer is needed after it closes. cancelled
    // starts as true, so an error while the window is shown is handled like a cancel and causes no
    // logout.
    std::unique_ptr<ToolWindow> window;
    bool cancelled = true;
    guarded(kSource, proc, [&] {
        window = createToolWindowOrSay(toolwin::Reconciliation);
        if (!window) return;
        window->showModal();
        cancelled = window->GetCancel();
    });
    if (!window) {
        item->setChecked(false);
        return;
    }
    if (cancelled) {
        item->setChecked(false);
        window.reset();
        return;
    }
    // The window reports its result through gParam().ReconciliationMode, so this test must come
    // after showModal. Nonzero means the mode was entered; zero means a file was chosen without
    // entering it.
    if (gParam().ReconciliationMode != 0) {
        // The window has pointed the shared connection at the reconciled file.
        item->setChecked(true);
        ModeTitle = QStringLiteral("Reconciliation");
    } else {
        // The window has made the chosen file the working database.
        item->setChecked(false);
    }
    // The window is destroyed before the logout starts, so it does not outlive the session it was
    // opened in. Both outcomes above end in a logout.
    window.reset();
    logoutAfterModeSwitch();
}

// ---- Tool windows ------------------------------------------------------------

void frmMain::AB602_Click() {
    guarded(kSource, QStringLiteral("AB602_Click"), [&] {
        // gParam() carries the county highlighted in the window and GParam the logon county. The
        // tool opens only when they agree; mnuBatchProcess_Click applies the same rule.
        if (gParam().CountyID != GParam.CountyID) {
            ui::msgBox(QStringLiteral("Keep your Highlighted County to Logon County and try again."),
                       ui::mb::Critical | ui::mb::OKOnly);
            return;
        }
        if (std::unique_ptr<ToolWindow> w = createToolWindowOrSay(toolwin::AB602)) w->showModal();
    });
}

void frmMain::mnuBatchProcess_Click() {
    guarded(kSource, QStringLiteral("mnuBatchProcess_Click"), [&] {
        if (gParam().CountyID != GParam.CountyID) {
            ui::msgBox(QStringLiteral("Keep your Highlighted County to Logon County and try again."),
                       ui::mb::Critical | ui::mb::OKOnly);
            return;
        }
        if (std::unique_ptr<ToolWindow> w = createToolWindowOrSay(toolwin::Batch)) w->showModal();
    });
}

void frmMain::mnu_NPSLCIEstimate_Click() {
    guarded(kSource, QStringLiteral("mnu_NpsLciEstimate_Click"), [&] {
        if (std::unique_ptr<ToolWindow> w = createToolWindowOrSay(toolwin::NpsLciEstimate)) {
            // The window needs its parameters before showModal, which does not return until the
            // window is closed.
            w->setGlobeParam(GParam);
            w->showModal();
        }
    });
}

void frmMain::mnuSchoolFundingModel_Click() {
    const QString proc = QStringLiteral("mnuSchoolFundingModel_Click");
    bool shown = false;
    guarded(kSource, proc, [&] {
        std::unique_ptr<ToolWindow> w = createToolWindowOrSay(toolwin::FundingModel);
        if (!w) return;
        w->setGlobeParam(GParam);
        w->showModal();
        // Set after showModal returns, so a window that could not be created or that failed skips
        // both Time_Process and the grid refresh below.
        shown = true;
    });
    if (shown) Time_Process();
    // If an event handled by the first doEvents disables the window, the second setEnabled
    // reverses that. The block runs whether or not the funding model was shown.
    guarded(kSource, proc, [&] {
        setEnabled(true);
        doEvents();
        setEnabled(true);
        doEvents();
    });
    // The funding model rewrites certificate numbers of the small-school forms.
    if (shown) guarded(kSource, proc, [&] { RefreshTopandBottomGrid(true); });
}

void frmMain::mnuParam_Click() {
    guarded(kSource, QStringLiteral("mnuParam_Click"), [&] {
        // Leaves only the lambda, which is why the mode is tested again below before the wait text
        // is cleared.
        if (gParam().ForecastingMode == 0) return;
        std::unique_ptr<ToolWindow> w = createToolWindow(toolwin::Param);
        if (!w) {
            ui::msgBox(toolWindowUnavailableText(toolwin::Param), ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        ShowWaitMsg(kProcessingWait);
        w->setGlobeParam(GParam);
        w->showModal();
    });
    // The window takes the wait text away when it has loaded; this covers a
    // window that failed before it got that far.
    if (gParam().ForecastingMode != 0) ShowWaitMsg(QString());
}

// Both parameter items share this method. preload selects the procedure name, the query and the
// message, while windowName selects the window, so the two arguments must belong together. Outside
// forecasting mode it does nothing.
void frmMain::openParameterWindow(const QString& windowName, bool preload) {
    const QString proc = preload ? QStringLiteral("mnuPreload_Click") : QStringLiteral("mnuSelpaParams_Click");
    if (gParam().ForecastingMode == 0) return;
    bool shown = false;
    guarded(kSource, proc, [&] {
        db::Params params;
        // The query builder also fills params, so the text and its bound values must be passed on
        // together.
        const QString sql = preload ? params::preloadScopeQuery(QStringLiteral("Preload"), GParam.LogonUserGroup, GParam, params) : params::selpaParamsQuery(QStringLiteral("LeaSelpaParams"), GParam.LogonUserGroup, GParam, params);
        bool found = false;
        // With no query for the logon group, found stays false and the user gets the same message
        // as for a query that returned no rows.
        if (!sql.isEmpty()) {
            clsMyAdoUtils& utility = gAdoUtil();
            std::unique_ptr<db::Recordset> rs =
                clsDataAccess().GetRecordset(sql, params, utility.ConnectionString, &utility.Conn());
            // A read that failed has been reported already.
            if (!rs || !rs->isOpen()) return;
            found = rs->recordCount() >= 1 && !rs->EOF();
        }
        if (!found) {
            // Each item says which data it did not find.
            ui::msgBox(preload ? QStringLiteral("No matching Preload data available for this login. Cannot continue..")
                               : QStringLiteral("No matching SELPA parameters available for this login. Cannot continue.."),
                       ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        // The recordset was local to the block above and is already released, so it is not held
        // open while the modal window is up.
        std::unique_ptr<ToolWindow> w = createToolWindowOrSay(windowName);
        if (!w) return;
        w->setGlobeParam(GParam);
        ShowWaitMsg(kProcessingWait);
        // Set before showModal, unlike in mnuSchoolFundingModel_Click, because here it means that
        // a wait text is showing. It is then cleared below even if the window fails.
        shown = true;
        w->showModal();
    });
    if (shown) ShowWaitMsg(QString());
}

void frmMain::mnuPreload_Click() {
    openParameterWindow(toolwin::Preload, true);
}

void frmMain::mnuSelpaParams_Click() {
    openParameterWindow(toolwin::LeaSelpaParams, false);
}

void frmMain::mnuUploadCertifiedData_Click() {
    guarded(kSource, QStringLiteral("mnuUploadCertifiedData_Click"), [&] {
        // Without a window the condition is false and nothing is shown; otherwise the window is
        // destroyed as soon as showModal returns.
        if (std::unique_ptr<ToolWindow> w = createToolWindowOrSay(toolwin::Transfer)) w->showModal();
    });
}

}  // namespace pd
