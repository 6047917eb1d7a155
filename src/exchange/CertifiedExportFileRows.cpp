// The export file information rows of the prune: the file's own, written
// into a database of their own held in memory, and, where the file's are
// re-keyed, the working database's record's, written as the status rows
// stand; each on a thread of its own the prune ends (PruneThreads).

#include "exchange/CertifiedExportRun.h"

#include "platform/db/MemoryDatabase.h"

#include <QRegularExpression>

namespace pd::exchange::certexport {

namespace {

// The key of a row of EXPORT_FILE_INFO the export writes, its first six
// columns: form group, year, period, county, district, school.
using FileInfoRow = std::vector<Variant>;

// The table of the record's rows in their file of their own (kRecordSchema).
const QString kRecordTable = QStringLiteral("export_record.file_info");
// The copy, as the file's rows' connection attaches it.
const QString kCopySchema = QStringLiteral("export_copy");


// The export file information rows the working database keeps, each in place
// of the rows of its form group and LEA: of rows of the same form group (its
// name compared as the column compares it, ASCII letters in any case) and
// LEA, the last. A row with a key value of Null replaces nothing and is kept.
// Answers for each row whether it is kept.
std::vector<bool> lastOfEachKey(const std::vector<FileInfoRow>& rows) {
    QHash<QString, std::int64_t> groupOf;     // a name as written -> its group
    QHash<QString, std::int64_t> groupOfKey;  // a name with ASCII letters in upper case -> its group
    std::set<std::array<std::int64_t, 6>> seen;
    std::set<QStringList> seenOther;          // keys holding other than whole numbers
    std::vector<bool> keep(rows.size(), true);
    for (std::size_t i = rows.size(); i-- > 0;) {
        const FileInfoRow& row = rows[i];
        if (std::any_of(row.begin(), row.begin() + 6, [](const Variant& v) { return v.isNull(); })) continue;
        const QString name = row[0].toString();
        auto group = groupOf.constFind(name);
        if (group == groupOf.cend()) {
            QString upper = name;
            for (QChar& ch : upper)
                if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ch = QChar(ch.unicode() - 'a' + 'A');
            auto id = groupOfKey.constFind(upper);
            if (id == groupOfKey.cend()) id = groupOfKey.insert(upper, groupOfKey.size());
            group = groupOf.insert(name, *id);
        }
        if (std::all_of(row.begin() + 1, row.begin() + 6, [](const Variant& v) { return v.type() == VarType::Long; })) {
            keep[i] = seen.insert({*group, row[1].toLong(), row[2].toLong(), row[3].toLong(), row[4].toLong(),
                                   row[5].toLong()})
                          .second;
        } else {
            QStringList key{QString::number(*group)};
            for (int c = 1; c <= 5; ++c) key << row[c].toString();
            keep[i] = seenOther.insert(key).second;
        }
    }
    return keep;
}

// Whether no two forms of the catalog have the same name (as the form
// group names of the export file information rows compare, ASCII letters in
// any case).
bool catalogNamesDistinct(db::Connection& c, const QString& catalog) {
    return c.scalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM ") + catalog +
                    QStringLiteral(" GROUP BY FORM_NAME COLLATE NOCASE HAVING count(*) > 1)"))
               .toLong() != 0;
}

// Of the export file information rows of the table, in the order written,
// those the working database's record leaves out: of rows of the same key,
// all but the last (lastOfEachKey), namesDistinct telling whether the catalog
// naming the forms has each name once (catalogNamesDistinct). Each status
// row gives one row at most (a form and an LEA each have one catalog row),
// and its key is the status row's with the form's name for its number: where
// names are texts and ids whole numbers, no two rows have the same key unless
// two forms of the catalog have the same name, and none is left out.
std::vector<std::int64_t> rowsOutOfRecord(db::Connection& c, const QString& table, bool namesDistinct) {
    const bool distinctKeys =
        namesDistinct &&
        c.scalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM ") + table + QStringLiteral(
                     " WHERE typeof(FORM_GROUP_NAME) <> 'text' OR typeof(FISCAL_YEAR) <> 'integer' OR "
                     "typeof(PERIOD_ID) <> 'integer' OR typeof(COUNTY_ID) <> 'integer' OR "
                     "typeof(SCHOOL_DISTRICT_ID) <> 'integer' OR typeof(SCHOOL_ID) <> 'integer')"))
                .toLong() != 0;
    if (distinctKeys) return {};
    db::Statement keyed(c, QStringLiteral("SELECT rowid, FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                                          "SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") + table + QStringLiteral(" ORDER BY rowid"));
    std::vector<std::int64_t> rowids;
    std::vector<FileInfoRow> rows;
    while (keyed.next()) {
        rowids.push_back(keyed.int64At(0));
        FileInfoRow& row = rows.emplace_back();
        for (int i = 1; i <= 6; ++i) row.push_back(keyed.raw(i));
    }
    const std::vector<bool> keep = lastOfEachKey(rows);
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < keep.size(); ++i)
        if (!keep[i]) out.push_back(rowids[i]);
    return out;
}


