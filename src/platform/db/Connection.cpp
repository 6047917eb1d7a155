#include "platform/db/Connection.h"

#include "platform/runtime/AbandonedWork.h"

#include "platform/db/ReadObserver.h"
#include "platform/db/SealedFile.h"
#include "platform/db/StatementCache.h"
#include "platform/db/Storage.h"
#include "platform/files/CheckedFile.h"
#include "platform/runtime/AbandonedWork.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <iterator>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <sqlite3.h>

#include <stdexcept>

namespace pd::db {

namespace {

std::atomic<int> gBusyTimeoutMs{Connection::kDefaultBusyTimeoutMs};
// The time (steady clock, in ms) at which every wait for a lock ends, the
// ones under way and the ones that begin before it; kNoGiveUp while waits
// are not given up, the time of the give-up for at once. From that time on
// no wait begins.
constexpr std::int64_t kNoGiveUp = std::numeric_limits<std::int64_t>::max();
std::atomic<std::int64_t> gWaitsGivenUpAt{kNoGiveUp};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "set from a signal handler");
Connection::BusyWaitObserver gBusyWaitObserver;

std::int64_t steadyMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);   // safe in a signal handler
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// SQLite's handler of a lock held elsewhere: it waits, in sleeps of 25 ms at
// most, until the connection's busy timeout has passed (timeout carries its
// milliseconds). count is the number of times it was called for this lock
// before. Once waits are given up, every wait, whether it was under way at
// the give-up or begins after it, ends at the give-up's time or at its own
// timeout, whichever comes first (a give-up at once during a sleep: at the
// sleep's end); from the give-up's time on a wait does not begin.
int waitForLock(void* timeout, int count) {
    const std::int64_t givenUpAt = gWaitsGivenUpAt.load();
    const bool givenUp = givenUpAt != kNoGiveUp;
    const std::int64_t now = givenUp ? steadyMs() : 0;
    if (givenUp && now >= givenUpAt) return 0;
    static constexpr int kFirstSleeps[] = {1, 2, 5, 10, 15, 20};
    static constexpr int kSleep = 25;
    const int first = static_cast<int>(std::size(kFirstSleeps));
    int waited = 0;
    for (int i = 0; i < std::min(count, first); ++i) waited += kFirstSleeps[i];
    if (count > first) waited += (count - first) * kSleep;
    const int limit = static_cast<int>(reinterpret_cast<std::intptr_t>(timeout));
    if (waited >= limit) return 0;
    if (count == 0 && gBusyWaitObserver) gBusyWaitObserver();
    int sleep = std::min(count < first ? kFirstSleeps[count] : kSleep, limit - waited);
    if (givenUp) sleep = static_cast<int>(std::min<std::int64_t>(sleep, givenUpAt - now));
    sqlite3_sleep(sleep);
    // A give-up that came during the sleep ends the wait here.
    const std::int64_t givenUpNow = gWaitsGivenUpAt.load();
    return givenUpNow == kNoGiveUp || steadyMs() < givenUpNow ? 1 : 0;
}

QString contextOf(const QString& sql) {
    QString s = sql.simplified();
    if (s.size() > 300) s = s.left(300) + "...";
    return s;
}

// The statement a failure names stands in its description after the
// database's message, and is kept as the error's source as well, so that a
// message for the user can leave it out (databaseReason).
[[noreturn]] void raiseDb(const QString& message, const QString& context) {
    throw VbError(err::DatabaseError, context.isEmpty() ? message : message + " (" + context + ")", context);
}

// A failure of the database by its result code: the busy error when another
// connection held the lock past the busy timeout, the full error when the
// write found no room, the read-only error, otherwise the database's own
// message.
[[noreturn]] void raiseDbCondition(int code, const QString& message, const QString& context) {
    if (code == SQLITE_BUSY) throw VbError(kDatabaseBusyError, kDatabaseBusyText + " (" + context + ")", context);
    if (code == SQLITE_FULL) throw VbError(kDatabaseFullError, kDatabaseFullText + " (" + context + ")", context);
    if (code == SQLITE_READONLY)
        throw VbError(kDatabaseReadOnlyError, kDatabaseReadOnlyText + " (" + context + ")", context);
    raiseDb(message, context);
}

