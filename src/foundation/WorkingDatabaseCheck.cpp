#include "foundation/WorkingDatabaseCheck.h"

#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Statement.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pd {

namespace {

// SQLite's own words for a damaged file, which every refusal for damage keeps.
const QString kMalformed = QStringLiteral("database disk image is malformed");

// What the program's schema makes (the build lists it from db/schema): its
// tables with their columns, in the schema's order, and its views and
// triggers, the names in capitals.
struct SchemaObjects {
    std::vector<std::pair<QString, QStringList>> tables;
    QSet<QString> views;
    QSet<QString> triggers;
};

const SchemaObjects& programSchema() {
    static const SchemaObjects schema = [] {
        SchemaObjects s;
        QFile list(QStringLiteral(":/schema/objects.txt"));
        if (!list.open(QIODevice::ReadOnly))
            throw VbError(err::DatabaseError, QStringLiteral("The program lacks the list of its schema's objects"));
        for (const QByteArray& line : list.readAll().split('\n')) {
            QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
            if (fields.size() < 2) continue;
            const QString kind = fields.takeFirst();
            if (kind == QLatin1String("T")) {
                const QString table = fields.takeFirst();
                s.tables.emplace_back(table, fields);
            } else if (kind == QLatin1String("V")) {
                s.views.insert(fields.front().toUpper());
            } else if (kind == QLatin1String("R")) {
                s.triggers.insert(fields.front().toUpper());
            }
        }
        return s;
    }();
    return schema;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

QByteArray headOf(const QString& path, qint64 size) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(size) : QByteArray();
}

// The page size a database file's header gives; nothing for a file too short
// to have a header.
std::optional<std::uint32_t> filePageSize(const QString& path) {
    const QByteArray head = headOf(path, 100);
    if (head.size() < 100) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    const std::uint32_t size = (std::uint32_t(p[16]) << 8) | p[17];
    return size == 1 ? 65536u : size;
}

// A write-ahead log's header as SQLite reads it (32 bytes: magic, format,
// page size, checkpoint count, two salts, two checksums over the first 24
// bytes): its page size, or nothing when SQLite would take the file for no
// log at all.
std::optional<std::uint32_t> logPageSize(const QByteArray& head) {
    if (head.size() < 32) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    const std::uint32_t magic = bigEndian32(p);
    if ((magic & 0xFFFFFFFEu) != 0x377F0682u || bigEndian32(p + 4) != 3007000u) return std::nullopt;
    const bool bigEndianSums = (magic & 1u) != 0;
    std::uint32_t s0 = 0, s1 = 0;
    for (int i = 0; i < 24; i += 8) {
        const auto word = [&](int at) {
            const std::uint32_t w = bigEndian32(p + at);
            return bigEndianSums ? w : ((w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24));
        };
        s0 += word(i) + s1;
        s1 += word(i + 4) + s0;
    }
    if (s0 != bigEndian32(p + 24) || s1 != bigEndian32(p + 28)) return std::nullopt;
    const std::uint32_t size = bigEndian32(p + 8);
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return std::nullopt;
    return size;
}

// SQLite's first finding of its check of the whole file: empty when it finds
// the file sound.
QString damageOf(db::Connection& conn) {
    try {
        QString found = conn.scalar(QStringLiteral("PRAGMA integrity_check(1)")).toString();
        if (found == QLatin1String("ok")) return QString();
        // SQLite heads its findings with the database's name, which here says nothing.
        found.remove(QStringLiteral("*** in database main ***"));
        return found.simplified();
    } catch (const std::exception& e) {
        return db::databaseReason(e);
    }
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString damagedText(const QString& found) {
    return found == kMalformed ? QStringLiteral("it is damaged (%1)").arg(kMalformed)
                               : QStringLiteral("it is damaged (%1): SQLite's check of the file found %2")
                                     .arg(kMalformed, quoted(found));
}

QString logPathOf(const QString& path) { return path + QStringLiteral("-wal"); }

bool hasLog(const QString& path) {
    const QFileInfo log(logPathOf(path));
    return !path.isEmpty() && log.exists() && log.size() > 0;
}

// What is wrong with the header of the write-ahead log beside the file: no
// log SQLite reads, or one of another page size than the file's.
QString logHeaderFault(const QString& path) {
    if (!hasLog(path)) return QString();
    const QString logPath = logPathOf(path);
    const std::optional<std::uint32_t> logPage = logPageSize(headOf(logPath, 32));
    if (!logPage)
        return QStringLiteral("the file beside it, %1, is no write-ahead log SQLite can read as its own").arg(logPath);
    const std::optional<std::uint32_t> page = filePageSize(path);
    if (page && *page != *logPage)
        return QStringLiteral("the write-ahead log beside it, %1, is another database's: its pages are of %2 bytes, "
                              "the database's of %3")
            .arg(logPath)
            .arg(*logPage)
            .arg(*page);
    return QString();
}

// Whether the file read as it stands, without its log, is sound.
bool soundWithoutLog(const QString& path) {
    db::Connection alone;
    bool sound = false;
    try {
        alone.openFileReadOnly(path, true);
        sound = damageOf(alone).isEmpty();
    } catch (const std::exception&) {
    }
    alone.closeScratch();
    return sound;
}

QString journalPathOf(const QString& path) { return path + QStringLiteral("-journal"); }

QString foreignJournalText(const QString& path, const QString& found) {
    return QStringLiteral("the rollback journal beside it, %1, is another database's: rolled back into it, the "
                          "database is damaged (%2: %3), and without it, it is sound")
        .arg(journalPathOf(path), kMalformed, quoted(found));
}

QString foreignLogText(const QString& path, const QString& found) {
    return QStringLiteral("the write-ahead log beside it, %1, is another database's: read with it, the database is "
                          "damaged (%2: %3), and without it, it is sound")
        .arg(logPathOf(path), kMalformed, quoted(found));
}

// The faults of the file's write-ahead log and of its pages.
QStringList storageFaults(db::Connection& conn) {
    const QString path = conn.filePath();
    if (const QString fault = logHeaderFault(path); !fault.isEmpty()) return {fault};
    const QString found = damageOf(conn);
    if (found.isEmpty()) return {};
    // The file read without the log tells whose damage it is.
    if (hasLog(path) && soundWithoutLog(path)) return {foreignLogText(path, found)};
    return {damagedText(found)};
}

// The tables and columns of the program's schema that the file lacks, and
// the views and triggers it holds that the schema does not make.
QStringList schemaFaults(db::Connection& conn) {
    const SchemaObjects& schema = programSchema();
    QSet<QString> tables;
    QStringList faults;
    {
        db::Statement objects(conn, QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE type IN "
                                                   "('table', 'view', 'trigger') ORDER BY rowid"));
        while (objects.next()) {
            const QString type = objects.value(0).toString();
            const QString name = objects.value(1).toString();
            if (type == QLatin1String("table"))
                tables.insert(name.toUpper());
            else if (type == QLatin1String("view") && !schema.views.contains(name.toUpper()))
                faults << QStringLiteral("it holds a view %1 that the program does not make").arg(name);
            else if (type == QLatin1String("trigger") && !schema.triggers.contains(name.toUpper()))
                faults << QStringLiteral("it holds a trigger %1 on %2 that the program does not make")
                              .arg(name, objects.value(2).toString());
        }
    }
    QSet<QString> columns;
    QHash<QString, QStringList> storedColumns;   // by table, in capitals
    {
        db::Statement all(conn, QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m JOIN "
                                               "pragma_table_info(m.name) AS p WHERE m.type = 'table'"));
        while (all.next()) {
            columns.insert(all.value(0).toString().toUpper() + QLatin1Char('\t') + all.value(1).toString().toUpper());
            storedColumns[all.value(0).toString().toUpper()] << all.value(1).toString();
        }
    }
    QStringList missing, added;
    for (const auto& [table, names] : schema.tables) {
        if (!tables.contains(table.toUpper())) {
            missing << QStringLiteral("it has no table %1").arg(table);
            continue;
        }
        for (const QString& column : names)
            if (!columns.contains(table.toUpper() + QLatin1Char('\t') + column.toUpper()) &&
                !isColumnAddedAtOpening(table, column))
                missing << QStringLiteral("its table %1 has no column %2").arg(table, column);
        // A column of the program's table that the schema does not make: the
        // files the program writes and reads carry the schema's columns of a
        // table, so that its rows would not travel whole.
        for (const QString& column : storedColumns.value(table.toUpper()))
            if (!names.contains(column, Qt::CaseInsensitive))
                added << QStringLiteral("its table %1 has a column %2 that the program does not make (the files the "
                                        "program exchanges do not carry it: remove the column with the tool that "
                                        "added it, or put back a copy of the database made before it was added)")
                             .arg(table, column);
    }
    return missing + added + faults;
}

