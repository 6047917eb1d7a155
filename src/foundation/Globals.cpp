/*
 * Holds the single definitions of the process-wide values and builds the version text.
 */
#include "foundation/Globals.h"

namespace pd {

QString gVersionText;
std::int32_t ProcessId = 0;
QString PeriodSetting;
QString LogOutFlag;
QString CurrentWindowName;
QString gConnectionString;
QString UserWindowMode;
QString NewContactName;
QString ModeTitle;

QString versionText() {
    // Each number becomes text before the +, so 0 and 5 join as "05" rather than add up to 5.
    return QString::number(kVersionMajor) + QLatin1Char('.') + QString::number(kVersionMinor) +
           QString::number(kVersionRevision);
}

}  // namespace pd
