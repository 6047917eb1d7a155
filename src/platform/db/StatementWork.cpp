#include "platform/db/StatementWork.h"

#include "platform/db/Connection.h"

#include <QHash>
#include <mutex>
#include <sqlite3.h>

namespace pd::db {

struct StatementWork::Tally {
    mutable std::mutex lock;
    std::int64_t steps = 0;
    QHash<QString, std::int64_t> byStatement;
};

namespace {

// Called by the engine as a run of a statement ends; the statement's step
// counter is taken and set back to 0, so each run is counted once.
int runEnded(unsigned type, void* context, void* statement, void*) {
    if (type != SQLITE_TRACE_PROFILE) return 0;
    auto* st = static_cast<sqlite3_stmt*>(statement);
    const int steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
    auto* tally = static_cast<StatementWork::Tally*>(context);
    const char* sql = sqlite3_sql(st);
    const std::lock_guard<std::mutex> held(tally->lock);
    tally->steps += steps;
    tally->byStatement[QString::fromUtf8(sql ? sql : "")] += steps;
    return 0;
}

}  // namespace

StatementWork::StatementWork(Connection& conn) : m_conn(conn), m_tally(std::make_unique<Tally>()) {
    sqlite3* db = conn.handle();
    if (!db) return;
    // A kept statement's counter holds the steps of its runs so far.
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &runEnded, m_tally.get());
}

StatementWork::~StatementWork() {
    if (sqlite3* db = m_conn.handle()) sqlite3_trace_v2(db, 0, nullptr, nullptr);
}

std::int64_t StatementWork::steps() const {
    const std::lock_guard<std::mutex> held(m_tally->lock);
    return m_tally->steps;
}

StatementWork::Heaviest StatementWork::heaviest() const {
    const std::lock_guard<std::mutex> held(m_tally->lock);
    Heaviest out;
    for (auto it = m_tally->byStatement.cbegin(); it != m_tally->byStatement.cend(); ++it)
        if (out.statement.isEmpty() || it.value() > out.steps) out = {it.key(), it.value()};
    return out;
}

}  // namespace pd::db
