#include "TestSupport.h"
#include "platform/db/Checkpoint.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementCache.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <cstring>
#include <functional>
#include <thread>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <set>
#include <vector>
#include <gtest/gtest.h>

using namespace pd;
using namespace pd::db;

namespace {

// An empty database file in a private folder.
struct DbFile {
    test::TempDir dir;
    QString path = dir.file("t.db");
    DbFile() {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }
    QString cs() const { return test::connectionStringFor(path); }
};

}  // namespace

TEST(DbConnection, APathTravelsWithItsConnectionStringAndIsNeverParsedBack) {
    test::TempDir dir;
    for (const char* folder : {"plain", "a;b", "x=y", "a;Data Source=elsewhere", " lead and trail ", "semi;"}) {
        SCOPED_TRACE(folder);
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        const QString path = dir.path() + "/" + QString::fromLatin1(folder) + "/t.db";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString cs = connectionStringFor(path);
        EXPECT_EQ(cs, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Persist Security Info=False");
        EXPECT_EQ(dataSourceOf(cs), path);
        Connection c;
        c.open(cs);
        EXPECT_TRUE(c.isOpen());
        EXPECT_EQ(c.filePath(), QFileInfo(path).absoluteFilePath());
        // Opened by its path alone, the text is never read as a connection string.
        Connection byPath;
        byPath.openFile(path);
        EXPECT_TRUE(byPath.isOpen());
        EXPECT_EQ(byPath.filePath(), QFileInfo(path).absoluteFilePath());
        byPath.close();
        byPath.open();   // and reopens on the string it was given
        EXPECT_TRUE(byPath.isOpen());
    }
    // A bare path is a path; a joined text the program did not make names no file.
    EXPECT_EQ(dataSourceOf("/bare/path.db"), "/bare/path.db");
    EXPECT_EQ(dataSourceOf("Provider=P;Data Source=/x/y.db;Persist Security Info=False"), "");
    Connection c;
    try {
        c.open("Provider=P;Data Source=/x/y.db");
        ADD_FAILURE() << "opened a text that names no file";
    } catch (const VbError& e) {
        EXPECT_EQ(e.description(), "The connection string names no database file");
    }
}

TEST(DbConnection, OpensAndClosesAnExistingFile) {
    DbFile f;
    Connection c;
    c.open(f.cs());
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(c.state(), ObjectState::Open);
    EXPECT_EQ(c.connectionString(), f.cs());
    c.close();
    EXPECT_FALSE(c.isOpen());
    c.close();  // closing twice does nothing
    c.open();   // reopens on the kept connection string
    EXPECT_TRUE(c.isOpen());
}

TEST(DbConnection, MissingFileFailsNamingItAndCreatesNothing) {
    test::TempDir dir;
    const QString missing = dir.file("nothere.db");
    Connection c;
    try {
        c.open(test::connectionStringFor(missing));
        FAIL() << "opened a missing file";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::DatabaseError);
        EXPECT_TRUE(e.description().contains(missing)) << e.description().toStdString();
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(DbConnection, AFileThatIsNoDatabaseFailsAtOpen) {
    test::TempDir dir;
    const QString path = dir.file("junk.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c;
    EXPECT_THROW(c.open(test::connectionStringFor(path)), VbError);
    EXPECT_FALSE(c.isOpen());
}

TEST(DbConnection, ExecuteBindsValuesAndReportsFailuresWithTheStatement) {
    DbFile f;
    Connection c;
    c.open(f.cs());
    c.executeScript("CREATE TABLE T (ID LONG PRIMARY KEY, NAME TEXT(20) COLLATE NOCASE);"
                    "INSERT INTO T VALUES (1, 'one');");
    // A value with a quote goes in as it stands: it is bound, not spliced.
    EXPECT_EQ(c.execute("INSERT INTO T (ID, NAME) VALUES (?, ?)", {Variant(2), Variant("o'two; DROP TABLE T")}), 1);
    EXPECT_EQ(c.scalar("SELECT NAME FROM T WHERE ID = ?", {Variant(2)}).toString(), "o'two; DROP TABLE T");
    EXPECT_EQ(c.execute("UPDATE T SET NAME = 'x'"), 2);
    EXPECT_TRUE(c.scalar("SELECT NAME FROM T WHERE ID = 99").isEmpty());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T WHERE NAME = 'X'").toLong(), 2);  // NOCASE

    try {
        c.execute("INSERT INTO T (ID, NAME) VALUES (1, 'dup')");
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::DatabaseError);
        EXPECT_TRUE(e.description().contains("UNIQUE")) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("INSERT INTO T")) << e.description().toStdString();
        // The reason for a message box leaves the statement out.
        EXPECT_EQ(databaseReason(e).toStdString(), "UNIQUE constraint failed: T.ID");
    }
    // A full database: its reason is the full database's text alone.
    c.executeScript("CREATE TABLE Big (B BLOB); PRAGMA max_page_count = " +
                    QString::number(c.scalar("PRAGMA page_count").toLong() + 1) + ";");
    try {
        c.execute("INSERT INTO Big VALUES (zeroblob(1000000))");
        FAIL();
    } catch (const VbError& e) {
        EXPECT_TRUE(isDatabaseFull(e));
        EXPECT_TRUE(e.description().contains("INSERT INTO Big")) << e.description().toStdString();
        EXPECT_EQ(databaseReason(e), kDatabaseFullText);
    }
    c.execute("DROP TABLE Big");
    // Two statements in one call, or a wrong number of values, are refused.
    EXPECT_THROW(c.execute("DELETE FROM T; DELETE FROM T"), VbError);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toLong(), 2);
    EXPECT_THROW(c.execute("DELETE FROM T WHERE ID = ?", {}), VbError);
    EXPECT_THROW(c.execute("DELETE FROM T WHERE ID = ?", {Variant(1), Variant(2)}), VbError);
    // A trailing semicolon is fine.
    EXPECT_EQ(c.execute("DELETE FROM T WHERE ID = 1;"), 1);

    c.close();
    EXPECT_THROW(c.execute("DELETE FROM T"), VbError);
}

