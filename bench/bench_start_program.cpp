// The program's start as its main() makes it, ended as soon as the logon
// window is shown: the child that pd_bench_start times. The server libraries
// are loaded from the given library folder (the build's program folder),
// since this executable does not live there.
//
// Usage: pd_bench_start_program <program folder> <library folder>
//   exits 0 once the logon window has painted; 1 when start-up ended before.

#include "StartBench.h"
#include "foundation/AppInstance.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/components/ComponentLoader.h"
#include "session/LogonHooks.h"
#include "session/modMain.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    pd::bench::phase("main");
    QApplication app(argc, argv);
    pd::bench::phase("application");
    pd::SetApplicationIdentity();
    if (argc < 3) {
        std::fprintf(stderr, "usage: pd_bench_start_program <program folder> <library folder>\n");
        return 2;
    }
    pd::sys::ComponentLoader::setProgramDir(QString::fromLocal8Bit(argv[2]));

    pd::registerFormWindows();
    auto make = pd::logonHooks().makeLogonWindow;
    pd::logonHooks().makeLogonWindow = [make]() -> QWidget* {
        pd::bench::phase("checks");
        QWidget* w = make ? make() : nullptr;
        pd::bench::phase("window");
        // The single-instance lock goes as at the end of a session, so that
        // the next start does not find a lock left by a dead copy.
        if (w) new pd::bench::ExitWhenShown(w, &pd::EndApp);
        return w;
    };
    const pd::StartOutcome outcome = pd::Main(QString::fromLocal8Bit(argv[1]), true);
    std::fprintf(stderr, "start-up ended before the logon window was shown (outcome %d)\n", static_cast<int>(outcome));
    return 1;
}
