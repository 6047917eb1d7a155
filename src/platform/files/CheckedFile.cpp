#include "platform/files/CheckedFile.h"

#include "platform/runtime/AbandonedWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pd::files {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The target of a symbolic link is written, not the link replaced (unless
// links are refused, where the path is the target).
QString resolved(const QString& path, WriteOptions::Links links) {
    const QFileInfo info(path);
    if (info.isSymLink() && links == WriteOptions::Links::Followed) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty()) return target;
    }
    return info.absoluteFilePath();
}

// Puts from in place of to without replacing a file of that name.
int renameKeeping(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the no-replace rename: a second link refuses an
    // existing name too.
    if (::link(from.constData(), to.constData()) != 0) return -1;
    ::unlink(from.constData());
    return 0;
}

// The folder's entry of the renamed file goes to the disk as well; a folder
// that cannot be synced leaves the file whole either way.
void syncFolder(const QString& path) {
    const int dir = ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// The temporary file beside a target: a fixed prefix, a random 64-bit number
// and a check of it (both in hex). Its length does not depend on the target's,
// so any name the folder takes can be written, and a name of this form is not
// one a user picks by chance: the check must fit the number.
const QString kTemporaryPrefix = QStringLiteral(".pdtmp-");
constexpr int kTokenDigits = 16;
constexpr int kCheckDigits = 6;

quint32 tokenCheck(quint64 token) {
    quint64 x = token ^ 0x5044544d50ULL;   // "PDTMP"
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return static_cast<quint32>(x & 0xffffff);
}

QString temporaryPath(const QFileInfo& target) {
    const quint64 token = QRandomGenerator::global()->generate64();
    return target.absolutePath() + QLatin1Char('/') + kTemporaryPrefix +
           QStringLiteral("%1").arg(token, kTokenDigits, 16, QLatin1Char('0')) +
           QStringLiteral("%1").arg(tokenCheck(token), kCheckDigits, 16, QLatin1Char('0'));
}

// The file's sync to the disk; tests put a failing one in its place.
int (*gSync)(int) = ::fsync;
// The file's writes; tests put one in its place that finds a disk without
// room. It may be put in place while threads that write no checked file run.
std::atomic<ssize_t (*)(int, const void*, size_t)> gWrite{::write};

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool isCheckedTemporaryName(const QString& fileName) {
    if (fileName.size() != kTemporaryPrefix.size() + kTokenDigits + kCheckDigits || !fileName.startsWith(kTemporaryPrefix))
        return false;
    for (const QChar c : QStringView(fileName).mid(kTemporaryPrefix.size()))
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    bool ok = false;
    const quint64 token = QStringView(fileName).mid(kTemporaryPrefix.size(), kTokenDigits).toULongLong(&ok, 16);
    const quint32 check = QStringView(fileName).right(kCheckDigits).toUInt(nullptr, 16);
    return ok && check == tokenCheck(token);
}

namespace testing {
SyncOverride::SyncOverride(int (*sync)(int)) : m_previous(gSync) { gSync = sync; }
SyncOverride::~SyncOverride() { gSync = m_previous; }
WriteOverride::WriteOverride(ssize_t (*write)(int, const void*, size_t)) : m_previous(gWrite.exchange(write)) {}
WriteOverride::~WriteOverride() { gWrite = m_previous; }
}  // namespace testing

QStringList removeAbandonedTemporaries(const QString& folder) {
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!isCheckedTemporaryName(name)) continue;
        const QByteArray path = native(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // A writer that is still at work holds the lock; one that is gone
        // released it as it ended. The file removed is the one locked.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::getuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::stat(path.constData(), &named) == 0 && sameFile(held, named) &&
            ::unlink(path.constData()) == 0)
            removed << name;
        ::close(fd);
    }
    return removed;
}

QString systemReason(int error) {
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC: return QStringLiteral("the disk is full (") + system + QLatin1Char(')');
    case EDQUOT: return QStringLiteral("the disk quota is used up (") + system + QLatin1Char(')');
    case EFBIG: return QStringLiteral("the disk takes no file this large (") + system + QLatin1Char(')');
    default: return system;
    }
}

namespace {

QString writeFailureText(const QString& path, int error, const QString& reason) {
    QString why = reason.isEmpty() ? systemReason(error) : reason;
    if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
    return QFileInfo(path).fileName() + QStringLiteral(" could not be written: ") + why;
}

}  // namespace

FileWriteError::FileWriteError(const QString& path, int systemError, const QString& reason)
    : std::runtime_error(writeFailureText(path, systemError, reason).toStdString()),
      m_path(path),
      m_systemError(systemError),
      m_message(QString::fromStdString(what())) {}

bool isNoRoomError(int systemError) { return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG; }

bool FileWriteError::diskFull() const { return isNoRoomError(m_systemError); }

bool isDiskFull(const std::exception& e) {
    const auto* write = dynamic_cast<const FileWriteError*>(&e);
    return write && write->diskFull();
}