bool sameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

QStringList schemaColumnsOf(const QString& table) {
    for (const auto& [name, columns] : programSchema().tables)
        if (name.compare(table, Qt::CaseInsensitive) == 0) return columns;
    return {};
}

QStringList inSchemaOrder(const QString& table, const QStringList& stored) {
    QStringList ordered;
    for (const QString& column : schemaColumnsOf(table))
        for (const QString& s : stored)
            if (s.compare(column, Qt::CaseInsensitive) == 0) ordered << s;
    for (const QString& s : stored)
        if (!ordered.contains(s)) ordered << s;
    return ordered;
}

bool hasRollbackJournal(const QString& path) {
    const QFileInfo journal(journalPathOf(path));
    return !path.isEmpty() && journal.exists() && journal.size() > 0;
}

QStringList workingDatabaseFaults(db::Connection& conn) {
    QStringList faults = storageFaults(conn);
    // A damaged file's schema tells nothing more.
    if (!faults.isEmpty()) return faults;
    try {
        return schemaFaults(conn);
    } catch (const std::exception& e) {
        const QString why = db::databaseReason(e);
        return {why.contains(kMalformed) ? damagedText(why) : QStringLiteral("its schema cannot be read: %1").arg(why)};
    }
}

QString refusedWorkingDatabaseText(const QString& path, const QStringList& faults) {
    // A file of another program may lack every table: the first few say enough.
    constexpr int kShown = 6;
    QStringList shown = faults.mid(0, kShown);
    if (faults.size() > kShown) shown << QStringLiteral("and %1 more").arg(faults.size() - kShown);
    return QStringLiteral("The database %1 cannot be used: %2. It was left as it is.").arg(path, shown.join(QStringLiteral("; ")));
}

