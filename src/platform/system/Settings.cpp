#include "platform/system/Settings.h"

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
    s->setValue(key, value);
    s->sync();
}

void Settings::remove(const QString& key) {
    QMutexLocker lock(&storeMutex());
    auto s = openStore();
    s->remove(key);
    s->sync();
}

void Settings::setStorePath(const QString& iniPath) {
    QMutexLocker lock(&storeMutex());
    iniPathRef() = iniPath;
}

}  // namespace pd::sys
