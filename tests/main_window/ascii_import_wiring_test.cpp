// The ASCII import window is what File > Import > ASCII File opens, and the
// reference update window is what the logon window's Get Latest opens.
#include "main_window/RegisterFormWindows.h"
#include "main_window/ToolWindowRegistry.h"
#include "session/frmLogon.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace pd {
namespace {

TEST(AsciiImportWiring, ImportWindowAndGetLatestWindowAreRegistered) {
    const auto previous = logonWindowHooks().makeReferenceUpdateWindow;
    registerFormWindows();
    EXPECT_TRUE(isToolWindowRegistered(QStringLiteral("frmImportAscii")));
    ASSERT_TRUE(static_cast<bool>(logonWindowHooks().makeReferenceUpdateWindow));
    std::unique_ptr<QWidget> w(logonWindowHooks().makeReferenceUpdateWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmUpdateCDS"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importing data for Get Latest"));
    logonWindowHooks().makeReferenceUpdateWindow = previous;
}

}  // namespace
}  // namespace pd