// A failed call of the database with its result code, as raiseDbCondition.
[[noreturn]] void raiseDbCode(int code, const QString& message, const QString& context) {
    // A write refused because the work is abandoned (the commit hook below)
    // fails as that abandon, whatever the statement.
    refuseWriteWhileAbandoning();
    raiseDbCondition(code, message, context);
}

// The result code of a connection's last failure. A write the system refused
// for want of room that the database calls an I/O error (a used-up quota, a
// file that may grow no further) is the full error as well.
int lastCode(sqlite3* db) {
    if (!db) return SQLITE_OK;
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_IOERR && files::isNoRoomError(sqlite3_system_errno(db))) return SQLITE_FULL;
    return code;
}

[[noreturn]] void raiseDbFrom(sqlite3* db, const QString& message, const QString& context) {
    raiseDbCode(lastCode(db), message, context);
}

// Only blanks, comments and semicolons may follow the one statement of a call.
bool onlyTrailingNoise(const char* tail) {
    if (!tail) return true;
    const char* p = tail;
    while (*p) {
        if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') { ++p; continue; }
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
            continue;
        }
        if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            if (!end) return true;
            p = end + 2;
            continue;
        }
        return false;
    }
    return true;
}

// ----- SQL functions that keep statements close to the program's own dialect -----

void resultVariant(sqlite3_context* ctx, const Variant& v) {
    const Variant s = detail::storageForm(v);
    switch (s.type()) {
    case VarType::Null:
        sqlite3_result_null(ctx);
        break;
    case VarType::Long:
        sqlite3_result_int64(ctx, s.toLong());
        break;
    case VarType::String: {
        const QByteArray u = s.rawString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_result_double(ctx, s.rawNumber());
        break;
    }
}

// A function argument; a text in the stored date form counts as a date.
Variant argValue(sqlite3_value* v, bool datesFromText) {
    Variant x = detail::fromSqlValue(v);
    if (datesFromText && x.isString()) {
        static const QRegularExpression re(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?$)");
        if (re.match(x.rawString()).hasMatch()) {
            DateValue d;
            if (detail::parseStoredDate(x.rawString(), &d)) return Variant(d);
        }
    }
    return x;
}

template <typename Fn>
void guardedFn(sqlite3_context* ctx, Fn fn) {
    try {
        fn();
    } catch (const VbError& e) {
        const QByteArray m = e.description().toUtf8();
        sqlite3_result_error(ctx, m.constData(), m.size());
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

bool truthOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT: return sqlite3_value_double(v) != 0.0;
    default: {
        const Variant x = detail::fromSqlValue(v);
        try { return x.toBool(); } catch (const VbError&) { return false; }
    }
    }
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
    } else if (argc > 1) {
        sqlite3_result_value(ctx, argv[1]);
    } else {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    }
}

void fnIIf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, truthOf(argv[0]) ? argv[1] : argv[2]);
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    guardedFn(ctx, [&] {
        const Variant x = detail::fromSqlValue(argv[0]);
        if (x.isNumeric()) sqlite3_result_double(ctx, x.toDouble());
        else sqlite3_result_double(ctx, vb::val(x.toString()));
    });
}

template <int Which>
void fnText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    guardedFn(ctx, [&] {
        const Variant x = argValue(argv[0], Which == 4);
        const QString s = vb::str(x);
        switch (Which) {
        case 0: resultVariant(ctx, Variant(s.toUpper())); break;
        case 1: resultVariant(ctx, Variant(s.toLower())); break;
        case 2: {
            int b = 0, e = s.size();
            while (b < e && s[b] == ' ') ++b;
            while (e > b && s[e - 1] == ' ') --e;
            resultVariant(ctx, Variant(s.mid(b, e - b)));
            break;
        }
        case 3: sqlite3_result_int64(ctx, s.size()); break;
        case 4: resultVariant(ctx, Variant(s)); break;
        }
    });
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    guardedFn(ctx, [&] {
        const Variant x = argValue(argv[0], true);
        QString mask;
        if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL)
            mask = detail::fromSqlValue(argv[1]).toString();
        resultVariant(ctx, Variant(vb::format(x, mask)));
    });
}

void registerFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Def { const char* name; int argc; void (*fn)(sqlite3_context*, int, sqlite3_value**); };
    const Def defs[] = {
        {"Nz", 1, fnNz},          {"Nz", 2, fnNz},
        {"IIf", 3, fnIIf},        {"Val", 1, fnVal},
        {"UCase", 1, fnText<0>},  {"LCase", 1, fnText<1>},
        {"Trim", 1, fnText<2>},   {"Len", 1, fnText<3>},
        {"CStr", 1, fnText<4>},   {"Format", 1, fnFormat},
        {"Format", 2, fnFormat},
    };
    for (const Def& d : defs)
        sqlite3_create_function_v2(db, d.name, d.argc, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
}

// The paths of the connection strings made in this process, by their text.
struct DataSources {
    QMutex lock;
    QHash<QString, QString> pathOf;
};

DataSources& dataSources() {
    static DataSources d;
    return d;
}

}  // namespace

// The write transactions begun by beginTrans are marked from one count for
// the process; SQLite's hooks clear a connection's mark when its transaction
// ends, however it ends.
struct WriteMarks {
    static std::uint64_t next() {
        static std::atomic<std::uint64_t> count{0};
        return ++count;
    }
    static int committed(void* conn) {
        static_cast<Connection*>(conn)->m_writeMark = 0;
        // Abandoned work commits nothing, however its statements ran: the
        // commit becomes a rollback.
        return abandonUnderWay() ? 1 : 0;
    }
    static void rolledBack(void* conn) { static_cast<Connection*>(conn)->m_writeMark = 0; }
    static void watch(Connection& conn) {
        conn.m_writeMark = 0;
        sqlite3_commit_hook(conn.m_db, &committed, &conn);
        sqlite3_rollback_hook(conn.m_db, &rolledBack, &conn);
    }
};


QString connectionStringFor(const QString& path) {
    const QString text = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
                         QStringLiteral(";Persist Security Info=False");
    DataSources& d = dataSources();
    QMutexLocker locker(&d.lock);
    d.pathOf.insert(text, path);
    return text;
}

QString dataSourceOf(const QString& connectionString) {
    if (!connectionString.contains('=')) return connectionString.trimmed();
    DataSources& d = dataSources();
    QMutexLocker locker(&d.lock);
    return d.pathOf.value(connectionString);
}

Connection::Connection() = default;

Connection::~Connection() {
    try { close(); } catch (...) {}
}

void Connection::open(const QString& connectionString) {
    if (!connectionString.isEmpty()) m_connectionString = connectionString;
    close();
    const QString path = dataSourceOf(m_connectionString);
    if (path.isEmpty())
        raiseDb(QStringLiteral("The connection string names no database file"), QString());
    openPath(path);
}

void Connection::openFile(const QString& path) {
    close();
    m_connectionString = connectionStringFor(path);
    openPath(path);
}

void Connection::openPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        raiseDb(QStringLiteral("Could not find file '%1'.").arg(path), QString());
    openName(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, info.absoluteFilePath());
}

