// The watch that finds files written by another road than the checked writer
// is itself a check: one writer of every road it must see is planted here,
// each on its own, and so is each road it must leave alone.
#include "WriteWatch.h"

#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/files/CheckedFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace pd;

namespace {

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A database SQLite makes (an empty file it then fills) or writes.
void makeDatabase(const QString& path) {
    if (!QFile::exists(path)) put(path, QByteArray());
    db::Connection c;
    c.open(test::connectionStringFor(path));
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t (x)"));
    c.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    c.close();
}

}  // namespace

TEST(WriteWatch, SeesEveryRoadAWriterCanTakeAndOnlyThose) {
    test::TempDir outside;   // not watched
    test::TempDir dir;
    const auto at = [&](const char* name) { return dir.file(QString::fromLatin1(name)); };
    // What stands before the watch begins: a file to cut, a database to copy.
    put(at("cut.txt"), "0123456789");
    makeDatabase(at("OVMLEA.db"));
    put(at("in place.db"), "an earlier file");
    test::WriteWatch watch({dir.path()});

    const struct {
        const char* road;
        std::function<void()> write;
        QStringList seen;   // the files the watch must name (relative to dir)
    } roads[] = {
        {"a plain write", [&] { put(at("plain.txt"), "plain"); }, {"plain.txt"}},
        {"the settings library's atomic save (QSaveFile)",
         [&] {
             QSaveFile f(at("saved.ini"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[Setting]\nA=1\n");
             ASSERT_TRUE(f.commit());
         },
         {"saved.ini"}},
        {"a file made unnamed and linked in (O_TMPFILE, linkat)",
         [&] {
             const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
             ASSERT_GE(fd, 0) << std::strerror(errno);
             ASSERT_EQ(::write(fd, "unnamed", 7), 7);
             const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
             ASSERT_EQ(::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, QFile::encodeName(at("linked.txt")).constData(),
                                AT_SYMLINK_FOLLOW),
                       0)
                 << std::strerror(errno);
             ::close(fd);
         },
         {"linked.txt"}},
        {"a temporary renamed at once",
         [&] {
             put(at("renamed.txt.tmp"), "renamed");
             ASSERT_EQ(std::rename(QFile::encodeName(at("renamed.txt.tmp")).constData(),
                                   QFile::encodeName(at("renamed.txt")).constData()),
                       0);
         },
         {"renamed.txt"}},
        {"a file moved in from outside",
         [&] {
             put(outside.file("moved.txt"), "moved");
             ASSERT_EQ(std::rename(QFile::encodeName(outside.file("moved.txt")).constData(),
                                   QFile::encodeName(at("moved.txt")).constData()),
                       0);
         },
         {"moved.txt"}},
        {"a write in a folder made during the watch",
         [&] {
             ASSERT_TRUE(QDir().mkpath(at("new/deeper")));
             put(at("new/deeper/inside.txt"), "inside");
         },
         {"new/deeper/inside.txt"}},
        {"a file cut in place (truncate)",
         [&] { ASSERT_EQ(::truncate(QFile::encodeName(at("cut.txt")).constData(), 3), 0); },
         {"cut.txt"}},
        {"a plain copy of a database", [&] { ASSERT_TRUE(QFile::copy(at("OVMLEA.db"), at("copy.db"))); }, {"copy.db"}},
        {"a database's bytes written over a file in place",
         [&] {
             QFile from(at("OVMLEA.db"));
             ASSERT_TRUE(from.open(QIODevice::ReadOnly));
             put(at("in place.db"), from.readAll());
         },
         {"in place.db"}},
        // What the watch leaves alone.
        {"the checked writer", [&] { files::writeFile(at("checked.txt"), "checked"); }, {}},
        {"the checked writer in a folder made during the watch",
         [&] {
             ASSERT_TRUE(QDir().mkpath(at("made")));
             // Once the watch has taken the new folder in: a file it finds in
             // a folder it lists late counts as written by another road,
             // which a checked write finished before that listing would be.
             ASSERT_TRUE(watch.takePlainWrites().isEmpty());
             files::writeFile(at("made/checked.txt"), "checked");
         },
         {}},
        {"SQLite writing its database", [&] { makeDatabase(at("OVMLEA.db")); }, {}},
        {"SQLite making a new database", [&] { makeDatabase(at("new.db")); }, {}},
        {"a private file written and removed",
         [&] {
             put(at("private.txt"), "private");
             ASSERT_TRUE(QFile::remove(at("private.txt")));
         },
         {}},
        {"the test's own files",
         [&] {
             const test::OwnWrites own;
             put(at("fixture.txt"), "fixture");
         },
         {}},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        r.write();
        QStringList expected;
        for (const QString& name : r.seen) expected << dir.file(name);
        EXPECT_EQ(watch.takePlainWrites(), expected);
    }
}

// QSaveFile puts a file in place of an existing one by linking its unnamed
// file under a temporary name and renaming that at once: the temporary's name
// is often gone before the watch can look at it. Every one of many rewrites is
// seen, however the two steps fall against the watch's reading.
TEST(WriteWatch, SeesEveryRewriteOfAnExistingFileThroughQSaveFile) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("settings.ini"));
    put(path, "[Setting]\nA=0\n");
    test::WriteWatch watch({dir.path()});
    for (int i = 1; i <= 300; ++i) {
        QSaveFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Setting]\nA=" + QByteArray::number(i) + "\n");
        ASSERT_TRUE(f.commit());
        ASSERT_EQ(watch.takePlainWrites(), QStringList{path}) << "rewrite " << i;
    }
}

