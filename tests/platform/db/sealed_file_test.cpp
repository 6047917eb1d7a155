/*
 * Seals a SQLite database under a password and checks that opening the result gives back the same
 * bytes, or a specific error kind when the input or password is bad. The fixture builds a plain
 * database and a sealed copy for each test; tests then overwrite the sealed copy, reseal it or
 * open it, to a file or into memory. Failure checks go through one helper that also demands that
 * no output file exists, so it has to run before a successful opening writes that file.
 */
#include "platform/db/Connection.h"
#include "platform/db/SealedFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace pd;
using namespace pd::db;
using sealed::SealError;

namespace {

class SealedFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test gets its own directory and may
    // freely overwrite the files in it. The directory is removed with the fixture.
    QTemporaryDir dir;
    QString plain, box, out;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        plain = dir.filePath("plain.db");
        box = dir.filePath("V2_05_2002_2_19_Dec_16_2002_15_17_22");
        out = dir.filePath("opened.db");
        Connection c;
        QFile(plain).open(QIODevice::WriteOnly);
        c.open(plain);
        c.execute("CREATE TABLE T (ID INTEGER, NAME TEXT)");
        // Enough rows for more than one encrypted part.
        c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                  "INSERT INTO T SELECT i, printf('row %06d of the certified file', i) FROM n");
        c.close();
        // This runs before every test, so the minimal limits keep the cost of deriving the key
        // low.
        sealed::sealFile(plain, box, "shared secret", sealed::Limits::minimal());
    }
    QByteArray bytes(const QString& p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Truncation matters when a shorter damaged copy replaces the sealed file: with the old tail
    // left in place, a cut file would not be cut at all.
    void write(const QString& p, const QByteArray& b) {
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
    }
    // Opens the sealed file expecting a refusal and returns its kind. Since it also checks that
    // the output path does not exist, a test that has already unsealed to that path must remove
    // the file before calling this.
    SealError::Kind unsealKind(const QString& password = "shared secret") {
        try {
            sealed::unsealFile(box, out, password);
        } catch (const SealError& e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(out)) << "a half-read database was left behind";
            return e.kind();
        }
        ADD_FAILURE() << "the file opened";
        // Reached only after the failure is recorded; the value just satisfies the return type.
        return SealError::Kind::Io;
    }
};

