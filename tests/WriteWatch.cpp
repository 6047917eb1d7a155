#include "WriteWatch.h"

#include "platform/files/CheckedFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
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

// SQLite's companion files (its journals, WAL and shared memory) and its
// temporaries, by name.
bool isSqliteCompanion(const QString& name) {
    return name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal")) ||
           name.endsWith(QLatin1String("-shm")) || name.startsWith(QLatin1String("etilqs_"));
}

bool regularFile(const QString& path, off_t* size = nullptr) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size) *size = st.st_size;
    return true;
}

}  // namespace

struct WriteWatch::State {
    int fd = -1;
    int stop = -1;
    QString markerFolder;
    std::mutex m;
    std::condition_variable seen;
    std::map<int, QString> folders;     // watch descriptor -> folder
    std::map<uint32_t, bool> movedFrom; // a rename's cookie -> whether it took a checked temporary
    std::set<uint32_t> movedWritten;    // the cookies of renames that took a file written by another road
    std::map<uint32_t, QStringList> movedFolders;   // a folder's rename's cookie -> its written files, below it
    std::map<QString, bool> arrived;    // a file renamed from a checked temporary, not yet closed
    std::set<QString> madeUnseen;       // files made whose name was gone before it was looked at
    std::set<uint32_t> movedUnseen;     // the cookies of renames that took such a file
    std::set<QString> written;          // files written by another road than the checked writer, as named now
    QStringList others;                 // what other programs write
    std::set<QString> databases;        // files whose journal, WAL or shared memory SQLite made
    int ownDepth = 0;
    std::mutex marking;                 // held while a marker is numbered and made: they arrive in number order
    long long handledMark = 0;          // the number of the last marker handled
    long long nextMark = 0;
    bool overflow = false;
    QStringList missedMarks;            // markers the reader did not reach in time
    std::thread reader;

    // Watches a folder and every folder under it. The files of a folder new
    // to the watch (made or moved in while it ran) were written before the
    // watch could see them: each counts as written.
    void add(const QString& folder, bool fresh) {
        const int wd = ::inotify_add_watch(fd, QFile::encodeName(folder).constData(),
                                           IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                               IN_MOVED_TO | IN_ONLYDIR);
        if (wd < 0) return;
        {
            std::lock_guard lock(m);
            folders[wd] = folder;
        }
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        while (it.hasNext()) {
            const QString sub = it.next();
            if (it.fileInfo().isDir()) {
                if (!isMarker(it.fileName())) add(sub, fresh);
            } else {
                made(sub, it.fileName());
                if (fresh) wrote(sub, it.fileName());
            }
        }
    }

    // A file made: SQLite's companions name its database.
    void made(const QString& path, const QString& name) {
        Q_UNUSED(name);
        std::lock_guard lock(m);
        for (const char* companion : {"-journal", "-wal", "-shm"})
            if (path.endsWith(QLatin1String(companion)))
                databases.insert(path.left(path.size() - qsizetype(qstrlen(companion))));
    }

    bool fromOtherProgram(const QString& path) {
        std::lock_guard lock(m);
        if (ownDepth > 0) return true;   // the test's own
        for (const QString& other : others)
            if (path == other || path.startsWith(other + QLatin1Char('/'))) return true;
        return false;
    }

    // Bytes went into a file by another road than the checked writer's (its
    // temporaries are its own; what it put in place is closed once more).
    void wrote(const QString& path, const QString& name) {
        if (files::isCheckedTemporaryName(name) || isSqliteCompanion(name) || fromOtherProgram(path)) return;
        std::lock_guard lock(m);
        written.insert(path);
    }

