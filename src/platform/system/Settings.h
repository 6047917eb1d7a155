#pragma once
// The per-user settings store: organisation and application "QTV-OVM", group
// "Setting", in the settings library's INI file (the platform's per-user file,
// so that existing stores keep working). Tests point it at a private folder
// with setStorePath. Every read and write of a settings file goes through
// here. The settings library reads the store at each get and makes each
// change, under its own lock file between processes, so the file stays in
// its format; the changed content is read back and checked before the
// checked writer puts it in place of the store.

#include <QString>
#include <QVariant>

namespace pd::sys {

class Settings {
public:
    static QString get(const QString& key, const QString& defaultValue = QString());
    // set and remove store the change at once; a value set to what the store
    // holds, or the removal of a key it does not hold, writes nothing. A
    // store that cannot be written (the disk is full, the folder is
    // read-only) raises files::FileWriteError naming the store's file and the
    // reason; the file then keeps its earlier content and get reads the
    // earlier value.
    static void set(const QString& key, const QString& value);
    static void remove(const QString& key);
    // Keeps the store in an INI file at this path (tests, portable runs).
    static void setStorePath(const QString& iniPath);
    // The INI path in use; empty for the platform's own per-user store.
    static QString storePath();
    // The file the store is kept in: the INI path in use, else the platform's
    // per-user file.
    static QString storeFile();
    // A value the installation put in the program folder's
    // Data/Installation.ini (group "Setting"); empty when the file or the
    // value is not there. The file is only read.
    static QString installationValue(const QString& programFolder, const QString& key);
};

}  // namespace pd::sys