// The watch takes a new folder in only when it reads that the folder was
// made, and judges the files it then finds in it by whose writes were under
// way at that moment. A watch that lags behind (here: busy taking in a large
// folder moved in just before) still sets a fixture's files apart by when
// they were written: the files written into a folder made just before the
// test's own writes began are the test's, those written into a folder the
// test made among its own once they have ended are not.
TEST(WriteWatch, OwnWritesAreJudgedByWhenTheyHappenedWhileTheWatchLags) {
    test::TempDir outside;   // not watched
    test::TempDir dir;
    test::WriteWatch watch({dir.path()});
    // A folder of many files moved into the watch: it lists them all before
    // it reads on.
    const auto busyWatch = [&](int round) {
        const QString name = QStringLiteral("load%1").arg(round);
        const QString from = outside.file(name);
        for (int sub = 0; sub < 200; ++sub) {
            const QString folder = from + QStringLiteral("/%1").arg(sub);
            if (!QDir().mkpath(folder)) return false;
            for (int i = 0; i < 20; ++i) {
                QFile f(folder + QStringLiteral("/%1").arg(i));
                if (!f.open(QIODevice::WriteOnly)) return false;
            }
        }
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(dir.file(name)).constData()) == 0;
    };
    const auto besidesTheLoad = [&](const QStringList& written) {
        QStringList out;
        for (const QString& path : written)
            if (!path.startsWith(dir.file(QStringLiteral("load")))) out << path.mid(dir.path().size() + 1);
        return out;
    };
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const QString n = QString::number(round);
        // A program folder made, then a fixture's file copied into it.
        ASSERT_TRUE(busyWatch(2 * round));
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("fixture") + n)));
        {
            const test::OwnWrites own;
            put(dir.file(QStringLiteral("fixture%1/Installation.ini").arg(n)), "fixture");
        }
        // A folder the test makes among its own, then a file the program
        // writes into it.
        {
            const test::OwnWrites own;
            ASSERT_TRUE(busyWatch(2 * round + 1));
            ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("program") + n)));
        }
        put(dir.file(QStringLiteral("program%1/written.txt").arg(n)), "the program's");
        EXPECT_EQ(besidesTheLoad(watch.takePlainWrites()), QStringList{QStringLiteral("program%1/written.txt").arg(n)});
    }
}
