#pragma once
// Write-ahead-log checkpoints of a database file.

#include <QString>
#include <QStringList>

namespace pd::db {

class Connection;

// Moves every commit that the database file at path still holds in its
// write-ahead log into the file itself and empties the log, so that a byte
// copy of the file holds all of it. A file without a log is left alone.
// Raises VbError when the database cannot be opened or checkpointed (another
// connection in the middle of a transaction keeps it busy).
void checkpointFile(const QString& path);

// Holds back, for the object's lifetime, the automatic checkpoint that a
// commit of the connection takes when it leaves its write-ahead log at the
// connection's size for it (PRAGMA wal_autocheckpoint): the commit returns
// once the log is written, and run() takes the checkpoint afterwards, where
// the caller chooses (on a thread of its own, beside other work, while
// nothing else uses the connection). The automatic checkpoint is as it was
// once the object is gone. A connection without a size for it (0) takes
// none either way.
class HeldCheckpoint {
public:
    explicit HeldCheckpoint(Connection& c);
    ~HeldCheckpoint();
    // The checkpoints the commits since held back, as the automatic one
    // takes them (passive: what a reader still uses stays in the log; a
    // failure is no failure of the commit, and is not told).
    void run() noexcept;
    HeldCheckpoint(const HeldCheckpoint&) = delete;
    HeldCheckpoint& operator=(const HeldCheckpoint&) = delete;

private:
    Connection& c;
    int pages = 0;       // the automatic checkpoint's size, in pages (0: none)
    QStringList due;     // the databases whose log reached it
};

}  // namespace pd::db
