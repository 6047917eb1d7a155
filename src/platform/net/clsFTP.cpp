#include "platform/net/clsFTP.h"
#include "platform/net/TransferLibrary.h"
#include "platform/runtime/AbandonedWork.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <type_traits>

namespace pd::net {

namespace {

// The transfer library copies the password (its options, the connection, the
// PASS command it writes): its memory is wiped whenever it is let go.
void wipingFree(void* p) {
    if (!p) return;
    sodium_memzero(p, malloc_usable_size(p));
    std::free(p);
}
void* wipingMalloc(size_t n) { return std::malloc(n); }
void* wipingCalloc(size_t count, size_t n) { return std::calloc(count, n); }
void* wipingRealloc(void* p, size_t n) {
    if (!p) return std::malloc(n);
    void* moved = std::malloc(n == 0 ? 1 : n);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(malloc_usable_size(p), n));
    wipingFree(p);
    return moved;
}
char* wipingStrdup(const char* text) {
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

TransferLibrary loadTransferLibrary(const QString& name, int majorVersion) {
    TransferLibrary api;
    QLibrary library(name, majorVersion);
    if (!library.load()) {
        api.failure = library.errorString();
        return api;
    }
    // The library stays loaded for the rest of the run (QLibrary lets go of
    // its handle without unloading it).
    bool complete = true;
    const auto take = [&](auto& entry, const char* symbol) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(library.resolve(symbol));
        if (!entry) {
            if (complete) api.failure = QStringLiteral("%1 has no %2").arg(library.fileName(), QLatin1String(symbol));
            complete = false;
        }
    };
    take(api.global_init_mem, "curl_global_init_mem");
    take(api.easy_init, "curl_easy_init");
    take(api.easy_setopt, "curl_easy_setopt");
    take(api.easy_getinfo, "curl_easy_getinfo");
    take(api.easy_strerror, "curl_easy_strerror");
    take(api.easy_cleanup, "curl_easy_cleanup");
    take(api.slist_append, "curl_slist_append");
    take(api.slist_free_all, "curl_slist_free_all");
    take(api.multi_init, "curl_multi_init");
    take(api.multi_add_handle, "curl_multi_add_handle");
    take(api.multi_remove_handle, "curl_multi_remove_handle");
    take(api.multi_perform, "curl_multi_perform");
    take(api.multi_poll, "curl_multi_poll");
    take(api.multi_info_read, "curl_multi_info_read");
    take(api.multi_cleanup, "curl_multi_cleanup");
    if (complete) return api;
    TransferLibrary none;
    none.failure = api.failure;
    return none;
}

namespace {

// The transfer library of the run: loaded, and started with the wiping
// allocators, when the first client is made; the same for every client after.
const TransferLibrary& transferLibrary() {
    static const TransferLibrary api = [] {
        TransferLibrary loaded = loadTransferLibrary(QStringLiteral("curl"), 4);
        if (!loaded.usable()) return loaded;
        const CURLcode rc = loaded.global_init_mem(CURL_GLOBAL_DEFAULT, wipingMalloc, wipingFree, wipingRealloc,
                                                   wipingStrdup, wipingCalloc);
        if (rc != CURLE_OK) {
            TransferLibrary failed;
            failed.failure = QString::fromUtf8(loaded.easy_strerror(rc));
            return failed;
        }
        return loaded;
    }();
    return api;
}

const TransferLibrary& curl() { return transferLibrary(); }

// A byte copy of a secret, wiped when it goes.
struct WipedBytes {
    QByteArray bytes;
    explicit WipedBytes(const QString& text) : bytes(text.toUtf8()) {}
    ~WipedBytes() { sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size())); }
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;
};

}  // namespace

struct clsFTP::Session {
    CURL* handle = nullptr;
    CURLM* multi = nullptr;   // holds the connection from one request to the next
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QString lastReply;       // the server's last reply line
    // A reply the transfer library left unread on a control connection it
    // closed (a server that refused the rest of an upload answers as it
    // drops the data connection, and the library stops at the failed send).
    QString unreadReply;
    curl_socket_t controlSocket = CURL_SOCKET_BAD;
    QString lastCommand;     // the last command sent
    QString sizeReply;       // the reply to this request's SIZE, where it sent one
    bool tlsAccepted = false;

    // The names of the last listing (Request::listed), one a line.
    QByteArray listing;

    // One upload.
    QFile* file = nullptr;
    qint64 length = 0;
    qint64 sent = 0;
    bool readFailed = false;
    const clsFTP* owner = nullptr;

