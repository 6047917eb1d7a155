#include "platform/system/Settings.h"

#include "platform/files/CheckedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <memory>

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

// A store object for one operation, opened on the group. QSettings objects on
// one store share their cache, so writes are seen by the next read at once.
std::unique_ptr<QSettings> openStore() {
    std::unique_ptr<QSettings> s;
    if (iniPathRef().isEmpty())
        s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                        kApplication);
    else
        s = std::make_unique<QSettings>(iniPathRef(), QSettings::IniFormat);
    s->beginGroup(kGroup);
    return s;
}

// The store writes its file itself, whole or not at all, and tells only that
// the write failed. The reason is the one a checked write of the same size
// beside it meets (it is never committed).
QString whyNotWritten(const QString& file, qint64 size, int* error) {
    *error = 0;
    try {
        files::CheckedFile probe(file);
        probe.write(QByteArray(size, '\n'));
    } catch (const files::FileWriteError& e) {
        *error = e.systemError();
        return QString();
    }
    return QStringLiteral("the settings store refused the write");
}

// Stores the change made on s. On a failure the earlier value goes back
// into the store's memory, so that what is read is what the file holds, and
// the failure is raised.
void storeChange(QSettings& s, const QString& key, const QVariant& earlier, qint64 added) {
    s.sync();
    if (s.status() != QSettings::AccessError) return;
    if (earlier.isValid())
        s.setValue(key, earlier);
    else
        s.remove(key);
    const QString file = s.fileName();
    int error = 0;
    const QString reason = whyNotWritten(file, QFileInfo(file).size() + added + 64, &error);
    throw files::FileWriteError(file, error, reason);
}

}  // namespace

QString Settings::storePath() {
    QMutexLocker lock(&storeMutex());
    return iniPathRef();
}

QString Settings::get(const QString& key, const QString& defaultValue) {
    QMutexLocker lock(&storeMutex());
    auto s = openStore();
    const QVariant v = s->value(key);
    return v.isValid() ? v.toString() : defaultValue;
}

void Settings::set(const QString& key, const QString& value) {
    QMutexLocker lock(&storeMutex());
    auto s = openStore();
    const QVariant earlier = s->value(key);
    s->setValue(key, value);
    storeChange(*s, key, earlier, key.size() + value.toUtf8().size());
}

void Settings::remove(const QString& key) {
    QMutexLocker lock(&storeMutex());
    auto s = openStore();
    const QVariant earlier = s->value(key);
    if (!earlier.isValid()) return;
    s->remove(key);
    storeChange(*s, key, earlier, 0);
}

QString Settings::storeFile() {
    QMutexLocker lock(&storeMutex());
    return openStore()->fileName();
}

QString Settings::installationValue(const QString& programFolder, const QString& key) {
    const QString file = QDir(programFolder).filePath(QStringLiteral("Data/Installation.ini"));
    if (!QFileInfo::exists(file)) return QString();
    return QSettings(file, QSettings::IniFormat).value(kGroup + QLatin1Char('/') + key).toString();
}

void Settings::setStorePath(const QString& iniPath) {
    QMutexLocker lock(&storeMutex());
    iniPathRef() = iniPath;
}

}  // namespace pd::sys
