/*
 * Compares GetCRC32 with fixed values and with zlib. The function is the standard CRC-32 with one
 * difference that stored values may depend on: the first character of the text is left out. Text
 * is turned into single bytes first, and a character outside the code page counts as a question
 * mark.
 */
#include "foundation/clsMyCRC32.h"

#include <gtest/gtest.h>
#include <zlib.h>

using pd::clsMyCRC32;

namespace {

struct CrcCase {
    QString text;
    std::int32_t expected;
};

}  // namespace

TEST(Crc32, KnownValues) {
    // Results are signed 32-bit numbers, so a CRC with its top bit set is negative: 0xC2A92B38 is
    // 3265866552, and minus 4294967296 that gives -1029100744. Texts of one character have nothing
    // left to feed and give 0, like the empty text.
    const CrcCase cases[] = {
        {QString(), 0},
        {QStringLiteral("a"), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("abc"), -1029100744},   // only "bc" is fed: 0xC2A92B38
        {QStringLiteral("xbc"), -1029100744},   // the first character never counts
        {QStringLiteral("-1"), -2082672713},    // "1" alone: 0x83DCEFB7
        {QStringLiteral("11"), -2082672713},
        {QStringLiteral("x\u20AC"), 1069182125},           // euro sign is byte 0x80
        {QStringLiteral("x\u03A9"), 1684325040},           // outside the code page: "?"
        {QStringLiteral("x?"), 1684325040},
        {QStringLiteral("\u00E9\u00E9t\u00E9"), -872950765},  // Latin-1 letters keep their bytes
        {QStringLiteral("SCHOOL_DISTRICT_ID2002"), -1016440704},
    };
    clsMyCRC32 crc;
    for (const CrcCase& c : cases) EXPECT_EQ(crc.GetCRC32(c.text), c.expected) << c.text.toStdString();
}

TEST(Crc32, AgreesWithStandardCrcOfBytesFromSecondCharacter) {
    const QString text = QStringLiteral("2002|3|19|64907|0|Sample school name 12.50|-1|");
    // Dropping the first character here mirrors what GetCRC32 does. The text is plain ASCII, so
    // Latin-1 yields the same bytes as the code page.
    const QByteArray bytes = text.mid(1).toLatin1();
    const uLong standard = crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()),
                                 static_cast<uInt>(bytes.size()));
    clsMyCRC32 crc;
    // Both sides are cut to unsigned 32 bits, since uLong can be wider and the result is signed.
    EXPECT_EQ(static_cast<std::uint32_t>(crc.GetCRC32(text)), static_cast<std::uint32_t>(standard));
}

TEST(Crc32, ValueDependsOnTextAloneAndLeavesItUnchanged) {
    clsMyCRC32 a;
    clsMyCRC32 b;
    QString text = QStringLiteral("ATT_SD12345");
    const QString before = text;
    const std::int32_t first = a.GetCRC32(text);
    // A call in between would change the next result if the object carried a running CRC over.
    a.GetCRC32(QStringLiteral("something else in between"));
    EXPECT_EQ(a.GetCRC32(text), first);
    EXPECT_EQ(b.GetCRC32(text), first);
    EXPECT_EQ(text, before);
}

TEST(Crc32, TableIsTheStandardReflectedTable) {
    EXPECT_EQ(clsMyCRC32::tableEntry(0), 0u);
    EXPECT_EQ(clsMyCRC32::tableEntry(1), 0x77073096u);
    EXPECT_EQ(clsMyCRC32::tableEntry(255), 0x2D02EF8Du);
    const z_crc_t* reference = get_crc_table();
    for (int n = 0; n < 256; ++n) EXPECT_EQ(clsMyCRC32::tableEntry(n), reference[n]) << n;
}
