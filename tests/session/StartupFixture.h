#pragma once
// Resets the program-wide state that start-up and the main window touch.

#include "edit_check/clsECheck.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/AppInstance.h"
#include "platform/system/Settings.h"
#include "platform/ui/MsgBox.h"
#include "session/LogonHooks.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace pd::test {

inline void resetProgramState() {
    // The session's engines work on the utility object destroyed below.
    destroySessionEngines();
    destroyGlobalAdoUtil();
    destroyGlobalParam();
    EndApp();
    ui::MsgBoxScript::clear();
    sys::Settings::remove(QStringLiteral("BasePath"));
    sys::Settings::remove(QStringLiteral("Period"));
    logonHooks() = LogonHooks{};
    PeriodSetting.clear();
    LogOutFlag.clear();
    CurrentWindowName.clear();
    ProcessId = 0;
}

// Closes every window a test left open.
inline void closeAllWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    QApplication::processEvents();
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override {
        closeAllWindows();
        resetProgramState();
    }
};

}  // namespace pd::test
