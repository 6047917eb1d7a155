/*
 * Encrypts content under a password into a checked container with libsodium, and decrypts it back
 * to a disk file or a memory image. To seal, a SealingKey derives the key and builds the first 80
 * header bytes; sealStream then adds the stream header and writes the content as length-prefixed
 * messages, pulling parts from a callback that reads a file or a caller's source. To open,
 * unsealInto checks the header, then the password, then each message, and hands the plain parts to
 * a callback. Parts reach that callback before the end of the file has been checked, so the result
 * counts only once unsealInto returns.
 */
#include "platform/db/SealedFile.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <cstring>
#include <utility>
#include <vector>

namespace pd::db::sealed {

namespace {

constexpr std::array<unsigned char, 8> kMagic{'P', 'D', 'S', 'E', 'A', 'L', 0, 1};
constexpr std::uint32_t kVersion = 1;
// Header layout: magic at 0, version at 8, algorithm at 12, the two limits at 16 and 24, salt at
// 32, key check at 48 (32 bytes), stream header at 80 (24 bytes), 104 bytes in all.
constexpr int kKeyCheckOffset = 48;
constexpr int kStreamHeaderOffset = 80;
constexpr int kHeaderSize = kStreamHeaderOffset + crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr std::size_t kChunk = 1 << 20;
// Encryption adds 17 bytes to each part, so a full part of 1048576 bytes becomes a message of
// 1048593.
constexpr std::size_t kMaxMessage = kChunk + crypto_secretstream_xchacha20poly1305_ABYTES;

// The offsets are written as plain numbers that rely on these sizes: 32 + 16 reaches the key check
// at 48. A library with other sizes must fail the build, not shift the fields.
static_assert(crypto_pwhash_SALTBYTES == 16);
static_assert(crypto_secretstream_xchacha20poly1305_HEADERBYTES == 24);

// sodium_init returns 1 when the library is already running, so repeated calls are fine and only a
// negative result is a failure.
void ensureSodium() {
    if (sodium_init() < 0) throw SealError(SealError::Kind::Io, QStringLiteral("The encryption library could not start."));
}

// Lowest byte first whatever the machine's own order, so files move between platforms: 0x01020304
// is stored as 04 03 02 01.
void putU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void putU64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// Starts from the highest byte so that p[0] ends up lowest, the reverse of putU32.
std::uint32_t getU32(const unsigned char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
std::uint64_t getU64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The derived key, wiped when it goes.
struct Key {
    std::array<unsigned char, crypto_secretstream_xchacha20poly1305_KEYBYTES> bytes{};
    // Also runs when an exception unwinds the owner, so failed paths need no wiping of their own.
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The same password, salt and limits must give the same key again, which is why the salt and
// limits are stored in the header. The slow, memory-hungry Argon2id hash makes each password guess
// costly.
void deriveKey(Key& key, const QString& password, const unsigned char* salt, std::uint64_t ops, std::uint64_t mem) {
    QByteArray pw = password.toUtf8();
    const int rc = crypto_pwhash(key.bytes.data(), key.bytes.size(), pw.constData(),
                                 static_cast<unsigned long long>(pw.size()), salt, ops, static_cast<size_t>(mem),
                                 crypto_pwhash_ALG_ARGON2ID13);
    // Wiped before the result is looked at, so the password copy is also cleared when derivation
    // fails.
    sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
    if (rc != 0)
        throw SealError(SealError::Kind::Io, QStringLiteral("There is not enough memory to derive the file's key."));
}

// A keyed hash over the first 48 header bytes. Those bytes must be complete before the call, since
// a later change to one of them would make the stored check fail on opening.
void keyCheck(unsigned char* out, const unsigned char* header, const Key& key) {
    crypto_generichash(out, 32, header, kKeyCheckOffset, key.bytes.data(), key.bytes.size());
}

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

Limits Limits::standard() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
Limits Limits::minimal() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}
// Both ends are inclusive. The standard limits are also the ceiling, so a file sealed with higher
// ones is refused by unsealInto; raising what new files use means raising this bound as well.
bool Limits::readable() const {
    const Limits low = minimal(), high = standard();
    return opsLimit >= low.opsLimit && opsLimit <= high.opsLimit && memLimit >= low.memLimit &&
           memLimit <= high.memLimit;
}

SealError::SealError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}

// Keeps the disk-full flag, which the constructor taking a kind and a message does not set.
SealError::SealError(const files::FileWriteError& cause)
    : std::runtime_error(cause.what()), m_kind(Kind::Io), m_message(cause.message()), m_diskFull(cause.diskFull()) {}

// False also for a file that cannot be opened or is shorter than the magic. True says nothing
// about the rest of the file or its password.
bool looksSealed(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(kMagic.size());
    return head.size() == static_cast<qsizetype>(kMagic.size()) && std::memcmp(head.constData(), kMagic.data(), kMagic.size()) == 0;
}

struct SealingKey::State {
    // 48 + 32 = 80 bytes, the part shared by the files sealed with one key. The stream header
    // differs for each file and is added in sealStream.
    std::array<unsigned char, kKeyCheckOffset + 32> header{};   // up to the stream header
    Key key;
    ~State() { sodium_memzero(header.data(), header.size()); }
};

// The order matters: the version, algorithm, limits and salt go in first, then the key is derived
// from that salt, and the key check comes last because it covers them all.
SealingKey::SealingKey(const QString& password, const Limits& limits) : m(std::make_unique<State>()) {
    ensureSodium();
    if (password.isEmpty())
        throw SealError(SealError::Kind::Io, QStringLiteral("No password is set for the certified data file."));
    unsigned char* header = m->header.data();
    std::memcpy(header, kMagic.data(), kMagic.size());
    putU32(header + 8, kVersion);
    putU32(header + 12, crypto_pwhash_ALG_ARGON2ID13);
    putU64(header + 16, limits.opsLimit);
    putU64(header + 24, limits.memLimit);
    randombytes_buf(header + 32, crypto_pwhash_SALTBYTES);
    deriveKey(m->key, password, header + 32, limits.opsLimit, limits.memLimit);
    keyCheck(header + kKeyCheckOffset, header, m->key);
}

// Defined here, after State, because destroying or replacing the owned State needs its complete
// type.
SealingKey::~SealingKey() = default;
SealingKey::SealingKey(SealingKey&& other) noexcept = default;
SealingKey& SealingKey::operator=(SealingKey&& other) noexcept = default;

// Derives a key for this one file. A caller with several files can build one SealingKey and pay
// for the slow derivation once.
void sealFile(const QString& plainPath, const QString& sealedPath, const QString& password, const Limits& limits) {
    sealFile(plainPath, sealedPath, SealingKey(password, limits));
}

namespace {

// Writes the sealed file of the content nextChunk hands out, a part of at
// most kChunk bytes at each call (an empty part once it is all handed out;
// a failure to read is nextChunk's to raise).
template <typename Head, typename NextChunk>
void sealStream(const QString& sealedPath, const Head& head, const Key& key, NextChunk&& nextChunk) {
    std::array<unsigned char, kHeaderSize> header{};
    std::memcpy(header.data(), head.data(), head.size());
    crypto_secretstream_xchacha20poly1305_state state;
    // Fills in the last 24 header bytes with fresh random data, so it has to run before the header
    // is written out or used in a push. It also makes two files sealed with one key differ.
    crypto_secretstream_xchacha20poly1305_init_push(&state, header.data() + kStreamHeaderOffset, key.bytes.data());
    try {
        files::CheckedFile out(sealedPath);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<qint64>(header.size()));

        std::vector<unsigned char> cipher(kMaxMessage);
        QByteArrayView chunk = nextChunk();
        for (;;) {
            // Looks one part ahead, because the last message must carry the final tag. A part
            // shorter than kChunk is the last, without another call. With exactly 1 MiB of content
            // the next part comes back empty, so the first is marked final; empty content still
            // yields one final message of 17 bytes.
            const QByteArrayView next = chunk.size() < static_cast<qsizetype>(kChunk) ? QByteArrayView() : nextChunk();
            const bool last = next.isEmpty();
            unsigned long long n = 0;
            // The whole header is bound to each message as additional data, so unsealInto must
            // pass the same 104 bytes or the check fails.
            crypto_secretstream_xchacha20poly1305_push(
                &state, cipher.data(), &n, reinterpret_cast<const unsigned char*>(chunk.data()),
                static_cast<unsigned long long>(chunk.size()), header.data(), header.size(),
                last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
            unsigned char len[4];
            // The stored length counts the encrypted message, not the plain part: 10 plain bytes
            // give 27.
            putU32(len, static_cast<std::uint32_t>(n));
            out.write(reinterpret_cast<const char*>(len), 4);
            out.write(reinterpret_cast<const char*>(cipher.data()), static_cast<qint64>(n));
            if (last) break;
            chunk = next;
        }
        // The state contains key material, so each way out of this function wipes it, here or in
        // the handlers below.
        sodium_memzero(&state, sizeof state);
        out.commit();
    } catch (const files::FileWriteError& e) {
        sodium_memzero(&state, sizeof state);
        throw SealError(e);
    } catch (...) {
        sodium_memzero(&state, sizeof state);
        throw;
    }
}

}  // namespace

void sealFile(const QString& plainPath, const QString& sealedPath, const SealingKey& sealingKey) {
    ensureSodium();
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly))
        throw SealError(SealError::Kind::Io, fileName(plainPath) + QStringLiteral(" could not be read: ") + in.errorString());
    // Two parts are held at a time: the one sealed and the one after it.
    std::array<QByteArray, 2> parts;
    std::size_t at = 0;
    sealStream(sealedPath, sealingKey.m->header, sealingKey.m->key, [&]() -> QByteArrayView {
        // The returned view points into this buffer and sealStream still needs it while fetching
        // the next part. Alternating the two buffers means a slot is refilled only after its part
        // has been written.
        QByteArray& part = parts[at++ % 2];
        part = in.atEnd() ? QByteArray() : in.read(kChunk);
        // An empty part tells sealStream that the content has ended, so a failed read has to raise
        // here or the output would be closed as complete.
        if (part.isEmpty() && !in.atEnd())
            throw SealError(SealError::Kind::Io, fileName(plainPath) + QStringLiteral(" could not be read: ") +
                                                     in.errorString());
        return part;
    });
}

