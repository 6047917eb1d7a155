#include "platform/db/Catalog.h"

#include <algorithm>
#include <sqlite3.h>

namespace pd::db {

namespace {

// Finalizes on every way out, also when fail throws; finalizing null does nothing. Pass it by
// reference, since a copy would finalize the same statement twice.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

void prepare(Connection* c, const char* sql, Stmt& s) {
    if (sqlite3_prepare_v2(c->handle(), sql, -1, &s.st, nullptr) != SQLITE_OK)
        c->fail(QString::fromUtf8(sql));
}

// Prepares a statement of one parameter, ?1, bound to a text.
void prepare(Connection* c, const char* sql, Stmt& s, const QString& first) {
    prepare(c, sql, s);
    const QByteArray t = first.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because t ends with this
    // function.
    sqlite3_bind_text(s.st, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
}

QString textAt(sqlite3_stmt* st, int i) {
    // The text is fetched before its byte count, so that the count is that of the UTF-8 form. SQL
    // NULL gives a null QString.
    const unsigned char* p = sqlite3_column_text(st, i);
    return p ? QString::fromUtf8(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st, i))
             : QString();
}

[[noreturn]] void notFound(const QString& what) {
    throw VbError(err::ItemNotFound,
                  QStringLiteral("Item cannot be found in the collection corresponding to the "
                                 "requested name or ordinal. (%1)")
                      .arg(what));
}

// pk is the column's place in the primary key, counted from 1, or 0 for a column outside it.
struct RawColumn {
    ColumnInfo info;
    int pk = 0;
};

// The stored name of a table named in any letter case; empty when unknown.
QString storedTableName(Connection* c, const QString& table) {
    Stmt s;
    // The escaped underscore stands for itself; as a wildcard it would also hide a table named
    // sqlites1. NOCASE folds ASCII letters only.
    prepare(c,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE "
            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid LIMIT 1",
            s, table);
    const int rc = sqlite3_step(s.st);
    if (rc == SQLITE_ROW) return textAt(s.st, 0);
    // SQLITE_DONE means no such table. Any other code is raised, so that a failed read is not
    // taken for a missing table.
    if (rc != SQLITE_DONE) c->fail(QStringLiteral("reading the table list"));
    return QString();
}

std::vector<RawColumn> readColumns(Connection* c, const QString& table) {
    std::vector<RawColumn> out;
    const QString name = storedTableName(c, table);
    if (name.isEmpty()) return out;
    Stmt s;
    // "notnull" is quoted because it is also an SQL keyword.
    prepare(c, "SELECT cid, name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid", s, name);
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        RawColumn r;
        r.info.ordinal = sqlite3_column_int(s.st, 0) + 1;
        r.info.name = textAt(s.st, 1);
        r.info.declaredType = textAt(s.st, 2);
        const ColumnType ct = columnTypeFromDecl(r.info.declaredType);
        r.info.type = ct.adoType;
        r.info.definedSize = ct.definedSize;
        r.pk = sqlite3_column_int(s.st, 4);
        // A primary-key column is reported as not nullable even where its declaration does not say
        // NOT NULL.
        r.info.nullable = sqlite3_column_int(s.st, 3) == 0 && r.pk == 0;
        out.push_back(r);
    }
    if (rc != SQLITE_DONE) c->fail(QStringLiteral("reading the columns of %1").arg(name));
    // Needs all columns read first: whether a key column is the rowid depends on how many key
    // columns there are.
    const int pkCount = static_cast<int>(
        std::count_if(out.begin(), out.end(), [](const RawColumn& r) { return r.pk > 0; }));
    for (RawColumn& r : out) {
        const QString decl = r.info.declaredType.trimmed().toUpper();
        // SQLite makes a lone primary key declared INTEGER the rowid itself and numbers it. INT
        // does not qualify, nor does one column of a two-column key.
        const bool rowidAlias = r.pk > 0 && pkCount == 1 && decl == "INTEGER";
        r.info.autoIncrement =
            rowidAlias || decl.startsWith("COUNTER") || decl.startsWith("AUTOINCREMENT");
    }
    return out;
}

}  // namespace

