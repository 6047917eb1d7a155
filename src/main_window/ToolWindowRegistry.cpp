/*
 * Keeps one map for the whole program from window name to factory and makes a new tool window on
 * request. Registration fills the map, createToolWindow() looks a name up and runs its factory,
 * and createToolWindowOrSay() adds the information box when that gives nothing. The caller owns
 * the window it receives. There is no lock, so registration and lookup belong on one thread.
 */
#include "main_window/ToolWindowRegistry.h"

#include "platform/ui/MsgBox.h"

#include <QHash>

namespace pd {

namespace {

QHash<QString, ToolWindowFactory>& factories() {
    // Built at the first call, so a registration made during another file's static initialisation
    // finds a live map.
    static QHash<QString, ToolWindowFactory> map;
    return map;
}

// Readable names for the information box.
QString windowCaption(const QString& windowName) {
    static const QHash<QString, QString> captions = {
        {toolwin::AB602, QStringLiteral("Calculate AB 602")},
        {toolwin::Batch, QStringLiteral("Calculate Revenue Limit")},
        {toolwin::NpsLciEstimate, QStringLiteral("Calculate NPS/LCI Estimate")},
        {toolwin::FundingModel, QStringLiteral("Small School Funding Model")},
        {toolwin::Param, QStringLiteral("State Parameters")},
        {toolwin::Preload, QStringLiteral("Preload data")},
        {toolwin::LeaSelpaParams, QStringLiteral("SELPA Parameters")},
        {toolwin::Reconciliation, QStringLiteral("Reconciliation")},
        {toolwin::Transfer, QStringLiteral("Upload Certified Data")},
        {toolwin::Import, QStringLiteral("Import Certified Data")},
    };
    // A name without a caption is shown as it stands: toolwin::RevReport appears as
    // "frmRevReport".
    return captions.value(windowName, windowName);
}

}  // namespace

void registerToolWindow(const QString& windowName, ToolWindowFactory factory) {
    // An empty factory is not stored, because calling an empty std::function throws
    // std::bad_function_call.
    if (factory)
        factories().insert(windowName, std::move(factory));
    else
        factories().remove(windowName);
}

void unregisterToolWindow(const QString& windowName) {
    factories().remove(windowName);
}

bool isToolWindowRegistered(const QString& windowName) {
    return factories().contains(windowName);
}

QStringList registeredToolWindows() {
    QStringList names = factories().keys();
    names.sort();
    return names;
}

std::unique_ptr<ToolWindow> createToolWindow(const QString& windowName) {
    const auto it = factories().constFind(windowName);
    if (it == factories().constEnd() || !*it) return nullptr;
    return (*it)();
}

QString toolWindowUnavailableText(const QString& windowName) {
    return QStringLiteral("The window \"") + windowCaption(windowName) +
           QStringLiteral("\" is not available in this build.");
}

std::unique_ptr<ToolWindow> createToolWindowOrSay(const QString& windowName) {
    std::unique_ptr<ToolWindow> w = createToolWindow(windowName);
    if (!w) ui::msgBox(toolWindowUnavailableText(windowName), ui::mb::Information | ui::mb::OKOnly);
    return w;
}

}  // namespace pd
