#pragma once
// The database utility: one connection to a database file with a catalog bound
// to it, new row sets ready to be opened on it, the tables, columns and key
// columns of a table, the kind of a column's type and a one-value lookup.
//
// One global instance (gAdoUtil) holds the program's shared connection to the
// working database; other users create instances of their own, whose
// connection opens the first time Conn() or cat() is read.
//
// The held db::Connection object lives as long as this utility object: OpenConn,
// CloseConn and ResetMDBFile close and reopen that same object, so a
// db::Connection& taken from Conn() (or a row set bound to it) never dangles; it
// refers to whichever file the utility has open at the time.

#include "foundation/clsMyCollection.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <memory>

namespace pd {

// Table and column names that statements splice into their text must be names
// of the program's own tables and columns: a letter or "_" followed by letters,
// digits and "_". Anything else is refused.
bool isProgramIdentifier(const QString& name);
// Raises VbError(5) naming what was refused unless isProgramIdentifier(name).
void requireProgramIdentifier(const QString& name, const QString& what);

class clsMyAdoUtils {
public:
    // Builds ConnectionString on the global context's MDBFile and copies it into
    // gConnectionString. Nothing is opened.
    clsMyAdoUtils();
    ~clsMyAdoUtils();
    clsMyAdoUtils(const clsMyAdoUtils&) = delete;
    clsMyAdoUtils& operator=(const clsMyAdoUtils&) = delete;

    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Persist Security Info=False".
    QString ConnectionString;

    // Points the object at another file: an empty path is first replaced by the
    // global context's MDBFile (and the caller's variable receives it). The held
    // connection is closed if open; the next Conn() opens the new file.
    // gConnectionString is not changed.
    void ResetMDBFile(QString& path);

    // A new, unopened row set with cursor type dynamic, cursor location client,
    // page size 1 and lock type pessimistic.
    std::unique_ptr<db::Recordset> getNewRecordSet() const;

    // The connection, opened first (OpenConn) when it is not open. After a
    // failed open answered with Ignore, the unopened connection is returned.
    db::Connection& Conn();
    // The catalog bound to the connection, opened first when it is not open.
    db::Catalog& cat();

    // Opens the connection on ConnectionString (an open connection is closed
    // first) and binds the catalog to it.
    void OpenConn();
    // The same, raising the failure (VbError) instead of reporting it.
    void OpenConnOrThrow();
    // The same, for the first opening of the object: a connection already open
    // on the file ConnectionString names (its schema read) is taken in place
    // of opening the file again; any other is closed, and the file opened.
    void OpenConnOrThrow(std::unique_ptr<db::Connection> opened);
    // Closes the connection when it is open; otherwise does nothing.
    void CloseConn();

    // The working database's upgrade (upgradeWorkingDatabase) runs as the
    // connection opens. One that could not run then (another program holds
    // the file past the busy wait, the disk is full, the file is read-only)
    // leaves the database as it was and is due: it runs again here, before
    // work that reads the form catalog. True when the database is up to date
    // (the connection opened first when it is not open); otherwise false, and
    // why (when given) receives what is wrong and what to do, in words.
    bool upgradeIfDue(QString* why = nullptr);
    // The words of the last failed upgrade; empty when none is due.
    QString upgradeDueText() const { return m_upgradeDue; }

    clsMyCollection getTables();
    clsMyCollection getFields(const QString& tableName);
    // The table's key columns from the table metadata (clsTableCols::getPKeys);
    // the catalog is not asked.
    clsMyCollection getPKFields(const QString& tableName) const;

    // "NA" when either name is empty; otherwise "NUMBER", "DATE", "STRING" or
    // "OTHER" for the catalog column's type. An unknown table or column is
    // reported; after Ignore the result is "".
    QString getFieldDataType(const QString& tableName, const QString& fieldName);
    // "NA" when the field's value is Null (or cannot be read, after Ignore);
    // otherwise the kind of the field's type.
    QString getFieldDataTypeNew(const db::Field& field);

