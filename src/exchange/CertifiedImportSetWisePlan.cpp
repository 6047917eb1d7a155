// The set-wise plan of the certified import (CertifiedImportSetWisePlan.h):
// whether a group's listed LEAs go in set-wise, every value stored as the
// row-by-row merge stores it, with the statements that write them, or the
// reason the group goes row by row.

#include "exchange/CertifiedImportMerge.h"

#include "entry_screen_services/FormStatus.h"
#include "exchange/SqlRows.h"

#include <algorithm>

namespace pd::exchange::merge {

namespace {

// The rows of alias of the listed LEA p (a row of temp.import_leas): the
// WHERE clause of the row-by-row merge's RowsOf::District (the district's
// rows) or RowsOf::School (the school's rows), with the year and period as
// ?1 and ?2.
QString leaMatch(const QString& alias, RowsOf kind) {
    QString match = alias + QStringLiteral(".COUNTY_ID = p.c AND ") + alias + QStringLiteral(".SCHOOL_DISTRICT_ID = p.d");
    if (kind == RowsOf::School) match += QStringLiteral(" AND ") + alias + QStringLiteral(".SCHOOL_ID = p.s");
    return match + QStringLiteral(" AND ") + alias + QStringLiteral(".FISCAL_YEAR = ?1 AND ") + alias +
           QStringLiteral(".PERIOD_ID = ?2");
}

const QString kLeas = QStringLiteral("temp.") + kImportLeas + QStringLiteral(" p");

const QStringList& exportedStatusColumns() {
    static const QStringList names = {QStringLiteral("CERTIFICATE_NUMBER"), QStringLiteral("LAST_EDIT_CHECK_DATE"),
                                      QStringLiteral("LAST_MODIFIED_DATE"),  QStringLiteral("PY_REASON_CODE"),
                                      QStringLiteral("PY_CORRECTION_NOTE"),  QStringLiteral("PY_FORMS_CORRECTED")};
    return names;
}

}  // namespace

bool TableCopy::writesUnchanged(int i, const SeenCells& seen) const {
    // Every kind of cell seen binds as it is stored: the rule of bind() on
    // the kind's farthest cells (a Null is bound as Null).
    if (seen.blobs) return false;
    Cell real{db::StoredAs::Real};
    real.finite = !seen.infinite;
    Cell least{db::StoredAs::Integer}, most{db::StoredAs::Integer};
    least.whole = seen.least;
    most.whole = seen.most;
    Cell text{db::StoredAs::Text};
    text.bytes = seen.longestText;
    text.ascii = !seen.beyondAscii;
    text.storedDate = !seen.notStoredDates;
    return (!seen.reals || bindsAsStored(i, real, true)) &&
           (!seen.integers || (bindsAsStored(i, least, true) && bindsAsStored(i, most, true))) &&
           (!seen.texts || bindsAsStored(i, text, true));
}

SetWisePlan Merge::planSetWise(const QString& table, const std::vector<ImportedRow>& leas) {
    SetWisePlan plan;
    const auto rowByRow = [&](const QString& why) {
        plan.rowByRow = why;
        return plan;
    };
    // A form kept in more than one table copies the child rows of each LEA's
    // last row, one LEA at a time.
    if (!rules::childTables(table).isEmpty()) return rowByRow(QStringLiteral("the form is kept in more than one table"));
    static const QString kStatus = QStringLiteral("LEA_FORMS_STATUS");
    const auto seenTable = m_seen->find(table.toUpper());
    const auto seenStatus = m_seen->find(kStatus);
    if (seenTable == m_seen->end() || seenStatus == m_seen->end())
        return rowByRow(QStringLiteral("the checks did not read the table's values"));
    for (const QString& t : {table, kStatus})
        if (!rules::anyRow(m_working, QStringLiteral("SELECT 1 FROM ") + kFileSchema +
                                QStringLiteral(".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                 {Variant(t)}))
            return rowByRow(QStringLiteral("the file has no table ") + t);
    // Every LEA's rows apart from every other's: one kind of WHERE clause,
    // by district (each district listed once) or by school.
    db::Params params;
    const RowsOf kind = groupRows(table, leas.front(), &params);
    if (kind == RowsOf::DistrictAndSchools) return rowByRow(QStringLiteral("the logon's own district takes other districts' rows"));
    plan.rows = kind;
    for (std::size_t i = 0; i < leas.size(); ++i) {
        const ImportedRow& lea = leas[i];
        if (groupRows(table, lea, &params) != kind) return rowByRow(QStringLiteral("the LEAs' rows are not selected alike"));
        const auto c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s);
        if (!c || !d || !s) return rowByRow(QStringLiteral("an LEA's id is not a whole number"));
        if (!plan.placeOf.emplace(std::tuple<qint64, qint64, qint64>{*c, *d, kind == RowsOf::School ? *s : 0}, i).second)
            return rowByRow(QStringLiteral("two listed LEAs select the same rows"));
    }

    // Every cell goes in as it is stored; a key is never Null, so that it
    // finds the working row it would, and holds the columns that select an
    // LEA's rows, so that a row written over stays with its LEA.
    TableCopy& copy = copyOf(table, db::Statement(m_file, QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table)));
    const SeenTable& cells = seenTable->second;
    if (cells.cells.size() != copy.columns.size()) return rowByRow(QStringLiteral("the checks read other columns"));
    QStringList keys, others, names, fileNames, keyGroups;
    bool wholeKeys = true;
    for (int i = 0; i < static_cast<int>(copy.columns.size()); ++i) {
        if (!copy.writesUnchanged(i, cells.cells[static_cast<std::size_t>(i)]))
            return rowByRow(copy.columns[static_cast<std::size_t>(i)].name +
                            QStringLiteral(" holds values the working column stores otherwise"));
        const QString name = db::detail::quoteIdent(copy.columns[static_cast<std::size_t>(i)].name);
        names << name;
        fileNames << QStringLiteral("f.") + name;
    }
    QStringList keyNames;
    for (int k : copy.key) {
        const TableCopy::Column& c = copy.columns[static_cast<std::size_t>(k)];
        if (cells.cells[static_cast<std::size_t>(k)].nulls)
            return rowByRow(QStringLiteral("the key column ") + c.name + QStringLiteral(" holds Null"));
        keys << db::detail::quoteIdent(c.name);
        keyNames << c.name.toUpper();
        // Texts that differ only in letter case count as one key, as a
        // column compared without case takes them.
        keyGroups << (isNumberColumn(c.type.adoType) ? keys.back() : QStringLiteral("upper(") + keys.back() + QStringLiteral(")"));
        if (c.type.adoType != db::adType::Integer) wholeKeys = false;
    }
    for (const char* lea : {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID"})
        if (!keyNames.contains(QLatin1String(lea))) return rowByRow(QStringLiteral("the key does not hold ") + QLatin1String(lea));
    plan.oneRowPerLea = wholeKeys && std::all_of(keyNames.begin(), keyNames.end(), [&](const QString& k) {
        return k == QLatin1String("COUNTY_ID") || k == QLatin1String("SCHOOL_DISTRICT_ID") ||
               k == QLatin1String("FISCAL_YEAR") || k == QLatin1String("PERIOD_ID") ||
               (kind == RowsOf::School && k == QLatin1String("SCHOOL_ID"));
    });
    // A row found by whole-number keys keeps them; found by any other key,
    // it takes the file's key values too (a text in the file's letter case).
    for (int i = 0; i < static_cast<int>(copy.columns.size()); ++i) {
        if (wholeKeys && std::find(copy.others.begin(), copy.others.end(), i) == copy.others.end()) continue;
        const QString name = db::detail::quoteIdent(copy.columns[static_cast<std::size_t>(i)].name);
        others << name + QStringLiteral(" = excluded.") + name;
    }
    // The write over a working row needs a column to write.
    if (others.isEmpty()) return rowByRow(QStringLiteral("the table has no column besides its key"));
    if (!statusWritesUnchanged(seenStatus->second))
        return rowByRow(QStringLiteral("the status rows hold values the working database stores otherwise"));
    const QString from = fileTable(table), into = workingTable(table);
    plan.keyed = rowsKeyed(table);
    plan.countHeld = QStringLiteral("SELECT p.seq, count(*) FROM ") + kLeas + QStringLiteral(" CROSS JOIN ") + into +
                     QStringLiteral(" w ON ") + leaMatch(QStringLiteral("w"), kind) + QStringLiteral(" GROUP BY p.seq");
    // The rows in the order the row-by-row merge writes them.
    QStringList order{QStringLiteral("p.seq")};
    for (const QString& k : keys) order << QStringLiteral("f.") + k;
    const auto fileRowsOfLeas = [&](const QString& fileRows) {
        return QStringLiteral(" FROM ") + kLeas + QStringLiteral(" CROSS JOIN ") + fileRows + QStringLiteral(" f ON ") +
               leaMatch(QStringLiteral("f"), kind) + QStringLiteral(" WHERE true ORDER BY ") + order.join(QStringLiteral(", "));
    };
    // No two file rows of one key; the rows of each LEA.
    const auto fileReads = [&](const QString& fileRows) {
        return SetWisePlan::FileReads{
            QStringLiteral("SELECT 1 FROM ") + fileRows + QStringLiteral(" GROUP BY ") + keyGroups.join(QStringLiteral(", ")) +
                QStringLiteral(" HAVING count(*) > 1 LIMIT 1"),
            QStringLiteral("SELECT p.seq, ") + (plan.keyed ? QStringLiteral("f.CERT_KEY") : QStringLiteral("NULL")) +
                fileRowsOfLeas(fileRows)};
    };
    plan.attached = fileReads(from);
    plan.own = fileReads(QStringLiteral("main.") + db::detail::quoteIdent(table));
    plan.writeRows = QStringLiteral("INSERT INTO ") + into + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                     QStringLiteral(") SELECT ") + fileNames.join(QStringLiteral(", ")) + fileRowsOfLeas(from) +
                     QStringLiteral(" ON CONFLICT (") + keys.join(QStringLiteral(", ")) + QStringLiteral(") DO UPDATE SET ") +
                     others.join(QStringLiteral(", "));
    plan.addedRows = QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") + into +
                     QStringLiteral(" WHERE rowid > ?1");
    return plan;
}

bool Merge::statusWritesUnchanged(const SeenTable& seen) {
    if (m_statusUnchanged) return *m_statusUnchanged;
    static const QString kStatus = QStringLiteral("LEA_FORMS_STATUS");
    const db::Statement statusColumns(m_file, QStringLiteral("SELECT * FROM ") + kStatus);
    TableCopy& status = copyOf(kStatus, statusColumns);
    bool unchanged = seen.cells.size() == status.columns.size();
    // The exported values the status row takes, as the row-by-row merge
    // reads and writes them.
    for (const QString& column : exportedStatusColumns()) {
        int at = -1;
        for (int i = 0; i < static_cast<int>(status.columns.size()) && at < 0 && unchanged; ++i)
            if (status.columns[static_cast<std::size_t>(i)].name.compare(column, Qt::CaseInsensitive) == 0) at = i;
        if (at < 0 || !status.writesUnchanged(at, seen.cells[static_cast<std::size_t>(at)])) unchanged = false;
    }
    // One exported status row of each key, so that each LEA's is the one
    // the row-by-row merge reads.
    if (unchanged) unchanged = !twoStatusRowsOneKey();
    m_statusUnchanged = unchanged;
    return unchanged;
}

namespace {

bool twoOfOneKey(db::Connection& conn, const QString& statusRows) {
    return rules::anyRow(conn, QStringLiteral("SELECT 1 FROM ") + statusRows + QStringLiteral(" GROUP BY ") +
                                   formstatus::statusKeyList() + QStringLiteral(" HAVING count(*) > 1 LIMIT 1"));
}

}  // namespace

void Merge::startStatusKeysRead() {
    if (!m_statusKeysRead.valid() && rules::openViewOfFile(m_statusView, m_file))
        m_statusKeysRead = std::async(std::launch::async, [this] {
            return twoOfOneKey(m_statusView, QStringLiteral("main.LEA_FORMS_STATUS"));
        });
}

bool Merge::twoStatusRowsOneKey() {
    if (m_statusKeysRead.valid()) return m_statusKeysRead.get();
    return twoOfOneKey(m_working, fileTable(QStringLiteral("LEA_FORMS_STATUS")));
}

}  // namespace pd::exchange::merge
