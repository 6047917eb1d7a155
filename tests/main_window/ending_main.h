#pragma once
// The main window with the program's ending recorded instead of done.

#include "main_window/frmMain.h"

#include <vector>

namespace pd::test {

class EndingMain : public frmMain {
public:
    std::vector<int> exitCodes;

protected:
    void endProgram(int exitCode) override { exitCodes.push_back(exitCode); }
};

}  // namespace pd::test