TEST_F(SealedFileTest, RoundTripGivesTheSameDatabaseInAPrivateFile) {
    // Each name is 32 bytes, so 30000 rows hold 960000 bytes of text, and row overhead takes the
    // file past 1 MiB. That guarantees the round trip crosses a part boundary.
    EXPECT_GT(QFileInfo(plain).size(), 1 << 20);
    EXPECT_TRUE(sealed::looksSealed(box));
    EXPECT_FALSE(bytes(box).contains("certified file")) << "content is stored in the clear";
    sealed::unsealFile(box, out, "shared secret");
    EXPECT_EQ(bytes(out), bytes(plain));
    EXPECT_EQ(QFileInfo(out).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    Connection c;
    c.open(out);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").toLong(), 30000);
}

TEST_F(SealedFileTest, DamagedOrForeignFilesGiveAClearErrorAndNoOutput) {
    const QByteArray good = bytes(box);
    struct Case {
        const char* what;
        QByteArray content;
        SealError::Kind kind;
    };
    QByteArray flippedContent = good;
    // A single changed bit in the middle lands in encrypted content. The password is still right,
    // so the expected kind is damage and not a wrong password.
    flippedContent[good.size() / 2] = static_cast<char>(flippedContent[good.size() / 2] ^ 0x01);
    QByteArray flippedSalt = good;
    // The salt feeds the key derivation, so changing it yields a different key. That looks the
    // same as a mistyped password, hence the expected kind.
    flippedSalt[40] = static_cast<char>(flippedSalt[40] ^ 0x80);
    const std::vector<Case> cases{
        {"empty file", QByteArray(), SealError::Kind::NotSealed},
        {"plain database", bytes(plain).left(4096), SealError::Kind::NotSealed},
        {"cut inside the header", good.left(50), SealError::Kind::Truncated},
        {"cut after the header", good.left(104), SealError::Kind::Truncated},
        {"cut inside the content", good.left(good.size() - 1000), SealError::Kind::Truncated},
        {"last part missing", good.left(good.size() - 1), SealError::Kind::Truncated},
        {"flipped content byte", flippedContent, SealError::Kind::Damaged},
        {"flipped salt byte", flippedSalt, SealError::Kind::WrongPassword},
        {"bytes after the end", good + QByteArray("extra"), SealError::Kind::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged variants were all built from the copy in memory, so overwriting the sealed
        // file in one round does not affect the next.
        write(box, c.content);
        EXPECT_EQ(unsealKind(), c.kind);
    }
}

TEST_F(SealedFileTest, WrongOrEmptyPasswordIsRefused) {
    EXPECT_EQ(unsealKind("Shared secret"), SealError::Kind::WrongPassword);
    EXPECT_EQ(unsealKind(""), SealError::Kind::WrongPassword);
    EXPECT_THROW(sealed::sealFile(plain, dir.filePath("x"), "", sealed::Limits::minimal()), SealError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
}

// The key is made before the file it will seal is even copied into place, yet the password alone
// must open the result. Whatever derivation needs besides the password therefore has to travel in
// the sealed file.
TEST_F(SealedFileTest, AKeyDerivedBeforeTheContentExistsSealsItUnderThePassword) {
    const sealed::SealingKey key("shared secret", sealed::Limits::minimal());
    const QString later = dir.filePath("later.db");
    ASSERT_TRUE(QFile::copy(plain, later));
    sealed::sealFile(later, box, key);
    EXPECT_EQ(unsealKind("another"), SealError::Kind::WrongPassword);
    sealed::unsealFile(box, out, "shared secret");
    EXPECT_EQ(bytes(out), bytes(plain));
    EXPECT_THROW(sealed::SealingKey("", sealed::Limits::minimal()), SealError);
}

TEST_F(SealedFileTest, AHeaderAskingForMoreThanTheWriterUsesIsRefusedBeforeAnyKeyWork) {
    const QByteArray good = bytes(box);
    const std::uint64_t ops = sealed::Limits::standard().opsLimit, mem = sealed::Limits::standard().memLimit;
    struct Case {
        const char* what;
        std::uint64_t ops, mem;
    };
    // The first two cases exceed one limit by one while the other stays at its minimum, so each
    // bound is tested on its own. The last two do the same for values that are too low.
    const std::vector<Case> cases{
        {"one pass more than the writer's", ops + 1, sealed::Limits::minimal().memLimit},
        {"one byte more memory than the writer's", sealed::Limits::minimal().opsLimit, mem + 1},
        {"the library's highest grade (4 passes over 1 GiB)", 4, 1ull << 30},
        {"560 MiB", ops, 560ull << 20},
        {"every bit set", ~0ull, ~0ull},
        {"no passes", 0, mem},
        {"memory below the library's least", ops, sealed::Limits::minimal().memLimit - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray b = good;
        for (int i = 0; i < 8; ++i) {
            // Both numbers are stored as eight bytes, lowest first: passes at offset 16, memory at
            // 24. For 560 MiB, which is 0x23000000, bytes 24 to 31 become 00 00 00 23 00 00 00 00.
            b[16 + i] = static_cast<char>(c.ops >> (8 * i));
            b[24 + i] = static_cast<char>(c.mem >> (8 * i));
        }
        write(box, b);
        // Not "wrong password": the key was never derived.
        EXPECT_EQ(unsealKind(), SealError::Kind::NotSealed);
    }
    // Files sealed at the writer's limits, and below them, still open.
    for (const sealed::Limits& limits : {sealed::Limits::standard(), sealed::Limits::minimal()}) {
        sealed::sealFile(plain, box, "shared secret", limits);
        EXPECT_NO_THROW(sealed::unsealToMemory(box, "shared secret"));
    }
}

TEST_F(SealedFileTest, UnsealingIntoMemoryOpensTheDatabaseAndWritesNothingToDisk) {
    // Hidden entries are listed too, so a temporary or journal file under a dotted name would also
    // show up in the comparison at the end.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    sealed::PlainImage image = sealed::unsealToMemory(box, "shared secret");
    ASSERT_EQ(image.size(), static_cast<std::uint64_t>(QFileInfo(plain).size()));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())), bytes(plain));
    Connection c;
    // Size and capacity are read before the buffer is released. C++ does not fix the order in
    // which arguments are evaluated, so asking for them inside the call could happen after the
    // release.
    const auto size = static_cast<std::int64_t>(image.size()), capacity = static_cast<std::int64_t>(image.capacity());
    c.openImage(image.release(), size, capacity);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").toLong(), 30000);
    c.execute("UPDATE T SET NAME = 'changed in memory' WHERE ID = 1");   // the copy may be written
    EXPECT_EQ(c.filePath(), QString());
    c.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    const struct {
        const char* what;
        QByteArray content;
        SealError::Kind kind;
    } refused[] = {
        {"flipped content byte", [&] { QByteArray b = bytes(box); b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 1); return b; }(),
         SealError::Kind::Damaged},
        {"cut short", bytes(box).left(bytes(box).size() - 10), SealError::Kind::Truncated},
    };
    // Must come before the loop, which overwrites the sealed file; here it is still intact, so
    // only the password can cause the refusal.
    EXPECT_THROW(sealed::unsealToMemory(box, "wrong"), SealError);
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        write(box, r.content);
        try {
            sealed::unsealToMemory(box, "shared secret");
            ADD_FAILURE() << "the file opened";
        } catch (const SealError& e) {
            EXPECT_EQ(e.kind(), r.kind);
        }
    }
}