// The gate to the database for the public queries: a missing or closed connection raises here,
// before its handle is used.
Connection* Catalog::requireConn() const {
    if (!m_conn || !m_conn->isOpen())
        throw VbError(err::ObjectClosed,
                      QStringLiteral("Operation is not allowed when the object is closed. (catalog)"));
    return m_conn;
}

QStringList Catalog::tables() const {
    Connection* c = requireConn();
    Stmt s;
    prepare(c,
            "SELECT name FROM sqlite_master WHERE type = 'table' "
            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
            s);
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) out << textAt(s.st, 0);
    if (rc != SQLITE_DONE) c->fail(QStringLiteral("reading the table list"));
    return out;
}

QString Catalog::storedName(const QString& table) const {
    // An empty name is answered before the connection is checked, so it does not raise even on a
    // closed one.
    if (table.isEmpty()) return QString();
    return storedTableName(requireConn(), table);
}

bool Catalog::hasTable(const QString& table) const {
    if (table.isEmpty()) return false;
    return !storedTableName(requireConn(), table).isEmpty();
}

std::vector<ColumnInfo> Catalog::columns(const QString& table) const {
    std::vector<ColumnInfo> out;
    for (const RawColumn& r : readColumns(requireConn(), table)) out.push_back(r.info);
    return out;
}

ColumnInfo Catalog::column(const QString& table, const QString& column) const {
    Connection* c = requireConn();
    // Checked apart from the column, so that the error names the table alone or table.column,
    // whichever is unknown.
    if (storedTableName(c, table).isEmpty()) notFound(table);
    for (const RawColumn& r : readColumns(c, table))
        if (r.info.name.compare(column, Qt::CaseInsensitive) == 0) return r.info;
    notFound(table + "." + column);
}

QStringList Catalog::primaryKey(const QString& table) const {
    std::vector<RawColumn> cols = readColumns(requireConn(), table);
    std::vector<RawColumn> keys;
    for (const RawColumn& r : cols)
        if (r.pk > 0) keys.push_back(r);
    // Key order can differ from stored order: columns a, b with PRIMARY KEY (b, a) give b, a.
    std::sort(keys.begin(), keys.end(), [](const RawColumn& a, const RawColumn& b) { return a.pk < b.pk; });
    QStringList out;
    for (const RawColumn& r : keys) out << r.info.name;
    return out;
}

QStringList Catalog::rowKey(const QString& table) const {
    QStringList key = primaryKey(table);
    if (!key.isEmpty()) return key;
    Connection* c = requireConn();
    const QString stored = storedTableName(c, table);
    if (stored.isEmpty()) return key;
    // pragma_index_info gives an expression's place with no name.
    Stmt s;
    // A partial index is left out because it is unique just among the rows it covers. The sorting
    // keeps each index's columns together, which the loop below relies on.
    prepare(c,
            "SELECT l.name, i.name FROM pragma_index_list(?1) l JOIN pragma_index_info(l.name) i "
            "WHERE l.\"unique\" = 1 AND l.partial = 0 ORDER BY l.name, i.seqno",
            s, stored);
    QString current;
    QStringList columns;
    bool plain = true;
    // Takes the index just gathered if it beats the best so far. Fewer columns win and a tie keeps
    // the earlier name: with ix1 (x, y), ix2 (z) and ix3 (w), the key goes from x, y to z and
    // stays there.
    auto consider = [&] {
        if (!current.isEmpty() && plain && !columns.isEmpty() && (key.isEmpty() || columns.size() < key.size()))
            key = columns;
    };
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        const QString index = textAt(s.st, 0);
        if (index != current) {
            consider();
            current = index;
            columns.clear();
            plain = true;
        }
        // One expression among its columns rules out the whole index, since the remaining names
        // alone need not be unique.
        if (sqlite3_column_type(s.st, 1) == SQLITE_NULL) plain = false;
        else columns << textAt(s.st, 1);
    }
    if (rc != SQLITE_DONE) c->fail(QStringLiteral("reading the indexes of %1").arg(stored));
    // The last index has no following row to trigger its turn, so it is weighed here.
    consider();
    return key;
}

}  // namespace pd::db
