#pragma once
// The one way the program writes a file. The bytes go to a new temporary file
// beside the target; every write, the flush to the disk, the close and the
// rename over the target are checked, and only when all of them succeed does
// the target hold the new content, whole. On any failure the temporary file is
// removed and the earlier file (or its absence) stays as it was, and
// FileWriteError says which file and why, in the system's words, a disk
// without room said as such.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <sys/types.h>

namespace pd::files {

struct WriteOptions {
    enum class Access {
        Kept,        // a replaced file keeps its permissions; a new one gets the usual ones (the umask's)
        OwnerOnly,   // only this user may read or write the file
    };
    enum class Existing {
        Replace,   // an existing file is replaced in one step
        Keep,      // an existing file is kept and the write fails (systemError() EEXIST)
    };
    enum class Links {
        Followed,   // a symbolic link's target is written (a file the user names)
        Refused,    // a link or anything but a plain file in the target's place is refused (the program's own files)
    };
    Access access = Access::Kept;
    Existing existing = Existing::Replace;
    Links links = Links::Followed;
};

class FileWriteError : public std::runtime_error {
public:
    // systemError: the errno of the call that failed (0 when there is none).
    FileWriteError(const QString& path, int systemError, const QString& reason);
    // "<file name> could not be written: <reason>."
    const QString& message() const { return m_message; }
    const QString& path() const { return m_path; }
    int systemError() const { return m_systemError; }
    // The file system refused the write for want of room: the disk is full,
    // the user's quota is used up, or the file grew past what may be stored.
    bool diskFull() const;

private:
    QString m_path;
    int m_systemError;
    QString m_message;
};

// Whether a failure is a file write refused for want of room.
bool isDiskFull(const std::exception& e);
// Whether a system error (errno) refuses a write for want of room: the disk is
// full (ENOSPC), the quota is used up (EDQUOT), the file may grow no further
// (EFBIG).
bool isNoRoomError(int systemError);

// The reason for a failed call in the user's words with the system's text:
// "the disk is full (No space left on device)".
QString systemReason(int systemError);

// One file being written. The temporary file is made when the object is;
// nothing is visible under the target's name until commit() returns.
// Destroyed without a commit, the write is abandoned. An existing target the
// user may not write, or one marked read-only, is refused (EACCES) as a plain
// write would refuse it. While it is being
// written the temporary file is locked (flock), so that the removal of
// abandoned temporaries below never takes it.
class CheckedFile {
public:
    explicit CheckedFile(const QString& path, WriteOptions options = {});   // raises FileWriteError
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    void write(const char* data, qint64 size);   // raises FileWriteError
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Flushes the content to the disk, closes it and puts it in place of the
    // target. Raises FileWriteError; the target is then as it was.
    void commit();
    // Abandons the write: the temporary file goes, the target stays.
    void discard();

    const QString& path() const { return m_path; }

private:
    [[noreturn]] void fail(int error, const QString& reason = QString());

    QString m_path;     // the target, symbolic links followed
    QString m_temp;     // the temporary file beside it
    WriteOptions m_options;
    int m_fd = -1;
    int m_lockFd = -1;  // holds the lock on the temporary file until it is renamed or removed
    int m_mode = 0;     // the permissions the file gets; -1: as created
};

// Whether a file name has the form of a temporary file of a write:
// ".pdtmp-", a random 64-bit number and a check of it, in lower-case hex
// (29 characters, whatever the target's name).
bool isCheckedTemporaryName(const QString& fileName);

namespace testing {
// While it lives, commit() syncs the file to the disk through sync in place of
// fsync (tests make the sync fail).
class SyncOverride {
public:
    explicit SyncOverride(int (*sync)(int));
    ~SyncOverride();
    SyncOverride(const SyncOverride&) = delete;
    SyncOverride& operator=(const SyncOverride&) = delete;

private:
    int (*m_previous)(int);
};
// While it lives, write() writes the file through write in place of the
// system's write (tests make it find a disk without room).
class WriteOverride {
public:
    explicit WriteOverride(ssize_t (*write)(int, const void*, size_t));
    ~WriteOverride();
    WriteOverride(const WriteOverride&) = delete;
    WriteOverride& operator=(const WriteOverride&) = delete;

private:
    ssize_t (*m_previous)(int, const void*, size_t);
};
}  // namespace testing

// Removes from folder the temporary files of writes whose writer is gone (a
// process killed while writing): files of this user whose name has the
// temporary form and that no writer holds locked. Anything else in the folder
// stays. Returns the names removed; a folder that cannot be read gives none.
QStringList removeAbandonedTemporaries(const QString& folder);

// Writes bytes as the whole content of path (see CheckedFile).
void writeFile(const QString& path, const QByteArray& bytes, WriteOptions options = {});

}  // namespace pd::files
