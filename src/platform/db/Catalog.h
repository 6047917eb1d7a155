#pragma once
// The catalog of one database: its tables, their columns in stored order with
// type and size, and their primary keys.

#include "platform/db/Connection.h"
#include "platform/db/TypeMap.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pd::db {

struct ColumnInfo {
    QString name;
    int ordinal = 0;          // 1-based stored position
    int type = adType::VarWChar;
    int definedSize = 0;
    bool nullable = true;
    bool autoIncrement = false;
    QString declaredType;     // as written in the schema
};

class Catalog {
public:
    Catalog() = default;
    explicit Catalog(Connection* conn) : m_conn(conn) {}
    void setActiveConnection(Connection* conn) { m_conn = conn; }
    Connection* activeConnection() const { return m_conn; }

    // Every table in creation order (views excluded, SQLite's own tables excluded).
    QStringList tables() const;
    bool hasTable(const QString& table) const;  // case-insensitive
    // The table's name as the database stores it, for a name in any letter
    // case; empty when there is no such table.
    QString storedName(const QString& table) const;
    // Columns in stored order; an unknown table gives an empty list.
    std::vector<ColumnInfo> columns(const QString& table) const;
    // One column; raises ItemNotFound when the table or column is unknown.
    ColumnInfo column(const QString& table, const QString& column) const;
    // Primary-key columns in key order; empty when the table has none.
    QStringList primaryKey(const QString& table) const;
    // The columns that identify one row: the primary key, or for a table that
    // has none its unique index over plain columns (of several, the one of
    // fewest columns, then the first by name); empty when there is neither.
    QStringList rowKey(const QString& table) const;

private:
    Connection* requireConn() const;
    Connection* m_conn = nullptr;
};

}  // namespace pd::db