TEST(DbConnection, ForeignKeysAreEnforced) {
    DbFile f;
    Connection c;
    c.open(f.cs());
    c.executeScript("CREATE TABLE P (ID LONG PRIMARY KEY);"
                    "CREATE TABLE C (ID LONG PRIMARY KEY, PID LONG REFERENCES P(ID));");
    EXPECT_THROW(c.execute("INSERT INTO C VALUES (1, 5)"), VbError);
}

TEST(DbConnection, TransactionsNestAndAnInnerRollbackUndoesEverything) {
    DbFile f;
    Connection c;
    c.open(f.cs());
    c.executeScript("CREATE TABLE T (ID LONG PRIMARY KEY)");

    // Inner commit, outer commit: kept.
    c.beginTrans();
    c.execute("INSERT INTO T VALUES (1)");
    c.beginTrans();
    c.execute("INSERT INTO T VALUES (2)");
    c.commitTrans();
    EXPECT_TRUE(c.inTransaction());
    c.commitTrans();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toLong(), 2);

    // Inner commit, outer rollback: nothing kept.
    c.beginTrans();
    c.execute("INSERT INTO T VALUES (3)");
    c.beginTrans();
    c.execute("INSERT INTO T VALUES (4)");
    c.commitTrans();
    c.rollbackTrans();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toLong(), 2);

    // Inner rollback: the outer commit refuses and nothing is kept.
    c.beginTrans();
    c.execute("INSERT INTO T VALUES (5)");
    c.beginTrans();
    c.execute("INSERT INTO T VALUES (6)");
    c.rollbackTrans();
    EXPECT_THROW(c.commitTrans(), VbError);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toLong(), 2);

    // Commit or rollback without a transaction is an error.
    EXPECT_THROW(c.commitTrans(), VbError);
    EXPECT_THROW(c.rollbackTrans(), VbError);

    // The guard rolls back unless committed.
    {
        Transaction t(c);
        c.execute("INSERT INTO T VALUES (7)");
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toLong(), 2);
    {
        Transaction t(c);
        c.execute("INSERT INTO T VALUES (8)");
        t.commit();
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toLong(), 3);
}

TEST(DbConnection, ASavepointUndoesOnlyItsOwnPart) {
    DbFile f;
    Connection c;
    c.open(f.cs());
    c.executeScript("CREATE TABLE T (ID LONG PRIMARY KEY)");
    EXPECT_THROW(c.beginSavepoint(), VbError);   // only inside a transaction

    Transaction outer(c);
    c.execute("INSERT INTO T VALUES (1)");
    {
        Savepoint kept(c);
        c.execute("INSERT INTO T VALUES (2)");
        kept.release();
    }
    {
        Savepoint dropped(c);   // not released: undone
        c.execute("INSERT INTO T VALUES (3)");
    }
    {
        // An inner transaction's rollback undoes the savepoint's part, and its release says so.
        Savepoint part(c);
        c.beginTrans();
        c.execute("INSERT INTO T VALUES (4)");
        c.rollbackTrans();
        EXPECT_THROW(part.release(), VbError);
    }
    {
        // Ten levels, each with its row: the tenth undone, the sixth undone
        // with the three it took in, the others kept.
        std::vector<std::unique_ptr<Savepoint>> levels;
        for (int i = 0; i < 10; ++i) {
            levels.push_back(std::make_unique<Savepoint>(c));
            c.execute("INSERT INTO T VALUES (?)", {Variant(10 + i)});
        }
        levels.pop_back();
        while (!levels.empty()) {
            if (levels.size() != 6) levels.back()->release();
            levels.pop_back();
        }
    }
    EXPECT_TRUE(c.inTransaction());
    outer.commit();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar("SELECT group_concat(ID) FROM (SELECT ID FROM T ORDER BY ID)").toString(),
              QStringLiteral("1,2,10,11,12,13,14"));
}

TEST(DbConnection, KeptStatementsFollowTheSchemaAndServeNestedReads) {
    DbFile f;
    Connection c;
    c.open(f.cs());
    c.executeScript("CREATE TABLE T (ID LONG PRIMARY KEY); INSERT INTO T VALUES (1)");
    Recordset a;
    a.open("SELECT * FROM T", c);
    EXPECT_EQ(a.fieldCount(), 1);
    // The same text again after a column was added: the new column is there.
    c.execute("ALTER TABLE T ADD COLUMN Name TEXT(10)");
    c.execute("UPDATE T SET Name = 'x'");
    Recordset b;
    b.open("SELECT * FROM T", c);
    ASSERT_EQ(b.fieldCount(), 2);
    EXPECT_EQ(b.value("Name").toString(), QStringLiteral("x"));
    // A statement in use is not handed out twice.
    const StatementCache::Use outer = c.statements().use(c, QStringLiteral("SELECT ID FROM T"), {});
    ASSERT_EQ(sqlite3_step(outer.statement()), SQLITE_ROW);
    EXPECT_EQ(c.scalar("SELECT ID FROM T").toLong(), 1);
    EXPECT_EQ(sqlite3_column_int(outer.statement(), 0), 1);
    // Closing the connection with a statement in use is safe.
    c.close();
}

TEST(DbConnection, ASecondConnectionSeesOnlyCommittedRows) {
    DbFile f;
    Connection a, b;
    a.open(f.cs());
    b.open(f.cs());
    a.executeScript("CREATE TABLE T (ID LONG PRIMARY KEY)");
    a.beginTrans();
    a.execute("INSERT INTO T VALUES (1)");
    // b sees the committed state only.
    EXPECT_EQ(b.scalar("SELECT count(*) FROM T").toLong(), 0);
    a.commitTrans();
    EXPECT_EQ(b.scalar("SELECT count(*) FROM T").toLong(), 1);
}