void checkWorkingDatabase(const QString& path, db::Connection* conn) {
    // Holds the copy a rollback journal is tried on; it outlives the connection to it.
    std::optional<QTemporaryDir> scratch;
    std::unique_ptr<db::Connection> own;
    db::Connection* reader = conn;
    const auto refuse = [&](const QStringList& faults) {
        // Closed as it was found: no log moved into the file.
        if (reader) reader->closeScratch();
        throw VbError(err::DatabaseError, refusedWorkingDatabaseText(path, faults));
    };
    if (!reader || !reader->isOpen() || !sameFile(reader->filePath(), path)) {
        reader = nullptr;
        if (const QString fault = logHeaderFault(path); !fault.isEmpty()) refuse({fault});
        own = std::make_unique<db::Connection>();
        if (hasRollbackJournal(path)) {
            // SQLite rolls any journal that stands beside the file back into
            // it, whosever it is: it is tried on a copy, which the checks then
            // read (the file read alone tells whose damage it is).
            scratch.emplace();
            const QString copy = QDir(scratch->path()).filePath(QStringLiteral("working.db"));
            if (!scratch->isValid() || !QFile::copy(path, copy) || !QFile::copy(journalPathOf(path), journalPathOf(copy)))
                throw VbError(err::DatabaseError,
                              QStringLiteral("The rollback journal beside %1 could not be tried on a copy of it, in "
                                             "%2; make room there and start again")
                                  .arg(path, QDir::tempPath()));
            QString found;
            try {
                own->openFile(copy);
                found = damageOf(*own);
            } catch (const std::exception& e) {
                found = db::databaseReason(e);
            }
            if (!found.isEmpty()) {
                own.reset();
                refuse({soundWithoutLog(path)        ? foreignJournalText(path, found)
                        : found.contains(kMalformed) ? damagedText(found)
                                                     : QStringLiteral("rolled back with the journal beside it, it does "
                                                                      "not open: %1")
                                                           .arg(found)});
            }
        } else try {
            own->openFileReadOnly(path);
        } catch (const std::exception& e) {
            // A file that does not open fails with SQLite's reason, unless the
            // log beside it is what does not open.
            if (hasLog(path) && soundWithoutLog(path)) refuse({foreignLogText(path, db::databaseReason(e))});
            throw;
        }
        reader = own.get();
    }
    QStringList faults;
    long tables = -1;
    try {
        tables = reader->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toLong();
    } catch (const std::exception& e) {
        const QString why = db::databaseReason(e);
        faults << (why.contains(kMalformed) ? damagedText(why) : why);
    }
    // SQLite opens an empty file (0 bytes) as an empty database: a file
    // without tables is no working database either.
    if (tables == 0) {
        reader->closeScratch();
        throw VbError(err::DatabaseError, QStringLiteral("file is not a database: it is empty (opening '%1')").arg(path));
    }
    // A later version's file is refused for what it is, before its own
    // tables and views are taken for damage.
    if (faults.isEmpty()) {
        try {
            refuseLaterVersion(*reader);
        } catch (const VbError&) {
            reader->closeScratch();
            throw;
        }
        faults = workingDatabaseFaults(*reader);
    }
    if (!faults.isEmpty()) refuse(faults);
}

}  // namespace pd
