#include "foundation/SharedDatabase.h"

#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Checkpoint.h"
#include "platform/files/CheckedFile.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pd {

FileCopyResult replaceFileWithCopy(const QString& source, const QString& target) {
    using Status = FileCopyResult::Status;
    auto failed = [](const QString& error) { return FileCopyResult{Status::Failed, error}; };

    const QFileInfo sourceInfo(source);
    if (sourceInfo.isFile() && fileLockState(source) == FileLockState::Locked)
        return {Status::SourceLocked, QStringLiteral("The file is open and locked by another process.")};
    // A database that keeps a write-ahead log holds its latest commits in the
    // log until a checkpoint: they go into the file before its bytes are read.
    if (sourceInfo.isFile()) {
        try {
            db::checkpointFile(source);
        } catch (const VbError& e) {
            return failed(e.description());
        }
    }
    QFile in(source);
    if (!sourceInfo.exists()) return failed(QStringLiteral("No such file or directory"));
    if (!sourceInfo.isFile()) return failed(QStringLiteral("The source is not a file"));
    if (!in.open(QIODevice::ReadOnly)) return failed(in.errorString());

    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isFile())
        return failed(QStringLiteral("The target is not a file"));
    if (targetInfo.isFile() && fileLockState(target) == FileLockState::Locked)
        return {Status::TargetLocked, QStringLiteral("The file is open and locked by another process.")};

    // The new content goes to a temporary file beside the target and replaces
    // it in one rename, only once every byte is written and flushed.
    try {
        files::CheckedFile out(target);
        constexpr qint64 kChunk = 1 << 20;
        for (;;) {
            const QByteArray chunk = in.read(kChunk);
            if (chunk.isEmpty()) {
                if (!in.atEnd()) return failed(QFileInfo(source).fileName() + QStringLiteral(" could not be read: ") +
                                               in.errorString());
                break;
            }
            out.write(chunk);
        }
        out.commit();
    } catch (const files::FileWriteError& e) {
        return failed(e.message());
    }

    // A journal left behind by the replaced file would be played into the new
    // one when it is next opened.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString stale = target + QString::fromLatin1(suffix);
        if (QFileInfo::exists(stale)) QFile::remove(stale);
    }
    return {Status::Copied, QString()};
}

QString copyFailureText(const FileCopyResult& result, const QString& source, const QString& target) {
    return QDir::toNativeSeparators(QFileInfo(source).absoluteFilePath()) + QStringLiteral(" could not be copied to ") +
           QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()) + QStringLiteral(": ") + result.error;
}

void pointSharedConnectionAt(const QString& path) {
    clsMyAdoUtils& utility = gAdoUtil();
    utility.CloseConn();
    QString file = path;
    utility.ResetMDBFile(file);
    utility.OpenConn();
}

}  // namespace pd
