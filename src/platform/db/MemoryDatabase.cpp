/*
 * Keeps an in-memory SQLite database alive through one open connection and reads its bytes through
 * that connection's file object. The constructor makes the name, opens the connection and fetches
 * the file pointer, in that order; size and read then call the file's methods directly. fileUri
 * stands apart and names a file for the default VFS.
 */
#include "platform/db/MemoryDatabase.h"

#include "platform/runtime/VbError.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUrl>

#include <atomic>
#include <sqlite3.h>

namespace pd::db {

namespace {

std::atomic<std::uint64_t> gMade{0};

}  // namespace

// The leading slash in the name matters: memdb shares only such names between connections.
MemoryDatabase::MemoryDatabase() {
    // A name no other database of the process has: the process, a count and
    // a random number.
    m_uri = QStringLiteral("file:/pd-memory-%1-%2-%3?vfs=memdb")
                .arg(QCoreApplication::applicationPid())
                .arg(gMade.fetch_add(1))
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    // This connection keeps the database while others write it and go.
    const int rc = sqlite3_open_v2(m_uri.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before the close, which frees the handle it belongs to.
        const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // A throwing constructor runs no destructor, so each failure path closes the handle
        // itself.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw VbError(err::DatabaseError, why + QStringLiteral(" (making a database in memory)"),
                      QStringLiteral("making a database in memory"));
    }
    // The file object belongs to the connection: it is valid only while m_db is open and is not
    // freed separately.
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK || !m_file ||
        !m_file->pMethods) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw VbError(err::DatabaseError, QStringLiteral("a database in memory has no file (making a database in memory)"),
                      QStringLiteral("making a database in memory"));
    }
}

MemoryDatabase::~MemoryDatabase() { sqlite3_close_v2(m_db); }

std::size_t MemoryDatabase::size() const {
    sqlite3_int64 n = 0;
    if (m_file->pMethods->xFileSize(m_file, &n) != SQLITE_OK || n < 0)
        throw VbError(err::DatabaseError, QStringLiteral("the size of a database in memory cannot be read"),
                      QStringLiteral("reading a database in memory"));
    return static_cast<std::size_t>(n);
}

// The range must lie within size(), as a short read also raises, and n must fit an int.
void MemoryDatabase::read(std::size_t at, unsigned char* into, std::size_t n) const {
    if (m_file->pMethods->xRead(m_file, into, static_cast<int>(n), static_cast<sqlite3_int64>(at)) != SQLITE_OK)
        throw VbError(err::DatabaseError, QStringLiteral("a database in memory cannot be read"),
                      QStringLiteral("reading a database in memory"));
}

QString fileUri(const QString& path) {
    const sqlite3_vfs* plain = sqlite3_vfs_find(nullptr);
    // Escaping keeps ? and # in a path from ending it: "/a?b" gives "file:/a%3Fb?vfs=unix" where
    // the default VFS is unix.
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           QStringLiteral("?vfs=") + QString::fromUtf8(plain ? plain->zName : "unix");
}

}  // namespace pd::db
