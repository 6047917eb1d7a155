#include "platform/files/CheckedFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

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
