#include "platform/files/CheckedFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pd;
using files::CheckedFile;
using files::FileWriteError;
using files::WriteOptions;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

}  // namespace

// A write the disk has no room for fails at the write, or only at the flush to
// the disk, naming the file and the reason; the earlier file keeps every byte
// and no part of the new content is left anywhere in the folder.
TEST(CheckedFile, AWriteWithoutRoomFailsAndLeavesTheEarlierFile) {
    const struct {
        const char* what;
        qint64 room;   // bytes each file may hold
        qint64 size;   // bytes written
    } cases[] = {
        {"no room at all", 0, 10},
        {"room for part of the content", 4096, 10000},
        {"room for all but the last byte", 4096, 4097},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const QString target = dir.file("att.txt");
        put(target, "earlier content\r\n");
        QString message;
        bool full = false;
        {
            test::FileSizeLimit limit(c.room);
            try {
                files::writeFile(target, QByteArray(c.size, 'x'));
            } catch (const FileWriteError& e) {
                message = e.message();
                full = e.diskFull() && files::isDiskFull(e);
            }
        }
        ASSERT_FALSE(message.isEmpty()) << "a cut file was reported written";
        EXPECT_TRUE(full);
        EXPECT_EQ(message, "att.txt could not be written: " + files::systemReason(EFBIG) + ".");
        EXPECT_EQ(bytesOf(target), "earlier content\r\n");
        EXPECT_EQ(entries(dir.path()), QStringList{"att.txt"});
    }
}

// What the options choose: permissions kept, the usual ones, or the owner's
// alone; an existing file replaced or kept (the write then refused).
TEST(CheckedFile, WritesWholeWithThePermissionsAndReplacementChosen) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const struct {
        const char* what;
        bool exists;
        WriteOptions options;
        bool written;
        mode_t mode;
    } cases[] = {
        {"a new file gets the usual permissions", false, {}, true, static_cast<mode_t>(0666 & ~mask)},
        {"a replaced file keeps its permissions", true, {}, true, 0640},
        {"a private new file", false, {.access = WriteOptions::Access::OwnerOnly}, true, 0600},
        {"a replaced file made private", true, {.access = WriteOptions::Access::OwnerOnly}, true, 0600},
        {"a new file where none may be replaced", false, {.existing = WriteOptions::Existing::Keep}, true,
         static_cast<mode_t>(0666 & ~mask)},
        {"an existing file is kept", true, {.existing = WriteOptions::Existing::Keep}, false, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const QString target = dir.file("key");
        if (c.exists) {
            put(target, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        }
        int error = 0;
        try {
            files::writeFile(target, "new content", c.options);
        } catch (const FileWriteError& e) {
            error = e.systemError();
            EXPECT_FALSE(e.diskFull());
        }
        EXPECT_EQ(error, c.written ? 0 : EEXIST);
        EXPECT_EQ(bytesOf(target), c.written ? "new content" : "old");
        EXPECT_EQ(modeOf(target), c.mode);
        EXPECT_EQ(entries(dir.path()), QStringList{"key"});
    }
}

// Until the commit nothing shows under the name; a write given up (or never
// committed) leaves the earlier file; a link is written through to its file.
TEST(CheckedFile, NothingShowsBeforeTheCommitAndALinkIsWrittenThrough) {
    test::TempDir dir;
    const QString target = dir.file("OVMLEA.db");
    put(target, "earlier");
    {
        CheckedFile out(target);
        out.write("new");
        EXPECT_EQ(bytesOf(target), "earlier");
        EXPECT_EQ(entries(dir.path()).size(), 2);
    }
    EXPECT_EQ(bytesOf(target), "earlier");
    EXPECT_EQ(entries(dir.path()), QStringList{"OVMLEA.db"});

    ASSERT_TRUE(QFile::link(target, dir.file("link.db")));
    files::writeFile(dir.file("link.db"), "through the link");
    EXPECT_TRUE(QFileInfo(dir.file("link.db")).isSymLink());
    EXPECT_EQ(bytesOf(target), "through the link");

    // A folder in the way, or a folder that does not exist, is a failure that
    // says so.
    QDir(dir.path()).mkdir("taken");
    EXPECT_THROW(files::writeFile(dir.file("taken"), "x"), FileWriteError);
    try {
        files::writeFile(dir.file("missing/x.txt"), "x");
        ADD_FAILURE() << "written into a missing folder";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.systemError(), ENOENT);
        EXPECT_EQ(e.message(), "x.txt could not be written: " + QString::fromLocal8Bit(std::strerror(ENOENT)) + ".");
    }
}

// A write killed before it ended leaves its temporary file; the removal of
// abandoned temporaries takes that one, leaves a write in progress (another
// running copy's) to finish, and touches nothing else in the folder.
TEST(CheckedFile, TheTemporaryOfAKilledWriteIsRemovedAndAWriteInProgressIsNot) {
    test::TempDir dir;
    put(dir.file("att.txt"), "earlier content\r\n");
    // Names near the temporary form that are not it.
    const QStringList others = {"att.txt", ".att.txt.k3-x9.part", ".part", "att.txt.k3x9.part", ".att.txt.K3X9.part",
                                ".att.txt.k3x9.part.bak", "notes.part"};
    for (const QString& name : others)
        if (name != "att.txt") put(dir.file(name), "kept");

    // The killed writer: a child process that has started its write.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        CheckedFile out(dir.file("att.txt"));
        out.write("half of the new");
        const char started = 1;
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &started, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char started = 0;
    ASSERT_EQ(::read(ready[0], &started, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    QStringList left = entries(dir.path());
    for (const QString& name : others) left.removeOne(name);
    ASSERT_EQ(left.size(), 1) << "the killed write left no temporary file";
    const QString abandoned = left.front();
    EXPECT_TRUE(files::isTemporaryName(abandoned)) << abandoned.toStdString();

    // A write in progress, here in this process.
    CheckedFile inProgress(dir.file("att.txt"));
    inProgress.write("new content");

    EXPECT_EQ(files::removeAbandonedTemporaries(dir.path()), QStringList{abandoned});
    QStringList expected = others;
    expected.sort();
    QStringList now = entries(dir.path());
    ASSERT_EQ(now.size(), others.size() + 1) << now.join(' ').toStdString();
    for (const QString& name : others) EXPECT_TRUE(now.contains(name)) << name.toStdString();
    EXPECT_EQ(bytesOf(dir.file("att.txt")), "earlier content\r\n");

    inProgress.commit();
    EXPECT_EQ(bytesOf(dir.file("att.txt")), "new content");
    now = entries(dir.path());
    now.sort();
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(files::removeAbandonedTemporaries(dir.path()).isEmpty());
}
