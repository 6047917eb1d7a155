#include "platform/db/StatementCache.h"

#include "platform/db/NameMemo.h"
#include "platform/db/Storage.h"
#include "platform/runtime/VbError.h"

#include <sqlite3.h>

#include <algorithm>

namespace pd::db {

namespace {

// Past this many statements the cache starts again (texts are the program's
// own, so a run holds few; the bound keeps a long session's memory in check).
constexpr size_t kMostStatements = 256;

}  // namespace

struct StatementCache::Entry {
    sqlite3_stmt* st = nullptr;
    bool busy = false;
    std::shared_ptr<ColumnIndex> columns;
    std::vector<ColumnType> types;
    std::vector<bool> typed;
    std::shared_ptr<const RowSetLayout> layout;   // see Use::layout
    int layoutPrepares = 0;   // the statement's prepare count when the layout was set
    ~Entry() { sqlite3_finalize(st); }
};

void ColumnIndex::add(const QString& name, int index) {
    const QString upper = name.toUpper();
    if (m_upper.contains(upper)) return;
    m_upper.insert(upper, index);
    if (std::all_of(upper.begin(), upper.end(), [](QChar c) { return c.unicode() < 128; }))
        m_ascii.insert(upper.toLatin1(), index);
    m_serial = detail::newNameTableSerial();   // answers remembered before no longer hold
}

int ColumnIndex::find(QLatin1String name) const {
    const int known = detail::recalledIndex(m_serial, name);
    if (known != detail::kNotRemembered) return known;
    const int found = findByHash(name);
    detail::rememberIndex(m_serial, name, found);
    return found;
}

int ColumnIndex::findByHash(QLatin1String name) const {
    // An ASCII name is put in upper case here, without making a text.
    char upper[64];
    const qsizetype n = name.size();
    if (n > qsizetype(sizeof upper)) return m_upper.value(QString(name).toUpper(), -1);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(name.data()[i]);
        if (c >= 128) return m_upper.value(QString(name).toUpper(), -1);
        upper[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    }
    return m_ascii.value(QByteArray::fromRawData(upper, n), -1);
}

StatementCache::StatementCache() = default;
StatementCache::~StatementCache() { clear(); }

void StatementCache::clear() {
    // A statement in use stays with its user and is finalized when its use ends.
    m_byHeldText.clear();
    m_entries.clear();
    m_handle = nullptr;
    m_tableKeys.clear();
    m_tableKeysSchema = Variant();
}

const QStringList* StatementCache::tableKey(Connection& conn, const QString& table) {
    const Variant schema = scalar(conn, QStringLiteral("PRAGMA schema_version"), {});
    if (!schema.sameAs(m_tableKeysSchema)) {
        m_tableKeys.clear();
        m_tableKeysSchema = schema;
    }
    const auto it = m_tableKeys.constFind(vb::upperCase(table));
    return it == m_tableKeys.constEnd() ? nullptr : &it.value();
}

void StatementCache::rememberTableKey(const QString& table, const QStringList& key) {
    m_tableKeys.insert(vb::upperCase(table), key);
}

sqlite3_stmt* StatementCache::Use::statement() const { return m_entry->st; }

std::shared_ptr<const RowSetLayout> StatementCache::Use::layout() const {
    if (!m_entry->layout) return nullptr;
    if (sqlite3_stmt_status(m_entry->st, SQLITE_STMTSTATUS_REPREPARE, 0) != m_entry->layoutPrepares) {
        m_entry->layout.reset();
        return nullptr;
    }
    return m_entry->layout;
}

void StatementCache::Use::setLayout(std::shared_ptr<const RowSetLayout> layout) const {
    m_entry->layout = std::move(layout);
    m_entry->layoutPrepares = sqlite3_stmt_status(m_entry->st, SQLITE_STMTSTATUS_REPREPARE, 0);
}

StatementCache::Use::~Use() {
    if (!m_entry) return;
    sqlite3_reset(m_entry->st);
    sqlite3_clear_bindings(m_entry->st);
    m_entry->busy = false;
}

void StatementCache::describe(Entry& e) {
    auto columns = std::make_shared<ColumnIndex>();
    e.types.clear();
    e.typed.clear();
    const int n = sqlite3_column_count(e.st);
    for (int i = 0; i < n; ++i) {
        columns->add(QString::fromUtf8(sqlite3_column_name(e.st, i)), i);
        const char* decl = sqlite3_column_decltype(e.st, i);
        e.types.push_back(columnTypeFromDecl(decl ? QString::fromUtf8(decl) : QString()));
        e.typed.push_back(decl != nullptr);
    }
    e.columns = std::move(columns);
}

std::shared_ptr<StatementCache::Entry> StatementCache::prepare(Connection& conn, const QString& sql,
                                                              const Params& params) {
    auto e = std::make_shared<Entry>();
    e->st = detail::prepareStatement(conn, sql, params);   // checks the text and the parameters
    describe(*e);
    return e;
}

StatementCache::Use StatementCache::use(Connection& conn, const QString& sql, const Params& params) {
    // Statements belong to the connection they were prepared on.
    if (m_handle != conn.handle()) {
        clear();
        m_handle = conn.handle();
    }
    std::shared_ptr<Entry> e;
    // A text the caller keeps is found by where it is held, without reading
    // it: the kept key holds the same text, so while it is kept no other
    // text is held there (static texts never change).
    const auto held = m_byHeldText.constFind(sql.constData());
    if (held != m_byHeldText.constEnd() && held.value()->first.size() == sql.size()) {
        const std::shared_ptr<Entry>& kept = held.value()->second;
        e = kept->busy ? prepare(conn, sql, params) : kept;
    } else {
        auto it = m_entries.find(sql);
        if (it != m_entries.end()) {
            // A statement still in use (a nested read of the same text) gets a twin for this use.
            e = it->second->busy ? prepare(conn, sql, params) : it->second;
        } else {
            if (m_entries.size() >= kMostStatements) {
                m_byHeldText.clear();
                m_entries.clear();
            }
            e = prepare(conn, sql, params);
            it = m_entries.emplace(sql, e).first;
        }
        if (it->first.constData() == sql.constData()) m_byHeldText.insert(sql.constData(), &*it);
    }
    const int expected = sqlite3_bind_parameter_count(e->st);
    if (expected != static_cast<int>(params.size()))
        throw VbError(err::DatabaseError, QStringLiteral("The statement takes %1 parameter(s) but %2 were given (%3)")
                                              .arg(expected)
                                              .arg(params.size())
                                              .arg(detail::statementContext(sql)));
    for (int i = 0; i < expected; ++i) Connection::bind(e->st, i + 1, params[static_cast<size_t>(i)]);
    e->busy = true;
    return Use(std::move(e));
}

CachedRow StatementCache::firstRow(Connection& conn, const QString& sql, const Params& params) {
    Use u = use(conn, sql, params);
    Entry& e = *u.m_entry;
    const int rc = sqlite3_step(e.st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) conn.fail(detail::statementContext(sql));
    // A statement prepared again after a change of the schema may have other columns.
    if (sqlite3_column_count(e.st) != static_cast<int>(e.types.size())) describe(e);
    CachedRow row;
    row.columns = e.columns;
    if (rc == SQLITE_ROW) readRow(e, row);
    return row;
}

void StatementCache::readRow(const Entry& e, CachedRow& row) {
    row.found = true;
    const size_t n = e.types.size();
    row.values.reserve(n);
    for (size_t i = 0; i < n; ++i)
        row.values.push_back(detail::fromStorage(detail::rawColumn(e.st, static_cast<int>(i)), e.types[i], e.typed[i]));
}

std::vector<CachedRow> StatementCache::rows(Connection& conn, const QString& sql, const Params& params,
                                            std::shared_ptr<const ColumnIndex>* columns) {
    Use u = use(conn, sql, params);
    Entry& e = *u.m_entry;
    std::vector<CachedRow> out;
    for (bool first = true;; first = false) {
        const int rc = sqlite3_step(e.st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) conn.fail(detail::statementContext(sql));
        // A statement prepared again after a change of the schema may have other columns.
        if (first && sqlite3_column_count(e.st) != static_cast<int>(e.types.size())) describe(e);
        if (rc == SQLITE_DONE) break;
        CachedRow& row = out.emplace_back();
        row.columns = e.columns;
        readRow(e, row);
    }
    if (columns) *columns = e.columns;
    return out;
}

Variant StatementCache::scalar(Connection& conn, const QString& sql, const Params& params) {
    // The first row's first value alone, read as firstRow reads it.
    Use u = use(conn, sql, params);
    Entry& e = *u.m_entry;
    const int rc = sqlite3_step(e.st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) conn.fail(detail::statementContext(sql));
    if (sqlite3_column_count(e.st) != static_cast<int>(e.types.size())) describe(e);
    if (rc != SQLITE_ROW || e.types.empty()) return Variant();
    return detail::fromStorage(detail::rawColumn(e.st, 0), e.types.front(), e.typed.front());
}

}  // namespace pd::db