TEST_F(SealedFileTest, ResealingReplacesTheFileWhole) {
    sealed::sealFile(plain, box, "another", sealed::Limits::minimal());
    // The default argument is the password from the fixture, which must no longer open the file
    // once it is resealed.
    EXPECT_EQ(unsealKind(), SealError::Kind::WrongPassword);
    sealed::unsealFile(box, out, "another");
    EXPECT_EQ(bytes(out), bytes(plain));
}

}  // namespace

// A disk that takes no more bytes fails the sealing with the system's reason,
// and leaves neither the file nor a part of it. The process's own file size
// limit stands in for the full disk: the kernel refuses the write the same way.
TEST_F(SealedFileTest, AWriteTheDiskRefusesNamesTheReason) {
    const QString target = dir.filePath("V2_05_2002_2_19_Dec_16_2002_15_17_23");
    QString message;
    {
        // The limit is 65536 bytes while the database exceeds 1 MiB, so sealing has to fail
        // partway through writing. The enclosing block ends the limit's lifetime before the checks
        // below.
        test::FileSizeLimit limit(64 * 1024);
        try {
            sealed::sealFile(plain, target, "shared secret", sealed::Limits::minimal());
        } catch (const SealError& e) {
            message = e.message();
            EXPECT_EQ(e.kind(), SealError::Kind::Io);
            EXPECT_TRUE(e.diskFull());
        }
    }
    ASSERT_FALSE(message.isEmpty()) << "sealed past the limit";
    // EFBIG is the error a write gets when it passes the process's file size limit, so its system
    // text must appear in the message.
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << message.toStdString();
    EXPECT_FALSE(message.contains("Unknown error")) << message.toStdString();
    // The trailing wildcard also matches leftovers that add a suffix to the target's name, not
    // only the target itself.
    EXPECT_EQ(QDir(dir.path()).entryList({"V2_05_2002_2_19_Dec_16_2002_15_17_23*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

// Content of every size around the encrypted parts' size, sealed from a file
// and from parts read from memory: each opens to the same bytes, the last part alone marked
// final (a part too many or too few is refused as damaged on opening).
TEST_F(SealedFileTest, FilesAndBytesOfEverySizeAroundAPartOpenToTheSameBytes) {
    constexpr qsizetype part = 1 << 20;
    // The sizes sit on both sides of each boundary. For example, 2 * part + 7 is 2097159 bytes:
    // two full parts and a last one of 7 bytes, while 2 * part ends exactly on a boundary.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), part - 1, part, part + 1, 2 * part, 2 * part + 7}) {
        SCOPED_TRACE(size);
        QByteArray content(size, Qt::Uninitialized);
        // Mixing in the size gives neighbouring sizes different content. For 2097159 bytes the
        // pattern starts 7, 138, 13.
        for (qsizetype i = 0; i < size; ++i) content[i] = static_cast<char>((i * 131 + size) & 0xFF);
        write(plain, content);
        const QString fromBytes = dir.filePath("from-bytes");
        sealed::sealFile(plain, box, sealed::SealingKey("shared secret", sealed::Limits::minimal()));
        // Read as a database in memory is: each part where it is asked for.
        std::size_t readUpTo = 0;
        sealed::sealParts(
            static_cast<std::size_t>(size),
            [&](std::size_t at, unsigned char* into, std::size_t n) {
                // Each request must begin where the previous one ended, so a gap, a repeat or a
                // jump back fails here. The check after the call confirms that reading reached the
                // end.
                EXPECT_EQ(at, readUpTo) << "read out of order";
                std::memcpy(into, content.constData() + at, n);
                readUpTo = at + n;
            },
            fromBytes, sealed::SealingKey("shared secret", sealed::Limits::minimal()));
        EXPECT_EQ(readUpTo, static_cast<std::size_t>(size));
        for (const QString& sealedPath : {box, fromBytes}) {
            sealed::unsealFile(sealedPath, out, "shared secret");
            EXPECT_EQ(bytes(out), content) << qPrintable(sealedPath);
            // Removed so that the second sealed file is compared with its own output and not with
            // what the first one left.
            QFile::remove(out);
        }
        // One random header apart, both are the same number of bytes.
        EXPECT_EQ(QFileInfo(box).size(), QFileInfo(fromBytes).size());
    }
}