TEST(DbConnection, JetFunctionsAreAvailableInStatements) {
    DbFile f;
    Connection c;
    c.open(f.cs());
    c.executeScript("CREATE TABLE T (ID LONG, D DATETIME, N DOUBLE, S TEXT(10))");
    c.execute("INSERT INTO T VALUES (1, ?, NULL, '  ab  ')", {Variant(QDate(2004, 7, 1))});

    struct Case { const char* sql; Variant expected; };
    const Case cases[] = {
        {"SELECT Nz(N, 0) FROM T", Variant(0)},
        {"SELECT Nz(N) FROM T", Variant("")},
        {"SELECT Nz(ID, 0) FROM T", Variant(1)},
        {"SELECT IIf(ID = 1, 'yes', 'no') FROM T", Variant("yes")},
        {"SELECT IIf(N, 'yes', 'no') FROM T", Variant("no")},
        {"SELECT Val(' 12.5abc') FROM T", Variant(12.5)},
        {"SELECT Val('x') FROM T", Variant(0.0)},
        {"SELECT UCase(S) FROM T", Variant("  AB  ")},
        {"SELECT LCase('AbC') FROM T", Variant("abc")},
        {"SELECT Trim(S) FROM T", Variant("ab")},
        {"SELECT Len(S) FROM T", Variant(6)},
        {"SELECT CStr(ID) FROM T", Variant("1")},
        {"SELECT CStr(D) FROM T", Variant("7/1/2004")},
        {"SELECT Format(D, 'yyyy') FROM T", Variant("2004")},
        {"SELECT Format(1234.5, '#,##0.00') FROM T", Variant("1,234.50")},
        {"SELECT Format(7, '00') FROM T", Variant("07")},
    };
    for (const Case& k : cases) {
        const Variant v = c.scalar(k.sql);
        EXPECT_TRUE(vb::compare(v, k.expected) == vb::CmpResult::Equal)
            << k.sql << " gave " << vb::strOrEmpty(v).toStdString();
    }
    EXPECT_TRUE(c.scalar("SELECT Format(N, '0') FROM T").isNull());
    EXPECT_TRUE(c.scalar("SELECT UCase(N) FROM T").isNull());
}

TEST(DbConnection, ABatchFindsItsRowByTheTablesPresentKey) {
    DbFile f;
    Connection a;
    a.open(f.cs());
    a.executeScript("CREATE TABLE T (A LONG, B LONG, V TEXT, PRIMARY KEY (A)); INSERT INTO T VALUES (1, 1, 'x')");
    auto write = [&](const char* where, const char* v) {
        Recordset rs;
        rs.cursorType = CursorType::Static;
        rs.lockType = LockType::BatchOptimistic;
        rs.open(QStringLiteral("SELECT * FROM T WHERE ") + where, a);
        rs.setValue("V", Variant(v));
        rs.updateBatch(&a);
    };
    write("A = 1", "w");   // the key of T as it is now: A
    EXPECT_EQ(a.scalar("SELECT V FROM T").toString(), "w");

    // Another connection gives the table another key: a batch written through
    // the first connection finds its row by the new key, not by the old one.
    Connection b;
    b.open(f.cs());
    b.executeScript("DROP TABLE T; CREATE TABLE T (A LONG, B LONG, V TEXT, PRIMARY KEY (B, A));"
                    "INSERT INTO T VALUES (1, 1, 'x'); INSERT INTO T VALUES (1, 2, 'y')");
    write("B = 2", "z");
    EXPECT_EQ(a.scalar("SELECT group_concat(V, '') FROM (SELECT V FROM T ORDER BY B)").toString(), "xz");
}

// A write that finds no room (here the database's own size limit, reached
// as a full disk is) gives the full error, whichever call meets it; the
// failed write leaves nothing, and once there is room the same write goes in.
TEST(DbConnection, AWriteWithoutRoomIsTheFullError) {
    DbFile f;
    Connection c;
    c.open(f.cs());
    c.execute("PRAGMA journal_mode = WAL");
    c.execute("CREATE TABLE t (a TEXT)");
    const long pages = c.scalar("PRAGMA page_count").toLong();
    c.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    const QString big = QString(20000, QLatin1Char('x'));

    const auto full = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const VbError& e) {
            EXPECT_TRUE(isDatabaseFull(e));
            EXPECT_FALSE(isDatabaseBusy(e));
            EXPECT_EQ(e.number(), kDatabaseFullError);
            EXPECT_TRUE(e.description().startsWith(kDatabaseFullText)) << e.description().toStdString();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(full([&] { c.execute("INSERT INTO t VALUES (?)", {Variant(big)}); }));
    EXPECT_TRUE(full([&] { c.executeScript("INSERT INTO t VALUES ('a'); INSERT INTO t VALUES (printf('%.20000c', 'y'))"); }));
    EXPECT_TRUE(full([&] {
        Transaction t(c);
        c.execute("INSERT INTO t VALUES (?)", {Variant(big)});
        t.commit();
    }));
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toLong(), 1) << "only the script's first, small row went in";

    c.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 100));
    c.execute("INSERT INTO t VALUES (?)", {Variant(big)});
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toLong(), 2);
}