void Connection::openFileReadOnly(const QString& path, bool withoutLog) {
    close();
    m_connectionString = connectionStringFor(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        raiseDb(QStringLiteral("Could not find file '%1'.").arg(path), QString());
    // The file's path as a URI, every character but the separators escaped.
    const QString uri = QStringLiteral("file:") +
                        QString::fromLatin1(QUrl::toPercentEncoding(info.absoluteFilePath(), "/")) +
                        (withoutLog ? QStringLiteral("?immutable=1") : QString());
    openName(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, info.absoluteFilePath(),
             path);
    keepLogsOnClose();
}

void Connection::openShared(const QString& uri) {
    close();
    m_connectionString.clear();
    openName(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, QString());
}

void Connection::openName(const QString& path, int flags, const QString& filePath, const QString& shown) {
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    // SQLite's count of the memory it holds, which nothing here reads, takes a
    // lock shared by all connections on every allocation. It can only be
    // turned off before the library starts (refused, harmlessly, after).
    static std::once_flag noMemoryCount;
    std::call_once(noMemoryCount, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    // A connection serves one thread at a time (the servers keep one per
    // thread), so SQLite need not lock it on every call.
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    // A handle that failed is closed as it was found: whatever log stands
    // beside the file stays there, unmoved into it (the last connection of a
    // file otherwise checkpoints it as it closes), and the failure is raised
    // as the expected conditions are (busy, full, read-only).
    const auto failOpen = [&](const QString& msg) {
        const int code = db ? lastCode(db) : rc;
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
        raiseDbCondition(code, msg, QStringLiteral("opening '%1'").arg(shown.isEmpty() ? path : shown));
    };
    if (rc != SQLITE_OK) failOpen(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(db, 0);
    waitForLocksOf(db, gBusyTimeoutMs.load());
    // Reading the schema here makes a file that is no database fail at once.
    char* errmsg = nullptr;
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON; SELECT count(*) FROM sqlite_master;", nullptr,
                     nullptr, &errmsg) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(errmsg ? errmsg : sqlite3_errmsg(db));
        sqlite3_free(errmsg);
        failOpen(msg);
    }
    registerFunctions(db);
    m_db = db;
    m_path = filePath;
    WriteMarks::watch(*this);
    detail::watchReads(*this);
    m_transDepth = 0;
    m_rollbackOnly = false;
    m_savepoints.clear();
}

void Connection::openImage(unsigned char* bytes, std::int64_t size, std::int64_t capacity) {
    close();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_free(bytes);
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        raiseDb(msg, QStringLiteral("opening a database in memory"));
    }
    // A file of a database in WAL mode says so in its header (bytes 18 and 19
    // are 2); a database in memory has no WAL, so it is read as a rollback
    // journal database, which the content is.
    if (size >= 20 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
    // From here SQLite owns the bytes, whatever happens.
    if (sqlite3_deserialize(db, "main", bytes, size, capacity,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        raiseDb(msg, QStringLiteral("opening a database in memory"));
    }
    sqlite3_extended_result_codes(db, 0);
    char* errmsg = nullptr;
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &errmsg) !=
        SQLITE_OK) {
        const QString msg = QString::fromUtf8(errmsg ? errmsg : sqlite3_errmsg(db));
        sqlite3_free(errmsg);
        sqlite3_close_v2(db);
        raiseDb(msg, QStringLiteral("opening a database in memory"));
    }
    registerFunctions(db);
    m_db = db;
    m_path.clear();
    WriteMarks::watch(*this);
    detail::watchReads(*this);
    m_transDepth = 0;
    m_rollbackOnly = false;
    m_savepoints.clear();
}

StatementCache& Connection::statements() {
    if (!m_statements) m_statements = std::make_unique<StatementCache>();
    return *m_statements;
}

bool isDatabaseBusy(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    return vb && vb->number() == kDatabaseBusyError;
}

bool isDatabaseReadOnly(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    return vb && vb->number() == kDatabaseReadOnlyError;
}

bool isDatabaseFull(const std::exception& e) {
    if (const auto* vb = dynamic_cast<const VbError*>(&e)) return vb->number() == kDatabaseFullError;
    if (const auto* seal = dynamic_cast<const sealed::SealError*>(&e)) return seal->diskFull();
    return files::isDiskFull(e);
}

QString databaseReason(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    if (!vb) return QString::fromUtf8(e.what());
    const QString named = QStringLiteral(" (") + vb->source() + QLatin1Char(')');
    if (!vb->source().isEmpty() && vb->description().endsWith(named)) return vb->description().chopped(named.size());
    return vb->description();
}

std::uint64_t Connection::heldWriteMark(const Connection& reader) {
    if (reader.m_path.isEmpty()) return 0;
    return detail::firstOfOpen([&reader](const Connection& c) -> std::uint64_t {
        const std::uint64_t mark = c.m_writeMark.load();
        return mark != 0 && c.m_path == reader.m_path ? mark : 0;
    });
}

void Connection::setBusyTimeoutMs(int ms) { gBusyTimeoutMs.store(ms < 0 ? 0 : ms); }

int Connection::busyTimeoutMs() { return gBusyTimeoutMs.load(); }

void Connection::setBusyWaitsGivenUp(bool on) {
    if (on) giveUpBusyWaitsWithin(0);
    else gWaitsGivenUpAt.store(kNoGiveUp);
}

