#include "exchange/CertifiedFilePassword.h"

#include "platform/system/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace pd::exchange {

QString certifiedFilePassword(const QString& programFolder) {
    QString value = sys::Settings::get(kExportPasswordSetting);
    if (!value.isEmpty()) return value;
    const QString installation = QDir(programFolder).filePath(QStringLiteral("Data/Installation.ini"));
    if (!QFileInfo::exists(installation)) return QString();
    QSettings file(installation, QSettings::IniFormat);
    value = file.value(QStringLiteral("Setting/") + kExportPasswordSetting).toString();
    if (!value.isEmpty()) sys::Settings::set(kExportPasswordSetting, value);
    return value;
}

QString missingPasswordText() {
    return QStringLiteral("The certified data file password is not set. Ask your system administrator to set "
                          "\"ExportDatabasePassword\" and try again.");
}

}  // namespace pd::exchange
