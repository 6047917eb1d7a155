#pragma once
// Secrets kept in the per-user settings store in protected form: sealed with
// crypto_secretbox under a key held in a key file beside the store, readable
// and writable by its owner only. A stored value reads as:
//
//   "sb1:" + base64(24-byte nonce || ciphertext with its 16-byte tag)
//
// Any other stored text is a plain value written by an earlier installation;
// it is read unchanged, and the caller stores it protected from then on.

#include <QString>
#include <optional>
#include <stdexcept>

namespace pd::sys {

class ProtectedSettingError : public std::runtime_error {
public:
    explicit ProtectedSettingError(const QString& message);
    QString message() const { return m_message; }
private:
    QString m_message;
};

// The key file: "QTV-OVM.key" in the folder of the settings store.
QString protectedKeyFilePath();

// Seals a text under the per-user key (made on first use, mode 0600).
// Raises ProtectedSettingError when the key file cannot be made or read, or
// belongs to another user.
QString protectText(const QString& plain);

// The plain text of a stored value: a sealed value is opened, a plain one comes
// back unchanged (wasPlain set). An empty optional for a sealed value that does
// not open under this key (a key file made anew, a changed value).
std::optional<QString> unprotectText(const QString& stored, bool* wasPlain = nullptr);

// True when the stored text has the sealed form.
bool isProtectedText(const QString& stored);

// Reads a protected setting: missing, empty or unreadable gives the empty text.
QString readProtectedSetting(const QString& key, bool* wasPlain = nullptr);
// Stores a setting in protected form.
void writeProtectedSetting(const QString& key, const QString& plain);

}  // namespace pd::sys
