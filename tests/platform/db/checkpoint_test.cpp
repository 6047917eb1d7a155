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

TEST(Checkpoint, AByteCopyAfterTheCheckpointHoldsTheLatestCommits) {
    pd::test::TempDir dir;
    const QString path = dir.file("work.db");
    QFile(path).open(QIODevice::WriteOnly);
    db::Connection open;
    open.open(db::connectionStringFor(path));
    EXPECT_EQ(open.scalar("PRAGMA journal_mode = WAL").toString(), "wal");
    open.execute("CREATE TABLE T (V INTEGER)");
    open.execute("INSERT INTO T VALUES (42)");
    ASSERT_TRUE(QFile::exists(path + "-wal"));

    auto copiedValue = [&](const QString& name) -> long {
        const QString copy = dir.file(name);
        EXPECT_TRUE(QFile::copy(path, copy));
        db::Connection c;
        c.open(db::connectionStringFor(copy));
        try {
            return c.scalar("SELECT V FROM T").toLong();
        } catch (...) {
            return -1L;   // the table is not in the file yet
        }
    };
    EXPECT_EQ(copiedValue("before.db"), -1L);
    db::checkpointFile(path);
    EXPECT_EQ(copiedValue("after.db"), 42L);
    // The open connection goes on working.
    open.execute("INSERT INTO T VALUES (43)");
    EXPECT_EQ(open.scalar("SELECT COUNT(*) FROM T").toLong(), 2);
    // A file without a log is left alone; a missing one has nothing to do.
    EXPECT_NO_THROW(db::checkpointFile(dir.file("after.db")));
    EXPECT_NO_THROW(db::checkpointFile(dir.file("none.db")));
}
