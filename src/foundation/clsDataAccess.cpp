/*
 * Runs SQL for callers that hold a connection or only a connection text, and copies a table's
 * structure to another database. The read, write and action calls get their connection from
 * connectionFor, use it and let closeOwn end it when it was opened for that call, so a caller's
 * connection stays open. Each operation's body runs inside guarded, which turns a raised error
 * into a report and a success flag. Since Retry runs a body again from its start, each body builds
 * its connection and its SQL text afresh and leaves nothing in the object.
 */
#include "foundation/clsDataAccess.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"

#include <QRegularExpression>
#include <QStringList>

namespace pd {

namespace {
const QString kSource = QStringLiteral("clsDataAccess");

// The Jet type name under which a column of the given type is created in the
// copy: numeric becomes DOUBLE, wide varchar keeps its size, every other type
// keeps its type without a size.
QString jetTypeFor(const db::ColumnInfo& c) {
    namespace t = db::adType;
    // Only VarWChar carries its size over: a size of 50 gives TEXT(50), and a size of 0 gives
    // plain TEXT. The other text types below lose theirs, so a Char of 10 also becomes plain TEXT.
    switch (c.type) {
    case t::Numeric: return QStringLiteral("DOUBLE");
    case t::VarWChar:
        return c.definedSize > 0 ? QStringLiteral("TEXT(%1)").arg(c.definedSize)
                                 : QStringLiteral("TEXT");
    case t::SmallInt: return QStringLiteral("SHORT");
    case t::Integer: return QStringLiteral("LONG");
    case t::Single: return QStringLiteral("SINGLE");
    case t::Double: return QStringLiteral("DOUBLE");
    case t::Currency: return QStringLiteral("CURRENCY");
    case t::Date: return QStringLiteral("DATETIME");
    case t::Boolean: return QStringLiteral("YESNO");
    case t::Decimal: return QStringLiteral("DECIMAL");
    case t::TinyInt:
    case t::UnsignedTinyInt: return QStringLiteral("BYTE");
    case t::WChar:
    case t::Char:
    case t::VarChar: return QStringLiteral("TEXT");
    case t::LongVarChar:
    case t::LongVarWChar: return QStringLiteral("MEMO");
    default: break;
    }
    // Any other type: the source's own declaration without a size.
    QString decl = c.declaredType;
    // The match is greedy, from the first opening parenthesis to the last closing one: "BINARY
    // (16)" becomes "BINARY " and the trim then drops the space left behind.
    decl.remove(QRegularExpression(QStringLiteral("\\(.*\\)")));
    return decl.trimmed();
}

// A connection of the call's own, opened on the text, when none is given.
db::Connection& connectionFor(db::Connection* given, std::unique_ptr<db::Connection>& own,
                              const QString& strConnect) {
    // A given connection is used as it stands: strConnect is ignored and own stays null, which is
    // how callers later tell the two cases apart.
    if (given) return *given;
    // The caller's own holds the connection before open runs, so when open raises, the object is
    // freed as the caller's scope unwinds.
    own = std::make_unique<db::Connection>();
    own->setConnectionString(strConnect);
    own->open(strConnect);
    return *own;
}

// Does nothing when the caller supplied the connection, so it can be called on both paths without
// a test.
void closeOwn(std::unique_ptr<db::Connection>& own) {
    if (own) {
        own->close();
        own.reset();
    }
}
}  // namespace

std::unique_ptr<db::Recordset> clsDataAccess::GetRecordset(
    const QString& strSQLQuery, const QString& strConnect, db::Connection* objConnection,
    bool blnLeaveConnected, db::CursorLocation CursorLoc, db::CursorType CursorType,
    db::LockType LockType, db::CommandType CmdType) {
    return read(strSQLQuery, db::Params{}, strConnect, objConnection, blnLeaveConnected,
                CursorLoc, CursorType, LockType, CmdType);
}

std::unique_ptr<db::Recordset> clsDataAccess::GetRecordset(
    const QString& strSQLQuery, const db::Params& params, const QString& strConnect,
    db::Connection* objConnection, bool blnLeaveConnected, db::CursorLocation CursorLoc,
    db::CursorType CursorType, db::LockType LockType, db::CommandType CmdType) {
    return read(strSQLQuery, params, strConnect, objConnection, blnLeaveConnected, CursorLoc,
                CursorType, LockType, CmdType);
}

std::unique_ptr<db::Recordset> clsDataAccess::read(
    const QString& sql, const db::Params& params, const QString& strConnect,
    db::Connection* objConnection, bool blnLeaveConnected, db::CursorLocation CursorLoc,
    db::CursorType CursorType, db::LockType LockType, db::CommandType CmdType) {
    // Declared outside the body so that the set outlives it; the connection in own ends with each
    // run.
    std::unique_ptr<db::Recordset> rs;
    bool ok = guarded(kSource, QStringLiteral("GetRecordset"), [&] {
        std::unique_ptr<db::Connection> own;
        db::Connection& conn = connectionFor(objConnection, own, strConnect);
        // A new set for each run, so a Retry doesn't start from one that a failed run left partly
        // set up.
        rs = std::make_unique<db::Recordset>();
        rs->setActiveConnection(&conn);
        // open takes no cursor or lock arguments, so these three settings must be on the set
        // before it is called.
        rs->cursorLocation = CursorLoc;
        rs->cursorType = CursorType;
        rs->lockType = LockType;
        rs->open(sql, conn, params, CmdType);
        // A set read over a connection of our own cannot stay bound to it.
        if (!blnLeaveConnected || own) rs->disconnect();
        // Must come after the disconnect above, while the set no longer refers to this connection.
        closeOwn(own);
    });
    if (!ok) rs = std::make_unique<db::Recordset>();
    return rs;
}

bool clsDataAccess::SubmitRecordset(db::Recordset& rsSet, const QString& strConnect,
                                    db::Connection* objConnection) {
    // No window events are let through here: a save runs to its end before any
    // other input is handled.
    bool ok = guarded(kSource, QStringLiteral("SubmitRecordset"), [&] {
        std::unique_ptr<db::Connection> own;
        // The set belongs to the caller and outlives own, so a failure must also cut it loose
        // before own closes. The rethrow then hands the error to guarded, which reports it.
        try {
            db::Connection& conn = connectionFor(objConnection, own, strConnect);
            // Binding belongs inside the body: a failed run disconnects the set, so a Retry has to
            // bind it again.
            rsSet.setActiveConnection(&conn);
            // One transaction: on failure nothing is written and the set keeps
            // its pending changes, so Retry may run the write again.
            rsSet.updateBatch(&conn);
        } catch (...) {
            rsSet.disconnect();
            closeOwn(own);
            throw;
        }
        rsSet.disconnect();
        closeOwn(own);
    });
    if (!ok) rsSet.disconnect();
    return ok;
}

// procedure is only the name passed to guarded; both ExecuteQuery overloads give the same one.
bool clsDataAccess::execute(const QString& procedure, const QString& sql,
                            const db::Params& params, const QString& strConnect,
                            db::Connection* objConnection) {
    return guarded(kSource, procedure, [&] {
        std::unique_ptr<db::Connection> own;
        db::Connection& conn = connectionFor(objConnection, own, strConnect);
        conn.execute(sql, params);
        closeOwn(own);
    });
}

bool clsDataAccess::ExecuteQuery(const QString& strSQLQuery, const QString& strConnect,
                                 db::Connection* objConnection) {
    return execute(QStringLiteral("ExecuteQuery"), strSQLQuery, db::Params{}, strConnect,
                   objConnection);
}

bool clsDataAccess::ExecuteQuery(const QString& strSQLQuery, const db::Params& params,
                                 const QString& strConnect, db::Connection* objConnection) {
    return execute(QStringLiteral("ExecuteQuery"), strSQLQuery, params, strConnect,
                   objConnection);
}

bool clsDataAccess::ZapTable(const QString& sTable, const QString& strConnect,
                             const QString& sWhere) {
    return ZapTable(sTable, strConnect, sWhere, db::Params{});
}

bool clsDataAccess::ZapTable(const QString& sTable, const QString& strConnect,
                             const QString& sWhere, const db::Params& params) {
    return guarded(kSource, QStringLiteral("ZapTable"), [&] {
        // A table name can't be a bound parameter and is joined into the text, so it is checked
        // first.
        requireProgramIdentifier(sTable, QStringLiteral("table"));
        QString sql = QStringLiteral("DELETE FROM ") + sTable + QLatin1Char(' ');
        // With "Orders" and "ID > 5" the text is "DELETE FROM Orders WHERE ID > 5"; an empty
        // sWhere leaves no condition, and every row goes.
        if (!sWhere.isEmpty()) sql += QStringLiteral("WHERE ") + sWhere;
        // Always a connection of its own on strConnect, whatever the caller holds.
        db::Connection conn;
        conn.setConnectionString(strConnect);
        conn.open(strConnect);
        conn.execute(sql, params);
        conn.close();
    });
}

// Carries over column names, types, NOT NULL and the primary key, but no rows, defaults or other
// indexes. A table of that name already in the target makes CREATE TABLE fail, which guarded
// reports.
bool clsDataAccess::AddTable(db::Catalog& dbsNew, const QString& TableName) {
    return guarded(kSource, QStringLiteral("AddTable"), [&] {
        requireProgramIdentifier(TableName, QStringLiteral("table"));
        clsMyAdoUtils source;
        db::Catalog& cat = source.cat();
        if (!cat.hasTable(TableName))
            throw VbError(err::ItemNotFound,
                          QStringLiteral("Item cannot be found in the collection corresponding "
                                         "to the requested name or ordinal."));
        QStringList parts;
        for (const db::ColumnInfo& c : cat.columns(TableName)) {
            // A required VarWChar column Name of size 50 yields its quoted name followed by
            // TEXT(50) NOT NULL.
            QString def = db::detail::quoteIdent(c.name) + QLatin1Char(' ') + jetTypeFor(c);
            if (!c.nullable) def += QStringLiteral(" NOT NULL");
            parts << def;
        }
        const QStringList key = cat.primaryKey(TableName);
        // Written as one table constraint, since a key of several columns can't be declared column
        // by column; a table without a key gets no constraint.
        if (!key.isEmpty()) {
            QStringList cols;
            for (const QString& k : key) cols << db::detail::quoteIdent(k);
            parts << QStringLiteral("CONSTRAINT \"PrimaryKey\" PRIMARY KEY (") +
                         cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        // The target connection belongs to dbsNew: it must already be open, and it is left open
        // afterwards.
        db::Connection* target = dbsNew.activeConnection();
        if (!target || !target->isOpen())
            throw VbError(err::ObjectClosed,
                          QStringLiteral("Operation is not allowed when the object is closed."));
        target->execute(QStringLiteral("CREATE TABLE ") + db::detail::quoteIdent(TableName) +
                        QStringLiteral(" (") + parts.join(QStringLiteral(", ")) +
                        QLatin1Char(')'));
    });
}

}  // namespace pd