void Connection::giveUpBusyWaitsWithin(int ms) {
    const std::int64_t at = steadyMs() + std::max(ms, 0);
    std::int64_t was = gWaitsGivenUpAt.load();
    while (at < was && !gWaitsGivenUpAt.compare_exchange_weak(was, at)) {
    }
}

void Connection::waitForLocksOf(sqlite3* db, int timeoutMs) {
    sqlite3_busy_handler(db, waitForLock, reinterpret_cast<void*>(static_cast<std::intptr_t>(std::max(timeoutMs, 0))));
}

bool Connection::busyWaitsGivenUp() { return gWaitsGivenUpAt.load() != kNoGiveUp; }

void Connection::setBusyWaitObserver(BusyWaitObserver observer) { gBusyWaitObserver = std::move(observer); }

void Connection::close() {
    if (m_statements) m_statements->clear();
    if (!m_db) return;
    detail::unwatchReads(*this);
    m_writeMark = 0;
    sqlite3_close_v2(m_db);  // an open transaction is rolled back
    m_db = nullptr;
    m_transDepth = 0;
    m_rollbackOnly = false;
    m_savepoints.clear();
}

void Connection::openViewOf(const Connection& source) {
    close();
    sqlite3_int64 size = 0;
    unsigned char* bytes = source.m_db ? sqlite3_serialize(source.m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY) : nullptr;
    if (!bytes) raiseDb(QStringLiteral("The connection holds no database in memory"), QStringLiteral("opening a view of it"));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        raiseDb(msg, QStringLiteral("opening a view of a database in memory"));
    }
    // The bytes stay source's: read-only, never freed or grown here.
    if (sqlite3_deserialize(db, "main", bytes, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        raiseDb(msg, QStringLiteral("opening a view of a database in memory"));
    }
    sqlite3_extended_result_codes(db, 0);
    registerFunctions(db);
    // Closed above: no transaction or savepoint is held.
    m_db = db;
    m_path.clear();
    detail::watchReads(*this);
}

bool Connection::isReadOnly() {
    if (!m_db) return false;
    return sqlite3_db_readonly(m_db, "main") == 1 || scalar(QStringLiteral("PRAGMA query_only")).toLong() != 0;
}

void Connection::closeScratch() {
    keepLogsOnClose();
    close();
}

void Connection::keepLogsOnClose(bool keep) {
    if (m_db) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

bool Connection::restrictToPlainData() {
    if (!m_db) return false;
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    return true;
}

void Connection::copyPagesFrom(const Connection& source) {
    refuseWriteWhileAbandoning();
    sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source.m_db, "main");
    if (!backup) throw std::runtime_error(sqlite3_errmsg(m_db));
    sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK)
        raiseDbFrom(m_db, QString::fromUtf8(sqlite3_errmsg(m_db)), QStringLiteral("copying the database's pages"));
}

