#pragma once
// Small helpers of the exchange code for statements over an open connection:
// every value bound, rows read straight into memory.

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <vector>

namespace pd::exchange {

struct SqlResult {
    QStringList columns;
    std::vector<std::vector<Variant>> rows;
    bool empty() const { return rows.empty(); }
    int column(const QString& name) const;   // -1 when absent (case-insensitive)
};

// What a failure tells the user: the program's own text, or for a failure of
// the database only that it did not take the rows (the database's own text
// names statements and constraints, and belongs in no message box).
QString failureForUser(const std::exception& e);

// What to do after a failure of an exchange, as the end of a sentence: make
// room on the disk, close the program that holds the database, or try again
// (again: "export again", "import the file again") and report the reason
// where it fails again.
QString whatToDoAfter(const std::exception& e, const QString& again);

// The text of an exchange's failure box: what failed, why and what to do in
// the user's words, and the technical reason (never a statement) on its
// second line. A failure whose reason for the user would only repeat what
// failed gives an empty reason.
QString failureBoxText(const QString& whatFailed, const QString& reason, const QString& toDo, const QString& technical);
// The same for a failure raised: its reason for the user (failureForUser),
// what to do (whatToDoAfter) and the database's reason (db::databaseReason).
QString failureBoxText(const QString& whatFailed, const std::exception& e, const QString& again);

// Runs a statement that returns rows. Integers come back as Long (or Double
// past 32 bits), reals as Double, texts as String, Null as Null. Raises VbError
// with the database's message.
SqlResult queryRows(db::Connection& conn, const QString& sql, const db::Params& params = {});

// A statement prepared once and run many times with new values.
class Prepared {
public:
    Prepared(db::Connection& conn, const QString& sql);
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    // Runs it with the values; returns the rows (none for a statement that
    // changes rows). Raises VbError with the database's message.
    SqlResult run(const db::Params& params);
    // The rows changed by the last run.
    int changes() const;
private:
    db::Statement m_st;
    QStringList m_columns;
};

// "(?,?,?)" for n values, appending them to params.
template <typename T>
QString placeholders(const std::vector<T>& values, db::Params& params) {
    QString text = QStringLiteral("(");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += QLatin1Char(',');
        text += QLatin1Char('?');
        params.emplace_back(values[i]);
    }
    return text + QLatin1Char(')');
}

// A table or column name of the program's own quoted for a statement; raises
// VbError(5) for any other name.
QString quotedProgramName(const QString& name);

// The table as the database stores it (name matched in any letter case), or ""
// when it has none of that name.
QString tableNamed(db::Connection& conn, const QString& name);
bool hasTable(db::Connection& conn, const QString& name);

// Inserts rows of the given width into a table, many rows to a statement.
void fillTable(db::Connection& c, const QString& table, int width, const std::vector<db::Params>& rows);
// The same for whole numbers, the rows' values one after another (width to a
// row), bound as integers.
void fillTable(db::Connection& c, const QString& table, int width, const std::vector<std::int64_t>& values);

}  // namespace pd::exchange
