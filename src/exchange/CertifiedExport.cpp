#include "exchange/CertifiedExport.h"

#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormTables.h"
#include "entry_screen_services/FormValueRules.h"
#include "exchange/CertifiedImportRules.h"
#include "exchange/SqlRows.h"
#include "foundation/Globals.h"
#include "foundation/WaitMessage.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/Storage.h"
#include "platform/files/CheckedFile.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QRandomGenerator>


#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <stdexcept>

namespace pd::exchange {

namespace {

using Outcome = CertifiedExportResult::Outcome;

const QString kTab = QStringLiteral("\t");
const QString kNothingExported = QStringLiteral("Export Operation Completed. Nothing was exported.");

// A failed step: what was being done, and why it failed; givenUp when the
// user chose not to try again.
struct StepFailure : std::runtime_error {
    StepFailure(const QString& step, const QString& why, bool givenUp = false, const QString& toDo = QString())
        : std::runtime_error(why.toStdString()), step(step), why(why), givenUp(givenUp), toDo(toDo) {}
    QString step;
    QString why;   // the technical reason, without the statement
    bool givenUp;
    QString toDo;  // what the user can do about it (whatToDoAfter)
};

// Runs fn; any failure becomes a StepFailure naming the step.
template <typename Fn>
auto step(const QString& name, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const StepFailure&) {
        throw;
    } catch (const db::sealed::SealError& e) {
        throw StepFailure(name, e.message(), false, whatToDoAfter(e, QStringLiteral("export again")));
    } catch (const std::exception& e) {
        throw StepFailure(name, db::databaseReason(e), false, whatToDoAfter(e, QStringLiteral("export again")));
    }
}

QString dateText(const QDateTime& t) { return QLocale::c().toString(t, QStringLiteral("MMM-dd-yyyy")); }
QString clockText(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

// A sealed file waits in the export folder under this name until the working
// database records its export: ".sealing-", the export time, "-", the name.
const QString kSealingPrefix = QStringLiteral(".sealing-");
const QString kSealingTime = QStringLiteral("yyyyMMddHHmmss");

// Renames from over to, replacing a file of that name in one step.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString sealingName(const QDateTime& exportTime, const QString& fileName) {
    return kSealingPrefix + QLocale::c().toString(exportTime, kSealingTime) + QLatin1Char('-') + fileName;
}

// What the runs under way have made in the export folder, one line each,
// kind and name: "export" and the sealing name of a run begun (its export
// time and file name), "copy" and the folder of its plain copy. A run adds a
// line before it makes what the line names and takes it out once that is
// gone; a run that is killed leaves its lines, and the next start finishes
// or removes what they name, and nothing else (finishInterruptedExports).
const QString kRunsFile = QStringLiteral(".certified-exports");
const QString kRunExport = QStringLiteral("export");
const QString kRunCopy = QStringLiteral("copy");

struct RunEntry {
    QString kind;
    QString name;
    bool operator==(const RunEntry&) const = default;
};

// A name the runs file may hold: a plain name of this folder.
bool plainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\t')) && !name.contains(QLatin1Char('\n'));
}

std::vector<RunEntry> readRuns(const QDir& exportFolder) {
    std::vector<RunEntry> runs;
    QFile f(exportFolder.filePath(kRunsFile));
    if (!f.open(QIODevice::ReadOnly)) return runs;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0) continue;
        RunEntry e{text.left(tab), text.mid(tab + 1)};
        if ((e.kind == kRunExport || e.kind == kRunCopy) && plainName(e.name)) runs.push_back(std::move(e));
    }
    return runs;
}

// Writes the runs file through the checked writer; an empty list removes it.
void writeRuns(const QDir& exportFolder, const std::vector<RunEntry>& runs) {
    const QString path = exportFolder.filePath(kRunsFile);
    if (runs.empty()) {
        QFile::remove(path);
        return;
    }
    QByteArray text;
    for (const RunEntry& e : runs) text += e.kind.toUtf8() + '\t' + e.name.toUtf8() + '\n';
    files::writeFile(path, text, {.access = files::WriteOptions::Access::OwnerOnly});
}

void addRun(const QDir& exportFolder, const RunEntry& entry) {
    std::vector<RunEntry> runs = readRuns(exportFolder);
    runs.push_back(entry);
    writeRuns(exportFolder, runs);
}

// Takes the entry out; a failure to write leaves it for the next start, which
// finds what it names gone or removes it then.
void removeRun(const QDir& exportFolder, const RunEntry& entry) noexcept {
    try {
        std::vector<RunEntry> runs = readRuns(exportFolder);
        const auto was = runs.size();
        std::erase(runs, entry);
        if (runs.size() != was) writeRuns(exportFolder, runs);
    } catch (...) {
    }
}

