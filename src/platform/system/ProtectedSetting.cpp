/*
 * Seals texts with libsodium under a key kept in a file beside the settings store, and opens them
 * when a setting is read. Writing goes from the plain text through the key loader and the sealing
 * step into the store; reading runs the other way, and a stored text without the prefix passes
 * through untouched. The key is loaded anew for a call that needs it. Trouble with the key file
 * raises an error, while a sealed value that does not open yields no value.
 */
#include "platform/system/ProtectedSetting.h"

#include "platform/files/CheckedFile.h"
#include "platform/system/Settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pd::sys {

namespace {

const QString kPrefix = QStringLiteral("sb1:");

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

void ensureSodium() {
    if (sodium_init() < 0) throw ProtectedSettingError(QStringLiteral("The cryptographic library did not start."));
}

// What the user is told of a key file that does not hold a key.
QString damagedKeyFileText(const QString& path) {
    return QStringLiteral(
               "The key file %1 is damaged. It holds the key of this user's sealed settings, the certified data "
               "file password and the FTP password, which cannot be read without it.\r\n\r\n"
               "Remove the key file: the program then makes a new one. Then set the sealed settings again: the "
               "certified data file password comes again from the program folder's Data/Installation.ini "
               "([Setting] ExportDatabasePassword; ask your system administrator when it is not there), and the "
               "FTP password is typed again in the Submit Datafile window.")
        .arg(QDir::toNativeSeparators(path));
}

// Reads exactly the key from an open descriptor.
bool readKey(int fd, unsigned char* key) {
    // A read may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
    // gathers until all 32 are there.
    std::size_t got = 0;
    while (got < crypto_secretbox_KEYBYTES) {
        const ssize_t n = ::read(fd, key + got, crypto_secretbox_KEYBYTES - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    // One more read has to meet the end of the file: 33 bytes are refused just as 31 are.
    char extra;
    return ::read(fd, &extra, 1) == 0;
}

// The per-user key: read from the key file, or made and written there when the
// file does not exist yet. The file must belong to this user; group and other
// permission bits are taken away.
void loadKey(unsigned char* key) {
    ensureSodium();
    const QString path = protectedKeyFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);

    // O_NOFOLLOW refuses a symbolic link with ELOOP, not ENOENT, so a link in the key's place ends
    // in the error below and no key is made.
    int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // A new key appears whole under the name or not at all; a key file
        // another copy of the program made meanwhile is kept and read.
        crypto_secretbox_keygen(key);
        try {
            files::writeFile(path,
                             QByteArray::fromRawData(reinterpret_cast<const char*>(key), crypto_secretbox_KEYBYTES),
                             {.access = files::WriteOptions::Access::OwnerOnly,
                              .existing = files::WriteOptions::Existing::Keep});
            return;
        } catch (const files::FileWriteError& e) {
            // This key was never stored, so nothing may be sealed under it. On EEXIST the other
            // copy's file is opened below and its key is read instead.
            sodium_memzero(key, crypto_secretbox_KEYBYTES);
            if (e.systemError() != EEXIST)
                throw ProtectedSettingError(QStringLiteral("The key file %1 could not be made: %2").arg(path, e.message()));
        }
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        throw ProtectedSettingError(QStringLiteral("The key file %1 could not be opened: %2").arg(path, errnoText()));

    // fstat asks about the open descriptor, so the file checked is the one read, even if the name
    // is given to another file meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        throw ProtectedSettingError(QStringLiteral("The key file %1 does not belong to this user.").arg(path));
    }
    if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    const bool ok = readKey(fd, key);
    ::close(fd);
    if (!ok) throw ProtectedSettingError(damagedKeyFileText(path));
}

// Wipes the key when it goes out of scope.
struct Key {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    Key() { loadKey(bytes); }
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

}  // namespace

ProtectedSettingError::ProtectedSettingError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

QString protectedKeyFilePath() {
    // The key follows the store: a store path in another folder brings another key file, and
    // values sealed under the former key do not open with it.
    return QFileInfo(Settings::storeFile()).absoluteDir().filePath(QStringLiteral("QTV-OVM.key"));
}

bool isProtectedText(const QString& stored) { return stored.startsWith(kPrefix); }

QString protectText(const QString& plain) {
    Key key;
    QByteArray message = plain.toUtf8();
    // The 5 bytes of "hello" make a box of 24 + 16 + 5 = 45 bytes: 60 Base64 characters, 64 with
    // the prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not repeat under one key, so each call draws a new one; the same text sealed
    // twice gives two different stored values.
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), out, key.bytes);
    // The plain bytes go as soon as they are sealed.
    sodium_memzero(message.data(), static_cast<std::size_t>(message.size()));
    return kPrefix + QString::fromLatin1(box.toBase64());
}

std::optional<QString> unprotectText(const QString& stored, bool* wasPlain) {
    if (wasPlain) *wasPlain = false;
    if (!isProtectedText(stored)) {
        // An empty text has nothing to protect, so it is not reported as plain.
        if (wasPlain) *wasPlain = !stored.isEmpty();
        return stored;
    }
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray& box = *decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly 40 bytes is allowed: that is the sealed form of an empty text.
    if (box.size() < overhead) return std::nullopt;
    // Loaded only once the form has been checked, so a malformed value neither reads nor creates
    // the key file.
    Key key;
    QByteArray message(box.size() - overhead, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(box.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   in + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES),
                                   in, key.bytes) != 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(message);
    sodium_memzero(message.data(), static_cast<std::size_t>(message.size()));
    return text;
}

// Key file errors still reach the caller as ProtectedSettingError; a value that merely does not
// open becomes the empty text.
QString readProtectedSetting(const QString& key, bool* wasPlain) {
    if (wasPlain) *wasPlain = false;
    const QString stored = Settings::get(key);
    if (stored.isEmpty()) return QString();
    return unprotectText(stored, wasPlain).value_or(QString());
}

void writeProtectedSetting(const QString& key, const QString& plain) {
    Settings::set(key, protectText(plain));
}

}  // namespace pd::sys
