#pragma once
// The per-user settings store: organisation and application "QTV-OVM", group
// "Setting". Tests point it at a private folder with setStorePath.

#include <QString>
#include <QVariant>

namespace pd::sys {

class Settings {
public:
    static QString get(const QString& key, const QString& defaultValue = QString());
    static void set(const QString& key, const QString& value);
    static void remove(const QString& key);
    // Keeps the store in an INI file at this path (tests, portable runs).
    static void setStorePath(const QString& iniPath);
    // The INI path in use; empty for the platform's own per-user store.
    static QString storePath();
};

}  // namespace pd::sys
