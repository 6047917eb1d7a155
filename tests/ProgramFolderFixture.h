#pragma once
// A base for tests that open the program's windows over a program folder of
// their own: the working database copied in, the global session context and
// the shared connection made for each case and taken down after it.

#include "TestSupport.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

namespace pd::test {

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        gParam().BasePath = dir.path();
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
    }
    void TearDown() override {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    TempDir dir;
};

}  // namespace pd::test
