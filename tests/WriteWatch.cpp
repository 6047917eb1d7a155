#include "WriteWatch.h"

#include "platform/files/CheckedFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <set>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pd::test {

namespace {

std::atomic<WriteWatch*> g_active{nullptr};

const QString kOwnBegin = QStringLiteral(".pd-own-writes-begin-");
const QString kOwnEnd = QStringLiteral(".pd-own-writes-end-");
const QString kSync = QStringLiteral(".pd-write-watch-sync-");

bool isMarker(const QString& name) {
    return name.startsWith(kOwnBegin) || name.startsWith(kOwnEnd) || name.startsWith(kSync);
}

// SQLite's own files: its journals and their kin by name, its temporaries by
// their name, a database by its first bytes (read from the file as it is
// named now, else through the descriptor held since it was made, for a
// database removed at once).
bool isSqliteFile(const QString& path, const QString& name, int held) {
    if (name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal")) ||
        name.endsWith(QLatin1String("-shm")) || name.startsWith(QLatin1String("etilqs_")))
        return true;
    static const QByteArray header("SQLite format 3", 16);
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) return f.read(16) == header;
    char first[16] = {};
    return held >= 0 && ::pread(held, first, sizeof first, 0) == 16 && QByteArray(first, 16) == header;
}

}  // namespace

struct WriteWatch::State {
    int fd = -1;
    int stop = -1;
    QString markerFolder;
    std::mutex m;
    std::condition_variable seen;
    std::map<int, QString> folders;   // watch descriptor -> folder
    std::map<QString, int> held;      // a file made under a name of its own -> a descriptor read from
    std::map<uint32_t, bool> movedFrom;   // a rename's cookie -> whether it took a checked temporary
    std::map<QString, bool> arrived;  // a file renamed from a checked temporary, not yet closed
    std::map<uint32_t, int> movingHeld;   // a rename's cookie -> the descriptor held of the file renamed
    QStringList others;               // what other programs write
    std::set<QString> databases;      // files whose journal, WAL or shared memory SQLite made
    QStringList plain;
    int ownDepth = 0;
    long long synced = 0;
    long long nextMark = 0;
    bool overflow = false;
    std::thread reader;

    void add(const QString& folder) {
        const int wd = ::inotify_add_watch(fd, QFile::encodeName(folder).constData(),
                                           IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
        if (wd < 0) return;
        {
            std::lock_guard lock(m);
            folders[wd] = folder;
        }
        // What was made before the watch took hold.
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        while (it.hasNext()) {
            const QString sub = it.next();
            if (it.fileInfo().isDir()) {
                if (!isMarker(it.fileName())) add(sub);
            } else {
                made(sub, it.fileName());
            }
        }
    }

    // A file made: SQLite's companions name its database; a file under a name
    // of its own is held open for reading, so that its first bytes can be read
    // even once it is gone.
    void made(const QString& path, const QString& name) {
        for (const char* companion : {"-journal", "-wal", "-shm"})
            if (path.endsWith(QLatin1String(companion)))
                databases.insert(path.left(path.size() - qsizetype(qstrlen(companion))));
        if (files::isCheckedTemporaryName(name) || held.count(path)) return;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) held[path] = fd;
    }