void Connection::attachCopyOf(const Connection& source, const QString& schema) {
    if (!m_db || !source.m_db) raiseDb(QStringLiteral("The connection is not open"), QStringLiteral("attaching a copy"));
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(source.m_db, "main", &size, 0);
    if (!bytes) raiseDb(QStringLiteral("out of memory"), QStringLiteral("copying a database to attach it"));
    const QByteArray name = schema.toUtf8();
    try {
        execute(QStringLiteral("ATTACH ':memory:' AS ") + detail::quoteIdent(schema));
    } catch (...) {
        sqlite3_free(bytes);
        throw;
    }
    // From here SQLite owns the bytes, whatever happens.
    if (size >= 20 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
    // Not marked read-only: a transaction begun at once takes every attached
    // database for writing, and SQLite refuses that on a read-only one.
    if (sqlite3_deserialize(m_db, name.constData(), bytes, size, size, SQLITE_DESERIALIZE_FREEONCLOSE) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        try {
            detach(schema);
        } catch (const std::exception&) {
        }
        raiseDb(msg, QStringLiteral("attaching a copy of a database"));
    }
}

void Connection::detach(const QString& schema) { execute(QStringLiteral("DETACH ") + detail::quoteIdent(schema)); }

void Connection::fail(const QString& context) const {
    const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                             : QStringLiteral("The connection is not open");
    raiseDbFrom(m_db, msg, context);
}

static void requireOpen(const Connection& c, const QString& sql) {
    if (!c.isOpen())
        throw VbError(err::ObjectClosed,
                      QStringLiteral("Operation is not allowed when the object is closed. (%1)")
                          .arg(contextOf(sql)));
}

void Connection::bind(sqlite3_stmt* st, int index, const Variant& v) {
    // Values stored as they are held are bound without making their stored form.
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null:
        sqlite3_bind_null(st, index);
        return;
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
        sqlite3_bind_int64(st, index, v.toLong());
        return;
    case VarType::Double:
    case VarType::Decimal:
        sqlite3_bind_double(st, index, v.rawNumber());
        return;
    case VarType::String: {
        const QByteArray u = v.rawString().toUtf8();
        sqlite3_bind_text(st, index, u.constData(), u.size(), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    const Variant s = detail::storageForm(v);
    switch (s.type()) {
    case VarType::Null:
        sqlite3_bind_null(st, index);
        break;
    case VarType::Long:
        sqlite3_bind_int64(st, index, s.toLong());
        break;
    case VarType::String: {
        const QByteArray u = s.rawString().toUtf8();
        sqlite3_bind_text(st, index, u.constData(), u.size(), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_double(st, index, s.rawNumber());
        break;
    }
}

namespace {

// A prepared statement that is finalized on every path.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

}  // namespace

namespace detail {

QString quoteIdent(const QString& name) {
    QString q = name;
    q.replace('"', QStringLiteral("\"\""));
    return '"' + q + '"';
}

QString statementContext(const QString& sql) { return contextOf(sql); }

sqlite3_stmt* prepareOneStatement(const Connection& c, const QString& sql) {
    if (!c.isOpen())
        throw VbError(err::ObjectClosed,
                      QStringLiteral("Operation is not allowed when the object is closed. (%1)")
                          .arg(contextOf(sql)));
    Stmt s;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(c.handle(), text.constData(), text.size() + 1, &s.st, &tail) != SQLITE_OK)
        c.fail(contextOf(sql));
    if (!s.st) raiseDb(QStringLiteral("The statement is empty"), contextOf(sql));
    if (!onlyTrailingNoise(tail))
        raiseDb(QStringLiteral("Only one statement may be run at a time"), contextOf(sql));
    sqlite3_stmt* out = s.st;
    s.st = nullptr;
    return out;
}

void bindAll(sqlite3_stmt* st, const QString& sql, const Params& params) {
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != static_cast<int>(params.size()))
        raiseDb(QStringLiteral("The statement takes %1 parameter(s) but %2 were given")
                    .arg(expected).arg(params.size()),
                contextOf(sql));
    for (int i = 0; i < expected; ++i) Connection::bind(st, i + 1, params[static_cast<size_t>(i)]);
}

sqlite3_stmt* prepareStatement(const Connection& c, const QString& sql, const Params& params) {
    Stmt s;
    s.st = prepareOneStatement(c, sql);
    bindAll(s.st, sql, params);
    sqlite3_stmt* out = s.st;
    s.st = nullptr;
    return out;
}

}  // namespace detail

Params Connection::byName(const QString& sql, const NamedParams& named) const {
    // The names depend on the text alone: each text is read once.
    thread_local QHash<QString, QStringList> namesOf;
    auto known = namesOf.constFind(sql);
    if (known == namesOf.constEnd()) {
        Stmt s;
        s.st = detail::prepareOneStatement(*this, sql);
        QStringList names;
        for (int i = 1, count = sqlite3_bind_parameter_count(s.st); i <= count; ++i) {
            const char* name = sqlite3_bind_parameter_name(s.st, i);
            names << (name ? QString::fromUtf8(name) : QString());
        }
        if (namesOf.size() >= 512) namesOf.clear();
        known = namesOf.insert(sql, names);
    }
    Params out;
    out.reserve(static_cast<std::size_t>(known->size()));
    std::vector<bool> used(named.size(), false);
    for (qsizetype i = 0; i < known->size(); ++i) {
        const QString& wanted = known->at(i);
        std::size_t at = named.size();
        for (std::size_t k = 0; k < named.size() && at == named.size(); ++k)
            if (!wanted.isEmpty() && named[k].first == wanted) at = k;
        if (at == named.size())
            raiseDb(QStringLiteral("The statement's parameter %1 has no value")
                        .arg(wanted.isEmpty() ? QString::number(i + 1) : wanted),
                    contextOf(sql));
        used[at] = true;
        out.push_back(named[at].second);
    }
    for (std::size_t k = 0; k < named.size(); ++k)
        if (!used[k]) raiseDb(QStringLiteral("The statement has no parameter named %1").arg(named[k].first), contextOf(sql));
    return out;
}

int Connection::execute(const QString& sql, const Params& params) {
    requireOpen(*this, sql);
    // The program runs the same statements again and again (every save resets
    // the same status rows): each text is prepared once.
    const StatementCache::Use use = statements().use(*this, sql, params);
    int rc;
    while ((rc = sqlite3_step(use.statement())) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) fail(contextOf(sql));
    return sqlite3_changes(m_db);
}

void Connection::executeScript(const QString& sql) {
    requireOpen(*this, sql);
    const QByteArray text = sql.toUtf8();
    const char* p = text.constData();
    while (p && *p) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, p, -1, &st, &tail) != SQLITE_OK)
            fail(contextOf(QString::fromUtf8(p).left(300)));
        if (st) {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE) {
                const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
                const QString stmtText = QString::fromUtf8(sqlite3_sql(st));
                const int code = lastCode(m_db);
                sqlite3_finalize(st);
                raiseDbCode(code, msg, contextOf(stmtText));
            }
            sqlite3_finalize(st);
        }
        p = tail;
    }
}

