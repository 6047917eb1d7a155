#pragma once
// The checks a working database passes before the program works on it: a file
// copied in from elsewhere, changed by another program or damaged is refused,
// in words that name the file and the cause, before anything writes to it.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace pd {

// What is wrong, for the program, with the working database that conn has
// open (from its file, filePath()), each cause in words; empty when nothing
// is. Only reads: the file and its write-ahead log are left as they are.
//  - SQLite's check of the whole file (every page, every index against its
//    table) finds no damage;
//  - a write-ahead log beside the file is the file's own: its header is one
//    SQLite reads, of the file's page size, and the file read with it is as
//    sound as the file read without it (a log of another database, applied
//    to this file's pages, damages it);
//  - every table and column of the program's schema is there (those the
//    opening adds to a file made before them aside), and a table of the
//    schema holds no column the schema does not make;
//  - it holds no view and no trigger the program's schema does not make.
QStringList workingDatabaseFaults(db::Connection& conn);

// Opens the file at path as workingDatabaseFaults reads it, checks it and
// raises VbError (err::DatabaseError) naming the file and its faults when it
// has any (a file that does not open: SQLite's reason); a file with no table
// at all is no working database either. conn, when it is open on that file,
// is read instead of opening the file again. Nothing is written to the file
// or its log, and no log is moved into it.
void checkWorkingDatabase(const QString& path, db::Connection* conn = nullptr);

// The columns of a table of the program's schema, in the schema's order
// (that of a fresh database; a database made before a column was added keeps
// it last); empty for a table the schema does not make.
QStringList schemaColumnsOf(const QString& table);

// A table's stored columns (as a database keeps them) in the schema's order;
// those the schema does not make follow, in their stored order.
QStringList inSchemaOrder(const QString& table, const QStringList& stored);

// Whether a rollback journal stands beside the database file at path: the
// first read of a connection that may write rolls it back into the file,
// which checkWorkingDatabase does on a copy first.
bool hasRollbackJournal(const QString& path);

// The text of a refused working database: its file and the causes.
QString refusedWorkingDatabaseText(const QString& path, const QStringList& faults);

}  // namespace pd