    // The value of the first row of "Select <fieldText> from <table> where
    // <whereText>" over Conn(). The column returned is named by fieldText from
    // its tenth character on (the first nine are "distinct "). fieldText and
    // tableName must be program identifiers (fieldText may carry the
    // "distinct " prefix). A failing statement is reported (Ignore gives Empty);
    // when no row matches, NoCurrentRecord (3021) is raised to the caller.
    //
    // The where text is spliced as it stands: only for texts the program builds
    // from its own constants. Any value from a user, a file or a row must go
    // through the overload with bound parameters ("COL = ?").
    Variant Dlookup(const QString& fieldText, const QString& tableName, const QString& whereText);
    Variant Dlookup(const QString& fieldText, const QString& tableName,
                    const QString& whereWithPlaceholders, const db::Params& params);

private:
    static QString connectionStringFor(const QString& path);

    // Runs the upgrade on the open connection; records its failure in words.
    bool runUpgrade();

    std::unique_ptr<db::Connection> m_conn;
    db::Catalog m_cat;
    QString m_upgradeDue;   // what the failed upgrade said; empty when none is due
};

// The global instance holding the shared connection. gAdoUtil() raises "Object
// required" (424) before it exists.
clsMyAdoUtils& gAdoUtil();
bool hasGlobalAdoUtil();

// Puts the working database's file into write-ahead-log mode (kept with the
// file) with full syncs; a file that cannot switch now keeps its mode. A copy
// of such a file goes through SQLite (its backup or VACUUM INTO), never a
// plain file copy while it is open: the latest commits may still be in the log.
void useWriteAheadLog(db::Connection& conn);

// Columns added to the working database's tables after files were made
// without them (the cost pool worksheet's ThreSmallOtherSELPA, Thre and
// ExcessCost, the small school worksheets' CurrentYearData): a file that
// lacks one gets it, empty. Views whose definitions
// changed since (the forms status report's CHECKLIST and STATUS) are made
// anew from the program's schema, and the form catalog takes the changes to
// its rows it has not had (upgradeCatalog). Each change is decided by reading
// the database, and a database that has them all is not written but for its
// count when another program wrote a different one (a file that cannot take
// that write keeps it, and nothing is due). The working
// connection runs it when it opens; a file it cannot change (read-only, busy,
// full) opens as it is, and the upgrade is due (clsMyAdoUtils::upgradeIfDue).
// A later version's database (refuseLaterVersion) is not written: the
// refusal is raised.
void upgradeWorkingDatabase(db::Connection& conn);
// Whether the column is one of those upgradeWorkingDatabase adds to a file
// made without it (letter case aside).
bool isColumnAddedAtOpening(const QString& table, const QString& column);
// The changes to the form catalog's rows since the first version (the
// charter block grant marked for county offices; each form's program group of
// the certified export, the kind of LEA whose form it is). Each is made where
// the catalog's own rows lack it, whatever PRAGMA user_version says; the
// changes and the count of them, catalogVersion(), are written in one
// transaction, the count last, only when something is due. A fresh database
// gets them as the database builder opens it.
void upgradeCatalog(db::Connection& conn);
int catalogVersion();
// Before work that reads the form catalog (the certified export,
// certification, the imports, the prints): the shared connection's due
// upgrade runs again (clsMyAdoUtils::upgradeIfDue). True when the database is
// up to date; otherwise what is wrong and what to do are said in an OK box,
// and the work is not to be done.
bool workingDatabaseUpToDate();
// A database whose PRAGMA user_version is above catalogVersion() was marked
// by a later version of the program: its catalog and views are that
// version's, and this one neither reads nor rewrites them. Raises VbError
// (err::DatabaseError) saying so in words; does nothing for any other.
void refuseLaterVersion(db::Connection& conn);
// What is wrong and what to do, in words, when the upgrade failed with
// failure: the certified export, certification, the imports and the prints
// wait for it.
QString upgradeFailedText(const std::exception& failure);
void createGlobalAdoUtil();    // replaces any existing one with a new, unopened object
void destroyGlobalAdoUtil();

}  // namespace pd
