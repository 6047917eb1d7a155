#pragma once
// The shared password of certified data files. It is one value that every
// installation shares (a file exported by one installation opens in another),
// kept sealed as the setting "ExportDatabasePassword" of the settings store
// (see ProtectedSetting.h). Its first value comes with the installation: the
// program folder's Data/Installation.ini ([Setting] ExportDatabasePassword),
// taken into the settings store at first use; a plain value found in the store
// is sealed when it is read. The value is never shown or logged.

#include <QString>

namespace pd::exchange {

inline const QString kExportPasswordSetting = QStringLiteral("ExportDatabasePassword");

// The password, or the empty text when neither the store nor the installation
// file holds one.
QString certifiedFilePassword(const QString& programFolder);

// The message shown when no password is set.
QString missingPasswordText();

}  // namespace pd::exchange
