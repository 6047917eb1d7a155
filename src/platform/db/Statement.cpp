/*
 * Wraps one SQLite prepared statement, so that its text is compiled once and then bound, stepped
 * and read many times. A use runs from start() through the bind calls to next() or run(), and
 * cells are read while next() has a row. The constructors compile through detail helpers, and
 * errors from stepping are raised through the connection, which must therefore outlive the object.
 */
#include "platform/db/Statement.h"

#include "platform/db/Storage.h"

#include <sqlite3.h>

namespace pd::db {

Statement::Statement(Connection& conn, const QString& sql)
    : m_conn(conn), m_sql(sql), m_st(detail::prepareOneStatement(conn, sql)) {}

Statement::Statement(Connection& conn, const QString& sql, const Params& params)
    : m_conn(conn), m_sql(sql), m_st(detail::prepareStatement(conn, sql, params)) {}

Statement::~Statement() { sqlite3_finalize(m_st); }

Statement& Statement::start() {
    // The reset comes first because SQLite refuses to bind to a statement that is still being
    // stepped. It keeps the old values, so they are cleared separately; a parameter left unbound
    // then reads as NULL.
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    return *this;
}

Statement& Statement::start(const Params& params) {
    start();
    detail::bindAll(m_st, m_sql, params);
    return *this;
}

void Statement::bind(int index, const Variant& v) { Connection::bind(m_st, index, v); }
int Statement::parameterIndex(const QString& name) const {
    return sqlite3_bind_parameter_index(m_st, name.toUtf8().constData());
}
void Statement::bind(const QString& name, const Variant& v) {
    const int index = parameterIndex(name);
    // SQLite numbers parameters from 1, so 0 can only mean that the name is unknown. The name
    // includes its prefix character.
    if (index == 0)
        throw VbError(err::InvalidProcedureCall, QStringLiteral("The statement has no parameter named %1").arg(name));
    bind(index, v);
}
void Statement::bindNull(int index) { sqlite3_bind_null(m_st, index); }
void Statement::bindInt64(int index, std::int64_t x) { sqlite3_bind_int64(m_st, index, x); }
void Statement::bindDouble(int index, double x) { sqlite3_bind_double(m_st, index, x); }
void Statement::bindText(int index, QByteArrayView utf8) {
    // SQLITE_TRANSIENT lets the caller's buffer go once this returns. A view with a null data
    // pointer binds NULL, not an empty text.
    sqlite3_bind_text(m_st, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool Statement::nextOrFailed(bool* failed) {
    const int rc = sqlite3_step(m_st);
    *failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return rc == SQLITE_ROW;
}

bool Statement::next() {
    bool failed = false;
    const bool row = nextOrFailed(&failed);
    if (failed) m_conn.fail(m_sql);
    return row;
}

int Statement::run() {
    while (next()) {}
    const int changed = sqlite3_changes(m_conn.handle());
    // Ends the run without waiting for the next start(); the bound values stay.
    sqlite3_reset(m_st);
    return changed;
}

int Statement::changes() const { return sqlite3_changes(m_conn.handle()); }

void Statement::finish() { sqlite3_reset(m_st); }

int Statement::columnCount() const { return sqlite3_column_count(m_st); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_st, i)); }

QString Statement::declaredType(int i, bool* declared) const {
    const char* decl = sqlite3_column_decltype(m_st, i);
    if (declared) *declared = decl != nullptr;
    return decl ? QString::fromUtf8(decl) : QString();
}

StoredAs Statement::storedAs(int i) const {
    // Ask for the type before reading the cell in another form: SQLite leaves it undefined after a
    // conversion.
    switch (sqlite3_column_type(m_st, i)) {
    case SQLITE_INTEGER: return StoredAs::Integer;
    case SQLITE_FLOAT: return StoredAs::Real;
    case SQLITE_TEXT: return StoredAs::Text;
    case SQLITE_BLOB: return StoredAs::Blob;
    default: return StoredAs::Null;
    }
}

std::int64_t Statement::int64At(int i) const { return sqlite3_column_int64(m_st, i); }
double Statement::doubleAt(int i) const { return sqlite3_column_double(m_st, i); }
QByteArrayView Statement::textAt(int i) const {
    // The text is fetched before its length, since fetching may convert the cell: an integer 42
    // becomes "42", 2 bytes. NULL gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
    return QByteArrayView(text, sqlite3_column_bytes(m_st, i));
}
int Statement::bytesAt(int i) const { return sqlite3_column_bytes(m_st, i); }
Variant Statement::raw(int i) const { return detail::rawColumn(m_st, i); }

Variant Statement::value(int i) {
    const auto& [type, typed] = typeOf(i);
    const Variant stored = raw(i);
    return typed ? detail::fromStorage(stored, type, true) : stored;
}

const std::pair<ColumnType, bool>& Statement::typeOf(int i) {
    // Filled for all columns at the first value() call, then reused for later rows and runs; i
    // must be below columnCount().
    if (m_types.empty())
        for (int c = 0; c < columnCount(); ++c) {
            bool declared = false;
            const QString decl = declaredType(c, &declared);
            m_types.push_back({columnTypeFromDecl(decl), declared});
        }
    return m_types[static_cast<std::size_t>(i)];
}

}  // namespace pd::db
