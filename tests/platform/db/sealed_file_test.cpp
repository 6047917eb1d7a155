#include "platform/db/Connection.h"
#include "platform/db/SealedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::db;
using sealed::SealError;

namespace {

class SealedFileTest : public ::testing::Test {
protected:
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
        sealed::sealFile(plain, box, "shared secret", sealed::Limits::minimal());
    }
    QByteArray bytes(const QString& p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void write(const QString& p, const QByteArray& b) {
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
    }
    SealError::Kind unsealKind(const QString& password = "shared secret") {
        try {
            sealed::unsealFile(box, out, password);
        } catch (const SealError& e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(out)) << "a half-read database was left behind";
            return e.kind();
        }
        ADD_FAILURE() << "the file opened";
        return SealError::Kind::Io;
    }
};

TEST_F(SealedFileTest, RoundTripGivesTheSameDatabaseInAPrivateFile) {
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
    flippedContent[good.size() / 2] = static_cast<char>(flippedContent[good.size() / 2] ^ 0x01);
    QByteArray flippedSalt = good;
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

TEST_F(SealedFileTest, AForgedHeaderCannotAskForUnboundedWork) {
    QByteArray b = bytes(box);
    for (int i = 0; i < 8; ++i) b[24 + i] = static_cast<char>(0xff);   // memory limit
    write(box, b);
    EXPECT_EQ(unsealKind(), SealError::Kind::NotSealed);
}

TEST_F(SealedFileTest, AnUnsealedCopyLivesInAPrivateFolderThatGoesWithIt) {
    QString folder;
    {
        sealed::UnsealedCopy copy(box, "shared secret");
        folder = QFileInfo(copy.path()).path();
        EXPECT_EQ(bytes(copy.path()), bytes(plain));
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_THROW(sealed::UnsealedCopy(box, "wrong"), SealError);
}

TEST_F(SealedFileTest, ResealingReplacesTheFileWhole) {
    sealed::sealFile(plain, box, "another", sealed::Limits::minimal());
    EXPECT_EQ(unsealKind(), SealError::Kind::WrongPassword);
    sealed::unsealFile(box, out, "another");
    EXPECT_EQ(bytes(out), bytes(plain));
}

}  // namespace
