#pragma once
// The checks a working database passes before the program works on it: a file
// copied in from elsewhere, changed by another program or damaged is refused,
// in words that name the file and the cause, before anything writes to it.

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pd {

// What stands beside a working database for SQLite to read with it, as the
// files are before any connection opens the database: read from the files
// themselves, which a process may do only while no connection of it has the
// database open (closing any descriptor of a file ends every lock the
// process holds on it, its connections' among them).
struct DatabaseLeftovers {
    QString path;        // the database as the program names it
    QString file;        // its file, every link resolved: SQLite reads the log and journal beside it
    QByteArray fileHead; // the file's first 100 bytes (fewer for a shorter file)
    QByteArray logHead;  // the write-ahead log's first 32 bytes
    bool log = false;    // a write-ahead log of a byte or more stands beside the file
    bool journal = false;// a rollback journal of a byte or more stands beside the file
    // Whether SQLite would read, and a connection that may write would
    // checkpoint or roll back, something beside the file.
    bool any() const { return log || journal; }
    QString logPath() const { return file + QStringLiteral("-wal"); }
    QString journalPath() const { return file + QStringLiteral("-journal"); }
};

// The file of the database at path, every link resolved.
QString resolvedFile(const QString& path);

// Reads what stands beside the database at path. Call it before any
// connection of the process opens that database.
DatabaseLeftovers readLeftovers(const QString& path);

// What is wrong, for the program, with the working database that conn has
// open (from its file, filePath()), each cause in words; empty when nothing
// is. Only reads: the file and its write-ahead log are left as they are.
//  - SQLite's check of the whole file (every page, every index against its
//    table) finds no damage;
//  - a write-ahead log beside the file (found) is the file's own: its header is one
//    SQLite reads, of the file's page size, and the file read with it is as
//    sound as the file read without it (a log of another database, applied
//    to this file's pages, damages it);
//  - every table and column of the program's schema is there (those the
//    opening adds to a file made before them aside), and a table of the
//    schema holds no column the schema does not make;
//  - it holds no trigger the program's schema does not make (a view or a
//    table of a name the program does not use is the person's own).
// found is what stood beside the file before conn opened it.
QStringList workingDatabaseFaults(db::Connection& conn, const DatabaseLeftovers& found);

// Opens the file found names as workingDatabaseFaults reads it, checks it
// and raises VbError (err::DatabaseError) naming the file and its faults when
// it has any (a file that does not open: SQLite's reason); a file with no
// table at all is no working database either. conn, when it is open on that
// file, is read instead of opening the file again: it may be a connection
// that writes only where nothing stood beside the file (found.any() false),
// as nothing is judged before it reads. Nothing is written to the file or its
// log, and no log is moved into it; a connection of the check's own is
// closed before it returns, and conn is closed when the file is refused.
void checkWorkingDatabase(const DatabaseLeftovers& found, db::Connection* conn = nullptr);
// The same for the file at path, where no connection of the process has it open.
void checkWorkingDatabase(const QString& path);

// The program's record, beside the working database (its file, links
// resolved, with "-logbases" appended), of the marks a file a log of the
// program may be written against holds: the mark is the file header's
// application id, which the program sets anew at every opening (a write of
// page 1 like any other, checkpointed into the file with the rest), after
// putting it in the record. A log beside a file whose mark the record lacks
// was written against another copy of the file (a backup or a colleague's copy
// put over it): the check refuses it, and so a log other than the one the
// program had beside the file when it last wrote the record (a later
// session's, beside a backup of the file restored with its record). With no
// record (a log of a program that kept none) the log is judged by the other
// checks alone.
QString logBasesPathOf(const QString& file);

// Called on the working database once it is open and checked: moves its log
// into the file where nobody else reads it meanwhile, records the marks the
// file may hold from now on and gives it a new one. Failures (a read-only
// file, a busy or full one) leave the record and the mark as they were, and
// an ending under way (its waits given up) writes neither.
void markLogBase(db::Connection& conn);

// The columns of a table of the program's schema, in the schema's order
// (that of a fresh database; a database made before a column was added keeps
// it last); empty for a table the schema does not make.
QStringList schemaColumnsOf(const QString& table);

// A table's stored columns (as a database keeps them) in the schema's order;
// those the schema does not make follow, in their stored order.
QStringList inSchemaOrder(const QString& table, const QStringList& stored);

// The text of a refused working database: its file and the causes.
QString refusedWorkingDatabaseText(const QString& path, const QStringList& faults);

}  // namespace pd
