#pragma once
// Table metadata: the columns of a table of the working database in stored
// order, and the key columns of each known table in their fixed order.

#include "foundation/clsMyCollection.h"

#include <QString>
#include <QStringList>

namespace pd::db {
class Connection;
}

namespace pd {

class clsTableCols {
public:
    // Columns of the table in the file the global context's MDBFile names, read
    // afresh on every call through a connection of its own; empty for an
    // unknown table.
    clsMyCollection getCols(const QString& tableName) const;
    // Same, for a database file named directly (no global context needed).
    clsMyCollection getColsOf(const QString& dbFile, const QString& tableName) const;
    // Same, through a connection that is already open (raises on failure).
    static QStringList columnsOn(db::Connection& conn, const QString& tableName);
    // Key columns by the upper-cased name (exact match, no trimming); empty when
    // the table has no entry.
    clsMyCollection getPKeys(const QString& tableName) const;
};

}  // namespace pd
