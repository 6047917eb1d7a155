#include "platform/files/CheckedFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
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
    // A user's own ".notes.backup.part", the form temporaries once had, and
    // names of the present form whose check does not fit or that are cut,
    // grown or in capitals.
    const QStringList others = {"att.txt", ".att.txt.k3-x9.part", ".part", "att.txt.k3x9.part", ".att.txt.K3X9.part",
                                ".att.txt.k3x9.part.bak", "notes.part", ".notes.backup.part", ".att.txt.k3x9.part",
                                ".pdtmp-0123456789abcdef000000", ".pdtmp-0123456789abcdef00000", ".pdtmp-",
                                ".pdtmp-0123456789ABCDEF000000"};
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
    EXPECT_TRUE(files::isCheckedTemporaryName(abandoned)) << abandoned.toStdString();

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

// The temporary's name does not grow with the target's: a name as long as the
// folder takes is written, and near-forms of the temporary's name are not
// taken for one (a grown or cut copy of a real one included).
TEST(CheckedFile, ALongNameIsWrittenAndOnlyTheTemporaryFormIsTakenForOne) {
    test::TempDir dir;
    const QString longName = QString(240, QLatin1Char('a')) + ".txt";
    files::writeFile(dir.file(longName), "long");
    EXPECT_EQ(bytesOf(dir.file(longName)), "long");
    const QString longest = QString(255, QLatin1Char('b'));
    files::writeFile(dir.file(longest), "longest");
    EXPECT_EQ(bytesOf(dir.file(longest)), "longest");

    CheckedFile out(dir.file("att.txt"));
    QStringList names = entries(dir.path());
    names.removeOne(longName);
    names.removeOne(longest);
    ASSERT_EQ(names.size(), 1);
    const QString temp = names.front();
    EXPECT_TRUE(files::isCheckedTemporaryName(temp)) << temp.toStdString();
    EXPECT_LE(temp.size(), 29);
    for (const QString& near : {temp + "0", temp.left(temp.size() - 1), temp.toUpper(), temp.mid(1), "x" + temp.mid(1),
                                temp.left(temp.size() - 1) + (temp.endsWith('0') ? "1" : "0")})
        EXPECT_FALSE(files::isCheckedTemporaryName(near)) << near.toStdString();
}

namespace {
int failingSync(int) {
    errno = EIO;
    return -1;
}
int fullSync(int) {
    errno = ENOSPC;
    return -1;
}
}  // namespace

// A sync to the disk that fails fails the write: nothing is renamed over the
// earlier file, and the reason (a full disk said as such) is told.
TEST(CheckedFile, AFailedSyncFailsTheWriteAndKeepsTheEarlierFile) {
    const struct {
        const char* what;
        int (*sync)(int);
        int error;
    } cases[] = {{"an input/output error", failingSync, EIO}, {"a disk that is full only at the sync", fullSync, ENOSPC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const QString target = dir.file("status.txt");
        put(target, "earlier");
        int error = 0;
        QString message;
        {
            files::testing::SyncOverride sync(c.sync);
            try {
                files::writeFile(target, "new content");
            } catch (const FileWriteError& e) {
                error = e.systemError();
                message = e.message();
            }
        }
        EXPECT_EQ(error, c.error) << "a write whose sync failed was reported done";
        EXPECT_EQ(message, "status.txt could not be written: " + files::systemReason(c.error) + ".");
        EXPECT_EQ(bytesOf(target), "earlier");
        EXPECT_EQ(entries(dir.path()), QStringList{"status.txt"});
    }
}

// A file marked read-only is refused as a plain write refuses it, whoever
// writes; the earlier content and the protection stay.
TEST(CheckedFile, AWriteProtectedFileIsRefused) {
    for (const mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        test::TempDir dir;
        const QString target = dir.file("status.txt");
        put(target, "earlier");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        int error = 0;
        QString message;
        try {
            files::writeFile(target, "new");
        } catch (const FileWriteError& e) {
            error = e.systemError();
            message = e.message();
        }
        EXPECT_EQ(error, EACCES) << "a write-protected file was replaced";
        EXPECT_TRUE(message.startsWith("status.txt could not be written: it is write protected")) << message.toStdString();
        ::chmod(QFile::encodeName(target).constData(), 0600);
        EXPECT_EQ(bytesOf(target), "earlier");
        EXPECT_EQ(modeOf(target), 0600u);
        EXPECT_EQ(entries(dir.path()), QStringList{"status.txt"});
    }
}

// What a write of target says when made by a user without the
// administrator's rights (a child that gives them up when the tests run as
// the administrator): "written", or the failure's message.
static QString writtenAsAnotherUser(const QString& target) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child";
    if (child == 0) {
        ::close(out[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        QByteArray said = "written";
        try {
            files::writeFile(target, "new");
        } catch (const FileWriteError& e) {
            said = e.message().toUtf8();
        }
        [[maybe_unused]] const ssize_t n = ::write(out[1], said.constData(), static_cast<size_t>(said.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child could not give up its rights";
    return QString::fromUtf8(said);
}

// A file the user may write in a folder the user may not add to: the write
// needs a new file beside it, and the message says that the folder refuses
// new files.
TEST(CheckedFile, AFolderThatRefusesNewFilesIsNamedInTheMessage) {
    test::TempDir dir;
    const QString folder = dir.file("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/status.txt";
    put(target, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString message = writtenAsAnotherUser(target);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_TRUE(message.startsWith("status.txt could not be written: its folder " + folder + " refuses new files"))
        << message.toStdString();
    EXPECT_EQ(bytesOf(target), "earlier");
}

// Another user's file that this user may only read, in a folder this user
// may add to (and so rename over): refused as an open for writing refuses
// it, though the folder would let the write replace it.
TEST(CheckedFile, AnotherUsersFileIsRefusedInAFolderThisUserMayWrite) {
    test::TempDir dir;
    const QString folder = dir.file("shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/status.txt";
    put(target, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString message = writtenAsAnotherUser(target);
    EXPECT_TRUE(message.startsWith("status.txt could not be written: it is write protected")) << message.toStdString();
    EXPECT_EQ(bytesOf(target), "earlier");
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(entries(folder), QStringList{"status.txt"});
}

// The program's own files are written only as plain files: a link in the
// place of one is refused and left, and what it points at stays as it was;
// a folder or a pipe there is refused as well.
TEST(CheckedFile, WhereLinksAreRefusedNothingIsWrittenThroughOne) {
    test::TempDir dir;
    const QString outside = dir.file("user's notes.txt");
    put(outside, "the user's");
    const QString target = dir.file(".runs");
    const struct {
        const char* what;
        std::function<void()> plant;
        int error;
    } cases[] = {
        {"a link to a file", [&] { ASSERT_TRUE(QFile::link(outside, target)); }, ELOOP},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(dir.file("missing"), target)); }, ELOOP},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(target)); }, 0},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        int error = -1;
        try {
            files::writeFile(target, "run lines", {.access = WriteOptions::Access::OwnerOnly,
                                                   .links = WriteOptions::Links::Refused});
        } catch (const FileWriteError& e) {
            error = e.systemError();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bytesOf(outside), "the user's");
        EXPECT_EQ(modeOf(outside) & 077, 044u);
        EXPECT_FALSE(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
        EXPECT_EQ(entries(dir.path()).size(), 2) << entries(dir.path()).join(", ").toStdString();
        if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
            QDir(target).removeRecursively();
        else
            QFile::remove(target);
    }
    // A plain file in its place is written.
    files::writeFile(target, "run lines", {.links = WriteOptions::Links::Refused});
    EXPECT_EQ(bytesOf(target), "run lines");
}