// The pages a transaction changed, written out before its commit, are still
// only the transaction's: another connection reads none of them, a rollback
// drops them, and a write without room is the full error after which the
// transaction rolls back and the database is as it was.
TEST(DbConnection, PagesFlushedBeforeTheCommitAreTheTransactionsUntilItCommits) {
    DbFile f;
    Connection a, b;
    a.open(f.cs());
    a.execute("PRAGMA journal_mode = WAL");
    a.execute("PRAGMA cache_size = -65536");
    a.execute("CREATE TABLE t (a TEXT)");
    a.execute("INSERT INTO t VALUES ('before')");
    b.open(f.cs());
    const QString wal = f.path + "-wal";
    const auto fill = [&] {
        a.beginTrans();
        for (int i = 0; i < 200; ++i) a.execute("INSERT INTO t VALUES (printf('%.2000c', 'x'))");
    };
    const auto rows = [](Connection& c) { return c.scalar("SELECT count(*) FROM t").toLong(); };

    const qint64 walBefore = QFileInfo(wal).size();
    ASSERT_GT(walBefore, 0);
    fill();
    a.flushCache();
    EXPECT_GT(QFileInfo(wal).size(), walBefore + 200 * 2000) << "the pages were written out";
    EXPECT_EQ(rows(b), 1);
    a.rollbackTrans();
    EXPECT_EQ(rows(a), 1);
    EXPECT_EQ(rows(b), 1);

    {
        fill();
        // The log may not grow past its committed frames.
        const test::FileSizeLimit limit(walBefore);
        try {
            a.flushCache();
            ADD_FAILURE() << "the flush found room";
        } catch (const VbError& e) {
            EXPECT_TRUE(isDatabaseFull(e)) << e.description().toStdString();
        }
        a.rollbackTrans();
    }
    EXPECT_EQ(rows(a), 1);
    EXPECT_EQ(rows(b), 1);

    fill();
    a.flushCache();
    a.commitTrans();
    EXPECT_EQ(rows(b), 201);
    a.close();
    b.close();
    a.open(f.cs());
    EXPECT_EQ(rows(a), 201);
}

// A deferred transaction takes no lock of an attached file it has not read:
// another connection writes the file meanwhile, and the transaction then
// reads what was written, its new tables among it (the database reads the
// file's schema again when a statement names a table it did not hold).
TEST(DbConnection, ADeferredTransactionLeavesAnAttachedFileToAnotherWriterUntilItReadsIt) {
    DbFile f;
    const QString other = f.dir.file("other.db");
    QFile(other).open(QIODevice::WriteOnly);
    Connection a, writer;
    a.open(f.cs());
    a.execute("PRAGMA journal_mode = WAL");
    a.execute("CREATE TABLE t (a INTEGER)");
    a.execute("ATTACH ? AS other", {Variant(other)});
    writer.openFile(other);
    for (const auto begin : {Connection::Begin::Immediate, Connection::Begin::Deferred}) {
        SCOPED_TRACE(begin == Connection::Begin::Deferred ? "deferred" : "immediate");
        writer.execute("DROP TABLE IF EXISTS rows_written");
        Connection::setBusyTimeoutMs(10);
        writer.close();
        writer.openFile(other);   // with the short busy timeout
        Connection::setBusyTimeoutMs(Connection::kDefaultBusyTimeoutMs);
        a.beginTrans(begin);
        a.execute("INSERT INTO t VALUES (1)");
        bool written = true;
        try {
            writer.execute("CREATE TABLE rows_written AS SELECT 7 AS n");
        } catch (const VbError& e) {
            EXPECT_TRUE(isDatabaseBusy(e)) << e.description().toStdString();
            written = false;
        }
        EXPECT_EQ(written, begin == Connection::Begin::Deferred);
        if (written) {
            EXPECT_EQ(a.scalar("SELECT n FROM other.rows_written").toLong(), 7);
            a.execute("INSERT INTO t SELECT n FROM other.rows_written");
        }
        a.commitTrans();
    }
    EXPECT_EQ(a.scalar("SELECT group_concat(a) FROM t").toString(), "1,1,7");
}

