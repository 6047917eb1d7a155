#pragma once
// The bytes of a database held in memory attached to another connection
// without a copy of them.

#include "platform/db/Connection.h"
#include "platform/runtime/VbError.h"

#include <sqlite3.h>

#include <QString>

namespace pd::db {

// Attaches the bytes of the database that source holds in memory (opened by
// Connection::openImage) to conn under the schema name, without copying them;
// where source holds none in memory, a copy of it (Connection::attachCopyOf).
// Statements of conn then read source's tables as schema.table. source must
// stay open and unchanged until the schema is detached, and nothing is to be
// written into the schema (the bytes are source's). Raises VbError when it
// cannot be attached (it is then not attached).
inline void attachViewOf(Connection& conn, const Connection& source, const QString& schema) {
    sqlite3_int64 size = 0;
    unsigned char* bytes =
        source.handle() ? sqlite3_serialize(source.handle(), "main", &size, SQLITE_SERIALIZE_NOCOPY) : nullptr;
    // A database in memory reads its header as a rollback journal's (openImage).
    if (!bytes || !conn.handle() || (size >= 20 && (bytes[18] != 1 || bytes[19] != 1))) {
        conn.attachCopyOf(source, schema);
        return;
    }
    conn.execute(QStringLiteral("ATTACH ':memory:' AS ") + detail::quoteIdent(schema));
    // Never freed or grown here. Not marked read-only: a transaction begun at
    // once takes every attached database for writing, and SQLite refuses that
    // on a read-only one.
    if (sqlite3_deserialize(conn.handle(), schema.toUtf8().constData(), bytes, size, size, 0) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(conn.handle()));
        try {
            conn.detach(schema);
        } catch (const std::exception&) {
        }
        throw VbError(err::DatabaseError, why + QStringLiteral(" (attaching a view of a database in memory)"));
    }
}

}  // namespace pd::db
