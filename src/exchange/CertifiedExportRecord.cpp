// The seal and the record of the certified export: the pruned copy compacted
// and sealed, and the export recorded in the working database in one
// transaction once the file is sealed, prepared beside the prune and the
// seal.

#include "exchange/CertifiedExportRun.h"

#include "platform/db/Checkpoint.h"
#include "platform/db/MemoryDatabase.h"

namespace pd::exchange::certexport {

namespace {

// A database file attached to a connection for the object's lifetime.
class Attached {
public:
    Attached(db::Connection& c, const QString& path, const QString& schema) : c(c), schema(schema) {
        c.execute(QStringLiteral("ATTACH ? AS ") + schema, {Variant(path)});
    }
    ~Attached() {
        try {
            c.execute(QStringLiteral("DETACH ") + schema);
        } catch (...) {
            // The file stays attached until the connection closes; it is read only.
        }
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    db::Connection& c;
    const QString schema;
};

// Waits for the work of a thread of its own, once begun, when the export has
// already failed: its own failure is not told.
void waitGivenUp(std::future<void>& work) {
    try {
        if (work.valid()) work.get();
    } catch (...) {
        // The failure that ends the export is told.
    }
}

// Sets a connection's page cache for the object's lifetime.
class CacheSize {
public:
    CacheSize(db::Connection& c, int kib) : c(c), before(c.scalar(QStringLiteral("PRAGMA cache_size")).toLong()) {
        c.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kib));
    }
    ~CacheSize() {
        try {
            c.execute(QStringLiteral("PRAGMA cache_size = %1").arg(before));
        } catch (...) {
            // The cache keeps the larger size; nothing else changes.
        }
    }
    CacheSize(const CacheSize&) = delete;
    CacheSize& operator=(const CacheSize&) = delete;

private:
    db::Connection& c;
    const std::int32_t before;
};

}  // namespace

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}



std::shared_ptr<db::MemoryDatabase> Export::compactCopy() {
    // The pruned copy is written compacted into a database of its own held
    // in memory (no page of a removed row goes with it, and nothing of it
    // reaches a disk).
    auto compact = std::make_shared<db::MemoryDatabase>();
    // The compacted database's pages go into it as they are made, not into
    // a cache as large as the copy's (the compaction gives the database it
    // writes the copy's cache size).
    copy.execute(QStringLiteral("PRAGMA cache_size = -2000"));
    copy.execute(QStringLiteral("VACUUM INTO ?"), {Variant(compact->uri())});
    return compact;
}

void Export::addFileRows(db::MemoryDatabase& compact) {
    {
        // The file's export file information rows go in last, as they are
        // stored (the compacted table is empty and unindexed, as the copy's).
        copy.keepLogsOnClose();
        const Attached rows(copy, fileRowsPath, kFileRowsSchema);
        const Attached packed(copy, compact.uri(), QStringLiteral("packed"));
        for (const QString& index : fileInfoIndexes) copy.execute(inSchema(index, QStringLiteral("packed")));
        copy.execute(QStringLiteral("INSERT INTO packed.EXPORT_FILE_INFO SELECT * FROM ") + kFileRowsSchema +
                     QStringLiteral(".EXPORT_FILE_INFO"));
    }
    copy.closeScratch();   // its log is never moved into it: both go with the folder
    progress();
    passed(ExportPoint::Compacted);
}

void Export::seal(const db::MemoryDatabase& compact, std::future<db::sealed::SealingKey> key) {
    // The compacted copy is sealed while the working database's record is
    // prepared on its own thread.
    sealingPath = QDir(QFileInfo(result.filePath).path()).filePath(runs::sealingName(r.exportTime, result.fileName));
    try {
        // The compacted database is read part by part as it is sealed.
        const std::size_t size = compact.size();
        if (size == 0) throw std::runtime_error("the compacted copy could not be made in memory");
        const db::sealed::SealingKey k = key.get();
        db::sealed::sealParts(size, [&](std::size_t at, unsigned char* into, std::size_t n) { compact.read(at, into, n); },
                              sealingPath, k);
    } catch (const db::sealed::SealError& e) {
        // The message names the export file, not the name it has while it
        // is sealed.
        const QString said = QFileInfo(sealingPath).fileName() + QStringLiteral(" could not be written: ");
        if (e.kind() != db::sealed::SealError::Kind::Io || !e.message().startsWith(said)) throw;
        throw db::sealed::SealError(
            files::FileWriteError(result.filePath, e.diskFull() ? ENOSPC : 0, e.message().mid(said.size())));
    }
}

