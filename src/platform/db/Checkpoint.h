#pragma once
// Write-ahead-log checkpoints of a database file.

#include <QString>

namespace pd::db {

// Moves every commit that the database file at path still holds in its
// write-ahead log into the file itself and empties the log, so that a byte
// copy of the file holds all of it. A file without a log is left alone.
// Raises VbError when the database cannot be opened or checkpointed (another
// connection in the middle of a transaction keeps it busy).
void checkpointFile(const QString& path);

}  // namespace pd::db