Variant Connection::scalar(const QString& sql, const Params& params) {
    requireOpen(*this, sql);
    const StatementCache::Use use = statements().use(*this, sql, params);
    sqlite3_stmt* st = use.statement();
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const char* decl = sqlite3_column_decltype(st, 0);
        const Variant raw = detail::rawColumn(st, 0);
        if (!decl) return raw;
        return detail::fromStorage(raw, columnTypeFromDecl(QString::fromUtf8(decl)), true);
    }
    if (rc != SQLITE_DONE) fail(contextOf(sql));
    return Variant();
}

void Connection::beginTrans(Begin begin) {
    requireOpen(*this, QStringLiteral("BEGIN"));
    if (m_transDepth == 0) {
        // IMMEDIATE takes the write lock at once, so a second connection that is
        // writing makes this wait (busy timeout) instead of failing half way.
        const char* sql = begin == Begin::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED";
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QStringLiteral("BEGIN TRANSACTION"));
        m_rollbackOnly = false;
        m_writeMark = WriteMarks::next();
    }
    ++m_transDepth;
}

void Connection::commitTrans() {
    requireOpen(*this, QStringLiteral("COMMIT"));
    if (m_transDepth == 0)
        raiseDb(QStringLiteral("No transaction is active"), QStringLiteral("COMMIT"));
    if (--m_transDepth > 0) return;
    if (abandonUnderWay()) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_rollbackOnly = false;
        refuseWriteWhileAbandoning();
    }
    if (m_rollbackOnly) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_rollbackOnly = false;
        raiseDb(QStringLiteral("The transaction was rolled back by an inner rollback; nothing was saved"),
                QStringLiteral("COMMIT"));
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        const int code = lastCode(m_db);
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        raiseDbCode(code, msg, QStringLiteral("COMMIT"));
    }
}

void Connection::flushCache() {
    requireOpen(*this, QStringLiteral("flushing the page cache"));
    const int rc = sqlite3_db_cacheflush(m_db);
    const int systemError = errno;   // of the write that failed, as the database reads it
    // A lock another connection holds leaves the pages to the commit.
    if (rc == SQLITE_BUSY) return;
    if (rc != SQLITE_OK) {
        int code = rc & 0xFF;
        if (code == SQLITE_IOERR && files::isNoRoomError(systemError)) code = SQLITE_FULL;
        raiseDbCode(code, QString::fromUtf8(sqlite3_errstr(code)), QStringLiteral("writing the transaction's pages"));
    }
    // A database that syncs its log at each commit has the pages just written
    // synced here, so that the commit's sync has only its last page left.
    if (scalar(QStringLiteral("PRAGMA main.synchronous")).toLong() < 2) return;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
        !log->pMethods)
        return;   // no log open: the pages went to the database file, which the commit syncs
    if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
        const int syncError = errno;
        raiseDbCode(files::isNoRoomError(syncError) ? SQLITE_FULL : SQLITE_IOERR, QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR)),
                    QStringLiteral("syncing the transaction's pages"));
    }
}

