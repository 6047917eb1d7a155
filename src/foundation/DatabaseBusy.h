#pragma once
// A busy database (another program holds its write lock past the busy
// timeout) is an expected condition, not a program error: the user is asked
// whether to try again, and nothing typed or chosen is lost either way.

#include <QString>
#include <functional>

namespace pd {

inline const QString kDatabaseBusyQuestion =
    QStringLiteral("The database is in use by another program. Try again?");

// Asks the question (Retry and Cancel, Retry the default). True for Retry.
bool askRetryDatabaseBusy();

// Runs work; while it fails because the database is busy, asks whether to try
// again and runs it again from its start. True when it completed, false when
// the user cancelled. Other failures pass through to the caller.
bool retryWhileDatabaseBusy(const std::function<void()>& work);

}  // namespace pd