    // The request under way.
    bool running = false;
    bool upload = false;
    bool stopped = false;          // KeepGoing said no
    bool commandPending = false;   // a command went out and no whole reply came yet
    bool heard = false;            // a reply came in this request
    bool said = false;             // a command went out in this request
    bool stepped = false;          // the transfer library took a step of this request
    QElapsedTimer lastTurn;        // the caller's last turn
    QElapsedTimer lastMove;        // the server or the transfer last moved
    QElapsedTimer leaving;         // since the session began to end (Disconnect): nothing more is read

    // Whether the caller's next turn is due (kTurnMs after the last).
    bool turnDue() const { return !lastTurn.isValid() || lastTurn.elapsed() >= clsFTP::kTurnMs; }
    // One turn of the caller's events; false once the caller said stop.
    bool turn() {
        if (stopped) return false;
        lastTurn.start();
        if (owner && owner->KeepGoing && !owner->KeepGoing()) stopped = true;
        return !stopped;
    }

    // Lets go of the transfer library's handles; the connection, kept by the
    // multi handle, goes with them (QUIT where it is still in order). The
    // next request makes new ones.
    void releaseHandles() {
        if (multi) curl().multi_cleanup(multi);
        if (handle) curl().easy_cleanup(handle);
        multi = nullptr;
        handle = nullptr;
    }

    ~Session() { releaseHandles(); }
};

