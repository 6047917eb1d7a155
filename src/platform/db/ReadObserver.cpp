#include "platform/db/ReadObserver.h"

#include "platform/db/Connection.h"

#include <mutex>
#include <set>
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

// Every column a statement reads comes here as it is prepared; nothing is
// refused.
int authorize(void*, int action, const char* table, const char*, const char*, const char*) {
    if (action != SQLITE_READ || !table) return SQLITE_OK;
    Watch& w = watch();
    std::lock_guard<std::mutex> one(w.calls);
    if (w.observer) w.observer(QString::fromUtf8(table));
    return SQLITE_OK;
}

// Every row a statement writes comes here as it is written.
void written(void* handle, int, const char* database, const char* table, sqlite3_int64) {
    Watch& w = watch();
    std::lock_guard<std::mutex> one(w.calls);
    if (!w.writes) return;
    const char* file = database ? sqlite3_db_filename(static_cast<sqlite3*>(handle), database) : nullptr;
    w.writes(QString::fromUtf8(file ? file : ""), QString::fromUtf8(database ? database : ""),
             QString::fromUtf8(table ? table : ""));
}

void apply(Connection& conn, bool on) {
    if (!conn.handle()) return;
    sqlite3_set_authorizer(conn.handle(), on ? &authorize : nullptr, nullptr);
}

void applyWrites(Connection& conn, bool on) {
    if (!conn.handle()) return;
    sqlite3_update_hook(conn.handle(), on ? &written : nullptr, on ? conn.handle() : nullptr);
}

}  // namespace

namespace detail {

void watchReads(Connection& conn) {
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    w.open.insert(&conn);
    std::lock_guard<std::mutex> one(w.calls);
    if (w.observer) apply(conn, true);
    if (w.writes) applyWrites(conn, true);
}

void unwatchReads(Connection& conn) {
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    w.open.erase(&conn);
}

}  // namespace detail

namespace {
// Puts an observer in its place of the watch and turns its hook on or off on
// every open connection.
template <class Observer>
void setObserver(Observer Watch::*slot, Observer observer, void (*hook)(Connection&, bool)) {
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    bool on = false;
    {
        std::lock_guard<std::mutex> one(w.calls);
        w.*slot = std::move(observer);
        on = static_cast<bool>(w.*slot);
    }
    for (Connection* c : w.open) hook(*c, on);
}
}  // namespace

// Setting the authorizer expires the connection's prepared statements: a kept
// one is prepared, and seen, again at its next use.
void Connection::setReadObserver(ReadObserver observer) { setObserver(&Watch::observer, std::move(observer), &apply); }

void Connection::setWriteObserver(WriteObserver observer) {
    setObserver(&Watch::writes, std::move(observer), &applyWrites);
}

}  // namespace pd::db