void sealParts(std::size_t size, const ReadPart& read, const QString& sealedPath, const SealingKey& sealingKey) {
    ensureSodium();
    // Two parts are held at a time: the one sealed and the one after it.
    std::array<std::vector<unsigned char>, 2> parts;
    std::size_t at = 0, made = 0;
    sealStream(sealedPath, sealingKey.m->header, sealingKey.m->key, [&]() -> QByteArrayView {
        std::vector<unsigned char>& part = parts[made++ % 2];
        // Offsets rise without gaps: 2.5 MiB is read at 0, 1 MiB and 2 MiB, the last time for 0.5
        // MiB. When nothing is left, n is 0 and read is not called.
        const std::size_t n = std::min(kChunk, size - at);
        part.resize(n);
        if (n > 0) read(at, part.data(), n);
        at += n;
        return QByteArrayView(reinterpret_cast<const char*>(part.data()), static_cast<qsizetype>(n));
    });
}

namespace {

// Reads and checks sealedPath, handing each decrypted part to write (false:
// the part could not be kept). Raises SealError; onFailure runs first.
template <typename Write, typename OnFailure>
void unsealInto(const QString& sealedPath, const QString& password, QFile& in, Write&& write, OnFailure&& onFailure) {
    const QString name = fileName(sealedPath);
    // The checks below run from general to specific: a file without the magic is not sealed, while
    // one with the magic but under 104 bytes was cut short.
    const QByteArray head = in.read(kHeaderSize);
    if (head.isEmpty())
        throw SealError(SealError::Kind::NotSealed, name + QStringLiteral(" is empty: it is not a certified data file."));
    if (head.size() < static_cast<qsizetype>(kMagic.size()) ||
        std::memcmp(head.constData(), kMagic.data(), kMagic.size()) != 0)
        throw SealError(SealError::Kind::NotSealed, name + QStringLiteral(" is not a certified data file."));
    if (head.size() < kHeaderSize)
        throw SealError(SealError::Kind::Truncated, name + QStringLiteral(" is incomplete (the file was cut short)."));
    const auto* header = reinterpret_cast<const unsigned char*>(head.constData());
    const Limits limits{getU64(header + 16), getU64(header + 24)};
    // Refused before any work: the limits are the file's to name, not to raise.
    if (getU32(header + 8) != kVersion || getU32(header + 12) != crypto_pwhash_ALG_ARGON2ID13 || !limits.readable())
        throw SealError(SealError::Kind::NotSealed,
                        name + QStringLiteral(" is a certified data file of a format this program does not read."));

    Key key;
    deriveKey(key, password, header + 32, limits.opsLimit, limits.memLimit);
    unsigned char check[32];
    keyCheck(check, header, key);
    // Checked before any content, so a wrong password is reported apart from damaged content.
    if (sodium_memcmp(check, header + kKeyCheckOffset, 32) != 0)
        throw SealError(SealError::Kind::WrongPassword,
                        QStringLiteral("The certified data file password does not open ") + name + QStringLiteral("."));
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, header + kStreamHeaderOffset, key.bytes.data()) != 0)
        throw SealError(SealError::Kind::Damaged, name + QStringLiteral(" is damaged."));

    std::vector<unsigned char> plain(kChunk);
    // Does not return, and the code after each call relies on that. Errors above this point are
    // thrown directly, since write has received nothing yet that onFailure would have to undo.
    auto fail = [&](SealError::Kind kind, const QString& message) {
        sodium_memzero(plain.data(), plain.size());
        sodium_memzero(&state, sizeof state);
        onFailure();
        throw SealError(kind, message);
    };
    const QString damaged = name + QStringLiteral(" is damaged: its content fails the check.");
    const QString truncated = name + QStringLiteral(" is incomplete (the file was cut short).");

    bool final = false;
    while (!final) {
        const QByteArray len = in.read(4);
        if (len.size() < 4) fail(SealError::Kind::Truncated, truncated);
        const std::uint32_t n = getU32(reinterpret_cast<const unsigned char*>(len.constData()));
        // Bounds the length before it is used to read: at least the 17 added bytes, at most a full
        // message, so the decrypted part fits in plain.
        if (n < crypto_secretstream_xchacha20poly1305_ABYTES || n > kMaxMessage) fail(SealError::Kind::Damaged, damaged);
        const QByteArray message = in.read(n);
        if (message.size() < static_cast<qsizetype>(n)) fail(SealError::Kind::Truncated, truncated);
        unsigned long long plainLen = 0;
        unsigned char tag = 0;
        // Verifies the message and its place in the stream; a changed, swapped or dropped message
        // fails here, before its content reaches write.
        if (crypto_secretstream_xchacha20poly1305_pull(&state, plain.data(), &plainLen, &tag,
                                                       reinterpret_cast<const unsigned char*>(message.constData()), n,
                                                       header, kHeaderSize) != 0)
            fail(SealError::Kind::Damaged, damaged);
        if (const QString why = write(plain.data(), static_cast<std::uint64_t>(plainLen)); !why.isEmpty())
            fail(SealError::Kind::Io, why);
        // Only the final tag ends the loop. A file cut exactly between two messages lacks it, so
        // the next length read comes up short and reports truncation.
        final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
    }
    // Bytes after the final message were not written by sealStream, so they count as damage even
    // though every part has been decrypted.
    if (!in.atEnd()) fail(SealError::Kind::Damaged, damaged);
    sodium_memzero(plain.data(), plain.size());
    sodium_memzero(&state, sizeof state);
}

