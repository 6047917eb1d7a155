#include "main_window/RegisterFormWindows.h"

#include "entry_screen_services/FormWindow.h"
#include "forms/charter_revenue_limit/frmATT_CS_RL.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/frmMain.h"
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

}  // namespace

void registerFormWindows() {
    FormWindowServices& s = formWindowServices();
    s.printerSetup = [] { ShowPrinterSetup(); };
    s.closeWaitMessage = [] { ShowWaitMsg(QString()); };
    s.correctionPeriod = [] {
        if (!hasMainWindow()) return false;
        for (const char* item : {"mnu_PY_P2", "mnu_PY_Annual"}) {
            QAction* a = mainWindow().menuItem(QString::fromLatin1(item));
            if (a && a->isChecked()) return true;
        }
        return false;
    };

    registerWindow<frmATT_SD>(QStringLiteral("ATT_SD"));
    registerWindow<frmATT_CS_RL>(QStringLiteral("ATT_CS_RL"));
}

}  // namespace pd
