#pragma once
// Program-wide values, one per process.

#include <QString>
#include <cstdint>

namespace pd {

extern QString gVersionText;        // "2.05" for version 2.0.5
extern std::int32_t ProcessId;
extern QString PeriodSetting;       // "", "1".."3", "PY_P2", "PY_ANNUAL"
extern QString LogOutFlag;          // "LogOut" while a logout is under way
extern QString CurrentWindowName;   // the window about to run its open bookkeeping
extern QString gConnectionString;   // of the most recently created database utility
extern QString UserWindowMode;      // "New User", "Edit", "ImportContact"
extern QString NewContactName;
extern QString ModeTitle;           // "", "Reconciliation", "Forecasting 2002-2003", ...

// The program's version numbers; gVersionText is built from them at start-up.
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 5;
QString versionText();          // major "." minor revision run together: "2.05"

}  // namespace pd
