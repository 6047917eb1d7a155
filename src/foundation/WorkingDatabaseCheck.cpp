#include "foundation/WorkingDatabaseCheck.h"

#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Statement.h"
#include "platform/files/CheckedFile.h"
#include "platform/runtime/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace pd {

namespace {

// SQLite's own words for a damaged file, which every refusal for damage keeps.
const QString kMalformed = QStringLiteral("database disk image is malformed");

// What the program's schema makes (the build lists it from db/schema): its
// tables with their columns, in the schema's order, and its triggers, the
// names in capitals.
struct SchemaObjects {
    std::vector<std::pair<QString, QStringList>> tables;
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
std::optional<std::uint32_t> filePageSize(const QByteArray& head) {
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
        // A file another program holds is not judged: the wait is said as such.
        if (db::isDatabaseBusy(e)) throw;
        return db::databaseReason(e);
    }
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString damagedText(const QString& found) {
    return found == kMalformed ? QStringLiteral("it is damaged (%1)").arg(kMalformed)
                               : QStringLiteral("it is damaged (%1): SQLite's check of the file found %2")
                                     .arg(kMalformed, quoted(found));
}

// What is wrong with the header of the write-ahead log beside the file: no
// log SQLite reads, or one of another page size than the file's.
QString logHeaderFault(const DatabaseLeftovers& found) {
    if (!found.log) return QString();
    const std::optional<std::uint32_t> logPage = logPageSize(found.logHead);
    if (!logPage)
        return QStringLiteral("the file beside it, %1, is no write-ahead log SQLite can read as its own")
            .arg(found.logPath());
    const std::optional<std::uint32_t> page = filePageSize(found.fileHead);
    if (page && *page != *logPage)
        return QStringLiteral("the write-ahead log beside it, %1, is another database's: its pages are of %2 bytes, "
                              "the database's of %3")
            .arg(found.logPath())
            .arg(*logPage)
            .arg(*page);
    return QString();
}

// The program's record beside a file: the marks the file may hold, oldest
// first, and the log the program had beside it when it last wrote the record.
struct LogBaseRecord {
    std::vector<std::uint32_t> marks;
    QString log;
};

// The identity of the write-ahead log at path, read without opening it: its
// file's inode and the time it was made (SQLite keeps one file for a log from
// the connection that makes it to the close of the last one, and writes it
// over in place at each new start of the log). Empty where there is none.
QString logIdentity(const QString& logPath) {
    struct stat st {};
    if (::stat(QFile::encodeName(logPath).constData(), &st) != 0) return QString();
    const QDateTime made = QFileInfo(logPath).birthTime();
    return QStringLiteral("log %1 %2")
        .arg(static_cast<qulonglong>(st.st_ino))
        .arg(made.isValid() ? made.toMSecsSinceEpoch() : 0);
}

// What the record beside the file holds; nothing when there is no record.
std::optional<LogBaseRecord> recordedLogBases(const QString& file) {
    QFile record(logBasesPathOf(file));
    if (!record.exists()) return std::nullopt;
    LogBaseRecord found;
    if (!record.open(QIODevice::ReadOnly)) return found;
    for (const QByteArray& line : record.readAll().split('\n')) {
        if (line.startsWith("log ")) {
            found.log = QString::fromLatin1(line.trimmed());
            continue;
        }
        bool ok = false;
        const std::uint32_t mark = line.trimmed().toUInt(&ok);
        if (ok) found.marks.push_back(mark);
    }
    return found;
}

// The mark of a database file's header (its application id).
std::uint32_t markOf(const QByteArray& head) {
    if (head.size() < 72) return 0;
    return bigEndian32(reinterpret_cast<const unsigned char*>(head.constData()) + 68);
}

// What is wrong with the log beside the file for the program's record: a log
// written against another copy of the file.
QString logBaseFault(const DatabaseLeftovers& found) {
    if (!found.log) return QString();
    const std::optional<LogBaseRecord> record = recordedLogBases(found.file);
    if (!record) return QString();
    // The file holds a mark of the record, and the log is the one the
    // program had beside it then (not one of a later session beside a
    // backup of the file restored with its record).
    const std::uint32_t mark = markOf(found.fileHead);
    if (std::find(record->marks.begin(), record->marks.end(), mark) != record->marks.end() &&
        (record->log.isEmpty() || record->log == logIdentity(found.logPath())))
        return QString();
    return QStringLiteral("the write-ahead log beside it, %1, was written against another copy of the file: the "
                          "file was put in place (a backup or another copy) after the program that wrote the log "
                          "ended, and read with it, the file would lose what it holds. To keep the file as it is, "
                          "move the log out of the folder and start the program again; to keep what the log holds, "
                          "put back the file it was written against")
        .arg(found.logPath());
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

QString foreignJournalText(const DatabaseLeftovers& found, const QString& damage) {
    return QStringLiteral("the rollback journal beside it, %1, is another database's: rolled back into it, the "
                          "database is damaged (%2: %3), and without it, it is sound")
        .arg(found.journalPath(), kMalformed, quoted(damage));
}

QString foreignLogText(const DatabaseLeftovers& found, const QString& damage) {
    return QStringLiteral("the write-ahead log beside it, %1, is another database's: read with it, the database is "
                          "damaged (%2: %3), and without it, it is sound")
        .arg(found.logPath(), kMalformed, quoted(damage));
}

// The faults of the file's write-ahead log and of its pages.
QStringList storageFaults(db::Connection& conn, const DatabaseLeftovers& found) {
    if (const QString fault = logHeaderFault(found); !fault.isEmpty()) return {fault};
    const QString damage = damageOf(conn);
    if (damage.isEmpty()) return {};
    // The file read without the log tells whose damage it is.
    if (found.log && soundWithoutLog(found.file)) return {foreignLogText(found, damage)};
    return {damagedText(damage)};
}

// The tables and columns of the program's schema that the file lacks, and
// the triggers it holds that the schema does not make.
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
            // A view or table of a name the program does not use changes
            // nothing it reads or writes; a trigger runs with the program's
            // writes.
            if (type == QLatin1String("table"))
                tables.insert(name.toUpper());
            else if (type == QLatin1String("trigger") && !schema.triggers.contains(name.toUpper()))
                faults << QStringLiteral("it holds a trigger %1 on %2 that the program does not make, which would "
                                         "run with every change the program writes to %2 (remove it with the tool "
                                         "that made it, e.g. \"DROP TRIGGER %1\" in the sqlite3 shell, then start "
                                         "the program again)")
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

QString resolvedFile(const QString& path) {
    const QFileInfo info(path);
    return info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
}

DatabaseLeftovers readLeftovers(const QString& path) {
    DatabaseLeftovers found;
    found.path = path;
    found.file = resolvedFile(path);
    found.fileHead = headOf(found.file, 100);
    const QFileInfo log(found.logPath());
    found.log = !path.isEmpty() && log.exists() && log.size() > 0;
    if (found.log) found.logHead = headOf(found.logPath(), 32);
    const QFileInfo journal(found.journalPath());
    found.journal = !path.isEmpty() && journal.exists() && journal.size() > 0;
    return found;
}

QStringList workingDatabaseFaults(db::Connection& conn, const DatabaseLeftovers& found) {
    QStringList faults = storageFaults(conn, found);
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

void checkWorkingDatabase(const DatabaseLeftovers& found, db::Connection* conn) {
    const QString& path = found.path;
    // Holds the copy a rollback journal is tried on; it outlives the connection to it.
    std::optional<QTemporaryDir> scratch;
    std::unique_ptr<db::Connection> own;
    db::Connection* reader = conn;
    // A connection the check was given closes as SQLite closes one where
    // nothing stood beside the file: the empty log and its index that the
    // connection made go with it, and the folder is as it was. Any other
    // closes as it was found: no log moved into the file.
    const auto closeReader = [&] {
        if (!reader) return;
        if (reader == conn && !found.any())
            reader->close();
        else
            reader->closeScratch();
    };
    const auto refuse = [&](const QStringList& faults) {
        closeReader();
        throw VbError(err::DatabaseError, refusedWorkingDatabaseText(path, faults));
    };
    if (!reader || !reader->isOpen() || !sameFile(reader->filePath(), found.file)) {
        reader = nullptr;
        if (const QString fault = logHeaderFault(found); !fault.isEmpty()) refuse({fault});
        if (const QString fault = logBaseFault(found); !fault.isEmpty()) refuse({fault});
        own = std::make_unique<db::Connection>();
        if (found.journal) {
            // SQLite rolls any journal that stands beside the file back into
            // it, whosever it is: it is tried on a copy, which the checks then
            // read (the file read alone tells whose damage it is).
            scratch.emplace();
            const QString copy = QDir(scratch->path()).filePath(QStringLiteral("working.db"));
            if (!scratch->isValid() || !QFile::copy(found.file, copy) ||
                !QFile::copy(found.journalPath(), copy + QStringLiteral("-journal")))
                throw VbError(err::DatabaseError,
                              QStringLiteral("The rollback journal beside %1 could not be tried on a copy of it, in "
                                             "%2; make room there and start again")
                                  .arg(path, QDir::tempPath()));
            QString damage;
            try {
                own->openFile(copy);
                damage = damageOf(*own);
            } catch (const std::exception& e) {
                damage = db::databaseReason(e);
            }
            if (!damage.isEmpty()) {
                own.reset();
                refuse({soundWithoutLog(found.file)   ? foreignJournalText(found, damage)
                        : damage.contains(kMalformed) ? damagedText(damage)
                                                      : QStringLiteral("rolled back with the journal beside it, it "
                                                                       "does not open: %1")
                                                            .arg(damage)});
            }
        } else try {
            own->openFileReadOnly(found.file);
        } catch (const std::exception& e) {
            // A file that does not open fails with SQLite's reason, unless the
            // log beside it is what does not open.
            if (found.log && soundWithoutLog(found.file)) refuse({foreignLogText(found, db::databaseReason(e))});
            throw;
        }
        reader = own.get();
    }
    QStringList faults;
    long tables = -1;
    try {
        tables = reader->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toLong();
    } catch (const std::exception& e) {
        if (db::isDatabaseBusy(e)) {
            closeReader();
            throw;
        }
        const QString why = db::databaseReason(e);
        faults << (why.contains(kMalformed) ? damagedText(why) : why);
    }
    // SQLite opens an empty file (0 bytes) as an empty database: a file
    // without tables is no working database either.
    if (tables == 0) {
        closeReader();
        throw VbError(err::DatabaseError, QStringLiteral("file is not a database: it is empty (opening '%1')").arg(path));
    }
    // A later version's file is refused for what it is, before its own
    // tables and views are taken for damage.
    if (faults.isEmpty()) {
        try {
            refuseLaterVersion(*reader);
        } catch (const VbError&) {
            closeReader();
            throw;
        }
        faults = workingDatabaseFaults(*reader, found);
    }
    if (!faults.isEmpty()) refuse(faults);
}

void checkWorkingDatabase(const QString& path) { checkWorkingDatabase(readLeftovers(path)); }

QString logBasesPathOf(const QString& file) { return resolvedFile(file) + QStringLiteral("-logbases"); }

void markLogBase(db::Connection& conn) {
    // The marks a record keeps where a log stays beside the file: the file
    // holds one of the latest, whichever the last checkpoint moved into it.
    constexpr std::size_t kKept = 6;
    const QString file = conn.filePath();
    DatabaseLeftovers beside;
    beside.file = resolvedFile(file);
    const QString logPath = beside.logPath();
    // An ending under way (its waits given up) writes nothing but its own:
    // the file keeps the mark it has, which its record holds.
    if (file.isEmpty() || db::Connection::busyWaitsGivenUp()) return;
    try {
        if (conn.isReadOnly()) return;
        // Whether the file took its whole log in: not when another program
        // reads or writes meanwhile (nothing waits for it).
        const auto checkpointed = [&] {
            db::Statement checkpoint(conn, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
            return checkpoint.next() && checkpoint.value(0).toLong() == 0 &&
                   checkpoint.value(1).toLong() == checkpoint.value(2).toLong();
        };
        const auto record = [&](const std::vector<std::uint32_t>& marks) {
            QByteArray text;
            for (const std::uint32_t mark : marks) text += QByteArray::number(mark) + '\n';
            text += logIdentity(logPath).toLatin1();
            files::WriteOptions own;
            own.links = files::WriteOptions::Links::Refused;
            files::CheckedFile written(logBasesPathOf(file), own);
            written.write(text);
            written.commit();
        };
        // Once the file took its log in, it holds the mark read now, and the
        // record needs no other.
        const bool moved = checkpointed();
        const auto now = static_cast<std::uint32_t>(conn.scalar(QStringLiteral("PRAGMA application_id")).toLong());
        std::vector<std::uint32_t> marks;
        if (!moved) marks = recordedLogBases(file).value_or(LogBaseRecord{}).marks;
        marks.erase(std::remove(marks.begin(), marks.end(), now), marks.end());
        marks.push_back(now);
        std::uint32_t next = 0;
        while (next == 0 || std::find(marks.begin(), marks.end(), next) != marks.end())
            next = QRandomGenerator::system()->generate() & 0x7FFFFFFFu;
        marks.push_back(next);
        if (marks.size() > kKept) marks.erase(marks.begin(), marks.end() - kKept);
        try {
            record(marks);
        } catch (const std::exception&) {
            // A record left as it was names a log this opening may not keep
            // (one made anew): without it, a log is judged by the other checks.
            if (!QFileInfo(logBasesPathOf(file)).isSymLink()) QFile::remove(logBasesPathOf(file));
            throw;
        }
        conn.execute(QStringLiteral("PRAGMA application_id = %1").arg(next));
        // The new mark moved into the file, every log from now on is written
        // against a file that holds it: a copy of the file as it was before
        // this opening (last night's backup) holds none the record keeps.
        if (checkpointed()) record({next});
    } catch (const std::exception&) {
        // The record holds every mark the file may hold: the next opening tries again.
    }
}

}  // namespace pd
