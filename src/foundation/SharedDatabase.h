#pragma once
// Operations on database files that more than one service needs: replacing a
// file atomically with a copy of another, and pointing the shared connection
// at a file.

#include <QString>

namespace pd {

// Copies source byte for byte over target through the checked writer: the
// copy is written to a temporary file in the target's folder and renamed over
// the target only once it is complete and flushed, so whatever fails (a disk
// that fills during the last part included), an existing target stays as it
// was. Stale journal files of the replaced target are removed.
struct FileCopyResult {
    enum class Status {
        Copied,
        SourceLocked,   // another process holds a lock on the source
        TargetLocked,   // another process holds a lock on the existing target
        Failed,         // any other failure; error says what the system reported
    };
    Status status = Status::Failed;
    QString error;
    bool ok() const { return status == Status::Copied; }
};
FileCopyResult replaceFileWithCopy(const QString& source, const QString& target);

// What a failed copy (Status::Failed) tells the user: "<source> could not be
// copied to <target>: " and the reason, a full disk said as such.
QString copyFailureText(const FileCopyResult& result, const QString& source, const QString& target);

// Points the shared connection at a file: CloseConn, ResetMDBFile, OpenConn on
// the global database utility. An empty path means the session context's
// MDBFile (the reconciliation file in reconciliation mode, else the working
// database). A file that cannot be opened is reported by the utility itself.
void pointSharedConnectionAt(const QString& path = QString());

}  // namespace pd
