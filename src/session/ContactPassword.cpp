/*
 * Hashes and checks contact passwords with libsodium, keeps the hash in the CONTACTS table and
 * asks the user for a password. Hashing and verifying both start the library first and hold the
 * password's bytes in a holder that wipes them. The stored hash is read as an empty text when
 * there is no column or no value, so callers can treat both as no password. The question goes to a
 * replaceable prompt if one is set, otherwise to the modal dialog at the end.
 */
#include "session/ContactPassword.h"

#include "platform/db/Connection.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <sodium.h>

namespace pd {

namespace {

// Built on first use, so a prompt may be set from a static initializer of another file without
// depending on initialization order.
PasswordPrompt& promptSlot() {
    static PasswordPrompt prompt;
    return prompt;
}

// The password as UTF-8 bytes, wiped when the holder goes.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() {
        // sodium_memzero is not optimised away, as a plain memset before destruction could be.
        // Since the holder cannot be copied, m_bytes shares its buffer with no other QByteArray,
        // and data() gives that buffer itself, not a detached copy.
        if (!m_bytes.isEmpty()) sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size()));
    }
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
private:
    QByteArray m_bytes;
};

}  // namespace

void initSodium() {
    // The static runs sodium_init once, even with several threads. It returns 1 when the library
    // was already started, so only a negative result is a failure; that result is kept, and later
    // calls raise the error again.
    static const int rc = sodium_init();
    if (rc < 0) throw VbError(err::InvalidProcedureCall, QStringLiteral("The password library could not be started."));
}

QString hashContactPassword(const QString& password) {
    initSodium();
    char out[crypto_pwhash_STRBYTES];
    SecretBytes secret(password);
    if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw VbError(7, QStringLiteral("Out of memory while protecting the password."));
    // The text is zero-terminated ASCII and carries its own salt and limits, so verifying needs
    // nothing else stored. The salt is random: hashing the same password twice gives two different
    // texts.
    return QString::fromLatin1(out);
}

bool verifyContactPassword(const QString& storedHash, const QString& password) {
    initSodium();
    const QByteArray hash = storedHash.trimmed().toLatin1();
    // The size must stay below the buffer's, so that at least one zero remains behind the copied
    // text; libsodium expects a terminated string.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    char buf[crypto_pwhash_STRBYTES] = {};
    std::copy(hash.begin(), hash.end(), buf);
    SecretBytes secret(password);
    return crypto_pwhash_str_verify(buf, secret.data(), secret.size()) == 0;
}

bool contactsHavePasswordColumn(db::Connection& conn) {
    const Variant n = conn.scalar(
        QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('CONTACTS') WHERE name = ? COLLATE NOCASE"),
        {Variant(kPasswordColumn)});
    return !n.isEmpty() && !n.isNull() && n.toLong() > 0;
}

void ensurePasswordColumn(db::Connection& conn) {
    // SQLite has no "add column if missing", and adding an existing one fails, hence the test.
    // Rows already present get Null, which reads as no password.
    if (contactsHavePasswordColumn(conn)) return;
    conn.execute(QStringLiteral("ALTER TABLE CONTACTS ADD COLUMN PASSWORD_HASH TEXT(255)"));
}

QString contactPasswordHash(db::Connection& conn, int contactId) {
    // A SELECT that names an absent column fails in SQLite, so the column is tested first.
    if (!contactsHavePasswordColumn(conn)) return QString();
    const Variant v = conn.scalar(QStringLiteral("SELECT PASSWORD_HASH FROM CONTACTS WHERE id = ?"),
                                  {Variant(contactId)});
    if (v.isEmpty() || v.isNull()) return QString();
    return vb::strOrEmpty(v).trimmed();
}

void setPasswordPrompt(PasswordPrompt prompt) {
    promptSlot() = std::move(prompt);
}

QString passwordTooLongText() {
    return QStringLiteral("A password may be at most %1 characters long.").arg(kMaxPasswordLength);
}

bool askContactPassword(const QString& contactName, QString& password, QWidget* parent) {
    password.clear();
    // The replaced prompt comes before the headless test, so it can answer even where no dialog
    // may be shown.
    if (promptSlot()) return promptSlot()(contactName, password);
    // Without a person to answer, the question is cancelled.
    if (ui::MsgBoxScript::headless()) return false;
    frmPassword dlg(contactName, parent);
    if (ui::execWaiting(dlg) != QDialog::Accepted) return false;
    // OK with nothing typed still returns true with an empty password; only the return value tells
    // a cancel from an empty answer.
    password = dlg.password();
    dlg.txtPassword->clear();
    return true;
}

frmPassword::frmPassword(const QString& contactName, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(true);

    lblPrompt = new QLabel(QStringLiteral("Enter the password of %1:").arg(contactName), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMinimumWidth(260);
    lblPrompt->setBuddy(txtPassword);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(txtPassword);
    layout->addWidget(buttons);
    // Comes last because the size hint is computed from the widgets already in the layout.
    setFixedSize(sizeHint());
}

QString frmPassword::password() const {
    return txtPassword->text();
}

}  // namespace pd