void Connection::rollbackTrans() {
    requireOpen(*this, QStringLiteral("ROLLBACK"));
    if (m_transDepth == 0)
        raiseDb(QStringLiteral("No transaction is active"), QStringLiteral("ROLLBACK"));
    if (--m_transDepth > 0) {
        // The outermost level rolls everything back; its commit will refuse.
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    if (!sqlite3_get_autocommit(m_db) &&
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("ROLLBACK"));
}

namespace {

// Runs a statement of the connection's own (no parameters, no rows) on a kept
// prepared statement; false when it fails (the message stays on the handle).
bool runKept(Connection& c, const QString& sql) {
    const StatementCache::Use use = c.statements().use(c, sql, {});
    const int rc = sqlite3_step(use.statement());
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

QByteArray savepointName(size_t level) { return "pd_savepoint_" + QByteArray::number(static_cast<qulonglong>(level)); }

// The text of a savepoint statement ("SAVEPOINT" or "RELEASE") at a level:
// the first levels' texts are held for good, so that the connection finds
// their kept statements by where they are held.
const QString& savepointText(bool release, size_t level) {
    constexpr size_t kHeld = 8;
    static const auto held = [] {
        std::array<std::array<QString, kHeld>, 2> texts;
        for (size_t l = 0; l < kHeld; ++l) {
            texts[0][l] = QString::fromLatin1("SAVEPOINT " + savepointName(l));
            texts[1][l] = QString::fromLatin1("RELEASE " + savepointName(l));
        }
        return texts;
    }();
    if (level < kHeld) return held[release ? 1 : 0][level];
    thread_local QString deeper;
    deeper = QString::fromLatin1((release ? "RELEASE " : "SAVEPOINT ") + savepointName(level));
    return deeper;
}

}  // namespace

void Connection::beginSavepoint() {
    requireOpen(*this, QStringLiteral("SAVEPOINT"));
    if (m_transDepth == 0) raiseDb(QStringLiteral("No transaction is active"), QStringLiteral("SAVEPOINT"));
    if (!runKept(*this, savepointText(false, m_savepoints.size()))) fail(QStringLiteral("SAVEPOINT"));
    m_savepoints.push_back({m_transDepth, m_rollbackOnly});
    ++m_transDepth;
    m_rollbackOnly = false;
}

void Connection::rollbackToSavepoint() {
    requireOpen(*this, QStringLiteral("ROLLBACK TO SAVEPOINT"));
    if (m_savepoints.empty()) raiseDb(QStringLiteral("No savepoint is active"), QStringLiteral("ROLLBACK TO"));
    const SavepointMark mark = m_savepoints.back();
    m_savepoints.pop_back();
    m_transDepth = mark.depth;
    m_rollbackOnly = mark.rollbackOnly;
    const QByteArray name = savepointName(m_savepoints.size());
    if (sqlite3_exec(m_db, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The savepoint's part cannot be undone alone: the whole transaction goes.
        m_rollbackOnly = true;
        fail(QStringLiteral("ROLLBACK TO SAVEPOINT"));
    }
}

void Connection::releaseSavepoint() {
    requireOpen(*this, QStringLiteral("RELEASE SAVEPOINT"));
    if (m_savepoints.empty()) raiseDb(QStringLiteral("No savepoint is active"), QStringLiteral("RELEASE"));
    if (m_rollbackOnly || m_transDepth != m_savepoints.back().depth + 1) {
        rollbackToSavepoint();
        raiseDb(QStringLiteral("The savepoint was rolled back by an inner rollback; its part was not saved"),
                QStringLiteral("RELEASE"));
    }
    const SavepointMark mark = m_savepoints.back();
    m_savepoints.pop_back();
    m_transDepth = mark.depth;
    m_rollbackOnly = mark.rollbackOnly;
    if (!runKept(*this, savepointText(true, m_savepoints.size()))) fail(QStringLiteral("RELEASE SAVEPOINT"));
}

}  // namespace pd::db
