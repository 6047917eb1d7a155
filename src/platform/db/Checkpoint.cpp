/*
 * Controls when a write-ahead log is moved into its database, in two independent ways.
 * checkpointFile opens a connection of its own and empties a file's log. HeldCheckpoint puts a
 * hook on an existing connection that notes which logs have grown enough; run then checkpoints
 * those, and the destructor restores the automatic setting.
 */
#include "platform/db/Checkpoint.h"

#include "platform/db/Connection.h"
#include "platform/runtime/VbError.h"

#include <QFileInfo>

#include <utility>

#include <sqlite3.h>

namespace pd::db {

void checkpointFile(const QString& path) {
    // Without a log beside it the file is not even opened.
    if (!QFileInfo::exists(path + QStringLiteral("-wal"))) return;
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        Connection::waitForLocksOf(db, Connection::kDefaultBusyTimeoutMs);
        // The first read tells the connection that the file keeps a log.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    // The message belongs to the handle, so it is copied before the close. A failed open can leave
    // no handle; then the code's general text serves.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw VbError(3051, QStringLiteral("The database '%1' could not be brought up to date before copying: %2")
                                .arg(path, message));
}

HeldCheckpoint::HeldCheckpoint(Connection& c) : c(c) {
    // Read before the hook goes in: SQLite's automatic checkpoint is itself such a hook, and the
    // next call replaces it.
    pages = static_cast<int>(c.scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toLong());
    // Called by each commit that writes a log, with the log's size.
    sqlite3_wal_hook(
        c.handle(),
        [](void* self, sqlite3*, const char* schema, int frames) {
            // SQLite keeps this object's address, so the object must stay in place until its
            // destructor has replaced the hook.
            auto* held = static_cast<HeldCheckpoint*>(self);
            const QString name = QString::fromUtf8(schema);
            // With a size of 1000, a commit leaving 999 frames notes nothing and one leaving 1000
            // notes the schema, once however many commits follow.
            if (held->pages > 0 && frames >= held->pages && !held->due.contains(name)) held->due << name;
            return SQLITE_OK;
        },
        this);
}

HeldCheckpoint::~HeldCheckpoint() {
    // Puts SQLite's own checkpoint back in place of the hook, with its size.
    if (c.handle()) sqlite3_wal_autocheckpoint(c.handle(), pages);
}

void HeldCheckpoint::run() noexcept {
    // The list is emptied as it is taken, so a second run without new commits does nothing.
    for (const QString& schema : std::exchange(due, {}))
        sqlite3_wal_checkpoint_v2(c.handle(), schema.toUtf8().constData(), SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace pd::db
