// The set-wise merge of the certified import: the rows of a group's listed
// LEAs written in one INSERT ... SELECT from the file (read by the working
// connection under kFileSchema), and their status rows in one UPDATE ...
// FROM, where every value is stored as the row-by-row merge would store it.
// Where a value or the tables' shape asks for more, nothing is written here
// and the group is merged row by row.

#include "exchange/CertifiedImportMerge.h"

#include "entry_screen_services/CertKeys.h"

#include <algorithm>
#include <set>

namespace pd::exchange::merge {

namespace {

const QString& fileSchema() { return kFileSchema; }

QString fileTable(const QString& table) { return fileSchema() + QLatin1Char('.') + db::detail::quoteIdent(table); }

QString workingTable(const QString& table) { return QStringLiteral("main.") + db::detail::quoteIdent(table); }

// The rows of alias of a listed LEA of the pairs table (as pair): the WHERE
// clause of the row-by-row merge's kind 0 (the district's rows) or 2 (the
// school's rows), with the year and period as ?1 and ?2.
QString leaMatch(const QString& alias, int kind, const QString& pair = QStringLiteral("p")) {
    QString match = alias + QStringLiteral(".COUNTY_ID = ") + pair + QStringLiteral(".c AND ") + alias +
                    QStringLiteral(".SCHOOL_DISTRICT_ID = ") + pair + QStringLiteral(".d");
    if (kind == 2) match += QStringLiteral(" AND ") + alias + QStringLiteral(".SCHOOL_ID = ") + pair + QStringLiteral(".s");
    return match + QStringLiteral(" AND ") + alias + QStringLiteral(".FISCAL_YEAR = ?1 AND ") + alias +
           QStringLiteral(".PERIOD_ID = ?2");
}

bool isNumberColumn(const TableCopy::Column& c) {
    namespace a = db::adType;
    const int t = c.type.adoType;
    return t == a::Integer || t == a::SmallInt || t == a::Double;
}

bool any(db::Connection& conn, const QString& sql, const db::Params& params = {}) {
    db::Statement st(conn, sql, params);
    return st.next();
}

// A temporary table of the working connection for the merge's own values,
// dropped with the object.
class ScratchTable {
public:
    ScratchTable(db::Connection& conn, const QString& name, const QString& columns) : m_conn(conn), m_name(name) {
        conn.execute(QStringLiteral("CREATE TEMP TABLE ") + name + QStringLiteral(" (") + columns + QStringLiteral(")"));
    }
    ~ScratchTable() {
        try {
            m_conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.") + m_name);
        } catch (const std::exception&) {
            // The transaction that made it is rolled back with it.
        }
    }
    ScratchTable(const ScratchTable&) = delete;
    ScratchTable& operator=(const ScratchTable&) = delete;

private:
    db::Connection& m_conn;
    QString m_name;
};

const QStringList& exportedStatusColumns() {
    static const QStringList names = {QStringLiteral("CERTIFICATE_NUMBER"), QStringLiteral("LAST_EDIT_CHECK_DATE"),
                                      QStringLiteral("LAST_MODIFIED_DATE"),  QStringLiteral("PY_REASON_CODE"),
                                      QStringLiteral("PY_CORRECTION_NOTE"),  QStringLiteral("PY_FORMS_CORRECTED")};
    return names;
}

}  // namespace

bool Merge::mergeSetWise(const QString& table, const std::vector<ImportedRow>& leas) {
    // A form kept in more than one table copies the child rows of each LEA's
    // last row, one LEA at a time.
    if (leas.empty() || !rules::childTables(table).isEmpty()) return false;
    static const QString kStatus = QStringLiteral("LEA_FORMS_STATUS");
    const auto seenTable = m_seen->find(table.toUpper());
    const auto seenStatus = m_seen->find(kStatus);
    if (seenTable == m_seen->end() || seenStatus == m_seen->end()) return false;
    for (const QString& t : {table, kStatus})
        if (!any(m_working, QStringLiteral("SELECT 1 FROM ") + fileSchema() +
                                QStringLiteral(".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                 {Variant(t)}))
            return false;
    // Every LEA's rows apart from every other's: one kind of WHERE clause,
    // by district (each district listed once) or by school.
    db::Params params;
    const int kind = groupRows(table, leas.front(), &params);
    if (kind == 1) return false;
    std::set<std::tuple<qint64, qint64, qint64>> listed;
    for (const ImportedRow& lea : leas) {
        if (groupRows(table, lea, &params) != kind) return false;
        const auto c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s);
        if (!c || !d || !s) return false;
        if (!listed.insert({*c, *d, kind == 2 ? *s : 0}).second) return false;
    }

    // Every cell goes in as it is stored; a key is never Null, so that it
    // finds the working row it would.
    TableCopy& copy = copyOf(table, db::Statement(m_file, QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table)));
    const SeenTable& cells = seenTable->second;
    if (cells.cells.size() != copy.columns.size()) return false;
    QStringList keys, others, names, fileNames, keyGroups;
    bool wholeKeys = true;
    for (int i = 0; i < static_cast<int>(copy.columns.size()); ++i) {
        if (!copy.writesUnchanged(i, cells.cells[static_cast<std::size_t>(i)])) return false;
        const QString name = db::detail::quoteIdent(copy.columns[static_cast<std::size_t>(i)].name);
        names << name;
        fileNames << QStringLiteral("f.") + name;
    }
    for (int k : copy.key) {
        const TableCopy::Column& c = copy.columns[static_cast<std::size_t>(k)];
        if (cells.cells[static_cast<std::size_t>(k)].nulls) return false;
        keys << db::detail::quoteIdent(c.name);
        // Texts that differ only in letter case count as one key, as a
        // column compared without case takes them.
        keyGroups << (isNumberColumn(c) ? keys.back() : QStringLiteral("upper(") + keys.back() + QStringLiteral(")"));
        if (c.type.adoType != db::adType::Integer) wholeKeys = false;
    }
    // A row found by whole-number keys keeps them; found by any other key,
    // it takes the file's key values too (a text in the file's letter case).
    for (int i = 0; i < static_cast<int>(copy.columns.size()); ++i) {
        if (wholeKeys && std::find(copy.others.begin(), copy.others.end(), i) == copy.others.end()) continue;
        const QString name = db::detail::quoteIdent(copy.columns[static_cast<std::size_t>(i)].name);
        others << name + QStringLiteral(" = excluded.") + name;
    }
    if (!statusWritesUnchanged(seenStatus->second)) return false;
    const QString from = fileTable(table), into = workingTable(table);
    // No two file rows of one key.
    if (any(m_working, QStringLiteral("SELECT 1 FROM ") + from + QStringLiteral(" GROUP BY ") + keyGroups.join(QStringLiteral(", ")) +
                           QStringLiteral(" HAVING count(*) > 1 LIMIT 1")))
        return false;

    const Variant year(m_scope.year), period(m_scope.period);
    const Variant formNo = m_lookups.formNo(table);
    const int ecType = GetFormECtype(table);
    const bool keyed = rowsKeyed(table);

    const ScratchTable pairs(m_working, QStringLiteral("import_pairs"), QStringLiteral("seq INTEGER PRIMARY KEY, c, d, s"));
    {
        db::Statement add(m_working, QStringLiteral("INSERT INTO temp.import_pairs (seq, c, d, s) VALUES (?, ?, ?, ?)"));
        for (std::size_t i = 0; i < leas.size(); ++i)
            add.start({Variant(static_cast<std::int32_t>(i)), leas[i].c, leas[i].d, leas[i].s}).run();
    }

    // Of each LEA with rows in the file: how many, how many of them the
    // working database has, and whether it has rows of the LEA at all.
    struct Lea {
        std::size_t at;
        long rows = 0, there = 0;
        bool hadLocalRows = false;
    };
    std::vector<Lea> found;
    {
        QStringList keyMatch;
        for (const QString& k : keys) keyMatch << QStringLiteral("w.") + k + QStringLiteral(" = f.") + k;
        db::Statement counts(
            m_working,
            QStringLiteral("SELECT p.seq, count(*), total(EXISTS (SELECT 1 FROM ") + into + QStringLiteral(" w WHERE ") +
                keyMatch.join(QStringLiteral(" AND ")) + QStringLiteral(")), ") +
                (ecType == 2 ? QStringLiteral("EXISTS (SELECT 1 FROM ") + into + QStringLiteral(" w WHERE ") +
                                   leaMatch(QStringLiteral("w"), kind) + QStringLiteral(")")
                             : QStringLiteral("0")) +
                QStringLiteral(" FROM temp.import_pairs p CROSS JOIN ") + from + QStringLiteral(" f ON ") +
                leaMatch(QStringLiteral("f"), kind) + QStringLiteral(" GROUP BY p.seq ORDER BY p.seq"),
            {year, period});
        while (counts.next())
            found.push_back({static_cast<std::size_t>(counts.int64At(0)), static_cast<long>(counts.int64At(1)),
                             static_cast<long>(counts.doubleAt(2)), counts.int64At(3) != 0});
    }
    if (found.empty()) return true;
    if (found.size() < leas.size()) {
        // Only the LEAs with rows in the file are merged.
        db::Statement drop(m_working, QStringLiteral("DELETE FROM temp.import_pairs WHERE seq = ?"));
        std::size_t next = 0;
        for (std::size_t i = 0; i < leas.size(); ++i) {
            if (next < found.size() && found[next].at == i) {
                ++next;
                continue;
            }
            drop.start({Variant(static_cast<std::int32_t>(i))}).run();
        }
    }

    // The rows, in the order the row-by-row merge writes them.
    {
        QStringList order{QStringLiteral("p.seq")};
        for (const QString& k : keys) order << QStringLiteral("f.") + k;
        db::Statement write(
            m_working,
            QStringLiteral("INSERT INTO ") + into + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                QStringLiteral(") SELECT ") + fileNames.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM temp.import_pairs p CROSS JOIN ") + from + QStringLiteral(" f ON ") +
                leaMatch(QStringLiteral("f"), kind) + QStringLiteral(" WHERE true ORDER BY ") +
                order.join(QStringLiteral(", ")) + QStringLiteral(" ON CONFLICT (") + keys.join(QStringLiteral(", ")) +
                QStringLiteral(") DO ") +
                (others.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + others.join(QStringLiteral(", "))),
            {year, period});
        write.run();
    }
    for (const Lea& lea : found) {
        m_overwritten += static_cast<int>(lea.there);
        m_copied += static_cast<int>(lea.rows - lea.there);
    }

    // The status rows: each LEA's certificate number over its working rows,
    // its row count, and the exported status row's dates and correction note.
    const ScratchTable stamps(m_working, QStringLiteral("import_status"),
                              QStringLiteral("seq INTEGER PRIMARY KEY, form, c, d, s, cert, num, again"));
    {
        db::Statement rows(
            m_working,
            QStringLiteral("SELECT p.seq, count(*), ") + (keyed ? QStringLiteral("max(w.CERT_KEY)") : QStringLiteral("NULL")) +
                QStringLiteral(" FROM temp.import_pairs p CROSS JOIN ") + into + QStringLiteral(" w ON ") +
                leaMatch(QStringLiteral("w"), kind) + QStringLiteral(" GROUP BY p.seq ORDER BY p.seq"),
            {year, period});
        // The exported certificate number, where the rows carry no record keys.
        std::unique_ptr<db::Statement> exported;
        if (!keyed)
            exported = std::make_unique<db::Statement>(
                m_file, QStringLiteral("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = ? "
                                       "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?"));
        db::Statement add(m_working, QStringLiteral("INSERT INTO temp.import_status (seq, form, c, d, s, cert, num, again) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        std::size_t next = 0;
        while (rows.next()) {
            const auto at = static_cast<std::size_t>(rows.int64At(0));
            const ImportedRow& lea = leas[at];
            while (next < found.size() && found[next].at < at) ++next;
            const bool checkAgain = ecType == 2 && next < found.size() && found[next].at == at && found[next].hadLocalRows;
            const long count = static_cast<long>(rows.int64At(1));
            std::pair<std::int32_t, long> keyAndCount{0, count};
            if (!keyed) {
                exported->start({formNo, lea.c, lea.d, lea.s, year, period});
                const Variant certificate = exported->next() ? exported->value(0) : Variant::null();
                exported->finish();
                keyAndCount.first = static_cast<std::int32_t>(rules::idOf(certificate).value_or(0));
            } else if (count == 1) {
                const Variant firstKey = rows.raw(2);
                if (firstKey.isNull() || firstKey.isEmpty())
                    throw VbError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null (a row without CERT_KEY)"));
                keyAndCount.first = certkey::crc(QString::number(firstKey.toLong()));
            } else {
                // A larger group is keyed over its rows in order, as row by row.
                db::Params where;
                groupRows(table, lea, &where);
                keyAndCount = statusKeyAndCount(table, kind, where, Variant::null());
            }
            add.start({Variant(static_cast<std::int32_t>(at)), formNo, lea.c, lea.d, lea.s, Variant(keyAndCount.first),
                       Variant(static_cast<std::int32_t>(keyAndCount.second)), Variant(checkAgain ? 1 : 0)})
                .run();
        }
    }
    m_working.execute(QStringLiteral("INSERT OR IGNORE INTO main.LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                     "SCHOOL_ID, FISCAL_YEAR, PERIOD_ID) SELECT form, c, d, s, ?1, ?2 FROM "
                                     "temp.import_status ORDER BY seq"),
                      {year, period});
    const int stamped =
        db::Statement(
            m_working,
            QStringLiteral("UPDATE main.LEA_FORMS_STATUS AS w SET CERTIFICATE_NUMBER = v.cert, NUM_RECORD = v.num, "
                           "NUM_ERROR = CASE WHEN v.again THEN w.NUM_ERROR ELSE 0 END, "
                           "NUM_WARNING = CASE WHEN v.again THEN w.NUM_WARNING ELSE 0 END, "
                           "LAST_EDIT_CHECK_DATE = CASE WHEN v.again THEN NULL ELSE s.LAST_EDIT_CHECK_DATE END, "
                           "LAST_MODIFIED_DATE = CASE WHEN v.again THEN ?3 ELSE s.LAST_MODIFIED_DATE END, "
                           "LAST_IMPORT_DATE = ?3, PY_REASON_CODE = s.PY_REASON_CODE, "
                           "PY_CORRECTION_NOTE = s.PY_CORRECTION_NOTE, PY_FORMS_CORRECTED = s.PY_FORMS_CORRECTED "
                           "FROM temp.import_status v CROSS JOIN ") +
                fileTable(kStatus) +
                QStringLiteral(" s ON s.FORM_NO = v.form AND s.COUNTY_ID = v.c AND s.SCHOOL_DISTRICT_ID = v.d AND "
                               "s.SCHOOL_ID = v.s AND s.FISCAL_YEAR = ?1 AND s.PERIOD_ID = ?2 "
                               "WHERE w.FORM_NO = v.form AND w.COUNTY_ID = v.c AND w.SCHOOL_DISTRICT_ID = v.d AND "
                               "w.SCHOOL_ID = v.s AND w.FISCAL_YEAR = ?1 AND w.PERIOD_ID = ?2"),
            {year, period, m_when})
            .run();
    // Each merged LEA has its exported status row, as the checks found.
    if (stamped != static_cast<int>(found.size()))
        throw VbError(3021, QStringLiteral("The file has no status row of %1.").arg(table));

    m_setWiseLeas += static_cast<int>(found.size());
    for (const Lea& lea : found) {
        writeNote(table, leas[lea.at]);
        m_imported.push_back(leas[lea.at]);
    }
    return true;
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
    if (unchanged)
        unchanged = !any(m_working, QStringLiteral("SELECT 1 FROM ") + fileTable(kStatus) +
                                        QStringLiteral(" GROUP BY FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                                       "FISCAL_YEAR, PERIOD_ID HAVING count(*) > 1 LIMIT 1"));
    m_statusUnchanged = unchanged;
    return unchanged;
}

}  // namespace pd::exchange::merge
