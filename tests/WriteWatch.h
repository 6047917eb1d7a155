#pragma once
// Finds the files written by another road than the checked writer from what
// happens on the disk: folders are watched (inotify, with every folder made
// or moved in under them), and a file is written by another road when bytes
// go into it, or it is cut or closed after writing, under a name that is not
// a checked writer's temporary; when it is renamed (a temporary put in place
// at once, a file moved in from outside) its new name is; when it appears
// whole (a file made unnamed and linked in, also under a temporary name
// renamed away before the watch looks, as QSaveFile replaces a file) or lies
// in a folder new to the watch, it is. A checked write fills its temporary and renames it into
// place. What is still there when the writes are taken counts: a file
// written and removed meanwhile is left out, and so are a database SQLite
// keeps (one whose journal, WAL or shared memory it made), those files and
// its temporaries. A copy of a database by another road is a plain write.
//
// What a test writes itself (a fixture's files) is set apart with OwnWrites.

#include <QString>
#include <QStringList>

#include <memory>

namespace pd::test {

class WriteWatch {
public:
    explicit WriteWatch(const QStringList& folders);
    ~WriteWatch();
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // Watches one more folder and those made under it.
    void watch(const QString& folder);
    // The plain writes seen since the start or the last take, each "path";
    // everything done before the call has been seen.
    QStringList takePlainWrites();
    // The watch running in this process, if any.
    static WriteWatch* active();
    // What another program writes (a server the test starts) at path, a
    // file or a folder: not the program's (the running watch, if any).
    static void otherProgram(const QString& path);

    struct State;

private:
    friend class OwnWrites;
    void mark(const char* what);
    std::unique_ptr<State> m_state;
};

// While one lives, the files written are the test's own (the running watch,
// if any, sets them apart). It begins and ends once the watch has read all
// that was done before, however far behind it was: what is written meanwhile
// is judged by when it was written, not by when the watch reads of it.
class OwnWrites {
public:
    OwnWrites();
    ~OwnWrites();
    OwnWrites(const OwnWrites&) = delete;
    OwnWrites& operator=(const OwnWrites&) = delete;
};

}  // namespace pd::test
