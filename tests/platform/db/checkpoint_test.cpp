// A database in write-ahead-log mode keeps its latest commits in the log
// while a connection is open: checkpointFile moves them into the file, so a
// byte copy holds them.
#include "TestSupport.h"

#include "platform/db/Checkpoint.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pd;

namespace {

// A database in write-ahead-log mode with a table T, open on one connection,
// and what byte copies of its file (without the log) hold.
struct LoggedDatabase {
    pd::test::TempDir dir;
    const QString path = dir.file("work.db");
    db::Connection open;
    int copies = 0;
    explicit LoggedDatabase(const QString& column) {
        QFile(path).open(QIODevice::WriteOnly);
        open.open(db::connectionStringFor(path));
        EXPECT_EQ(open.scalar("PRAGMA journal_mode = WAL").toString(), "wal");
        open.execute("CREATE TABLE T (V " + column + ")");
    }
    // What the statement reads from a byte copy of the file (-1: it fails
    // there, the table being not in the file yet).
    long inFile(const QString& sql) {
        const QString copy = dir.file(QString("copy%1.db").arg(copies++));
        EXPECT_TRUE(QFile::copy(path, copy));
        db::Connection c;
        c.open(db::connectionStringFor(copy));
        try {
            return c.scalar(sql).toLong();
        } catch (...) {
            return -1L;
        }
    }
};

}  // namespace

TEST(Checkpoint, AByteCopyAfterTheCheckpointHoldsTheLatestCommits) {
    LoggedDatabase d("INTEGER");
    db::Connection& open = d.open;
    const QString& path = d.path;
    open.execute("INSERT INTO T VALUES (42)");
    ASSERT_TRUE(QFile::exists(path + "-wal"));
    auto copiedValue = [&] { return d.inFile("SELECT V FROM T"); };
    EXPECT_EQ(copiedValue(), -1L);
    db::checkpointFile(path);
    EXPECT_EQ(copiedValue(), 42L);
    // The open connection goes on working.
    open.execute("INSERT INTO T VALUES (43)");
    EXPECT_EQ(open.scalar("SELECT COUNT(*) FROM T").toLong(), 2);
    // A file without a log is left alone; a missing one has nothing to do.
    EXPECT_NO_THROW(db::checkpointFile(d.dir.file("copy1.db")));
    EXPECT_NO_THROW(db::checkpointFile(d.dir.file("none.db")));
}

// A commit under a HeldCheckpoint leaves its log where SQLite's automatic
// checkpoint would have copied it into the file; run() takes that checkpoint,
// and the automatic one is back once the hold is gone.
TEST(Checkpoint, AHeldCheckpointIsTakenByRunAndTheAutomaticOneComesBack) {
    const struct {
        const char* what;
        int autoPages;     // the connection's wal_autocheckpoint
        int blobBytes;     // the size of the row the commit writes
        bool rolledBack;   // the transaction is rolled back, not committed
        bool inFileAfterRun;
    } cases[] = {
        {"a commit past the size", 2, 200000, false, true},
        {"a commit below the size", 1000, 10, false, false},
        {"a connection without automatic checkpoints", 0, 200000, false, false},
        {"a transaction rolled back", 2, 200000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedDatabase d("BLOB");
        db::Connection& open = d.open;
        open.execute("PRAGMA wal_checkpoint(TRUNCATE)");
        open.scalar(QString("PRAGMA wal_autocheckpoint = %1").arg(c.autoPages));
        auto rowsInFile = [&] { return d.inFile("SELECT COUNT(*) FROM T"); };
        const long before = rowsInFile();
        {
            db::HeldCheckpoint held(open);
            open.beginTrans();
            open.execute("INSERT INTO T VALUES (zeroblob(?))", {Variant(c.blobBytes)});
            if (c.rolledBack)
                open.rollbackTrans();
            else
                open.commitTrans();
            EXPECT_EQ(rowsInFile(), before) << "the commit took the checkpoint itself";
            held.run();
            EXPECT_EQ(rowsInFile(), c.inFileAfterRun ? before + 1 : before);
        }
        EXPECT_EQ(open.scalar("PRAGMA wal_autocheckpoint").toLong(), c.autoPages);
        // SQLite's own checkpoint is back in place (where the connection has
        // one): a commit past every size of the cases takes it.
        open.execute("INSERT INTO T VALUES (zeroblob(5000000))");
        const long committed = open.scalar("SELECT COUNT(*) FROM T").toLong();
        EXPECT_EQ(rowsInFile() == committed, c.autoPages > 0);
    }
}