    void handle(const inotify_event& e) {
        if (e.mask & IN_Q_OVERFLOW) {
            std::lock_guard lock(m);
            overflow = true;
            return;
        }
        QString folder;
        {
            std::lock_guard lock(m);
            const auto at = folders.find(e.wd);
            if (at == folders.end()) return;
            folder = at->second;
        }
        const QString name = e.len ? QFile::decodeName(e.name) : QString();
        const QString path = folder + QLatin1Char('/') + name;
        if (e.mask & IN_ISDIR) {
            if ((e.mask & IN_CREATE) && name.startsWith(kOwnBegin)) {
                std::lock_guard lock(m);
                ++ownDepth;
            } else if ((e.mask & IN_CREATE) && name.startsWith(kOwnEnd)) {
                std::lock_guard lock(m);
                --ownDepth;
            } else if ((e.mask & IN_CREATE) && name.startsWith(kSync)) {
                std::lock_guard lock(m);
                synced = name.mid(kSync.size()).toLongLong();
                seen.notify_all();
            } else if (e.mask & (IN_CREATE | IN_MOVED_TO)) {
                add(path);
            }
            return;
        }
        if (e.mask & IN_CREATE) {
            made(path, name);
            return;
        }
        if (e.mask & IN_DELETE) {
            if (const auto at = held.find(path); at != held.end()) {
                ::close(at->second);
                held.erase(at);
            }
            arrived.erase(path);
            return;
        }
        if (e.mask & IN_MOVED_FROM) {
            movedFrom[e.cookie] = files::isCheckedTemporaryName(name);
            if (const auto at = held.find(path); at != held.end()) {
                movingHeld[e.cookie] = at->second;
                held.erase(at);
            }
            arrived.erase(path);
            return;
        }
        if (e.mask & IN_MOVED_TO) {
            if (const auto at = held.find(path); at != held.end()) {   // a file replaced
                ::close(at->second);
                held.erase(at);
            }
            if (const auto at = movingHeld.find(e.cookie); at != movingHeld.end()) {
                held[path] = at->second;
                movingHeld.erase(at);
            }
            const auto from = movedFrom.find(e.cookie);
            if (from != movedFrom.end() && from->second) arrived[path] = true;
            else arrived.erase(path);
            if (from != movedFrom.end()) movedFrom.erase(from);
            return;
        }
        if (!(e.mask & IN_CLOSE_WRITE)) return;
        {
            std::lock_guard lock(m);
            if (ownDepth > 0) return;
            for (const QString& other : others)
                if (path == other || path.startsWith(other + QLatin1Char('/'))) return;
        }
        // The checked writer lets go of its temporary once it is in place.
        if (const auto at = arrived.find(path); at != arrived.end()) {
            arrived.erase(at);
            return;
        }
        const auto h = held.find(path);
        // A file written and removed before the watch could look at it (a
        // private copy of the database the export makes and drops) is none
        // that a torn write could leave behind.
        if (h == held.end() && !QFileInfo::exists(path)) return;
        if (files::isCheckedTemporaryName(name) || databases.count(path) ||
            isSqliteFile(path, name, h == held.end() ? -1 : h->second))
            return;
        std::lock_guard lock(m);
        if (!plain.contains(path)) plain << path;
    }

    void run() {
        alignas(inotify_event) char buffer[64 * 1024];
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) continue;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                handle(*e);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
};

WriteWatch::WriteWatch(const QStringList& folders) : m_state(std::make_unique<State>()) {
    m_state->fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    m_state->stop = ::eventfd(0, EFD_CLOEXEC);
    for (const QString& f : folders) watch(f);
    m_state->reader = std::thread([s = m_state.get()] { s->run(); });
    g_active = this;
}

WriteWatch::~WriteWatch() {
    if (g_active == this) g_active = nullptr;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_state->stop, &one, sizeof one);
    m_state->reader.join();
    for (const auto& [path, fd] : m_state->held) ::close(fd);
    for (const auto& [cookie, fd] : m_state->movingHeld) ::close(fd);
    ::close(m_state->fd);
    ::close(m_state->stop);
}

void WriteWatch::watch(const QString& folder) {
    const QString path = QDir(folder).absolutePath();
    if (m_state->markerFolder.isEmpty()) m_state->markerFolder = path;
    m_state->add(path);
}

void WriteWatch::mark(const char* what) {
    long long number = 0;
    {
        std::lock_guard lock(m_state->m);
        number = ++m_state->nextMark;
    }
    const QString prefix = qstrcmp(what, "begin") == 0 ? kOwnBegin : qstrcmp(what, "end") == 0 ? kOwnEnd : kSync;
    const QByteArray marker = QFile::encodeName(m_state->markerFolder + QLatin1Char('/') + prefix + QString::number(number));
    ::mkdir(marker.constData(), 0700);
    ::rmdir(marker.constData());
    if (prefix == kSync) {
        std::unique_lock lock(m_state->m);
        m_state->seen.wait(lock, [&] { return m_state->synced >= number; });
    }
}

QStringList WriteWatch::takePlainWrites() {
    mark("sync");
    std::lock_guard lock(m_state->m);
    QStringList out = m_state->plain;
    if (m_state->overflow) out << QStringLiteral("(events were lost: the watch's queue overflowed)");
    m_state->plain.clear();
    m_state->overflow = false;
    return out;
}

WriteWatch* WriteWatch::active() { return g_active; }

void WriteWatch::otherProgram(const QString& path) {
    WriteWatch* w = active();
    if (!w) return;
    std::lock_guard lock(w->m_state->m);
    w->m_state->others << QDir(path).absolutePath();
}

OwnWrites::OwnWrites() {
    if (WriteWatch* w = WriteWatch::active()) w->mark("begin");
}

OwnWrites::~OwnWrites() {
    if (WriteWatch* w = WriteWatch::active()) w->mark("end");
}

}  // namespace pd::test
