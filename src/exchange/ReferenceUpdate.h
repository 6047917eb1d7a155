#pragma once
// The reference update ("Get Latest"): sections of a text file merged into the
// reference tables by their keys. Only the directories are reference tables
// here (the LEA directory and the nonpublic school, agency and licensed
// children's institution directories); a file naming any other table is
// refused whole before anything is written.

#include "foundation/DatabaseBusy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pd::db {
class Connection;
}

namespace pd::exchange {

// The tables the update may write, and their key columns.
QStringList referenceTables();
QStringList referenceKeys(const QString& table);

struct ReferenceUpdateOutcome {
    enum class Kind {
        InvalidFile,    // an empty file or blank first line: the message only
        Refused,        // invalid format or a table it may not update: message, then status text
        Loaded          // the load pass ran: message, then status text
    };
    Kind kind = Kind::InvalidFile;
    QString message;
    QString statusText;
    // Of a load pass: the sections written and those refused (a section with
    // no rows is neither). The message says "completed" only when none was
    // refused; otherwise the status text names both by number and table.
    int sectionsWritten = 0;
    int sectionsRefused = 0;
};

// Both passes over the file's bytes, on conn. Each section is merged in one
// transaction of its own: a failing section writes nothing, and the sections
// before and after it are written. A section that meets a busy or full
// database asks askRetry: true merges it again, false refuses it and ends
// the load pass (the sections after it are not written); unset, the section
// is refused with its reason and the others go on.
ReferenceUpdateOutcome runReferenceUpdate(db::Connection& conn, const QByteArray& bytes, const QDateTime& now,
                                          const RetryQuestion& askRetry = {});

// "Get Latest Process....", the date and time, two line breaks.
QString referenceHeading(const QDateTime& now);

}  // namespace pd::exchange