    // Whether path was written; it is no longer (it is gone or renamed).
    bool forget(const QString& path) {
        std::lock_guard lock(m);
        return written.erase(path) > 0;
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
            if ((e.mask & IN_CREATE) && isMarker(name)) {
                std::lock_guard lock(m);
                if (name.startsWith(kOwnBegin)) ++ownDepth;
                else if (name.startsWith(kOwnEnd)) --ownDepth;
                handledMark = name.mid(name.lastIndexOf(QLatin1Char('-')) + 1).toLongLong();
                seen.notify_all();
            } else if (e.mask & IN_MOVED_FROM) {
                // Its written files are named anew where it arrives.
                const QString under = path + QLatin1Char('/');
                QStringList below;
                std::lock_guard lock(m);
                for (auto it = written.begin(); it != written.end();) {
                    if (!it->startsWith(under)) {
                        ++it;
                        continue;
                    }
                    below << it->mid(under.size());
                    it = written.erase(it);
                }
                movedFolders[e.cookie] = below;
            } else if (e.mask & IN_MOVED_TO) {
                const auto within = movedFolders.find(e.cookie);
                add(path, within == movedFolders.end());
                if (within != movedFolders.end()) {
                    std::lock_guard lock(m);
                    for (const QString& below : within->second) written.insert(path + QLatin1Char('/') + below);
                    movedFolders.erase(within);
                }
            } else if (e.mask & IN_CREATE) {
                add(path, true);
            }
            return;
        }
        if (e.mask & IN_CREATE) {
            made(path, name);
            // A file that has its content as it appears was linked in whole
            // (a file made unnamed and linked, a second name of a file). One
            // whose name is gone already (linked under a temporary name and
            // renamed at once, as QSaveFile puts a file in place of another)
            // is looked at where the rename takes it.
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
                if (S_ISREG(st.st_mode) && st.st_size > 0) wrote(path, name);
            } else if (errno == ENOENT) {
                madeUnseen.insert(path);
            }
            return;
        }
        if (e.mask & IN_DELETE) {
            forget(path);
            arrived.erase(path);
            madeUnseen.erase(path);
            return;
        }
        if (e.mask & IN_MOVED_FROM) {
            movedFrom[e.cookie] = files::isCheckedTemporaryName(name);
            if (forget(path)) movedWritten.insert(e.cookie);
            if (madeUnseen.erase(path) > 0 && !files::isCheckedTemporaryName(name)) movedUnseen.insert(e.cookie);
            arrived.erase(path);
            return;
        }
        if (e.mask & IN_MOVED_TO) {
            const auto from = movedFrom.find(e.cookie);
            const bool checked = from != movedFrom.end() && from->second;
            if (checked) arrived[path] = true;
            else arrived.erase(path);
            // A file written by another road keeps that under its new name; a
            // file moved in from outside the watched folders was written there.
            if (movedWritten.erase(e.cookie) > 0 || from == movedFrom.end()) wrote(path, name);
            // A file made and renamed before its first name was looked at: it
            // was written when it has content here (or has moved on again).
            if (movedUnseen.erase(e.cookie) > 0) {
                off_t size = 0;
                if (!regularFile(path, &size) || size > 0) wrote(path, name);
            }
            if (from != movedFrom.end()) movedFrom.erase(from);
            return;
        }
        if (e.mask & IN_MODIFY) {
            wrote(path, name);
            return;
        }
        if (!(e.mask & IN_CLOSE_WRITE)) return;
        // The checked writer lets go of its temporary once it is in place.
        if (const auto at = arrived.find(path); at != arrived.end()) {
            arrived.erase(at);
            return;
        }
        wrote(path, name);
    }

    // The files written by another road that are still there: a file written
    // and removed (a private copy the program makes and drops) is none that a
    // torn write could leave behind; a database SQLite keeps is its own.
    // Called with m held.
    QStringList plainWrites() {
        QStringList out;
        for (const QString& path : written)
            if (regularFile(path) && !databases.count(path)) out << path;
        written.clear();
        return out;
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
    ::close(m_state->fd);
    ::close(m_state->stop);
}

void WriteWatch::watch(const QString& folder) {
    const QString path = QDir(folder).absolutePath();
    if (m_state->markerFolder.isEmpty()) m_state->markerFolder = path;
    m_state->add(path, false);
}

// Makes a marker and waits until the reader has handled it, and so every
// event before it: what was done before the call has been judged, and what
// is done after it is judged after the marker.
void WriteWatch::mark(const char* what) {
    const QString prefix = qstrcmp(what, "begin") == 0 ? kOwnBegin : qstrcmp(what, "end") == 0 ? kOwnEnd : kSync;
    long long number = 0;
    {
        std::lock_guard order(m_state->marking);
        {
            std::lock_guard lock(m_state->m);
            number = ++m_state->nextMark;
        }
        const QByteArray marker =
            QFile::encodeName(m_state->markerFolder + QLatin1Char('/') + prefix + QString::number(number));
        ::mkdir(marker.constData(), 0700);
        ::rmdir(marker.constData());
    }
    std::unique_lock lock(m_state->m);
    if (!m_state->seen.wait_for(lock, std::chrono::seconds(60), [&] { return m_state->handledMark >= number; }))
        m_state->missedMarks << QStringLiteral("(the watch did not reach its %1 marker in 60 s)").arg(QLatin1String(what));
}

QStringList WriteWatch::takePlainWrites() {
    mark("sync");
    std::lock_guard lock(m_state->m);
    QStringList out = m_state->plainWrites();
    if (m_state->overflow) out << QStringLiteral("(events were lost: the watch's queue overflowed)");
    m_state->overflow = false;
    out << m_state->missedMarks;
    m_state->missedMarks.clear();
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
