#include "main_window/RegisterFormWindows.h"

#include "entry_screen_services/FormWindow.h"
#include "exchange/frmImportAscii.h"
#include "exchange/frmUpdateCDS.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/ToolWindowRegistry.h"
#include "main_window/frmMain.h"
#include "session/frmLogon.h"
#include "session/modMain.h"

#include <QAction>
#include <memory>

namespace pd {

namespace {

// A form window as the navigator opens it: made new for every opening over the
// main window, shown modal, released when it returns.
template <class Window>
class FormEntryWindow : public EntryWindow {
public:
    FormEntryWindow() : m_window(std::make_unique<Window>(hasMainWindow() ? &mainWindow() : nullptr)) {}
    void showModal() override { m_window->showModal(); }
private:
    std::unique_ptr<Window> m_window;
};

template <class Window>
void registerWindow(const QString& formName) {
    registerEntryScreen(formName, [] { return std::make_unique<FormEntryWindow<Window>>(); });
}

// The ASCII import window, opened by File > Import > ASCII File.
class AsciiImportToolWindow : public ToolWindow {
public:
    AsciiImportToolWindow() : m_dialog(std::make_unique<frmImportAscii>(hasMainWindow() ? &mainWindow() : nullptr)) {}
    void showModal() override { m_dialog->exec(); }
private:
    std::unique_ptr<frmImportAscii> m_dialog;
};

}  // namespace

void registerFormWindows() {
    FormWindowServices& s = formWindowServices();
    s.printerSetup = [] { ShowPrinterSetup(); };
    s.closeWaitMessage = [] { ShowWaitMsg(QString()); };
    printServices().waitMessage = [](const QString& text) { ShowWaitMsg(text); };
    printServices().correctionPeriod = [] {
        if (!hasMainWindow()) return false;
        for (const char* item : {"mnu_PY_P2", "mnu_PY_Annual"}) {
            QAction* a = mainWindow().menuItem(QString::fromLatin1(item));
            if (a && a->isChecked()) return true;
        }
        return false;
    };

    registerWindow<frmATT_SD>(QStringLiteral("ATT_SD"));
    registerToolWindow(QStringLiteral("frmImportAscii"), [] { return std::make_unique<AsciiImportToolWindow>(); });
    logonWindowHooks().makeReferenceUpdateWindow = [] { return static_cast<QWidget*>(new frmUpdateCDS); };
}

}  // namespace pd
