#include "platform/system/Settings.h"

#include "platform/files/CheckedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace pd::sys {

namespace {

const QString kOrganisation = QStringLiteral("QTV-OVM");
const QString kApplication = QStringLiteral("QTV-OVM");
const QString kGroup = QStringLiteral("Setting");

QMutex& storeMutex() {
    static QMutex m;
    return m;
}

QString& iniPathRef() {
    static QString path;
    return path;
}

// The platform's per-user store file, where the settings library keeps the
// organisation's and application's settings (only its name is asked for).
QString userStoreFile() {
    static const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication).fileName();
    return file;
}

QString currentStoreFile() { return iniPathRef().isEmpty() ? userStoreFile() : iniPathRef(); }

QString keyInGroup(const QString& key) { return kGroup + QLatin1Char('/') + key; }

// The value the store's file holds, as the settings library reads it.
std::optional<QString> storedValue(const QString& file, const QString& key) {
    const QSettings store(file, QSettings::IniFormat);
    const QVariant v = store.value(keyInGroup(key));
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QByteArray fileBytes(const QString& path, bool* read = nullptr) {
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (read) *read = opened || !f.exists();
    return opened ? f.readAll() : QByteArray();
}

// A file's size and time of change to the millisecond, as the settings
// library compares them.
struct FileStamp {
    qint64 size = -1;
    qint64 modified = 0;
    static FileStamp of(const QString& path) {
        const QFileInfo info(path);
        return info.exists() ? FileStamp{info.size(), info.lastModified().toMSecsSinceEpoch()} : FileStamp{};
    }
};

// A failed write of the store's new content: the system's reason when the
// failing call left one, else what failed.
[[noreturn]] void failWrite(const QString& file, int error, const QString& what) {
    throw files::FileWriteError(file, error, error == 0 ? what : QString());
}

// The system's error of a write of so many bytes into a new file of folder
// (0 when it is taken): why a write the settings library made, which says
// only that it failed or came out short, did not fit. Nothing is kept.
int roomError(const QString& folder, qint64 bytes) {
    try {
        files::CheckedFile probe(QDir(folder).filePath(QStringLiteral("room")));
        probe.write(QByteArray(static_cast<qsizetype>(bytes), '\0'));
        return 0;   // the probe is abandoned, never put in place
    } catch (const files::FileWriteError& e) {
        return e.systemError();
    }
}

// Writes bytes to a private file (not the store).
void writePrivate(const QString& store, const QString& path, const QByteArray& bytes) {
    try {
        files::writeFile(path, bytes, {.access = files::WriteOptions::Access::OwnerOnly});
    } catch (const files::FileWriteError& e) {
        failWrite(store, e.systemError(), QStringLiteral("its new content could not be made"));
    }
}

// Every key and value the settings library holds.
QMap<QString, QVariant> allValues(const QSettings& s) {
    QMap<QString, QVariant> values;
    for (const QString& key : s.allKeys()) values.insert(key, s.value(key));
    return values;
}

// One change of the store, between processes as the settings library makes
// it: under the library's lock file beside the store, the library rewrites the
// store's content with the change; here it does so in a private copy, which
// is read back and checked and then put in place of the store by the checked
// writer (whole, or not at all: FileWriteError).
void writeChange(const QString& file, const std::function<void(QSettings&)>& change,
                 const std::function<bool(const QSettings&)>& holdsChange) {
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        throw files::FileWriteError(file, ENOENT, QStringLiteral("its folder could not be made"));
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.lock())
        failWrite(file, roomError(info.absolutePath(), 256), QStringLiteral("its lock file could not be made"));

    bool readable = false;
    const QByteArray before = fileBytes(file, &readable);
    if (!readable) throw files::FileWriteError(file, EACCES, QStringLiteral("it could not be read"));
    const FileStamp stampBefore = FileStamp::of(file);

    const QTemporaryDir work(QDir::temp().filePath(QStringLiteral("pd-settings-XXXXXX")));
    if (!work.isValid()) failWrite(file, errno, QStringLiteral("no room for its new content could be made"));
    const QString copy = work.filePath(QStringLiteral("store.ini"));
    writePrivate(file, copy, before);
    QSettings edited(copy, QSettings::IniFormat);
    change(edited);
    errno = 0;
    edited.sync();
    // The library says only that its write failed (and a store it found odd,
    // a FormatError, it writes all the same, as here); the system's error of
    // the call that failed is the last one it met.
    if (edited.status() == QSettings::AccessError)
        failWrite(file, errno, QStringLiteral("its new content could not be made"));
    const QByteArray after = fileBytes(copy);
    // The new content as the library reads it back, from a file it has not
    // read before, is what it holds with the change; only then does it
    // replace the store. (The library takes a write cut short by a full disk
    // for a whole one.)
    const QString check = work.filePath(QStringLiteral("check.ini"));
    writePrivate(file, check, after);
    const QSettings readBack(check, QSettings::IniFormat);
    if (readBack.status() == QSettings::AccessError || allValues(readBack) != allValues(edited) || !holdsChange(readBack))
        failWrite(file, roomError(work.path(), after.size() + 1),
                  QStringLiteral("its new content did not read back as written"));
    files::writeFile(file, after);

    // The library takes a file whose size and time of change (to the
    // millisecond) are those it read as unchanged; a rewrite within the same
    // millisecond is given a later time so that the next read sees it.
    const FileStamp stampAfter = FileStamp::of(file);
    if (stampAfter.size == stampBefore.size && stampAfter.modified == stampBefore.modified) {
        const qint64 ms = stampBefore.modified + 1;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000}};
        ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0);
    }
}

}  // namespace

QString Settings::storePath() {
    QMutexLocker lock(&storeMutex());
    return iniPathRef();
}

QString Settings::get(const QString& key, const QString& defaultValue) {
    QMutexLocker lock(&storeMutex());
    return storedValue(currentStoreFile(), key).value_or(defaultValue);
}

void Settings::set(const QString& key, const QString& value) {
    QMutexLocker lock(&storeMutex());
    const QString file = currentStoreFile();
    if (storedValue(file, key) == value) return;   // unchanged: nothing is written
    writeChange(
        file, [&](QSettings& s) { s.setValue(keyInGroup(key), value); },
        [&](const QSettings& s) { return s.value(keyInGroup(key)).toString() == value && s.contains(keyInGroup(key)); });
}

void Settings::remove(const QString& key) {
    QMutexLocker lock(&storeMutex());
    const QString file = currentStoreFile();
    if (!storedValue(file, key)) return;
    writeChange(
        file, [&](QSettings& s) { s.remove(keyInGroup(key)); },
        [&](const QSettings& s) { return !s.contains(keyInGroup(key)); });
}

QString Settings::storeFile() {
    QMutexLocker lock(&storeMutex());
    return currentStoreFile();
}

QString Settings::installationValue(const QString& programFolder, const QString& key) {
    const QString file = QDir(programFolder).filePath(QStringLiteral("Data/Installation.ini"));
    if (!QFileInfo::exists(file)) return QString();
    return QSettings(file, QSettings::IniFormat).value(keyInGroup(key)).toString();
}

void Settings::setStorePath(const QString& iniPath) {
    QMutexLocker lock(&storeMutex());
    iniPathRef() = iniPath;
}

}  // namespace pd::sys
