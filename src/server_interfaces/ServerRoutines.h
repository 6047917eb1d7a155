#pragma once
// Routines both server libraries share: a connection that can only read, and the
// text of a key value written into a where clause.

#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"
#include "platform/runtime/VbError.h"

#include <QString>
#include <cmath>
#include <memory>
#include <sqlite3.h>

namespace pd::srv {

// Opens a new connection on connectionString that can only read: any statement
// that would change the database fails. Raises VbError when the connection
// cannot be opened (no connection string, no such file, ...).
inline std::unique_ptr<db::Connection> OpenReadOnlyConnection(const QString& connectionString) {
    auto conn = std::make_unique<db::Connection>();
    conn->open(connectionString);
    char* message = nullptr;
    if (sqlite3_exec(conn->handle(), "PRAGMA query_only = ON", nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "cannot make the connection read-only");
        sqlite3_free(message);
        throw VbError(err::DatabaseError, text);
    }
    return conn;
}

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