void Export::placeSealedFile() {
    if (!renameOver(sealingPath, result.filePath)) throw std::runtime_error(std::strerror(errno));
}

bool Export::mayRetryRecord(const std::exception& e) const {
    return r.retryRecord && (db::isDatabaseBusy(e) || db::isDatabaseFull(e));
}

void Export::recordInWorkingDatabase(std::future<void>& preparing, std::future<void>& checkpoint) {
    for (;;) {
        try {
            commitToWorkingDatabase(preparing, checkpoint);
            return;
        } catch (const VbError& e) {
            // The record is one transaction: a busy or full database left
            // nothing of it, and the sealed file waits for the next try.
            if (!mayRetryRecord(e)) throw;
            if (!r.retryRecord(e))
                throw StepFailure(QStringLiteral("Recording the export in the working database"), e.description(), true);
        }
    }
}

struct Export::PendingRecord {
    // The record's pages stay in memory until they are written out at once
    // before the commit: with the usual cache they would be spilled midway
    // and read again.
    explicit PendingRecord(db::Connection& working, const QString& recordPath)
        : roomy(working, kRecordCacheKiB), logsMove(working), record(working, recordPath, kRecordSchema) {}
    // The file of the rows is scratch: detached by the last connection that
    // has it open, its log is not moved into it.
    ~PendingRecord() { logsMove.c.keepLogsOnClose(); }
    const CacheSize roomy;
    struct LogsMoveAgain {
        db::Connection& c;
        ~LogsMoveAgain() { c.keepLogsOnClose(false); }
    } logsMove;
    // Attached outside the transaction, detached after it ends. The file is
    // written by another connection while the transaction is open: the
    // transaction is deferred, so that it takes no lock of the file until it
    // reads the rows, once they are written (the statement that first names
    // their table has the connection read the file's schema again).
    const Attached record;
    std::optional<db::Transaction> t;
};

Export::Export(const CertifiedExportRequest& r, db::Connection& working) : r(r), working(working) {}
Export::~Export() = default;

void Export::readWorkingRows() {
    step(QStringLiteral("Removing the tables the file does not carry"), [&] {
        if (group() != 2 && group() != 7) return;
        otherCharters = queryRows(
            working,
            QStringLiteral("SELECT DISTINCT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM OVM_LEAS WHERE COUNTY_ID = ? AND "
                           "SCHOOL_DISTRICT_ID <> ? AND LEA_TYPE = 4 AND CS_BA_CHARTER_FILL_BY_DIST = -1"),
            {Variant(r.logon.countyId), Variant(r.logon.districtId)});
    });
    step(QStringLiteral("Re-keying the charter schools' basic aid rows"), [&] {
        if (group() != 3 || r.session.bSelpaAu) return;
        charters = queryRows(working,
                             QStringLiteral("SELECT DISTINCT SCHOOL_ID FROM OVM_LEAS WHERE COUNTY_ID = ? AND "
                                            "SCHOOL_DISTRICT_ID = ? AND LEA_TYPE = 4 AND CS_BA_CHARTER_FILL_BY_DIST = -1 "
                                            "ORDER BY SCHOOL_ID"),
                             {Variant(r.logon.countyId), Variant(r.logon.districtId)});
        if (charters.empty()) return;
        countyOffice = queryRows(working,
                                 QStringLiteral("SELECT SCHOOL_DISTRICT_ID FROM OVM_LEAS WHERE COUNTY_ID = ? AND "
                                                "LEA_TYPE = 2 ORDER BY FISCAL_YEAR DESC LIMIT 1"),
                                 {Variant(r.logon.countyId)});
    });
}

void Export::readOwnInfo() {
    SqlResult info;
    try {
        if (group() != 7 && group() != 0) info = queryRows(working, ownInfoSql(QStringLiteral("EXPORT_FILE_INFO")), ownInfoParams());
    } catch (...) {
        try {
            handover.ownInfoRead.set_exception(std::current_exception());
        } catch (const std::future_error&) {
            // Read by an earlier try.
        }
        throw;
    }
    try {
        handover.ownInfoRead.set_value(std::move(info));
    } catch (const std::future_error&) {
        // Read by an earlier try: the contact row has taken it.
    }
}