// condition where takes, or all): one for each status row whose form and LEA
// the catalog and the directory hold, in the order of the table's key, form
// by form (the catalog's row of each name in turn), and each form's in the
// order of its status rows' key. Each row's key then follows the one before
// it, and the rows go into the table and its indexes in the order they keep
// them.
QString fileInfoRows(const QString& where = QString()) {
    return QStringLiteral(
               " SELECT f.FORM_NAME, s.FISCAL_YEAR, s.PERIOD_ID, s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, "
               "ifnull(l.SCHOOL_NAME, ''), ifnull(l.SCHOOL_DISTRICT_NAME, ''), ifnull(s.CERTIFICATE_NUMBER, 0), ?, ?, "
               "?, ?, ?, '' FROM QTV_TRUV_FORMS f CROSS JOIN LEA_FORMS_STATUS s ON ") +
           kFormOfStatus + QStringLiteral(" JOIN OVM_LEAS l ON ") + kLeaOfStatus +
           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
           QStringLiteral(" ORDER BY f.FORM_NAME, f.rowid, s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, "
                          "s.FISCAL_YEAR, s.PERIOD_ID");
}


}  // namespace

// An index's declaration, for the same index in the given schema.
QString inSchema(QString index, const QString& schema) {
    static const QRegularExpression kIndexName(
        QStringLiteral("^(\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(IF\\s+NOT\\s+EXISTS\\s+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    return index.replace(kIndexName, QStringLiteral("\\1") + schema + QLatin1Char('.'));
}


db::Params Export::fileInfoParams() const {
    db::Params params{storedTime};
    for (const Variant& v : certifierContact()) params.push_back(v);
    return params;
}

std::shared_ptr<db::Connection> Export::readerOfCopy(const std::function<void(db::Connection&)>& attach) const {
    auto reader = std::make_shared<db::Connection>();
    reader->openFile(copyPath);
    readThroughMap(*reader);
    if (attach) attach(*reader);
    reader->beginTrans(db::Connection::Begin::Deferred);
    // The first read takes the snapshot.
    reader->scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
    return reader;
}

void Export::writeFileInformation(PruneThreads& threads) {
    // The file's rows, the longest of the readers' work, begin first.
    if (fileInfoTable.isEmpty()) emptyCopysFileInfo();
    startFileRows(threads);
    // Where the file's rows are re-keyed, the rows of the working database's
    // record are written from the status rows as they stand, beside the
    // file's.
    if (!recordOfFileRows) startRecordRows(threads);
    // The form groups of the rows written, each name as the rows hold it:
    // the name of each form with a status row that gives a row; the rows
    // each group's tables keep are found while the rows are written.
    fileInfoGroups.clear();
    for (const auto& row :
         queryRows(copy, QStringLiteral("SELECT f.FORM_NAME FROM QTV_TRUV_FORMS f WHERE EXISTS (SELECT 1 FROM "
                                        "LEA_FORMS_STATUS s JOIN OVM_LEAS l ON ") +
                             kLeaOfStatus + QStringLiteral(" WHERE ") + kFormOfStatus + QLatin1Char(')'))
             .rows)
        fileInfoGroups.insert(row[0].toString());
    startFindingRemovedRows(threads);
    if (scopeReadBeforePruning()) startScope(threads);
    progress();
}

void Export::emptyCopysFileInfo() {
    // The table and its indexes as the copy declares them, for the file's
    // rows (a copy without the table is told when they are written).
    const SqlResult schema = queryRows(
        copy, QStringLiteral("SELECT type, sql, name FROM sqlite_master WHERE tbl_name = 'EXPORT_FILE_INFO' COLLATE "
                             "NOCASE AND type IN ('table', 'index') AND sql IS NOT NULL ORDER BY type = 'index', rowid"));
    if (schema.empty() || schema.rows.front()[0].toString() != QStringLiteral("table")) return;
    QStringList indexes;
    for (std::size_t i = 1; i < schema.rows.size(); ++i) indexes << schema.rows[i][1].toString();
    // The copy's own rows (the working database's) go, and the table's
    // indexes with them; the file's rows and their indexes are put in their
    // place once the copy is compacted.
    db::Transaction t(copy);
    copy.execute(QStringLiteral("DELETE FROM EXPORT_FILE_INFO"));
    for (std::size_t i = 1; i < schema.rows.size(); ++i)
        copy.execute(QStringLiteral("DROP INDEX main.") + db::detail::quoteIdent(schema.rows[i][2].toString()));
    t.commit();
    fileInfoTable = schema.rows.front()[1].toString();
    fileInfoIndexes = indexes;
}

void Export::startFileRows(PruneThreads& threads) {
    // The table and its indexes as the copy declared them: the compacted copy
    // and the working database's record take the rows and their indexes as
    // they are stored.
    if (fileInfoTable.isEmpty()) throw std::runtime_error("the table EXPORT_FILE_INFO is missing");
    auto rows = std::make_shared<db::Connection>();
    rows->openShared(fileRowsPath);
    // Larger pages than the copy's: the rows and their indexes go in with
    // fewer page splits (each row is copied out of them as a record, so the
    // compacted copy and the working database keep their own page size).
    rows->execute(QStringLiteral("PRAGMA page_size = 16384"));
    // Read by other connections (the record, the compacted copy) once
    // written; a failed transaction is rolled back from memory.
    rows->scalar(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    rows->execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kRecordCacheKiB));
    rows->execute(QStringLiteral("ATTACH ? AS ") + kCopySchema, {Variant(db::fileUri(copyPath))});
    // The status rows, the directory and the catalog are read through a
    // cache of the same size as the rows'.
    rows->scalar(QStringLiteral("PRAGMA ") + kCopySchema + QStringLiteral(".mmap_size = 1073741824"));
    rows->execute(QStringLiteral("PRAGMA ") + kCopySchema + QStringLiteral(".cache_size = -%1").arg(kRecordCacheKiB));
    // The copy's snapshot is taken here, before the next statement writes.
    rows->beginTrans(db::Connection::Begin::Deferred);
    rows->scalar(QStringLiteral("SELECT count(*) FROM ") + kCopySchema + QStringLiteral(".sqlite_master"));
    threads.fileRows = std::async(std::launch::async, [this, rows, table = fileInfoTable, &written = threads.fileRowsWritten] {
        try {
            db::Connection& c = *rows;
            c.execute(table);
            // The table's indexes as the copy declares them, kept as the rows
            // go in (every row names the same contact, and each row's key
            // follows the one before it): the compacted copy and the working
            // database then take the rows and their indexes as they are
            // stored.
            for (const QString& index : fileInfoIndexes) c.execute(inSchema(index, QStringLiteral("main")));
            c.execute(QStringLiteral("INSERT INTO main.EXPORT_FILE_INFO") + fileInfoRows(), fileInfoParams());
            // The charter schools' rows the re-keying moves: those of each
            // charter school the copy has basic aid status rows of.
            if (rekeysCharters()) {
                const Variant officeDistrict = countyOffice.rows.front()[0];
                for (const auto& charter : charters.rows) {
                    const db::Params where{Variant(r.logon.countyId), Variant(r.logon.districtId), charter[0]};
                    if (c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + kCopySchema +
                                     QStringLiteral(".LEA_FORMS_STATUS WHERE ") + kCharterBasicAidStatus +
                                     QLatin1Char(')'),
                                 where)
                            .toLong() == 0)
                        continue;
                    c.execute(QStringLiteral("UPDATE main.EXPORT_FILE_INFO SET SCHOOL_DISTRICT_ID = ? WHERE COUNTY_ID = ? "
                                             "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FORM_GROUP_NAME = 'CS_BA'"),
                              {officeDistrict, where[0], where[1], where[2]});
                }
            }
            // Read from the copy as the rows were (it is pruned further).
            const bool namesDistinct =
                recordOfFileRows && catalogNamesDistinct(c, kCopySchema + QStringLiteral(".QTV_TRUV_FORMS"));
            c.commitTrans();
            handover.fileRowsCommitted.set_value();
            c.execute(QStringLiteral("DETACH ") + kCopySchema);
            // The rows the working database's record takes, found while the
            // compacted copy takes the file's.
            if (recordOfFileRows) {
                recordTheFileRows(c, namesDistinct);
                fileInformationWritten(nullptr);
            }
            SqlResult own;
            if (rekeysCharters()) own = queryRows(c, ownInfoSql(QStringLiteral("EXPORT_FILE_INFO")), ownInfoParams());
            written.set_value(std::move(own));
            c.closeScratch();
        } catch (...) {
            if (recordOfFileRows) fileInformationWritten(std::current_exception());
            try {
                handover.fileRowsCommitted.set_exception(std::current_exception());
            } catch (const std::future_error&) {
                // Settled already: the rows were committed.
            }
            try {
                written.set_exception(std::current_exception());
            } catch (const std::future_error&) {
                // Settled already: the rows were written.
            }
            throw;
        }
    });
}

