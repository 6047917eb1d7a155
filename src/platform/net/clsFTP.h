#pragma once
// Sends one local file to a directory of an FTP server. Each operation returns
// true or false and keeps the text of its last failure in LastError(); nothing
// is raised to the caller. Progress goes to the Status callback.
//
// The connection requires TLS on the control and data channels (explicit
// FTPS). When the server refuses TLS, nothing more is sent until
// AllowUnencrypted answers: only a yes lets the user name and password go out
// on a new, plain connection; securityUsed() says which was used. Data goes
// in passive mode over TLS, in active mode (the server connecting back) over
// a plain connection. A file is sent under a temporary name (partName) and
// renamed to its own name once the server confirmed the whole of it, so no
// part of a failed upload bears the file's name; the part is removed. An upload
// counts as done only when every byte of the file went out, the server's
// final reply to the transfer is positive, the size the server says it stored
// (SIZE) is the file's, and the rename succeeded. A failed
// upload says what failed, with the server's reply where it gave one. The password never appears in
// LastError(), the status texts or the log: the server's replies are scrubbed
// of it. Every byte copy of it the client or the transfer library makes is
// wiped when it is let go, and Password itself when the client goes.
//
// A request never holds its caller's thread for long: the client drives the
// transfer library step by step and calls KeepGoing between the steps, which
// runs the caller's events (its window paints, its Cancel is clicked, an
// ending is noticed) and says whether to go on. A no stops the request at
// once: the connection is dropped without waiting for the server, nothing
// more is sent, and LastError names what the client was waiting for and,
// when the server had gone silent, that it stopped answering. A stopped
// upload leaves its temporary on the server (a server that stopped
// answering cannot be asked to remove it); the file never takes its name.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace pd::net {

class clsFTP {
public:
    clsFTP();
    ~clsFTP();
    clsFTP(const clsFTP&) = delete;
    clsFTP& operator=(const clsFTP&) = delete;

    QString Username;
    QString Password;
    QString Server;
    std::int32_t Port = 0;   // 0: the FTP service's default port, 21

    // Asked once per connection, before a user name or password would go out
    // unencrypted because the server refused TLS. Unset, or false: the
    // connection ends with nothing sent, and declinedUnencrypted() is true.
    std::function<bool()> AllowUnencrypted;

    // Logs on. True when the server accepted the user.
    bool Connect();
    // Ends the session with the server; safe to call at any time.
    void Disconnect();
    // Makes directory the current remote directory for SendFile. True when the
    // server changed to it.
    bool SetDirectory(const QString& directory);
    // Uploads source under destination in the current remote directory; an
    // empty destination is set to the source's file name.
    bool SendFile(const QString& source, QString& destination);

    QString LastError() const { return m_lastError; }

    // "FTPS" once a connection used TLS, "FTP" once one did not; empty before.
    QString securityUsed() const { return m_security; }

    // True when the last Connect ended because the server offered no TLS and
    // sending the password unencrypted was not allowed.
    bool declinedUnencrypted() const { return m_declined; }

    // Certificates to trust for the server in place of the system's (a PEM
    // file); empty for the system's store.
    QString CaFile;

    // Called again and again while a request runs: at least every kTurnMs
    // while the client waits for the server, about once a second while the
    // transfer library itself waits for a reply (the end of a transfer, the
    // commands sent after it). Runs the caller's events; false stops the
    // request (and stays no until the request has ended). Unset: the request
    // goes on to its end or its time limit.
    std::function<bool()> KeepGoing;

    // True when the last request ended because KeepGoing said no.
    bool stopped() const { return m_stopped; }

    // What the request under way waits for or does ("waiting for the reply to
    // PWD", "sending the data (2000 of 5000 bytes sent)"); empty when none runs.
    QString activity() const;
    // Bytes of the file handed to the connection in the upload under way or
    // the last one.
    qint64 sentBytes() const;
    // Whole seconds since the server or the transfer last moved anything in
    // the request under way; 0 when none runs.
    int silentSeconds() const;
    // "The server stopped answering (nothing for N seconds) while
    // <activity>." once the request under way has heard nothing for
    // kStallSeconds; empty before, and when no request runs. A request
    // stopped then fails with "Cancelled: the server stopped answering ...",
    // one stopped before with "Cancelled while <activity>.".
    QString stallText() const;

    static constexpr int kTurnMs = 50;
    static constexpr int kStallSeconds = 2;

    // Progress texts ("Connected to ...", "Current Directory: ...",
    // "Bytes Transferred: ...", "Transfer Complete: ... Bytes Total").
    std::function<void(const QString&)> Status;

    // Block size of the transfer and of its progress texts.
    static constexpr int kBlockSize = 1000;

    // Time limits in seconds: making the connection, waiting for a reply, and
    // a transfer that moves nothing for this long.
    static constexpr long kConnectTimeout = 30;
    static constexpr long kResponseTimeout = 60;
    static constexpr long kStallTimeout = 60;

    // The text with every occurrence of the password replaced by "****".
    QString scrub(const QString& text) const;

    struct Session;   // the transfer library's handle and what it reported

    // The name a file is sent under until the whole of it has arrived:
    // ".pdup-", a random 64-bit token (in hex) and ".part", a new one for
    // each upload, so that no other upload holds it and no file already
    // there is written over or removed. Its length (27 characters) does not
    // depend on the file's name, so a server takes it wherever it takes the
    // name.
    static QString partName();

private:
    // One request: the URL's directory is changed to, the file is uploaded
    // (upload) or nothing is transferred, and the commands after are sent
    // once that succeeded.
    struct Request {
        bool upload = false;
        QStringList after{};
    };
    bool perform(const QString& url, const Request& request, int* code = nullptr);
    bool perform(const QString& url);
    // Removes a part of an upload left on the server; a failure is not reported.
    void removePart(const QString& part);
    QString urlFor(const QString& remotePath) const;
    QString silence() const;   // stallText's words, uncapitalised; empty before
    void fail(int code, const QString& detail);
    void status(const QString& text) const;

    std::unique_ptr<Session> m_session;
    QString m_directory;
    QString m_lastError;
    QString m_security;
    bool m_connected = false;
    bool m_declined = false;
    bool m_stopped = false;
    bool m_plainAllowed = false;   // this connection goes on without TLS
};

}  // namespace pd::net
