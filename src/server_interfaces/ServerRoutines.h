#pragma once
// Routines both server libraries share: a connection that can only read, and the
// text of a key value written into a where clause.

#include "foundation/ParameterTexts.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"
#include "platform/runtime/VbError.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

namespace pd::srv {

// The one text of a parameter missing for the fiscal year (foundation).
using pd::missingParameterText;

// Opens a new connection on connectionString that can only read: any statement
// that would change the database fails. Raises VbError when the connection
// cannot be opened (no connection string, no such file, ...).
inline std::unique_ptr<db::Connection> OpenReadOnlyConnection(const QString& connectionString) {
    auto conn = std::make_unique<db::Connection>();
    conn->open(connectionString);
    char* message = nullptr;
    // Mapping the file lets reads after another connection's commit take the
    // pages from memory instead of reading them into the page cache again.
    if (sqlite3_exec(conn->handle(), "PRAGMA query_only = ON; PRAGMA mmap_size = 1073741824", nullptr, nullptr,
                     &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "cannot make the connection read-only");
        sqlite3_free(message);
        throw VbError(err::DatabaseError, text);
    }
    return conn;
}

// A read-only connection kept between calls for the connection string it was
// opened with: opening a connection reads the whole schema, which costs more
// than most of the reads a server makes on it. Reopened when the connection
// string changes, the connection was closed, or the database file was replaced
// by another one at the same path (a copied-in shared database). One per thread
// (thread_local), as a connection serves one thread at a time.
//
// The file is looked at again on every call but those made while a write
// transaction of this process, the same one as at the last look, holds the
// file (a batch storing its rows): that holder writes to the file the
// connection reads, and nothing else is committed to it meanwhile.
class KeptReadOnlyConnection {
public:
    db::Connection& get(const QString& connectionString) {
        if (m_conn && m_conn->isOpen() && m_connectionString == connectionString) {
            const std::uint64_t held = db::Connection::heldWriteMark(*m_conn);
            if (held != 0 && held == m_fileLookedUnder) return *m_conn;
            if (!fileReplaced()) {
                m_fileLookedUnder = held;
                return *m_conn;
            }
        }
        release();
        m_conn = OpenReadOnlyConnection(connectionString);
        m_connectionString = connectionString;
        m_fileLookedUnder = db::Connection::heldWriteMark(*m_conn);
        m_file = fileIdentity();
        return *m_conn;
    }

    void release() noexcept {
        try {
            if (m_conn && m_conn->isOpen()) m_conn->close();
        } catch (...) {
        }
        m_conn.reset();
        m_connectionString.clear();
        m_fileLookedUnder = 0;
    }

private:
    struct FileIdentity {
        bool known = false;
        dev_t device = 0;
        ino_t inode = 0;
    };

    // The file the connection has open, as the file system names it now.
    FileIdentity fileIdentity() const {
        FileIdentity id;
        const char* path = m_conn ? sqlite3_db_filename(m_conn->handle(), "main") : nullptr;
        struct stat st {};
        if (path && *path && ::stat(path, &st) == 0) {
            id.known = true;
            id.device = st.st_dev;
            id.inode = st.st_ino;
        }
        return id;
    }

    bool fileReplaced() const {
        const FileIdentity now = fileIdentity();
        return !now.known || !m_file.known || now.device != m_file.device || now.inode != m_file.inode;
    }

    QString m_connectionString;
    std::unique_ptr<db::Connection> m_conn;
    FileIdentity m_file;
    std::uint64_t m_fileLookedUnder = 0;   // the held write mark when the file was last looked at
};

// The text of a key value for a where clause: a number in its plain decimal
// form. Null raises InvalidUseOfNull (94); a text that is no number raises
// TypeMismatch (13), so nothing but a number is ever written into a statement.
inline QString KeyValueText(const Variant& v) {
    if (v.isNull() || v.isEmpty()) raise(err::InvalidUseOfNull);
    double x = 0;
    if (v.isString()) {
        if (!vb::isNumeric(v)) raise(err::TypeMismatch);
        x = v.toDouble();
    } else if (v.isNumeric()) {
        x = v.toDouble();
    } else {
        raise(err::TypeMismatch);
    }
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 9.0e15)
        return QString::number(static_cast<long long>(x));
    return vb::str(Variant(x));
}

}  // namespace pd::srv
