/*
 * Takes the password from the settings store or, failing that, from the installation file, and
 * words the message for when neither has one.
 */
#include "exchange/CertifiedFilePassword.h"

#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"

namespace pd::exchange {

QString certifiedFilePassword(const QString& programFolder) {
    bool wasPlain = false;
    QString value = sys::readProtectedSetting(kExportPasswordSetting, &wasPlain);
    if (!value.isEmpty()) {
        // A plain value left by an earlier version is stored sealed from now on.
        if (wasPlain) sys::writeProtectedSetting(kExportPasswordSetting, value);
        return value;
    }
    // A stored password wins: a different one in the installation file is not looked at.
    value = sys::Settings::installationValue(programFolder, kExportPasswordSetting);
    // Nothing is stored for an empty value, so the next call tries both places again.
    if (!value.isEmpty()) sys::writeProtectedSetting(kExportPasswordSetting, value);
    return value;
}

QString missingPasswordText() {
    return QStringLiteral("The certified data file password is not set. Ask your system administrator to set "
                          "\"ExportDatabasePassword\" and try again.");
}

}  // namespace pd::exchange