namespace {

// Whether the last line of what the server sent ends a reply, as the transfer
// library reads one (three digits and a space); a line that only begins one
// ("250", "250-Renaming", "2500 ok") leaves the command waiting for it.
bool endsReply(const char* data, size_t size) {
    const std::string_view text(data, size);
    const size_t last = text.find_last_not_of("\r\n");
    if (last == std::string_view::npos) return false;
    const size_t begin = text.rfind('\n', last);
    const std::string_view line = text.substr(begin == std::string_view::npos ? 0 : begin + 1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return line.size() > 3 && digit(line[0]) && digit(line[1]) && digit(line[2]) && line[3] == ' ';
}

// Watches the conversation with the server: the last command and reply, and
// whether the server accepted the request for TLS.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* s = static_cast<clsFTP::Session*>(user);
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    s->lastMove.start();
    if (type == CURLINFO_HEADER_OUT) {
        s->said = true;
        s->commandPending = true;
    } else {
        s->heard = true;
        if (endsReply(data, size)) s->commandPending = false;
    }
    if (type == CURLINFO_HEADER_OUT && size >= 4 && qstrnicmp(data, "PASS", 4) == 0) {
        // The password travels in PASS: no copy of that line is made.
        s->lastCommand = QStringLiteral("PASS");
        return 0;
    }
    const QString text = QString::fromLatin1(data, static_cast<qsizetype>(size)).trimmed();
    if (text.isEmpty()) return 0;
    if (type == CURLINFO_HEADER_OUT) {
        s->lastCommand = text;
        return 0;
    }
    const QStringList lines = text.split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    s->lastReply = lines.last().trimmed();
    if (s->lastCommand.startsWith(QStringLiteral("SIZE "), Qt::CaseInsensitive)) s->sizeReply = s->lastReply;
    if (s->lastCommand.startsWith(QStringLiteral("AUTH "), Qt::CaseInsensitive) &&
        s->lastReply.startsWith(QStringLiteral("234")))
        s->tlsAccepted = true;
    return 0;
}

// Hands the transfer at most one block at a time and never more than the
// length taken when the upload began.
size_t onRead(char* buffer, size_t size, size_t count, void* user) {
    auto* s = static_cast<clsFTP::Session*>(user);
    const qint64 room = static_cast<qint64>(size * count);
    const qint64 toBlockEnd = clsFTP::kBlockSize - (s->sent % clsFTP::kBlockSize);
    const qint64 want = std::min({room, toBlockEnd, s->length - s->sent});
    if (want <= 0) return 0;
    const qint64 got = s->file->read(buffer, want);
    if (got < 0) {
        s->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    s->sent += got;
    if (got > 0) s->lastMove.start();
    if (got > 0 && s->sent % clsFTP::kBlockSize == 0 && s->owner->Status)
        s->owner->Status(QStringLiteral("Bytes Transferred: %1").arg(s->sent));
    return static_cast<size_t>(got);
}

// What the server says of a file asked for without a transfer (its size)
// comes as header lines: read from the debug lines and the handle, never
// written anywhere.
size_t onDiscard(char*, size_t size, size_t count, void*) { return size * count; }

// Keeps the names a listing brings (Request::listed), up to a bound: one name
// is asked for.
size_t onListing(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<clsFTP::Session*>(user);
    const size_t n = size * count;
    if (s->listing.size() < 65536) s->listing.append(data, static_cast<qsizetype>(n));
    return n;
}

// The code of a reply line ("250 Rename successful." gives 250); 0 for a
// line that is no reply.
int replyCode(const QString& reply) {
    if (reply.size() < 3 || !reply.at(0).isDigit() || !reply.at(1).isDigit() || !reply.at(2).isDigit() ||
        (reply.size() > 3 && reply.at(3) != QLatin1Char(' ')))
        return 0;
    return reply.left(3).toInt();
}

// Whether a reply to SIZE says a size: 213 and a number, nothing else (the
// transfer library reads a reply with no number as a size of 0).
bool saysSize(const QString& reply) {
    static const QRegularExpression size(QStringLiteral("^213 +[0-9]+$"));
    return size.match(reply).hasMatch();
}

bool isNegativeReply(const QString& reply) {
    return reply.size() >= 3 && (reply.at(0) == QLatin1Char('4') || reply.at(0) == QLatin1Char('5'));
}

// Whether the request ended at one of the transfer library's time limits.
bool isTimeLimit(CURLcode rc) { return rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_FTP_ACCEPT_TIMEOUT; }

// Whether a refusal says that the file is not there ("550 No such file or
// directory."), not only that something was refused ("550 Permission
// denied.").
bool saysNoSuchFile(const QString& reply) {
    static const QRegularExpression absent(
        QStringLiteral("\\b(no such file|not found|no files found|does not exist|doesn't exist)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return isNegativeReply(reply) && absent.match(reply).hasMatch();
}

// How long a closing control connection is read for a reply still on its way.
constexpr int kUnreadReplyWaitMs = 3000;

// The caller's turn from inside a step of the transfer library, which calls
// this as it moves data, and about once a second while it waits for a reply
// in a step of its own (the transfer's confirmation, the commands after it);
// a no aborts the request.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* s = static_cast<clsFTP::Session*>(user);
    if (s->stopped) return 1;
    if (!s->turnDue()) return 0;
    return s->turn() ? 0 : 1;
}

// Closes a socket of the transfer library. A control connection is first read
// for a reply the server sent that the library did not read, until the
// server ends the connection or the wait is over; the caller's turns run
// meanwhile, and a stopped request does not wait.
int onCloseSocket(void* user, curl_socket_t socket) {
    auto* s = static_cast<clsFTP::Session*>(user);
    if (socket == s->controlSocket) {
        s->controlSocket = CURL_SOCKET_BAD;
        QByteArray pending;
        pollfd p{socket, POLLIN, 0};
        char buffer[1024];
        QElapsedTimer waited;
        waited.start();
        while (!s->stopped && !s->leaving.isValid() && pending.size() < 8192 && waited.elapsed() < kUnreadReplyWaitMs) {
            const int ready = ::poll(&p, 1, clsFTP::kTurnMs);
            if (ready < 0) break;
            if (ready == 0) {
                if (!s->turn()) break;
                continue;
            }
            const ssize_t n = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            pending.append(buffer, n);
            if (pending.endsWith('\n')) break;
        }
        // Reply lines begin with three digits; an encrypted connection's bytes
        // are no such text and are passed over.
        const QStringList lines = QString::fromLatin1(pending).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QString reply = line.trimmed();
            if (reply.size() >= 4 && reply.at(0).isDigit() && reply.at(1).isDigit() && reply.at(2).isDigit() &&
                reply.at(3) == QLatin1Char(' ') && isNegativeReply(reply))
                s->unreadReply = reply;
        }
    }
    return ::close(socket);
}

// Runs the request on the session's multi handle step by step, the caller's
// turn between the steps, until it ends or the caller says stop. A stopped
// request is taken off the handle at once, which drops its connection
// without waiting for the server. The control socket of a request that
// ended, well or not, is kept in lastSocket where the library keeps its
// connection (it can be asked for only while the request is on the handle).
CURLcode runRequest(clsFTP::Session& s, curl_socket_t* lastSocket) {
    *lastSocket = CURL_SOCKET_BAD;
    // A caller that has said stop sends nothing more.
    if (!s.turn()) return CURLE_ABORTED_BY_CALLBACK;
    if (curl().multi_add_handle(s.multi, s.handle) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        const CURLMcode step = curl().multi_perform(s.multi, &running);
        s.stepped = true;
        bool done = false;
        int left = 0;
        while (CURLMsg* message = curl().multi_info_read(s.multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == s.handle) {
                result = message->data.result;
                done = true;
            }
        if (step != CURLM_OK && !done) result = CURLE_FAILED_INIT;
        if (done) curl().easy_getinfo(s.handle, CURLINFO_ACTIVESOCKET, lastSocket);
        if (done || step != CURLM_OK || running == 0) break;
        if (s.stopped || (s.turnDue() && !s.turn())) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl().multi_poll(s.multi, nullptr, 0, clsFTP::kTurnMs, nullptr);
    }
    curl().multi_remove_handle(s.multi, s.handle);
    if (s.stopped) result = CURLE_ABORTED_BY_CALLBACK;
    return result;
}

// A connection the transfer library failed on, or whose replies may be out
// of step with its commands, is never used again: the library may keep what
// it had read of it (a reply cut short, a line it refused as too long) and
// take it up on the next request. Its socket is shut, so that nothing more
// is read from it (the QUIT the library sends as its handles go fails at
// once, and no reply is waited for), and the handles are let go: the next
// request makes a connection of its own.
void forgetConnection(clsFTP::Session& s, curl_socket_t control) {
    if (control != CURL_SOCKET_BAD) ::shutdown(control, SHUT_RDWR);
    if (s.controlSocket == control) s.controlSocket = CURL_SOCKET_BAD;
    s.releaseHandles();
}

}  // namespace

clsFTP::clsFTP() { transferLibrary(); }

QString clsFTP::activity() const {
    if (!m_session || !m_session->running) return QString();
    const Session& s = *m_session;
    if (s.upload && s.sent > 0) {
        if (s.sent < s.length)
            return QStringLiteral("sending the data (%1 of %2 bytes handed to the connection)").arg(s.sent).arg(s.length);
        return QStringLiteral("waiting for the server to confirm the data (all %1 bytes handed to the connection; the "
                              "server may still be receiving them)")
            .arg(s.length);
    }
    if (s.commandPending) return QStringLiteral("waiting for the reply to ") + scrub(s.lastCommand);
    // Before its first step a request may be on a connection already open.
    if (s.stepped && !s.heard && !s.said) {
        curl_off_t connected = 0;
        curl().easy_getinfo(s.handle, CURLINFO_CONNECT_TIME_T, &connected);
        return connected > 0 ? QStringLiteral("waiting for the server's greeting")
                             : QStringLiteral("waiting for the server to take the connection");
    }
    return QStringLiteral("waiting for the server");
}

qint64 clsFTP::sentBytes() const { return m_session ? m_session->sent : 0; }

int clsFTP::silentSeconds() const {
    if (!m_session || !m_session->running || !m_session->lastMove.isValid()) return 0;
    return static_cast<int>(m_session->lastMove.elapsed() / 1000);
}

QString clsFTP::quiet() const {
    const int silent = silentSeconds();
    if (silent < kQuietSeconds) return QString();
    // While data goes out, what is known is that the connection took no
    // more of it; else that no reply came.
    const bool sending = m_session->upload && m_session->sent > 0 && m_session->sent < m_session->length;
    return (sending ? QStringLiteral("no data taken for %1 seconds") : QStringLiteral("no reply for %1 seconds")).arg(silent);
}

QString clsFTP::waitText() const {
    const QString wait = quiet();
    if (wait.isEmpty()) return wait;
    return wait.at(0).toUpper() + wait.mid(1) + QStringLiteral(" while ") + activity() + QLatin1Char('.');
}

clsFTP::~clsFTP() {
    Disconnect();
    if (Password.isDetached())
        sodium_memzero(Password.data(), static_cast<std::size_t>(Password.size()) * sizeof(QChar));
    Password.clear();
}

QString clsFTP::scrub(const QString& text) const {
    QString out = text;
    if (!Password.isEmpty()) out.replace(Password, QStringLiteral("****"));
    return out;
}

void clsFTP::status(const QString& text) const {
    if (Status) Status(scrub(text));
}

void clsFTP::fail(int code, const QString& detail) {
    QString text = QStringLiteral("%1: %2").arg(code).arg(detail.isEmpty() ? QStringLiteral("no help available on this error") : detail);
    if (m_session && isNegativeReply(m_session->lastReply))
        text += QLatin1Char('\r') + m_session->lastReply;
    m_lastError = scrub(text);
}

QString clsFTP::urlFor(const QString& remotePath) const {
    QUrl server;
    server.setScheme(QStringLiteral("ftp"));
    server.setHost(Server.trimmed(), QUrl::StrictMode);
    if (!server.isValid() || server.host().isEmpty()) return QString();
    QString url = server.toString(QUrl::FullyEncoded);
    url += QStringLiteral(":%1").arg(Port == 0 ? 21 : Port);
    // Each part of the path is one directory change; a leading "/" (written
    // %2F) starts from the server's root rather than the login directory.
    QString path;
    QStringList parts = remotePath.split(QLatin1Char('/'));
    if (remotePath.startsWith(QLatin1Char('/'))) {
        path = QStringLiteral("/%2F");
        parts.removeFirst();
    } else {
        path = QStringLiteral("/");
    }
    QStringList encoded;
    for (const QString& part : parts) encoded << QString::fromLatin1(QUrl::toPercentEncoding(part));
    // Empty parts (doubled or trailing "/") are dropped, except the last,
    // which marks a directory.
    QStringList kept;
    for (int i = 0; i < encoded.size(); ++i)
        if (!encoded[i].isEmpty() || i == encoded.size() - 1) kept << encoded[i];
    path += kept.join(QLatin1Char('/'));
    return url + path;
}

bool clsFTP::perform(const QString& url, const Request& request, int* code) {
    // Abandoned work sends nothing: no user name, password or file.
    refuseWriteWhileAbandoning();
    const bool upload = request.upload;
    if (code) *code = CURLE_OK;
    if (url.isEmpty()) {
        fail(CURLE_URL_MALFORMAT, QStringLiteral("The server name is not valid."));
        return false;
    }
    if (!m_session || !m_session->handle) {
        if (!curl().usable()) {
            fail(CURLE_FAILED_INIT, QStringLiteral("The transfer library (libcurl) could not be loaded: ") + curl().failure);
            return false;
        }
        if (!m_session) m_session = std::make_unique<Session>();
        m_session->handle = curl().easy_init();
        m_session->multi = curl().multi_init();
        if (!m_session->handle || !m_session->multi) {
            m_session.reset();
            fail(CURLE_FAILED_INIT, QStringLiteral("The transfer library did not start."));
            return false;
        }
    }
    Session& s = *m_session;
    CURL* h = s.handle;
    s.errorBuffer[0] = '\0';
    s.lastReply.clear();
    s.sizeReply.clear();
    s.unreadReply.clear();
    s.owner = this;
    m_stopped = false;

    const QByteArray urlBytes = url.toUtf8();
    const QByteArray user = Username.toUtf8();
    const WipedBytes pass(Password);
    const QByteArray caFile = QFile::encodeName(CaFile);
    curl().easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl().easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl().easy_setopt(h, CURLOPT_PASSWORD, pass.bytes.constData());
    if (!caFile.isEmpty()) curl().easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, s.errorBuffer);
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    // TLS or nothing, unless the user allowed this connection to go on plain.
    curl().easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(m_plainAllowed ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl().easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    // A plain data connection is made in active mode, the server connecting
    // back. An encrypted one is made in passive mode: on a connection the
    // server makes, the transfer library would send the data without TLS.
    curl().easy_setopt(h, CURLOPT_FTPPORT, m_plainAllowed ? "-" : nullptr);
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT, Limits.connect);
    curl().easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, Limits.response);
    curl().easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, Limits.response * 1000L);
    curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, Limits.transfer);
    curl().easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, onDebug);
    curl().easy_setopt(h, CURLOPT_DEBUGDATA, &s);
    curl().easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, onCloseSocket);
    curl().easy_setopt(h, CURLOPT_CLOSESOCKETDATA, &s);
    curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl().easy_setopt(h, CURLOPT_XFERINFODATA, &s);
    const bool listing = !request.listed.isEmpty();
    const QByteArray listCommand = (QStringLiteral("NLST ") + request.listed).toUtf8();
    s.listing.clear();
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, listing ? onListing : onDiscard);
    curl().easy_setopt(h, CURLOPT_WRITEDATA, &s);
    curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, onDiscard);
    curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, listing ? listCommand.constData() : nullptr);
    curl().easy_setopt(h, CURLOPT_UPLOAD, upload ? 1L : 0L);
    curl().easy_setopt(h, CURLOPT_NOBODY, upload || listing ? 0L : 1L);
    if (upload) {
        curl().easy_setopt(h, CURLOPT_READFUNCTION, onRead);
        curl().easy_setopt(h, CURLOPT_READDATA, &s);
        curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(s.length));
    }

    // Commands sent once the transfer succeeded (after the directory change
    // where nothing is transferred).
    struct Commands {
        curl_slist* list = nullptr;
        explicit Commands(const QStringList& commands) {
            for (const QString& c : commands) list = curl().slist_append(list, c.toUtf8().constData());
        }
        ~Commands() { curl().slist_free_all(list); }
    };
    const Commands after(request.after);
    curl().easy_setopt(h, CURLOPT_POSTQUOTE, after.list);

    s.running = true;
    s.upload = upload;
    s.stopped = false;
    s.commandPending = s.heard = s.said = s.stepped = false;
    s.lastMove.start();
    s.lastTurn.invalidate();
    curl_socket_t control = CURL_SOCKET_BAD;
    const CURLcode rc = runRequest(s, &control);
    // What the request waited for when it was stopped, or when it reached
    // one of the transfer library's time limits, named before the request is
    // let go.
    const QString stoppedText =
        !s.stopped ? QString()
                   : QStringLiteral("Cancelled while ") + activity() +
                         (quiet().isEmpty() ? QString() : QStringLiteral(" (") + quiet() + QLatin1Char(')')) + QLatin1Char('.');
    const bool limitReached = isTimeLimit(rc);
    const int silent = silentSeconds();
    const QString limitText = !limitReached ? QString()
                                            : QStringLiteral("The server stopped answering (nothing for %1) while %2.")
                                                  .arg(silent == 1 ? QStringLiteral("1 second")
                                                                   : QStringLiteral("%1 seconds").arg(silent))
                                                  .arg(activity());
    s.running = false;
    curl().easy_setopt(h, CURLOPT_POSTQUOTE, nullptr);
    curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    // The option strings are copied by the library; the password is not kept
    // in the handle longer than the call needs it.
    curl().easy_setopt(h, CURLOPT_PASSWORD, "");
    m_security = s.tlsAccepted ? QStringLiteral("FTPS") : QStringLiteral("FTP");
    if (code) *code = rc;
    // The control connection (the only one a request without a transfer
    // uses), to be read for a reply left unread should the library close it
    // on a failure.
    if (rc == CURLE_OK && !upload) s.controlSocket = control;
    if (s.stopped) {
        m_stopped = true;
        m_lastError = stoppedText;
        return false;
    }
    if (limitReached) {
        m_lastError = scrub(limitText);
        forgetConnection(s, control);
        return false;
    }
    if (rc != CURLE_OK) {
        QString detail = QString::fromUtf8(s.errorBuffer).trimmed();
        if (detail.isEmpty()) detail = QString::fromUtf8(curl().easy_strerror(rc));
        fail(rc, detail);
        // What the refusal means and what to do, above the technical text.
        if (rc == CURLE_PEER_FAILED_VERIFICATION)
            m_lastError = QStringLiteral("The FTP server's certificate is not trusted: nothing was sent. Ask the server's "
                                         "administrator for a certificate that this computer trusts.\n") +
                          m_lastError;
        forgetConnection(s, control);
        return false;
    }
    return true;
}

