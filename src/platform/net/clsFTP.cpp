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
#include <map>
#include <mutex>
#include <deque>
#include <vector>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <type_traits>

namespace pd::net {

namespace {

// The transfer library copies the password (its options, the connection, the
// PASS command it writes): its memory is wiped whenever it is let go.
//
// Every block the library holds is known (where it begins and how long it
// is), so that what the library hands the debug callback is read only where
// it lies inside one of the library's own blocks: a library whose reading of
// the server went astray may point anywhere. A size no block of the library
// needs (a negative length taken as a size) is refused as memory it cannot
// have, which the library reports as such.
constexpr std::size_t kLargestBlock = std::size_t{256} << 20;

struct LibraryBlocks {
    std::mutex lock;
    std::map<std::uintptr_t, std::size_t> live;   // start, length
};
LibraryBlocks& libraryBlocks() {
    // Never destroyed: the library may let go of blocks as the process ends.
    static auto* blocks = new LibraryBlocks;
    return *blocks;
}
void* held(void* p, std::size_t n) {
    if (!p) return p;
    LibraryBlocks& b = libraryBlocks();
    const std::lock_guard<std::mutex> guard(b.lock);
    b.live[reinterpret_cast<std::uintptr_t>(p)] = n;
    return p;
}

void wipingFree(void* p) {
    if (!p) return;
    {
        LibraryBlocks& b = libraryBlocks();
        const std::lock_guard<std::mutex> guard(b.lock);
        b.live.erase(reinterpret_cast<std::uintptr_t>(p));
    }
    sodium_memzero(p, malloc_usable_size(p));
    std::free(p);
}
void* wipingMalloc(size_t n) { return n > kLargestBlock ? nullptr : held(std::malloc(n), n); }
void* wipingCalloc(size_t count, size_t n) {
    if (n != 0 && count > kLargestBlock / n) return nullptr;
    return held(std::calloc(count, n), count * n);
}
void* wipingRealloc(void* p, size_t n) {
    if (n > kLargestBlock) return nullptr;
    if (!p) return wipingMalloc(n);
    void* moved = wipingMalloc(n == 0 ? 1 : n);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(malloc_usable_size(p), n));
    wipingFree(p);
    return moved;
}
char* wipingStrdup(const char* text) {
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(wipingMalloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

// Whether the bytes lie inside one block the library holds.
bool insideLibraryBlock(const char* data, std::size_t size) {
    if (!data) return false;
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    LibraryBlocks& b = libraryBlocks();
    const std::lock_guard<std::mutex> guard(b.lock);
    auto block = b.live.upper_bound(at);
    if (block == b.live.begin()) return false;
    --block;
    const std::uintptr_t offset = at - block->first;
    return offset <= block->second && size <= block->second - offset;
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
    bool tlsAccepted = false;

    // The conversation on the control connection, as the client reads it
    // itself: each command's replies are the ones that came after it and
    // before the next's, a preliminary one (1xx) followed by its final one.
    // A reply no command asked for (none was waiting, or its code is none
    // its command can have), a line that is no reply, or bytes that cannot
    // be read leave the replies out of step ("lost"): from there on no reply
    // is taken as any command's, the request is given up at the library's
    // next step and the connection is never used again. Nor is one where the
    // library went on before a command's final reply came (it takes a 1xx to
    // a command without a transfer as the end), or one left with a command
    // or a reply under way: the library may hold lines of it unread.
    struct Exchange {
        QString command;       // as sent ("PASS" alone: the password is not copied)
        QString verb;          // upper case
        QString reply;         // its final reply's last line (in step or not); empty while none came
        bool trusted = false;  // the reply came in step: it is this command's
        bool preliminary = false;   // a preliminary reply (1xx) came
    };
    std::vector<Exchange> exchanges;   // this request's, in the order sent
    std::deque<std::size_t> waiting;   // the commands of the connection without a final reply
    curl_socket_t connection = CURL_SOCKET_BAD;   // the control connection the conversation is on
    bool greeted = false;              // its greeting came
    QString multiline;                 // the code of a reply of several lines under way ("220-")
    bool lost = false;                 // this request's replies went out of step
    bool behind = false;               // the library went on before a final reply
    QString lostText;                  // what put them out of step

    // Whether the reply to the command is surely its own: it came in step,
    // and the request stayed in step to its end. The transfer library keeps
    // the lines a segment brought after a final reply and hands them over
    // only once the next command went out: a line more of the server's is
    // read as that command's reply, in step as far as the client can tell,
    // and only a later reply (the closing NOOP's at the latest) shows it.
    bool ownReply(const Exchange& e) const { return e.trusted && !lost; }
    // This request's last command of that verb; null where none went out.
    const Exchange* last(const QString& verb) const {
        for (auto e = exchanges.rbegin(); e != exchanges.rend(); ++e)
            if (e->verb == verb) return &*e;
        return nullptr;
    }
    // The final reply to this request's last command of that verb, where it
    // is surely its own (ownReply); empty otherwise.
    QString replyTo(const QString& verb) const {
        const Exchange* e = last(verb);
        return e && ownReply(*e) ? e->reply : QString();
    }
    // The final reply to this request's last command of that verb where it
    // came in step, though the request went out of step after it; empty
    // otherwise. Only for a reply that a later one checks (STOR's, by SIZE).
    QString replyInStep(const QString& verb) const {
        const Exchange* e = last(verb);
        return e && e->trusted ? e->reply : QString();
    }
    // The final reply to this request's last command of that verb, in step
    // or not (where it was the first that came out of step); empty where
    // none came.
    QString answerTo(const QString& verb) const {
        const Exchange* e = last(verb);
        return e ? e->reply : QString();
    }
    // Whether the command of that verb went out in this request and no reply
    // surely its own (ownReply) came.
    bool unanswered(const QString& verb) const {
        const Exchange* e = last(verb);
        return e && !ownReply(*e);
    }
    bool asked(const QString& verb) const {
        return std::any_of(exchanges.begin(), exchanges.end(), [&](const Exchange& e) { return e.verb == verb; });
    }
    // A new control connection: nothing said on it yet.
    void newConnection(curl_socket_t socket) {
        connection = socket;
        greeted = false;
        waiting.clear();
        multiline.clear();
    }
    void loseStep(const QString& what) {
        if (!lost) lostText = what;
        lost = true;
    }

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

// Whether a final reply of that code answers the command (its verb): the
// replies the protocol gives each command (RFC 959, and the extensions for
// SIZE, EPSV, EPRT and TLS). A command the list does not name takes any.
bool answers(const QString& verb, int code) {
    static const std::map<QString, std::vector<int>> replies = [] {
        // The refusals nearly every command may meet.
        const std::vector<int> common{421, 500, 501, 502, 530};
        const auto with = [&](std::vector<int> codes) {
            codes.insert(codes.end(), common.begin(), common.end());
            return codes;
        };
        const std::vector<int> transfer{110, 226, 250, 425, 426, 450, 451, 452, 532, 550, 551, 552, 553};
        return std::map<QString, std::vector<int>>{
            {QStringLiteral("USER"), with({230, 331, 332})},
            {QStringLiteral("PASS"), with({202, 230, 332, 503})},
            {QStringLiteral("ACCT"), with({202, 230, 503})},
            {QStringLiteral("AUTH"), with({234, 334, 431, 504, 534})},
            {QStringLiteral("PBSZ"), with({200, 503})},
            {QStringLiteral("PROT"), with({200, 431, 503, 504, 534, 536})},
            {QStringLiteral("CCC"), with({200, 533, 534})},
            {QStringLiteral("PWD"), with({257, 550})},
            {QStringLiteral("CWD"), with({250, 550})},
            {QStringLiteral("MKD"), with({257, 550})},
            {QStringLiteral("SYST"), with({215})},
            {QStringLiteral("TYPE"), with({200, 504})},
            {QStringLiteral("PASV"), with({227})},
            {QStringLiteral("EPSV"), with({229, 522})},
            {QStringLiteral("PORT"), with({200})},
            {QStringLiteral("EPRT"), with({200, 522})},
            {QStringLiteral("STOR"), with(transfer)},
            {QStringLiteral("RETR"), with(transfer)},
            {QStringLiteral("NLST"), with(transfer)},
            {QStringLiteral("LIST"), with(transfer)},
            {QStringLiteral("SIZE"), with({213, 550})},
            {QStringLiteral("MDTM"), with({213, 550})},
            {QStringLiteral("REST"), with({350})},
            {QStringLiteral("RNFR"), with({350, 450, 550})},
            {QStringLiteral("RNTO"), with({250, 450, 503, 532, 550, 553})},
            {QStringLiteral("DELE"), with({250, 450, 550})},
            {QStringLiteral("NOOP"), with({200})},
            {QStringLiteral("QUIT"), with({221})},
        };
    }();
    const auto known = replies.find(verb);
    return known == replies.end() || std::find(known->second.begin(), known->second.end(), code) != known->second.end();
}

// A line of the server's as a message quotes it: printable, and cut where it
// is long.
QString quoted(const QString& line) {
    QString shown;
    for (const QChar c : line.left(80)) shown += c.isPrint() ? c : QLatin1Char('?');
    return QLatin1Char('"') + shown + (line.size() > 80 ? QStringLiteral("...") : QString()) + QLatin1Char('"');
}

// What the conversation is at, for a message: "after REST 0".
QString afterText(const clsFTP::Session& s) {
    return s.lastCommand.isEmpty() ? QStringLiteral("before any command") : QStringLiteral("after ") + s.lastCommand;
}

// One whole reply: the final or preliminary reply to the command waiting.
void heardReply(clsFTP::Session& s, int code, const QString& line) {
    if (s.lost) return;
    if (s.waiting.empty()) {
        // The greeting opens a connection (a 120 before it says it is still
        // to come); any other reply came unasked.
        if (!s.greeted) {
            if (code >= 200) s.greeted = true;
            return;
        }
        s.loseStep(QStringLiteral("the server sent %1 %2, when no command was waiting for a reply.")
                       .arg(quoted(line), afterText(s)));
        return;
    }
    clsFTP::Session::Exchange& e = s.exchanges[s.waiting.front()];
    if (code < 200) {
        // Preliminary: the final reply is still to come.
        e.preliminary = true;
        return;
    }
    s.waiting.pop_front();
    e.reply = line;
    if (!answers(e.verb, code)) {
        s.loseStep(QStringLiteral("the server answered %1 with %2, which is no reply to it.").arg(e.command, quoted(line)));
        return;
    }
    e.trusted = true;
    // The commands the client adds to find where the replies stand are no
    // conversation of the request's.
    if (e.verb != QLatin1String("NOOP")) s.lastReply = line;
    if (e.verb == QLatin1String("AUTH") && code == 234) s.tlsAccepted = true;
}

// One line of the server's, its line end taken off.
void heardLine(clsFTP::Session& s, const QString& line) {
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const bool coded = line.size() >= 4 && digit(line.at(0)) && digit(line.at(1)) && digit(line.at(2));
    const bool last = coded && line.at(3) == QLatin1Char(' ');
    if (!s.multiline.isEmpty()) {
        // A reply of several lines ends at a line of its code and a blank;
        // the transfer library ends it at any code and a blank.
        if (!last) return;
        const bool same = line.startsWith(s.multiline);
        s.multiline.clear();
        if (!same) {
            s.loseStep(QStringLiteral("the server ended a reply of several lines with another code (%1) %2.")
                           .arg(quoted(line), afterText(s)));
            return;
        }
        heardReply(s, line.left(3).toInt(), line);
        return;
    }
    if (coded && line.at(3) == QLatin1Char('-')) {
        s.multiline = line.left(3) + QLatin1Char(' ');
        return;
    }
    if (!last) {
        s.loseStep(QStringLiteral("the server sent a line that is no reply (%1) %2.").arg(quoted(line), afterText(s)));
        return;
    }
    heardReply(s, line.left(3).toInt(), line);
}

// Watches the conversation with the server (onDebug, Session::Exchange).
// What the library hands over is read only where it lies whole inside a
// block of the library's own, and never before or past it.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* s = static_cast<clsFTP::Session*>(user);
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    s->lastMove.start();
    if (size == 0) return 0;
    if (!insideLibraryBlock(data, size)) {
        s->loseStep(type == CURLINFO_HEADER_IN
                        ? QStringLiteral("the transfer library handed over a reply (%1 bytes %2) that it cannot have "
                                         "read whole.")
                              .arg(size)
                              .arg(afterText(*s))
                        : QStringLiteral("the transfer library handed over a command it cannot have written whole."));
        return 0;
    }
    const std::string_view bytes(data, size);
    if (type == CURLINFO_HEADER_OUT) {
        s->said = true;
        s->commandPending = true;
        clsFTP::Session::Exchange e;
        if (size >= 4 && qstrnicmp(data, "PASS", 4) == 0) {
            // The password travels in PASS: no copy of that line is made.
            e.command = QStringLiteral("PASS");
        } else {
            e.command = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).trimmed();
        }
        e.verb = e.command.section(QLatin1Char(' '), 0, 0).toUpper();
        s->lastCommand = e.command;
        // A command sent while another waits for its final reply: the
        // library went on without it, and reads what comes as this one's.
        if (!s->waiting.empty()) s->behind = true;
        s->exchanges.push_back(e);
        s->waiting.push_back(s->exchanges.size() - 1);
        return 0;
    }
    s->heard = true;
    // Each whole line in turn; bytes after the last line end are a reply
    // the library did not read whole.
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        const std::size_t end = bytes.find('\n', begin);
        if (end == std::string_view::npos) {
            s->loseStep(QStringLiteral("the server's reply %1 did not end with its line.").arg(afterText(*s)));
            break;
        }
        std::string_view line = bytes.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        heardLine(*s, QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
        begin = end + 1;
    }
    // Waiting for a reply: no whole one came to the last command yet.
    s->commandPending = !s->waiting.empty() && !s->exchanges[s->waiting.back()].preliminary;
    return 0;
}

// Makes the library's sockets; the first while none is open is the control
// connection, on which a new conversation begins.
int onSocket(void* user, curl_socket_t socket, curlsocktype purpose) {
    auto* s = static_cast<clsFTP::Session*>(user);
    if (purpose == CURLSOCKTYPE_IPCXN && s->connection == CURL_SOCKET_BAD) s->newConnection(socket);
    return CURL_SOCKOPT_OK;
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
    if (s->stopped || s->lost) return 1;
    if (!s->turnDue()) return 0;
    return s->turn() ? 0 : 1;
}

// Closes a socket of the transfer library. A control connection is first read
// for a reply the server sent that the library did not read, until the
// server ends the connection or the wait is over; the caller's turns run
// meanwhile, and a stopped request does not wait.
int onCloseSocket(void* user, curl_socket_t socket) {
    auto* s = static_cast<clsFTP::Session*>(user);
    if (socket == s->connection) s->connection = CURL_SOCKET_BAD;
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
        // Replies out of step: the library is not let read on.
        if (s.lost) {
            result = CURLE_WEIRD_SERVER_REPLY;
            break;
        }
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
    // The control connection as the conversation knows it (a request given
    // up in its middle does not say which it was).
    if (s.connection != CURL_SOCKET_BAD && s.connection != control) ::shutdown(s.connection, SHUT_RDWR);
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
    s.unreadReply.clear();
    // A connection kept from an earlier request is in step (else it was let go).
    s.exchanges.clear();
    s.waiting.clear();
    s.multiline.clear();
    s.lost = s.behind = false;
    s.lostText.clear();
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
    curl().easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, onSocket);
    curl().easy_setopt(h, CURLOPT_SOCKOPTDATA, &s);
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
    // where nothing is transferred). A NOOP ends every request: a reply that
    // came unasked before it is taken as its own, or leaves its own to come,
    // and its code (200) answers none of the commands before it, so that
    // the replies are seen out of step here, not on the next request. Its
    // refusal ("*") fails nothing.
    struct Commands {
        curl_slist* list = nullptr;
        explicit Commands(const QStringList& commands) {
            for (const QString& c : commands) list = curl().slist_append(list, c.toUtf8().constData());
        }
        ~Commands() { curl().slist_free_all(list); }
    };
    const Commands after(request.after + QStringList{QStringLiteral("*NOOP")});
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
    if (s.lost) {
        if (code) *code = CURLE_WEIRD_SERVER_REPLY;
        m_lastError = scrub(QStringLiteral("The server's replies are out of step with the commands sent: ") +
                            s.lostText + QStringLiteral(" The connection was given up."));
        forgetConnection(s, control);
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
    // In step as far as the client reads it, but the library went on before
    // a final reply, or a command or a reply is still under way: what the
    // library holds of the connection may be out of step.
    if (s.behind || !s.waiting.empty() || !s.multiline.isEmpty()) forgetConnection(s, control);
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
    const auto lowered = [](const QString& text) { return text.isEmpty() ? text : text.at(0).toLower() + text.mid(1); };
    const auto limitText = [&] { return lowered(m_lastError); };
    // Removes the part; what the server holds of it from then on.
    const auto clearPart = [&] {
        const Removal removal = removePart(part);
        if (removal != Removal::Kept) {
            QStringList parts = EarlierParts;
            parts.removeAll(part);
            setParts(parts);
        }
        return removal;
    };
    const QString stillThere =
        QStringLiteral(" The part %1 is still on the server; the next upload to this folder removes it.").arg(part);
    // What failed, in the server's words where it answered.
    const auto uploadFailed = [&](const QString& what, QString reply = QString()) {
        // Stopped: LastError says so, and nothing more is asked of a server
        // that may have stopped answering.
        if (m_stopped) return false;
        if (reply.isEmpty()) reply = isNegativeReply(s.lastReply) ? s.lastReply : s.unreadReply;
        QString text = destination + QLatin1Char(' ') + what +
                       (reply.isEmpty() ? QString() : QStringLiteral(" The server answered: ") + reply);
        if (clearPart() == Removal::Kept) text += stillThere;
        m_lastError = scrub(text);
        return false;
    };
    // The server confirmed the whole transfer (its final reply to STOR),
    // though a reply out of step came after it: the size it then says it
    // stored, on a connection of its own, is the check.
    const bool confirmed = replyCode(s.replyInStep(QStringLiteral("STOR"))) / 100 == 2;
    if (!ok && !(s.lost && confirmed && s.sent == length)) {
        // Stopped: the server is not asked for anything more, the temporary
        // stays where the server has it.
        if (m_stopped) return false;
        if (s.readFailed) {
            m_lastError = scrub(file.errorString());
            if (clearPart() == Removal::Kept) m_lastError += stillThere;
            return false;
        }
        return uploadFailed(QStringLiteral("was not sent whole: ") +
                            (limitReached(code) || s.lost
                                 ? limitText()
                                 : QString::fromUtf8(curl().easy_strerror(static_cast<CURLcode>(code))) +
                                       QLatin1Char('.')));
    }
    curl_off_t uploaded = s.sent;
    if (s.handle) curl().easy_getinfo(s.handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    if (s.sent != length || uploaded != length)
        return uploadFailed(
            QStringLiteral("was not sent whole: only %1 of %2 bytes were sent.").arg(qint64(uploaded)).arg(length));
    if (!confirmed)
        return uploadFailed(QStringLiteral("was not sent whole: the server did not confirm the transfer (reply %1).")
                                .arg(replyCode(s.answerTo(QStringLiteral("STOR")))));
    // A server may confirm a transfer it did not keep whole: the size it
    // says it stored (SIZE, asked without a transfer) must be the file's. The
    // reply read is SIZE's own; where the replies went out of step in the
    // request, none is surely its own (Session::ownReply).
    const bool sized = perform(urlFor(m_directory + part), Request{}, &code);
    const QString sizeReply = s.replyTo(QStringLiteral("SIZE"));
    bool number = false;
    const qint64 stored = saysSize(sizeReply) ? sizeReply.mid(3).trimmed().toLongLong(&number) : -1;
    if (!number) {
        const QString notSaid = QStringLiteral("was sent, but the server did not say how many bytes it stored.");
        if (!sizeReply.isEmpty()) return uploadFailed(notSaid, sizeReply);
        if (!sized && s.lost) return uploadFailed(notSaid + QLatin1Char(' ') + m_lastError);
        return uploadFailed(notSaid, s.answerTo(QStringLiteral("SIZE")));
    }
    if (stored != length)
        return uploadFailed(QStringLiteral("was not stored whole: the server stored %1 of the %2 bytes sent.")
                                .arg(stored)
                                .arg(length));
    // The whole file has arrived: it takes its own name, where the server
    // answers its rename with 250 (after a preliminary reply, or not). A
    // refused rename ("*") does not end the request: the closing NOOP,
    // answered in step, shows that the refusal was the rename's own.
    const bool renamed =
        perform(urlFor(m_directory), {.after = {QStringLiteral("RNFR ") + part, QStringLiteral("*RNTO ") + destination}}, &code);
    if (replyCode(s.replyTo(QStringLiteral("RNTO"))) == 250) {
        setParts([&] {
            QStringList parts = EarlierParts;
            parts.removeAll(part);
            return parts;
        }());
        m_lastError = errorBefore;
        status(QStringLiteral("Transfer Complete: %1 Bytes Total").arg(length));
        return true;
    }
    // RNTO went out and no reply to it came in step: whether the file took
    // its name is not known from the rename.
    const bool unknown = s.asked(QStringLiteral("RNTO")) && s.unanswered(QStringLiteral("RNTO"));
    const QString mayBeNamed = QStringLiteral(" The server may have given the file its name (%1) all the same: look "
                                              "on the server before sending it again.")
                                   .arg(destination);
    if (m_stopped) {
        // A stop while the server carries out the rename leaves it unknown.
        if (unknown) m_lastError += scrub(mayBeNamed);
        return false;
    }
    // Why no answer came: the replies out of step, the library's time limit,
    // or a connection that failed.
    const QString why = !renamed && (s.lost || limitReached(code))
                            ? lowered(m_lastError)
                            : QString::fromUtf8(curl().easy_strerror(static_cast<CURLcode>(code))) + QLatin1Char('.');
    QString answered = s.answerTo(QStringLiteral("RNTO"));
    if (answered.isEmpty() && !s.asked(QStringLiteral("RNTO"))) answered = s.answerTo(QStringLiteral("RNFR"));
    if (answered.isEmpty() && isNegativeReply(s.lastReply)) answered = s.lastReply;
    if (answered.isEmpty()) answered = s.unreadReply;
    const QString serverAnswered =
        answered.isEmpty() ? QStringLiteral(": ") + why : QStringLiteral(". The server answered: ") + answered +
                                                (answered.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
    // Where the part is after the rename says what became of the file: a part
    // removed was not renamed. It is asked on a connection of its own, as
    // after every failure of the transfer.
    if (s.handle) forgetConnection(s, s.controlSocket);
    const Removal removal = clearPart();
    QString text;
    if (unknown) {
        const QString noAnswer = QStringLiteral("no answer to its rename came: ") + why;
        if (removal == Removal::Removed)
            text = QStringLiteral("%1 arrived whole, but %2 Its part %3 was then removed from the server, so the file did "
                                  "not take its name: the server holds nothing of this upload.")
                       .arg(destination, noAnswer, part);
        else if (removal == Removal::Absent)
            text = QStringLiteral("%1 arrived whole, but %2 Its part %3 is no longer on the server.")
                       .arg(destination, noAnswer, part) +
                   mayBeNamed;
        else
            text = QStringLiteral("%1 arrived whole under its part name %2, but %3").arg(destination, part, noAnswer) +
                   mayBeNamed;
    } else if (removal == Removal::Removed) {
        text = QStringLiteral("%1 arrived whole, but the server did not give it its name%2 Its part %3 was removed from "
                              "the server, which holds nothing of this upload.")
                   .arg(destination, serverAnswered, part);
    } else if (removal == Removal::Absent) {
        text = QStringLiteral("%1 arrived whole, but the server did not give it its name%2 Its part %3 is no longer on "
                              "the server.")
                   .arg(destination, serverAnswered, part);
    } else {
        text = QStringLiteral("%1 arrived whole under its part name %2, but the server did not give it its name%3")
                   .arg(destination, part, serverAnswered) +
               stillThere;
    }
    m_lastError = scrub(text);
    return false;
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
    perform(urlFor(m_directory + name));
    if (m_stopped || !m_session) return Presence::Unknown;
    const QString sizeReply = m_session->replyTo(QStringLiteral("SIZE"));
    if (saysSize(sizeReply)) return Presence::Present;
    if (saysNoSuchFile(sizeReply)) return Presence::Absent;
    // The size refused for another reason, or not said: the listing of that
    // one name says whether the server holds it.
    if (!perform(urlFor(m_directory), {.listed = name}))
        return !m_stopped && m_session && saysNoSuchFile(m_session->replyTo(QStringLiteral("NLST"))) ? Presence::Absent
                                                                                                     : Presence::Unknown;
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
        if (removePart(earlier) != Removal::Kept) continue;
        if (m_stopped) return false;
        // DELE's own reply, or what put the replies out of step.
        QString refusal;
        if (m_session) refusal = m_session->lost ? m_session->lostText : m_session->answerTo(QStringLiteral("DELE"));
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

clsFTP::Removal clsFTP::removePart(const QString& part) {
    if (!m_session) return Removal::Kept;
    // The error of the failed upload stays the one reported.
    const QString error = m_lastError;
    perform(urlFor(m_directory), {.after = {QStringLiteral("DELE ") + part}});
    // A stop says so.
    if (!m_stopped) m_lastError = error;
    if (m_stopped || !m_session) return Removal::Kept;
    // Removed on DELE's success alone (the library takes any reply below 400
    // as one); gone where the server says it has no such file.
    const QString reply = m_session->replyTo(QStringLiteral("DELE"));
    if (replyCode(reply) == 250) return Removal::Removed;
    if (saysNoSuchFile(reply)) return Removal::Absent;
    return Removal::Kept;
}

}  // namespace pd::net
