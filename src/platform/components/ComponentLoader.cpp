/*
 * Turns a class identifier into the address of an exported symbol. The text is split and checked,
 * the library's path is built from the program folder, the library is opened or found in the table
 * of open ones, and the symbol is looked up in it. The folder override and that table are shared
 * by the whole process under one mutex. Failures come back as a null symbol with a text.
 */
#include "platform/components/ComponentLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <dlfcn.h>
#include <mutex>

namespace pd::sys {

namespace {

// A static inside a function is made at its first use, so the order in which global objects are
// constructed does not matter.
std::mutex& loaderMutex() {
    static std::mutex m;
    return m;
}

QString& overrideDir() {
    static QString dir;
    return dir;
}

// Loaded libraries by absolute file path; never closed (see the header).
QHash<QString, void*>& loadedLibraries() {
    static QHash<QString, void*> libs;
    return libs;
}

bool isPlainName(const QString& name) {
    // The plus sign refuses an empty name, so "A." and ".B" both fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(name).hasMatch();
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

}  // namespace

QString ComponentLoader::programDir() {
    {
        std::lock_guard<std::mutex> lock(loaderMutex());
        if (!overrideDir().isEmpty()) return overrideDir();
    }
    return QCoreApplication::applicationDirPath();
}

void ComponentLoader::setProgramDir(const QString& dir) {
    std::lock_guard<std::mutex> lock(loaderMutex());
    overrideDir() = dir;
}

bool ComponentLoader::parseClassId(const QString& classId, QString* component, QString* className) {
    const int dot = classId.indexOf('.');
    // Exactly one dot is accepted: "A.B" splits into A and B, while "AB" and "A.B.C" are refused.
    if (dot < 0 || classId.indexOf('.', dot + 1) >= 0) return false;
    const QString comp = classId.left(dot);
    const QString cls = classId.mid(dot + 1);
    if (!isPlainName(comp) || !isPlainName(cls)) return false;
    // Written after both names have passed, so a refused identifier leaves the caller's texts as
    // they were.
    if (component) *component = comp;
    if (className) *className = cls;
    return true;
}

ComponentLoader::Factory ComponentLoader::resolveFactory(const QString& classId, const char* factorySymbol,
                                                         QString* error) {
    Factory result;
    QString component, className;
    if (!parseClassId(classId, &component, &className)) {
        setError(error, QStringLiteral("'%1' is not a class identifier of the form "
                                       "<ComponentName>.<ClassName> (letters, digits and _ only)")
                            .arg(classId));
        return result;
    }

    // Called before the lock below is taken: programDir locks the same mutex, which is not
    // recursive, and would deadlock inside it.
    const QString dir = programDir();
    const QString path = QDir(dir).absoluteFilePath(QStringLiteral("lib%1.so").arg(component));

    void* handle = nullptr;
    {
        // Held from the lookup to the insert, so two threads asking for one library do not both
        // load it. A library's own initializers run under this lock and must not call the loader.
        std::lock_guard<std::mutex> lock(loaderMutex());
        auto it = loadedLibraries().constFind(path);
        if (it != loadedLibraries().constEnd()) {
            handle = it.value();
        } else {
            // Tells a missing file apart from one that dlopen rejects. Neither failure is
            // remembered, so a later call tries again.
            if (!QFileInfo(path).isFile()) {
                setError(error, QStringLiteral("Component '%1' is not installed (no %2)").arg(component, path));
                return result;
            }
            const QByteArray file = QFile::encodeName(path);
            // Drops any older message, so that the text read after a failure belongs to this
            // dlopen.
            dlerror();
            // RTLD_NOW makes an unresolved function fail here, with a message, and not at its
            // first call. RTLD_LOCAL keeps the library's symbols out of the resolution of those
            // loaded later.
            handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* why = dlerror();
                setError(error, QStringLiteral("Component '%1' cannot be loaded: %2")
                                    .arg(component, QString::fromLocal8Bit(why ? why : "unknown reason")));
                return result;
            }
            loadedLibraries().insert(path, handle);
        }
    }

    dlerror();
    // Needs no lock, because handles are never closed. A library without the symbol stays in the
    // table.
    void* symbol = dlsym(handle, factorySymbol);
    if (!symbol) {
        setError(error, QStringLiteral("Component '%1' is no server library (it exports no %2)")
                            .arg(component, QString::fromLatin1(factorySymbol)));
        return result;
    }
    if (error) error->clear();
    result.symbol = symbol;
    result.component = component;
    result.className = className;
    return result;
}

}  // namespace pd::sys
