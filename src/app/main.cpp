// The program PellucineDesk.
#include "main_window/RegisterFormWindows.h"
#include "session/ShutdownSignals.h"
#include "session/modMain.h"
#include "platform/ui/EventLoops.h"

#include <QApplication>
#include <QWidget>

namespace {

bool anyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->parentWidget() &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    pd::ui::Application app(argc, argv);
    pd::SetApplicationIdentity();

    pd::registerFormWindows();
    // A shutdown or a logout (SIGTERM) and a hang-up end the program as
    // File > Exit does, its working database closed.
    pd::installShutdownSignals();
    pd::Main();
    // A successful logon has left the main window open; it runs the session.
    if (!anyWindowOpen()) return 0;
    return app.exec();
}
