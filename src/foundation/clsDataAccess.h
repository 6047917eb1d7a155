#pragma once
// Generic data access: read a statement's result into a client-side row set,
// write a changed row set back in one batch, run an action statement, empty a
// table and copy a table's structure into another database. The object keeps
// nothing between calls.
//
// Every operation takes a connection text and (except ZapTable and AddTable) a
// connection; with no connection it opens one of its own on the text for that
// one call. Failures are shown by the error-report routine (source
// "clsDataAccess"); Retry runs the operation again from its start, Ignore
// returns its failure result.
//
// Values from users, files or rows go through the overloads with bound
// parameters; statements given as plain text are for texts the program builds
// from its own constants and identifiers.

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <memory>

namespace pd {

class clsDataAccess {
public:
    // Reads the statement's result over objConnection, or over a connection of
    // its own opened on strConnect and closed again after reading. The set is
    // returned cut loose from the connection unless blnLeaveConnected; a set read
    // over a connection of its own is always returned cut loose, since that
    // connection does not outlive the call. After Ignore the result is a closed
    // set (never null), whose first read fails in the caller.
    std::unique_ptr<db::Recordset> GetRecordset(
        const QString& strSQLQuery, const QString& strConnect, db::Connection* objConnection,
        bool blnLeaveConnected = false,
        db::CursorLocation CursorLoc = db::CursorLocation::Client,
        db::CursorType CursorType = db::CursorType::Static,
        db::LockType LockType = db::LockType::BatchOptimistic,
        db::CommandType CmdType = db::CommandType::Text);
    std::unique_ptr<db::Recordset> GetRecordset(
        const QString& strSQLQuery, const db::Params& params, const QString& strConnect,
        db::Connection* objConnection, bool blnLeaveConnected = false,
        db::CursorLocation CursorLoc = db::CursorLocation::Client,
        db::CursorType CursorType = db::CursorType::Static,
        db::LockType LockType = db::LockType::BatchOptimistic,
        db::CommandType CmdType = db::CommandType::Text);

    // Writes every pending change of rsSet in one transaction. Returns true on
    // success. A failed write is reported; after Ignore the result is false, the
    // database is unchanged and the set keeps its pending changes, and the
    // caller must write nothing further. The set is cut loose from the
    // connection afterwards in either case.
    bool SubmitRecordset(db::Recordset& rsSet, const QString& strConnect,
                         db::Connection* objConnection);

    // Runs an action statement. Returns true on success, false after Ignore.
    bool ExecuteQuery(const QString& strSQLQuery, const QString& strConnect,
                      db::Connection* objConnection);
    bool ExecuteQuery(const QString& strSQLQuery, const db::Params& params,
                      const QString& strConnect, db::Connection* objConnection);

    QString GetConnectionString() const { return QString(""); }
    db::Connection* GetConnection(const QString& strConnect) const { return nullptr; }
    void CloseConnection(db::Connection* objConnection) const {}

    // "DELETE FROM <sTable> " followed by "WHERE <sWhere>" when sWhere is not
    // empty, on a connection of its own opened on strConnect. sTable must be a
    // program identifier. Returns true when the delete ran, false after Ignore.
    bool ZapTable(const QString& sTable, const QString& strConnect, const QString& sWhere);
    bool ZapTable(const QString& sTable, const QString& strConnect, const QString& sWhere,
                  const db::Params& params);

    // Creates in the database of dbsNew a table named TableName with the columns
    // (numeric as DOUBLE, text keeping its size, NOT NULL kept) and the primary
    // key of the working database's table of that name. Returns true on success.
    bool AddTable(db::Catalog& dbsNew, const QString& TableName);

private:
    std::unique_ptr<db::Recordset> read(const QString& sql, const db::Params& params,
                                        const QString& strConnect, db::Connection* objConnection,
                                        bool blnLeaveConnected, db::CursorLocation CursorLoc,
                                        db::CursorType CursorType, db::LockType LockType,
                                        db::CommandType CmdType);
    bool execute(const QString& procedure, const QString& sql, const db::Params& params,
                 const QString& strConnect, db::Connection* objConnection);
};

}  // namespace pd