// Another program holding the write lock past the busy timeout gives the busy
// error, whichever call meets it; other failures keep their own error.
TEST(DbConnection, ALockHeldElsewhereIsTheBusyError) {
    DbFile f;
    Connection::setBusyTimeoutMs(10);
    struct Restore {
        ~Restore() { Connection::setBusyTimeoutMs(Connection::kDefaultBusyTimeoutMs); }
    } restore;
    Connection c;
    c.open(f.cs());
    c.execute("CREATE TABLE t (a INTEGER)");
    c.execute("PRAGMA journal_mode = WAL");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(f.path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto busy = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const VbError& e) {
            EXPECT_TRUE(isDatabaseBusy(e));
            EXPECT_EQ(e.number(), kDatabaseBusyError);
            EXPECT_TRUE(e.description().startsWith(kDatabaseBusyText)) << e.description().toStdString();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(busy([&] { c.execute("INSERT INTO t VALUES (1)"); }));
    EXPECT_TRUE(busy([&] { c.beginTrans(); }));
    EXPECT_FALSE(c.inTransaction());
    EXPECT_TRUE(busy([&] { c.executeScript("INSERT INTO t VALUES (2); INSERT INTO t VALUES (3)"); }));
    // Reading goes on beside the writer.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toLong(), 0);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    c.execute("INSERT INTO t VALUES (1)");
    try {
        c.execute("INSERT INTO nowhere VALUES (1)");
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        EXPECT_FALSE(isDatabaseBusy(e));
        EXPECT_EQ(e.number(), err::DatabaseError);
    }
}

namespace {

// A database whose write lock another connection holds, and statements of a
// connection that waits up to a minute for it (or the busy timeout given),
// each run on a thread of its own so that the test waits for what it needs
// with deadlines of its own: the start of a statement's wait (the busy-wait
// observer's call) and its end. Whatever a check finds, the lock is let go
// and every statement has ended before the fixture goes.
class LockWaits {
public:
    explicit LockWaits(int busyTimeoutMs = 60000) {
        Connection::setBusyTimeoutMs(busyTimeoutMs);
        waiter.open(file.cs());
        Connection::setBusyTimeoutMs(Connection::kDefaultBusyTimeoutMs);
        waiter.execute("CREATE TABLE t (a INTEGER)");
        waiter.execute("PRAGMA journal_mode = WAL");
        Connection::setBusyWaitObserver([this] {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_waits;
            m_told.notify_all();
        });
    }
    ~LockWaits() {
        letGo();
        if (m_running.valid()) m_running.wait();
        Connection::setBusyWaitObserver({});
        Connection::setBusyWaitsGivenUp(false);
        if (m_holder) sqlite3_close(m_holder);
    }
    // Another connection takes the write lock (BEGIN IMMEDIATE).
    void hold() {
        if (!m_holder) {
            ASSERT_EQ(sqlite3_open(file.path.toUtf8().constData(), &m_holder), SQLITE_OK);
        }
        ASSERT_EQ(sqlite3_exec(m_holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        m_held = true;
    }
    void letGo() {
        if (m_held) sqlite3_exec(m_holder, "COMMIT", nullptr, nullptr, nullptr);
        m_held = false;
    }
    // Starts an insert of the value on the waiting connection.
    void startInsert(int value) {
        m_running = std::async(std::launch::async, [this, value] {
            try {
                waiter.execute("INSERT INTO t VALUES (?)", {Variant(value)});
            } catch (const VbError& e) {
                return isDatabaseBusy(e) ? Outcome::Busy : Outcome::Failed;
            }
            return Outcome::Written;
        });
    }
    // Whether the number of waits told reached count within ten seconds.
    bool waitsReach(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_told.wait_for(lock, std::chrono::seconds(10), [&] { return m_waits >= count; });
    }
    int waits() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_waits;
    }
    enum class Outcome { Written, Busy, Failed, StillWaiting };
    // How the insert started last ended, if it ended within ten seconds.
    Outcome outcome() {
        if (m_running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return Outcome::StillWaiting;
        return m_running.get();
    }
    long rows() { return waiter.scalar("SELECT count(*) FROM t").toLong(); }

    DbFile file;
    Connection waiter;

private:
    sqlite3* m_holder = nullptr;
    bool m_held = false;
    std::future<Outcome> m_running;
    std::mutex m_mutex;
    std::condition_variable m_told;
    int m_waits = 0;
};

const char* nameOf(LockWaits::Outcome o) {
    switch (o) {
    case LockWaits::Outcome::Written: return "written";
    case LockWaits::Outcome::Busy: return "busy";
    case LockWaits::Outcome::Failed: return "failed otherwise";
    case LockWaits::Outcome::StillWaiting: return "still waiting ten seconds on";
    }
    return "?";
}

}  // namespace

// A give-up from another thread (as a signal handler gives up), while a
// statement waits for a lock or before it begins to: given up at once, the
// wait ends long before its minute, at the end of the sleep it is in though
// the lock goes during it; given up within a time, the wait goes on, whether
// it was under way at the give-up or begins after it, and the statement is
// written where the lock goes within that time, fails as busy at its end
// where it does not, and a later, longer time does not lengthen it; a wait
// whose own busy timeout comes first ends there. Once the time has passed no
// statement begins to wait; before it, the next statement waits and is
// written when the lock goes. Once waits are no longer given up they wait
// again and are written when the lock goes.
TEST(DbConnection, GivingUpWaitsEndsAWaitForALockAndTheNextOnes) {
    using Outcome = LockWaits::Outcome;
    struct Case {
        const char* name;
        std::function<void()> giveUp;
        bool beforeTheWait;   // the give-up comes before the statement begins to wait
        bool lockGoes;        // the other connection lets the lock go after the give-up
        Outcome wanted;
        bool timePassed;   // the give-up's time has passed once the statement ended
        int busyTimeoutMs = 60000;
    };
    const auto atOnce = [] { Connection::setBusyWaitsGivenUp(true); };
    const auto withinAMinute = [] { Connection::giveUpBusyWaitsWithin(60000); };
    const Case cases[] = {
        {"given up at once", atOnce, false, false, Outcome::Busy, true},
        // The give-up comes while the wait sleeps, and the lock goes before
        // the sleep ends: the wait ends there all the same, with no try for
        // the lock after the sleep.
        {"given up at once, the lock going just after", atOnce, false, true, Outcome::Busy, true},
        {"within a time in which the lock goes", withinAMinute, false, true, Outcome::Written, false},
        {"within a short time the lock outlasts", [] { Connection::giveUpBusyWaitsWithin(200); }, false, false,
         Outcome::Busy, true},
        {"a longer time after a short one",
         [] {
             Connection::giveUpBusyWaitsWithin(200);
             Connection::giveUpBusyWaitsWithin(60000);
         },
         false, false, Outcome::Busy, true},
        {"a wait begun after the give-up, the lock going within its time", withinAMinute, true, true, Outcome::Written,
         false},
        {"a wait begun after the give-up, the lock outlasting its time", [] { Connection::giveUpBusyWaitsWithin(1500); },
         true, false, Outcome::Busy, true},
        // The connection's own busy timeout lies inside the time the give-up
        // leaves: the wait ends at the timeout, as it would without it.
        {"the connection's own timeout inside the time left", withinAMinute, false, false, Outcome::Busy, false, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockWaits db(c.busyTimeoutMs);
        ASSERT_NO_FATAL_FAILURE(db.hold());
        if (c.beforeTheWait) c.giveUp();
        db.startInsert(1);
        ASSERT_TRUE(db.waitsReach(1)) << "the insert never began to wait for the lock";
        if (!c.beforeTheWait) c.giveUp();
        EXPECT_TRUE(Connection::busyWaitsGivenUp());
        if (c.lockGoes) db.letGo();
        const Outcome got = db.outcome();
        EXPECT_EQ(got, c.wanted) << "the wait ended " << nameOf(got);
        db.letGo();
        EXPECT_EQ(db.rows(), c.wanted == Outcome::Written ? 1 : 0);
        ASSERT_NO_FATAL_FAILURE(db.hold());
        db.startInsert(2);
        if (c.timePassed) {
            // No statement begins to wait once the give-up's time has passed.
            EXPECT_EQ(db.outcome(), Outcome::Busy);
            EXPECT_EQ(db.waits(), 1) << "a statement began to wait after the give-up's time";
        } else {
            // Before it, the next statement waits too.
            ASSERT_TRUE(db.waitsReach(2)) << "a statement began no wait before the give-up's time";
            db.letGo();
            EXPECT_EQ(db.outcome(), Outcome::Written);
            ASSERT_NO_FATAL_FAILURE(db.hold());
        }
        // Waits again: the statement waits, and is written once the lock goes.
        Connection::setBusyWaitsGivenUp(false);
        EXPECT_FALSE(Connection::busyWaitsGivenUp());
        db.startInsert(3);
        ASSERT_TRUE(db.waitsReach(c.timePassed ? 2 : 3)) << "no wait once waits are no longer given up";
        db.letGo();
        EXPECT_EQ(db.outcome(), Outcome::Written);
    }
    // A wait that lasts its whole (short) timeout, through many sleeps, is
    // told once.
    LockWaits db;
    ASSERT_NO_FATAL_FAILURE(db.hold());
    Connection::setBusyTimeoutMs(150);
    Connection shortWait;
    shortWait.open(db.file.cs());
    Connection::setBusyTimeoutMs(Connection::kDefaultBusyTimeoutMs);
    EXPECT_THROW(shortWait.execute("INSERT INTO t VALUES (2)"), VbError);
    EXPECT_EQ(db.waits(), 1) << "one wait was told as several";
}

// The time a wait under way may go on after a give-up counts from the
// give-up, however long the wait went on before it: a wait begun well before
// a give-up within 1.5 s is written where the lock goes a little after the
// give-up. (The lock is held a while after the give-up, so that the wait
// finds it taken at least once more.)
TEST(DbConnection, TheTimeAWaitUnderWayGoesOnCountsFromTheGiveUp) {
    using Outcome = LockWaits::Outcome;
    using Clock = std::chrono::steady_clock;
    constexpr auto within = std::chrono::milliseconds(1500);
    LockWaits db;
    ASSERT_NO_FATAL_FAILURE(db.hold());
    db.startInsert(1);
    ASSERT_TRUE(db.waitsReach(1)) << "the insert never began to wait for the lock";
    // The wait has gone on for longer than the time the give-up leaves it.
    std::this_thread::sleep_until(Clock::now() + within + std::chrono::milliseconds(200));
    const Clock::time_point givenUp = Clock::now();
    Connection::giveUpBusyWaitsWithin(static_cast<int>(within.count()));
    std::this_thread::sleep_until(givenUp + std::chrono::milliseconds(250));
    db.letGo();
    const auto letGoAfter = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - givenUp);
    const Outcome got = db.outcome();
    if (letGoAfter >= within) GTEST_SKIP() << "the lock went only " << letGoAfter.count() << " ms after the give-up";
    EXPECT_EQ(got, Outcome::Written) << "the wait ended " << nameOf(got) << " though the lock went "
                                     << letGoAfter.count() << " ms after the give-up";
    EXPECT_EQ(db.rows(), 1);
}

// The checkpoint a copy of the file takes first opens a handle of its own; its
// wait for a lock another connection holds is one of the program's waits:
// told as every wait is, and ended by a give-up as every wait is, not kept
// to its own seconds beside it.
TEST(DbConnection, ACheckpointBeforeACopyWaitsAndGivesUpAsStatementsDo) {
    LockWaits db;
    ASSERT_NO_FATAL_FAILURE(db.hold());
    auto checkpoint = std::async(std::launch::async, [&db] {
        try {
            checkpointFile(db.file.path);
        } catch (const VbError&) {
            return false;
        }
        return true;
    });
    const bool told = db.waitsReach(1);
    Connection::setBusyWaitsGivenUp(true);
    const bool ended = checkpoint.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    db.letGo();
    EXPECT_TRUE(told) << "the checkpoint's wait for the lock was not one of the program's waits";
    ASSERT_TRUE(ended) << "the checkpoint went on waiting after waits were given up";
    EXPECT_FALSE(checkpoint.get()) << "the checkpoint passed though another connection held the lock";
}

TEST(DbConnection, AReadObserverHearsEveryTableAStatementReadsOnEveryConnection) {
    DbFile f;
    Connection a;
    a.open(f.cs());
    a.executeScript("CREATE TABLE t (x INTEGER); CREATE TABLE u (y INTEGER); CREATE VIEW v AS SELECT x FROM t;"
                    "INSERT INTO t VALUES (1); INSERT INTO u VALUES (2);");
    // Prepared before the watch: the statement is kept, and made again.
    EXPECT_EQ(a.scalar("SELECT COUNT(*) FROM v").toLong(), 1);
    QSet<QString> read;
    Connection::setReadObserver([&](const QString& table) { read.insert(table); });
    EXPECT_EQ(a.scalar("SELECT COUNT(*) FROM v").toLong(), 1);
    EXPECT_TRUE(read.contains("t")) << "a table read through a view";
    EXPECT_FALSE(read.contains("u"));
    // A connection opened during the watch, and a write that reads its rows.
    Connection b;
    b.open(f.cs());
    b.execute("UPDATE u SET y = 3 WHERE y = 2");
    EXPECT_TRUE(read.contains("u"));
    Connection::setReadObserver({});
    read.clear();
    EXPECT_EQ(b.scalar("SELECT y FROM u").toLong(), 3);
    EXPECT_TRUE(read.isEmpty()) << "nothing is heard once the watch ends";
}

TEST(DbConnection, AWriteObserverHearsEveryRowWrittenWithItsFileAndDatabase) {
    DbFile f;
    Connection a;
    a.open(f.cs());
    a.executeScript("CREATE TABLE t (x INTEGER); CREATE TABLE log (y INTEGER);"
                    "CREATE TRIGGER t_log AFTER INSERT ON t BEGIN INSERT INTO log VALUES (new.x); END;");
    // Kept prepared before the watch: its rows are heard all the same.
    a.execute("INSERT INTO t VALUES (0)");
    QStringList heard;
    Connection::setWriteObserver([&](const QString& file, const QString& database, const QString& table) {
        heard << QFileInfo(file).fileName() + "/" + database + "/" + table;
    });
    a.execute("INSERT INTO t VALUES (0)");
    Connection b;
    b.open(f.cs());
    b.execute("UPDATE t SET x = 1 WHERE x = 0");
    b.execute("CREATE TEMP TABLE scratch (z INTEGER)");
    b.execute("INSERT INTO temp.scratch VALUES (1)");
    b.execute("DELETE FROM log WHERE y = 0");
    Connection::setWriteObserver({});
    a.execute("INSERT INTO t VALUES (2)");
    const QString name = QFileInfo(f.path).fileName();
    EXPECT_EQ(heard, (QStringList{name + "/main/t", name + "/main/log",             // the row and its trigger's
                                  name + "/main/t", name + "/main/t",               // one call for each row
                                  "/temp/scratch",                                  // a temporary table has no file
                                  name + "/main/log", name + "/main/log"}));
}

// A DELETE without WHERE empties a table at once unless told otherwise; under
// a write observer (beside a read observer) every row it deletes is heard, on
// the main database, an attached one and a temporary table. The schema's own
// deletes (every kind of DROP) still do their work.
TEST(DbConnection, AWriteObserverHearsEveryRowOfADeleteWithoutWhereAndTheDropsStillDrop) {
    DbFile f, other;
    Connection a;
    a.open(f.cs());
    a.executeScript("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2), (3);"
                    "CREATE TEMP TABLE scratch (z INTEGER); INSERT INTO scratch VALUES (1), (2);");
    a.execute("ATTACH DATABASE ? AS other", {Variant(other.path)});
    a.executeScript("CREATE TABLE other.o (y INTEGER); INSERT INTO other.o VALUES (1), (2);");
    QStringList heard;
    Connection::setReadObserver([](const QString&) {});
    Connection::setWriteObserver([&](const QString&, const QString& database, const QString& table) {
        heard << database + "." + table;
    });
    EXPECT_EQ(a.execute("DELETE FROM t"), 3);
    a.execute("DELETE FROM other.o");
    a.execute("DELETE FROM scratch");
    EXPECT_EQ(heard, (QStringList{"main.t", "main.t", "main.t", "other.o", "other.o", "temp.scratch", "temp.scratch"}));
    EXPECT_EQ(a.scalar("SELECT COUNT(*) FROM t").toLong(), 0);

    heard.clear();
    a.executeScript("CREATE TABLE d (x INTEGER); CREATE INDEX d_x ON d (x); CREATE VIEW dv AS SELECT x FROM d;"
                    "CREATE TRIGGER d_t AFTER INSERT ON d BEGIN SELECT 1; END;");
    a.executeScript("DROP TRIGGER d_t; DROP VIEW dv; DROP INDEX d_x; DROP TABLE d; DROP TABLE other.o;");
    EXPECT_EQ(a.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('d', 'd_x', 'dv', 'd_t')").toLong(), 0);
    EXPECT_EQ(a.scalar("SELECT COUNT(*) FROM other.sqlite_master").toLong(), 0);
    Connection::setWriteObserver({});
    Connection::setReadObserver({});
}

// The mark of a write transaction that a connection of the process holds on a
// file: the same for as long as that transaction lasts, a new one for the
// next, and 0 whenever none holds the file, however the last one ended.
TEST(DbConnection, AHeldWriteMarkLastsExactlyAsLongAsItsWriteTransaction) {
    DbFile f, elsewhere;
    Connection reader, writer, other;
    reader.open(f.cs());
    writer.open(f.cs());
    other.open(elsewhere.cs());
    writer.execute("PRAGMA journal_mode = WAL");
    writer.execute("CREATE TABLE t (a TEXT)");
    const auto held = [&] { return Connection::heldWriteMark(reader); };
    // A mark is there exactly while SQLite says the writer is in a transaction.
    const auto matchesSqlite = [&](const char* when) {
        EXPECT_EQ(held() != 0, writer.isOpen() && !sqlite3_get_autocommit(writer.handle())) << when;
    };
    EXPECT_EQ(held(), 0u);

    writer.beginTrans();
    const std::uint64_t first = held();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(Connection::heldWriteMark(writer), first) << "the holder's own file";
    EXPECT_EQ(Connection::heldWriteMark(other), 0u) << "another file";
    {
        // Inner levels, a savepoint undone and one kept: the same transaction.
        Transaction inner(writer);
        writer.execute("INSERT INTO t VALUES ('a')");
        { Savepoint undone(writer); writer.execute("INSERT INTO t VALUES ('b')"); }
        Savepoint kept(writer);
        kept.release();
        inner.commit();
    }
    EXPECT_EQ(held(), first);
    writer.commitTrans();
    EXPECT_EQ(held(), 0u);

    struct Ending {
        const char* name;
        std::function<void(Connection&)> end;
    };
    const Ending endings[] = {
        {"commit", [](Connection& c) { c.commitTrans(); }},
        {"rollback", [](Connection& c) { c.rollbackTrans(); }},
        {"a COMMIT statement", [](Connection& c) { c.execute("COMMIT"); }},
        {"a ROLLBACK statement", [](Connection& c) { c.execute("ROLLBACK"); }},
        {"closing", [](Connection& c) { c.close(); }},
    };
    std::set<std::uint64_t> seen{first};
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        Connection w;
        w.open(f.cs());
        w.beginTrans();
        w.execute("INSERT INTO t VALUES ('c')");
        const std::uint64_t mark = held();
        EXPECT_NE(mark, 0u);
        EXPECT_TRUE(seen.insert(mark).second) << "each transaction has a mark of its own";
        e.end(w);
        EXPECT_EQ(held(), 0u);
    }

    // A transaction begun by a statement of its own is not marked.
    writer.execute("BEGIN IMMEDIATE");
    EXPECT_EQ(held(), 0u);
    writer.execute("COMMIT");

    // A write that finds no room: SQLite may end the transaction itself.
    const long pages = writer.scalar("PRAGMA page_count").toLong();
    writer.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    {
        Transaction t(writer);
        EXPECT_THROW(writer.execute("INSERT INTO t VALUES (?)", {Variant(QString(20000, QLatin1Char('x')))}), VbError);
        matchesSqlite("after the failed write");
    }
    matchesSqlite("after the transaction");
    EXPECT_EQ(held(), 0u);
}

// Views of a database in memory read its bytes as they stand, from threads of
// their own at once, and write nothing; a connection on a file has no bytes
// in memory to view.
TEST(DbConnection, ViewsOfADatabaseInMemoryReadItsRowsAtOnceAndWriteNothing) {
    DbFile f;
    {
        Connection c;
        c.open(f.cs());
        c.executeScript("CREATE TABLE T (ID LONG PRIMARY KEY, NAME TEXT)");
        c.beginTrans();
        for (int i = 1; i <= 5000; ++i) c.execute("INSERT INTO T VALUES (?, ?)", {Variant(i), Variant(QString("row %1").arg(i))});
        c.commitTrans();
        Connection onFile;
        onFile.open(f.cs());
        Connection view;
        EXPECT_THROW(view.openViewOf(onFile), VbError);
        EXPECT_FALSE(view.isOpen());
    }
    QFile file(f.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(content.size())));
    std::memcpy(bytes, content.constData(), static_cast<std::size_t>(content.size()));
    Connection source;
    source.openImage(bytes, content.size(), content.size());
    // A change made in memory before the views open is what they read.
    source.execute("UPDATE T SET NAME = 'changed' WHERE ID = 7");

    constexpr int kViews = 4;
    std::vector<std::unique_ptr<Connection>> views;
    for (int i = 0; i < kViews; ++i) {
        views.push_back(std::make_unique<Connection>());
        views.back()->openViewOf(source);
    }
    std::vector<QString> read(kViews);
    std::vector<std::thread> threads;
    for (int i = 0; i < kViews; ++i)
        threads.emplace_back([&, i] {
            read[i] = views[static_cast<std::size_t>(i)]->scalar("SELECT group_concat(NAME, ',') FROM T").toString();
        });
    const QString own = source.scalar("SELECT group_concat(NAME, ',') FROM T").toString();
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(own.contains(",changed,row 8,"));
    for (const QString& r : read) EXPECT_EQ(r, own);
    EXPECT_THROW(views.front()->execute("UPDATE T SET NAME = 'view' WHERE ID = 1"), VbError);
    views.clear();
    EXPECT_EQ(source.scalar("SELECT count(*) FROM T WHERE NAME = 'view'").toLong(), 0);
    EXPECT_EQ(source.scalar("SELECT NAME FROM T WHERE ID = 7").toString(), "changed");
}

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// A file opened for reading only is never written, by a statement or by the
// close, and its write-ahead log is read with it, or, asked for, left unread.
TEST(DbConnection, AFileOpenedReadOnlyIsNeverWrittenAndItsLogIsReadOrLeftUnread) {
    test::TempDir dir;
    const QString path = dir.file("with a log; and = signs.db");
    {
        QFile(path).open(QIODevice::WriteOnly);
        Connection c;
        c.openFile(path);
        c.scalar("PRAGMA journal_mode = WAL");
        c.execute("CREATE TABLE T (x INTEGER)");
        c.execute("INSERT INTO T VALUES (1)");
        c.close();   // the log moved into the file
        c.openFile(path);
        c.execute("INSERT INTO T VALUES (2)");
        c.closeScratch();   // this row in the log alone
    }
    const QByteArray file = bytesOf(path), log = bytesOf(path + "-wal");
    ASSERT_FALSE(log.isEmpty());
    const struct {
        bool withoutLog;
        long rows;
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withoutLog ? "without its log" : "with its log");
        Connection ro;
        ro.openFileReadOnly(path, c.withoutLog);
        EXPECT_EQ(ro.filePath(), QFileInfo(path).absoluteFilePath());
        EXPECT_EQ(ro.scalar("SELECT count(*) FROM T").toLong(), c.rows);
        try {
            ro.execute("INSERT INTO T VALUES (3)");
            FAIL() << "wrote a file opened read-only";
        } catch (const VbError& e) {
            EXPECT_TRUE(isDatabaseReadOnly(e)) << e.description().toStdString();
        }
        ro.close();
        EXPECT_EQ(bytesOf(path), file);
        EXPECT_EQ(bytesOf(path + "-wal"), log);
    }
}

// A damaged page fails every read of it with SQLite's own words, whatever
// the road (a row set, a value, a statement): no later call on the
// connection puts "not an error" in their place.
TEST(DbConnection, ADamagedPageFailsEveryReadWithSQLitesOwnWords) {
    DbFile f;
    qint64 at = 0;
    {
        Connection c;
        c.open(f.cs());
        c.executeScript("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                        "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;");
        at = (c.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'T'").toLong() - 1) *
             c.scalar("PRAGMA page_size").toLong();
    }
    {
        QFile file(f.path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(at));
        file.write(QByteArray(512, '\xff'));
    }
    Connection c;
    c.open(f.cs());
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"a row set",
         [&] {
             Recordset rs;
             rs.open("SELECT ID, NAME FROM T", c);
         }},
        {"a value", [&] { c.scalar("SELECT NAME FROM T WHERE ID = 7"); }},
        {"a change", [&] { c.execute("UPDATE T SET NAME = 'x' WHERE ID = 7"); }},
    };
    for (const auto& [road, read] : reads) {
        SCOPED_TRACE(road);
        try {
            read();
            FAIL() << "read a damaged page";
        } catch (const VbError& e) {
            EXPECT_TRUE(e.description().startsWith("database disk image is malformed (")) << e.description().toStdString();
        }
    }
}
