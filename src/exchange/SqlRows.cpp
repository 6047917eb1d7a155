#include "exchange/SqlRows.h"

#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Catalog.h"
#include "platform/db/Storage.h"
#include "platform/runtime/VbError.h"

#include <sqlite3.h>

namespace pd::exchange {

int SqlResult::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString failureForUser(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    if (!vb) return QStringLiteral("The operation stopped on an internal error.");
    if (vb->number() == err::DatabaseError || vb->number() == err::ObjectClosed)
        return QStringLiteral("The working database did not accept the file's rows.");
    return vb->description();
}

namespace {

sqlite3_stmt* prepare(db::Connection& conn, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(conn.handle(), text.constData(), static_cast<int>(text.size()), &st, nullptr) != SQLITE_OK)
        conn.fail(sql);
    return st;
}

QStringList columnNames(sqlite3_stmt* st) {
    QStringList names;
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) names << QString::fromUtf8(sqlite3_column_name(st, c));
    return names;
}

SqlResult step(db::Connection& conn, sqlite3_stmt* st, const QString& sql, const db::Params& params,
               const QStringList& columns);

}  // namespace

Prepared::Prepared(db::Connection& conn, const QString& sql)
    : m_conn(conn), m_sql(sql), m_st(prepare(conn, sql)), m_columns(columnNames(m_st)) {}
Prepared::~Prepared() { sqlite3_finalize(m_st); }
SqlResult Prepared::run(const db::Params& params) {
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    return step(m_conn, m_st, m_sql, params, m_columns);
}
int Prepared::changes() const { return sqlite3_changes(m_conn.handle()); }

SqlResult queryRows(db::Connection& conn, const QString& sql, const db::Params& params) {
    sqlite3_stmt* st = prepare(conn, sql);
    struct Finalize {
        sqlite3_stmt* st;
        ~Finalize() { sqlite3_finalize(st); }
    } guard{st};
    return step(conn, st, sql, params, columnNames(st));
}

namespace {

SqlResult step(db::Connection& conn, sqlite3_stmt* st, const QString& sql, const db::Params& params,
               const QStringList& columns) {
    for (std::size_t i = 0; i < params.size(); ++i) db::Connection::bind(st, static_cast<int>(i) + 1, params[i]);
    SqlResult result;
    result.columns = columns;
    const int n = static_cast<int>(columns.size());
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) conn.fail(sql);
        std::vector<Variant> row;
        row.reserve(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(st, c));
                break;
            case SQLITE_NULL:
                row.push_back(Variant::null());
                break;
            default:
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c)));
            }
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace

QString quotedProgramName(const QString& name) {
    requireProgramIdentifier(name, QStringLiteral("table or column"));
    return db::detail::quoteIdent(name);
}

QString tableNamed(db::Connection& conn, const QString& name) { return db::Catalog(&conn).storedName(name); }

bool hasTable(db::Connection& conn, const QString& name) { return db::Catalog(&conn).hasTable(name); }

}  // namespace pd::exchange