void openSealed(QFile& in, const QString& sealedPath) {
    ensureSodium();
    if (!in.open(QIODevice::ReadOnly))
        throw SealError(SealError::Kind::Io, fileName(sealedPath) + QStringLiteral(" could not be read: ") + in.errorString());
}

}  // namespace

void unsealFile(const QString& sealedPath, const QString& plainPath, const QString& password) {
    QFile in(sealedPath);
    openSealed(in, sealedPath);
    // Whatever fails, no earlier content is left under the name either.
    QFile::remove(plainPath);
    // unsealInto takes only a message from the callback. The original exception is kept here so
    // its disk-full flag can still reach the caller.
    std::optional<files::FileWriteError> writeFailure;
    try {
        files::CheckedFile out(plainPath, {.access = files::WriteOptions::Access::OwnerOnly});
        unsealInto(
            sealedPath, password, in,
            [&](const unsigned char* bytes, std::uint64_t n) {
                try {
                    out.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(n));
                } catch (const files::FileWriteError& e) {
                    writeFailure = e;
                    return e.message();
                }
                return QString();
            },
            [&] { out.discard(); });
        // Reached only after the final tag and the end of the file have been checked.
        out.commit();
    } catch (const files::FileWriteError& e) {
        throw SealError(e);
    } catch (const SealError&) {
        // Replaces the plain Io error raised by unsealInto with one built from the stored write
        // failure.
        if (writeFailure) throw SealError(*writeFailure);
        throw;
    }
}

