#pragma once
// What the fuzz targets that work on the database share: a private folder, a
// copy of the program folder's working database opened there (nothing
// touches the real one), and the --make-seeds=DIR switch that writes a
// target's starting inputs and ends the run.

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace pd::fuzz {

inline std::unique_ptr<QTemporaryDir>& folder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

inline std::unique_ptr<db::Connection>& working() {
    static std::unique_ptr<db::Connection> conn;
    return conn;
}

inline QString workPath(const char* name) { return folder()->filePath(QString::fromLatin1(name)); }

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts Qt, copies the working database (PD_PROGRAM_DIR, or the folder of
// the executable) into the private folder's Data/OVMLEA.db and opens it. With
// --make-seeds=DIR among the arguments, makeSeeds writes the seeds into DIR
// and the process ends.
inline void startOnWorkingCopy(int* argc, char*** argv, void (*makeSeeds)(const QString& dir)) {
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QCoreApplication app(qtArgc, qtArgv);
    folder() = std::make_unique<QTemporaryDir>();
    const QString programDir = qEnvironmentVariable("PD_PROGRAM_DIR", QCoreApplication::applicationDirPath());
    // Laid out as a program folder's: the private folder's Data/OVMLEA.db.
    QDir(folder()->path()).mkpath(QStringLiteral("Data"));
    QFile::copy(programDir + QStringLiteral("/Data/OVMLEA.db"), workPath("Data/OVMLEA.db"));
    QFile(workPath("Data/OVMLEA.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    working() = std::make_unique<db::Connection>();
    working()->open(db::connectionStringFor(workPath("Data/OVMLEA.db")));
    const char* prefix = "--make-seeds=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], prefix, std::strlen(prefix)) == 0) {
            makeSeeds(QString::fromLocal8Bit((*argv)[i] + std::strlen(prefix)));
            std::exit(0);
        }
    }
}

}  // namespace pd::fuzz