bool clsFTP::perform(const QString& url) { return perform(url, Request{}); }

bool clsFTP::Connect() {
    if (m_session) Disconnect();
    m_directory.clear();
    m_declined = false;
    m_plainAllowed = false;
    int code = CURLE_OK;
    bool ok = perform(urlFor(QString()), Request{}, &code);
    if (!ok && !m_stopped && code == CURLE_USE_SSL_FAILED) {
        // The server refused TLS, and the library stopped before the user
        // name. A plain connection is made anew only when the user allows it.
        Disconnect();
        if (!AllowUnencrypted || !AllowUnencrypted()) {
            m_declined = true;
            m_lastError = QStringLiteral("The server does not offer an encrypted connection; nothing was sent.");
            return false;
        }
        m_plainAllowed = true;
        ok = perform(urlFor(QString()));
    }
    if (!ok) {
        Disconnect();
        return false;
    }
    m_connected = true;
    // A refused AUTH that the plain connection answered is no failure.
    m_lastError.clear();
    status(QStringLiteral("Connected to ") + Server);
    return true;
}

void clsFTP::Disconnect() {
    // QUIT goes out on a connection still open, and its answer is not waited
    // for: a server that stopped answering would hold the end of the session
    // for the transfer library's limit (a minute). The control connection
    // is known only while it is open (onCloseSocket forgets it).
    if (m_session) {
        if (m_session->controlSocket != CURL_SOCKET_BAD) ::shutdown(m_session->controlSocket, SHUT_RD);
        m_session->leaving.start();
    }
    m_session.reset();
    m_connected = false;
}

