/*
 * Writes the current row of a row set into a table with one UPDATE or one INSERT. The checks and
 * the collection of column names come first, then a COUNT query decides between the two
 * statements. Both branches use the same column list and add names and values in step, because the
 * parameters are matched by position.
 */
#include "entry_screen_services/SplitAndUpdateTable.h"

#include "foundation/clsGlobalParam.h"
#include "platform/db/Storage.h"
#include "platform/runtime/VbError.h"
#include "printing/PrintQueries.h"

#include <QStringList>

namespace pd {

namespace {

// The order here must match the order of the values in keys below, since each name is paired with
// a value by position in the WHERE clause.
const QStringList& keyColumns() {
    static const QStringList k = {QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"),
                                  QStringLiteral("FISCAL_YEAR"), QStringLiteral("PERIOD_ID"),
                                  QStringLiteral("SCHOOL_ID")};
    return k;
}

}  // namespace

void SplitAndUpdateTable(db::Connection& conn, const QString& table, const db::Recordset& rows,
                         const clsGlobalParam& ctx) {
    // The name becomes part of the SQL text, so it is checked before any statement is built.
    requirePlainTableName(table);
    if (!rows.isOpen() || rows.EOF() || rows.BOF())
        throw VbError(err::NoCurrentRecord, QStringLiteral("There is no row to write into ") + table + u'.');

    QStringList data;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const db::FieldInfo& f = rows.fieldInfo(i);
        if (f.baseTable.isEmpty()) continue;
        const QString name = f.baseColumn.isEmpty() ? f.name : f.baseColumn;
        // Keys are handled apart from the data. The second test ignores case and keeps a column
        // that the row set holds twice from being named twice in one statement.
        if (keyColumns().contains(name, Qt::CaseInsensitive) || data.contains(name, Qt::CaseInsensitive)) continue;
        requirePlainTableName(name);
        data << name;
    }
    // This also runs ahead of an update, although only the insert reads these fields, so a missing
    // key raises before any SQL is sent.
    for (const QString& k : keyColumns())
        if (!rows.hasField(k))
            throw VbError(err::ItemNotFound, QStringLiteral("The row of ") + table + QStringLiteral(" lacks its key ") + k + u'.');

    const QString qt = db::detail::quoteIdent(table);
    const db::Params keys{Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear),
                          Variant(ctx.ReportPeriod), Variant(ctx.SchoolId)};
    QStringList keyTerms;
    for (const QString& k : keyColumns()) keyTerms << db::detail::quoteIdent(k) + QStringLiteral(" = ?");
    const QString where = keyTerms.join(QStringLiteral(" AND "));

    const bool stored =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + qt + QStringLiteral(" WHERE ") + where, keys).toLong() > 0;
    db::Params params;
    if (stored) {
        // With no data columns the SET list would be empty and the UPDATE would not be valid SQL.
        if (data.isEmpty()) return;
        QStringList sets;
        for (const QString& c : data) {
            sets << db::detail::quoteIdent(c) + QStringLiteral(" = ?");
            params.push_back(rows.value(c));
        }
        // The SET marks precede the WHERE marks, so the keys go last. With two data columns,
        // values 1 and 2 fill SET and values 3 to 7 fill WHERE.
        params.insert(params.end(), keys.begin(), keys.end());
        conn.execute(QStringLiteral("UPDATE ") + qt + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE ") + where,
                     params);
        return;
    }
    QStringList cols;
    for (const QString& k : keyColumns()) {
        cols << db::detail::quoteIdent(k);
        params.push_back(rows.value(k));
    }
    for (const QString& c : data) {
        cols << db::detail::quoteIdent(c);
        params.push_back(rows.value(c));
    }
    QStringList marks;
    // One mark for each column: five keys and two data columns give seven marks for seven values.
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    conn.execute(QStringLiteral("INSERT INTO ") + qt + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                     QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                 params);
}

}  // namespace pd
