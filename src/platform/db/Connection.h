#pragma once
// A connection to one SQLite database file, opened from a connection string of
// the form "Provider=...;Data Source=<path>;Persist Security Info=False". Every
// value that comes from outside the program is passed as a bound parameter.

#include "platform/runtime/Variant.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pd::db {

class StatementCache;
using Params = std::vector<Variant>;
// Values by parameter name (":form"), for a statement written with named
// parameters.
using NamedParams = std::vector<std::pair<QString, Variant>>;

// The connection string of a database file, in the form the program shows and
// stores: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Persist Security
// Info=False". The path travels with the text as its own value: opening the
// string uses the path it was made from, and no code reads a path back out of
// the joined text, so a folder may hold ";" or "=".
QString connectionStringFor(const QString& path);

// The database file of a connection string: the path connectionStringFor made
// it from; a text without "=" is itself a path (a bare path); any other text
// names no file and gives "".
QString dataSourceOf(const QString& connectionString);

enum class ObjectState { Closed = 0, Open = 1 };

// The number and description of the error raised when another
// program holds the database's write lock longer than the busy timeout. It is
// an expected condition: callers offer to try again.
constexpr int kDatabaseBusyError = 3260;
inline const QString kDatabaseBusyText = QStringLiteral("The database is in use by another program.");

// True for the error a busy database raises.
bool isDatabaseBusy(const std::exception& e);

// The number and description of the error raised when a write finds no room:
// the disk (or the database's own size limit) is full. Expected as well:
// nothing of the failed write is kept, and callers offer to try again once
// there is room.
constexpr int kDatabaseFullError = 3026;
inline const QString kDatabaseFullText = QStringLiteral("The database or disk is full.");

// True for the error a full database or disk raises, and for a file write
// (the checked writer, the sealed file) that the disk refused for want of room.
bool isDatabaseFull(const std::exception& e);

// The number and description of the error raised when the database cannot
// be written at all: its file (or its folder) is read-only to this user.
// Trying again does not mend it; callers say so in words.
constexpr int kDatabaseReadOnlyError = 3027;
inline const QString kDatabaseReadOnlyText = QStringLiteral("The database cannot be written: it is read-only.");

// True for the error a read-only database raises.
bool isDatabaseReadOnly(const std::exception& e);

