#include "platform/db/Connection.h"
#include "platform/db/MemoryDatabase.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sqlite3.h>

using namespace pd;
using namespace pd::db;

namespace {

// A database written into a memory database by VACUUM INTO: its image is the
// database, each object has a name of its own, nothing reaches the folder the
// work runs in, and the database goes with its object.
TEST(MemoryDatabaseTest, AVacuumIntoItGivesTheDatabaseAndNothingElseOnDisk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("source.db");
    QFile(path).open(QIODevice::WriteOnly);
    Connection source;
    source.openFile(path);
    source.execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT)");
    source.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "INSERT INTO T SELECT i, printf('row %d', i) FROM n");
    source.execute("DELETE FROM T WHERE ID > 1000");

    const QString before = QDir::current().absolutePath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QString uri;
    {
        MemoryDatabase first, second;
        EXPECT_NE(first.uri(), second.uri());
        EXPECT_EQ(first.size(), 0u) << "a fresh memory database holds no database";
        source.execute("VACUUM INTO ?", {Variant(first.uri())});
        const std::size_t size = first.size();
        ASSERT_GT(size, 0u);
        EXPECT_EQ(second.size(), 0u);
        // Its bytes, read in two parts of unequal size, open as the database, compacted.
        unsigned char* copy = static_cast<unsigned char*>(sqlite3_malloc64(size));
        first.read(0, copy, 1000);
        first.read(1000, copy + 1000, size - 1000);
        Connection opened;
        opened.openImage(copy, static_cast<std::int64_t>(size), static_cast<std::int64_t>(size));
        EXPECT_EQ(opened.scalar("SELECT COUNT(*) FROM T").toLong(), 1000);
        EXPECT_EQ(opened.scalar("PRAGMA freelist_count").toLong(), 0);
        uri = first.uri();
    }
    QDir::setCurrent(before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"source.db"});
    // Gone with its object: the name now opens an empty database.
    MemoryDatabase later;
    source.execute("ATTACH ? AS gone", {Variant(uri)});
    EXPECT_EQ(source.scalar("SELECT COUNT(*) FROM gone.sqlite_master").toLong(), 0);
    source.execute("DETACH gone");
}

}  // namespace
