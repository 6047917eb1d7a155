#pragma once
// One prepared statement owned by its user and run again and again with new
// values: the merge of a certified file reads and writes row by row through
// a few of these. Each use starts with start(), which lets the last use's
// row and values go, so no read stays open between uses. Values are read as
// a row set reads them (value) or as they are stored (raw and the typed
// cell readers, for code that copies a cell on unchanged).

#include "platform/db/Connection.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/Variant.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace pd::db {

// How a cell is stored.
enum class StoredAs { Integer, Real, Text, Blob, Null };

class Statement {
public:
    // Prepares exactly one statement, checked as Connection checks its
    // statements: a text that does not compile, is empty or holds a second
    // statement is refused with the database's error.
    Statement(Connection& conn, const QString& sql);
    // The same, then binds params: the statement takes exactly that many.
    Statement(Connection& conn, const QString& sql, const Params& params);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the statement and clears its values, ready to bind and step.
    Statement& start();
    // The same, then binds params from the first parameter on: one value
    // for each parameter, or the statement is refused.
    Statement& start(const Params& params);

    // Binds with the storage rules of Connection::bind.
    void bind(int index, const Variant& v);
    // The same by the parameter's name (":form"); a name the statement does
    // not hold is refused.
    void bind(const QString& name, const Variant& v);
    // The index of a named parameter (":form"), 0 when the statement has none so named.
    int parameterIndex(const QString& name) const;
    void bindNull(int index);
    void bindInt64(int index, std::int64_t x);
    void bindDouble(int index, double x);
    void bindText(int index, QByteArrayView utf8);   // the text is copied

    // The next row; false past the last. Raises the database's error.
    bool next();
    // The same without raising: true when the step failed (no row).
    bool nextOrFailed(bool* failed);
    // Runs a statement that changes rows; returns how many it changed.
    int run();
    // The rows changed by the connection's last statement that changed rows.
    int changes() const;
    // Lets the current row go.
    void finish();

    int columnCount() const;
    QString columnName(int i) const;
    // The column's declared type; declared false for an expression.
    QString declaredType(int i, bool* declared) const;

    // A cell of the current row as stored.
    StoredAs storedAs(int i) const;
    std::int64_t int64At(int i) const;
    double doubleAt(int i) const;
    QByteArrayView textAt(int i) const;   // UTF-8, valid until the row moves on
    int bytesAt(int i) const;
    Variant raw(int i) const;
    // A cell of the current row as a row set reads it (by the column's
    // declared type; an expression's value as stored).
    Variant value(int i);

private:
    const std::pair<ColumnType, bool>& typeOf(int i);
    Connection& m_conn;
    QString m_sql;
    sqlite3_stmt* m_st = nullptr;
    std::vector<std::pair<ColumnType, bool>> m_types;
};

}  // namespace pd::db