SqlResult Export::ownFileInfoOfStatus() {
    // The rows of the logon's LEA, each as the table stores it, in the order
    // they are written.
    copy.execute(QStringLiteral("CREATE TEMP TABLE export_own_rows AS SELECT * FROM main.EXPORT_FILE_INFO WHERE 0"));
    db::Params params = fileInfoParams();
    const db::Params own = ownInfoParams();
    params.insert(params.end(), own.begin() + 1, own.end());
    copy.execute(QStringLiteral("INSERT INTO temp.export_own_rows") +
                     fileInfoRows(QStringLiteral("s.COUNTY_ID = ? AND s.SCHOOL_DISTRICT_ID = ? AND s.SCHOOL_ID = ?")),
                 params);
    SqlResult info = queryRows(copy, ownInfoSql(QStringLiteral("temp.export_own_rows")), own);
    copy.execute(QStringLiteral("DROP TABLE temp.export_own_rows"));
    return info;
}

std::shared_ptr<db::Connection> Export::readerOfFile(PruneThreads& threads) {
    step(QStringLiteral("Writing the export file information"), [&] { threads.fileOwnInfo.get(); });
    return readerOfCopy([&](db::Connection& c) {
        c.execute(QStringLiteral("ATTACH ? AS ") + kFileRowsSchema, {Variant(fileRowsPath)});
        c.execute(QStringLiteral("CREATE TEMP VIEW EXPORT_FILE_INFO AS SELECT * FROM ") + kFileRowsSchema +
                  QStringLiteral(".EXPORT_FILE_INFO"));
    });
}

