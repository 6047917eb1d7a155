/*
 * Runs SQL over an open connection, loads tables in batches and words failures for message boxes.
 * Queries go through step, which starts a statement with its values and reads the rows into a
 * SqlResult; queryRows prepares one for a single use, while Prepared keeps its statement and
 * column names between runs. Both forms of fillTable build their INSERT with insertOfRows, reuse
 * one statement for the full batches and prepare a smaller one for the remainder. For a failure,
 * failureForUser gives the reason and whatToDoAfter the advice, and failureBoxText joins them.
 */
#include "exchange/SqlRows.h"

#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Catalog.h"
#include "platform/db/Storage.h"
#include "platform/runtime/VbError.h"

#include <cstdint>
#include <stdexcept>

namespace pd::exchange {

// Where two columns share a name, as a join can return them, the leftmost one is found.
int SqlResult::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString failureForUser(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    // The exception's own what() text is kept out of the user's sentence here.
    if (!vb) return QStringLiteral("The operation stopped on an internal error.");
    // Tested before the error numbers, so a read-only database keeps its own text even if its
    // error carries one of the general numbers below.
    if (db::isDatabaseReadOnly(e)) return db::kDatabaseReadOnlyText;
    if (vb->number() == err::DatabaseError || vb->number() == err::ObjectClosed)
        return QStringLiteral("The working database did not accept the file's rows.");
    return vb->description();
}

QString whatToDoAfter(const std::exception& e, const QString& again) {
    if (db::isDatabaseFull(e)) return QStringLiteral("make room on the disk, then ") + again + QLatin1Char('.');
    if (db::isDatabaseBusy(e))
        return QStringLiteral("close the other program that uses the database, then ") + again + QLatin1Char('.');
    if (db::isDatabaseReadOnly(e))
        return QStringLiteral("have the database's file and its folder made writable, then ") + again + QLatin1Char('.');
    // "Below" means the second line of the box, where failureBoxText puts the technical reason.
    return again + QStringLiteral("; if it fails again, report the reason below.");
}

QString failureBoxText(const QString& whatFailed, const QString& reason, const QString& toDo, const QString& technical) {
    // An empty reason drops out together with its blank, so no double space is left before the
    // advice.
    const QString why = reason.isEmpty() ? QString() : reason + QLatin1Char(' ');
    // The advice arrives in lower case and gets its capital here: "export again; if..." becomes
    // "Export again; if...".
    return whatFailed + QLatin1Char(' ') + why + toDo.left(1).toUpper() + toDo.mid(1) + QStringLiteral("\r\n") + technical;
}

QString failureBoxText(const QString& whatFailed, const std::exception& e, const QString& again) {
    return failureBoxText(whatFailed, failureForUser(e), whatToDoAfter(e, again), db::databaseReason(e));
}

namespace {

QStringList columnNames(const db::Statement& st) {
    QStringList names;
    const int n = st.columnCount();
    for (int c = 0; c < n; ++c) names << st.columnName(c);
    return names;
}

// The names are passed in so that Prepared reads them once and not at each run. All rows are
// copied out before the return, so the result does not depend on the statement's later runs.
SqlResult step(db::Statement& st, const db::Params& params, const QStringList& columns) {
    st.start(params);
    SqlResult result;
    result.columns = columns;
    const int n = static_cast<int>(columns.size());
    while (st.next()) {
        std::vector<Variant> row;
        row.reserve(n);
        for (int c = 0; c < n; ++c) row.push_back(st.raw(c));
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace

// m_columns is read from m_st, so m_st must stay declared first in the class: members are
// initialized in the order of declaration.
Prepared::Prepared(db::Connection& conn, const QString& sql) : m_st(conn, sql), m_columns(columnNames(m_st)) {}
SqlResult Prepared::run(const db::Params& params) { return step(m_st, params, m_columns); }
int Prepared::changes() const { return m_st.changes(); }

SqlResult queryRows(db::Connection& conn, const QString& sql, const db::Params& params) {
    db::Statement st(conn, sql);
    return step(st, params, columnNames(st));
}

QString quotedProgramName(const QString& name) {
    // An identifier cannot be bound as a parameter and goes into the statement's text, so the name
    // is checked before it is quoted.
    requireProgramIdentifier(name, QStringLiteral("table or column"));
    return db::detail::quoteIdent(name);
}

QString tableNamed(db::Connection& conn, const QString& name) { return db::Catalog(&conn).storedName(name); }

bool hasTable(db::Connection& conn, const QString& name) { return db::Catalog(&conn).hasTable(name); }

namespace {

// A full statement has this many times the width in parameters: 640 for a table of ten columns.
constexpr std::size_t kRowsPerStatement = 64;

// An INSERT of n rows of the width into the table, each value a parameter.
QString insertOfRows(const QString& table, int width, std::size_t n) {
    QStringList marks;
    for (int i = 0; i < width; ++i) marks << QStringLiteral("?");
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    for (std::size_t i = 0; i < n; ++i) values << row;
    // Width 2 and n 3 end in "VALUES (?,?),(?,?),(?,?)". No columns are named, so the values must
    // follow the table's own column order; the table name is inserted as given.
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES ") + values.join(QLatin1Char(','));
}

}  // namespace

// Inserts rows of the given width into a table, many rows to a statement.
void fillTable(db::Connection& c, const QString& table, int width, const std::vector<db::Params>& rows) {
    const auto insertFor = [&](std::size_t n) { return insertOfRows(table, width, n); };
    std::unique_ptr<Prepared> full;
    db::Params params;
    for (std::size_t at = 0; at < rows.size(); at += kRowsPerStatement) {
        // 150 rows make batches of 64, 64 and 22.
        const std::size_t n = std::min(kRowsPerStatement, rows.size() - at);
        params.clear();
        // The rows are laid end to end to match the question marks, so each must hold exactly
        // width values.
        for (std::size_t i = at; i < at + n; ++i) params.insert(params.end(), rows[i].begin(), rows[i].end());
        if (n == kRowsPerStatement) {
            // Prepared at the first full batch; fewer than 64 rows never need it.
            if (!full) full = std::make_unique<Prepared>(c, insertFor(n));
            full->run(params);
        } else {
            c.execute(insertFor(n), params);
        }
    }
}

void fillTable(db::Connection& c, const QString& table, int width, const std::vector<std::int64_t>& values) {
    // The width is tested first because a remainder by zero is undefined. Seven values at width 3
    // are refused before anything is inserted; no values at all pass and insert nothing.
    if (width <= 0 || values.size() % static_cast<std::size_t>(width) != 0)
        throw std::invalid_argument("fillTable: the values do not make whole rows");
    const std::size_t rows = values.size() / static_cast<std::size_t>(width);
    std::unique_ptr<db::Statement> full;
    for (std::size_t at = 0; at < rows; at += kRowsPerStatement) {
        const std::size_t n = std::min(kRowsPerStatement, rows - at);
        std::unique_ptr<db::Statement> last;
        if (n == kRowsPerStatement && !full) full = std::make_unique<db::Statement>(c, insertOfRows(table, width, n));
        if (n != kRowsPerStatement) last = std::make_unique<db::Statement>(c, insertOfRows(table, width, n));
        db::Statement& st = n == kRowsPerStatement ? *full : *last;
        st.start();
        // The position counts rows, not values: at row 64 with width 3 the batch begins at value
        // 192.
        const std::int64_t* v = values.data() + at * static_cast<std::size_t>(width);
        // Parameters are numbered from 1, the values from 0.
        for (std::size_t i = 0; i < n * static_cast<std::size_t>(width); ++i) st.bindInt64(static_cast<int>(i) + 1, v[i]);
        st.run();
    }
}

}  // namespace pd::exchange
