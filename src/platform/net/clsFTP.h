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
// part of a failed upload bears the file's name; the part is removed, on a
// connection of its own (a connection the transfer library failed on is
// never used again). An upload counts as done only when every byte of the
// file went out, the server's final reply to the transfer is positive, the
// size the server says it stored (SIZE) is the file's, and the server
// answered the rename with its success (250). A failed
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
// more is sent, and LastError names what the client was waiting for and for
// how long no reply had come. Only the transfer library's own time limits
// say that the server stopped answering: a server that takes its time is
// not one that stopped. A stopped upload leaves its temporary on the server
// (a server that stopped answering cannot be asked to remove it); the file
// never takes its name, unless the stop (or one of the transfer library's
// time limits) came while the server carried out the rename, which LastError
// then says. The parts this client may have left
// in a directory are told to PartsChanged before each goes out, and removed
// before the next upload to that directory (EarlierParts).
//
// The client reads the conversation on the control connection itself: a
// command's reply is the one that came after it (a preliminary reply and its
// final one). A reply no command asked for, a line that is no reply, or one
// the transfer library cannot have read whole ends the request there, and
// the connection is never used again. Nothing that request read counts
// (the SIZE, the rename's 250 or its refusal, DELE's 250): a line more of the
// server's is read as the next command's reply, in step as far as the client
// can tell until a later reply shows it. Only the transfer's confirmation
// does, which the size the server then says it stored checks. A refused
// rename is followed by the request's closing NOOP all the same, whose reply
// in step shows the refusal was the rename's own. A part is forgotten on
// DELE's 250, or where the server says it has no such file.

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
    // while the client itself waits for the server, about once a second
    // while the transfer library waits in a step of its own (for the
    // transfer's confirmation, and for the replies to the commands sent
    // after it). Runs the caller's events; false stops the request (and stays
    // no until the request has ended). Unset: the request goes on to its end
    // or its time limit.
    std::function<bool()> KeepGoing;

    // True when the last request ended because KeepGoing said no.
    bool stopped() const { return m_stopped; }

    // What the request under way waits for or does ("waiting for the reply to
    // PWD", "sending the data (2000 of 5000 bytes handed to the
    // connection)"); empty when none runs. Bytes handed to the connection are
    // not bytes the server has taken: they may still be on their way.
    QString activity() const;
    // Bytes of the file handed to the connection in the upload under way or
    // the last one.
    qint64 sentBytes() const;
    // Whole seconds the request under way has waited: since the server's
    // last reply, the last command, or the last bytes the connection took; 0
    // when none runs.
    int silentSeconds() const;
    // "No reply for N seconds while <activity>." ("No data taken for N
    // seconds while sending the data ...") once the request under way has
    // waited kQuietSeconds; empty before, and when no request runs. A
    // request stopped by KeepGoing fails with "Cancelled while <activity>",
    // the wait in brackets once it lasted that long.
    QString waitText() const;

    static constexpr int kTurnMs = 50;
    static constexpr int kQuietSeconds = 2;

    // Progress texts ("Connected to ...", "Current Directory: ...",
    // "Bytes Transferred: ...", "Transfer Complete: ... Bytes Total").
    std::function<void(const QString&)> Status;

    // Block size of the transfer and of its progress texts.
    static constexpr int kBlockSize = 1000;

    // The transfer library's time limits in seconds: making the connection,
    // waiting for a reply, and a transfer that moves nothing for this long.
    // A request that reaches one fails with "The server stopped answering
    // (nothing for N seconds) while <activity>.".
    struct TimeLimits {
        long connect = 30;
        long response = 60;
        long transfer = 60;
    };
    TimeLimits Limits;

    // The parts of this installation's earlier uploads that may still be in
    // the current directory, to be removed before the next upload there
    // (names partName gives; any other is left alone and said). SendFile
    // keeps it: a part gone (removed, or no longer there) leaves it, the
    // upload's own part is in it from before it goes out until it is gone.
    QStringList EarlierParts;
    // Called with EarlierParts each time it changes, the new part before it
    // goes out: the caller keeps them for the next upload to the directory.
    // It raises nothing: where the caller cannot keep them, the upload goes
    // on all the same.
    std::function<void(const QStringList&)> PartsChanged;
    // What the last SendFile could not remove of EarlierParts ("An earlier
    // upload's part .pdup-....part could not be removed from the server: 550
    // ..."), one line each; empty when nothing was left.
    QString partsLeftText() const { return m_partsLeft; }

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
    // Whether the name is one partName gives.
    static bool isPartName(const QString& name);

private:
    // One request: the URL's directory is changed to, the file is uploaded
    // (upload), the listing of one name of it is read into the session
    // (listed: "NLST <name>") or nothing is transferred, and the commands
    // after are sent once that succeeded.
    struct Request {
        bool upload = false;
        QStringList after{};
        QString listed{};
    };
    bool perform(const QString& url, const Request& request, int* code = nullptr);
    bool perform(const QString& url);
    // Removes a part of an upload left on the server: Removed on DELE's 250,
    // Absent where the server says it has no such file, else Kept.
    enum class Removal { Removed, Absent, Kept };
    Removal removePart(const QString& part);
    // Removes EarlierParts from the current directory before an upload;
    // false when the caller stopped it.
    bool removeEarlierParts();
    void setParts(const QStringList& parts);
    // Whether the file is in the current directory: the server says its
    // size, or in its reply that it has no such file, or lists that one
    // name (with it, or without it in a listing that shows the names
    // beginning with a dot); Unknown when it says none of these (a refusal
    // that gives another reason says nothing of the file, nor does a listing
    // that may leave dot names out).
    enum class Presence { Present, Absent, Unknown };
    Presence onServer(const QString& name);
    QString urlFor(const QString& remotePath) const;
    QString quiet() const;   // "no reply for N seconds"; empty before kQuietSeconds
    void fail(int code, const QString& detail);
    void status(const QString& text) const;

    std::unique_ptr<Session> m_session;
    QString m_directory;
    QString m_lastError;
    QString m_security;
    QString m_partsLeft;
    bool m_connected = false;
    bool m_declined = false;
    bool m_stopped = false;
    bool m_plainAllowed = false;   // this connection goes on without TLS
};

}  // namespace pd::net
