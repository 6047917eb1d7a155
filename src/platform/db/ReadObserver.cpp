#include "platform/db/ReadObserver.h"

#include "platform/db/Connection.h"
#include "platform/db/Storage.h"
#include "platform/db/WrittenRow.h"

#include <mutex>
#include <set>
#include <string>
// The row a write is about to change, with its values (the hook is part of
// the system's SQLite, which is built with it).
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include <sqlite3.h>

namespace pd::db {

namespace {

struct Watch {
    std::mutex lock;                 // the open connections and the observer
    std::set<Connection*> open;
    Connection::ReadObserver observer;
    Connection::WriteObserver writes;
    std::mutex calls;                // one call of an observer at a time
};

Watch& watch() {
    static Watch* w = new Watch;   // lives past every connection closed at exit
    return *w;
}

// The table (or view) a DROP being prepared on this thread names: SQLite asks
// for its DROP and then for a DELETE of the same name, which is the drop's
// and not a DELETE statement's.
thread_local std::string tDropping;

bool isDrop(int action) {
    return action == SQLITE_DROP_TABLE || action == SQLITE_DROP_TEMP_TABLE || action == SQLITE_DROP_VIEW ||
           action == SQLITE_DROP_TEMP_VIEW;
}

// Every column a statement reads comes here as it is prepared; nothing is
// refused. Under a write observer a DELETE statement is told to go row by
// row: SQLite empties a table by a DELETE without WHERE at once (its truncate
// optimisation) without calling the update hook, and answering SQLITE_IGNORE
// for the delete is how that is turned off for the statement. The deletes a
// DROP asks for (of sqlite_master, and of the dropped table or view itself)
// are let be: SQLITE_IGNORE there would skip the DROP.
int authorize(void*, int action, const char* table, const char*, const char*, const char*) {
    const std::string dropping = std::move(tDropping);
    tDropping.clear();
    if (!table) return SQLITE_OK;
    if (isDrop(action)) {
        tDropping = table;
        return SQLITE_OK;
    }
    Watch& w = watch();
    std::lock_guard<std::mutex> one(w.calls);
    if (action == SQLITE_DELETE) {
        const bool ofTheDrop = sqlite3_strnicmp(table, "sqlite_", 7) == 0 || sqlite3_stricmp(table, dropping.c_str()) == 0;
        return w.writes && !ofTheDrop ? SQLITE_IGNORE : SQLITE_OK;
    }
    if (action == SQLITE_READ && w.observer) w.observer(QString::fromUtf8(table));
    return SQLITE_OK;
}

thread_local const WrittenRow* tRow = nullptr;

}  // namespace

struct WrittenRowAccess {
    static WrittenRow of(sqlite3* handle, int op) {
        WrittenRow row;
        row.m_handle = handle;
        row.m_op = op;
        return row;
    }
};

int WrittenRow::columns() const { return m_handle ? sqlite3_preupdate_count(m_handle) : 0; }

std::optional<Variant> WrittenRow::before(int column) const {
    sqlite3_value* v = nullptr;
    if (!m_handle || m_op == SQLITE_INSERT || sqlite3_preupdate_old(m_handle, column, &v) != SQLITE_OK || !v)
        return std::nullopt;
    return detail::fromSqlValue(v);
}

std::optional<Variant> WrittenRow::after(int column) const {
    sqlite3_value* v = nullptr;
    if (!m_handle || m_op == SQLITE_DELETE || sqlite3_preupdate_new(m_handle, column, &v) != SQLITE_OK || !v)
        return std::nullopt;
    return detail::fromSqlValue(v);
}

const WrittenRow* rowBeingWritten() { return tRow; }

namespace {

// Every row a statement writes comes here as it is about to be written.
void written(void*, sqlite3* handle, int op, const char* database, const char* table, sqlite3_int64, sqlite3_int64) {
    Watch& w = watch();
    std::lock_guard<std::mutex> one(w.calls);
    if (!w.writes) return;
    const char* file = database ? sqlite3_db_filename(handle, database) : nullptr;
    const WrittenRow row = WrittenRowAccess::of(handle, op);
    struct Told {
        explicit Told(const WrittenRow* r) { tRow = r; }
        ~Told() { tRow = nullptr; }
    } told(&row);
    w.writes(QString::fromUtf8(file ? file : ""), QString::fromUtf8(database ? database : ""),
             QString::fromUtf8(table ? table : ""));
}

// The hooks of a connection for the observers the watch holds: the
// authorizer serves both (the reads, and the writes' row by row deletes).
void apply(Connection& conn, bool reads, bool writes) {
    if (!conn.handle()) return;
    sqlite3_set_authorizer(conn.handle(), reads || writes ? &authorize : nullptr, nullptr);
    sqlite3_preupdate_hook(conn.handle(), writes ? &written : nullptr, nullptr);
}

}  // namespace

namespace detail {

void watchReads(Connection& conn) {
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    w.open.insert(&conn);
    std::lock_guard<std::mutex> one(w.calls);
    if (w.observer || w.writes) apply(conn, static_cast<bool>(w.observer), static_cast<bool>(w.writes));
}

void unwatchReads(Connection& conn) {
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    w.open.erase(&conn);
}

std::uint64_t firstOfOpen(const std::function<std::uint64_t(const Connection&)>& fn) {
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    for (const Connection* c : w.open)
        if (const std::uint64_t v = fn(*c)) return v;
    return 0;
}

}  // namespace detail

namespace {
// Puts an observer in its place of the watch and sets the hooks of every open
// connection to what the watch now holds.
template <class Observer>
void setObserver(Observer Watch::*slot, Observer observer) {
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    bool reads = false, writes = false;
    {
        std::lock_guard<std::mutex> one(w.calls);
        w.*slot = std::move(observer);
        reads = static_cast<bool>(w.observer);
        writes = static_cast<bool>(w.writes);
    }
    for (Connection* c : w.open) apply(*c, reads, writes);
}
}  // namespace

// Setting the authorizer expires the connection's prepared statements: a kept
// one is prepared, and seen, again at its next use.
void Connection::setReadObserver(ReadObserver observer) { setObserver(&Watch::observer, std::move(observer)); }

void Connection::setWriteObserver(WriteObserver observer) { setObserver(&Watch::writes, std::move(observer)); }

}  // namespace pd::db