// A folder of this user, not a link: what a run made as its plain copy.
bool ownFolder(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Removes the plain copies' folders that the runs file names and takes their
// lines out; returns their names. A folder of that name that is not this
// user's own folder stays.
QStringList removePlainCopies(const QDir& exportFolder) {
    QStringList removed;
    std::vector<RunEntry> runs = readRuns(exportFolder);
    const auto was = runs.size();
    std::erase_if(runs, [&](const RunEntry& e) {
        if (e.kind != kRunCopy) return false;
        const QString path = exportFolder.filePath(e.name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
        if (!ownFolder(path)) return true;
        if (!QDir(path).removeRecursively()) return false;
        removed << e.name;
        return true;
    });
    if (runs.size() != was) writeRuns(exportFolder, runs);
    return removed;
}

// What the applicability test of a (program, LEA) pair reads of each, made
// once for a program or an LEA that is tested many times.
struct PairFacts {
    struct Program {
        explicit Program(const ExportProgram& program)
            : type(program.programType.trimmed()), p(type.toLongLong()), n(program.formNo.toLongLong()),
              selpa(program.programType.toLongLong() == 5) {}
        QString type;   // the LEA type the program belongs to, trimmed
        std::int64_t p;
        std::int64_t n;
        bool selpa;     // a SELPA program, as the log names its LEAs
    };
    struct Lea {
        explicit Lea(const ExportLea& lea)
            : lea(&lea), type(lea.leaType.trimmed()), county(lea.county()), district(lea.district()) {}
        const ExportLea* lea;
        QString type;
        std::int64_t county;
        std::int64_t district;
    };
    static bool applies(const CertifiedExportRequest& r, const Program& program, const Lea& lea) {
        const std::int64_t p = program.p;
        const std::int64_t n = program.n;
        if (lea.type != program.type) {
            const bool selpa = p == 5 && lea.lea->selpaRegion.size() == 4 &&
                               lea.lea->selpaLocation == QString::number(r.logon.countyId);
            const bool otherLocation = r.session.bDifferentSelpaLocation != 0 && r.bSelected;
            const bool coeDistrictForm = p == 3 && lea.type == QStringLiteral("2") &&
                                         (n == 27 || n == 28 || n == 95 || n == 212);
            if (!selpa && !otherLocation && !coeDistrictForm) return false;
        }
        if ((p == 2 || p == 3 || p == 4) && lea.county != r.logon.countyId) return false;
        if (r.session.LogonUserGroup == 3 && (p == 3 || p == 4) && lea.district != r.logon.districtId) return false;
        return true;
    }
};

// The walk reports its progress once for this many pairs.
constexpr std::size_t kPairsPerProgress = 64;

// One exported (program, LEA) pair, as the walk leaves it.
struct Exported {
    std::int64_t formNo;
    std::int64_t county;
    std::int64_t district;
    std::int64_t school;
    QString form;              // the form's table
    qsizetype countAt = -1;    // where its log line takes the count of the rows written
};

// The key of a row of EXPORT_FILE_INFO the export writes, its first six
// columns: form group, year, period, county, district, school.
using FileInfoRow = std::vector<Variant>;

// The export file information rows of the working database's record are kept
// apart, as written, in a database file of their own beside the copy: the
// working connection attaches it under this name and takes them from its
// table in set statements.
const QString kRecordSchema = QStringLiteral("export_record");
const QString kRecordTable = QStringLiteral("export_record.file_info");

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

// Creates an empty file only this user may read or write; the database written
// into it keeps those permissions.
void createPrivateFile(const QString& path) {
    files::writeFile(path, QByteArray(),
                     {.access = files::WriteOptions::Access::OwnerOnly, .existing = files::WriteOptions::Existing::Keep});
}

// The page cache of the copy, and of the working database while the export is
// recorded, in KiB: enough to hold every page an export of a large county
// changes.
constexpr int kRecordCacheKiB = 65536;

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

// The user's own export file information row for the logon's LEA, latest
// certification first.
const QString kOwnInfoSql = QStringLiteral(
    "SELECT SCHOOL_DISTRICT_NAME, SCHOOL_NAME, CERTIFIED_DATE, CONTACT, PHONE, FAX, EMAIL FROM EXPORT_FILE_INFO "
    "WHERE CONTACT = ? COLLATE BINARY AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? "
    "ORDER BY CERTIFIED_DATE DESC, rowid DESC LIMIT 1");

// Tables the file always keeps (upper case).
const QSet<QString> kKeepTables{"TRUV_FORM_NOTES", "OVM_LEAS", "QTV_TRUV_FORMS", "IMPORTCONTACTINFO",
                                "TRUVLEANOTES", "EXPORT_FILE_INFO", "LEA_FORMS_STATUS"};
// Auxiliary tables that never travel.
const QStringList kAuxiliary{"Program", "Program1", "OVM_BACKUP", "cboRocp", "cboDistrictLst", "cboCharterList",
                             "ovm",     "ovm1",     "ATT_CS_BG_EHS_SUMMARY", "ATT_CS_BG_U_SUMMARY",
                             "ATT_CS_RL_SUMMARY"};

std::vector<QString> tablesOf(db::Connection& c, const QString& type) {
    std::vector<QString> names;
    for (const auto& row : queryRows(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE "
                                                       "'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                                     {Variant(type)})
                               .rows)
        names.push_back(row[0].toString());
    return names;
}


// The folder of a run's plain copy, removed with all it holds when the run
// ends.
struct PlainCopyFolder {
    explicit PlainCopyFolder(QString path) : path(std::move(path)) {}
    ~PlainCopyFolder() { QDir(path).removeRecursively(); }
    PlainCopyFolder(const PlainCopyFolder&) = delete;
    PlainCopyFolder& operator=(const PlainCopyFolder&) = delete;
    QString filePath(const QString& name) const { return path + QLatin1Char('/') + name; }
    QString path;
};

class Export {
public:
    Export(const CertifiedExportRequest& r, db::Connection& working) : r(r), working(working) {}
    CertifiedExportResult run();

private:
    const CertifiedExportRequest& r;
    db::Connection& working;
    CertifiedExportResult result;
    std::unique_ptr<PlainCopyFolder> tempDir;
    QString copyPath;
    QString recordPath;     // the export file information rows the working database takes
    QString sealingPath;    // the sealed file until the working database records it
    bool recorded = false;  // the working database records the export
    QString runName;        // the run's line in the runs file (its sealing name), once written
    bool runKept = false;   // the line stays for the next start: the recorded file waits for its name
    QString copyName;       // the plain copy's folder, while the runs file names it
    std::future<db::sealed::SealingKey> sealingKey;   // derived while the copy is made
    std::future<void> sealing;   // the sealing of the compacted copy, while it runs
    db::Connection copy;
    QString body;   // the log's group headers and pair lines
    std::vector<Exported> exported;
    std::set<QString> fileInfoGroups;   // the form groups of the export file information rows
    // What the steps after the record's preparation read of the working
    // database, read before it begins: the charter schools the basic aid
    // rows are re-keyed for and the county office's district, and the
    // user's own export file information row.
    SqlResult otherCharters;   // charter schools of other districts whose status rows leave
    SqlResult charters;
    SqlResult countyOffice;
    SqlResult ownInfo;
    // The record in the working database, prepared on a thread of its own
    // while the file is finished (the working connection is used by nothing
    // else meanwhile) and committed once the file is sealed.
    struct PendingRecord;
    std::unique_ptr<PendingRecord> pending;
    std::future<void> preparing;
    // Kept once the export file information rows are written; broken when
    // the export is given up first.
    std::promise<void> fileInfoWritten;
    std::shared_future<void> fileInfoReady = fileInfoWritten.get_future().share();
    bool fileInfoSettled = false;

    // The export time as the databases store it, converted once for every row.
    const Variant storedTime = db::detail::storageForm(Variant(r.exportTime));

    std::int32_t year() const { return r.session.ReportYear; }
    std::int32_t period() const { return r.session.ReportPeriod; }
    std::int32_t group() const { return r.session.LogonUserGroup; }

    // What the import's own value check refuses of an exported form's rows:
    // the first refusal of each LEA's rows (of a district-wide form or child
    // table, of each district's), read once for a form.
    struct FormFaults {
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, QString> bySchool;
        std::map<std::pair<std::int64_t, std::int64_t>, QString> byDistrict;
    };
    std::map<QString, FormFaults> formFaults;   // by upper-case form table
    // Why the import would refuse the pair's rows ("" when it takes them).
    QString refusedValue(const ExportProgram& program, std::int64_t county, std::int64_t district, std::int64_t school);

    void makeCopy();
    void walk();
    void pruneTables();
    void pruneStatusRows(const std::vector<std::int64_t>& forms);
    void writeFileInformation();
    void pruneProgramRows();
    // The rows the file holds of each exported pair, counted into its log line.
    void countWrittenRows();
    void rekeyCharterBasicAid();
    void pruneNotesAndContacts();
    void pruneOutsideFileScope();
    void writeContactRow();
    db::Params ownInfoParams() const;
    // The certifier's contact as this export writes it: CONTACT, PHONE, FAX
    // and EMAIL.
    db::Params certifierContact() const;
    void readWorkingRows();
    void startRecord();
    void prepareRecord();
    void finishPreparing();
    void fileInformationWritten();
    void abandonRecord();
    void progress();
    void startSealing();
    void finishSealing();
    void abandonSealing();
    bool mayRetryRecord(const std::exception& e) const;
    void recordInWorkingDatabase();
    void commitToWorkingDatabase();
    void placeSealedFile();
    void cleanUp();
    void endRun();
    void passed(ExportPoint point) const {
        if (r.passed) r.passed(point);
    }
    QDir exportFolder() const { return QDir(QDir(r.programFolder).filePath(QStringLiteral("Export"))); }
    QString headerLines() const;
};

QString Export::headerLines() const {
    return QStringLiteral("Export Date & Time: ") + dateText(r.exportTime) + QStringLiteral("  ") +
           clockText(r.exportTime) + kCrLf + kCrLf;
}

CertifiedExportResult Export::run() {
    struct EndRun {
        Export& e;
        ~EndRun() { e.endRun(); }
    } endRun{*this};
    // Corrected LEAs: refused outside a corrections period, named in the file inside one.
    const bool anyCorrected = std::any_of(r.leas.begin(), r.leas.end(), [](const ExportLea& l) {
        return l.corrected.toUpper() == QStringLiteral("YES");
    });
    if (anyCorrected && !r.bCorrections) {
        result.outcome = Outcome::RefusedCorrected;
        result.message = QStringLiteral("LEA(s) have corrected programs. Cannot export in this mode");
        return result;
    }
    result.fileName = exportFileName(r, anyCorrected && r.bCorrections);
    const QString exportFolder = QDir(r.programFolder).filePath(QStringLiteral("Export"));
    result.filePath = QDir(exportFolder).filePath(result.fileName);
    if (r.programs.empty()) {
        result.outcome = Outcome::NothingExported;
        result.log = headerLines() + kCrLf + kNothingExported;
        return result;
    }
    if (r.password.isEmpty()) {
        result.outcome = Outcome::Failed;
        result.message = QStringLiteral("The certified data file password is not set. Nothing was exported.");
        return result;
    }
    try {
        step(QStringLiteral("Copying the working database"), [&] { makeCopy(); });
        step(QStringLiteral("Checking the forms' status"), [&] { walk(); });
        if (exported.empty()) {
            cleanUp();
            result.outcome = Outcome::NothingExported;
            result.log = headerLines() + body + kCrLf + kNothingExported;
            return result;
        }
        readWorkingRows();
        startRecord();
        step(QStringLiteral("Removing the tables the file does not carry"), [&] { pruneTables(); });
        step(QStringLiteral("Writing the export file information"), [&] { writeFileInformation(); });
        step(QStringLiteral("Removing the rows of LEAs not exported"), [&] {
            pruneProgramRows();
            countWrittenRows();
        });
        step(QStringLiteral("Re-keying the charter schools' basic aid rows"), [&] { rekeyCharterBasicAid(); });
        step(QStringLiteral("Removing the notes and contacts outside the export"), [&] {
            pruneNotesAndContacts();
            pruneOutsideFileScope();
        });
        step(QStringLiteral("Writing the contact row"), [&] { writeContactRow(); });
        step(QStringLiteral("Sealing the certified data file"), [&] { startSealing(); });
        step(QStringLiteral("Recording the export in the working database"), [&] { recordInWorkingDatabase(); });
        step(QStringLiteral("Giving the certified data file its name"), [&] { placeSealedFile(); });
        passed(ExportPoint::Named);
    } catch (const StepFailure& f) {
        abandonRecord();   // the working database is as it was
        abandonSealing();
        cleanUp();
        if (!recorded && !sealingPath.isEmpty()) QFile::remove(sealingPath);
        result.outcome = Outcome::Failed;
        if (f.givenUp) {
            result.outcome = Outcome::Cancelled;
            result.message = QStringLiteral("The certified export was cancelled: ") + f.why + kCrLf +
                             QStringLiteral("Nothing was exported.");
            return result;
        }
        if (recorded) {
            runKept = true;
            // The export is recorded; its file is complete under its temporary
            // name and the next start puts it in place.
            result.message = QStringLiteral("The certified export is recorded, but its file could not be given its name: ") +
                             f.why + kCrLf + QStringLiteral("The file ") + result.fileName +
                             QStringLiteral(" is put in place when the program starts next.");
            return result;
        }
        // What failed and what to do, with the technical reason below.
        const QString toDo = f.toDo.isEmpty() ? QStringLiteral("export again.") : f.toDo;
        result.message = QStringLiteral("The certified export failed while ") + f.step.at(0).toLower() + f.step.mid(1) +
                         QStringLiteral(". Nothing was exported: ") + toDo + kCrLf + f.why;
        return result;
    }
    cleanUp();
    result.outcome = Outcome::Exported;
    result.exportedPairs = static_cast<int>(exported.size());
    result.log = headerLines() + QStringLiteral("Certified Data FileName: ") +
                 QDir::toNativeSeparators(QDir(exportFolder).absolutePath()) + QDir::separator() + result.fileName +
                 kCrLf + kCrLf + body + kCrLf + QStringLiteral("Export Operation Completed.");
    return result;
}

void Export::cleanUp() {
    copy.close();
    tempDir.reset();   // removes the plain copy
    if (!copyName.isEmpty()) removeRun(exportFolder(), {kRunCopy, copyName});
    copyName.clear();
}

void Export::endRun() {
    if (!runName.isEmpty() && !runKept) removeRun(exportFolder(), {kRunExport, runName});
}

void Export::makeCopy() {
    const QString exportFolder = QDir(r.programFolder).filePath(QStringLiteral("Export"));
    if (!QDir().mkpath(exportFolder)) throw std::runtime_error("the export folder cannot be created");
    removePlainCopies(QDir(exportFolder));   // left by a run that was killed
    // The run's line goes to the runs file before anything of it is made.
    const QString name = sealingName(r.exportTime, result.fileName);
    addRun(QDir(exportFolder), {kRunExport, name});
    runName = name;
    passed(ExportPoint::BeforeCopy);
    // The plain copy lives in a folder only this user may read, in a file only
    // this user may read (the next start removes both when a run is killed);
    // the runs file names the folder before it is made.
    const QString folderName = QStringLiteral(".export-") +
                               QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    addRun(QDir(exportFolder), {kRunCopy, folderName});
    copyName = folderName;
    const QString folderPath = QDir(exportFolder).filePath(folderName);
    if (::mkdir(QFile::encodeName(folderPath).constData(), 0700) != 0)
        throw std::runtime_error(QFileInfo(exportFolder).fileName().toStdString() + ": " + std::strerror(errno));
    tempDir = std::make_unique<PlainCopyFolder>(folderPath);
    copyPath = tempDir->filePath(QStringLiteral("copy.db"));
    createPrivateFile(copyPath);
    // The file's key takes a fixed, deliberately long time to derive: it is
    // derived on a thread of its own while the copy is made and pruned.
    sealingKey = std::async(std::launch::async, [password = r.password, limits = r.limits] {
        return db::sealed::SealingKey(password, limits);
    });
    // The working database's pages as they stand, copied one for one; the
    // copy is compacted when it is sealed.
    copy.openFile(copyPath);
    copy.copyPagesFrom(working);
    copy.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    copy.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    copy.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kRecordCacheKiB));
    progress();
}

// A status row as the walk needs it.
struct StatusRow {
    std::int64_t rowid;
    Variant numRecord;      // NUM_RECORD as read
    bool noCorrection;      // PY_FORMS_CORRECTED is "No"
    formstatus::CheckState state;  // how the form's status reads
    std::int64_t errors;           // 0 when its stored error count is 0, else 1
};

// A (form, county, district, school) key.
struct PairKey {
    std::int64_t form, county, district, school;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const noexcept {
        // Each id mixed in full: ids close together land far apart.
        std::uint64_t h = 0;
        for (const std::int64_t v : {k.form, k.county, k.district, k.school}) {
            std::uint64_t x = h ^ (static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ULL);
            x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
            x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
            h = x ^ (x >> 31);
        }
        return static_cast<std::size_t>(h);
    }
};

void Export::walk() {
    QString currentGroup = r.programs.front().displayName;
    body = QStringLiteral("Export Group: ") + currentGroup + kCrLf;
    // The status rows of the LEAs' districts for the year and period, read one
    // district at a time (rowid, NUM_RECORD, PY_FORMS_CORRECTED, the form's
    // check state as every reader of a status reads it, its error count), by
    // form and LEA. A form or school id stored as anything but a whole number
    // matches no pair.
    const QString statusSql = QStringLiteral("SELECT rowid, NUM_RECORD, PY_FORMS_CORRECTED, ") +
                              formstatus::checkStateSql() +
                              QStringLiteral(", CASE WHEN NUM_ERROR = 0 THEN 0 ELSE 1 END, "
                                             "FORM_NO, SCHOOL_ID FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = ? AND "
                                             "PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                                             "AND typeof(FORM_NO) = 'integer' AND typeof(SCHOOL_ID) = 'integer'");
    // The LEAs' ids, what the applicability test reads of them and the start
    // of their log lines, read once for every program.
    struct Lea {
        std::int64_t county, district, school;
        PairFacts::Lea facts;
        QString line;
    };
    std::vector<Lea> leas;
    leas.reserve(r.leas.size());
    for (const ExportLea& lea : r.leas)
        leas.push_back({lea.county(), lea.district(), lea.school(), PairFacts::Lea(lea),
                        kTab + kTab + QStringLiteral("LEA: ") + lea.districtId});
    db::Transaction t(copy);
    std::unordered_map<PairKey, StatusRow, PairKeyHash> statusRows;
    statusRows.reserve(r.leas.size() * r.programs.size());
    {
        db::Statement statusQuery(copy, statusSql);
        std::unordered_set<PairKey, PairKeyHash> districts;   // county and district of a key
        for (const Lea& lea : leas) {
            if (!districts.insert({0, lea.county, lea.district, 0}).second) continue;
            statusQuery.start();
            statusQuery.bindInt64(1, year());
            statusQuery.bindInt64(2, period());
            statusQuery.bindInt64(3, lea.county);
            statusQuery.bindInt64(4, lea.district);
            while (statusQuery.next()) {
                const bool noCorrection =
                    statusQuery.storedAs(2) != db::StoredAs::Null && statusQuery.textAt(2) == QByteArrayView("No");
                statusRows.emplace(PairKey{statusQuery.int64At(5), lea.county, lea.district, statusQuery.int64At(6)},
                                   StatusRow{statusQuery.int64At(0), statusQuery.raw(1), noCorrection,
                                             formstatus::checkStateOf(Variant(statusQuery.int64At(3))),
                                             statusQuery.int64At(4)});
            }
        }
    }
    db::Statement removeStatus(copy, QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE rowid = ?"));
    std::size_t walked = 0;
    for (const ExportProgram& p : r.programs) {
        if (p.displayName != currentGroup)
            body += kCrLf + kCrLf + QStringLiteral("Export Group: ") + p.displayName + kCrLf;
        const std::int64_t formNo = p.formNo.toLongLong();
        const PairFacts::Program program(p);
        const formstatus::CheckStep step = formstatus::checkStepOf(p.formName);
        for (std::size_t i = 0; i < r.leas.size(); ++i) {
            const ExportLea& lea = r.leas[i];
            const Lea& ids = leas[i];
            if (!PairFacts::applies(r, program, ids.facts)) continue;
            const auto status = statusRows.find({formNo, ids.county, ids.district, ids.school});
            QString message;
            bool remove = false;
            if (status == statusRows.end()) {
                message = QStringLiteral("-- No Records to Export.");
            } else {
                const StatusRow& row = status->second;
                // What the form's status says, in the words of the step its
                // window offers; empty when it passes.
                const QString refusal = row.numRecord.isNull()
                                            ? QStringLiteral("-- No Records to Export.")
                                            : formstatus::exportRefusal(row.state, static_cast<long>(row.errors), step);
                const bool passes = refusal.isEmpty();
                if (passes && r.bCorrections && row.noCorrection) {
                    message = QStringLiteral("-- No Corrections Reported.");
                    remove = true;
                } else if (passes) {
                    // The file carries only rows the import takes.
                    const QString refused = refusedValue(p, ids.county, ids.district, ids.school);
                    if (refused.isEmpty()) {
                        // The count is the file's, once its rows are pruned (countWrittenRows).
                        message = QStringLiteral("-- Number of Records Exported = ");
                        exported.push_back({formNo, ids.county, ids.district, ids.school, p.formName.trimmed()});
                    } else {
                        message = QStringLiteral("-- Export Failed: ") + refused;
                        remove = true;
                    }
                } else {
                    // Where a stored value blocks the check, the advice is to
                    // type a value its box takes.
                    const QString refused = row.state == formstatus::CheckState::NoRecords
                                                ? QString()
                                                : refusedValue(p, ids.county, ids.district, ids.school);
                    message = refused.isEmpty() ? refusal : QStringLiteral("-- Export Failed: ") + refused;
                    remove = true;
                }
                if (remove) {
                    removeStatus.start();
                    removeStatus.bindInt64(1, row.rowid);
                    removeStatus.run();
                    statusRows.erase(status);
                }
            }
            body += ids.line;
            if (lea.selpaRegion.size() == 4 && program.selpa)
                body += QStringLiteral("-") + lea.selpaRegion + kTab;
            else if (ids.school < 1)
                body += kTab + kTab;
            else
                body += QStringLiteral("-") + lea.schoolId + kTab;
            body += message;
            if (!exported.empty() && exported.back().countAt < 0) exported.back().countAt = body.size();
            body += kCrLf;
            // Often enough to keep the window alive, not once for every pair.
            if (++walked % kPairsPerProgress == 0) progress();
        }
        currentGroup = p.displayName;
    }
    t.commit();
    progress();
}

QString Export::refusedValue(const ExportProgram& program, std::int64_t county, std::int64_t district,
                             std::int64_t school) {
    const QString form = program.formName.trimmed();
    auto known = formFaults.find(form.toUpper());
    if (known == formFaults.end()) {
        FormFaults faults;
        QStringList tables{form};
        tables << rules::childTables(form);
        for (const QString& table : tables) {
            const QString stored = tableNamed(copy, table);
            if (stored.isEmpty()) continue;
            const bool byDistrict = table == form ? formtables::rowsSpanSchools(form) : !rules::childKeyedBySchool(table);
            // A row is named by the keys that tell it from the LEA's other rows.
            const QStringList keys = rowKeyBeyondLea(copy, stored);
            const QString unread = eachImportedRowFault(
                copy, copy, stored, {.yearAndPeriod = std::pair{year(), period()}, .windowWords = true},
                [&](const RefusedRow& row) {
                    const auto c = rules::idOf(row.value(QStringLiteral("COUNTY_ID")));
                    const auto d = rules::idOf(row.value(QStringLiteral("SCHOOL_DISTRICT_ID")));
                    const auto s = rules::idOf(row.value(QStringLiteral("SCHOOL_ID")));
                    if (!c || !d) return true;
                    // The row as its window shows it.
                    const QString named = rowInWindowWords(working, keys, row.value, rowWordsOf(form));
                    const QString why =
                        refusedValueWords({.table = stored, .row = named, .why = row.why, .inBox = row.inBox}, form) +
                        QLatin1Char(' ') + refusalAdvice(row.inBox, formstatus::checkStepOf(form));
                    if (byDistrict)
                        faults.byDistrict.emplace(std::pair{*c, *d}, why);
                    else if (s)
                        faults.bySchool.emplace(std::tuple{*c, *d, *s}, why);
                    return true;
                });
            if (!unread.isEmpty()) throw std::runtime_error(unread.toStdString());
        }
        known = formFaults.emplace(form.toUpper(), std::move(faults)).first;
    }
    const FormFaults& faults = known->second;
    if (const auto f = faults.bySchool.find({county, district, school}); f != faults.bySchool.end()) return f->second;
    if (const auto f = faults.byDistrict.find({county, district}); f != faults.byDistrict.end()) return f->second;
    return QString();
}

void Export::pruneTables() {
    // Each id once, in the order the walk first met it.
    std::vector<std::int64_t> forms, counties, districts, schools;
    {
        QSet<std::int64_t> seenForms, seenCounties, seenDistricts, seenSchools;
        const auto once = [](QSet<std::int64_t>& seen, std::vector<std::int64_t>& ids, std::int64_t id) {
            if (!seen.contains(id)) seen.insert(id), ids.push_back(id);
        };
        for (const Exported& e : exported) {
            once(seenForms, forms, e.formNo);
            once(seenCounties, counties, e.county);
            once(seenDistricts, districts, e.district);
            once(seenSchools, schools, e.school);
        }
    }
    db::Params params;
    const SqlResult names = queryRows(
        copy, QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NO IN ") + placeholders(forms, params),
        params);
    if (names.empty()) throw std::runtime_error("the form catalog holds none of the exported forms");
    QSet<QString> formNames;
    for (const auto& row : names.rows) formNames.insert(row[0].toString().trimmed().toUpper());

    db::Transaction t(copy);
    for (const QString& view : tablesOf(copy, QStringLiteral("view")))
        copy.execute(QStringLiteral("DROP VIEW ") + db::detail::quoteIdent(view));
    for (const QString& table : tablesOf(copy, QStringLiteral("table"))) {
        const QString upper = table.toUpper();
        if (kKeepTables.contains(upper) || formNames.contains(upper)) continue;
        // A child table is kept with its form's table.
        if (const QString form = formtables::formOfChild(table); !form.isEmpty() && formNames.contains(form.toUpper()))
            continue;
        copy.execute(QStringLiteral("DROP TABLE ") + db::detail::quoteIdent(table));
        progress();
    }
    t.commit();

    // Status rows: the rules of the logon group, with the logon's own ids.
    const auto del = [&](const QString& where, const db::Params& p) {
        copy.execute(QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE ") + where, p);
        progress();
    };
    const QString kOtherForms = QStringLiteral(" AND FORM_NO NOT IN (100, 101, 102)");
    const auto scope = [&](db::Params& p) {
        QString w = QStringLiteral("FORM_NO NOT IN ") + placeholders(forms, p);
        w += QStringLiteral(" OR FISCAL_YEAR <> ? OR PERIOD_ID <> ? OR COUNTY_ID NOT IN ");
        p.emplace_back(year());
        p.emplace_back(period());
        return w + placeholders(counties, p);
    };
    const auto s1 = [&] { del(QStringLiteral("COUNTY_ID <> ?") + kOtherForms, {Variant(r.logon.countyId)}); };
    const auto s2 = [&] {
        db::Params p;
        const QString w = scope(p);
        del(w, p);
    };
    const auto s3 = [&] {
        del(QStringLiteral("NUM_RECORD IS NULL"), {});
        for (const auto& row : otherCharters.rows)
            del(QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"), {row[0], row[1]});
    };
    const auto s4 = [&] {
        db::Params p;
        const QString w = QStringLiteral("SCHOOL_DISTRICT_ID NOT IN ") + placeholders(districts, p);
        del(w, p);
    };
    const auto s5 = [&] {
        db::Params p;
        const QString w = QStringLiteral("SCHOOL_ID NOT IN ") + placeholders(schools, p);
        del(w, p);
    };
    const auto s6 = [&] { del(QStringLiteral("SCHOOL_DISTRICT_ID <> ?") + kOtherForms, {Variant(r.logon.districtId)}); };
    const auto s7 = [&] {
        del(QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID <> ?"),
            {Variant(r.logon.districtId), Variant(r.logon.schoolId)});
    };
    const auto s8 = [&] {
        db::Params p;
        QString w = scope(p) + QStringLiteral(" OR SCHOOL_DISTRICT_ID <> ? OR SCHOOL_ID <> ?");
        p.emplace_back(r.logon.districtId);
        p.emplace_back(r.logon.schoolId);
        del(w, p);
    };
    db::Transaction ts(copy);
    switch (group()) {
    case 2:
    case 7:
        s1(), s2(), s3();
        if (r.bSelected) s4(), s5();
        break;
    case 3:
        s2();
        if (r.session.bSelpaAu) s6();
        s4();
        if (r.bSelected) s5();
        break;
    case 5:
        s2(), s4(), s7();
        break;
    case 4:
        s8();
        break;
    default:
        break;
    }
    ts.commit();
}

db::Params Export::certifierContact() const {
    const QString email = r.session.UserEMail.trimmed().isEmpty() ? QString() : r.session.UserEMail;
    return {Variant(r.session.Username), Variant(phoneDisplay(r.session.UserPhone)),
            Variant(faxDisplay(r.session.UserFax)), Variant(email)};
}

void Export::writeFileInformation() {
    // One row for each status row left, in the order of the status rows.
    const QString rowsSql = QStringLiteral(
        " SELECT f.FORM_NAME, s.FISCAL_YEAR, s.PERIOD_ID, s.COUNTY_ID, "
        "s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, ifnull(l.SCHOOL_NAME, ''), ifnull(l.SCHOOL_DISTRICT_NAME, ''), "
        "ifnull(s.CERTIFICATE_NUMBER, 0), ?, ?, ?, ?, ?, '' FROM LEA_FORMS_STATUS s "
        "JOIN QTV_TRUV_FORMS f ON f.FORM_NO = s.FORM_NO "
        "JOIN OVM_LEAS l ON l.FISCAL_YEAR = s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID "
        "AND l.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID");
    db::Params rowsParams{storedTime};
    for (const Variant& v : certifierContact()) rowsParams.push_back(v);
    recordPath = tempDir->filePath(QStringLiteral("record.db"));
    createPrivateFile(recordPath);
    {
        // The rows of the working database's record first, into a file of
        // their own the record's preparation takes them from once it is
        // detached here: a table of the export file information's column
        // affinities, whose values are stored as that table stores them.
        const Attached record(copy, recordPath, kRecordSchema);
        copy.execute(QStringLiteral("PRAGMA export_record.journal_mode = OFF"));
        copy.execute(QStringLiteral("PRAGMA export_record.synchronous = OFF"));
        db::Transaction t(copy);
        copy.execute(QStringLiteral("CREATE TABLE ") + kRecordTable +
                     QStringLiteral(" AS SELECT * FROM main.EXPORT_FILE_INFO WHERE 0"));
        copy.execute(QStringLiteral("INSERT INTO ") + kRecordTable + rowsSql, rowsParams);
        // Each status row gives one row at most (a form and an LEA each have
        // one catalog row), and its key is the status row's with the form's
        // name for its number: where names are texts and ids whole numbers,
        // no two rows have the same key unless two forms of the catalog have
        // the same name, and the rows are kept as they are. Else of rows of
        // the same key the record keeps the last.
        const bool distinctKeys =
            copy.scalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM ") + kRecordTable + QStringLiteral(
                            " WHERE typeof(FORM_GROUP_NAME) <> 'text' OR typeof(FISCAL_YEAR) <> 'integer' OR "
                            "typeof(PERIOD_ID) <> 'integer' OR typeof(COUNTY_ID) <> 'integer' OR "
                            "typeof(SCHOOL_DISTRICT_ID) <> 'integer' OR typeof(SCHOOL_ID) <> 'integer') "
                            "AND NOT EXISTS (SELECT 1 FROM QTV_TRUV_FORMS GROUP BY FORM_NAME COLLATE NOCASE "
                            "HAVING count(*) > 1)"))
                .toLong() != 0;
        fileInfoGroups.clear();
        for (const auto& row :
             queryRows(copy, QStringLiteral("SELECT DISTINCT FORM_GROUP_NAME FROM ") + kRecordTable).rows)
            fileInfoGroups.insert(row[0].toString());
        if (!distinctKeys) {
            const SqlResult keyed = queryRows(
                copy, QStringLiteral("SELECT rowid, FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                                     "SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") + kRecordTable + QStringLiteral(" ORDER BY rowid"));
            std::vector<FileInfoRow> rows;
            rows.reserve(keyed.rows.size());
            for (const auto& row : keyed.rows) rows.emplace_back(row.begin() + 1, row.end());
            const std::vector<bool> keep = lastOfEachKey(rows);
            Prepared drop(copy, QStringLiteral("DELETE FROM ") + kRecordTable + QStringLiteral(" WHERE rowid = ?"));
            for (std::size_t i = 0; i < keep.size(); ++i)
                if (!keep[i]) drop.run({keyed.rows[i][0]});
        }
        t.commit();
    }
    fileInformationWritten();
    // The file carries every row, written by the same statement again over
    // the same rows.
    db::Transaction t(copy);
    copy.execute(QStringLiteral("DELETE FROM EXPORT_FILE_INFO"));
    copy.execute(QStringLiteral("INSERT INTO EXPORT_FILE_INFO") + rowsSql, rowsParams);
    copy.execute(QStringLiteral("DROP TABLE QTV_TRUV_FORMS"));
    t.commit();
    progress();
}

void Export::pruneProgramRows() {
    // The export file information rows, by form group: each group's table keeps
    // the rows of its LEAs for their year and period.
    const std::set<QString>& groups = fileInfoGroups;
    db::Transaction t(copy);
    // The columns take the form tables' numeric affinity: an index on columns
    // of another affinity cannot serve the comparisons below, and every row
    // of a form table would then scan the whole list.
    copy.execute(QStringLiteral("CREATE TEMP TABLE keep_rows (FISCAL_YEAR NUMERIC, PERIOD_ID NUMERIC, COUNTY_ID NUMERIC, "
                                "SCHOOL_DISTRICT_ID NUMERIC, SCHOOL_ID NUMERIC)"));
    copy.execute(QStringLiteral("CREATE INDEX temp.keep_rows_lea ON keep_rows (SCHOOL_DISTRICT_ID, COUNTY_ID, FISCAL_YEAR, "
                                "PERIOD_ID)"));
    // The copy's export file information holds just these rows until the
    // re-keying below.
    Prepared keep(copy, QStringLiteral("INSERT INTO temp.keep_rows SELECT FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                                       "SCHOOL_DISTRICT_ID, CASE WHEN ?1 THEN SCHOOL_ID END FROM EXPORT_FILE_INFO "
                                       "WHERE FORM_GROUP_NAME = ?2 AND FORM_GROUP_NAME = ?2 COLLATE BINARY"));
    for (const QString& name : groups) {
        requireProgramIdentifier(name, QStringLiteral("form table"));
        const QString upper = name.toUpper();
        // A district-wide form keeps the rows of every school of the district.
        const bool schoolPart = !rules::isDistrictWideForm(name);
        copy.execute(QStringLiteral("DELETE FROM temp.keep_rows"));
        keep.run({Variant(schoolPart ? 1 : 0), Variant(name)});
        const auto pruneTable = [&](const QString& table, const QString& extraKeep, const db::Params& extra) {
            if (!hasTable(copy, table)) throw std::runtime_error(("the table " + table + " is missing").toStdString());
            const QString t = db::detail::quoteIdent(table);
            copy.execute(QStringLiteral("DELETE FROM ") + t + QStringLiteral(
                             " WHERE NOT EXISTS (SELECT 1 FROM temp.keep_rows k WHERE k.FISCAL_YEAR = ") + t +
                             QStringLiteral(".FISCAL_YEAR AND k.PERIOD_ID = ") + t +
                             QStringLiteral(".PERIOD_ID AND k.COUNTY_ID = ") + t +
                             QStringLiteral(".COUNTY_ID AND k.SCHOOL_DISTRICT_ID = ") + t +
                             QStringLiteral(".SCHOOL_DISTRICT_ID AND (k.SCHOOL_ID IS NULL OR k.SCHOOL_ID = ") + t +
                             QStringLiteral(".SCHOOL_ID))") + extraKeep,
                         extra);
            progress();
        };
        if (upper == QStringLiteral("GATE") && group() == 2 && (!r.bSelected || r.session.UserGroup == 2)) {
            // A county office exporting all its LEAs, or its own programs, also
            // keeps the county's school-level rows of the year and period.
            pruneTable(name,
                       QStringLiteral(" AND NOT (FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_ID <> 0)"),
                       {Variant(year()), Variant(period()), Variant(r.session.CountyID)});
        } else {
            pruneTable(name, QString(), {});
        }
        // Its child tables are pruned with the form's rows.
        for (const QString& child : formtables::childTables(name)) pruneTable(child, QString(), {});
    }
    copy.execute(QStringLiteral("DROP TABLE temp.keep_rows"));
    for (const QString& aux : kAuxiliary) copy.execute(QStringLiteral("DROP TABLE IF EXISTS ") + db::detail::quoteIdent(aux));
    t.commit();
}

void Export::countWrittenRows() {
    rules::FormRows formRows(copy);
    // From the last line to the first, so that each place is still where it was.
    for (auto e = exported.rbegin(); e != exported.rend(); ++e) {
        const long rows = formRows.ofPair(e->form, Variant(year()), Variant(period()), {e->county, e->district, e->school}, true);
        body.insert(e->countAt, QString::number(rows));
        progress();
    }
}

void Export::rekeyCharterBasicAid() {
    // The charter schools and the county office's district, as read before
    // the record was begun.
    if (group() != 3 || r.session.bSelpaAu || charters.empty() || countyOffice.empty()) return;
    const Variant officeDistrict = countyOffice.rows.front()[0];
    db::Transaction t(copy);
    for (const auto& charter : charters.rows) {
        const db::Params where{Variant(r.logon.countyId), Variant(r.logon.districtId), charter[0]};
        const int moved = copy.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET SCHOOL_DISTRICT_ID = ? WHERE COUNTY_ID = ? "
                                                      "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FORM_NO = 50"),
                                       {officeDistrict, where[0], where[1], where[2]});
        if (moved < 1) continue;
        if (hasTable(copy, QStringLiteral("CS_BA")))
            copy.execute(QStringLiteral("UPDATE CS_BA SET SCHOOL_DISTRICT_ID = ? WHERE COUNTY_ID = ? AND "
                                        "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                         {officeDistrict, where[0], where[1], where[2]});
        copy.execute(QStringLiteral("UPDATE EXPORT_FILE_INFO SET SCHOOL_DISTRICT_ID = ? WHERE COUNTY_ID = ? AND "
                                    "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FORM_GROUP_NAME = 'CS_BA'"),
                     {officeDistrict, where[0], where[1], where[2]});
        progress();
    }
    t.commit();
}

void Export::pruneNotesAndContacts() {
    const Variant c(r.logon.countyId), d(r.logon.districtId), s(r.logon.schoolId), y(year()), p(period());
    db::Transaction t(copy);
    for (const QString& table : {QStringLiteral("TruvLeaNotes"), QStringLiteral("ImportContactInfo")}) {
        if (!hasTable(copy, table)) throw std::runtime_error(("the table " + table + " is missing").toStdString());
        const QString del = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE NOT (");
        const QString yp = QStringLiteral(" AND FISCAL_YEAR = ? AND PERIOD_ID = ?)");
        switch (group()) {
        case 2:
            copy.execute(del + QStringLiteral("COUNTY_ID = ?") + yp, {c, y, p});
            break;
        case 3:
        case 5:   // a SELPA keeps its own district's rows, as a district does
            copy.execute(del + QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") + yp, {c, d, y, p});
            break;
        case 4:
            copy.execute(del + QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?") + yp,
                         {c, d, s, y, p});
            break;
        case 7:
            if (table == QStringLiteral("ImportContactInfo"))
                copy.execute(QStringLiteral("DELETE FROM ImportContactInfo"));
            else
                copy.execute(del + QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") + yp, {c, d, y, p});
            break;
        default:
            break;
        }
        progress();
    }
    t.commit();
}

void Export::pruneOutsideFileScope() {
    // The notes, answers and contacts the file carries are those of its scope,
    // by the rule the import bounds it with: of the year and period, of an LEA
    // whose forms the file holds or of one that certifies them (the logon's
    // own LEA among them).
    const auto scope = rules::fileScopeLeas(copy, copy);
    if (!scope) throw std::runtime_error("an LEA id of the file's status rows is not a whole number");
    db::Transaction t(copy);
    for (const QString& table : rules::scopedNoteTables()) {
        if (!hasTable(copy, table)) continue;
        const QString q = db::detail::quoteIdent(table);
        std::vector<db::Params> outside;
        rules::eachIdRow(copy,
                         QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, rowid, "
                                        "(FISCAL_YEAR = ? AND PERIOD_ID = ?) IS 1 FROM ") + q,
                         {Variant(year()), Variant(period())}, [&](const rules::IdRow& id) {
                             if (id[4] != 1 || !rules::withinFileScope(id, *scope))
                                 outside.push_back({Variant(static_cast<std::int64_t>(*id[3]))});
                             return true;
                         });
        Prepared drop(copy, QStringLiteral("DELETE FROM ") + q + QStringLiteral(" WHERE rowid = ?"));
        for (const db::Params& row : outside) drop.run(row);
        progress();
    }
    t.commit();
}

db::Params Export::ownInfoParams() const {
    return {Variant(r.session.Username), Variant(r.logon.countyId), Variant(r.logon.districtId),
            Variant(group() == 4 ? r.logon.schoolId : 0)};
}

void Export::writeContactRow() {
    db::Transaction t(copy);
    // The directory served the file's scope and the contact's names; the
    // file does not carry it.
    const auto done = [&] {
        copy.execute(QStringLiteral("DROP TABLE OVM_LEAS"));
        t.commit();
    };
    if (group() == 7 || group() == 0) return done();
    const Variant c(r.logon.countyId), d(r.logon.districtId), y(year()), p(period());
    const Variant s(group() == 4 ? r.logon.schoolId : 0);
    // The user's own export file information row for the logon's LEA, latest
    // certification first: this export's rows, else the working database's
    // (read before the record was begun); where neither has one (an office
    // that certifies only other LEAs' forms), the certifier's contact of this
    // export with the LEA's names from the directory.
    SqlResult info = queryRows(copy, kOwnInfoSql, ownInfoParams());
    if (info.empty()) info = ownInfo;
    if (info.empty()) {
        db::Params contact{c, d, s, y, storedTime};
        for (const Variant& v : certifierContact()) contact.push_back(v);
        info = queryRows(copy, QStringLiteral(
                             "SELECT ifnull((SELECT SCHOOL_DISTRICT_NAME FROM OVM_LEAS l WHERE l.COUNTY_ID = ?1 AND "
                             "l.SCHOOL_DISTRICT_ID = ?2 AND l.SCHOOL_ID = ?3 ORDER BY l.FISCAL_YEAR = ?4 DESC, "
                             "l.FISCAL_YEAR DESC LIMIT 1), ''), ifnull((SELECT SCHOOL_NAME FROM OVM_LEAS l WHERE "
                             "l.COUNTY_ID = ?1 AND l.SCHOOL_DISTRICT_ID = ?2 AND l.SCHOOL_ID = ?3 ORDER BY "
                             "l.FISCAL_YEAR = ?4 DESC, l.FISCAL_YEAR DESC LIMIT 1), ''), ?5, ?6, ?7, ?8, ?9"),
                         contact);
    }

    const db::Params key{c, d, s, p, y};
    const QString where = QStringLiteral(
        " WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = ? AND FISCAL_YEAR = ?");
    if (copy.scalar(QStringLiteral("SELECT COUNT(*) FROM ImportContactInfo") + where, key).toLong() == 0)
        copy.execute(QStringLiteral("INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                                    "PERIOD_ID) VALUES (?,?,?,?,?)"),
                     {c, d, s, y, p});
    if (!info.empty()) {
        db::Params values = info.rows.front();
        values.insert(values.end(), key.begin(), key.end());
        copy.execute(QStringLiteral("UPDATE ImportContactInfo SET SCHOOL_DISTRICT_NAME = ?, SCHOOL_NAME = ?, "
                                    "CERTIFIED_DATE = ?, CONTACT = ?, PHONE = ?, FAX = ?, EMAIL = ?") + where,
                     values);
    }
    done();
}

void Export::startSealing() {
    // The pruned copy is written compacted into a second plain file beside it
    // (no page of a removed row goes with it), and that file is sealed on a
    // thread of its own while the working database's record is prepared.
    const QString compactPath = tempDir->filePath(QStringLiteral("compact.db"));
    createPrivateFile(compactPath);
    copy.execute(QStringLiteral("VACUUM INTO ?"), {Variant(compactPath)});
    copy.close();
    progress();
    passed(ExportPoint::Compacted);
    sealingPath = QDir(QFileInfo(result.filePath).path()).filePath(sealingName(r.exportTime, result.fileName));
    sealing = std::async(std::launch::async, [compactPath, sealingPath = sealingPath, exportPath = result.filePath,
                                              key = std::move(sealingKey)]() mutable {
        try {
            db::sealed::sealFile(compactPath, sealingPath, key.get());
        } catch (const db::sealed::SealError& e) {
            // The message names the export file, not the name it has while
            // it is sealed.
            const QString said = QFileInfo(sealingPath).fileName() + QStringLiteral(" could not be written: ");
            if (e.kind() != db::sealed::SealError::Kind::Io || !e.message().startsWith(said)) throw;
            throw db::sealed::SealError(
                files::FileWriteError(exportPath, e.diskFull() ? ENOSPC : 0, e.message().mid(said.size())));
        }
    });
}

void Export::finishSealing() {
    if (sealing.valid()) sealing.get();
}

void Export::abandonSealing() {
    try {
        finishSealing();
    } catch (...) {
        // The export has already failed; the sealed file is removed either way.
    }
}

void Export::placeSealedFile() {
    if (!renameOver(sealingPath, result.filePath)) throw std::runtime_error(std::strerror(errno));
}

bool Export::mayRetryRecord(const std::exception& e) const {
    return r.retryRecord && (db::isDatabaseBusy(e) || db::isDatabaseFull(e));
}

void Export::recordInWorkingDatabase() {
    for (;;) {
        try {
            commitToWorkingDatabase();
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
    // The record's pages stay in memory until the commit: with the usual
    // cache they would be spilled to the journal midway and read again.
    explicit PendingRecord(db::Connection& working, const QString& recordPath)
        : roomy(working, kRecordCacheKiB), record(working, recordPath, kRecordSchema), t(working) {}
    const CacheSize roomy;
    const Attached record;   // attached outside the transaction, detached after it ends
    db::Transaction t;
};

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
    step(QStringLiteral("Writing the contact row"), [&] {
        if (group() == 7 || group() == 0) return;
        ownInfo = queryRows(working, kOwnInfoSql, ownInfoParams());
    });
}

void Export::startRecord() {
    step(QStringLiteral("Recording the export in the working database"), [&] {
        // The preparation waits for the export file information rows.
        preparing = std::async(std::launch::async, [this] { prepareRecord(); });
    });
}

void Export::fileInformationWritten() {
    if (fileInfoSettled) return;
    fileInfoSettled = true;
    fileInfoWritten.set_value();
}

void Export::abandonRecord() {
    if (!fileInfoSettled) {
        fileInfoSettled = true;
        fileInfoWritten.set_exception(std::make_exception_ptr(std::runtime_error("the export was given up")));
    }
    finishPreparing();
    pending.reset();
}

void Export::finishPreparing() {
    try {
        if (preparing.valid()) preparing.get();
    } catch (...) {
        // The preparation rolled its part back; the failure that ends the export is told.
    }
}

void Export::progress() {
    // The working connection is not to be used while the record is prepared:
    // nothing that progress lets run may reach it.
    if (!preparing.valid()) reportProgress();
}

void Export::prepareRecord() {
    // The export file information rows are written meanwhile.
    fileInfoReady.get();
    try {
        pending = std::make_unique<PendingRecord>(working, recordPath);
        // The pairs to stamp go to a table of the connection's own temporary
        // schema, many rows to a statement; the export file information rows
        // are in the attached file. The working database takes each kind in
        // one statement. The stamps' table has no column types: its values
        // are compared as the working database's columns take them.
        working.execute(QStringLiteral("CREATE TEMP TABLE export_stamps (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)"));
        std::vector<db::Params> stamps;
        stamps.reserve(exported.size());
        for (const Exported& e : exported)
            stamps.push_back({Variant(e.formNo), Variant(e.county), Variant(e.district), Variant(e.school)});
        fillTable(working, QStringLiteral("temp.export_stamps"), 4, stamps);
        formchange::stampExport(working, QStringLiteral("temp.export_stamps"), year(), period(), storedTime);
        // Each row replaces the working database's rows of its form group and LEA.
        working.execute(QStringLiteral(
            "DELETE FROM EXPORT_FILE_INFO WHERE rowid IN (SELECT e.rowid FROM export_record.file_info x CROSS JOIN "
            "EXPORT_FILE_INFO e ON e.FORM_GROUP_NAME = x.FORM_GROUP_NAME AND e.FISCAL_YEAR = x.FISCAL_YEAR AND "
            "e.PERIOD_ID = x.PERIOD_ID AND e.COUNTY_ID = x.COUNTY_ID AND e.SCHOOL_DISTRICT_ID = x.SCHOOL_DISTRICT_ID "
            "AND e.SCHOOL_ID = x.SCHOOL_ID)"));
        working.execute(QStringLiteral("INSERT INTO EXPORT_FILE_INFO SELECT * FROM export_record.file_info ORDER BY rowid"));
        working.execute(QStringLiteral("DROP TABLE temp.export_stamps"));
    } catch (...) {
        pending.reset();   // nothing of the record is kept
        throw;
    }
}

void Export::commitToWorkingDatabase() {
    try {
        // The first try was prepared while the file was finished; a try again
        // prepares the record here.
        if (preparing.valid())
            preparing.get();
        else
            prepareRecord();
        // The working database records only a file that is sealed in full.
        step(QStringLiteral("Sealing the certified data file"), [&] { finishSealing(); });
        passed(ExportPoint::Sealed);
        progress();
        pending->t.commit();
        recorded = true;
        pending.reset();
        passed(ExportPoint::Recorded);
    } catch (const std::exception& e) {
        pending.reset();
        // The file must not stand for an export the working database does not
        // record; one whose record is tried again waits.
        if (!mayRetryRecord(e)) {
            abandonSealing();
            QFile::remove(sealingPath);
        }
        throw;
    }
}

}  // namespace

QString versionTag() {
    return QStringLiteral("V%1_%2%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QString exportFileName(const CertifiedExportRequest& r, bool correctionsMark) {
    QString name = versionTag() + QLatin1Char('_') + QString::number(r.session.ReportYear) + QLatin1Char('_') +
                   QString::number(r.session.ReportPeriod) + (correctionsMark ? QStringLiteral("C") : QString()) +
                   QLatin1Char('_') + QString::number(r.logon.countyId);
    const std::int32_t g = r.session.LogonUserGroup;
    if (g == 3 || g == 5 || g == 4) name += QLatin1Char('_') + QString::number(r.logon.districtId);
    if (g == 4) name += QLatin1Char('_') + QString::number(r.logon.schoolId);
    QString stamp = QLocale::c().toString(r.exportTime, QStringLiteral("MMM_dd_yyyy_")) + clockText(r.exportTime);
    stamp.replace(QLatin1Char(':'), QLatin1Char('_'));
    return name + QLatin1Char('_') + stamp;
}

bool pairApplies(const CertifiedExportRequest& r, const ExportProgram& program, const ExportLea& lea) {
    return PairFacts::applies(r, PairFacts::Program(program), PairFacts::Lea(lea));
}

CertifiedExportResult runCertifiedExport(const CertifiedExportRequest& request, db::Connection& working) {
    // One reading of the time for the whole export, to the second: the file
    // name, the log, the stored dates and the sealing name all show it.
    CertifiedExportRequest r = request;
    r.exportTime = toWholeSecond(request.exportTime);
    return Export(r, working).run();
}

ExportLeftovers finishInterruptedExports(const QString& programFolder, db::Connection& working) {
    ExportLeftovers out;
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("Export")));
    if (!folder.exists()) return out;
    out.removed = removePlainCopies(folder);
    std::vector<RunEntry> runs = readRuns(folder);
    const auto was = runs.size();
    std::erase_if(runs, [&](const RunEntry& run) {
        if (run.kind != kRunExport) return false;
        // ".sealing-", the export time, "-", the name.
        const QString rest = run.name.mid(kSealingPrefix.size());
        const QDateTime when = QDateTime::fromString(rest.left(kSealingTime.size()), kSealingTime);
        const QString name = rest.mid(kSealingTime.size() + 1);
        if (!run.name.startsWith(kSealingPrefix) || !when.isValid() || rest.mid(kSealingTime.size(), 1) != QLatin1String("-") ||
            name.isEmpty())
            return true;
        bool isRecorded = false;
        try {
            isRecorded = working.scalar(QStringLiteral("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CERTIFIED_DATE = ?"),
                                        {Variant(when)})
                             .toLong() > 0;
        } catch (const std::exception&) {
            return false;   // the record cannot be read now: the run waits for the next start
        }
        const QString sealed = folder.filePath(run.name);
        const QFileInfo sealedInfo(sealed);
        const bool sealedHere = sealedInfo.isFile() && !sealedInfo.isSymLink();
        if (isRecorded) {
            if (sealedHere) {
                if (!renameOver(sealed, folder.filePath(name))) return false;
                out.placed << name;
            }
            if (QFileInfo(folder.filePath(name)).isFile()) out.finished << name;
            return true;
        }
        if (sealedHere && QFile::remove(sealed)) out.removed << run.name;
        out.undone << name;
        return true;
    });
    try {
        if (runs.size() != was) writeRuns(folder, runs);
    } catch (const std::exception&) {
        // The lines stay; the next start finds what they name done.
    }
    return out;
}

QString interruptedExportsText(const ExportLeftovers& leftovers) {
    QStringList lines;
    for (const QString& name : leftovers.finished)
        lines << QStringLiteral("The certified export ") + name +
                     QStringLiteral(", interrupted after it was recorded, was finished: the file is in the Export folder.");
    for (const QString& name : leftovers.undone)
        lines << QStringLiteral("The certified export ") + name +
                     QStringLiteral(", interrupted before it was recorded, was not finished: nothing was exported. "
                                    "Export again.");
    return lines.join(kCrLf);
}

}  // namespace pd::exchange