bool clsFTP::SetDirectory(const QString& directory) {
    if (!m_connected) {
        fail(CURLE_FAILED_INIT, QStringLiteral("Not connected."));
        return false;
    }
    QString dir = directory;
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    if (!perform(urlFor(dir))) return false;
    m_directory = dir;
    status(QStringLiteral("Current Directory: ") + directory);
    return true;
}

bool clsFTP::SendFile(const QString& source, QString& destination) {
    m_partsLeft.clear();
    // What the upload's own steps leave in LastError on the way to a success
    // (a refused SIZE or listing of an earlier part) is no failure of it.
    const QString errorBefore = m_lastError;
    if (destination.isEmpty()) {
        const qsizetype cut = std::max(source.lastIndexOf(QLatin1Char('/')), source.lastIndexOf(QLatin1Char('\\')));
        destination = source.mid(cut + 1);
    }
    if (!m_connected) {
        fail(CURLE_FAILED_INIT, QStringLiteral("Not connected."));
        return false;
    }
    // The name travels in commands to the server: a line break in it would
    // start another command.
    const bool controlCharacter =
        std::any_of(destination.begin(), destination.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (destination.isEmpty() || destination.contains(QLatin1Char('/')) || destination == QStringLiteral(".") ||
        destination == QStringLiteral("..") || controlCharacter) {
        m_lastError = scrub(QStringLiteral("Invalid remote file name: ") + destination);
        return false;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = scrub(file.errorString());
        return false;
    }
    const qint64 length = file.size();
    if (length <= 0) {
        m_lastError = QStringLiteral("Attempting to send an empty file");
        return false;
    }
    if (!m_session) {
        m_lastError = QStringLiteral("Not connected.");
        return false;
    }
    // The parts earlier uploads left here go first; this upload's own is
    // kept from before it goes out until it is gone.
    if (!removeEarlierParts()) return false;
    const QString part = partName();
    setParts(EarlierParts + QStringList{part});
    m_session->file = &file;
    m_session->length = length;
    m_session->sent = 0;
    m_session->readFailed = false;
    int code = CURLE_OK;
    const bool ok = perform(urlFor(m_directory + part), {.upload = true}, &code);
    Session& s = *m_session;
    s.file = nullptr;
    // The transfer library's time limit ended the request: LastError says
    // so, here in the middle of a sentence.
    const auto limitReached = [](int rc) { return isTimeLimit(static_cast<CURLcode>(rc)); };
    const auto limitText = [&] { return m_lastError.at(0).toLower() + m_lastError.mid(1); };
    const auto partGone = [&] {
        QStringList parts = EarlierParts;
        parts.removeAll(part);
        setParts(parts);
    };
    // What failed, in the server's words where it answered.
    const auto uploadFailed = [&](const QString& what, QString reply = QString()) {
        // Stopped: LastError says so, and nothing more is asked of a server
        // that may have stopped answering.
        if (m_stopped) return false;
        if (reply.isEmpty()) reply = isNegativeReply(s.lastReply) ? s.lastReply : s.unreadReply;
        m_lastError = scrub(destination + QLatin1Char(' ') + what +
                            (reply.isEmpty() ? QString() : QStringLiteral(" The server answered: ") + reply));
        if (removePart(part)) partGone();
        return false;
    };
    if (!ok) {
        // Stopped: the server is not asked for anything more, the temporary
        // stays where the server has it.
        if (m_stopped) return false;
        if (s.readFailed) {
            m_lastError = scrub(file.errorString());
            if (removePart(part)) partGone();
            return false;
        }
        return uploadFailed(QStringLiteral("was not sent whole: ") +
                            (limitReached(code) ? limitText()
                                                : QString::fromUtf8(curl().easy_strerror(static_cast<CURLcode>(code))) +
                                                      QLatin1Char('.')));
    }
    curl_off_t uploaded = 0;
    long reply = 0;
    curl().easy_getinfo(s.handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    curl().easy_getinfo(s.handle, CURLINFO_RESPONSE_CODE, &reply);
    if (s.sent != length || uploaded != length)
        return uploadFailed(
            QStringLiteral("was not sent whole: only %1 of %2 bytes were sent.").arg(qint64(uploaded)).arg(length));
    if (reply < 200 || reply > 299)
        return uploadFailed(
            QStringLiteral("was not sent whole: the server did not confirm the transfer (reply %1).").arg(reply));
    // A server may confirm a transfer it did not keep whole: the size it
    // says it stored (SIZE, asked without a transfer) must be the file's.
    if (!perform(urlFor(m_directory + part), Request{}, &code))
        return uploadFailed(QStringLiteral("was sent, but the server did not say how many bytes it stored."));
    curl_off_t stored = -1;
    curl().easy_getinfo(s.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &stored);
    if (stored < 0 || !saysSize(s.sizeReply))
        return uploadFailed(QStringLiteral("was sent, but the server did not say how many bytes it stored."));
    if (stored != length)
        return uploadFailed(QStringLiteral("was not stored whole: the server stored %1 of the %2 bytes sent.")
                                .arg(qint64(stored))
                                .arg(length));
    // The whole file has arrived: it takes its own name.
    const QString notNamed =
        QStringLiteral("arrived whole under its part name %1, but the server did not give it its name.").arg(part);
    if (!perform(urlFor(m_directory), {.after = {QStringLiteral("RNFR ") + part, QStringLiteral("RNTO ") + destination}}, &code)) {
        // A stop, or the transfer library's time limit, while the server
        // carries out the rename (RNTO went out, and no whole reply came)
        // leaves it unknown whether the file took its name.
        const bool renaming = s.commandPending && s.lastCommand.startsWith(QStringLiteral("RNTO "), Qt::CaseInsensitive);
        const QString mayBeNamed = QStringLiteral(" The server may have given the file its name (%1) all the same: look "
                                                  "on the server before sending it again.")
                                       .arg(destination);
        if (m_stopped && renaming) m_lastError += scrub(mayBeNamed);
        if (limitReached(code) && renaming)
            return uploadFailed(QStringLiteral("arrived whole, but ") + limitText() + mayBeNamed);
        if (limitReached(code))
            return uploadFailed(QStringLiteral("arrived whole but the server did not give it its name: ") + limitText());
        // So does a connection that failed, or a reply that could not be
        // read, once the rename went out.
        if (renaming)
            return uploadFailed(QStringLiteral("arrived whole under its part name %1, but no answer to its rename came: %2.")
                                    .arg(part, QString::fromUtf8(curl().easy_strerror(static_cast<CURLcode>(code)))) +
                                mayBeNamed);
        return uploadFailed(notNamed);
    }
    // The transfer library takes every reply below 400 as a success; the
    // file has its name only where the server said so (250). Any other
    // reply may be followed by more of them: the connection is not used
    // again.
    if (!s.lastCommand.startsWith(QStringLiteral("RNTO "), Qt::CaseInsensitive) || replyCode(s.lastReply) != 250) {
        const QString answered = s.lastReply;
        forgetConnection(s, s.controlSocket);
        return uploadFailed(notNamed, answered);
    }
    partGone();
    m_lastError = errorBefore;
    status(QStringLiteral("Transfer Complete: %1 Bytes Total").arg(length));
    return true;
}

bool clsFTP::isPartName(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^\\.pdup-[0-9a-f]{16}\\.part$"));
    return form.match(name).hasMatch();
}

void clsFTP::setParts(const QStringList& parts) {
    EarlierParts = parts;
    if (PartsChanged) PartsChanged(EarlierParts);
}

clsFTP::Presence clsFTP::onServer(const QString& name) {
    if (perform(urlFor(m_directory + name))) {
        curl_off_t size = -1;
        curl().easy_getinfo(m_session->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        if (size >= 0) return Presence::Present;
    } else if (m_stopped || !m_session) {
        return Presence::Unknown;
    } else if (saysNoSuchFile(m_session->lastReply)) {
        return Presence::Absent;
    }
    // The size refused for another reason, or not said: the listing of that
    // one name says whether the server holds it.
    if (!perform(urlFor(m_directory), {.listed = name}))
        return !m_stopped && m_session && saysNoSuchFile(m_session->lastReply) ? Presence::Absent : Presence::Unknown;
    QStringList names;
    for (const QString& line : QString::fromUtf8(m_session->listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << line.trimmed().section(QLatin1Char('/'), -1);
    if (names.contains(name)) return Presence::Present;
    // A server may leave out of its listings the names that begin with a dot,
    // as every part's does: a listing without the name says it is absent
    // only where it shows such names. "." and ".." name the folders, and a
    // server that hides the rest may show them.
    const bool showsDotNames = std::any_of(names.begin(), names.end(), [](const QString& listed) {
        return listed.startsWith(QLatin1Char('.')) && listed != QLatin1String(".") && listed != QLatin1String("..");
    });
    return showsDotNames ? Presence::Absent : Presence::Unknown;
}

bool clsFTP::removeEarlierParts() {
    QStringList kept;
    QStringList lines;
    for (const QString& earlier : EarlierParts) {
        if (!isPartName(earlier)) {
            // Not a name this client gives: not this installation's to remove.
            lines << scrub(QStringLiteral("\"%1\" is kept among the earlier uploads' parts but is no name an upload "
                                          "gives: it was left alone.")
                               .arg(earlier));
            continue;
        }
        if (removePart(earlier)) continue;
        if (m_stopped) return false;
        const QString refusal = m_session ? m_session->lastReply : QString();
        // A part the server says it does not have is gone all the same (a
        // stop during the rename left none); one it may still have stays.
        const Presence presence = onServer(earlier);
        if (m_stopped) return false;
        if (presence == Presence::Absent) continue;
        kept << earlier;
        lines << scrub(QStringLiteral("An earlier upload's part %1 could not be removed from the server%2")
                           .arg(earlier, refusal.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + refusal));
    }
    m_partsLeft = lines.join(QLatin1Char('\n'));
    if (kept != EarlierParts) setParts(kept);
    return true;
}

QString clsFTP::partName() {
    return QStringLiteral(".pdup-") +
           QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')) +
           QStringLiteral(".part");
}

bool clsFTP::removePart(const QString& part) {
    if (!m_session) return false;
    // The error of the failed upload stays the one reported.
    const QString error = m_lastError;
    const bool removed = perform(urlFor(m_directory), {.after = {QStringLiteral("DELE ") + part}});
    // A stop says so.
    if (!m_stopped) m_lastError = error;
    return removed;
}

}  // namespace pd::net
