#pragma once
// The sealed container of the certified data file: an SQLite database file
// encrypted and authenticated under a key derived from a shared password.
//
// File layout (all integers little-endian):
//
//   offset  size  content
//   0       8     magic "PDSEAL\x00\x01"
//   8       4     format version, 1
//   12      4     key derivation algorithm (crypto_pwhash_ALG_ARGON2ID13)
//   16      8     key derivation operations limit
//   24      8     key derivation memory limit, in bytes
//   32      16    key derivation salt (crypto_pwhash_SALTBYTES), random per file
//   48      32    key check: BLAKE2b-256 of bytes 0..47, keyed with the derived key
//   80      24    crypto_secretstream_xchacha20poly1305 header
//   104     ...   chunks: a 4-byte length n, then n bytes of one secretstream
//                 message (at most 1 MiB of content plus the 17-byte tag); every
//                 message carries bytes 0..103 as additional data; the last
//                 one, and only it, has the FINAL tag
//
// The key check tells a wrong password (or a changed header) apart from damaged
// content. A file that ends before a FINAL message, or that has bytes after it,
// is refused as truncated or damaged. The key is 32 bytes from crypto_pwhash
// (Argon2id) over the password and the salt with the limits of the header.
//
// Writing goes to a temporary file beside the target, renamed over it only
// when complete. Reading decrypts either into memory, for SQLite to open as an
// in-memory database (nothing of the content ever reaches a disk), or into a
// private file (owner read/write only), removed again when the content fails
// to check; nothing half-read is left.
//
// A reader takes only headers whose limits are within those the writer uses:
// the header is outside input, and its limits decide how much time and memory
// the key derivation costs before the password can be told wrong.

#include "platform/files/CheckedFile.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace pd::db::sealed {

struct Limits {
    std::uint64_t opsLimit;
    std::uint64_t memLimit;
    // The limits certified files are written with (libsodium's interactive
    // grade: 2 passes over 64 MiB), and the most a reader accepts.
    static Limits standard();
    // The smallest the library allows (tests, benchmarks of the rest).
    static Limits minimal();
    // Whether a header asking for these limits is read: each between the
    // minimal and the standard value.
    bool readable() const;
};

class SealError : public std::runtime_error {
public:
    enum class Kind {
        Io,             // the file could not be read or written
        NotSealed,      // empty, or not a file of this format or version
        WrongPassword,  // the password does not open the file (or its header was changed)
        Damaged,        // the content fails its check (a changed byte)
        Truncated,      // the file ends before its last part
    };
    SealError(Kind kind, const QString& message);
    // A file that could not be written (Io), with the writer's reason.
    explicit SealError(const files::FileWriteError& cause);
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // The disk refused the write for want of room.
    bool diskFull() const { return m_diskFull; }
private:
    Kind m_kind;
    QString m_message;
    bool m_diskFull = false;
};

// What sealParts reads the content with.
using ReadPart = std::function<void(std::size_t at, unsigned char* into, std::size_t n)>;

// The header and key of one file to be sealed, derived from the password
// with a fresh salt. The derivation is the costly part of sealing (by design):
// a writer may derive the key while it still prepares the file's content. A
// key seals one file; an empty password is refused. Raises SealError.
class SealingKey {
public:
    SealingKey(const QString& password, const Limits& limits = Limits::standard());
    ~SealingKey();
    SealingKey(SealingKey&& other) noexcept;
    SealingKey& operator=(SealingKey&& other) noexcept;
    SealingKey(const SealingKey&) = delete;
    SealingKey& operator=(const SealingKey&) = delete;

private:
    friend void sealFile(const QString& plainPath, const QString& sealedPath, const SealingKey& key);
    friend void sealParts(std::size_t size, const ReadPart& read, const QString& sealedPath, const SealingKey& key);
    struct State;
    std::unique_ptr<State> m;
};

// Seals plainPath into sealedPath (replaced atomically when it exists). An
// empty password is refused. Raises SealError.
void sealFile(const QString& plainPath, const QString& sealedPath, const QString& password,
              const Limits& limits = Limits::standard());
// The same with a key derived beforehand.
void sealFile(const QString& plainPath, const QString& sealedPath, const SealingKey& key);
// Seals size bytes that read hands out part by part (a database held in
// memory) into sealedPath, as sealFile seals a file of those bytes:
// read(at, into, n) puts the n bytes from offset at into into, or raises.
void sealParts(std::size_t size, const ReadPart& read, const QString& sealedPath, const SealingKey& key);

// Checks and decrypts sealedPath into plainPath (created with owner-only
// permissions; replaced when it exists). On any failure plainPath does not
// exist afterwards. Raises SealError.
void unsealFile(const QString& sealedPath, const QString& plainPath, const QString& password);

// The decrypted content of a sealed file, held in memory that SQLite
// allocated, so that a connection can take it over as an in-memory database
// (Connection::openImage). Wiped and freed with the object unless released.
class PlainImage {
public:
    PlainImage() = default;
    ~PlainImage();
    PlainImage(PlainImage&& other) noexcept;
    PlainImage& operator=(PlainImage&& other) noexcept;
    PlainImage(const PlainImage&) = delete;
    PlainImage& operator=(const PlainImage&) = delete;

    // Room for at most capacity bytes; raises SealError when there is no memory.
    static PlainImage withCapacity(std::uint64_t capacity);
    // A whole file's bytes (an unsealed database); raises SealError.
    static PlainImage ofFile(const QString& path);

    unsigned char* data() const { return m_data; }
    std::uint64_t size() const { return m_size; }
    std::uint64_t capacity() const { return m_capacity; }
    bool append(const unsigned char* bytes, std::uint64_t n);
    // Hands the memory over (it came from sqlite3_malloc64); the object is empty after.
    unsigned char* release();

private:
    void reset();
    unsigned char* m_data = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_capacity = 0;
};

// Checks and decrypts sealedPath into memory. Raises SealError.
PlainImage unsealToMemory(const QString& sealedPath, const QString& password);

// True when the file starts with the container's magic.
bool looksSealed(const QString& path);

}  // namespace pd::db::sealed
