// The File > Print commands that open the revenue report window.

#include "main_window/frmMain.h"

#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "main_window/ToolWindowRegistry.h"
#include "reports/ReportRun.h"

#include <QAction>

namespace pd {

void frmMain::connectRevenueReportItems() {
    static const std::pair<const char*, void (frmMain::*)()> items[] = {
        {"mnu_CtyLimits", &frmMain::mnu_CtyLimits_Click},
        {"mnu_DstLimits", &frmMain::mnu_DstLimits_Click},
        {"mnuAB602Report", &frmMain::mnuAB602Report_Click},
        {"mnuNPSLCIEstimateReport", &frmMain::mnuNPSLCIEstimateReport_Click},
    };
    for (const auto& [name, handler] : items) {
        QAction* action = menuItem(QString::fromLatin1(name));
        if (!action) continue;
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this, action, handler = handler] {
            if (catalogReadyFor(action)) (this->*handler)();
        });
    }
}

void frmMain::openRevenueReports(const char* item, const QString& procedure, int mode) {
    QAction* action = menuItem(QString::fromLatin1(item));
    const bool completed = guarded(QStringLiteral("frmMain"), procedure, [&] {
        // The rule of every File > Print command: a system printer, or the
        // printer setup's PDF file.
        if (!reports::printerReady()) {
            setFocus();
            return;
        }
        std::unique_ptr<ToolWindow> w = createToolWindowOrSay(toolwin::RevReport);
        if (!w) return;
        // The ticked item marks the open report window's command.
        if (action) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        w->setGlobeParam(GParam);
        w->setReportMode(mode);
        struct Untick {
            QAction* a;
            ~Untick() {
                if (a) a->setChecked(false);
            }
        } untick{action};
        w->showModal();
    });
    // A window that failed while it loaded leaves no hourglass behind.
    if (!completed) ScreenMouseEnabled(true);
}

void frmMain::mnu_CtyLimits_Click() { openRevenueReports("mnu_CtyLimits", QStringLiteral("mnu_CtyLimits_Click"), 1); }
void frmMain::mnu_DstLimits_Click() { openRevenueReports("mnu_DstLimits", QStringLiteral("mnu_DstLimits_Click"), 2); }
void frmMain::mnuAB602Report_Click() {
    openRevenueReports("mnuAB602Report", QStringLiteral("mnuAB602Report_Click"), 3);
}
void frmMain::mnuNPSLCIEstimateReport_Click() {
    openRevenueReports("mnuNPSLCIEstimateReport", QStringLiteral("mnuNPSLCIEstimateReport_Click"), 4);
}

}  // namespace pd