// The reason a failure gives without the statement it names: the database's
// message of a failed statement ("The database or disk is full."), the
// description of any other error, the text of any other exception.
QString databaseReason(const std::exception& e);

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How long a statement waits for another connection's lock before it
    // fails as busy: 5 s. The setting holds for connections opened after it
    // (tests shorten it).
    static constexpr int kDefaultBusyTimeoutMs = 5000;
    static void setBusyTimeoutMs(int ms);
    static int busyTimeoutMs();
    // Whether statements wait for another connection's lock at all, and
    // until when. For a process that nobody is at any longer: a wait would
    // only delay its end. setBusyWaitsGivenUp(true) gives waits up at once: a
    // statement of any connection of the process that finds the database
    // locked fails as busy at once, and a wait under way ends within a few
    // milliseconds; what it would have written is not written (its
    // transaction rolls back as on any busy failure). giveUpBusyWaitsWithin
    // sets one time, ms from now, for every wait: the one under way and every
    // one that begins before that time may go on to it and fails as busy
    // there (or at its own busy timeout, when that comes first), so that work
    // under way at the give-up is written where the lock goes by then,
    // whenever its waits come; from that time on no wait begins. A later call
    // may bring the time forward, never put it back.
    // setBusyWaitsGivenUp(false) has statements wait again. Each is safe to
    // call from a signal handler.
    static void setBusyWaitsGivenUp(bool on);
    static void giveUpBusyWaitsWithin(int ms);
    static bool busyWaitsGivenUp();
    // Has a handle opened outside a Connection wait for a lock as the
    // connections do, up to timeoutMs and never past the give-up's time.
    static void waitForLocksOf(sqlite3* db, int timeoutMs);
    // Told, on the thread that waits, each time a statement starts to wait for
    // another connection's lock (not once the give-up's time has passed). An
    // empty function ends the watch. Set it while no statement runs.
    using BusyWaitObserver = std::function<void()>;
    static void setBusyWaitObserver(BusyWaitObserver observer);

    // What the program reads: while an observer is set, every table that a
    // statement of any connection of the process reads (through a view or a
    // trigger too) is told to it, once for each column read, as the statement
    // is prepared; a statement kept prepared from before is prepared, and
    // seen, again at its next use. The observer is called one call at a time,
    // from the thread that prepares. An empty function ends the watch.
    using ReadObserver = std::function<void(const QString& table)>;
    static void setReadObserver(ReadObserver observer);
    // What the program writes: while an observer is set, every row that a
    // statement of any connection of the process inserts, updates or deletes
    // is told to it as the statement runs, with the database's file ("" for
    // one held in memory or a temporary one), its name ("main", "temp" or an
    // attached one) and the table's. Rows a trigger writes are
    // told too; a table emptied whole by a DELETE without WHERE is not (SQLite
    // tells no row of it). One call at a time; an empty function ends the watch.
    using WriteObserver = std::function<void(const QString& file, const QString& database, const QString& table)>;
    static void setWriteObserver(WriteObserver observer);

    // A mark of the write transaction that a connection of this process holds
    // on reader's database file (begun by beginTrans), 0 when none holds one.
    // The mark is new for each such transaction and is 0 again once it ends
    // in any way (a commit, a rollback, one SQLite makes after an error, the
    // connection closing). While the mark stays the same and is not 0, nothing
    // can have been committed to the file by any connection: the holder's
    // changes are committed only when its transaction ends, and every other
    // writer waits for its lock. The file is the one reader has open, by its
    // path.
    static std::uint64_t heldWriteMark(const Connection& reader);

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString& cs) { m_connectionString = cs; }

    // Opens the file named by the connection string (or by the argument when it
    // is not empty). The file must exist; raises VbError on failure. Opening an
    // open connection closes it first.
    void open(const QString& connectionString = QString());
    // Opens the database file at path, taken as it stands: the text is never
    // read as a connection string, so any folder name opens (";", "=" too).
    // The connection string becomes the path's own. As open otherwise.
    void openFile(const QString& path);
    // Opens the database file at path for reading only: nothing this
    // connection runs writes the file or its write-ahead log (SQLite may make
    // the log's index file beside it), and closing it moves no log into the
    // file. With withoutLog a write-ahead log beside the file is not read
    // either: the file is read as it stands, taken as one that nobody writes
    // meanwhile. As openFile otherwise.
    void openFileReadOnly(const QString& path, bool withoutLog = false);
    // Opens a database held in memory: the bytes of a database file, size of
    // them in use in room for capacity, allocated with sqlite3_malloc64. The
    // connection takes the memory over (SQLite frees it when it closes, and
    // on failure). Nothing is read from or written to a disk; the connection
    // names no file. Raises VbError when the bytes are no database.
    void openImage(unsigned char* bytes, std::int64_t size, std::int64_t capacity);
    // Opens the database the process holds in memory under uri (a
    // MemoryDatabase's), shared with every connection that opens or
    // attaches it. As openFile otherwise; the connection names no file.
    void openShared(const QString& uri);
    // Opens, read-only, the bytes of a database that source holds in memory
    // (opened by openImage), without copying them: several such connections,
    // each used by its own thread, read one copy at once. source must stay
    // open and unchanged while this connection is open. Raises VbError when
    // source holds no database in memory.
    void openViewOf(const Connection& source);
    void close();   // does nothing when closed
    // Closes a scratch database whose write-ahead log is thrown away with its
    // file: the log is not moved into the file first, as the last connection
    // to close otherwise does. Does nothing when closed.
    void closeScratch();
    // From now on, neither closing this connection nor detaching a database
    // from it moves a write-ahead log into its file: every database it has
    // open is scratch, thrown away with its log. Does nothing when closed.
    // With false, they move it again, as SQLite does by default.
    void keepLogsOnClose(bool keep = true);
    bool isOpen() const { return m_db != nullptr; }
    // Whether no write to the main database can succeed: its file was opened
    // for reading only (read-only to this user, or openFileReadOnly), or
    // writes are refused (PRAGMA query_only). False when closed.
    bool isReadOnly();
    ObjectState state() const { return isOpen() ? ObjectState::Open : ObjectState::Closed; }
    QString filePath() const { return m_path; }

    // Runs one statement that returns no rows; returns the number of rows changed.
    int execute(const QString& sql, const Params& params = {});
    // Runs several statements separated by ";" with no parameters (schema scripts).
    void executeScript(const QString& sql);
    // First column of the first row, or Empty when there is no row.
    Variant scalar(const QString& sql, const Params& params = {});
    // The values of a statement's named parameters in its own order, for
    // execute, scalar or a record set: each parameter gets the value of its
    // name. A parameter without a value, or a value no parameter names, is
    // refused.
    Params byName(const QString& sql, const NamedParams& named) const;

    // Transactions nest: only the outermost begin/commit reach the database, and a
    // rollback at any depth rolls the whole transaction back. An immediate
    // transaction takes the write lock of every database of the connection at
    // once (a second connection that is writing makes it wait, busy timeout);
    // a deferred one takes each database's lock at its first statement that
    // reads or writes it, so an attached file it has not yet touched stays
    // free for another connection to write.
    enum class Begin { Immediate, Deferred };
    void beginTrans(Begin begin = Begin::Immediate);
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return m_transDepth > 0; }
    // Writes the pages the open transaction changed out of the page cache (to
    // the write-ahead log, or to the file under a rollback journal) so that its
    // commit has little left to write; nothing is committed. Raises VbError
    // when a write fails (a full disk as the full error): the transaction is
    // then to be rolled back. A database another connection holds is left to
    // the commit, which waits for it.
    void flushCache();

    // A savepoint in the open transaction: a part of it that can be undone
    // alone. Transactions begun inside it nest in it, and an inner rollback
    // undoes only the savepoint's part: its release then rolls that part back
    // and raises, as a refused commit does; the rest of the transaction stays.
    void beginSavepoint();
    void releaseSavepoint();
    void rollbackToSavepoint();

    // For a database from outside the program: its schema runs nothing of its
    // own (no triggers, views or functions it names run), no extension loads,
    // no other database is attached and the file cannot be corrupted on
    // purpose through it. Returns false when the connection is not open.
    bool restrictToPlainData();

    // Makes this database a page-for-page copy of source's main database as it
    // stands. Raises std::runtime_error with the database's message on failure.
    void copyPagesFrom(const Connection& source);

    // Attaches a copy of source's main database, as it stands, under the
    // schema name; the copy is held in memory until detach, and what is
    // written into it goes nowhere else. Statements of this connection then
    // read source's tables as schema.table. Raises VbError
    // when the copy cannot be made or attached (it is then not attached).
    void attachCopyOf(const Connection& source, const QString& schema);
    // Detaches a schema attached to this connection; raises VbError on failure.
    void detach(const QString& schema);

    sqlite3* handle() const { return m_db; }
    // The statements kept prepared on this connection (emptied when it closes).
    StatementCache& statements();

    // Binds a value to a prepared statement with the storage rules of the layer
    // (dates as "yyyy-MM-dd hh:mm:ss" text, Boolean as -1/0, Currency as real).
    static void bind(sqlite3_stmt* st, int index, const Variant& v);

    // Raises VbError with the database's message for a failed call.
    [[noreturn]] void fail(const QString& context) const;

