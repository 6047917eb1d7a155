// Shared main of every test program: a headless application, message boxes
// answered by script, a private settings store, and Abort that throws.
#include "TestSupport.h"

#include "foundation/ErrHandler.h"
#include "platform/system/Settings.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv) {
    // Run again by a test as another program holding a database's write lock.
    if (argc == 3 && std::strcmp(argv[1], "--hold-write-lock") == 0) return pd::test::holdWriteLockAndWait(argv[2]);
    pd::test::leaveTheSessionBusOut();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    pd::ui::Application app(argc, argv);
    QTemporaryDir settingsDir;
    pd::sys::Settings::setStorePath(settingsDir.filePath("settings.ini"));
    pd::ui::MsgBoxScript::setHeadless(true);
    pd::test::keepEveryBoxShown();
    pd::setAbortHandler([] { throw pd::ProgramAborted{}; });
    // The server libraries are built into the program folder, not beside the tests.
    pd::test::restoreLibraryDir();
    ::testing::InitGoogleTest(&argc, argv);
    return pd::test::closeTheRun(RUN_ALL_TESTS());
}