std::future<void> Export::startRecord() {
    return step(QStringLiteral("Recording the export in the working database"), [&] {
        // The file of the record's rows is attached while no transaction is
        // open; the preparation waits for its rows.
        fileRowsDb = std::make_shared<db::MemoryDatabase>();
        fileRowsPath = fileRowsDb->uri();
        recordOfFileRows = !rekeysCharters();
        recordPath = recordOfFileRows ? fileRowsPath : tempDir->filePath(QStringLiteral("record.db"));
        if (!recordOfFileRows) createPrivateFile(recordPath);
        pending = std::make_unique<PendingRecord>(working, recordPath);
        workingInUse = true;
        return std::async(std::launch::async, [this] { prepareRecord(); });
    });
}


void Export::Handover::giveUp(const std::exception_ptr& failure) {
    for (std::promise<void>* p : {&fileRowsCommitted, &recordRowsWritten}) {
        try {
            p->set_exception(failure);
        } catch (const std::future_error&) {
            // Settled already.
        }
    }
    try {
        ownInfoRead.set_exception(failure);
    } catch (const std::future_error&) {
        // Settled already.
    }
}

void Export::abandonRecord(std::future<void>& preparing) {
    // A preparation waiting for rows that will not come is let go; it rolls
    // its part back, and the failure that ends the export is told.
    handover.giveUp(std::make_exception_ptr(std::runtime_error("the export was given up")));
    waitGivenUp(preparing);
    workingInUse = false;
    pending.reset();
}

void Export::progress() {
    // The working connection is not to be used while the record is prepared:
    // nothing that progress lets run may reach it.
    if (!workingInUse) reportProgress();
}

