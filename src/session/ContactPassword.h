#pragma once
// Optional logon passwords of contacts. A contact with a password is asked for
// it at logon; one without logs on by choosing its name. Only a salted Argon2id
// hash is stored (CONTACTS.PASSWORD_HASH, libsodium's crypto_pwhash_str with the
// interactive limits); the password itself is never stored, logged or shown.

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pd::db {
class Connection;
}

namespace pd {

// The column that holds the hash.
inline const QString kPasswordColumn = QStringLiteral("PASSWORD_HASH");

// The longest password a contact may have, in characters. The user window and
// the logon both hold to it and say so when it is exceeded; neither cuts a
// longer password short.
constexpr int kMaxPasswordLength = 128;
// "A password may be at most 128 characters long."
QString passwordTooLongText();

// Initialises libsodium once for the process. Raises VbError when it cannot.
void initSodium();

// A new salted hash of the password (the modular crypt text). Raises VbError
// when hashing fails (out of memory).
QString hashContactPassword(const QString& password);
// True when the password matches the stored hash; false for an empty or
// malformed hash.
bool verifyContactPassword(const QString& storedHash, const QString& password);

// True when CONTACTS has the hash column (a database made before it may not).
bool contactsHavePasswordColumn(db::Connection& conn);
// Adds the hash column to CONTACTS when it is missing.
void ensurePasswordColumn(db::Connection& conn);
// The stored hash of the contact, or "" when it has none (or the table has no
// hash column).
QString contactPasswordHash(db::Connection& conn, int contactId);

// Asks for the password of a contact. Returns false when the user cancelled;
// otherwise the typed text is in password.
using PasswordPrompt = std::function<bool(const QString& contactName, QString& password)>;
// Replaces the prompt (tests answer it); an empty function restores the dialog.
void setPasswordPrompt(PasswordPrompt prompt);
bool askContactPassword(const QString& contactName, QString& password, QWidget* parent = nullptr);

// The small password dialog of the logon.
class frmPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmPassword(const QString& contactName, QWidget* parent = nullptr);
    QString password() const;

    QLabel* lblPrompt = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace pd
