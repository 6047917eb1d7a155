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

bool isWholeNumberKey(const TableCopy::Column& c) {
    return c.fileTyped && c.typed && c.fileType.adoType == c.type.adoType &&
           (c.type.adoType == db::adType::Integer || c.type.adoType == db::adType::SmallInt);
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

    TableCopy& copy = copyOf(table, db::Statement(m_file, QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table)));
    const db::Statement statusColumns(m_file, QStringLiteral("SELECT * FROM ") + kStatus);
    TableCopy& status = copyOf(kStatus, statusColumns);

    // The conditions under which every cell goes in unchanged; a key is a
    // whole number, never Null, so that it finds the working row it would.
    QStringList plain, keys, others, names, fileNames;
    for (int i = 0; i < static_cast<int>(copy.columns.size()); ++i) {
        const QString name = db::detail::quoteIdent(copy.columns[static_cast<std::size_t>(i)].name);
        const QString condition = copy.unchangedCondition(i, QStringLiteral("f.") + name);
        if (condition.isEmpty()) return false;
        plain << condition;
        names << name;
        fileNames << QStringLiteral("f.") + name;
    }
    for (int k : copy.key) {
        const TableCopy::Column& c = copy.columns[static_cast<std::size_t>(k)];
        if (!isWholeNumberKey(c)) return false;
        keys << db::detail::quoteIdent(c.name);
        plain << QStringLiteral("f.") + keys.back() + QStringLiteral(" IS NOT NULL");
    }
    for (int i : copy.others) {
        const QString name = db::detail::quoteIdent(copy.columns[static_cast<std::size_t>(i)].name);
        others << name + QStringLiteral(" = excluded.") + name;
    }
    QStringList statusPlain;
    for (const QString& column : exportedStatusColumns()) {
        int at = -1;
        for (int i = 0; i < static_cast<int>(status.columns.size()) && at < 0; ++i)
            if (status.columns[static_cast<std::size_t>(i)].name.compare(column, Qt::CaseInsensitive) == 0) at = i;
        if (at < 0) return false;
        const QString condition = status.unchangedCondition(at, QStringLiteral("s.") + column);
        if (condition.isEmpty()) return false;
        statusPlain << condition;
    }

    const Variant year(m_scope.year), period(m_scope.period);
    const Variant formNo = m_lookups.formNo(table);
    const QString from = fileTable(table), into = workingTable(table);
    const QString statusMatch = QStringLiteral(
        "s.FORM_NO = ?3 AND s.COUNTY_ID = p.c AND s.SCHOOL_DISTRICT_ID = p.d AND s.SCHOOL_ID = p.s AND "
        "s.FISCAL_YEAR = ?1 AND s.PERIOD_ID = ?2");
    const int ecType = GetFormECtype(table);
    const bool keyed = rowsKeyed(table);

    const ScratchTable pairs(m_working, QStringLiteral("import_pairs"), QStringLiteral("seq INTEGER PRIMARY KEY, c, d, s"));
    {
        db::Statement add(m_working, QStringLiteral("INSERT INTO temp.import_pairs (seq, c, d, s) VALUES (?, ?, ?, ?)"));
        for (std::size_t i = 0; i < leas.size(); ++i)
            add.start({Variant(static_cast<std::int32_t>(i)), leas[i].c, leas[i].d, leas[i].s}).run();
    }
    // Only the LEAs with rows in the file are merged.
    db::Statement(m_working, QStringLiteral("DELETE FROM temp.import_pairs WHERE NOT EXISTS (SELECT 1 FROM ") + from +
                          QStringLiteral(" f WHERE ") + leaMatch(QStringLiteral("f"), kind, QStringLiteral("import_pairs")) +
                          QStringLiteral(")"),
                  {year, period})
        .run();
    const long merged = m_working.scalar(QStringLiteral("SELECT count(*) FROM temp.import_pairs")).toLong();
    if (merged == 0) return true;

    // Every cell unchanged, no two file rows of one key, and each LEA's
    // exported status row, once, with its values unchanged.
    if (any(m_working, QStringLiteral("SELECT 1 FROM temp.import_pairs p CROSS JOIN ") + from + QStringLiteral(" f ON ") +
                           leaMatch(QStringLiteral("f"), kind) + QStringLiteral(" WHERE NOT (") +
                           plain.join(QStringLiteral(" AND ")) + QStringLiteral(") LIMIT 1"),
            {year, period}))
        return false;
    if (any(m_working, QStringLiteral("SELECT 1 FROM ") + from + QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", ")) +
                           QStringLiteral(" HAVING count(*) > 1 LIMIT 1")))
        return false;
    {
        db::Statement statusRows(
            m_working,
            QStringLiteral("SELECT count(*), count(DISTINCT p.seq), total(NOT (") + statusPlain.join(QStringLiteral(" AND ")) +
                QStringLiteral(")) FROM temp.import_pairs p CROSS JOIN ") + fileTable(kStatus) + QStringLiteral(" s ON ") +
                statusMatch,
            {year, period, formNo});
        if (!statusRows.next() || statusRows.int64At(0) != merged || statusRows.int64At(1) != merged ||
            statusRows.doubleAt(2) != 0)
            return false;
    }

    // How many rows of each LEA the working database has before the merge,
    // how many of the LEA's file rows it has, and how many file rows.
    struct Lea {
        std::size_t at;
        long rows = 0, there = 0;
        bool hadLocalRows = false;
    };
    std::vector<Lea> found;
    {
        const QString keyMatch = [&] {
            QStringList terms;
            for (const QString& k : keys) terms << QStringLiteral("w.") + k + QStringLiteral(" = f.") + k;
            return terms.join(QStringLiteral(" AND "));
        }();
        db::Statement counts(
            m_working,
            QStringLiteral("SELECT p.seq, count(*), total(EXISTS (SELECT 1 FROM ") + into + QStringLiteral(" w WHERE ") +
                keyMatch + QStringLiteral(")), ") +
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
            QStringLiteral("SELECT p.seq, (SELECT count(*) FROM ") + into + QStringLiteral(" w WHERE ") +
                leaMatch(QStringLiteral("w"), kind) + QStringLiteral("), ") +
                (keyed ? QStringLiteral("(SELECT w.CERT_KEY FROM ") + into + QStringLiteral(" w WHERE ") +
                             leaMatch(QStringLiteral("w"), kind) + QStringLiteral(" LIMIT 1)")
                       : QStringLiteral("NULL")) +
                QStringLiteral(", s.CERTIFICATE_NUMBER FROM temp.import_pairs p CROSS JOIN ") + fileTable(kStatus) +
                QStringLiteral(" s ON ") + statusMatch + QStringLiteral(" ORDER BY p.seq"),
            {year, period, formNo});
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
                keyAndCount.first = static_cast<std::int32_t>(rules::idOf(rows.value(3)).value_or(0));
            } else if (count == 1) {
                const Variant firstKey = rows.raw(2);
                if (firstKey.isNull() || firstKey.isEmpty())
                    throw VbError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null (a row without CERT_KEY)"));
                keyAndCount.first = certkey::crc(QString::number(firstKey.toLong()));
            } else if (count > 0) {
                // A larger group is keyed over its rows in order, as row by row.
                db::Params where;
                groupRows(table, lea, &where);
                keyAndCount = statusKeyAndCount(table, kind, where, rows.value(3));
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

    m_setWiseLeas += static_cast<int>(found.size());
    for (const Lea& lea : found) {
        writeNote(table, leas[lea.at]);
        m_imported.push_back(leas[lea.at]);
    }
    return true;
}

}  // namespace pd::exchange::merge
