#pragma once
// A base for tests of the database helpers: the global context on a private
// folder whose working database a script makes, with the global context and
// database utility torn down and the scripted message boxes cleared after each
// case.

#include "TestSupport.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QString>
#include <gtest/gtest.h>

namespace pd::test {

class ScriptedDbTest : public ::testing::Test {
protected:
    // Makes the global context with its BasePath on dir and the working
    // database there from script (an empty file when script is empty).
    void openContext(const QString& script) {
        ui::MsgBoxScript::clear();
        createGlobalParam();
        gParam().BasePath = dir.path();
        makeScriptedDb(gParam().MDBFile(), script);
    }
    void TearDown() override {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }
    // The text of the one "Exception" box shown, or fails.
    static QString onlyExceptionText() {
        const auto& shown = ui::MsgBoxScript::shown();
        EXPECT_EQ(shown.size(), 1u);
        if (shown.empty()) return QString();
        EXPECT_EQ(shown.front().title, "Exception");
        return shown.front().text;
    }
    TempDir dir;
};

}  // namespace pd::test
