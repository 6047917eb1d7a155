#pragma once
// A busy database (another program holds its write lock past the busy
// timeout) and a full one (the disk, or the database's size limit, leaves no
// room for a write) are expected conditions, not program errors: the user is
// asked whether to try again, and nothing typed or chosen is lost either way.

#include <QString>
#include <exception>
#include <functional>

namespace pd {

inline const QString kDatabaseBusyQuestion =
    QStringLiteral("The database is in use by another program. Try again?");
inline const QString kDatabaseFullQuestion =
    QStringLiteral("The database or disk is full: nothing was written. Make room on the disk, then try again?");

// A database that cannot be written at all (read-only to this user) is no
// program error either, and trying again does not mend it: it is said once
// in words.
inline const QString kDatabaseReadOnlyNotice = QStringLiteral(
    "The database cannot be written: its file, or the folder it is in, is read-only. Nothing was saved. "
    "Have them made writable, then start the program again.");

// Says kDatabaseReadOnlyNotice in an OK box (Escape ends it), the first time
// only in the process: every later write fails the same way.
void tellDatabaseReadOnly();

// Asks the question (Retry and Cancel, Retry the default). True for Retry.
bool askRetryDatabaseBusy();
bool askRetryDatabaseFull();

// Asked by long work when the database is busy or full (the failure given):
// true runs the failed part again, false gives the work up. The program's
// answer is askRetryAfter; tests and batch runs give their own.
using RetryQuestion = std::function<bool(const std::exception& failure)>;

// True for a failure that trying again may mend: a busy or a full database.
bool isDatabaseRetryable(const std::exception& e);

// Asks the question that fits the failure (true for Retry); false, without
// asking, for any failure that is not a busy or a full database.
bool askRetryAfter(const std::exception& e);

// Runs work; while it fails because the database is busy or full, asks
// whether to try again and runs it again from its start. True when it
// completed, false when the user cancelled. Other failures pass through to
// the caller. cancelledFull, when given, tells on a cancel whether the
// database was full rather than busy.
bool retryWhileDatabaseBusy(const std::function<void()>& work, bool* cancelledFull = nullptr);

}  // namespace pd