private:
    void openPath(const QString& path);
    // A path or URI, with sqlite3_open_v2's flags; filePath is the file it names (empty: none),
    // shown the name a failure gives (empty: name).
    void openName(const QString& name, int flags, const QString& filePath, const QString& shown = QString());

    sqlite3* m_db = nullptr;
    std::unique_ptr<StatementCache> m_statements;
    QString m_connectionString;
    QString m_path;
    int m_transDepth = 0;
    bool m_rollbackOnly = false;
    // The mark of the write transaction this connection holds (heldWriteMark).
    std::atomic<std::uint64_t> m_writeMark{0};
    friend struct WriteMarks;
    struct SavepointMark {
        int depth;
        bool rollbackOnly;
    };
    std::vector<SavepointMark> m_savepoints;
};

// Rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& c, Connection::Begin begin = Connection::Begin::Immediate) : m_c(c) {
        m_c.beginTrans(begin);
    }
    ~Transaction() { if (!m_done) { try { m_c.rollbackTrans(); } catch (...) {} } }
    void commit() { m_c.commitTrans(); m_done = true; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
private:
    Connection& m_c;
    bool m_done = false;
};

// Undoes its part of the transaction unless release() was called.
class Savepoint {
public:
    explicit Savepoint(Connection& c) : m_c(c) { m_c.beginSavepoint(); }
    ~Savepoint() { if (!m_done) { try { m_c.rollbackToSavepoint(); } catch (...) {} } }
    void release() { m_done = true; m_c.releaseSavepoint(); }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
private:
    Connection& m_c;
    bool m_done = false;
};

}  // namespace pd::db