void Export::startRecordRows(PruneThreads& threads) {
    // The rows of the working database's record go into the file of their own
    // attached to the working connection, written on a connection and thread
    // of their own from the copy as the status rows stand (the reader's
    // snapshot is taken here, before the next statement writes), while the
    // file's rows are written and the pruning goes on: a table of the export
    // file information's column affinities, whose values are stored as that
    // table stores them, in the order of the file's rows.
    auto reader = readerOfCopy([&](db::Connection& c) {
        c.execute(QStringLiteral("ATTACH ? AS ") + kRecordSchema, {Variant(recordPath)});
        c.execute(QStringLiteral("PRAGMA export_record.journal_mode = OFF"));
        c.execute(QStringLiteral("PRAGMA export_record.synchronous = OFF"));
    });
    threads.recordRows = std::async(std::launch::async, [this, reader] {
        try {
            writeRecordRows(*reader);
            reader->commitTrans();
            reader->closeScratch();   // the copy's log goes with it
        } catch (...) {
            fileInformationWritten(std::current_exception());
            throw;
        }
        fileInformationWritten(nullptr);
    });
}

void Export::writeRecordRows(db::Connection& reader) {
    reader.execute(QStringLiteral("CREATE TABLE ") + kRecordTable +
                   QStringLiteral(" AS SELECT * FROM main.EXPORT_FILE_INFO WHERE 0"));
    reader.execute(QStringLiteral("INSERT INTO ") + kRecordTable + fileInfoRows(), fileInfoParams());
    db::Statement drop(reader, QStringLiteral("DELETE FROM ") + kRecordTable + QStringLiteral(" WHERE rowid = ?"));
    for (const std::int64_t rowid :
         rowsOutOfRecord(reader, kRecordTable, catalogNamesDistinct(reader, QStringLiteral("main.QTV_TRUV_FORMS")))) {
        drop.start();
        drop.bindInt64(1, rowid);
        drop.run();
    }
    recordTable = kRecordTable;
}

void Export::recordTheFileRows(db::Connection& c, bool namesDistinct) {
    // The rows left out are left out by the record's own statement: the
    // rows' database is only read once they are written.
    recordOut = rowsOutOfRecord(c, QStringLiteral("main.EXPORT_FILE_INFO"), namesDistinct);
    recordTable = kRecordSchema + QStringLiteral(".EXPORT_FILE_INFO");
}

void Export::fileInformationWritten(std::exception_ptr failure) {
    try {
        if (failure)
            handover.recordRowsWritten.set_exception(failure);
        else
            handover.recordRowsWritten.set_value();
    } catch (const std::future_error&) {
        // Settled already: the rows were written, or the export was given up first.
    }
}

}  // namespace pd::exchange::certexport