CheckedFile::CheckedFile(const QString& path, WriteOptions options)
    : m_path(resolved(path, options.links)), m_options(options) {
    struct stat existing {};
    const bool linksRefused = options.links == WriteOptions::Links::Refused;
    const bool exists = (linksRefused ? ::lstat(native(m_path).constData(), &existing)
                                      : ::stat(native(m_path).constData(), &existing)) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        fail(ELOOP, QStringLiteral("a symbolic link stands in its place, and the program writes its own files only "
                                   "as plain files; remove the link"));
    if (exists && !S_ISREG(existing.st_mode)) fail(0, QStringLiteral("it is not a file"));
    if (exists && options.existing == WriteOptions::Existing::Keep) fail(EEXIST);
    // A file the user may not write, or one marked read-only (no write
    // permission for anyone, which even the administrator's write respects
    // here), is refused as an open for writing would refuse it: it is not
    // replaced behind its protection.
    if (exists && (::faccessat(AT_FDCWD, native(m_path).constData(), W_OK, AT_EACCESS) != 0 ||
                   (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
        fail(EACCES, QStringLiteral("it is write protected (") + QString::fromLocal8Bit(std::strerror(EACCES)) +
                         QLatin1Char(')'));
    if (options.access == WriteOptions::Access::OwnerOnly)
        m_mode = S_IRUSR | S_IWUSR;
    else
        m_mode = exists ? static_cast<int>(existing.st_mode & 07777) : -1;

    // A new file readable by nobody else until it takes its permissions; a
    // file of the usual permissions where nothing is replaced.
    const mode_t createMode = m_mode == -1 ? 0666 : (S_IRUSR | S_IWUSR);
    const QFileInfo target(m_path);
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temp = temporaryPath(target);
        const QByteArray temp = native(m_temp);
        m_fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (m_fd < 0) {
            const int error = errno;
            m_temp.clear();
            // The file may be writable where its folder takes no new file:
            // the write needs one beside it, and the message says so.
            if ((error == EACCES || error == EPERM || error == EROFS) && exists)
                fail(error, QStringLiteral("its folder ") + QDir::toNativeSeparators(target.absolutePath()) +
                                QStringLiteral(" refuses new files, and the file is replaced only through a new one (") +
                                QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')'));
            if (error != EEXIST || attempt >= 16) fail(error);
            continue;
        }
        // The lock stays with the file's second descriptor until the file is
        // renamed or removed, past the checked close of the first.
        m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (m_lockFd < 0) fail(errno);
        while (::flock(m_lockFd, LOCK_EX) != 0)
            if (errno != EINTR) fail(errno);
        // A removal of abandoned temporaries may have taken the file between
        // its making and its locking: then the write starts on a new one.
        struct stat held {}, named {};
        if (::fstat(m_fd, &held) != 0) fail(errno);
        if (::stat(temp.constData(), &named) != 0 || !sameFile(held, named)) {
            ::close(m_fd);
            ::close(m_lockFd);
            m_fd = m_lockFd = -1;
            m_temp.clear();
            if (attempt >= 16) fail(EAGAIN, QStringLiteral("its temporary file was removed while it was made"));
        }
    }
}

CheckedFile::~CheckedFile() { discard(); }

void CheckedFile::discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty()) ::unlink(native(m_temp).constData());
    m_temp.clear();
    if (m_lockFd >= 0) ::close(m_lockFd);
    m_lockFd = -1;
}

void CheckedFile::fail(int error, const QString& reason) {
    discard();
    throw FileWriteError(m_path, error, reason);
}

void CheckedFile::write(const char* data, qint64 size) {
    if (m_fd < 0) fail(EBADF, QStringLiteral("the file is no longer open"));
    while (size > 0) {
        const ssize_t n = gWrite.load()(m_fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (n == 0) fail(ENOSPC);
        data += n;
        size -= n;
    }
}

void CheckedFile::commit() {
    // Abandoned work puts no file in place (the destructor removes the
    // temporary file).
    refuseWriteWhileAbandoning();
    if (m_fd < 0) fail(EBADF, QStringLiteral("the file is no longer open"));
    // A file system that reserves room only when the data goes to the disk
    // reports a full disk here, not at the write.
    if (gSync(m_fd) != 0 && errno != EINVAL) fail(errno);
    if (m_mode != -1 && ::fchmod(m_fd, static_cast<mode_t>(m_mode)) != 0) fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(errno);
    const QByteArray from = native(m_temp), to = native(m_path);
    const int rc = m_options.existing == WriteOptions::Existing::Keep ? renameKeeping(from, to)
                                                                       : ::rename(from.constData(), to.constData());
    if (rc != 0) fail(errno);
    m_temp.clear();
    ::close(m_lockFd);
    m_lockFd = -1;
    syncFolder(m_path);
}

void writeFile(const QString& path, const QByteArray& bytes, WriteOptions options) {
    CheckedFile file(path, options);
    file.write(bytes);
    file.commit();
}

}  // namespace pd::files
