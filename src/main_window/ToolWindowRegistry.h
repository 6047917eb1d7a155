#pragma once
// The tool windows that the main window's Tools menu opens (the batch
// calculations, the NPS/LCI estimate, the small school funding model, the
// forecasting parameter windows, the reconciliation and upload windows) belong
// to other parts of the program. Each registers a factory here under its
// window name; the main window makes a new window for every opening, hands it
// the main window's context where the window takes one, shows it modal and
// releases it as soon as it has closed.

#include "foundation/clsGlobalParam.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pd {

// What the main window needs of a tool window.
class ToolWindow {
public:
    virtual ~ToolWindow() = default;
    // The GlobeParam property: the window keeps this object as its context (a
    // reference, not a copy), so whatever it writes there the main window sees
    // afterwards. Windows that read the session context themselves ignore it.
    virtual void setGlobeParam(clsGlobalParam& context) { (void)context; }
    // The mode a window that serves several commands opens in (the revenue
    // report window: 1 county, 2 district, 3 AB 602, 4 NPS/LCI estimate).
    virtual void setReportMode(int mode) { (void)mode; }
    // Shows the window modal; returns once it has closed.
    virtual void showModal() = 0;
    // The window's cancel flag (GetCancel) for windows that have one: false when
    // the window opens, true only after its Cancel button.
    virtual bool GetCancel() const { return false; }
};

using ToolWindowFactory = std::function<std::unique_ptr<ToolWindow>()>;

// The window names the main window opens.
namespace toolwin {
inline const QString AB602 = QStringLiteral("frmAB602");
inline const QString Batch = QStringLiteral("frmBatch");
inline const QString NpsLciEstimate = QStringLiteral("frmNpsLciEstimate");
inline const QString FundingModel = QStringLiteral("frmFEFHFundingModel");
inline const QString Param = QStringLiteral("frmParam");
inline const QString Preload = QStringLiteral("frmPreload");
inline const QString LeaSelpaParams = QStringLiteral("frmLeaSelpaParams");
inline const QString Reconciliation = QStringLiteral("frmReconciliation");
inline const QString Transfer = QStringLiteral("frmTransfer");
inline const QString Import = QStringLiteral("frmImport");             // certified data import (takes GParam)
inline const QString ImportAscii = QStringLiteral("frmImportAscii");   // ASCII form file import
inline const QString RevReport = QStringLiteral("frmRevReport");       // revenue reports (takes GParam and a mode)
}  // namespace toolwin

// Registers (or, with an empty factory, removes) the factory of a window name.
void registerToolWindow(const QString& windowName, ToolWindowFactory factory);
void unregisterToolWindow(const QString& windowName);
bool isToolWindowRegistered(const QString& windowName);
// The names of the windows registered, sorted.
QStringList registeredToolWindows();

// A new window of that name; null when no factory is registered or the factory
// gives none.
std::unique_ptr<ToolWindow> createToolWindow(const QString& windowName);

// The information box text for a window that this build does not have.
QString toolWindowUnavailableText(const QString& windowName);

// createToolWindow, and when it gives no window the information box saying so
// (titled with the program title). Null then.
std::unique_ptr<ToolWindow> createToolWindowOrSay(const QString& windowName);

}  // namespace pd
