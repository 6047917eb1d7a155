// The set-wise merge of the certified import: the rows of a group's listed
// LEAs written in one INSERT ... SELECT from the file (read by the working
// connection under kFileSchema), and their status rows in one INSERT ...
// SELECT that writes over them, where every value is stored as the
// row-by-row merge would store it.
// Where a value or the tables' shape asks for more (the set-wise plan,
// CertifiedImportSetWisePlan.h), nothing is written here and the group is
// merged row by row.

#include "exchange/CertifiedImportMerge.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormTables.h"
#include "exchange/SqlRows.h"

#include <algorithm>
#include <future>
#include <map>
#include <set>
#include <tuple>

namespace pd::exchange::merge {

namespace {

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

}  // namespace

bool Merge::mergeSetWise(const QString& table, const std::vector<ImportedRow>& leas) {
    if (leas.empty()) return false;
    // Such a row goes unwritten beside its pair's rows, row by row.
    if (!formtables::keepsStatusBySchool(table) && fileHoldsRowsWithoutForm(table)) {
        m_rowByRow << table + QStringLiteral(": a row of the file is of an LEA without the form here");
        return false;
    }
    const SetWisePlan plan = planSetWise(table, leas);
    if (!plan.rowByRow.isEmpty()) {
        m_rowByRow << table + QStringLiteral(": ") + plan.rowByRow;
        return false;
    }
    static const QString kStatus = QStringLiteral("LEA_FORMS_STATUS");
    const RowsOf kind = plan.rows;
    const bool keyed = plan.keyed;
    const QString into = workingTable(table);
    const Variant year(m_scope.year), period(m_scope.period);
    const Variant formNo = m_lookups.formNo(table);
    const db::Params listed{year, period};
    // The ids take the form tables' numeric affinity, so that the tables'
    // indexes serve the comparisons with them. A group of the same LEAs as
    // the group before reads the table that group filled.
    {
        std::vector<db::Params> values;
        values.reserve(leas.size());
        for (std::size_t i = 0; i < leas.size(); ++i)
            values.push_back({Variant(static_cast<std::int32_t>(i)), leas[i].c, leas[i].d, leas[i].s});
        const auto sameRows = [](const std::vector<db::Params>& a, const std::vector<db::Params>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const db::Params& x, const db::Params& y) {
                return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                                  [](const Variant& u, const Variant& v) { return u.sameAs(v); });
            });
        };
        if (!m_leaTable || !sameRows(values, m_leaRows)) {
            m_leaTable.reset();
            m_leaRows.clear();
            m_leaTable = std::make_shared<ScratchTable>(m_working, kImportLeas,
                                                        QStringLiteral("seq INTEGER PRIMARY KEY, c NUMERIC, d NUMERIC, s NUMERIC"));
            fillTable(m_working, QStringLiteral("temp.") + kImportLeas, 4, values);
            m_leaRows = std::move(values);
        }
    }

    // The file's rows of each LEA, in the order they are written: how many,
    // and the record key of its last (each cell is stored as the file holds it).
    struct FileRows {
        long written = 0;
        Variant lastKey;
    };
    const std::size_t n = leas.size();
    const auto readFileRows = [&listed, n, &table](db::Connection& conn, const QString& sql) {
        std::vector<FileRows> rowsOf(n);
        db::Statement rows(conn, sql, listed);
        while (rows.next()) {
            const std::int64_t at = rows.int64At(0);
            if (at < 0 || at >= static_cast<std::int64_t>(n))
                throw VbError(err::DatabaseError, QStringLiteral("A row of %1 was read for no listed LEA.").arg(table));
            FileRows& lea = rowsOf[static_cast<std::size_t>(at)];
            ++lea.written;
            lea.lastKey = rows.raw(1);
        }
        return rowsOf;
    };
    // The reads of the file's own rows (whether two have one key, then each
    // LEA's) run on a view of the file in a thread of their own, beside the
    // working connection's reads and the write of the rows; where no view
    // opens, on the working connection. Nothing is written where two rows
    // have one key.
    db::Connection view;
    std::promise<bool> twoRowsOneKey;
    std::future<bool> duplicates = twoRowsOneKey.get_future();
    std::future<std::vector<FileRows>> fileRowsRead;
    if (rules::openViewOfFile(view, m_file)) {
        fileRowsRead = std::async(std::launch::async, [&]() -> std::vector<FileRows> {
            try {
                const bool two = rules::anyRow(view, plan.own.duplicateKeys);
                twoRowsOneKey.set_value(two);
                if (two) return {};
            } catch (...) {
                twoRowsOneKey.set_exception(std::current_exception());
                return {};
            }
            view.execute(QStringLiteral("CREATE TEMP TABLE ") + kImportLeas +
                         QStringLiteral(" (seq INTEGER PRIMARY KEY, c NUMERIC, d NUMERIC, s NUMERIC)"));
            fillTable(view, QStringLiteral("temp.") + kImportLeas, 4, m_leaRows);
            return readFileRows(view, plan.own.fileRows);
        });
    } else {
        twoRowsOneKey.set_value(rules::anyRow(m_working, plan.attached.duplicateKeys));
    }

    // Of each LEA: how many rows the working database has before the merge,
    // and how many of the file's rows it wrote, added and last.
    struct Lea {
        long before = 0, written = 0, added = 0;
        Variant lastKey;
    };
    std::vector<Lea> counts(leas.size());
    if (!plan.oneRowPerLea) {
        db::Statement held(m_working, plan.countHeld, listed);
        while (held.next()) counts.at(static_cast<std::size_t>(held.int64At(0))).before = static_cast<long>(held.int64At(1));
    }
    // Rows past the last row id before the merge are the ones it adds.
    const Variant lastRow = m_working.scalar(QStringLiteral("SELECT max(rowid) FROM ") + into);
    const std::int64_t before = lastRow.isNull() || lastRow.isEmpty() ? 0 : static_cast<std::int64_t>(lastRow.toDouble());

    if (duplicates.get()) {
        m_rowByRow << table + QStringLiteral(": two rows of the file have one key");
        return false;
    }
    db::Statement(m_working, plan.writeRows, listed).run();
    {
        const std::vector<FileRows> rowsOf =
            fileRowsRead.valid() ? fileRowsRead.get() : readFileRows(m_working, plan.attached.fileRows);
        for (std::size_t i = 0; i < n; ++i) {
            counts[i].written = rowsOf[i].written;
            counts[i].lastKey = rowsOf[i].lastKey;
        }
    }
    // The rows past the last row id before the merge are the ones it added.
    {
        db::Statement added(m_working, plan.addedRows, {Variant(before)});
        while (added.next()) {
            const auto place = plan.placeOf.find({added.int64At(0), added.int64At(1), kind == RowsOf::School ? added.int64At(2) : 0});
            if (place == plan.placeOf.end())
                throw VbError(err::DatabaseError, QStringLiteral("A row of %1 was written for no listed LEA.").arg(table));
            ++counts[place->second].added;
        }
    }
    // Where an LEA holds one row at most, it held the row written over.
    if (plan.oneRowPerLea)
        for (Lea& lea : counts) lea.before = lea.written - lea.added;

    // The status rows: each LEA's certificate number over its working rows,
    // its row count, and the exported status row's dates and correction note.
    static const QString kExportedCertificate =
        QStringLiteral("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS") + formstatus::statusKeyWhere();
    std::unique_ptr<db::Statement> exported;
    if (!keyed)
        exported = std::make_unique<db::Statement>(m_file, kExportedCertificate);
    std::vector<std::size_t> merged;
    std::vector<bool> againAt;   // of each merged LEA: to be checked again
    std::vector<db::Params> stamps;
    for (std::size_t at = 0; at < leas.size(); ++at) {
        const Lea& lea = counts[at];
        if (lea.written == 0) {   // no rows in the file: not merged
            m_withoutRows.push_back(leas[at]);
            continue;
        }
        const ImportedRow& row = leas[at];
        m_overwritten += static_cast<int>(lea.written - lea.added);
        m_copied += static_cast<int>(lea.added);
        const long count = lea.before + lea.added;
        Variant certificate;
        if (!keyed) {
            exported->start(m_file.byName(kExportedCertificate,
                                          formstatus::statusKeyParams(formNo, row.c, row.d, row.s, year, period)));
            certificate = exported->next() ? exported->value(0) : Variant::null();
            exported->finish();
        }
        // The LEA's one row is the file's (its key was returned); a larger
        // group is keyed over its working rows in order.
        const std::pair<std::int32_t, long> keyAndCount = keyAndCountOf(table, count, lea.lastKey, certificate, [&] {
            db::Params where;
            groupRows(table, row, &where);
            return statusKeyAndCount(table, kind, where, Variant::null());
        });
        const bool checkAgain = checksAgain(lea.written, [&] { return lea.before + lea.added; });
        stamps.push_back({Variant(static_cast<std::int32_t>(at)), row.c, row.d, row.s, Variant(keyAndCount.first),
                          Variant(static_cast<std::int32_t>(keyAndCount.second)), Variant(checkAgain ? 1 : 0)});
        merged.push_back(at);
        againAt.push_back(checkAgain);
    }
    if (merged.empty()) return true;

    // The stamps go to a table of their own, and each status row is written
    // over from it with the exported row's values. Every row is there by the
    // first statement, so the second always writes over: the values it
    // would add only carry the stamps and the exported values to its update
    // (NUM_ERROR carries whether the form is to be checked again).
    const ScratchTable scratch(m_working, QStringLiteral("import_status"),
                               QStringLiteral("seq INTEGER PRIMARY KEY, c NUMERIC, d NUMERIC, s NUMERIC, cert, num, again"));
    fillTable(m_working, QStringLiteral("temp.import_status"), 7, stamps);
    // Each stamp's key: the form, year and period of the group, the LEA of the stamp.
    const auto stampKey = [](const QString& alias) {
        return [alias](const QString& param) {
            if (param == QLatin1String(":county")) return alias + QStringLiteral("c");
            if (param == QLatin1String(":district")) return alias + QStringLiteral("d");
            if (param == QLatin1String(":school")) return alias + QStringLiteral("s");
            return QString();
        };
    };
    const db::NamedParams group{{QStringLiteral(":form"), formNo},
                                {QStringLiteral(":year"), year},
                                {QStringLiteral(":period"), period}};
    static const QString kAddKeys = formstatus::importedStatusKeys(QStringLiteral("temp.import_status ORDER BY seq"), stampKey(QString()));
    m_working.execute(kAddKeys, m_working.byName(kAddKeys, group));
    static const QString kUpsert = formstatus::importedStatusUpsert(
        QStringLiteral("temp.import_status v CROSS JOIN ") + fileTable(kStatus) + QStringLiteral(" s ON ") +
            formstatus::statusKeyTerms(QStringLiteral("s."), stampKey(QStringLiteral("v."))) +
            QStringLiteral(" WHERE true ORDER BY v.seq"),
        stampKey(QStringLiteral("v.")),
        [](const QString& column) {
            if (column == QLatin1String("CERTIFICATE_NUMBER")) return QStringLiteral("v.cert");
            if (column == QLatin1String("NUM_RECORD")) return QStringLiteral("v.num");
            return QStringLiteral("s.") + column;
        },
        QStringLiteral("v.again"), QStringLiteral(":when"));
    db::NamedParams upsertValues = group;
    upsertValues.push_back({QStringLiteral(":when"), m_when});
    const int written = db::Statement(m_working, kUpsert, m_working.byName(kUpsert, upsertValues)).run();
    // Each merged LEA has its exported status row, as the checks found.
    if (written != static_cast<int>(merged.size()))
        throw VbError(3021, QStringLiteral("The file has no status row of %1.").arg(table));

    m_setWiseLeas += static_cast<int>(merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) {
        writeNote(table, leas[merged[i]]);
        stored(table, leas[merged[i]], againAt[i]);
        db::Params where;
        const RowsOf selected = groupRows(table, leas[merged[i]], &where);
        took(table, selected, where);
    }
    return true;
}

}  // namespace pd::exchange::merge