PlainImage unsealToMemory(const QString& sealedPath, const QString& password) {
    QFile in(sealedPath);
    openSealed(in, sealedPath);
    // The content is never larger than the file that holds it.
    PlainImage image = PlainImage::withCapacity(static_cast<std::uint64_t>(std::max<qint64>(in.size() - kHeaderSize, 1)));
    unsealInto(
        sealedPath, password, in,
        [&](const unsigned char* bytes, std::uint64_t n) {
            // The room is the file size less the 104-byte header. Ten bytes of content make a file
            // of 104 + 4 + 27 = 135 bytes and room for 31, so append refuses only if the file grew
            // after its size was taken.
            return image.append(bytes, n) ? QString() : fileName(sealedPath) + QStringLiteral(" is damaged.");
        },
        [&] { image = PlainImage(); });
    return image;
}

// ---- PlainImage ----------------------------------------------------------------

PlainImage::~PlainImage() { reset(); }

PlainImage::PlainImage(PlainImage&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

PlainImage& PlainImage::operator=(PlainImage&& other) noexcept {
    // Without this test, moving an image onto itself would free the buffer it is about to take
    // over.
    if (this != &other) {
        reset();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void PlainImage::reset() {
    if (m_data) {
        // Wipes the whole capacity, not just the used size, and must come before the memory is
        // freed.
        sodium_memzero(m_data, static_cast<size_t>(m_capacity));
        sqlite3_free(m_data);
    }
    m_data = nullptr;
    m_size = m_capacity = 0;
}

PlainImage PlainImage::withCapacity(std::uint64_t capacity) {
    PlainImage image;
    // Comes from SQLite's allocator, so it must be freed with sqlite3_free, also by whoever takes
    // it through release. At least one byte is asked for because a request for zero returns null,
    // which would look like a lack of memory.
    image.m_data = static_cast<unsigned char*>(sqlite3_malloc64(std::max<std::uint64_t>(capacity, 1)));
    if (!image.m_data)
        throw SealError(SealError::Kind::Io, QStringLiteral("There is not enough memory to open the file."));
    image.m_capacity = std::max<std::uint64_t>(capacity, 1);
    return image;
}

PlainImage PlainImage::ofFile(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw SealError(SealError::Kind::Io, fileName(path) + QStringLiteral(" could not be read: ") + in.errorString());
    // The room is fixed at the size seen now. A file that grows meanwhile makes append refuse and
    // raises; one that shrinks gives a shorter image.
    PlainImage image = withCapacity(static_cast<std::uint64_t>(in.size()));
    std::vector<char> part(kChunk);
    for (;;) {
        const qint64 n = in.read(part.data(), static_cast<qint64>(part.size()));
        if (n < 0)
            throw SealError(SealError::Kind::Io, fileName(path) + QStringLiteral(" could not be read: ") + in.errorString());
        if (n == 0) break;
        if (!image.append(reinterpret_cast<const unsigned char*>(part.data()), static_cast<std::uint64_t>(n)))
            throw SealError(SealError::Kind::Io, fileName(path) + QStringLiteral(" changed while it was read."));
    }
    return image;
}

bool PlainImage::append(const unsigned char* bytes, std::uint64_t n) {
    // Compares with the room left instead of adding, which could overflow. m_size never exceeds
    // m_capacity, so the subtraction cannot wrap: with 20 of 31 bytes used, 12 more are refused.
    if (n > m_capacity - m_size) return false;
    std::memcpy(m_data + m_size, bytes, static_cast<size_t>(n));
    m_size += n;
    return true;
}

// Hands the buffer over without wiping it; clearing and freeing become the caller's task. The size
// is reset too, so it has to be read before this call.
unsigned char* PlainImage::release() {
    m_size = m_capacity = 0;
    return std::exchange(m_data, nullptr);
}

}  // namespace pd::db::sealed