void Export::removeReplacedRows(const QString& rowsTable) {
    // Each row replaces the working database's rows of its form group and LEA
    // (where the table holds any).
    if (working.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM EXPORT_FILE_INFO)")).toLong() == 0) return;
    working.execute(QStringLiteral("CREATE TEMP TABLE export_replaced (r INTEGER PRIMARY KEY)"));
    const QString replacedOf = QStringLiteral("SELECT e.rowid FROM ") + rowsTable + QStringLiteral(
        " x CROSS JOIN main.EXPORT_FILE_INFO e ON e.FORM_GROUP_NAME = x.FORM_GROUP_NAME AND e.FISCAL_YEAR = "
        "x.FISCAL_YEAR AND e.PERIOD_ID = x.PERIOD_ID AND e.COUNTY_ID = x.COUNTY_ID AND e.SCHOOL_DISTRICT_ID = "
        "x.SCHOOL_DISTRICT_ID AND e.SCHOOL_ID = x.SCHOOL_ID");
    // Many rows are looked up in parts at once, by ranges of their row ids,
    // each part but the first on a reader of its own of the working database
    // as committed: the record holds its write lock and has not changed the
    // table, so each reads the table as the record does. That takes a
    // write-ahead log: in a rollback journal the record's pages written out
    // so far hold every reader off until its commit.
    std::int64_t lo = 0, hi = 0, count = 0;
    {
        db::Statement span(working, QStringLiteral("SELECT ifnull(min(rowid), 0), ifnull(max(rowid), 0), count(*) FROM ") +
                                        rowsTable);
        if (span.next()) lo = span.int64At(0), hi = span.int64At(1), count = span.int64At(2);
    }
    constexpr std::int64_t kRowsPerPart = 8192;
    int replaced = 0;
    const bool readersBeside =
        !working.filePath().isEmpty() &&
        working.scalar(QStringLiteral("PRAGMA main.journal_mode")).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    if (count < 2 * kRowsPerPart || !readersBeside) {
        replaced = working.execute(QStringLiteral("INSERT OR IGNORE INTO temp.export_replaced ") + replacedOf);
    } else {
        const int parts = static_cast<int>(std::min<std::int64_t>(4, count / kRowsPerPart));
        // The first part has no lower bound and the last no upper one: the
        // bounds between them only share the rows out.
        const auto bound = [&](int i) {
            return static_cast<std::int64_t>(static_cast<long double>(lo) +
                                             (static_cast<long double>(hi) - lo) * i / parts);
        };
        const auto part = [&](db::Connection& c, int i) {
            std::vector<std::int64_t> rowids;
            QStringList where;
            db::Params bounds;
            if (i > 0) where << QStringLiteral("x.rowid > ?"), bounds.emplace_back(bound(i));
            if (i + 1 < parts) where << QStringLiteral("x.rowid <= ?"), bounds.emplace_back(bound(i + 1));
            db::Statement found(c, replacedOf + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")), bounds);
            while (found.next()) rowids.push_back(found.int64At(0));
            return rowids;
        };
        std::vector<std::future<std::vector<std::int64_t>>> others;
        for (int i = 1; i < parts; ++i)
            others.push_back(std::async(std::launch::async, [&, i] {
                db::Connection reader;
                reader.openFile(working.filePath());
                readThroughMap(reader);
                reader.execute(QStringLiteral("ATTACH ? AS ") + kRecordSchema, {Variant(recordPath)});
                return part(reader, i);
            }));
        std::exception_ptr failed;
        std::vector<std::int64_t> rowids;
        try {
            rowids = part(working, 0);
        } catch (...) {
            failed = std::current_exception();
        }
        for (auto& other : others) {
            try {
                const std::vector<std::int64_t> more = other.get();
                rowids.insert(rowids.end(), more.begin(), more.end());
            } catch (...) {
                if (!failed) failed = std::current_exception();
            }
        }
        if (failed) std::rethrow_exception(failed);
        std::sort(rowids.begin(), rowids.end());
        rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
        fillTable(working, QStringLiteral("temp.export_replaced"), 1, rowids);
        replaced = static_cast<int>(rowids.size());
    }
    // Where they are most of the table (and no trigger watches it), the
    // table is emptied at once and the rows it keeps are put back under
    // their own row ids: the rows, values and row ids that removing the
    // replaced rows one by one leaves, for a fraction of the writes.
    const std::int64_t rows = working.scalar(QStringLiteral("SELECT count(*) FROM EXPORT_FILE_INFO")).toLong();
    const bool watched = working.scalar(QStringLiteral(
                                            "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                            "tbl_name = 'EXPORT_FILE_INFO' COLLATE NOCASE"))
                             .toLong() != 0;
    if (2 * static_cast<std::int64_t>(replaced) <= rows || watched) {
        working.execute(QStringLiteral("DELETE FROM EXPORT_FILE_INFO WHERE rowid IN (SELECT r FROM temp.export_replaced)"));
    } else if (replaced == rows) {
        working.execute(QStringLiteral("DELETE FROM EXPORT_FILE_INFO"));   // none is kept
    } else {
        QStringList columns;
        for (const auto& c : queryRows(working, QStringLiteral("SELECT name FROM pragma_table_info('EXPORT_FILE_INFO')")).rows)
            columns << db::detail::quoteIdent(c[0].toString());
        const QString list = columns.join(QStringLiteral(", "));
        working.execute(QStringLiteral("CREATE TEMP TABLE export_kept AS SELECT rowid AS r, ") + list +
                        QStringLiteral(" FROM EXPORT_FILE_INFO WHERE rowid NOT IN (SELECT r FROM temp.export_replaced)"));
        working.execute(QStringLiteral("DELETE FROM EXPORT_FILE_INFO"));
        working.execute(QStringLiteral("INSERT INTO EXPORT_FILE_INFO (rowid, ") + list + QStringLiteral(") SELECT r, ") +
                        list + QStringLiteral(" FROM temp.export_kept ORDER BY r"));
        working.execute(QStringLiteral("DROP TABLE temp.export_kept"));
    }
    working.execute(QStringLiteral("DROP TABLE temp.export_replaced"));
}

void Export::prepareRecord() {
    const auto dropStamps = [&] {
        working.execute(QStringLiteral("DROP TABLE IF EXISTS temp.export_stamps"));
        working.execute(QStringLiteral("DROP TABLE IF EXISTS temp.export_replaced"));
        working.execute(QStringLiteral("DROP TABLE IF EXISTS temp.export_kept"));
        working.execute(QStringLiteral("DROP TABLE IF EXISTS temp.export_out"));
    };
    try {
        // Read before the record writes a row of its own.
        readOwnInfo();
        // A try again attaches the file of the rows here, outside any
        // transaction.
        if (!pending) pending = std::make_unique<PendingRecord>(working, recordPath);
        // The pairs to stamp go to a table of the connection's own temporary
        // schema, many rows to a statement, while the export file information
        // rows are written; those are in the attached file. The working
        // database takes each kind in one statement. The stamps' table has no
        // column types: its values are compared as the working database's
        // columns take them.
        dropStamps();   // left by a try whose record was rolled back at its commit
        {
            db::Transaction t(working, db::Connection::Begin::Deferred);
            working.execute(
                QStringLiteral("CREATE TEMP TABLE export_stamps (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)"));
            std::vector<std::int64_t> stamps;
            stamps.reserve(4 * exported.size());
            for (const Exported& e : exported) stamps.insert(stamps.end(), {e.formNo, e.county, e.district, e.school});
            fillTable(working, QStringLiteral("temp.export_stamps"), 4, stamps);
            t.commit();
        }
        // The pairs are stamped while the export file information rows are
        // written; the first write takes the working database's lock.
        pending->t.emplace(working, db::Connection::Begin::Deferred);
        formchange::stampExport(working, QStringLiteral("temp.export_stamps"), year(), period(), storedTime);
        passed(ExportPoint::Stamped);
        // The stamped pages are written out while the rows are still being
        // written, so that the last flush has only the rows' pages. Where the
        // record takes the file's own rows, the rows they replace are found
        // once those are in, while the rows it leaves out are found.
        const bool ownRows = recordOfFileRows;
        const std::shared_future<void>& rowsIn = ownRows ? handover.fileRowsIn : handover.recordRowsIn;
        if (rowsIn.wait_for(std::chrono::seconds(0)) != std::future_status::ready) working.flushCache();
        rowsIn.get();
        removeReplacedRows(ownRows ? kRecordSchema + QStringLiteral(".EXPORT_FILE_INFO") : recordTable);
        handover.recordRowsIn.get();
        // The file's own rows, indexed as the working database's table, go in
        // as they are stored where the table is empty and none is left out
        // (SQLite's transfer of a whole table keeps their order and row
        // ids); other rows in the order they were written.
        const bool fileOwnRows = recordTable == kRecordSchema + QStringLiteral(".EXPORT_FILE_INFO");
        if (fileOwnRows && !recordOut.empty()) {
            working.execute(QStringLiteral("CREATE TEMP TABLE export_out (r INTEGER PRIMARY KEY)"));
            fillTable(working, QStringLiteral("temp.export_out"), 1, recordOut);
            working.execute(QStringLiteral("INSERT INTO EXPORT_FILE_INFO SELECT * FROM ") + recordTable +
                            QStringLiteral(" WHERE rowid NOT IN (SELECT r FROM temp.export_out) ORDER BY rowid"));
        } else {
            working.execute(QStringLiteral("INSERT INTO EXPORT_FILE_INFO SELECT * FROM ") + recordTable +
                            (fileOwnRows ? QString() : QStringLiteral(" ORDER BY rowid")));
        }
        dropStamps();
        // The commit, once the file is sealed, has only its last page to
        // write and sync.
        working.flushCache();
    } catch (...) {
        pending.reset();   // nothing of the record is kept
        try {
            dropStamps();
        } catch (...) {
            // The next preparation drops it first.
        }
        throw;
    }
}

void Export::commitToWorkingDatabase(std::future<void>& preparing, std::future<void>& checkpoint) {
    try {
        // The first try was prepared while the file was finished; a try again
        // prepares the record here.
        if (preparing.valid()) {
            const struct Ended {
                bool& inUse;
                ~Ended() { inUse = false; }
            } ended{workingInUse};
            preparing.get();
        } else {
            prepareRecord();
        }
        // The working database records only a file that is sealed in full
        // (the seal has ended).
        passed(ExportPoint::Sealed);
        progress();
        // The record is durable once its log is written: the checkpoint the
        // commit would take then is taken on a thread of its own, beside the
        // steps that end the run (the run waits for it before it returns).
        auto held = std::make_shared<db::HeldCheckpoint>(working);
        pending->t->commit();
        recorded = true;
        pending.reset();
        checkpoint = std::async(std::launch::async, [held]() mutable {
            held->run();
            held.reset();
        });
        passed(ExportPoint::Recorded);
    } catch (const std::exception& e) {
        pending.reset();
        // The file must not stand for an export the working database does not
        // record; one whose record is tried again waits.
        if (!mayRetryRecord(e)) QFile::remove(sealingPath);
        throw;
    }
}

}  // namespace pd::exchange::certexport
